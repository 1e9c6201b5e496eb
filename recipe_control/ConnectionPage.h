#pragma once
// Connection, the recipe control's property page for where its recipes come
// from: the connection string, the command type and the record source (SQL
// text, a listed table, a listed procedure with its argument text, or other
// command text). The page reads table and procedure names over a connection
// of its own (command time-out 10 s) and builds an argument template from a
// procedure's parameters. Follows the page protocol (see Operation).
//
// The page never shows a password: the text box shows the string with its
// password values masked, the page keeps the real string, and a password
// still reading "****" stands for the real one. Nothing reaches the control
// before ApplyChanges.

#include "PropertyPage.h"

#include <array>

class QLabel;
namespace crt {
class ComboBox;
class Frame;
class OptionButton;
class TextBox;
}

class Connection : public crt::PropertyPage {
    Q_OBJECT
public:
    explicit Connection(QWidget* parent = nullptr);

    void SelectionChanged() override;
    void ApplyChanges() override;
    const crt::DispatchTable& dispatchTable() const override;

    // The argument template of a procedure: its input and input-output
    // parameters, quoted, "('a','b')"; "()" when it has none or is unknown.
    QString GetUnknownCommand(QString& sProc, qint32& nvInputCount);
    void SetSchemaList1(QString& sNewText);

    // The connection string the page holds, passwords unmasked.
    QString connectionString() const { return m_connectionString; }

    bool IsLoading = false;
    QString ProviderName;
    bool SchemaLoaded = false;

    QLabel* imgBanner;
    QLabel* lblHelpKey;
    QLabel* lblDBConString;
    crt::TextBox* txtDBConnString;
    QWidget* cmdConnSetup;
    crt::Frame* Frame1;
    std::array<crt::OptionButton*, 4> optCommandType{};
    QLabel* lRecordInfo;
    crt::TextBox* txtRecordSource;
    std::array<crt::ComboBox*, 2> cboSchemaList{};
    crt::TextBox* tStoredProcParams;

private:
    void ShowRecordSourceInputs(int index);
    // Fills both lists; each selects the name kept for it when it holds it
    // (without a click), else its item 0.
    void LoadSchemaLists(const std::array<QString, 2>& kept = {});
    void selectSchemaItem(int list, const QString& kept);
    void inputChanged();
    void txtDBConnString_Change();
    void optCommandType_Click(int index);
    void cboSchemaList_Click(int index);
    void cmdConnSetup_Click();

    QString m_connectionString;
};
