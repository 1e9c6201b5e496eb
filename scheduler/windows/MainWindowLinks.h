#pragma once
// What the other windows use of the main window: its program lists, its tag
// table and the refresh of its lists. The main window (MainWindow) is the one
// implementation; the editors and pickers reach it through mainWindowLinks(),
// so they need not include the main window, which opens them.

#include <QStringList>

class QWidget;
namespace dbase {
class DbfDataSet;
}

class TMainWindowLinks {
public:
    // The tag table of the open project ("variable.dbf"), filtered by the tag
    // picker.
    dbase::DbfDataSet* Table1 = nullptr;
    // Program file names and titles in the order of ProgramList.
    QStringList liblist1;
    QStringList Liblist2;

    // The program lists of the main window and the pickers from ProgramList.
    virtual void LoadProgramList() = 0;
    // The selected day's task list read again.
    virtual void ReloadDay() = 0;
    // Shows TaskGridRows and the captions of TaskView.
    virtual void showTaskGrid() = 0;
    // The main window itself, for placing windows beside it.
    virtual QWidget* mainForm() = 0;

protected:
    ~TMainWindowLinks() = default;
};

// The main window; nullptr while it does not exist, unless create is set:
// then it is created (hidden) first.
TMainWindowLinks* mainWindowLinks(bool create = false);

// Opens Table1 on VARIABLE.DBF of the include project chosen in the tag
// picker (ProjectPath when none is chosen or its folder is unknown); false,
// with the table closed, when there is no such table or it cannot be read.
bool OpenVariableTable(TMainWindowLinks* form);
