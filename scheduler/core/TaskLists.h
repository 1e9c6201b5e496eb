#pragma once
// The task lists of the schedule days: the main window's list of the selected
// day and the day editor's minute grid, their row data, and the routines that
// read and write the days' task files.
//
// The routines work on plain data that the windows bind:
// - DayEditorRows is the day editor's grid: row 0 the header, row h*60+m+1 the
//   minute h:m, columns time, title, program file. The day editor shows the
//   vector (a table model over it, or a copy into its grid after each load and
//   back before each save); its own picks write into the vector.
// - TaskGridRows is the main window's task list in the same form, rows 1.. in
//   file order.
// - DayListItems and DayListItemIndex mirror the main window's day list and its
//   selected entry, DayIndexMap gives each entry's day type; the main window
//   sets them when it fills its day list or another day is picked.
// - TaskView holds the captions and visibilities these routines set; the
//   windows apply it after each call.
// Everything here runs on the main thread.

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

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

// What became of a day's task file when it was to be written.
enum class DayTasksWrite {
    Written,
    NothingToWrite,   // a day outside the day list has no file
    Failed,           // the file could not be written (reported)
};
// The day's task file from DayEditorRows, every row with a program file
// (RewriteDayTasks: and a title), then the standby copy.
DayTasksWrite SaveDayTasks(int day);
DayTasksWrite RewriteDayTasks(int day);
// DayEditorRows from the day's task file, by time; a line whose time is not
// "HH:MM" is left out. The checked load leaves the title of a missing program
// empty and logs it; true when it read the file.
void LoadDayEditor(int day);
bool LoadDayEditorChecked(int day);
// TaskGridRows from the day's task file, in file order.
void LoadTaskGrid(int day);
