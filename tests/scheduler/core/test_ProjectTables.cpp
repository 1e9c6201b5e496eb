/*
 * Checks how projects are looked up. GetProjectPath searches MASTER.DBF in UserDir, and
 * LoadIncludeProjects fills the include tables from the project's INCLUDE.DBF and the IncludeLib
 * keys in vexora.ini. An end-to-end run then calls the readers and writers in their working order
 * on a generated demo installation. The dBase files are built with demogen, so each case controls
 * its rows, its deleted flags and its exact bytes.
 */
#include "SchedulerFolderFixture.h"
#include "text_helpers.h"

#include "DayTypes.h"
#include "DbfWriter.h"
#include "DemoInstallation.h"

#include <winfs.h>

namespace {

demogen::DbfContent masterTable()
{
    demogen::DbfContent master;
    master.fields = {{"NAME", 'C', 12}, {"PATH", 'C', 60}};
    // The table holds names that repeat in different cases, paths with and without a trailing
    // backslash, a non-ASCII name and an empty path.
    master.rows = {{s("PLANT"), s("c:\\Plant\\")}, {s("Plant"), s("c:\\Other")},
                   {s("NORTH"), s("c:\\Deleted")}, {s("north"), s("c:\\North\\")},
                   {s("Süd"), s("c:\\Süd")},      {s("EMPTY"), QString()}};
    // Indexes count from 0, so row 2 is the NORTH row that points to c:\Deleted.
    master.deletedRows = {2};
    return master;
}

demogen::DbfContent includeTable(const QStringList& names, std::vector<int> deleted = {})
{
    demogen::DbfContent include;
    include.fields = {{"NAME", 'C', 12}};
    for (const QString& name : names)
        include.rows.push_back({name});
    include.deletedRows = std::move(deleted);
    return include;
}

class ProjectTables : public SchedulerFolderFixture {
protected:
    void SetUp() override
    {
        SchedulerFolderFixture::SetUp();
        UserDir = s("C:\\Vexora\\User");
        ASSERT_TRUE(QDir().mkpath(disk(QStringLiteral("Vexora/User"))));
        ASSERT_TRUE(demogen::writeDbf(s("C:\\Vexora\\User\\MASTER.DBF"), masterTable()));
    }
};

// The first row that is not deleted and matches the name wins, and its trailing backslash is
// removed. Matching ignores case for ASCII letters only, so "SüD" finds "Süd" while "SÜD" does
// not. An empty path counts as no path.
TEST_F(ProjectTables, ProjectPathIsTheFirstLiveRowOfThatName)
{
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"plant", "c:\\Plant"}, {"PLANT", "c:\\Plant"}, {"North", "c:\\North"},
        {"SüD", "c:\\Süd"},     {"SÜD", ""},           {"EMPTY", ""},
        {"missing", ""},       {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetProjectPath(s(c.name)), s(c.path)) << c.name;
    UserDir.clear();
    EXPECT_EQ(GetProjectPath(s("PLANT")), QString());
}

TEST_F(ProjectTables, UnreadableProjectListsGiveNoPathAndNoMessage)
{
    const QByteArray good = demogen::dbfBytes(masterTable());
    demogen::DbfContent noPath = masterTable();
    noPath.fields = {{"NAME", 'C', 12}, {"PATHS", 'C', 60}};
    // A cut-off table, a bare header, random bytes, CSV text, an empty file and a table without a
    // PATH field must all give an empty path.
    const QByteArray cases[] = {
        good.left(good.size() / 2),
        good.left(20),
        QByteArray(4096, '\xFF'),
        QByteArray("NAME,PATH\r\nPLANT,c:\\Plant\r\n"),
        QByteArray(),
        demogen::dbfBytes(noPath),
    };
    for (const QByteArray& bytes : cases) {
        writeBytes(QStringLiteral("Vexora/User/MASTER.DBF"), bytes);
        EXPECT_EQ(GetProjectPath(s("PLANT")), QString()) << bytes.size();
    }
    QFile::remove(disk(QStringLiteral("Vexora/User/MASTER.DBF")));
    EXPECT_EQ(GetProjectPath(s("PLANT")), QString());
    // No box is shown for any of these, nor for a missing file.
    EXPECT_TRUE(boxes.asked.empty());
}

TEST_F(ProjectTables, IncludeTablesFromIncludeDbfAndTheAliasKeys)
{
    writeBytes(QStringLiteral("windows/vexora.ini"), "[Kalvo]\r\nIncludeLib0=Main plant\r\nIncludeLib2=Pumps\r\n");
    // Row 1 is deleted. The lower-case file name must still be found.
    ASSERT_TRUE(demogen::writeDbf(s("C:\\Plant\\include.dbf"),
                                  includeTable({s("north"), s("gone"), s("plant"), s("NORTH"), s("unknown")}, {1})));
    LoadIncludeProjects();
    const struct {
        const char* name;
        const char* path;
        const char* alias;
    } expected[] = {
        {"", "", "Main plant"},           {"NORTH", "c:\\North", "NORTH"}, {"PLANT", "c:\\Plant", "Pumps"},
        {"NORTH", "c:\\North", "NORTH"}, {"UNKNOWN", "", "UNKNOWN"},     {"", "", ""},
    };
    for (int k = 0; k < int(std::size(expected)); ++k) {
        EXPECT_EQ(IncludeNames[k], s(expected[k].name)) << k;
        EXPECT_EQ(IncludePaths[k], s(expected[k].path)) << k;
        EXPECT_EQ(IncludeAliases[k], s(expected[k].alias)) << k;
    }

    // Another project without INCLUDE.DBF keeps nothing of the first one.
    ProjectPath = s("C:\\Other");
    LoadIncludeProjects();
    for (int k = 1; k < IncludeTableSize; ++k)
        ASSERT_TRUE(IncludeNames[k].isEmpty() && IncludePaths[k].isEmpty()) << k;
    EXPECT_EQ(IncludeAliases[2], s("Pumps"));
}

TEST_F(ProjectTables, IncludeTablesStopAtTheirLastEntry)
{
    QStringList names;
    // There are 450 rows, more than the table takes; loading still fills every slot up to index
    // 401 from the matching row.
    for (int i = 1; i <= 450; ++i)
        names.append(QStringLiteral("P%1").arg(i));
    ASSERT_TRUE(demogen::writeDbf(s("C:\\Plant\\INCLUDE.DBF"), includeTable(names)));
    LoadIncludeProjects();
    EXPECT_EQ(IncludeNames[401], s("P401"));
    EXPECT_EQ(IncludeAliases[401], s("P401"));
    EXPECT_EQ(IncludeAliases[400], s("P400"));
}

TEST_F(ProjectTables, AnUnreadableIncludeDbfGivesNoIncludes)
{
    const QByteArray good = demogen::dbfBytes(includeTable({s("north"), s("plant")}));
    // A cut tail, a bare 31-byte header and a block of zeros must give no includes and show no
    // box.
    for (const QByteArray& bytes : {good.left(good.size() - 5), good.left(31), QByteArray(600, '\0')}) {
        writeBytes(QStringLiteral("Plant/INCLUDE.DBF"), bytes);
        LoadIncludeProjects();
        EXPECT_TRUE(IncludeNames[1].isEmpty()) << bytes.size();
    }
    EXPECT_TRUE(boxes.asked.empty());
}

// The demo installation through every reader, opened on its primary folder.
TEST(DemoInstallation, ReadsThroughEveryRoutine)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(demogen::makeWinePrefix(prefix.path()));
    // The prefix is a new temporary one, and with WINDIR unset, the usual Windows folder inside
    // that prefix is used.
    qputenv("WINEPREFIX", prefix.path().toLocal8Bit());
    qunsetenv("WINDIR");
    ASSERT_TRUE(demogen::makeDemoInstallation({}));
    ScriptedMessageSeam boxes;
    // The clock is fixed, so any date the code works out from it is always the same.
    seams::TestClock clock(QDateTime(QDate(2026, 7, 3), QTime(9, 5, 7)));
    ReadOnlyMode = false;
    NiceNames = true;

    // The order matters: each step reads what the step before it set, from the user folder and
    // settings to the primary and standby folders, then the project path and its includes.
    IniFileName = s("vexora.ini");
    ASSERT_TRUE(ReadUserDir(IniFileName));
    ReadSettings();
    ASSERT_TRUE(ReadPriStby());
    ASSERT_TRUE(PriDirValid && StbyDirValid);
    SchedulerDir = PriDir;
    ProjectPath = GetProjectPath(s("usine"));
    // The primary folder is the Kalvo folder inside the project path.
    EXPECT_EQ(ProjectPath + s("\\Kalvo\\"), PriDir);
    LoadIncludeProjects();
    EXPECT_EQ(IncludeAliases[0], s("Usine principale"));
    EXPECT_EQ(IncludeNames[1], s("POMPAGE"));
    EXPECT_EQ(IncludeNames[2], s("STATION"));
    EXPECT_FALSE(IncludePaths[2].endsWith(u'\\'));
    EXPECT_EQ(IncludeAliases[2], s("Station d'épuration"));

    LoadDayList();
    LoadProgramList();
    EXPECT_FALSE(ProgramList.isEmpty());
    for (const ProgramListEntry& entry : ProgramList)
        EXPECT_NE(entry.Title, entry.FileName) << entry.FileName.toStdString();
    ASSERT_TRUE(WriteProgramListFile());

    // This maps the seven days to themselves, so each day from 0 to 6 loads its own tasks.
    DayIndexMap = {0, 1, 2, 3, 4, 5, 6};
    DayListItems = {s("Di"), s("Lu"), s("Ma"), s("Me"), s("Je"), s("Ve"), s("Sa")};
    DayListItemIndex = 0;
    int tasks = 0;
    // For each day the grid is cleared and loaded, and its rows with a time are counted. The
    // editor is then reset, and the day is rewritten only when the checked load succeeds.
    for (int day = 0; day < 7; ++day) {
        ClearTaskGrid();
        LoadTaskGrid(day);
        for (const TaskRow& row : TaskGridRows)
            tasks += row.time.isEmpty() ? 0 : 1;
        ResetDayEditor();
        if (LoadDayEditorChecked(day))
            RewriteDayTasks(day);
    }
    EXPECT_GT(tasks, 0);
    // Every file read or written went to the standby folder with its date.
    const QStringList standby = winfs::listFiles(StbyDir, s("*"));
    EXPECT_TRUE(standby.contains(s("KalvoPrg.lst")));
    for (const QString& name : standby)
        EXPECT_EQ(winfs::fileDate(StbyDir + name), winfs::fileDate(PriDir + name)) << name.toStdString();
    EXPECT_TRUE(boxes.asked.empty());
}

} // namespace
