#pragma once
// The overrides editor: the two override lists of the open project, tags held
// off until a date and time (OverridesVar.lst, first page) and programs held
// off until a date and time (OverridesSeq.lst, second page). Grid row r (1..200)
// is table row r - 1: the name, the date in the short date format, the time
// "HH:MM:SS", all free text. Created at start-up and kept hidden until needed.

#include <QDialog>

class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;

class TDerogationForm : public QDialog {
    Q_OBJECT
public:
    TDerogationForm();

    QPushButton* Button1;
    QPushButton* SaveButton;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QTableWidget* StringGrid1;
    QTableWidget* StringGrid2;
    QPushButton* Buttondeleteline;

    // The grids from the list files of the scheduler folder.
    void LoadOverrideVarList();
    void LoadOverrideSeqList();
    // The list files from the grids, logged, then copied to the standby folder.
    void SaveVarList();
    void SaveSeqList();
    // A tag from the tag picker for the current row of StringGrid1.
    void selecttagButtonClick();

    void FormCreate();
    void FormShow();
    void SaveButtonClick();
    void Button1Click();
    void ButtondeletelineClick();
    void StringGrid1Click();
    void StringGrid2Click();
    void StringGrid1KeyUp();
    void StringGrid2KeyUp();
    void StringGrid1DblClick();
    void StringGrid2DblClick();
    void TabSheet1Show();
    void TabSheet2Show();

    // The text of a cell at grid row r (1..200) and column c (0..2).
    QString cell(const QTableWidget* grid, int col, int row) const;
    void setCell(QTableWidget* grid, int col, int row, const QString& text);
    // The current row as a grid row (1..200).
    int currentRow(const QTableWidget* grid) const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadList(QTableWidget* grid, const QString& fileName);
    void saveList(QTableWidget* grid, const QString& fileName, const QString& logText);
    void enableDeleteLine(QTableWidget* grid);
    void dateTimeFlow(QTableWidget* grid);
    void clearRow(QTableWidget* grid, int row);
};

extern TDerogationForm* DerogationForm;
