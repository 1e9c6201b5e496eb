/*
 * Checks the program list. StripKindMarks and CapitalizeName work on program titles, and
 * ReadProgramTitle and ReadProgramHeader use the first line of a .prg file in the scheduler
 * folder. LoadProgramList fills ProgramList sorted by title, and WriteProgramListFile writes
 * KalvoPrg.lst to the primary and standby folders. Inside one ScheduleOperation, first lines are
 * read once. Our own writeScheduleFile and removeScheduleFile calls still show in later reads,
 * while changes made by others show only in the next operation.
 */
#include "SchedulerFolderFixture.h"
#include "text_helpers.h"

#include "ScheduleFolder.h"

#include <winfs.h>

#include <optional>
#include <stdexcept>

#include <sys/stat.h>

namespace {

TEST(ProgramTitleText, KindMarksAndCapitals)
{
    // StripKindMarks removes every "$" and "%". CapitalizeName upper-cases the first character and
    // lower-cases the rest, and changes ASCII letters only, so "ÉTÉ" becomes "ÉtÉ" and a leading
    // "é" stays as it is.
    const struct {
        const char* text;
        const char* stripped;
        const char* capitalized;
    } cases[] = {
        {"$$MORNING RUN", "MORNING RUN", "$$morning run"},
        {"%%Mix", "Mix", "%%mix"},
        {"pompe 100%", "pompe 100", "Pompe 100%"},
        {"a$b%c", "abc", "A$b%c"},
        {"ÉTÉ Été", "ÉTÉ Été", "ÉtÉ Été"},
        {"éAB", "éAB", "éab"},
        {"X~", "X~", "X~"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StripKindMarks(s(c.text)), s(c.stripped)) << c.text;
        EXPECT_EQ(CapitalizeName(s(c.text)), s(c.capitalized)) << c.text;
    }
}

class ProgramListFiles : public SchedulerFolderFixture {};

TEST_F(ProgramListFiles, TitlesAndHeadersFromTheFirstLine)
{
    writeBytes(QStringLiteral("Plant/Kalvo/MORNING.PRG"), "$$MORNING RUN\r\nA\tb.prg\r\n");
    writeBytes(QStringLiteral("Plant/Kalvo/empty1.prg"), "\r\nAB\t1\r\n");
    writeBytes(QStringLiteral("Plant/Kalvo/empty2.prg"), "");
    writeBytes(QStringLiteral("Plant/Kalvo/x.prg"), "X~\r\n");
    writeBytes(QStringLiteral("Plant/outside.prg"), "Outside\r\n");
    // A 1500-character first line must come back whole, with no cut.
    const QByteArray longTitle(1500, 'L');
    writeBytes(QStringLiteral("Plant/Kalvo/long.prg"), longTitle + "\r\nAB\t1\r\n");
    writeBytes(QStringLiteral("Plant/Kalvo/lf.prg"), "Lf only\nAB\t1\n");
    writeBytes(QStringLiteral("Plant/Kalvo/noend.prg"), "No end");
    writeBytes(QStringLiteral("Plant/Kalvo/cr.prg"), "Cr at the end\r");
    ASSERT_TRUE(QDir().mkpath(disk(QStringLiteral("Plant/Kalvo/folder.prg"))));
    // A FIFO has to be refused rather than opened, because a read from it would block until some
    // writer appears.
    ASSERT_EQ(::mkfifo(QFile::encodeName(disk(QStringLiteral("Plant/Kalvo/pipe.prg"))).constData(), 0644), 0);
    const struct {
        const char* fileName;
        bool nice;
        const char* title;
        const char* header;
    } cases[] = {
        {"morning.prg", true, "Morning run", "$$morning run"},
        {"morning.prg", false, "MORNING RUN", "$$MORNING RUN"},
        {"x.prg", true, "X~", "X~"},
        {"empty1.prg", true, "", ""},
        {"empty2.prg", true, "", ""},
        {"missing.prg", true, "missing.prg", "missing.prg"},
        {"..\\outside.prg", true, "..\\outside.prg", "..\\outside.prg"},
        {"C:\\Plant\\outside.prg", true, "C:\\Plant\\outside.prg", "C:\\Plant\\outside.prg"},
        {"", true, "", ""},
        {"long.prg", false, longTitle.constData(), longTitle.constData()},
        {"lf.prg", false, "Lf only", "Lf only"},
        {"noend.prg", false, "No end", "No end"},
        {"cr.prg", false, "Cr at the end\r", "Cr at the end\r"},   // a CR alone ends no line
        {"folder.prg", true, "folder.prg", "folder.prg"},
        {"pipe.prg", true, "pipe.prg", "pipe.prg"},                   // refused, not waited on
    };
    // Inside an operation, where each first line is read once, the same.
    for (const bool inOperation : {false, true}) {
        // The optional lets the same cases run once with an operation open and once without one.
        std::optional<ScheduleOperation> operation;
        if (inOperation)
            operation.emplace();
        for (const auto& c : cases) {
            NiceNames = c.nice;
            EXPECT_EQ(ReadProgramTitle(s(c.fileName)), s(c.title)) << c.fileName << c.nice << inOperation;
            EXPECT_EQ(ReadProgramHeader(s(c.fileName)), s(c.header)) << c.fileName << c.nice << inOperation;
        }
    }
}

// Inside an operation our own writes and removals are seen by its later reads;
// what others change in the folder is seen by the next one, however the first
// one ended.
TEST_F(ProgramListFiles, TitlesFollowOurWritesAndLastOneOperation)
{
    // The second round leaves the operation by an exception, which shows that its cached reads are
    // dropped however it ends.
    for (const bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "exception" : "normal end");
        writeBytes(QStringLiteral("Plant/Kalvo/PUMP.PRG"), "Pump\r\n");
        // Removes the NEW.PRG that the first round created, so both rounds start with PUMP.PRG
        // alone.
        QFile::remove(disk(QStringLiteral("Plant/Kalvo/NEW.PRG")));
        try {
            const ScheduleOperation operation;
            LoadProgramList();
            ASSERT_EQ(ProgramList.size(), 1);
            ASSERT_EQ(ReadProgramTitle(s("pump.prg")), s("Pump"));
            // A miss is answered with the name; the check further down shows that our own write
            // replaces this answer within the same operation.
            ASSERT_EQ(ReadProgramTitle(s("new.prg")), s("new.prg"));
            // The name's case differs from the file on disk, yet the write goes to that same file.
            ASSERT_TRUE(writeScheduleFile(s("Pump.prg"), {s("Pump 2"), s("A\t1")}));
            ASSERT_TRUE(writeScheduleFile(s("NEW.PRG"), {s("New")}));
            EXPECT_EQ(ReadProgramTitle(s("PUMP.PRG")), s("Pump 2"));
            EXPECT_EQ(ReadProgramTitle(s("new.prg")), s("New"));
            LoadProgramList();
            // NEW.PRG is listed first because "New" sorts before "Pump 2".
            ASSERT_EQ(ProgramList.size(), 2);
            EXPECT_EQ(ProgramList[0].FileName + u'=' + ProgramList[0].Title, s("NEW.PRG=New"));
            ASSERT_TRUE(removeScheduleFile(s("pump.prg")));
            // After our removal, the title falls back to the file name.
            EXPECT_EQ(ReadProgramTitle(s("PUMP.PRG")), s("PUMP.PRG"));
            if (throws)
                throw std::runtime_error("early exit");
        } catch (const std::runtime_error&) {
        }
        // This write comes from outside any operation, and the next operation must read it fresh.
        writeBytes(QStringLiteral("Plant/Kalvo/pump.prg"), "Pump of another program\r\n");
        const ScheduleOperation next;
        EXPECT_EQ(ReadProgramTitle(s("PUMP.prg")), s("Pump of another program"));
        LoadProgramList();
        EXPECT_EQ(ProgramList.size(), 2);
        // Removed so that the second round does not find this file.
        QFile::remove(disk(QStringLiteral("Plant/Kalvo/pump.prg")));
    }
}

TEST_F(ProgramListFiles, ListsEveryProgramSortedByTitleAndWritesTheListFile)
{
    writeBytes(QStringLiteral("Plant/Kalvo/beta.prg"), "beta\r\n");
    writeBytes(QStringLiteral("Plant/Kalvo/ALPHA.PRG"), "%%Alpha\r\n");
    writeBytes(QStringLiteral("Plant/Kalvo/alpha2.prg"), "$$alpha2\r\n");
    writeBytes(QStringLiteral("Plant/Kalvo/ete.Prg"), "\xC9t\xE9\r\n");
    writeBytes(QStringLiteral("Plant/Kalvo/notes.txt"), "Not a program\r\n");
    writeBytes(QStringLiteral("Plant/Kalvo/1Normal.Tsk"), "08:00\tbeta.prg\r\n");
    NiceNames = true;
    LoadProgramList();
    QStringList titles;
    for (const ProgramListEntry& entry : ProgramList)
        titles.append(entry.FileName + u'=' + entry.Title);
    EXPECT_EQ(titles, QStringList({s("ALPHA.PRG=Alpha"), s("alpha2.prg=Alpha2"), s("beta.prg=Beta"),
                                   s("ete.Prg=Été")}));

    // Each line of the list file is the file name, a TAB and the title, ended by CR LF. The title
    // is written back in the same single-byte encoding it was read in.
    ASSERT_TRUE(WriteProgramListFile());
    EXPECT_EQ(readBytes(QStringLiteral("Plant/Kalvo/KalvoPrg.lst")),
              QByteArray("ALPHA.PRG\tAlpha\r\nalpha2.prg\tAlpha2\r\nbeta.prg\tBeta\r\nete.Prg\t\xC9t\xE9\r\n"));
    // Without a primary or standby folder the scheduler folder becomes the primary.
    EXPECT_TRUE(PriDirValid);
    // Writing the list file has a side effect: it sets PriDir to the scheduler folder and marks it
    // valid.
    EXPECT_EQ(PriDir, SchedulerDir);
    EXPECT_FALSE(StbyDirValid);

    // A rewrite keeps the file's name as found on disk.
    QFile::rename(disk(QStringLiteral("Plant/Kalvo/KalvoPrg.lst")), disk(QStringLiteral("Plant/Kalvo/KALVOPRG.LST")));
    // The rewrite reuses the upper-case name it finds on disk and does not add a second file; the
    // filter ignores case so that it would catch both names.
    ASSERT_TRUE(WriteProgramListFile());
    EXPECT_EQ(entries(QStringLiteral("Plant/Kalvo")).filter(s("kalvoprg"), Qt::CaseInsensitive),
              QStringList{s("KALVOPRG.LST")});

    // An empty folder gives an empty list and an empty file.
    SchedulerDir = QStringLiteral("C:\\Empty\\");
    // Cleared so that the empty folder becomes the primary in its turn.
    PriDirValid = false;
    ASSERT_TRUE(QDir().mkpath(disk(QStringLiteral("Empty"))));
    LoadProgramList();
    EXPECT_TRUE(ProgramList.isEmpty());
    ASSERT_TRUE(WriteProgramListFile());
    EXPECT_TRUE(exists(QStringLiteral("Empty/KalvoPrg.lst")));
    // An empty list still writes a file, and the file has zero bytes.
    EXPECT_EQ(readBytes(QStringLiteral("Empty/KalvoPrg.lst")), QByteArray());
}

TEST_F(ProgramListFiles, ListFileGoesToThePrimaryAndItsStandby)
{
    for (const char* dir : {"Pri/Kalvo", "Stby/Kalvo"})
        ASSERT_TRUE(QDir().mkpath(disk(QString::fromLatin1(dir))));
    ProgramList = {{s("a.prg"), s("A~")}};
    PriDir = QStringLiteral("C:\\Pri\\Kalvo\\");
    StbyDir = QStringLiteral("C:\\Stby\\Kalvo\\");
    PriDirValid = StbyDirValid = true;
    // With both folders valid, both get the same bytes, and the scheduler folder gets nothing.
    ASSERT_TRUE(WriteProgramListFile());
    EXPECT_EQ(readBytes(QStringLiteral("Pri/Kalvo/KalvoPrg.lst")), QByteArray("a.prg\tA~\r\n"));
    EXPECT_EQ(readBytes(QStringLiteral("Stby/Kalvo/KalvoPrg.lst")), QByteArray("a.prg\tA~\r\n"));
    // The standby copy gets the same file date as the primary one.
    EXPECT_EQ(winfs::fileDate(PriDir + "KalvoPrg.lst"), winfs::fileDate(StbyDir + "KalvoPrg.lst"));
    EXPECT_FALSE(exists(QStringLiteral("Plant/Kalvo/KalvoPrg.lst")));

    // Only the standby: written there.
    PriDirValid = false;
    ProgramList = {{s("b.prg"), s("B~")}};
    // With only the standby valid, the primary keeps its old content.
    ASSERT_TRUE(WriteProgramListFile());
    EXPECT_EQ(readBytes(QStringLiteral("Stby/Kalvo/KalvoPrg.lst")), QByteArray("b.prg\tB~\r\n"));
    EXPECT_EQ(readBytes(QStringLiteral("Pri/Kalvo/KalvoPrg.lst")), QByteArray("a.prg\tA~\r\n"));
}

TEST_F(ProgramListFiles, ReadOnlyModeWritesNothingAndUnwritablePlacesAreReported)
{
    ProgramList = {{s("a.prg"), s("A~")}};
    ReadOnlyMode = true;
    // In read-only mode the call fails quietly. It does not make the scheduler folder the primary
    // and it shows no box.
    EXPECT_FALSE(WriteProgramListFile());
    EXPECT_FALSE(PriDirValid);
    EXPECT_FALSE(exists(QStringLiteral("Plant/Kalvo/KalvoPrg.lst")));
    EXPECT_TRUE(boxes.asked.empty());

    ReadOnlyMode = false;
    PriDir = QStringLiteral("C:\\Gone\\Kalvo\\");
    PriDirValid = true;
    // A folder that does not exist is reported once, in a box that gives the full path.
    EXPECT_FALSE(WriteProgramListFile());
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(boxes.asked[0].message, s("I/O error: C:\\Gone\\Kalvo\\KalvoPrg.lst"));

    PriDir = SchedulerDir;
    writeBytes(QStringLiteral("Plant/Kalvo/KalvoPrg.lst"), "old\r\n");
    // An existing file that has been made read-only is left unchanged and is reported in the same
    // way.
    QFile::setPermissions(disk(QStringLiteral("Plant/Kalvo/KalvoPrg.lst")), QFile::ReadOwner);
    boxes.asked.clear();
    EXPECT_FALSE(WriteProgramListFile());
    EXPECT_EQ(readBytes(QStringLiteral("Plant/Kalvo/KalvoPrg.lst")), QByteArray("old\r\n"));
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(boxes.asked[0].message, s("I/O error: C:\\Plant\\Kalvo\\KalvoPrg.lst"));
}

} // namespace
