#pragma once
// The tag picker: the tags of the open project's VARIABLE.DBF, or of one of
// its include projects, with a value to give them.
//
// The picker copies no tag: its grid shows the main window's Table1 (the
// main window opens and filters it), and the tags picked last are
// left in SelectedTags for the caller to read right after SelectTag.

#include "TagTable.h"

#include <QDialog>
#include <QString>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TEditN;

// Opens the picker modally. mode 1..5 sets selection, buttons and value entry
// (0 and above 5 leave them as the last call did); multiple counts in mode 5
// only. OK: result "_MULTI_", value the value entered (mode 5: the name of the
// current tag). Cancel: result and value empty. SelectedTagValue := value.
// The directory is not used.
void SelectTag(const QString& caption, const QString& mask, QString& value, const QString& directory,
               int mode, bool multiple, QString& result);

// Created at start-up in run modes 0 and 1 and reused: its mode, check boxes,
// include choice and mask keep their last state between calls.
class TSearchTagForm : public QDialog {
    Q_OBJECT
public:
    TSearchTagForm();

    QPushButton* closeButton;
    QGroupBox* GroupBox1;
    QLabel* Label4;
    QGroupBox* GroupBox2;
    QPushButton* Button2;
    QPushButton* OKButton;
    QGroupBox* GroupBox3;
    QComboBox* IncludeComboBox;   // item i is include entry i (0: the open project)
    QCheckBox* CheckBox5;         // TYPE "DIGITAL"
    QCheckBox* CheckBox6;         // every other TYPE
    QCheckBox* CheckBox7;         // TYPE "STRING"
    QPushButton* Button_one;
    TEditN* EditValueText;
    QGroupBox* GroupBoxTag;
    QTableView* DBGrid1;
    QLineEdit* FilterEdit;

    // Selection, search button, value entry and closing button of a mode 1..5.
    void setMode(int mode, bool multiple);
    // The grid's option set: several rows may be selected, or one.
    void setMultipleSelect(bool multiple);
    bool multipleSelect() const { return m_multiple; }
    // Rows selected in multiple mode; none in single mode.
    int selectedRowCount() const;
    // NAME of the table's current record, empty when it shows none.
    QString currentTagName() const;

    void FormCreate();
    void FormActivate();
    void CollectSelectedTags();
    void SetValueEditKind(const QString& tagType);

    void FilterEditKeyUp();
    void CheckBox5Click();
    void IncludeComboBoxChange();
    void Button3Click();
    void Button1Click();
    void OKButtonClick();
    void EditValueTextChange();
    // DBGrid1's cell click, double click, key up, enter and exit.
    void DBGrid1RowEvent();
    // Binds the grid to the main window's tag table once that exists.
    void bindTable();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refilterFromMask();
    void showFirstRow();

    bool m_multiple = false;
    bool m_collecting = false;
};

extern TSearchTagForm* SearchTagForm;
