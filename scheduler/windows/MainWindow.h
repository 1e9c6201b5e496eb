#pragma once
// The main window's data: the open project's folders, the configuration it
// reads, the project tables, the program list, and the task-file routines that
// fill the main task list and the day editor.
//
// The routines work on plain data that the windows bind:
// - DayEditorRows is the day editor's grid: row 0 the header, row h*60+m+1 the
//   minute h:m, columns time, title, program file. The day editor shows the
//   vector (a table model over it, or a copy into its grid after each load and
//   back before each save); its own picks write into the vector.
// - TaskGridRows is the main window's task list in the same form, rows 1.. in
//   file order.
// - DayListItems and DayListItemIndex mirror the main window's day list and its
//   selected entry, DayIndexMap gives each entry's day type.
// - TaskView holds the captions and visibilities these routines set; the
//   windows apply it after each call.
// Everything here runs on the main thread.

#include "ScheduleFiles.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// --- open project ------------------------------------------------------------
extern QString SchedulerDir;   // "<project>\Kalvo\", with a trailing "\"
extern QString UserDir;        // folder of Master.dbf, without a trailing "\"
extern QString ProjectPath;    // the open project's folder, without a trailing "\"
extern int WindowX;
extern int WindowY;

// --- include tables: entry 0 the open project, 1.. its include projects -----
inline constexpr int IncludeTableSize = 402;
extern std::array<QString, IncludeTableSize> IncludeNames;    // upper case
extern std::array<QString, IncludeTableSize> IncludePaths;    // from Master.dbf
extern std::array<QString, IncludeTableSize> IncludeAliases;  // display names

// --- program list -------------------------------------------------------------
extern QList<ProgramListEntry> ProgramList;

// --- schedule days -------------------------------------------------------------
// Entry i of the day list: i for the weekdays (0 = Sunday .. 6), special day
// type t + 5 after them.
extern QList<int> DayIndexMap;
extern QStringList DayListItems;
extern int DayListItemIndex;   // selected entry of the day list, -1 for none
extern int SelectedDay;

struct TaskRow {
    QString time;
    QString title;
    QString fileName;
};

inline constexpr int DayEditorRowCount = 1441;   // header + 1440 minutes
inline constexpr int TaskGridRowCount = 1442;    // header + 1441 tasks
extern std::vector<TaskRow> DayEditorRows;
extern std::vector<TaskRow> TaskGridRows;

struct TaskViewState {
    QString label2;                 // main window's Label2
    bool taskGridVisible = false;   // main window's StringGrid1
    bool rechercher1Visible = false;
    QString dayEditorLabel2;        // day editor's Label2
    bool dayEditorGridVisible = false;
};
extern TaskViewState TaskView;

// Day-editor row of a "HH:MM" text (1..1440 for valid times), 0 for a text
// that is not 5 characters long.
int TimeToRow(const QString& time);
// The task file of a day-list entry ("4Normal.Tsk", "3Special.Tsk"), empty
// for an index outside the day list.
QString dayTaskFileName(int day);

// DayEditorRows: every minute its "HH:MM", no title, no file.
void ResetDayEditor();
// TaskGridRows emptied.
void ClearTaskGrid();

// The day's task file from DayEditorRows, every row with a program file
// (RewriteDayTasks: and a title), then the standby copy. Nothing for a day
// outside the day list.
void SaveDayTasks(int day);
void RewriteDayTasks(int day);
// DayEditorRows from the day's task file, by time; a line whose time is not
// "HH:MM" is left out. The checked load leaves the title of a missing program
// empty and logs it; true when it read the file.
void LoadDayEditor(int day);
bool LoadDayEditorChecked(int day);
// TaskGridRows from the day's task file, in file order.
void LoadTaskGrid(int day);

// ProgramList from the "*.prg" files of SchedulerDir, sorted by title.
void LoadProgramList();
bool WriteProgramListFile();

// --- configuration and project tables -----------------------------------------
// The configuration file is looked for in the current folder, then in the
// Windows folder.
bool ReadUserDir(const QString& fileName);
// A key that cannot be written back leaves the file as it is; the defaults
// then hold for the run.
void ReadSettings();
// A standby folder that is the primary one (in any spelling, or through a
// link) is dropped.
bool ReadPriStby();
QString GetProjectPath(const QString& projectName);
void LoadIncludeProjects();

// --- the main window -----------------------------------------------------------
#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QStatusBar;
class QTableView;
class QTimer;
class QToolButton;
class TMenuToolBar;
class TNoTask;
class TaskGridModel;
class QAbstractItemModel;
namespace dbase {
class DbfDataSet;
class DbfTable;
}

// The first tick of Timer1 still has to open the project.
extern bool StartUpPending;
// The project given at start cannot be changed or closed.
extern bool FixedProjectMode;
extern bool ProjectOpen;

// The main window of run mode 0 (hidden in mode 1): the open project's
// schedule days, the tasks of the selected day and the menus. The task grid
// shows TaskGridRows; the program lists are rebuilt from ProgramList.
class TTimeSchedulerForm : public QWidget {
    Q_OBJECT
public:
    TTimeSchedulerForm();
    ~TTimeSchedulerForm() override;

    TMenuToolBar* MenuToolBar1;
    QToolButton* Projet1;
    QToolButton* Configuration1;
    QToolButton* Rechercher1;
    QMenu* PopupMenu_1;
    QMenu* PopupMenu_2;
    QMenu* PopupMenu_3;
    QAction* Ouvrir1;
    QAction* Fermer1;
    QAction* N2;
    QAction* Quitter1;
    QAction* N6;
    QAction* Apropos1;
    QAction* Calendrier1;
    QAction* Programmes1;
    QAction* Drogation1;
    QAction* Recherchervariable1;
    QLabel* Label1;
    QLabel* Label2;
    QListWidget* ComboBoxPrgList;
    QTableView* StringGrid1;
    QStatusBar* StatusBar1;
    QLabel* StatusPanels[4];
    QTimer* Timer1;
    TNoTask* NoTask1;
    // The tag table of the open project ("variable.dbf"), filtered by the tag
    // picker; DataSource1 is the same data set as the model its grid shows.
    dbase::DbfDataSet* Table1;
    QAbstractItemModel* DataSource1;
    // Program file names and titles in the order of ProgramList.
    QStringList liblist1;
    QStringList Liblist2;

    void FormCreate();
    // First tick one second after the start, then every three seconds.
    void Timer1Timer();
    virtual void StartUp();
    void FillDayList();
    void ComboBox1Change();
    void ReloadDay();
    void ClearTaskGrid();
    void ResetDayEditor();
    void StringGrid1Click();
    void LoadProgramList();
    void SetMenuCaptions();
    void Calendrier1Click();
    void Squence1Click();
    void Apropos1Click();
    void Drogation1Click();
    // Picks one tag and shows where the schedule sets it.
    void Recherchervariable1Click();
    // Table1's record filter: the picker's type boxes, FilterIODeviceValue
    // and TagNameMask decide; a record whose fields cannot be read is shown.
    bool Table1FilterRecord(const dbase::DbfTable& table, int record) const;
    void Ouvrir1Click();
    void Quitter1Click();

    // The project routines bound to this window.
    bool SelectProject();
    void OpenProject(const QString& name);
    void OpenPriStbyDir();
    void Fermer1Click();

    // Shows TaskGridRows and the captions of TaskView.
    void showTaskGrid();

    // The status-bar panel texts, and its hint.
    QString panelText(int panel) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeStatusBar();
    void FormClose();
    void enterNoProjectState();
    void showProjectParts();
    void setProjectMenuShown(bool shown);
    void selectTaskRow(int row);

    std::unique_ptr<TaskGridModel> m_taskModel;
    bool m_created = false;
};

extern TTimeSchedulerForm* TimeSchedulerForm;

// Opens Table1 on VARIABLE.DBF of the include project chosen in the tag
// picker (ProjectPath when none is chosen or its folder is unknown); false,
// with the table closed, when there is no such table or it cannot be read.
bool OpenVariableTable(TTimeSchedulerForm* form);

// Whether a tag name passes the picker's mask: "*", an empty mask or an empty
// name always; without "*" the mask occurs in the name ("?" as it stands);
// else only the mask's last "*" stands for any characters and each "?" for
// one. Letters compare without regard to ASCII case.
bool MatchMask(const QString& mask, const QString& name);
struct StarSplit {
    QString before;
    QString after;
    int position = 0;   // 1-based position of the last "*", 0 for none
};
// The mask around its last "*"; a "*" at the end, or an empty mask, gives the
// mask without its last character and the mask's length.
StarSplit SplitAtLastStar(const QString& mask);
// Equal lengths, neither empty, each character equal or "?" in piece.
bool SameWithWildcards(const QString& piece, const QString& text);

// The project picker's list from Master.dbf.
void FillProjectList();
// Include tables and the tag picker's include list for the open project.
void SetProject(const QString& name);
void FillIncludeCombo();
