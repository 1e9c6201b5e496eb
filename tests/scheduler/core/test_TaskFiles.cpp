/*
 * Exercises the task file readers and writers in a scheduler folder on disk: TimeToRow,
 * SaveDayTasks and RewriteDayTasks, the day editor and task grid loaders, the checked load that
 * logs and drops bad tasks, standby copies and failure paths. The fixture fills DayEditorRows by
 * time and can turn on a standby by setting PriDir, StbyDir and both validity flags. Failures are
 * forced with FileSizeLimit, /proc/self/mem, permissions and a forked child with fewer rights,
 * then the message boxes, files left on disk and daily log lines are checked.
 */
#include "FileSizeLimit.h"
#include "SchedulerFolderFixture.h"
#include "text_helpers.h"

#include "DailyLog.h"
#include "FileAndTextHelpers.h"
#include "LanguageTexts.h"
#include "OverrideLists.h"
#include "ProgramFiles.h"
#include "ScheduleFolder.h"

#include <profile.h>
#include <winfs.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

// Only five-character texts get a row, hours * 60 + minutes + 1 from the first and last two
// characters: "08:30" is 8 * 60 + 30 + 1 = 511, and out-of-range parts still count ("25:99" is
// 1600). Text with no number counts as 0, so "ab:cd" is row 1, while "x1:05" gives 66.
TEST(TimeToRow, MinuteRowOfFiveCharacterTexts)
{
    const struct {
        const char* time;
        int row;
    } cases[] = {
        {"00:00", 1}, {"00:01", 2}, {"08:30", 511}, {"23:59", 1440}, {"12:75", 796},
        {"25:99", 1600}, {"8:30", 0}, {"", 0}, {"08:30:00", 0}, {"ab:cd", 1}, {"x1:05", 66},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeToRow(s(c.time)), c.row) << c.time;
}

class TaskFiles : public SchedulerFolderFixture {
protected:
    void setTask(const char* time, const char* title, const char* fileName)
    {
        // Fills the day editor row for that minute, as the editor would.
        TaskRow& row = DayEditorRows[TimeToRow(s(time))];
        row.title = s(title);
        row.fileName = s(fileName);
    }
    QStringList logLines() const
    {
        // The daily log named for the date the fixture's clock shows.
        return winfs::splitTextLines(readBytes(QStringLiteral("Vexora/data/3_7_2026_KalvoLog.txt")));
    }
    void useStandby()
    {
        ASSERT_TRUE(QDir().mkpath(disk(QStringLiteral("Standby/Kalvo"))));
        // The primary is the scheduler folder itself, and the copy paths need both folders and
        // both flags set.
        PriDir = SchedulerDir;
        StbyDir = QStringLiteral("C:\\Standby\\Kalvo\\");
        PriDirValid = StbyDirValid = true;
    }
};

TEST_F(TaskFiles, SaveWritesEveryMinuteWithAProgramInTimeOrder)
{
    // Rows go in out of order and one has a file but no title: the save writes every row with a
    // file in minute order, and skips 09:00, which has only a title.
    setTask("23:59", "Night", "night.prg");
    setTask("00:00", "", "orphan.prg");
    setTask("08:30", "Pompe", "pompe.prg");
    setTask("09:00", "Title only", "");
    // Day index 3 writes 4Normal.Tsk.
    SaveDayTasks(3);
    EXPECT_EQ(readBytes(QStringLiteral("Plant/Kalvo/4Normal.Tsk")),
              QByteArray("00:00\torphan.prg\r\n08:30\tpompe.prg\r\n23:59\tnight.prg\r\n"));

    // The rewrite after a deletion keeps only rows with a title and a file.
    DayIndexMap.append(8);   // special day type 3
    DayListItems.append(s("Férié"));
    // Unlike the save, this drops 00:00 orphan.prg because its title is empty.
    RewriteDayTasks(7);
    EXPECT_EQ(readBytes(QStringLiteral("Plant/Kalvo/3Special.Tsk")),
              QByteArray("08:30\tpompe.prg\r\n23:59\tnight.prg\r\n"));

    // Days outside the day list have no file: nothing to write, no failure.
    EXPECT_EQ(SaveDayTasks(8), DayTasksWrite::NothingToWrite);
    EXPECT_EQ(RewriteDayTasks(-1), DayTasksWrite::NothingToWrite);
    // Only the two written files exist; the NothingToWrite cases leave nothing behind.
    EXPECT_EQ(entries(QStringLiteral("Plant/Kalvo")), QStringList({"3Special.Tsk", "4Normal.Tsk"}));
}

TEST_F(TaskFiles, DayEditorTakesOnlyWellFormedTimesTaskGridListsEveryLine)
{
    writeBytes(QStringLiteral("Plant/Kalvo/pompe.prg"), QByteArray("Pompe\r\n"));
    writeBytes(QStringLiteral("Plant/Kalvo/1Normal.Tsk"),
               QByteArray("13:15\tpompe.prg\r\n8:30\tp.prg\r\n25:99\tp.prg\r\n12:75\tbad.prg\r\n"
                          "\r\n07:00\tgone.prg\n"));
    // Index 0 reads 1Normal.Tsk. Times that are not valid HH:MM are skipped, so "12:75", whose row
    // 796 equals that of "13:15", does not overwrite it.
    LoadDayEditor(0);
    EXPECT_TRUE(TaskView.dayEditorGridVisible);
    EXPECT_EQ(TaskView.dayEditorLabel2, FRM_PROG + s(": Dimanche"));
    const TaskRow& quarterPast = DayEditorRows[TimeToRow(s("13:15"))];
    EXPECT_EQ(quarterPast.fileName, s("pompe.prg"));   // "12:75" did not overwrite it
    EXPECT_EQ(quarterPast.title, s("Pompe"));
    // A program that cannot be found leaves its file name as the title; this last line, ended by
    // LF alone, still counts.
    EXPECT_EQ(DayEditorRows[TimeToRow(s("07:00"))].title, s("gone.prg"));
    EXPECT_EQ(DayEditorRows[TimeToRow(s("08:30"))].fileName, QString());
    int tasks = 0;
    for (const TaskRow& row : DayEditorRows)
        tasks += row.fileName.isEmpty() ? 0 : 1;
    EXPECT_EQ(tasks, 2);

    // The task grid lists every non-empty line in file order from row 1 without checking times;
    // the empty line is left out, so row 6 stays empty.
    LoadTaskGrid(0);
    EXPECT_TRUE(TaskView.taskGridVisible);
    EXPECT_EQ(TaskView.label2, FRM_PROG + s(": Dimanche"));
    const struct {
        const char* time;
        const char* title;
    } listed[] = {{"13:15", "Pompe"}, {"8:30", "p.prg"}, {"25:99", "p.prg"},
                  {"12:75", "bad.prg"}, {"07:00", "gone.prg"}};
    for (int i = 0; i < int(std::size(listed)); ++i) {
        EXPECT_EQ(TaskGridRows[i + 1].time, s(listed[i].time)) << i;
        EXPECT_EQ(TaskGridRows[i + 1].title, s(listed[i].title)) << i;
    }
    EXPECT_TRUE(TaskGridRows[6].time.isEmpty());
}

TEST_F(TaskFiles, NoSelectedDayHidesTheTaskList)
{
    writeBytes(QStringLiteral("Plant/Kalvo/1Normal.Tsk"), QByteArray("08:00\tp.prg\r\n"));
    // TaskView starts filled so the loaders must visibly clear it.
    TaskView = {s("old"), true, true, s("old"), false};
    // With day 0's list entry empty, both loaders read nothing and the task list is hidden.
    DayListItems[0].clear();
    LoadTaskGrid(0);
    LoadDayEditor(0);
    EXPECT_TRUE(TaskView.label2.isEmpty());
    EXPECT_FALSE(TaskView.taskGridVisible);
    EXPECT_FALSE(TaskView.rechercher1Visible);
    EXPECT_TRUE(TaskGridRows[1].time.isEmpty());
    EXPECT_TRUE(DayEditorRows[TimeToRow(s("08:00"))].fileName.isEmpty());
}

TEST_F(TaskFiles, CheckedLoadLogsAndDropsTasksOfMissingOrForeignPrograms)
{
    // The program exists only in upper case while the task names it in lower case; outside.prg
    // sits one folder up, for names that leave the scheduler folder.
    writeBytes(QStringLiteral("Plant/Kalvo/PUMPST.PRG"), QByteArray("Pumps\r\n"));
    writeBytes(QStringLiteral("Plant/outside.prg"), QByteArray("Outside\r\n"));
    writeBytes(QStringLiteral("Plant/Kalvo/2Normal.Tsk"),
               QByteArray("06:00\tpumpst.prg\r\n07:00\tgone.prg\r\n08:00\t..\\outside.prg\r\n"
                          "09:00\tC:\\Plant\\outside.prg\r\n10:00\t../outside.prg\r\n12:75\tpumpst.prg\r\n"));
    // Each missing or out-of-folder program is logged with day name, file and time, while the
    // 12:75 line is skipped without a log line.
    ASSERT_TRUE(LoadDayEditorChecked(1));
    EXPECT_EQ(DayEditorRows[TimeToRow(s("06:00"))].title, s("Pumps"));
    for (const char* time : {"07:00", "08:00", "09:00", "10:00"})
        EXPECT_TRUE(DayEditorRows[TimeToRow(s(time))].title.isEmpty()) << time;
    EXPECT_EQ(logLines(),
              QStringList({s("03/07/2026 09:05:07: Task: Lundi Program: gone.prg at 07:00 has been deleted."),
                           s("03/07/2026 09:05:07: Task: Lundi Program: ..\\outside.prg at 08:00 has been deleted."),
                           s("03/07/2026 09:05:07: Task: Lundi Program: C:\\Plant\\outside.prg at 09:00 has been deleted."),
                           s("03/07/2026 09:05:07: Task: Lundi Program: ../outside.prg at 10:00 has been deleted.")}));
    // The rewrite after the checked load keeps only the task that survived it.
    RewriteDayTasks(1);
    EXPECT_EQ(readBytes(QStringLiteral("Plant/Kalvo/2Normal.Tsk")), QByteArray("06:00\tpumpst.prg\r\n"));

    // The day list's other entries and a missing file: nothing read.
    EXPECT_FALSE(LoadDayEditorChecked(2));
    EXPECT_FALSE(LoadDayEditorChecked(7));
}

TEST_F(TaskFiles, FilesAreFoundWithoutRegardToCaseAndRewrittenUnderTheirName)
{
    // Both files exist only in upper case; the title "Mix" is read without its %% marker.
    writeBytes(QStringLiteral("Plant/Kalvo/1NORMAL.TSK"), QByteArray("08:00\tPump.Prg\r\n"));
    writeBytes(QStringLiteral("Plant/Kalvo/PUMP.PRG"), QByteArray("%%Mix\r\n"));
    LoadDayEditor(0);
    EXPECT_EQ(DayEditorRows[TimeToRow(s("08:00"))].title, s("Mix"));
    setTask("09:00", "Mix", "Pump.Prg");
    SaveDayTasks(0);
    // The save goes into the existing 1NORMAL.TSK instead of creating 1Normal.Tsk, and keeps the
    // task's file name as written.
    EXPECT_EQ(entries(QStringLiteral("Plant/Kalvo")), QStringList({"1NORMAL.TSK", "PUMP.PRG"}));
    EXPECT_EQ(readBytes(QStringLiteral("Plant/Kalvo/1NORMAL.TSK")),
              QByteArray("08:00\tPump.Prg\r\n09:00\tPump.Prg\r\n"));
}

TEST_F(TaskFiles, SavesAndReadsAreCopiedToTheStandbyWithTheSourceDate)
{
    useStandby();
    setTask("08:30", "Pompe", "pompe.prg");
    SaveDayTasks(0);
    EXPECT_EQ(readBytes(QStringLiteral("Standby/Kalvo/1Normal.Tsk")), QByteArray("08:30\tpompe.prg\r\n"));

    // A read copies too, and the copy takes the primary's date.
    const QDateTime old(QDate(2025, 1, 2), QTime(3, 4, 6));
    writeBytes(QStringLiteral("Plant/Kalvo/2Normal.Tsk"), QByteArray("10:00\tx.prg\r\n"));
    // An old date on the primary makes the date copy visible on the standby.
    ASSERT_TRUE(winfs::setFileDate(SchedulerDir + "2Normal.Tsk", old));
    LoadTaskGrid(1);
    EXPECT_EQ(readBytes(QStringLiteral("Standby/Kalvo/2Normal.Tsk")), QByteArray("10:00\tx.prg\r\n"));
    EXPECT_EQ(winfs::fileDate(StbyDir + "2Normal.Tsk"), std::optional<QDateTime>(old));

    // A missing task file is not copied.
    LoadDayEditor(2);
    EXPECT_FALSE(exists(QStringLiteral("Standby/Kalvo/3Normal.Tsk")));
}

TEST_F(TaskFiles, APrimaryIsNeverCopiedOntoItself)
{
    // All three standby paths lead to the primary: by case, by a doubled backslash and by a
    // symlink. Each time the read must leave the file, its date and the folder listing as they
    // were.
    ASSERT_TRUE(QFile::link(disk(QStringLiteral("Plant/Kalvo")), disk(QStringLiteral("Link"))));
    const QDateTime old(QDate(2025, 1, 2), QTime(3, 4, 6));
    for (const char* standby : {"c:\\PLANT\\kalvo\\", "C:\\Plant\\Kalvo\\\\", "C:\\Link\\"}) {
        writeBytes(QStringLiteral("Plant/Kalvo/1Normal.Tsk"), QByteArray("08:00\tp.prg\r\n"));
        ASSERT_TRUE(winfs::setFileDate(SchedulerDir + "1Normal.Tsk", old));
        PriDir = SchedulerDir;
        StbyDir = s(standby);
        PriDirValid = StbyDirValid = true;
        LoadTaskGrid(0);
        EXPECT_EQ(readBytes(QStringLiteral("Plant/Kalvo/1Normal.Tsk")), QByteArray("08:00\tp.prg\r\n")) << standby;
        EXPECT_EQ(winfs::fileDate(SchedulerDir + "1Normal.Tsk"), std::optional<QDateTime>(old)) << standby;
        EXPECT_EQ(entries(QStringLiteral("Plant/Kalvo")), QStringList{"1Normal.Tsk"}) << standby;
    }
}

TEST_F(TaskFiles, AFailedRewriteLeavesTheOldFileWhole)
{
    useStandby();
    writeBytes(QStringLiteral("Plant/Kalvo/1Normal.Tsk"), QByteArray("06:00\told.prg\r\n"));
    // Twenty-four tasks make the new file longer than the 64-byte limit, so the write fails part
    // way.
    for (int h = 0; h < 24; ++h)
        setTask(qPrintable(QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0'))), "T", "long_program_name.prg");
    {
        FileSizeLimit limit(64);
        SaveDayTasks(0);
    }
    // No partial file, leftover or standby copy remains, and exactly one message names the file.
    EXPECT_EQ(readBytes(QStringLiteral("Plant/Kalvo/1Normal.Tsk")), QByteArray("06:00\told.prg\r\n"));
    EXPECT_EQ(entries(QStringLiteral("Plant/Kalvo")), QStringList{"1Normal.Tsk"});
    EXPECT_FALSE(exists(QStringLiteral("Standby/Kalvo/1Normal.Tsk")));
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_TRUE(boxes.asked[0].message.contains(s("1Normal.Tsk")));
}

TEST_F(TaskFiles, AStandbyCopyThatCannotCompleteLeavesTheOldCopyWhole)
{
    useStandby();
    writeBytes(QStringLiteral("Standby/Kalvo/1Normal.Tsk"), QByteArray("06:00\told.prg\r\n"));
    // 400 lines of 15 bytes make 6000 bytes, over the 3000-byte limit during the copy.
    writeBytes(QStringLiteral("Plant/Kalvo/1Normal.Tsk"), QByteArray("07:00\tnew.prg\r\n").repeated(400));
    bool copied = true;
    {
        FileSizeLimit limit(3000);
        copied = CopyFileKeepDate(PriDir + "1Normal.Tsk", StbyDir + "1Normal.Tsk");
    }
    EXPECT_FALSE(copied);
    EXPECT_EQ(readBytes(QStringLiteral("Standby/Kalvo/1Normal.Tsk")), QByteArray("06:00\told.prg\r\n"));
    // The standby keeps its old content and gains no other file.
    EXPECT_EQ(entries(QStringLiteral("Standby/Kalvo")), QStringList{"1Normal.Tsk"});
}

// A file that opens but cannot be read: the task readers and the day-list
// reader show the error and copy nothing to the standby; a program title
// keeps the file name without a message.
TEST_F(TaskFiles, AReadErrorAfterOpeningReachesTheErrorDisplayAndIsNotCopied)
{
    // Reading this file at offset 0 fails with an I/O error.
    if (!QFileInfo(QStringLiteral("/proc/self/mem")).isFile())
        GTEST_SKIP() << "no /proc";
    useStandby();
    // The task file, the day list and a program file are all links to /proc/self/mem.
    for (const char* name : {"2Normal.Tsk", "jour.lst", "mem.prg"})
        ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), disk(QStringLiteral("Plant/Kalvo/") + name)));
    const struct {
        const char* reader;
        std::function<void()> read;
        const char* file;
    } cases[] = {
        {"LoadTaskGrid", [] { LoadTaskGrid(1); }, "2Normal.Tsk"},
        {"LoadDayEditor", [] { LoadDayEditor(1); }, "2Normal.Tsk"},
        {"LoadDayEditorChecked", [] { EXPECT_FALSE(LoadDayEditorChecked(1)); }, "2Normal.Tsk"},
        {"LoadDayList", [] { LoadDayList(); }, "jour.lst"},
    };
    // Each reader raises exactly one box whose message starts with the I/O error text and names
    // its file.
    for (const auto& c : cases) {
        boxes.asked.clear();
        c.read();
        ASSERT_EQ(boxes.asked.size(), 1u) << c.reader;
        EXPECT_TRUE(boxes.asked[0].message.startsWith(s("I/O error"))) << c.reader;
        EXPECT_TRUE(boxes.asked[0].message.contains(s(c.file))) << c.reader;
    }
    // None of the failed reads copied anything to the standby.
    EXPECT_EQ(entries(QStringLiteral("Standby/Kalvo")), QStringList());
    boxes.asked.clear();
    EXPECT_EQ(ReadProgramTitle(s("mem.prg")), s("mem.prg"));
    EXPECT_TRUE(boxes.asked.empty());
}

TEST_F(TaskFiles, MissingUnwritableAndReadOnlyPlacesAreReportedByTheWritersOnly)
{
    writeBytes(QStringLiteral("Plant/Kalvo/1Normal.Tsk"), QByteArray("06:00\told.prg\r\n"));
    // The file is made read-only, so the save fails, keeps the old bytes and raises one box with
    // the full file path.
    QFile::setPermissions(disk(QStringLiteral("Plant/Kalvo/1Normal.Tsk")), QFile::ReadOwner);
    setTask("08:00", "T", "t.prg");
    EXPECT_EQ(SaveDayTasks(0), DayTasksWrite::Failed);
    EXPECT_EQ(readBytes(QStringLiteral("Plant/Kalvo/1Normal.Tsk")), QByteArray("06:00\told.prg\r\n"));
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(boxes.asked[0].message, s("I/O error: C:\\Plant\\Kalvo\\1Normal.Tsk"));

    // Places where the task file cannot be written: both writers fail with one box each naming
    // 2Normal.Tsk, and the readers that follow stay silent.
    for (const char* dir : {"C:\\Nowhere\\Kalvo\\", "/proc/", "/sys/"}) {
        SchedulerDir = s(dir);
        boxes.asked.clear();
        EXPECT_EQ(SaveDayTasks(1), DayTasksWrite::Failed);
        EXPECT_EQ(RewriteDayTasks(1), DayTasksWrite::Failed);
        ASSERT_EQ(boxes.asked.size(), 2u) << dir;
        for (const AskedBox& box : boxes.asked)
            EXPECT_EQ(box.message, s("I/O error: ") + SchedulerDir + s("2Normal.Tsk")) << dir;
        boxes.asked.clear();
        LoadDayEditor(1);
        EXPECT_FALSE(LoadDayEditorChecked(1));
        LoadTaskGrid(1);
        EXPECT_TRUE(TaskGridRows[1].time.isEmpty());
        EXPECT_TRUE(boxes.asked.empty()) << dir;
    }
    // No failed write created the missing folder.
    EXPECT_FALSE(exists(QStringLiteral("Nowhere")));
}

// Every writer whose file cannot be created or truncated says so with the I/O
// error box and writes, copies and logs nothing beyond the log lines that go
// before its file; the readers, the standby copy, the daily log and read-only
// mode stay silent. Run as an account that may write the folder's files but not
// create new ones (a folder of mode 555: root could).
TEST_F(TaskFiles, AFileThatCannotBeCreatedIsReportedByItsWriterAlone)
{
    const MonthDayTypes july{};
    const QList<OverrideEntry> overrides{{s("TAG"), s("03/07/2026"), s("08:00:00")}};
    // The lines writeDayList logs before opening its file: a heading, then one line per type 1 to
    // 20, with only type 1 named by default.
    const QStringList dayNames = [] {
        QStringList names{s("Save day list:"), s("   ") + FRM_CALENDAR_DAYTYPE};
        for (int k = 2; k <= 20; ++k)
            names.append(s("   "));
        return names;
    }();
    const struct {
        const char* writer;
        const char* file;
        std::function<bool()> write;
        QStringList logBefore;   // logged before the file is opened
    } writers[] = {
        {"program", "pump.prg", [] { return writeProgramFile(s("pump.prg"), {s("Pump"), s("TAG\t1")}, s("Save program ")); }, {}},
        {"day", "1Normal.Tsk", [] { return SaveDayTasks(0) == DayTasksWrite::Written; }, {}},
        {"month definition", "2026_7.def", [&] { return writeMonthDefinition(2026, 7, july); },
         {s("Save month definition: 7/2026")}},
        {"day list", "jour.lst", [] { return writeDayList(); }, dayNames},
        {"tag overrides", "OverridesVar.lst",
         [&] { return writeOverrideList(s("OverridesVar.lst"), overrides, s("SaveDisabled Var list")); },
         {s("SaveDisabled Var list")}},
        {"sequence overrides", "OverridesSeq.lst",
         [&] { return writeOverrideList(s("OverridesSeq.lst"), overrides, s("SaveDisabled Seq list")); },
         {s("SaveDisabled Seq list")}},
        {"program list", "KalvoPrg.lst", [] { return WriteProgramListFile(); }, {}},
    };
    // Every writer runs in three places: a folder of mode 555, a folder that does not exist, and a
    // folder whose files are all read-only.
    const struct {
        const char* place;
        QString folder;
        const char* disk;
    } places[] = {{"a folder that refuses new files", s("C:\\Plant\\Kalvo\\"), "Plant/Kalvo"},
                  {"a missing folder", s("C:\\Gone\\Kalvo\\"), "Gone/Kalvo"},
                  {"read-only files", s("C:\\Plant\\ReadOnly\\"), "Plant/ReadOnly"}};

    // Read-only files of every writer, and a month holding day type 6.
    for (const auto& w : writers) {
        writeBytes(s("Plant/ReadOnly/") + s(w.file), "old\r\n");
    }
    // A month holding day type 6, which resetDayTypeInMonths(6) must rewrite and cannot.
    writeBytes(s("Plant/ReadOnly/2026_1.def"), "6\r\n");
    for (const QString& name : QDir(disk(s("Plant/ReadOnly"))).entryList(QDir::Files))
        ASSERT_TRUE(QFile::setPermissions(disk(s("Plant/ReadOnly/") + name), QFile::ReadOwner | QFile::ReadOther));
    // An unreadable task file; logs that go to a missing folder or one that refuses new files.
    writeBytes(s("Plant/Kalvo/2Normal.Tsk"), "08:00\tpump.prg\r\n");
    // With no permissions the task file cannot be read, for the silent-reader checks.
    ASSERT_TRUE(QFile::setPermissions(disk(s("Plant/Kalvo/2Normal.Tsk")), {}));
    // The ini's DATA entry picks the log folder: Logs exists, Gone does not, and Plant\Kalvo
    // refuses new files.
    writeBytes(s("windows/vexora.ini"), "[VXEDIT]\r\nDATA=C:\\Logs\r\n");
    writeBytes(s("windows/gone.ini"), "[VXEDIT]\r\nDATA=C:\\Gone\r\n");
    writeBytes(s("windows/refusing.ini"), "[VXEDIT]\r\nDATA=C:\\Plant\\Kalvo\r\n");

    // The prefix is the test's own (mode 700): the account must reach its folders.
    for (QDir dir(disk(QString())); dir.path().startsWith(QDir::tempPath() + u'/');
         dir.setPath(QFileInfo(dir.path()).path())) {
        // Opens every folder from the test root up to the temp folder, so a child with other
        // rights can reach the files.
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    }
    // As root the child switches to account 65534, since root could create files in a 555 folder;
    // otherwise 0 means it keeps the current account.
    const uid_t account = ::geteuid() == 0 ? 65534 : 0;   // 0: this one
    // The folders the child must write are made and handed to the child's account when it differs.
    for (const char* dir : {"Standby/Kalvo", "Logs", "cwd"}) {
        ASSERT_TRUE(QDir().mkpath(disk(s(dir))));
        if (account) {
            ASSERT_EQ(::chown(QFile::encodeName(disk(s(dir))).constData(), account, account), 0);
        }
    }
    const QByteArray kalvo = QFile::encodeName(disk(s("Plant/Kalvo")));
    // Mode 555 stops files from being created, removed or renamed in Plant/Kalvo.
    ASSERT_EQ(::chmod(kalvo.constData(), 0555), 0);

    // All checks run in the forked child, so the change of account stays out of the test process.
    const auto work = [&] {
        const auto logged = [this] {
            QStringList messages;
            for (const QString& line : winfs::splitTextLines(readBytes(QStringLiteral("Logs/3_7_2026_KalvoLog.txt"))))
                messages.append(line.mid(QStringLiteral("03/07/2026 09:05:07: ").size()));
            return messages;
        };
        setTask("08:00", "Pump", "pump.prg");
        ProgramList = {{s("pump.prg"), s("Pump")}};
        // With no day list in this folder, type 1 takes its default name for the day list writer's
        // log lines.
        LoadDayList();
        for (const auto& place : places) {
            for (const auto& w : writers) {
                SCOPED_TRACE(std::string(place.place) + ", " + w.writer);
                SchedulerDir = PriDir = place.folder;
                StbyDir = s("C:\\Standby\\Kalvo\\");
                PriDirValid = StbyDirValid = true;
                // The log is removed before each writer, so logged() shows that writer's lines
                // alone.
                QFile::remove(disk(s("Logs/3_7_2026_KalvoLog.txt")));
                const QByteArray before = readBytes(s(place.disk) + u'/' + s(w.file));
                boxes.asked.clear();

                // Each write fails with one box naming its file, leaves the old bytes or the
                // missing file as they were, copies nothing to the standby and logs only its lines
                // from before the open.
                EXPECT_FALSE(w.write());
                ASSERT_EQ(boxes.asked.size(), 1u);
                EXPECT_EQ(boxes.asked[0].message, s("I/O error: ") + place.folder + s(w.file));
                EXPECT_EQ(readBytes(s(place.disk) + u'/' + s(w.file)), before);
                EXPECT_EQ(entries(s("Standby/Kalvo")), QStringList());
                EXPECT_EQ(logged(), w.logBefore);
            }
        }
        // A read-only month definition stops the removal of a day type.
        SchedulerDir = PriDir = places[2].folder;
        boxes.asked.clear();
        // One read-only month file is enough to make the reset fail, with one box naming that
        // file.
        EXPECT_FALSE(resetDayTypeInMonths(6));
        ASSERT_EQ(boxes.asked.size(), 1u);
        EXPECT_EQ(boxes.asked[0].message, s("I/O error: C:\\Plant\\ReadOnly\\2026_1.def"));

        // Silent: the readers of missing or unreadable files, the standby copy
        // to a folder that is missing or refuses new files, the daily log in
        // such a folder, read-only mode.
        boxes.asked.clear();
        SchedulerDir = PriDir = places[0].folder;
        LoadDayEditor(1);
        LoadTaskGrid(1);
        EXPECT_FALSE(LoadDayEditorChecked(1));
        LoadDayList();
        EXPECT_FALSE(readMonthDefinition(2026, 7));
        EXPECT_TRUE(readOverrideList(s("OverridesVar.lst")).isEmpty());
        // The save in the standby folder itself succeeds; its copy to a missing or refusing folder
        // fails without a box.
        for (const char* standby : {"C:\\Gone\\Kalvo\\", "C:\\Plant\\Kalvo\\"}) {
            SchedulerDir = PriDir = s("C:\\Standby\\Kalvo\\");
            StbyDir = s(standby);
            EXPECT_EQ(SaveDayTasks(0), DayTasksWrite::Written) << standby;
        }
        EXPECT_EQ(readBytes(s("Standby/Kalvo/1Normal.Tsk")), QByteArray("08:00\tpump.prg\r\n"));
        for (const char* ini : {"gone.ini", "refusing.ini"}) {
            // Logging to a folder that is missing or refuses new files raises no box.
            IniFileName = s(ini);
            WriteLog(s("Save program Pump"));
        }
        // In read-only mode the program list writer returns false with no box and no file.
        ReadOnlyMode = true;
        SchedulerDir = PriDir = places[0].folder;
        EXPECT_FALSE(WriteProgramListFile());
        EXPECT_TRUE(boxes.asked.empty());
        // Only the unreadable task file remains, so no writer left a file in the 555 folder.
        EXPECT_EQ(entries(s("Plant/Kalvo")), QStringList{s("2Normal.Tsk")});
        EXPECT_FALSE(exists(s("Gone")));
    };
    // The child reports only through its exit code: 100 if it could not switch account, 1 on any
    // failed expectation.
    const pid_t child = ::fork();
    if (child == 0) {
        if (account && (::setgid(account) != 0 || ::setuid(account) != 0))
            ::_exit(100);
        work();
        std::fflush(stdout);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::chmod(kalvo.constData(), 0755);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's failures are shown above";
}

// One operation reads each file once; what we write in it is read back, what
// others write between two operations is read by the next one.
TEST_F(TaskFiles, AnOperationReadsOurOwnWritesBack)
{
    writeBytes(QStringLiteral("Plant/Kalvo/PUMP.PRG"), QByteArray("Pump\r\n"));
    // The task file is in lower case and the program in upper case, so both are found by name
    // without regard to case.
    writeBytes(QStringLiteral("Plant/Kalvo/1normal.tsk"), QByteArray("06:00\tpump.prg\r\n07:00\tgone.prg\r\n"));
    {
        // Within this scope each file is read once, yet the rewrite's result and direct winfs
        // writes are seen by later loads.
        const ScheduleOperation purge;
        ASSERT_TRUE(LoadDayEditorChecked(0));
        RewriteDayTasks(0);   // drops 07:00
        ClearTaskGrid();
        LoadTaskGrid(0);
        // The grid reads the rewritten file: only 06:00 remains.
        EXPECT_EQ(TaskGridRows[1].title, s("Pump"));
        EXPECT_TRUE(TaskGridRows[2].time.isEmpty());
        // A write that does not go through the schedule-file writer is read back too.
        ASSERT_EQ(winfs::writeTextLines(SchedulerDir + s("PUMP.prg"), {s("Pump 2")}), winfs::WriteStatus::Ok);
        // Written under a different case from the file on disk, the new line is still what the
        // next load sees.
        ASSERT_EQ(winfs::writeTextLines(SchedulerDir + s("1Normal.Tsk"), {s("08:00\tpump.prg")}),
                  winfs::WriteStatus::Ok);
        ClearTaskGrid();
        LoadTaskGrid(0);
        EXPECT_EQ(TaskGridRows[1].time + u' ' + TaskGridRows[1].title, s("08:00 Pump 2"));
    }
    // Changes made between operations are read by the next ScheduleOperation.
    writeBytes(QStringLiteral("Plant/Kalvo/1normal.tsk"), QByteArray("09:00\tpump.prg\r\n"));
    writeBytes(QStringLiteral("Plant/Kalvo/PUMP.PRG"), QByteArray("Pump 3\r\n"));
    const ScheduleOperation next;
    ClearTaskGrid();
    LoadTaskGrid(0);
    EXPECT_EQ(TaskGridRows[1].time + u' ' + TaskGridRows[1].title, s("09:00 Pump 3"));
}

} // namespace
