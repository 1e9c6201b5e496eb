// The schedule file readers over bounded, seeded mutations, and bad input
// through the routines that read files from disk.
#include "DailyLog.h"
#include "SchedulerFolderFixture.h"

#include "DemoProject.h"
#include "fuzzing.h"
#include "schedule_fuzz.h"

#include <winfs.h>

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <random>

namespace {

// The mutation count passed to runMutated.
constexpr int mutations = 600;

TEST(FuzzScheduleFiles, LayoutsSurviveMutatedFiles)
{
    // The demo project's scheduler files, joined into bytes, plus an expression program with an
    // empty row and a task file with bad times, a name leaving the folder and an empty entry.
    std::vector<QByteArray> seeds;
    for (const demogen::TextFile& file : demogen::schedulerFiles({}))
        seeds.push_back(winfs::joinTextLines(file.lines));
    seeds.push_back("%%Mix\r\nT1\t2\tA\t+\tB\r\n\r\nT2\t9\r\n");
    seeds.push_back("08:30\tp.prg\r\n12:75\t..\\x.prg\r\n8:30\r\n\t\r\n");
    vxfuzz::runMutated(fuzzScheduleLayouts, seeds, mutations);
}

// The fuzzer's seeds hold one file of each layout, each read back as that layout.
TEST(FuzzScheduleFiles, SeedsHoldEveryLayout)
{
    // The corpus sits in the source tree; files are visited in name order.
    const QDir corpus(QStringLiteral(VX_SOURCE_DIR "/tests/fuzz/corpus/fuzz_schedule_layouts"));
    QSet<QString> layouts;
    for (const QString& name : corpus.entryList(QDir::Files, QDir::Name)) {
        SCOPED_TRACE(name.toStdString());
        const auto bytes = winfs::readFileBytes(corpus.filePath(name));
        ASSERT_TRUE(bytes);
        const QStringList lines = winfs::splitTextLines(*bytes);
        ASSERT_FALSE(lines.isEmpty());
        // The fuzz entry point must return 0 for every corpus file before the file's layout is
        // checked.
        EXPECT_EQ(fuzzScheduleLayouts(reinterpret_cast<const uint8_t*>(bytes->constData()), size_t(bytes->size())), 0);
        const QString suffix = QFileInfo(name).suffix().toLower();
        // Each suffix or name maps to a layout key, and a check suited to that layout proves the
        // file really is one; the set at the end must hold all eight keys.
        if (suffix == u"prg") {
            const ProgramFile program = ScheduleFiles::parseProgramFile(lines, -1);
            EXPECT_FALSE(program.rows.isEmpty());
            layouts << QStringLiteral("program %1").arg(program.kind);
        } else if (suffix == u"tsk") {
            EXPECT_TRUE(ScheduleFiles::isTaskTime(ScheduleFiles::parseTaskLine(lines.last()).time));
            layouts << suffix;
        } else if (suffix == u"def") {
            // Day 15 differs from the default 1, so the month file is really filled.
            EXPECT_NE(ScheduleFiles::parseMonthDefinition(lines)[14], 1);
            layouts << suffix;
        } else if (name == u"jour.lst") {
            EXPECT_EQ(lines.size(), ScheduleFiles::DayListLineCount);
            layouts << name;
        } else if (name.startsWith(u"Overrides")) {
            EXPECT_EQ(ScheduleFiles::parseOverrideList(lines).size(), lines.size());
            layouts << QStringLiteral("overrides");
        } else {
            // Anything else must be the program list.
            EXPECT_EQ(name, QStringLiteral("KalvoPrg.lst"));
            layouts << name;
        }
    }
    EXPECT_EQ(layouts, QSet<QString>({"program 0", "program 1", "program 2", "tsk", "def", "jour.lst",
                                      "overrides", "KalvoPrg.lst"}));
}

// mt19937 is deterministic, so the same size and seed always give the same junk bytes.
QByteArray junk(int size, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = char(random() & 0xFF);
    return bytes;
}

class BadScheduleFiles : public SchedulerFolderFixture {};

TEST_F(BadScheduleFiles, JunkAndVeryLongLinesAreReadWithoutHarm)
{
    // A task line of over 2 MB, 5000 valid task lines, and files made only of TABs or only of LFs.
    const QByteArray longLine = QByteArray("08:30\t") + QByteArray(2 * 1024 * 1024, 'p') + ".prg\r\n";
    QByteArray manyLines;
    for (int i = 0; i < 5000; ++i)
        manyLines += "00:00\tp.prg\r\n";
    const QByteArray inputs[] = {junk(64 * 1024, 1), junk(300, 2), longLine, manyLines,
                                 QByteArray(10000, '\t'), QByteArray(10000, '\n')};
    for (const QByteArray& bytes : inputs) {
        for (const char* file : {"1Normal.Tsk", "p.prg", "jour.lst"})
            writeBytes(QStringLiteral("Plant/Kalvo/") + QString::fromLatin1(file), bytes);
        // The same bytes go into the ini file, so ReadUserDir and GetLogDir also meet junk.
        writeBytes(QStringLiteral("windows/vexora.ini"), bytes);
        ClearTaskGrid();
        ResetDayEditor();
        LoadTaskGrid(0);
        LoadDayEditor(0);
        EXPECT_TRUE(LoadDayEditorChecked(0));
        LoadDayList();
        ReadProgramTitle(QStringLiteral("p.prg"));
        EXPECT_TRUE(ReadUserDir(IniFileName));
        EXPECT_FALSE(GetLogDir().isEmpty());
        // Whatever was read, both grids keep their fixed sizes.
        EXPECT_EQ(TaskGridRows.size(), size_t(TaskGridRowCount));
        EXPECT_EQ(DayEditorRows.size(), size_t(DayEditorRowCount));
        for (int row = 1; row < DayEditorRowCount; ++row) {
            const TaskRow& task = DayEditorRows[row];
            // Every stored time must map back to its own row, so no line landed on the wrong
            // minute.
            ASSERT_EQ(TimeToRow(task.time), row);
        }
        // Five thousand tasks fill the task list to its last row and no further.
        if (bytes == manyLines) {
            EXPECT_EQ(TaskGridRows.back().title, QStringLiteral("00:00\tp.prg"));
        }
    }
}

} // namespace
