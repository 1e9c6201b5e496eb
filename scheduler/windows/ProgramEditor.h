#pragma once
// The program editor and its operations on program files.
//
// The editor shows the open project's program titles (ListBoxPRG, parallel to
// the main window's Liblist2 and liblist1 and to the program picker's list
// after its MSG_NONE entry), the selected program's kind and its rows in the
// grid of that kind. Program files live in SchedulerDir; saves are logged and
// copied to the standby folder. Main thread only.

#include "ProgramFiles.h"

#include <QDialog>
#include <QString>
#include <QStringList>

// Pick lists of the expression grid's kind and operator columns.
extern QStringList OperandKindList;
extern QStringList OperatorList;
// The program shown has edits that are not saved; CurrentProgramIndex is its
// entry in ListBoxPRG.
extern bool ProgramModified;
extern int CurrentProgramIndex;

class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTimer;
class TImpStringgrid;

// Grid rows 1..199 of every kind; row 0 is the header.
inline constexpr int ProgramGridRows = 199;
// Rows of the expression grid as designed, its title row included.
inline constexpr int ParamGridDesignedRows = 16;

class TPRGForm : public QDialog {
    Q_OBJECT
public:
    TPRGForm();

    QPushButton* Button1;
    QGroupBox* GroupBox1;
    QPushButton* SupprimerButton;
    QGroupBox* GroupBox2;
    QPushButton* NewButton;
    QPushButton* SaveButton;
    QPushButton* SavesousButton;
    QPushButton* selecttagButton;
    QListWidget* ListBoxPRG;
    QTimer* Timer1;
    QStackedWidget* PageControl1;
    QWidget* TabSheetVal;
    QWidget* TabSheetVarExpr;
    QWidget* TabSheetSeq;
    // Value and sequence grids: table row r - 1 is grid row r.
    QTableWidget* StringGrid1;
    QTableWidget* SeqStringGrid;
    TImpStringgrid* ParamStringgrid;
    QComboBox* ComboBoxTaskType;

    // Cell (col, row) of the grid of a ProgramKind; rows from 1.
    QString cell(int kind, int col, int row) const;
    void setCell(int kind, int col, int row, const QString& text);
    // The selected kind, -1 while none is.
    int kind() const;

    // Empties every row below the header of the three grids.
    void clearGrids();

    void FormCreate();
    void FormShow();
    void FormActivate();
    // False when the edits could not be saved: the window stays open.
    bool FormClose();
    void Timer1Timer();
    void Button1Click();
    void selecttagButtonClick();
    void ListBoxPRGClick();
    void ListBoxPRGKeyUp(int key);
    void ComboBoxTaskTypeChange();
    void StringGrid1DblClick();
    void StringGrid1KeyUp(int key);
    void ParamStringgridDblClick();
    void ParamStringgridKeyUp(int key);
    void SeqStringGridDblClick();
    void SeqStringGridKeyUp(int key);
    void SaveButtonClick();
    void SavesousButtonClick();
    void NewButtonClick();
    void SupprimerButtonClick();

    void done(int result) override;
    // Hides the page, the kind selector and the save and tag buttons.
    void hideProgramParts();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // False when the edits could not be saved: the program stays.
    bool saveStepBeforeLeaving();

    bool m_loadOnActivation = false;
};

extern TPRGForm* PRGForm;

// --- program file operations ---------------------------------------------------
// The selected program's file into the kind selector and the grid of its kind.
void LoadProgram(TPRGForm* form);
// The selected program from the grid of the selected kind; false when its file
// could not be created (nothing written, logged or copied).
bool SaveProgram(TPRGForm* form);
// Asks a new title and writes the program under it. written tells whether a
// file was written; the result is the title to show next (empty when none).
QString SaveProgramAs(TPRGForm* form, bool* written = nullptr);
// What became of the program shown when it was to be saved.
enum class ProgramSave {
    Written,
    Dropped,   // declined, or no program shown: its edits may go
    Failed,    // not written: its edits stay
};
// SaveProgram after an optional question, then the rebuilt lists with the
// program selected again.
ProgramSave SaveCurrentProgram(TPRGForm* form, bool ask);
// Whether a program of the main window's lists has that title (ASCII case
// ignored).
bool ProgramTitleExists(const QString& title);
// Removes from every task file the tasks whose program file is missing, then
// shows the selected day again.
void PurgeDeletedProgram();

// --- tag picking ---------------------------------------------------------------
// Opens the tag picker on the value grid's current row and places what was
// picked: several tags after the last used row, one tag on its own row.
void PickTagsForValueGrid(TPRGForm* form, int mode);
// Places a tag with its value on its own row of the value grid (the last row
// holding it), else on the first empty row; nothing when neither is found.
void PutTagInValueGrid(TPRGForm* form, int row, const QString& tag, const QString& value);
// Every tag of the last multiple pick, after the last used row, each with the
// value entered.
void PutMultipleTags(TPRGForm* form);
