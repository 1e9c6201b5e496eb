/*
 * Tests the file helpers, which take Windows paths resolved under the fixture's driveC folder,
 * matched without regard to case. Also tests message boxes recorded by ScriptedMessageSeam and
 * plain text helpers on case, extensions, backslashes and tab-split lines. The put, get and
 * entries helpers write, read and list files under driveC. Each case table lists the input next to
 * its exact expected output.
 */
#include "FileAndTextHelpers.h"
#include "ScriptedMessageSeam.h"
#include "LanguageTexts.h"
#include "../../platform/prefix_fixture.h"

#include <gtest/gtest.h>

namespace {

QString u8(const char* text)
{
    // Literals here are UTF-8 and must become QString by that encoding, so accented letters
    // compare correctly.
    return QString::fromUtf8(text);
}

// --- standby copies ------------------------------------------------------------

class CopyFileKeepDateTest : public PrefixFixture {
protected:
    void SetUp() override
    {
        PrefixFixture::SetUp();
        ASSERT_TRUE(QDir().mkpath(driveC + "/Kalvo/Pri"));
        ASSERT_TRUE(QDir().mkpath(driveC + "/Kalvo/Stby"));
    }
    void setDate(const QString& relative, const QDateTime& date)
    {
        QFile file(driveC + "/" + relative);
        // The file must be open to set its time; ReadWrite leaves its bytes alone.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(date, QFileDevice::FileModificationTime));
    }
    QDateTime dateOf(const QString& relative) const
    {
        return QFileInfo(driveC + "/" + relative).lastModified();
    }

    // Whole seconds only, so the comparison does not depend on the file system keeping sub-second
    // times.
    const QDateTime sourceDate{QDate(2024, 5, 17), QTime(8, 30, 12)};
};

TEST_F(CopyFileKeepDateTest, CopiesBytesInBlocksAndGivesTheCopyTheSourceDate)
{
    QByteArray bytes;
    // 5000 bytes of varying values, so dropped or reordered data would change the copy.
    for (int i = 0; i < 5000; ++i)
        bytes += char(i * 7);
    put("Kalvo/Pri/pump.prg", bytes);
    setDate("Kalvo/Pri/pump.prg", sourceDate);
    // The existing copy is named in upper case while the destination is given in lower case; it
    // must be overwritten, not joined by a twin.
    put("Kalvo/Stby/PUMP.PRG", "old standby copy");

    EXPECT_TRUE(CopyFileKeepDate("C:\\Kalvo\\Pri\\pump.prg", "c:\\kalvo\\stby\\pump.prg"));
    EXPECT_EQ(get("Kalvo/Stby/PUMP.PRG"), bytes);
    EXPECT_EQ(dateOf("Kalvo/Stby/PUMP.PRG"), sourceDate);
    EXPECT_EQ(entries("Kalvo/Stby"), QStringList({"PUMP.PRG"})) << "no twin, no temporary left";
}

TEST_F(CopyFileKeepDateTest, EmptySourceGivesAnEmptyCopyWithItsDate)
{
    put("Kalvo/Pri/jour.lst", "");
    setDate("Kalvo/Pri/jour.lst", sourceDate);
    EXPECT_TRUE(CopyFileKeepDate("C:\\Kalvo\\Pri\\jour.lst", "C:\\Kalvo\\Stby\\jour.lst"));
    EXPECT_EQ(get("Kalvo/Stby/jour.lst"), QByteArray());
    EXPECT_EQ(dateOf("Kalvo/Stby/jour.lst"), sourceDate);
}

TEST_F(CopyFileKeepDateTest, MissingSourceOrNoDestinationGivesFalseAndCreatesNothing)
{
    put("Kalvo/Pri/a.prg", "x");
    EXPECT_FALSE(CopyFileKeepDate("C:\\Kalvo\\Pri\\missing.prg", "C:\\Kalvo\\Stby\\missing.prg"));
    // Each failure case must leave Stby empty and Kalvo holding only its two folders.
    EXPECT_FALSE(CopyFileKeepDate("C:\\Kalvo\\Pri\\a.prg", ""));
    EXPECT_FALSE(CopyFileKeepDate("C:\\Kalvo\\Pri", "C:\\Kalvo\\Stby\\Pri")) << "a folder is no file";
    EXPECT_FALSE(CopyFileKeepDate("C:\\Kalvo\\Pri\\a.prg", "C:\\Kalvo\\Nowhere\\a.prg"));
    // A destination that is a folder is refused, like a source that is a folder.
    EXPECT_FALSE(CopyFileKeepDate("C:\\Kalvo\\Pri\\a.prg", "C:\\Kalvo\\Stby"));
    EXPECT_EQ(entries("Kalvo/Stby"), QStringList());
    EXPECT_EQ(entries("Kalvo"), QStringList({"Pri", "Stby"}));
}

// A copy without write permission stands for a read-only file: creating the
// destination fails for every user, root included, and the copy stays as it was.
TEST_F(CopyFileKeepDateTest, AReadOnlyStandbyCopyIsNotReplaced)
{
    put("Kalvo/Pri/a.prg", "new");
    put("Kalvo/Stby/a.prg", "old standby copy");
    const QString copy = driveC + "/Kalvo/Stby/a.prg";
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(copy, readOnly));
    EXPECT_FALSE(CopyFileKeepDate("C:\\Kalvo\\Pri\\a.prg", "C:\\Kalvo\\Stby\\a.prg"));
    EXPECT_EQ(get("Kalvo/Stby/a.prg"), QByteArray("old standby copy"));
    // The failed copy must not have restored any write permission.
    EXPECT_FALSE(QFile::permissions(copy) & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
    EXPECT_EQ(entries("Kalvo/Stby"), QStringList({"a.prg"}));
}

TEST_F(CopyFileKeepDateTest, NeverCopiesAFileOntoItself)
{
    put("Kalvo/Pri/1Normal.Tsk", "08:00\tpump.prg\r\n");
    setDate("Kalvo/Pri/1Normal.Tsk", sourceDate);
    ASSERT_TRUE(QFile::link(driveC + "/Kalvo/Pri", driveC + "/Kalvo/Link"));
    // Every path here names the source file, through case, a doubled backslash or the link. The
    // copy reports success and leaves the file untouched.
    const char* sameFile[] = {
        "C:\\Kalvo\\Pri\\1Normal.Tsk",
        "c:\\KALVO\\pri\\1NORMAL.TSK",
        "C:\\Kalvo\\Pri\\\\1Normal.Tsk",
        "C:\\Kalvo\\Link\\1normal.tsk",
    };
    for (const char* destination : sameFile) {
        EXPECT_TRUE(CopyFileKeepDate("C:\\Kalvo\\Pri\\1Normal.Tsk", destination)) << destination;
        EXPECT_EQ(get("Kalvo/Pri/1Normal.Tsk"), QByteArray("08:00\tpump.prg\r\n")) << destination;
    }
    EXPECT_EQ(entries("Kalvo/Pri"), QStringList({"1Normal.Tsk"}));
}

TEST_F(CopyFileKeepDateTest, ReadErrorLeavesTheOldCopyWholeAndReachesTheErrorDisplay)
{
    // Reading this file at offset 0 fails with an I/O error.
    if (!QFileInfo(QStringLiteral("/proc/self/mem")).isFile())
        GTEST_SKIP() << "no /proc";
    put("Kalvo/Stby/mem", "old standby copy");
    ScriptedMessageSeam boxes;
    // A failed read must leave the old copy whole with no temporary beside it, and send one
    // message box whose text starts with the system's error.
    EXPECT_FALSE(CopyFileKeepDate("/proc/self/mem", "C:\\Kalvo\\Stby\\mem"));
    EXPECT_EQ(get("Kalvo/Stby/mem"), QByteArray("old standby copy"));
    EXPECT_EQ(entries("Kalvo/Stby"), QStringList({"mem"}));
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(boxes.asked[0].kind, AskedBox::Message);
    EXPECT_TRUE(boxes.asked[0].message.startsWith("I/O error")) << qPrintable(boxes.asked[0].message);
}

TEST_F(CopyFileKeepDateTest, SetFileDatePassesOverShortNamesAndMissingFiles)
{
    put("Kalvo/Pri/a.prg", "x");
    // A missing file and a name too short to be a path are passed over, and neither creates a
    // file.
    SetFileDate("C:\\Kalvo\\Pri\\a.prg", sourceDate);
    EXPECT_EQ(dateOf("Kalvo/Pri/a.prg"), sourceDate);
    SetFileDate("C:\\Kalvo\\Pri\\missing.prg", sourceDate);
    SetFileDate("ab", sourceDate);
    EXPECT_EQ(entries("Kalvo/Pri"), QStringList({"a.prg"}));
}

// --- folders -------------------------------------------------------------------

TEST_F(CopyFileKeepDateTest, DirExistsForFoldersWithOrWithoutTrailingBackslash)
{
    put("Kalvo/Pri/a.prg", "x");
    const struct {
        const char* path;
        bool exists;
    } cases[] = {
        {"C:\\Kalvo\\Pri", true}, {"C:\\Kalvo\\Pri\\", true}, {"c:\\KALVO\\PRI\\", true},
        {"C:\\", true}, {"C:\\Kalvo\\Pri\\a.prg", false}, {"C:\\Kalvo\\None", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DirExists(c.path), c.exists) << c.path;
}

TEST_F(CopyFileKeepDateTest, GetWindowsDirEndsWithBackslash)
{
    // Without WINDIR the default folder is given; when it is set, its value gains a trailing
    // backslash.
    EXPECT_EQ(GetWindowsDir(), QStringLiteral("C:\\windows\\"));
    qputenv("WINDIR", "D:\\WinNT");
    EXPECT_EQ(GetWindowsDir(), QStringLiteral("D:\\WinNT\\"));
}

// --- boxes ---------------------------------------------------------------------

TEST(AskYesNo, AsksWithOkFocusedAndCancelWithoutCountdown)
{
    // Loads the language texts that supply the button captions checked below.
    SetDefaultTexts();
    ScriptedMessageSeam boxes;
    boxes.yesNoAnswers = {true, false};
    EXPECT_TRUE(AskYesNo("Programme", "Effacer le fichier pump.prg ?"));
    EXPECT_FALSE(AskYesNo("Programme", "Encore ?"));
    ASSERT_EQ(boxes.asked.size(), 2u);
    const AskedBox& q = boxes.asked[0];
    EXPECT_EQ(q.kind, AskedBox::YesNo);
    EXPECT_EQ(q.caption, QStringLiteral("Programme"));
    EXPECT_EQ(q.message, QStringLiteral("Effacer le fichier pump.prg ?"));
    // No countdown, with the first button as the default.
    EXPECT_EQ(q.seconds, 0);
    EXPECT_EQ(q.defaultButton, 1);
    EXPECT_EQ(q.yesCaption, QStringLiteral("OK"));
    EXPECT_EQ(q.noCaption, QStringLiteral("&Annuler"));
}

TEST(CleanFileName, KeepsOnlyFileNameLettersAndShowsOnRequest)
{
    const struct {
        const char* title;
        const char* name;
    } cases[] = {
        {"Pompe n°2.txt", "pompen2"}, {"É", ""}, {"", ""}, {"Arrêt $NUIT_1", "arrt$nuit_1"},
        {"v1.2.prg", "v12"}, {"a.b\\c", "abc"}, {"Été 2026", "t2026"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanFileName(false, u8(c.title)), u8(c.name)) << c.title;

    ScriptedMessageSeam boxes;
    // With the flag set, the result is shown in an info box; an empty result shows none, so one
    // box is recorded for the two calls.
    EXPECT_EQ(CleanFileName(true, "Pompe 1"), QStringLiteral("pompe1"));
    CleanFileName(true, "");
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(boxes.asked[0].kind, AskedBox::Info);
    EXPECT_EQ(boxes.asked[0].message, QStringLiteral("pompe1"));
}

// --- text ------------------------------------------------------------------------

TEST(CaseAscii, ChangesOnlyAsciiLetters)
{
    // Accented letters are left as they are in both directions.
    EXPECT_EQ(UpperCaseAscii(u8("été ab-Zç")), u8("éTé AB-Zç"));
    EXPECT_EQ(LowerCaseAscii(u8("ÉTÉ AB-zÇ")), u8("ÉtÉ ab-zÇ"));
}

TEST(SameTextNotEmpty, IgnoresAsciiCaseAndRejectsEmpty)
{
    // Empty text never matches, even against empty text; ASCII case is ignored and other case is
    // not.
    EXPECT_FALSE(SameTextNotEmpty("", ""));
    EXPECT_FALSE(SameTextNotEmpty("a", ""));
    EXPECT_TRUE(SameTextNotEmpty("Ab", "aB"));
    EXPECT_TRUE(SameTextNotEmpty(u8("é"), u8("é")));
    EXPECT_FALSE(SameTextNotEmpty(u8("é"), u8("É")));
    EXPECT_FALSE(SameTextNotEmpty("ab", "abc"));
}

TEST(ContainsText, FindsPartOrWholeWithoutAsciiCase)
{
    const struct {
        const char* part;
        const char* text;
        bool whole;
        bool result;
    } cases[] = {
        {"ab", "xAbx", false, true}, {"ab", "xAbx", true, false}, {"", "xAbx", false, false},
        {"ab", "", false, false}, {"abc", "ab", false, false}, {"AB", "ab", true, true},
        {"x", "xAbx", false, true}, {"bx", "xAbx", false, true}, {"ba", "xAbx", false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContainsText(c.part, c.text, c.whole), c.result) << c.part << " in " << c.text;
}

TEST(StripExtension, DropsTheLastComponentsExtension)
{
    const struct {
        const char* name;
        const char* stripped;
    } cases[] = {
        {"pump.prg", "pump"}, {"pump", "pump"}, {"a.b.c", "a.b"}, {"c:\\v.1\\pump", "c:\\v.1\\pump"},
        {"c:\\v.1\\pump.prg", "c:\\v.1\\pump"}, {".prg", ""}, {"pump.", "pump"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripExtension(c.name), QString::fromLatin1(c.stripped)) << c.name;
}

TEST(StripAmpersands, DropsEveryAmpersand)
{
    const struct {
        const char* text;
        const char* stripped;
    } cases[] = {
        {"&Enregistrer", "Enregistrer"},
        {"Save && close&", "Save  close"},
        {"&&&", ""},
        {"", ""},
        {"Pompe \xc3\xa9", "Pompe \xc3\xa9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripAmpersands(u8(c.text)), u8(c.stripped)) << c.text;
}

TEST(Backslash, AddAndRemoveOne)
{
    EXPECT_EQ(AddBackslash("c:\\data"), QStringLiteral("c:\\data\\"));
    EXPECT_EQ(AddBackslash("c:\\data\\"), QStringLiteral("c:\\data\\"));
    // Empty text stays empty, and a path already ending in '/' gains no backslash; RemoveBackslash
    // takes off one only.
    EXPECT_EQ(AddBackslash(""), QString());
    EXPECT_EQ(AddBackslash("/srv/data/"), QStringLiteral("/srv/data/"));
    EXPECT_EQ(RemoveBackslash("c:\\data\\"), QStringLiteral("c:\\data"));
    EXPECT_EQ(RemoveBackslash("c:\\data\\\\"), QStringLiteral("c:\\data\\"));
    EXPECT_EQ(RemoveBackslash("c:\\data"), QStringLiteral("c:\\data"));
    EXPECT_EQ(RemoveBackslash(""), QString());
}

TEST(ShortenPath, KeepsTheLastComponents)
{
    const struct {
        const char* path;
        int count;
        const char* shortened;
    } cases[] = {
        {"c:\\proj\\user\\site1\\", 3, "...\\proj\\user\\site1"},
        {"c:\\a", 3, "c:\\a"},
        {"d:\\p\\q\\r\\s", 3, "...\\q\\r\\s"},
        {"d:\\p\\q\\r\\s", 1, "...\\s"},
        {"d:\\p\\q\\r\\s", 4, "...\\p\\q\\r\\s"},
        {"d:\\p\\q\\r\\s", 5, "d:\\p\\q\\r\\s"},
        {"\\", 1, "\\"},
        {"", 1, ""},
        {"/home/u/plant/kalvo/", 3, ".../u/plant/kalvo"},
        {"/home/u/plant/kalvo", 1, ".../kalvo"},
        {"/kalvo/", 3, "/kalvo/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortenPath(c.path, c.count), QString::fromLatin1(c.shortened)) << c.path << " " << c.count;
}

TEST(SplitAtLastTab, UpperCasesTheFirstPart)
{
    const struct {
        const char* line;
        const char* first;
        const char* second;
    } cases[] = {
        {"ab\tcd\tef", "AB\tCD", "ef"},
        {"abc\t", "abc", ""},
        {"\tx", "\tx", ""},
        {"abc", "abc", ""},
        {"", "", ""},
        {"08:00\tpompe.prg", "08:00", "pompe.prg"},
        {"t\xc3\xa9g\tV", "T\xc3\xa9G", "V"},
    };
    for (const auto& c : cases) {
        const TabSplit split = SplitAtLastTab(u8(c.line));
        EXPECT_EQ(split.first, u8(c.first)) << c.line;
        EXPECT_EQ(split.second, u8(c.second)) << c.line;
    }
}

} // namespace
