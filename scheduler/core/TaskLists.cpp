/*
 * Keeps the schedule's day list and two task grids: the day editor, one row per minute from row 1
 * for 00:00, and the task grid, the tasks of a day in file order. dayTaskFileName maps a day index
 * to its weekday or special task file; the loaders read that file with readScheduleFile, resolve
 * program titles through a per-load ProgramFiles cache and copy the file to standby, and the
 * savers write the editor's filled rows back. TaskView carries the captions and visibility the
 * window shows. The loaders only set rows found in the file, so ResetDayEditor or ClearTaskGrid
 * must come first to drop an earlier day's rows.
 */
#include "TaskLists.h"

#include "DailyLog.h"
#include "LanguageTexts.h"
#include "OpenProject.h"
#include "ProgramTitles.h"
#include "RunState.h"
#include "ScheduleFiles.h"
#include "ScheduleFolder.h"

#include <winfs.h>

#include <optional>
#include <unordered_map>

// Indexed by day; days from 7 on name a special task file through their value minus 5.
QList<int> DayIndexMap;
QStringList DayListItems;
// -1 when no day is picked; QStringList::value then gives an empty name, which the loaders treat
// as no selection.
int DayListItemIndex = -1;
int SelectedDay = 0;

// Row 0 of both grids is never used; every loop starts at row 1.
std::vector<TaskRow> DayEditorRows(DayEditorRowCount);
std::vector<TaskRow> TaskGridRows(TaskGridRowCount);
TaskViewState TaskView;

namespace {

bool isScheduleDay(int day)
{
    return day >= 0 && day < DayIndexMap.size();
}

QString selectedDayName()
{
    return DayListItems.value(DayListItemIndex);
}

QString dayCaption(const QString& dayName)
{
    return FRM_PROG + QStringLiteral(": ") + dayName;
}

// The guard of the task-list loaders: with no day selected the task list hides.
bool aDayIsSelected()
{
    // Called by LoadDayEditor as well, where it hides the task grid rather than the day editor.
    if (!selectedDayName().isEmpty())
        return true;
    TaskView.label2.clear();
    TaskView.taskGridVisible = false;
    TaskView.rechercher1Visible = false;
    return false;
}

// The programs of one task file: a day names the same programs many times.
class ProgramFiles {
public:
    // Each program's title is read once per load; the returned reference stays valid while the
    // object lives, since unordered_map inserts do not move elements.
    const QString& title(const QString& fileName)
    {
        auto it = m_titles.find(fileName);
        if (it == m_titles.end())
            it = m_titles.emplace(fileName, ReadProgramTitle(fileName)).first;
        return it->second;
    }
    bool exists(const QString& fileName)
    {
        auto it = m_exists.find(fileName);
        if (it == m_exists.end()) {
            // A name rejected by isPlainProgramFileName counts as missing without touching the
            // disk.
            it = m_exists.emplace(fileName, ScheduleFiles::isPlainProgramFileName(fileName)
                                                && winfs::fileExists(SchedulerDir + fileName))
                         .first;
        }
        return it->second;
    }

private:
    std::unordered_map<QString, QString, winfs::TextHash> m_titles;
    std::unordered_map<QString, bool, winfs::TextHash> m_exists;
};

DayTasksWrite writeDayTasks(int day, bool needTitle)
{
    const QString fileName = dayTaskFileName(day);
    if (fileName.isEmpty())
        return DayTasksWrite::NothingToWrite;
    QStringList lines;
    // Rows go out in row order, so the file is in time order; with needTitle, tasks whose program
    // title is empty are dropped.
    for (int row = 1; row < DayEditorRowCount; ++row) {
        const TaskRow& task = DayEditorRows[row];
        if (!task.fileName.isEmpty() && (!needTitle || !task.title.isEmpty()))
            lines.append(ScheduleFiles::taskLine({task.time, task.fileName}));
    }
    // A day with no filled rows still writes an empty file; a failed write skips the standby copy.
    if (!writeScheduleFile(fileName, lines))
        return DayTasksWrite::Failed;
    copyToStandby(fileName);
    return DayTasksWrite::Written;
}

// Fills the day editor from the day's task file; false when it was not read.
bool readDayTasks(int day, bool checked)
{
    // Rows absent from the file keep whatever they held before.
    const QString fileName = dayTaskFileName(day);
    if (fileName.isEmpty())
        return false;
    const std::optional<QStringList> lines = readScheduleFile(fileName);
    if (!lines)
        return false;
    ProgramFiles programs;
    for (const QString& line : *lines) {
        const TaskEntry task = ScheduleFiles::parseTaskLine(line);
        const int row = TimeToRow(task.time);
        // A time such as "12:75" would land on another minute's row.
        if (row < 1 || row >= DayEditorRowCount || !ScheduleFiles::isTaskTime(task.time))
            continue;
        TaskRow& target = DayEditorRows[row];
        target.time = task.time;
        target.fileName = task.fileName;
        // When checked, a missing program leaves the row's time and file name in place but its
        // title empty and logs it, so a later RewriteDayTasks drops that task.
        if (!checked || programs.exists(task.fileName)) {
            target.title = programs.title(task.fileName);
        } else {
            target.title.clear();
            WriteLog(QStringLiteral("Task: ") + DayListItems.value(day) + QStringLiteral(" Program: ")
                     + task.fileName + QStringLiteral(" at ") + task.time
                     + QStringLiteral(" has been deleted."));
        }
    }
    copyToStandby(fileName);
    return true;
}

} // namespace

int TimeToRow(const QString& time)
{
    // Any text not five characters long gives row 0, which the loaders reject.
    if (time.size() != 5)
        return 0;
    // "00:00" gives row 1 and "23:59" gives row 1440.
    return StrToIntZero(time.mid(0, 2)) * 60 + StrToIntZero(time.mid(3, 2)) + 1;
}

QString dayTaskFileName(int day)
{
    if (!isScheduleDay(day))
        return QString();
    // Weekday days 0..6 use files 1..7; an index outside DayIndexMap gives an empty name, which
    // every caller treats as nothing to read or write.
    if (day < 7)
        return ScheduleFiles::weekdayTaskFileName(day + 1);
    return ScheduleFiles::specialTaskFileName(DayIndexMap[day] - 5);
}

void ResetDayEditor()
{
    // The minutes' texts are made once.
    static const std::vector<QString> minutes = [] {
        std::vector<QString> texts;
        for (int h = 0; h < 24; ++h) {
            for (int m = 0; m < 60; ++m)
                texts.push_back(Format2Digits(h) + u':' + Format2Digits(m));
        }
        return texts;
    }();
    DayEditorRows.assign(DayEditorRowCount, TaskRow());
    for (int row = 1; row < DayEditorRowCount; ++row)
        DayEditorRows[row].time = minutes[std::size_t(row - 1)];
}

void ClearTaskGrid()
{
    TaskGridRows.assign(TaskGridRowCount, TaskRow());
}

DayTasksWrite SaveDayTasks(int day)
{
    return writeDayTasks(day, false);
}

DayTasksWrite RewriteDayTasks(int day)
{
    return writeDayTasks(day, true);
}

void LoadDayEditor(int day)
{
    if (!aDayIsSelected())
        return;
    TaskView.dayEditorGridVisible = true;
    TaskView.dayEditorLabel2 = dayCaption(selectedDayName());
    readDayTasks(day, false);
}

bool LoadDayEditorChecked(int day)
{
    // No selection guard and no change to TaskView here, unlike LoadDayEditor.
    return readDayTasks(day, true);
}

void LoadTaskGrid(int day)
{
    if (!aDayIsSelected())
        return;
    TaskView.taskGridVisible = true;
    // The caption names the day passed in, not the selected list item.
    TaskView.label2 = dayCaption(DayListItems.value(day));
    const QString fileName = dayTaskFileName(day);
    if (fileName.isEmpty())
        return;
    const std::optional<QStringList> lines = readScheduleFile(fileName);
    if (!lines)
        return;
    ProgramFiles programs;
    int row = 1;
    for (const QString& line : *lines) {
        if (row >= TaskGridRowCount)
            break;
        const TaskEntry task = ScheduleFiles::parseTaskLine(line);
        // Tasks whose program title is empty are skipped without leaving a gap; reading stops once
        // the grid's last row is filled.
        const QString title = programs.title(task.fileName);
        if (!title.isEmpty())
            TaskGridRows[row++] = {task.time, title, task.fileName};
    }
    copyToStandby(fileName);
}
