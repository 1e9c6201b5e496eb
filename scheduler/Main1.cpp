/*
 * Holds the scheduler's shared state and the routines that load and save it. That state covers the
 * folders, the include tables, the program list, the day editor and task grid rows, and the task
 * view flags. A day's task file is read either into DayEditorRows, one row per minute (row = hour
 * × 60 + minute + 1), or packed in file order into TaskGridRows for the task list. Successful
 * reads and writes of schedule files are followed by copyToStandby. ReadSettings and ReadPriStby
 * take their values from the configuration file, and ReadPriStby sets the folder flags that
 * WriteProgramListFile uses. ReadUserDir sets UserDir, without which GetProjectPath, and so
 * LoadIncludeProjects, finds no project paths.
 */
#include "Main1.h"

#include "Quvo_glob.h"
#include "ScheduleFolder.h"
#include "localise.h"
#include "outils.h"
#include "pri_stby.h"
#include "prg1.h"
#include "prglist.h"
#include "searchtg.h"

#include <DbfTable.h>
#include <profile.h>
#include <winfs.h>

#include <QDir>
#include <QHash>

#include <algorithm>

QString SchedulerDir;
QString UserDir;
QString ProjectPath;
int WindowX = 0;
int WindowY = 0;

std::array<QString, IncludeTableSize> IncludeNames;
std::array<QString, IncludeTableSize> IncludePaths;
std::array<QString, IncludeTableSize> IncludeAliases;

QList<ProgramListEntry> ProgramList;

QList<int> DayIndexMap;
QStringList DayListItems;
// -1 means no day is selected: DayListItems.value(-1) gives an empty name, which aDayIsSelected
// treats as no selection.
int DayListItemIndex = -1;
int SelectedDay = 0;

// Row 0 is not used; ResetDayEditor fills rows 1 to 1440 with their times.
std::vector<TaskRow> DayEditorRows(DayEditorRowCount);
std::vector<TaskRow> TaskGridRows(TaskGridRowCount);
TaskViewState TaskView;

namespace {

const QString KalvoSection = QStringLiteral("Kalvo");

bool isScheduleDay(int day)
{
    // A valid day is any index into DayIndexMap; the first 7 are weekdays.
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
    if (!selectedDayName().isEmpty())
        return true;
    // Only the task list's state is reset; the day editor's visibility flag is left as it was.
    TaskView.label2.clear();
    TaskView.taskGridVisible = false;
    TaskView.rechercher1Visible = false;
    return false;
}

// The programs of one task file: a day names the same programs many times.
class ProgramFiles {
public:
    QString title(const QString& fileName)
    {
        // Each file's title is read once per ProgramFiles object, and an empty title is cached
        // too, so repeated tasks naming one program cost one read.
        auto it = m_titles.constFind(fileName);
        if (it == m_titles.cend())
            it = m_titles.insert(fileName, ReadProgramTitle(fileName));
        return *it;
    }
    bool exists(const QString& fileName)
    {
        auto it = m_exists.constFind(fileName);
        if (it == m_exists.cend()) {
            // A name that is not a plain program file name gives false without touching the disk,
            // because of the && order.
            it = m_exists.insert(fileName, ScheduleFiles::isPlainProgramFileName(fileName)
                                               && winfs::fileExists(SchedulerDir + fileName));
        }
        return *it;
    }

private:
    QHash<QString, QString> m_titles;
    QHash<QString, bool> m_exists;
};

// Writes rows 1 onward in time order, one line per row with a file name. With needTitle, rows
// whose title is empty are dropped, which are the programs a checked read marked deleted. For
// example, a 10:00 row naming a.prg with an empty title is kept by SaveDayTasks and dropped by
// RewriteDayTasks.
void writeDayTasks(int day, bool needTitle)
{
    const QString fileName = dayTaskFileName(day);
    if (fileName.isEmpty())
        return;
    QStringList lines;
    for (int row = 1; row < DayEditorRowCount; ++row) {
        const TaskRow& task = DayEditorRows[row];
        if (!task.fileName.isEmpty() && (!needTitle || !task.title.isEmpty()))
            lines.append(ScheduleFiles::taskLine({task.time, task.fileName}));
    }
    // The standby copy is made only after the primary write succeeds.
    if (writeScheduleFile(fileName, lines))
        copyToStandby(fileName);
}

// Fills the day editor from the day's task file; false when it was not read.
bool readDayTasks(int day, bool checked)
{
    const QString fileName = dayTaskFileName(day);
    if (fileName.isEmpty())
        return false;
    // A file that cannot be read returns false and leaves the editor rows untouched.
    const std::optional<QStringList> lines = readScheduleFile(fileName);
    if (!lines)
        return false;
    ProgramFiles programs;
    for (const QString& line : *lines) {
        const TaskEntry task = ScheduleFiles::parseTaskLine(line);
        // For example, "08:30" gives 8 × 60 + 30 + 1 = 511. A time that is not 5 characters long
        // gives 0, which the next check skips.
        const int row = TimeToRow(task.time);
        // A time such as "12:75" would land on another minute's row.
        if (row < 1 || row >= DayEditorRowCount || !ScheduleFiles::isTaskTime(task.time))
            continue;
        TaskRow& target = DayEditorRows[row];
        target.time = task.time;
        target.fileName = task.fileName;
        // Rows without a line in the file keep what they held. An unchecked read titles every
        // task; a checked read first requires the program file to exist, and otherwise clears the
        // title and logs the task as deleted.
        if (!checked || programs.exists(task.fileName)) {
            target.title = programs.title(task.fileName);
        } else {
            target.title.clear();
            WriteLog(QStringLiteral("Task: ") + DayListItems.value(day) + QStringLiteral(" Program: ")
                     + task.fileName + QStringLiteral(" at ") + task.time
                     + QStringLiteral(" has been deleted."));
        }
    }
    // Every successful read also mirrors the file to the standby folder.
    copyToStandby(fileName);
    return true;
}

// The configuration file as ReadSettings and ReadPriStby name it: the file in
// the current folder when there is one, else the one in the Windows folder.
QString configFilePath()
{
    // A relative IniFileName is looked up in the current folder first.
    if (winfs::fileExists(IniFileName))
        return QDir::current().absoluteFilePath(winfs::mapPath(IniFileName));
    return winfs::getWindowsDir() + IniFileName;
}

} // namespace

int TimeToRow(const QString& time)
{
    // Only "HH:MM" is accepted; any other length gives row 0, which callers treat as no row.
    if (time.size() != 5)
        return 0;
    return StrToIntZero(time.mid(0, 2)) * 60 + StrToIntZero(time.mid(3, 2)) + 1;
}

QString dayTaskFileName(int day)
{
    if (!isScheduleDay(day))
        return QString();
    // Days 0..6 use weekday files 1..7; later days use their DayIndexMap value minus 5. For
    // example, a map value of 12 gives special file 7.
    if (day < 7)
        return ScheduleFiles::weekdayTaskFileName(day + 1);
    return ScheduleFiles::specialTaskFileName(DayIndexMap[day] - 5);
}

void ResetDayEditor()
{
    // Every row is cleared before the times are written, so titles and file names from the
    // previous day are gone.
    DayEditorRows.assign(DayEditorRowCount, TaskRow());
    for (int h = 0; h < 24; ++h) {
        for (int m = 0; m < 60; ++m)
            DayEditorRows[h * 60 + m + 1].time = Format2Digits(h) + u':' + Format2Digits(m);
    }
}

void ClearTaskGrid()
{
    TaskGridRows.assign(TaskGridRowCount, TaskRow());
}

void SaveDayTasks(int day)
{
    writeDayTasks(day, false);
}

void RewriteDayTasks(int day)
{
    writeDayTasks(day, true);
}

void LoadDayEditor(int day)
{
    // With no day selected, the editor rows are left as they are and not re-read.
    if (!aDayIsSelected())
        return;
    TaskView.dayEditorGridVisible = true;
    // The caption comes from the list selection, while the rows come from the day argument.
    TaskView.dayEditorLabel2 = dayCaption(selectedDayName());
    readDayTasks(day, false);
}

bool LoadDayEditorChecked(int day)
{
    // The checked load skips the selection guard and sets no view flags; it returns whether the
    // file was read.
    return readDayTasks(day, true);
}

void LoadTaskGrid(int day)
{
    if (!aDayIsSelected())
        return;
    TaskView.taskGridVisible = true;
    TaskView.label2 = dayCaption(DayListItems.value(day));
    const QString fileName = dayTaskFileName(day);
    if (fileName.isEmpty())
        return;
    const std::optional<QStringList> lines = readScheduleFile(fileName);
    if (!lines)
        return;
    ProgramFiles programs;
    // Tasks are packed from row 1 in file order, and rows beyond the last task written keep their
    // old content unless ClearTaskGrid ran before.
    int row = 1;
    for (const QString& line : *lines) {
        if (row >= TaskGridRowCount)
            break;
        const TaskEntry task = ScheduleFiles::parseTaskLine(line);
        const QString title = programs.title(task.fileName);
        // A line whose program has an empty title takes no row, so the grid can hold fewer rows
        // than the file has lines.
        if (!title.isEmpty())
            TaskGridRows[row++] = {task.time, title, task.fileName};
    }
    copyToStandby(fileName);
}

void LoadProgramList()
{
    ProgramList.clear();
    for (const QString& fileName : winfs::listFiles(SchedulerDir, QStringLiteral("*.prg")))
        ProgramList.append({fileName, ReadProgramTitle(fileName)});
    ScheduleFiles::sortProgramList(ProgramList);
}

bool WriteProgramListFile()
{
    // In read-only mode the list is never written.
    if (ReadOnlyMode)
        return false;
    // With neither folder valid, the scheduler folder is adopted as the primary and marked valid,
    // so later writes in this run go there as well.
    if (!PriDirValid && !StbyDirValid) {
        PriDir = SchedulerDir;
        PriDirValid = true;
    }
    const QString dir = PriDirValid ? PriDir : StbyDir;
    const QString fileName = ScheduleFiles::ProgramListFileName;
    if (winfs::writeTextLines(dir + fileName, ScheduleFiles::programListLines(ProgramList))
        != winfs::WriteStatus::Ok)
        return false;
    // copyToStandby is passed only the file name, not the folder just written.
    copyToStandby(fileName);
    return true;
}

bool ReadUserDir(const QString& fileName)
{
    // Cleared first, so any failure leaves UserDir empty and GetProjectPath then returns empty
    // paths.
    UserDir.clear();
    QString path = fileName;
    // The name is tried as given, then in the Windows folder; only when both are missing is the
    // message shown.
    if (!winfs::fileExists(path)) {
        path = winfs::getWindowsDir() + fileName;
        if (!winfs::fileExists(path)) {
            ShowTimedMessage(MSG_ERR_VEXORAINI + QStringLiteral(" [") + fileName + QStringLiteral("] !")
                             + QStringLiteral("\r\r") + QStringLiteral("Horaxis.exe Vexoraxxx.ini"));
            return false;
        }
    }
    const winfs::TextLines file = winfs::readTextLines(path);
    // A file that exists but cannot be read returns false with no message.
    if (file.status != winfs::ReadStatus::Ok)
        return false;
    for (const QString& line : file.lines) {
        if (line.size() < 7)
            continue;
        // The first four characters are compared without case, and the fifth must be "=". For
        // example, "user=C:\Proj" yields the folder "C:\Proj" after RemoveBackslash. Lines shorter
        // than 7 characters are skipped.
        if (UpperCaseAscii(line.left(4)) + line.mid(4, 1) == QStringLiteral("USER=")) {
            UserDir = RemoveBackslash(line.mid(5));
            // The first USER= line wins.
            break;
        }
    }
    return true;
}

void ReadSettings()
{
    // With no configuration file name nothing is read, and WindowX and WindowY stay 0.
    if (IniFileName.isEmpty())
        return;
    const QString file = configFilePath();
    // A configuration file that cannot be written keeps its content; the
    // defaults then hold for this run.
    if (profile::readProfileString(KalvoSection, QStringLiteral("Path"), QString(), file).isEmpty())
        profile::writeProfileString(KalvoSection, QStringLiteral("Path"), QStringLiteral("c:\\Kalvo"), file);
    // An empty FilterMask is written back as "0", and "0" is used whether or not that write
    // succeeds.
    FilterMaskValue = profile::readProfileString(KalvoSection, QStringLiteral("FilterMask"), QString(), file);
    if (FilterMaskValue.isEmpty()) {
        profile::writeProfileString(KalvoSection, QStringLiteral("FilterMask"), QStringLiteral("0"), file);
        FilterMaskValue = QStringLiteral("0");
    }
    FilterIODeviceValue =
        profile::readProfileString(KalvoSection, QStringLiteral("FilterIODevice"), QString(), file);
    if (FilterIODeviceValue.isEmpty())
        profile::writeProfileString(KalvoSection, QStringLiteral("FilterIODevice"), QString(), file);
    WindowX = profile::readProfileInt(KalvoSection, QStringLiteral("WindowX"), 0, file);
    WindowY = profile::readProfileInt(KalvoSection, QStringLiteral("WindowY"), 0, file);
}

bool ReadPriStby()
{
    bool result = true;
    const QString file = configFilePath();
    PriDir = profile::readProfileString(KalvoSection, QStringLiteral("Pri"), QString(), file);
    StbyDir = profile::readProfileString(KalvoSection, QStringLiteral("Stby"), QString(), file);
    // An empty primary makes the result false, but the standby check still runs.
    if (PriDir.isEmpty())
        result = false;
    // One folder is never its own standby, however it is spelled.
    if (UpperCaseAscii(PriDir) == UpperCaseAscii(StbyDir)
        || (!PriDir.isEmpty() && !StbyDir.isEmpty() && winfs::sameLocation(PriDir, StbyDir))) {
        StbyDir.clear();
        StbyDirValid = false;
    }
    // Folders that exist get a trailing backslash, so file names can be appended directly.
    PriDirValid = DirExists(PriDir);
    if (PriDirValid)
        PriDir = AddBackslash(PriDir);
    StbyDirValid = DirExists(StbyDir);
    if (StbyDirValid)
        StbyDir = AddBackslash(StbyDir);
    // The message is shown only when neither folder exists.
    if (!PriDirValid && !StbyDirValid) {
        ShowTimedMessage(MSG_ERR_NETWORK);
        result = false;
    }
    return result;
}

QString GetProjectPath(const QString& projectName)
{
    if (UserDir.isEmpty())
        return QString();
    // Master.dbf in UserDir maps project names to paths. The name match ignores case, and the
    // first matching record wins.
    const dbase::DbfTable table = dbase::DbfTable::open(UserDir, QStringLiteral("Master.dbf"));
    const int name = table.fieldIndex(QStringLiteral("NAME"));
    const int path = table.fieldIndex(QStringLiteral("PATH"));
    if (!table.isOpen() || name < 0 || path < 0)
        return QString();
    const QString wanted = UpperCaseAscii(projectName);
    for (int record = 0; record < table.recordCount(); ++record) {
        if (UpperCaseAscii(table.text(record, name)) == wanted)
            return RemoveBackslash(table.text(record, path));
    }
    return QString();
}

void LoadIncludeProjects()
{
    // The three tables are cleared on every call, so projects from an earlier load do not remain.
    IncludeNames.fill(QString());
    IncludePaths.fill(QString());
    IncludeAliases.fill(QString());
    // The aliases IncludeLib0 onward are read from IniFileName itself, not from the path
    // configFilePath would choose.
    for (int n = 0; n < IncludeTableSize - 1; ++n) {
        IncludeAliases[n] = profile::readProfileString(
            KalvoSection, QStringLiteral("IncludeLib") + QString::number(n), QString(), IniFileName);
    }
    const QString includeFile = QStringLiteral("INCLUDE.DBF");
    if (!winfs::fileExists(ProjectPath + u'\\' + includeFile))
        return;
    const dbase::DbfTable table = dbase::DbfTable::open(ProjectPath, includeFile);
    const int name = table.fieldIndex(QStringLiteral("NAME"));
    if (!table.isOpen() || name < 0)
        return;
    // Rows past the tables' last entry are left out.
    const int count = std::min(table.recordCount(), IncludeTableSize - 1);
    // Record k − 1 of INCLUDE.DBF goes to slot k, so slot 0 is never filled from the table. For
    // example, 3 records fill slots 1..3, and each alias falls back to the upper-cased name when
    // its IncludeLib entry is empty.
    for (int k = 1; k <= count; ++k) {
        IncludeNames[k] = UpperCaseAscii(table.text(k - 1, name));
        IncludePaths[k] = GetProjectPath(IncludeNames[k]);
        if (IncludeAliases[k].isEmpty())
            IncludeAliases[k] = IncludeNames[k];
    }
}
