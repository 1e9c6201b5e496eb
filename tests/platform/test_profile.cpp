/*
 * Tests the profile reader and writer. ProfileText parses bytes into sections and keys, matched
 * without regard to case, and answers lookups. On setValue it rewrites only the touched line, and
 * toBytes gives back every other byte unchanged. The ProfileFile fixture stores files under a
 * prefix drive C and checks the file-level functions: name resolution into the windows folder,
 * string and integer reads with defaults, and writes that keep links, inode, mode and owner,
 * create missing files and fail without change. The last tests cover a file size limit and
 * ParseScope, inside which reads share one parse and see the scope's own writes.
 */
#include "prefix_fixture.h"
#include "ProfileText.h"
#include "profile.h"
#include "../scheduler/FileSizeLimit.h"

#include <sys/stat.h>

#include <stdexcept>

using namespace profile;

namespace {

// Mixed in on purpose: a key before any section, padded values, an empty value, a quoted value
// whose inner spaces survive, a line without '=', a repeated Path where only the first counts, and
// a header with spaces inside the brackets that still matches "vxedit".
const QByteArray sample =
        "USER=c:\\Vexora\\User\\\r\n"
        "[kalvo]\r\n"
        "Path = c:\\Kalvo \r\n"
        "FilterMask=\r\n"
        "Quoted=\" a b \"\r\n"
        "NoValueLine\r\n"
        "Path=second\r\n"
        "\r\n"
        "[ VXEDIT ]\r\n"
        "DATA=d:\\data\r\n"
        "user=inside\r\n";

TEST(ProfileRead, KeysAreFoundByTheWindowsRules)
{
    const ProfileText text = ProfileText::fromBytes(sample);
    // A nullopt value means the lookup must find no key at all, which differs from the empty
    // string found for "FilterMask=".
    const struct {
        const char* section;
        const char* key;
        std::optional<QString> value;
    } cases[] = {
        {"Kalvo", "PATH", QString("c:\\Kalvo")},   // trimmed, first one wins
        {"KALVO", "filtermask", QString("")},
        {"Kalvo", "Quoted", QString(" a b ")},
        {"Kalvo", "NoValueLine", std::nullopt},
        {"Kalvo", "DATA", std::nullopt},           // belongs to another section
        {"vxedit", "Data", QString("d:\\data")},
        {"Missing", "Path", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text.value(c.section, c.key), c.value) << c.section << "/" << c.key;
    // Keys above the first header are reached only through valueOutsideSections, so "user" gets
    // the USER line and not the one inside VXEDIT, while DATA, which exists only in a section,
    // gives nullopt.
    EXPECT_EQ(text.valueOutsideSections("user"), QString("c:\\Vexora\\User\\"));
    EXPECT_EQ(text.valueOutsideSections("DATA"), std::nullopt);
    // Only the first section of a name counts.
    const ProfileText twice = ProfileText::fromBytes(sample + "[KALVO]\r\nLater=x\r\n");
    EXPECT_EQ(twice.value("Kalvo", "Later"), std::nullopt);
    EXPECT_EQ(twice.value("Kalvo", "Path"), QString("c:\\Kalvo"));
}

// Reads after a change see it: an updated key, a new key, a new section.
TEST(ProfileRead, LookupsFollowChanges)
{
    ProfileText text = ProfileText::fromBytes(sample);
    ASSERT_EQ(text.value("Kalvo", "Path"), QString("c:\\Kalvo"));
    // Section and key are spelled in a different case from the file, and VXEDIT gains a Path
    // although Kalvo already has one, so each change must land in its own section and leave "user"
    // alone.
    text.setValue("kalvo", "path", "d:\\new");
    text.setValue("Kalvo", "Added", "1");
    text.setValue("Fresh", "Key", "2");
    text.setValue("VXEDIT", "Path", "3");
    EXPECT_EQ(text.value("Kalvo", "Path"), QString("d:\\new"));
    EXPECT_EQ(text.value("KALVO", "added"), QString("1"));
    EXPECT_EQ(text.value("fresh", "KEY"), QString("2"));
    EXPECT_EQ(text.value("vxedit", "path"), QString("3"));
    EXPECT_EQ(text.value("vxedit", "user"), QString("inside"));
}

TEST(ProfileWrite, OneLineChangesAndEveryOtherByteStays)
{
    // A new line always ends in CR LF, even when the file uses LF or its last line has no end, as
    // in the "last line without an end" case. An updated line keeps its own ending, as the LF case
    // shows.
    const struct {
        const char* name;
        QByteArray before;
        const char* section;
        const char* key;
        QString value;
        QByteArray after;
    } cases[] = {
        {"update keeps spelling and spacing", "[KALVO]\r\nfiltermask = x\r\nA=1\r\n", "Kalvo", "FilterMask", "0",
         "[KALVO]\r\nfiltermask = 0\r\nA=1\r\n"},
        {"append after the section's last key", "[Kalvo]\r\nA=1\r\n\r\n[VXEDIT]\r\nDATA=x\r\n", "kalvo", "B", "2",
         "[Kalvo]\r\nA=1\r\nB=2\r\n\r\n[VXEDIT]\r\nDATA=x\r\n"},
        {"new section at the end", "USER=c:\\u\r\n", "Kalvo", "Path", "c:\\Kalvo",
         "USER=c:\\u\r\n\r\n[Kalvo]\r\nPath=c:\\Kalvo\r\n"},
        {"last line without an end", "[Kalvo]\nA=1", "Kalvo", "B", "", "[Kalvo]\nA=1\r\nB=\r\n"},
        {"empty file", "", "Kalvo", "X", "1", "[Kalvo]\r\nX=1\r\n"},
        {"loose line of the same name untouched", "Path=loose\r\n[Kalvo]\r\n", "Kalvo", "Path", "p",
         "Path=loose\r\n[Kalvo]\r\nPath=p\r\n"},
        {"first of twin sections", "[K]\r\n[k]\r\nA=1\r\n", "K", "A", "2", "[K]\r\nA=2\r\n[k]\r\nA=1\r\n"},
        {"accented value in Windows-1252", "[K]\r\nA=1\r\n", "K", "A", QString::fromUtf8("Été"),
         "[K]\r\nA=\xC9t\xE9\r\n"},
        {"LF lines and junk kept", QByteArray("\xFF\x00junk\n[K]\nA=1\n", 15), "K", "A", "22",
         QByteArray("\xFF\x00junk\n[K]\nA=22\n", 16)},
    };
    // Each case checks three things: the untouched text comes back byte for byte, the change gives
    // exactly "after", and value reads the new value back.
    for (const auto& c : cases) {
        ProfileText text = ProfileText::fromBytes(c.before);
        EXPECT_EQ(text.toBytes(), c.before) << c.name;
        text.setValue(c.section, c.key, c.value);
        EXPECT_EQ(text.toBytes(), c.after) << c.name;
        EXPECT_EQ(text.value(c.section, c.key), c.value) << c.name;
    }
}

// Each test starts with the sample stored as windows/Vexora.INI under the prefix. Its mixed-case
// name lets lookups spelled in other cases show that file names match without regard to case.
class ProfileFile : public PrefixFixture {
protected:
    void SetUp() override
    {
        PrefixFixture::SetUp();
        put("windows/Vexora.INI", sample);
    }
};

TEST_F(ProfileFile, NameWithoutFolderIsInTheWindowsFolder)
{
    // A bare name is joined to C:\windows and keeps the caller's case; a name that already has a
    // drive stays as given.
    EXPECT_EQ(profilePath("vexora.ini"), "C:\\windows\\vexora.ini");
    EXPECT_EQ(profilePath("d:\\x.ini"), "d:\\x.ini");
    EXPECT_EQ(readProfileString("Kalvo", "Path", "def", "vexora.ini"), "c:\\Kalvo");
    EXPECT_EQ(readProfileString("Kalvo", "Nope", "def", "vexora.ini"), "def");
    EXPECT_EQ(readProfileString("Kalvo", "Path", "def", "missing.ini"), "def");
    EXPECT_EQ(readProfileStringOutsideSections("USER", "vexora.ini"), QString("c:\\Vexora\\User\\"));
    put("other/my.ini", "[Kalvo]\r\nPath=mine\r\n");
    // After WINDIR changes, a bare name resolves under c:\other, so MY.INI is found as
    // other/my.ini.
    qputenv("WINDIR", "c:\\other");
    EXPECT_EQ(readProfileString("Kalvo", "Path", "", "MY.INI"), "mine");
}

TEST_F(ProfileFile, IntegersReadLikeTheIniReader)
{
    put("windows/n.ini", "[N]\r\nA=12\r\nB= -3 \r\nC=0x1F\r\nD=$10\r\nE=abc\r\nF=\r\nG=99999999999\r\nH=$FFFFFFFF\r\n");
    const struct {
        const char* key;
        int expected;
    } cases[] = {{"A", 12}, {"B", -3}, {"C", 31}, {"D", 16}, {"E", 7}, {"F", 7}, {"G", 7}, {"H", -1}, {"Z", 7}};
    for (const auto& c : cases)
        EXPECT_EQ(readProfileInt("N", c.key, 7, "n.ini"), c.expected) << c.key;
}

// Writes through a symlink and through an upper-case full path must change the shared file in
// place. The inode, the 0604 mode and a link count of 2 must stay, the symlink must stay a link,
// and no extra entry may be left in windows.
TEST_F(ProfileFile, WriteUpdatesInPlaceKeepingLinksAndMode)
{
    const QString real = driveC + "/windows/Vexora.INI";
    ASSERT_TRUE(QFile::link(real, driveC + "/windows/sym.ini"));
    ASSERT_EQ(::link(QFile::encodeName(real).constData(), QFile::encodeName(driveC + "/hard.ini").constData()), 0);
    ::chmod(QFile::encodeName(real).constData(), 0604);
    struct stat before {};
    ::stat(QFile::encodeName(real).constData(), &before);

    ASSERT_TRUE(writeProfileString("Kalvo", "FilterMask", "0", "sym.ini"));
    ASSERT_TRUE(writeProfileString("VXEDIT", "NEW", "n", "C:\\WINDOWS\\VEXORA.INI"));

    QByteArray expected = sample;
    expected.replace("FilterMask=\r\n", "FilterMask=0\r\n");
    // NEW lands after "user=inside", the last key of VXEDIT, which is also the file's last line.
    expected += "NEW=n\r\n";
    EXPECT_EQ(get("windows/Vexora.INI"), expected);
    EXPECT_EQ(get("hard.ini"), expected);
    EXPECT_TRUE(QFileInfo(driveC + "/windows/sym.ini").isSymLink());
    EXPECT_EQ(entries("windows"), QStringList({"Vexora.INI", "sym.ini"}));
    struct stat after {};
    ::stat(QFile::encodeName(real).constData(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 0777, 0604u);
    EXPECT_EQ(after.st_nlink, 2u);
}

// With a single name the file is replaced whole, so mode and, when running as root, owner and
// group must be carried over to the new file; entries shows that no leftover file remains.
TEST_F(ProfileFile, WriteOfASingleFileReplacesItWholeKeepingOwnerAndMode)
{
    const QString real = driveC + "/windows/Vexora.INI";
    const QByteArray name = QFile::encodeName(real);
    ::chmod(name.constData(), 0640);
    // Changing the owner needs root, so the owner checks run only then.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(name.constData(), 65534, 65534), 0);
    }

    ASSERT_TRUE(writeProfileString("Kalvo", "FilterMask", "0", "vexora.ini"));

    QByteArray expected = sample;
    expected.replace("FilterMask=\r\n", "FilterMask=0\r\n");
    EXPECT_EQ(get("windows/Vexora.INI"), expected);
    EXPECT_EQ(entries("windows"), QStringList({"Vexora.INI"}));
    struct stat after {};
    ::stat(name.constData(), &after);
    EXPECT_EQ(after.st_mode & 0777, 0640u);
    if (root) {
        EXPECT_EQ(after.st_uid, 65534u);
        EXPECT_EQ(after.st_gid, 65534u);
    }
}

TEST_F(ProfileFile, WriteCreatesAMissingFile)
{
    ASSERT_TRUE(writeProfileString("Kalvo", "Path", "c:\\Kalvo", "new.ini"));
    EXPECT_EQ(get("windows/new.ini"), "[Kalvo]\r\nPath=c:\\Kalvo\r\n");
}

TEST_F(ProfileFile, WriteThatCannotBeDoneFailsAndChangesNothing)
{
    // A directory with an ini name and a path into a missing folder both refuse the write, and the
    // failed write leaves no key that could be read back.
    QDir().mkpath(driveC + "/windows/folder.ini");
    EXPECT_FALSE(writeProfileString("K", "A", "1", "folder.ini"));
    EXPECT_FALSE(writeProfileString("K", "A", "1", "c:\\no\\such\\folder.ini"));
    EXPECT_EQ(readProfileString("K", "A", "d", "folder.ini"), "d");
    // With write permission removed the write must fail; the final comparison proves the bytes are
    // still the untouched sample.
    QFile::setPermissions(driveC + "/windows/Vexora.INI", QFile::ReadOwner | QFile::ReadGroup);
    EXPECT_FALSE(writeProfileString("Kalvo", "FilterMask", "0", "vexora.ini"));
    QFile::setPermissions(driveC + "/windows/Vexora.INI", QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(get("windows/Vexora.INI"), sample);
}

} // namespace

// A full disk (a file size limit here) fails the write and leaves the old file
// whole, for a file with one name (rewritten copy) and with two (in place).
TEST_F(ProfileFile, WriteOnAFullDiskFailsAndLeavesTheOldFile)
{
    // 400 keys make the file large, and the limit allows only its old size plus 8 bytes. Key5
    // grows from 19 characters to 64, a gain of 45 bytes, so the write must fail.
    QByteArray big = "[Kalvo]\r\n";
    for (int i = 0; i < 400; ++i)
        big += "Key" + QByteArray::number(i) + "=some value of a key\r\n";
    // big2.ini is removed at the end of each pass so the next pass starts with a single name
    // again.
    for (const bool hardLinked : {false, true}) {
        SCOPED_TRACE(hardLinked ? "hard-linked" : "one name");
        put("windows/big.ini", big);
        if (hardLinked) {
            ASSERT_EQ(::link(QFile::encodeName(driveC + "/windows/big.ini").constData(),
                             QFile::encodeName(driveC + "/big2.ini").constData()), 0);
        }
        {
            // Room for the old text, not for the new one.
            FileSizeLimit full(rlim_t(big.size()) + 8);
            // The limit lives only in this block, so the get and put calls below run without it.
            EXPECT_FALSE(writeProfileString("Kalvo", "Key5", QString(64, u'x'), "big.ini"));
        }
        EXPECT_EQ(get("windows/big.ini"), big);
        if (hardLinked) {
            EXPECT_EQ(get("big2.ini"), big);
        }
        // No temporary file may survive the failed write.
        EXPECT_EQ(entries("windows"), QStringList({"Vexora.INI", "big.ini"}));
        QFile::remove(driveC + "/big2.ini");
    }
}

// Inside a ParseScope the reads share one parse; our own write is seen by the
// next read under any name of the file.
TEST_F(ProfileFile, WriteInsideAParseScopeIsSeenByItsLaterReads)
{
    // operation lives to the end of the test, so every read and write below runs inside it.
    const ParseScope operation;
    ASSERT_EQ(readProfileString("Kalvo", "Path", "", "vexora.ini"), "c:\\Kalvo");
    ASSERT_EQ(readProfileString("Kalvo", "Path", "", "C:\\Windows\\VEXORA.ini"), "c:\\Kalvo");
    ASSERT_TRUE(writeProfileString("KALVO", "path", "d:\\new", "C:\\windows\\vexora.ini"));
    // Both spellings of the path see the new value, so the write updates what the scope holds for
    // the file under every name.
    EXPECT_EQ(readProfileString("Kalvo", "Path", "", "vexora.ini"), "d:\\new");
    EXPECT_EQ(readProfileString("Kalvo", "Path", "", "C:\\Windows\\VEXORA.ini"), "d:\\new");
    // A file created inside the scope is readable at once.
    ASSERT_TRUE(writeProfileString("Kalvo", "Made", "1", "made.ini"));
    EXPECT_EQ(readProfileInt("Kalvo", "Made", 0, "made.ini"), 1);
}

// Others change the file too: what they did between two scopes is seen by the
// next one, however the first one ended.
TEST_F(ProfileFile, NothingOutlivesTheParseScope)
{
    // Each pass ends the first scope differently; the throw leaves through the catch, so the
    // scope's destructor still runs.
    for (const bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "exception" : "normal end");
        put("windows/Vexora.INI", sample);
        try {
            const ParseScope operation;
            ASSERT_EQ(readProfileString("Kalvo", "Path", "", "vexora.ini"), "c:\\Kalvo");
            // other.ini does not exist at this read; that miss must not be remembered after the
            // scope ends.
            ASSERT_EQ(readProfileString("Kalvo", "Path", "none", "other.ini"), "none");
            if (throws)
                throw std::runtime_error("early exit");
        } catch (const std::runtime_error&) {
        }
        put("windows/Vexora.INI", "[Kalvo]\r\nPath=changed\r\n");
        put("windows/other.ini", "[Kalvo]\r\nPath=created\r\n");
        // Outside any scope a read sees the new bytes directly.
        EXPECT_EQ(readProfileString("Kalvo", "Path", "", "vexora.ini"), "changed");
        // A fresh scope must parse again, seeing both the changed file and the newly created one.
        const ParseScope next;
        EXPECT_EQ(readProfileString("Kalvo", "Path", "", "vexora.ini"), "changed");
        EXPECT_EQ(readProfileString("Kalvo", "Path", "none", "other.ini"), "created");
        // Removing other.ini lets the next pass read it as missing again.
        QFile::remove(driveC + "/windows/other.ini");
    }
}
