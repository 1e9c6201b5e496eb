#pragma once
// Operation, the recipe control's "General" property page: caption, border,
// the privilege needed to edit, the button bar and the selection and message
// switches of the first selected control. Follows the page protocol:
// SelectionChanged reads each property into its input under IsLoading (a
// failing step shows its error and the next step runs), every input's
// handler sets Changed unless IsLoading, ApplyChanges writes the inputs back
// in a fixed order and stops at the first error.

#include "PropertyPage.h"

#include <array>

class QLabel;
namespace crt {
class CheckBox;
class ComboBox;
class TextBox;
}

class Operation : public crt::PropertyPage {
    Q_OBJECT
public:
    explicit Operation(QWidget* parent = nullptr);

    void SelectionChanged() override;
    void ApplyChanges() override;

    bool IsLoading = false;

    crt::TextBox* txtCaption;
    crt::ComboBox* cboBorderStyle;
    crt::ComboBox* cboAccessPrivilege;
    crt::CheckBox* chkShowMenuBar;
    crt::ComboBox* cboMenuPosition;
    crt::CheckBox* chkClick2SelectRecipe;
    crt::CheckBox* chkShowErrorMsg;
    crt::CheckBox* chkConfirmDownLoad;
    std::array<QLabel*, 4> Label1{};
    QLabel* imgBanner;
    QLabel* lblHelpKey;
    QLabel* lblVersion;

private:
    void inputChanged();
    void chkShowMenuBar_Click();
    void showMenuPosition();
};
