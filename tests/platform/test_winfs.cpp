/*
 * Tests the layer that maps Windows paths onto the prefix's dosdevices tree and works on files
 * there the way a Windows program expects. Each path component is found without regard to ASCII
 * case, and listings match wildcards the Windows way. Text is Windows-1252 with CRLF line ends. A
 * rewrite goes through a temporary file named after the file, the host and the process, and that
 * temporary replaces the existing file. A FolderScope marks one operation whose lookups and
 * listings may be answered again from maps; the program's own writes are folded in, and nothing is
 * kept once the scope ends. Most tests use PrefixFixture's helpers to write, read and list real
 * files under drive C.
 */
#include "prefix_fixture.h"
#include "winfs.h"

#include <QFileInfo>
#include <QSysInfo>

#include <optional>
#include <stdexcept>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace winfs;

namespace {

struct MapCase {
    const char* windows;
    const char* linux;   // "<P>" stands for the prefix
};

class WinfsPaths : public PrefixFixture {};

TEST_F(WinfsPaths, MapsDrivesRootsUncAndLinuxPathsLikeWine)
{
    // Drive letters become lower case under dosdevices, and repeated or trailing backslashes
    // collapse. A drive-relative name goes under its drive's root, a rooted path without a drive
    // goes to c:, and a UNC path goes under unc. A path that starts with a slash, or a relative
    // one, only has its backslashes turned into slashes.
    const MapCase cases[] = {
        {"C:\\windows\\vexora.ini", "<P>/dosdevices/c:/windows/vexora.ini"},
        {"d:\\Scada\\\\User\\", "<P>/dosdevices/d:/Scada/User"},
        {"Z:", "<P>/dosdevices/z:"},
        {"z:rel", "<P>/dosdevices/z:/rel"},
        {"\\Vexora\\data", "<P>/dosdevices/c:/Vexora/data"},
        {"\\\\server\\share\\a.txt", "<P>/dosdevices/unc/server/share/a.txt"},
        {"/no_such_root/x\\y", "/no_such_root/x/y"},
        {"no_such_rel\\Kalvo\\", "no_such_rel/Kalvo"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // <P> is replaced by the fixture's prefix, so the table does not depend on where the
        // prefix lies.
        const QString expected = QString::fromUtf8(c.linux).replace("<P>", prefix);
        EXPECT_EQ(mapPath(QString::fromUtf8(c.windows)), expected) << c.windows;
    }
}

TEST_F(WinfsPaths, PrefixDefaultsToHomeWine)
{
    // With no WINEPREFIX the home folder's .wine is used, and a set value loses its trailing
    // slash.
    qunsetenv("WINEPREFIX");
    EXPECT_EQ(wineprefix(), QDir::homePath() + "/.wine");
    qputenv("WINEPREFIX", "/some/prefix/");
    EXPECT_EQ(wineprefix(), "/some/prefix");
}

TEST_F(WinfsPaths, WindowsDirIsCWindowsOrWindir)
{
    // The result ends in a backslash both by default and when one has to be appended to WINDIR.
    EXPECT_EQ(getWindowsDir(), "C:\\windows\\");
    qputenv("WINDIR", "D:\\WinNT");
    EXPECT_EQ(getWindowsDir(), "D:\\WinNT\\");
    put("win/VEXORA.INI", "x");
    // WINDIR may also be a Linux path. The file stored in upper case is then found through it
    // under a lower-case name.
    qputenv("WINDIR", (driveC + "/win").toLocal8Bit());
    EXPECT_TRUE(fileExists(getWindowsDir() + "vexora.ini"));
}

TEST_F(WinfsPaths, EveryComponentIsFoundWithoutRegardToCase)
{
    put("Vexora/User/Master.dbf", "m");
    put("Plant/KALVO/1normal.tsk", "t");
    put("Plant/KALVO/PUMPST.PRG", "p");
    EXPECT_TRUE(fileExists("c:\\VEXORA\\user\\MASTER.DBF"));
    EXPECT_TRUE(fileExists("C:\\plant\\Kalvo\\1NORMAL.TSK"));
    EXPECT_TRUE(fileExists("c:\\Plant\\kalvo\\pumpst.prg"));
    EXPECT_TRUE(dirExists("c:\\plant\\kalvo\\"));
    EXPECT_FALSE(fileExists("c:\\plant\\kalvo"));    // a folder is no file
    EXPECT_FALSE(dirExists("c:\\plant\\kalvo\\pumpst.prg"));
    const QString c = prefix + "/dosdevices/c:";
    // An existing path maps to the spelling on disk, not the spelling asked for.
    EXPECT_EQ(mapPath("c:\\VEXORA\\user\\MASTER.DBF"), c + "/Vexora/User/Master.dbf");
    // A missing tail keeps its spelling under the existing head.
    EXPECT_EQ(mapPath("c:\\vexora\\New\\Sub"), c + "/Vexora/New/Sub");
    // createDir makes the missing tail with the spelling asked for, so the listing shows New
    // beside the existing User.
    EXPECT_TRUE(createDir("c:\\vexora\\New\\Sub"));
    EXPECT_EQ(entries("Vexora"), QStringList({"New", "User"}));
}

TEST_F(WinfsPaths, RewriteReplacesTheExistingFileInsteadOfATwin)
{
    put("k/JOUR.lst", "old\r\n");
    // A write under another case replaces the existing JOUR.lst and keeps its name, and no twin
    // with the new spelling appears; append behaves the same way.
    ASSERT_EQ(writeTextLines("c:\\K\\jour.LST", {"new"}), WriteStatus::Ok);
    EXPECT_EQ(entries("k"), QStringList({"JOUR.lst"}));
    EXPECT_EQ(get("k/JOUR.lst"), "new\r\n");
    ASSERT_EQ(appendTextLines("c:\\k\\Jour.Lst", {"more"}), WriteStatus::Ok);
    EXPECT_EQ(entries("k"), QStringList({"JOUR.lst"}));
    EXPECT_EQ(get("k/JOUR.lst"), "new\r\nmore\r\n");
}

TEST_F(WinfsPaths, ListingMatchesWithoutCaseAndLeavesOutRefusedNames)
{
    // Only regular files and links to them are listed, so the folder and the link to it are left
    // out. Names holding a colon, a tab or a backslash are left out too.
    put("k/A.PRG", "");
    put("k/b.prg", "");
    put("k/c.txt", "");
    put("k/noext", "");
    put("k/bad:name.prg", "");
    put("k/tab\tname.prg", "");
    put("k/back\\slash.prg", "");
    QDir().mkpath(driveC + "/k/folder.prg");
    QFile::link("A.PRG", driveC + "/k/link.prg");
    QFile::link("folder.prg", driveC + "/k/dirlink.prg");
    EXPECT_EQ(listFiles("c:\\K\\", "*.prg"), QStringList({"A.PRG", "b.prg", "link.prg"}));
    // ? stands for exactly one character, so only the one-letter names match.
    EXPECT_EQ(listFiles("c:\\k", "?.PRG"), QStringList({"A.PRG", "b.prg"}));
    // *.* also matches a name without any dot.
    EXPECT_EQ(listFiles("c:\\k", "*.*"), QStringList({"A.PRG", "b.prg", "c.txt", "link.prg", "noext"}));
    EXPECT_TRUE(listFiles("c:\\missing", "*.*").isEmpty());
}

// Matching ignores ASCII case only. * may be empty or span dots, ? needs exactly one character,
// and an empty pattern matches nothing.
TEST(WinfsWildcard, MatchesLikeWindows)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"pump.prg", "*.prg", true},   {"PUMP.PRG", "*.prg", true},  {"pump.prgx", "*.prg", false},
        {".prg", "*.prg", true},       {"2026_7.def", "*.def", true}, {"a.b.def", "*.def", true},
        {"noext", "*.*", true},        {"ab", "a?", true},           {"a", "a?", false},
        {"abcabd", "*abd", true},      {"Été.prg", "été.prg", false}, {"x", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchesWildcard(QString::fromUtf8(c.name), QString::fromUtf8(c.pattern)), c.match)
                << c.name << " ~ " << c.pattern;
}

TEST_F(WinfsPaths, SameLocationSeesCaseTrailingSeparatorAndLinks)
{
    QDir().mkpath(driveC + "/Sched/Kalvo");
    ASSERT_TRUE(QFile::link(driveC + "/Sched/Kalvo", driveC + "/Linked"));
    // Paths count as the same place despite differences in case, a trailing backslash, or a
    // symbolic link on the way. For paths that do not exist, the mapped paths are compared.
    EXPECT_TRUE(sameLocation("c:\\sched\\KALVO\\", "C:\\Sched\\Kalvo"));
    EXPECT_TRUE(sameLocation("c:\\linked\\", "c:\\Sched\\Kalvo\\"));
    EXPECT_FALSE(sameLocation("c:\\Sched\\", "c:\\Sched\\Kalvo\\"));
    EXPECT_TRUE(sameLocation("c:\\gone\\X", "C:\\GONE\\x\\"));  // missing: same mapped path
    EXPECT_FALSE(sameLocation("c:\\gone\\x", "c:\\gone\\y"));
}

TEST_F(WinfsPaths, FileDatesAreReadAndSet)
{
    put("d/f.txt", "x");
    const QDateTime date(QDate(2026, 7, 3), QTime(9, 5, 7));
    // The date is set and read through spellings that differ from the file's. A missing file gives
    // no date and cannot have one set.
    ASSERT_TRUE(setFileDate("c:\\D\\F.TXT", date));
    EXPECT_EQ(fileDate("c:\\d\\f.txt"), date);
    EXPECT_FALSE(fileDate("c:\\d\\none.txt").has_value());
    EXPECT_FALSE(setFileDate("c:\\d\\none.txt", date));
}

TEST(Winfs1252, EveryByteRoundTripsAndTheTableIsWindows1252)
{
    // Each byte value appears once, so decoding must give 256 characters and encoding must give
    // the same bytes back.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = decode1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(encode1252(text), all);
    const struct {
        int byte;
        char16_t unicode;
    } cases[] = {
        {0x41, u'A'},     {0x80, 0x20AC}, {0x81, 0x0081}, {0x8A, 0x0160}, {0x8D, 0x008D},
        {0x8F, 0x008F},   {0x90, 0x0090}, {0x92, 0x2019}, {0x9D, 0x009D}, {0x9F, 0x0178},
        {0xA0, 0x00A0},   {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text[c.byte].unicode(), c.unicode) << std::hex << c.byte;
}

TEST(Winfs1252, CharactersOutsideTheCodePageBecomeOneQuestionMark)
{
    // Each character with no byte in the code page becomes a single question mark. This includes
    // one outside the BMP that takes two UTF-16 units.
    EXPECT_EQ(encode1252(QString::fromUtf8("é€Œ")), QByteArray("\xE9\x80\x8C"));
    EXPECT_EQ(encode1252(QString::fromUtf8("aΩb")), "a?b");
    EXPECT_EQ(encode1252(QString::fromUtf8("x😀y")), "x?y");
    EXPECT_EQ(encode1252(QString(QChar(0x0080))), "?");   // a C1 control the code page maps elsewhere
}

TEST(WinfsAscii, CaseChangesTouchAsciiOnly)
{
    // Only A-Z and a-z change case. Accented letters stay as they are, so é and É are not the same
    // text.
    EXPECT_EQ(upperCaseAscii(QString::fromUtf8("pompe é1")), QString::fromUtf8("POMPE é1"));
    EXPECT_EQ(lowerCaseAscii(QString::fromUtf8("ÉTÉ Ab")), QString::fromUtf8("ÉtÉ ab"));
    EXPECT_TRUE(sameTextAscii("Kalvo", "KALVO"));
    EXPECT_FALSE(sameTextAscii(QString::fromUtf8("é"), QString::fromUtf8("É")));
    EXPECT_FALSE(sameTextAscii("ab", "abc"));
}

TEST(WinfsText, LinesEndWithCrLfOrLfAlone)
{
    // CRLF or a lone LF ends a line, and a last line without an ending still counts. Empty input
    // gives no lines. A lone CR stays inside its line, and bytes decode as Windows-1252.
    const struct {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\n", {""}},
        {"a\rb\r\n", {"a\rb"}},
        {"x\ty\r\n\xE9", {"x\ty", QString::fromUtf8("é")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitTextLines(c.bytes), c.lines) << c.bytes.toStdString();
}

TEST_F(WinfsPaths, TextFilesAreWrittenByteExact)
{
    // The write fails when the file's folder is missing, because the writer does not create
    // folders.
    ASSERT_EQ(writeTextLines("c:\\t\\f.txt", {}), WriteStatus::CannotCreate);   // no folder
    ASSERT_TRUE(createDir("c:\\t"));
    // Each line gets CRLF, the last one included, and the text is encoded as Windows-1252.
    ASSERT_EQ(writeTextLines("c:\\t\\f.txt", {QString::fromUtf8("Été"), "x\ty", ""}), WriteStatus::Ok);
    EXPECT_EQ(get("t/f.txt"), QByteArray("\xC9t\xE9\r\nx\ty\r\n\r\n"));
    const TextLines read = readTextLines("C:\\T\\F.TXT");
    EXPECT_EQ(read.status, ReadStatus::Ok);
    EXPECT_EQ(read.lines, QStringList({QString::fromUtf8("Été"), "x\ty", ""}));
    // Writing no lines to an existing file leaves it empty.
    ASSERT_EQ(writeTextLines("c:\\t\\f.txt", {}), WriteStatus::Ok);
    EXPECT_EQ(get("t/f.txt"), QByteArray());
}

TEST_F(WinfsPaths, ReadStatusTellsMissingFromUnreadable)
{
    // A missing file, a folder, and an opened file whose read fails each get their own status.
    // readFileBytes gives no value for the latter two.
    EXPECT_EQ(readTextLines("c:\\none.txt").status, ReadStatus::NotFound);
    QDir().mkpath(driveC + "/adir");
    EXPECT_EQ(readTextLines("c:\\adir").status, ReadStatus::Unreadable);
    EXPECT_FALSE(readFileBytes("c:\\adir").has_value());
    // Opened, then reading fails: told apart from a file that cannot be opened.
    if (QFileInfo(QStringLiteral("/proc/self/mem")).isFile()) {
        EXPECT_EQ(readTextLines("/proc/self/mem").status, ReadStatus::ReadFailed);
        EXPECT_FALSE(readFileBytes("/proc/self/mem").has_value());
    }
    put("blocked.txt", "x");
    // A path that runs through a regular file, or that names a folder, cannot be created.
    EXPECT_EQ(writeTextLines("c:\\blocked.txt\\sub.txt", {"y"}), WriteStatus::CannotCreate);
    EXPECT_EQ(appendTextLines("c:\\blocked.txt\\sub.txt", {"y"}), WriteStatus::CannotCreate);
    EXPECT_EQ(writeTextLines("c:\\adir", {"y"}), WriteStatus::CannotCreate);
}

TEST_F(WinfsPaths, RewriteKeepsModeAndFollowsLinks)
{
    // The rewrite goes through the link to the real file, leaves the link in place, and keeps the
    // real file's 0640 mode.
    put("real/vexora.ini", "a\r\n");
    ::chmod(QFile::encodeName(driveC + "/real/vexora.ini").constData(), 0640);
    ASSERT_TRUE(QFile::link(driveC + "/real/vexora.ini", driveC + "/link.ini"));
    ASSERT_EQ(writeTextLines("c:\\LINK.INI", {"b"}), WriteStatus::Ok);
    EXPECT_TRUE(QFileInfo(driveC + "/link.ini").isSymLink());
    EXPECT_EQ(get("real/vexora.ini"), "b\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(driveC + "/real/vexora.ini").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(WinfsPaths, ReadOnlyFileIsNeitherRewrittenNorAppended)
{
    put("ro.txt", "old\r\n");
    // With no write permission the file counts as read-only: rewrite and append both refuse it and
    // leave its contents.
    QFile::setPermissions(driveC + "/ro.txt", QFile::ReadOwner | QFile::ReadOther);
    EXPECT_TRUE(isReadOnlyFile("c:\\RO.TXT"));
    EXPECT_EQ(writeTextLines("c:\\ro.txt", {"new"}), WriteStatus::CannotCreate);
    EXPECT_EQ(appendTextLines("c:\\ro.txt", {"new"}), WriteStatus::CannotCreate);
    EXPECT_EQ(get("ro.txt"), "old\r\n");
    EXPECT_EQ(readTextLines("c:\\ro.txt").lines, QStringList({"old"}));
}

// In a folder where no temporary can be made a writable file is rewritten in
// place; a new file cannot be created there (the fault-injection tests run
// this as another user when the tests run as root).
TEST_F(WinfsPaths, ReadOnlyFolderRewritesAWritableFileInPlace)
{
    // Root ignores the folder's missing write bit, so the case cannot be set up as root.
    if (runningAsRoot())
        GTEST_SKIP() << "root writes into read-only folders";
    put("ro/f.txt", "old\r\n");
    // With no write bit on the folder no temporary can be made, so the existing writable file is
    // rewritten in place while a new file fails.
    QFile::setPermissions(driveC + "/ro", QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(writeTextLines("c:\\ro\\f.txt", {"new"}), WriteStatus::Ok);
    EXPECT_EQ(writeTextLines("c:\\ro\\g.txt", {"new"}), WriteStatus::CannotCreate);
    QFile::setPermissions(driveC + "/ro", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(get("ro/f.txt"), "new\r\n");
    EXPECT_EQ(entries("ro"), QStringList({"f.txt"}));
}

} // namespace

// A killed writer's temporary stays until the next rewrite of that file on its
// host; another host's and a live process's temporaries are never touched.
TEST_F(WinfsPaths, RewriteRemovesOnlyThisHostsDeadTemporaries)
{
    // The child exits at once, so after waitpid its process id names a process that is no longer
    // running.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const QString host = QSysInfo::machineHostName();
    // Temporary names are ~vxtmp., then the file name, the host and the process id. The four names
    // differ in process liveness, host or file.
    const QString dead = "~vxtmp.jour.lst." + host + '.' + QString::number(child);
    const QString alive = "~vxtmp.jour.lst." + host + '.' + QString::number(::getppid());
    const QString otherHost = "~vxtmp.jour.lst.partner." + QString::number(child);
    const QString otherFile = "~vxtmp.other.lst." + host + '.' + QString::number(child);
    for (const QString& name : {dead, alive, otherHost, otherFile})
        put("k/" + name, "half");
    put("k/jour.lst", "old\r\n");
    // Listings hide every temporary, whatever host or process made it.
    EXPECT_EQ(listFiles("c:\\k", "*"), QStringList({"jour.lst"}));

    ASSERT_EQ(writeTextLines("c:\\k\\jour.lst", {"new"}), WriteStatus::Ok);
    EXPECT_EQ(get("k/jour.lst"), "new\r\n");
    // Only the dead process's temporary for this file on this host is removed. The parent is
    // alive, and the other host's and the other file's temporaries stay.
    QStringList expected{"jour.lst", alive, otherHost, otherFile};
    expected.sort();
    QStringList found = entries("k");
    found.sort();
    EXPECT_EQ(found, expected);
}

// A name up to the file system's limit (255 bytes) is rewritten through its
// temporary like any other: the temporary keeps the prefix, this host and
// process, and a part of the name (cut at a character, with a hash of the
// whole name beyond some length), so listings hide it and the next rewrite
// of that file removes a dead writer's one.
TEST_F(WinfsPaths, ALongNameIsRewrittenThroughATemporaryThatTheNextRewriteSweeps)
{
    const QString e = QString::fromUtf8("\u00e9");
    // The names are near the 255-byte limit: plain ASCII, two-byte characters, a mix where a cut
    // could fall inside a character, and two long names that differ only near the end yet must get
    // different temporaries.
    const QString names[] = {"jour.lst", QString(251, 'a') + ".lst", e.repeated(125) + ".lst",
                             "x" + e.repeated(124) + ".lst", QString(150, 'b') + ".prg",
                             QString(150, 'b') + "c.prg"};
    const QString suffix = '.' + QSysInfo::machineHostName() + '.';
    QStringList temporaries;
    for (const QString& name : names) {
        SCOPED_TRACE(name.size());
        ASSERT_LE(QFile::encodeName(name).size(), 255);
        put("k/" + name, "old\r\n");
        const QString path = driveC + "/k/" + name;
        // A killed writer's temporary.
        const pid_t child = ::fork();
        // The child makes this path's temporary under its own process id, so once it exits the
        // temporary belongs to a dead writer.
        if (child == 0) {
            QFile file(temporaryPath(path));
            ::_exit(file.open(QIODevice::WriteOnly) && file.write("half") == 4 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the temporary cannot be created";
        // This name is computed in this process, so it carries this process's id, and only its
        // form is checked.
        const QString temporary = QFileInfo(temporaryPath(path)).fileName();
        EXPECT_TRUE(isTemporaryName(temporary));
        EXPECT_TRUE(temporary.endsWith(suffix + QString::number(::getpid())));
        temporaries << temporary;
        EXPECT_EQ(listFiles("c:\\k", "*"), QStringList({name}));
        ASSERT_EQ(writeTextLines("c:\\k\\" + name, {"new"}), WriteStatus::Ok);
        EXPECT_EQ(get("k/" + name), "new\r\n");
        // The rewrite also swept the child's temporary, so only the file is left.
        EXPECT_EQ(entries("k"), QStringList({name}));
        QFile::remove(path);
    }
    // Each of the six names must yield a distinct temporary name.
    temporaries.removeDuplicates();
    EXPECT_EQ(temporaries.size(), std::size(names));
}

TEST_F(WinfsPaths, RewriteOfANodeThatIsNoRegularFileIsRefused)
{
    put("f.txt", "x");
    // The rewrite refuses a named pipe and leaves the node in place rather than replacing it with
    // a regular file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(driveC + "/pipe").constData(), 0644), 0);
    EXPECT_EQ(writeTextLines("c:\\pipe", {"new"}), WriteStatus::CannotCreate);
    EXPECT_TRUE(QFileInfo(driveC + "/pipe").exists());
    EXPECT_FALSE(QFileInfo(driveC + "/pipe").isFile());
}

// --- operations (FolderScope) -----------------------------------------------------

// Every answer inside an operation is the one a lookup outside it gives.
TEST_F(WinfsPaths, LookupsInsideAnOperationAgreeWithLookupsOutside)
{
    put("Plant/KALVO/PUMPST.PRG", "p");
    put("Plant/KALVO/a.prg", "1");
    put("Plant/KALVO/A.PRG", "2");   // twins: the first in code-point order wins a case-blind lookup
    put("Plant/KALVO/1normal.tsk", "t");
    QDir().mkpath(driveC + "/Plant/KALVO/Sub.prg");
    QFile::link("gone.prg", driveC + "/Plant/KALVO/dangling.prg");
    // The paths cover case changes, twins, a folder, a path under a file, a dangling link, missing
    // parts, .., doubled separators, a rooted path and a drive-relative one.
    const char* paths[] = {
        "c:\\plant\\kalvo\\pumpst.prg", "C:\\Plant\\KALVO\\a.prg",  "c:\\plant\\kalvo\\A.prg",
        "c:\\PLANT\\Kalvo\\1NORMAL.TSK", "c:\\plant\\kalvo\\sub.PRG", "c:\\plant\\kalvo\\sub.prg\\x",
        "c:\\plant\\kalvo\\Dangling.PRG", "c:\\plant\\kalvo\\missing\\deeper", "c:\\plant\\missing.prg",
        "c:\\plant\\kalvo\\..\\KALVO\\pumpst.prg", "c:\\plant\\kalvo\\", "c:\\plant\\\\kalvo\\\\PUMPST.prg",
        "\\plant\\kalvo\\pumpst.prg", "c:plant\\kalvo\\pumpst.prg",
    };
    const char* patterns[] = {"*.prg", "?.PRG", "*.*"};
    // Round 0 closes the scope after each path, while round 1 leaves the previous path's scope
    // open. The answers must not depend on what a scope looked up earlier.
    for (int round = 0; round < 2; ++round) {
        std::optional<FolderScope> scope;
        for (const char* path : paths) {
            // These answers are taken before this path's scope is opened.
            const QString mappedOutside = mapPath(path);
            const bool fileOutside = fileExists(path);
            const bool dirOutside = dirExists(path);
            scope.emplace();
            for (int again = 0; again < 2; ++again) {   // the second answer comes from the maps
                EXPECT_EQ(mapPath(path), mappedOutside) << path << " round " << round;
                EXPECT_EQ(fileExists(path), fileOutside) << path;
                EXPECT_EQ(dirExists(path), dirOutside) << path;
            }
            if (round == 0)   // the first round ends each operation, the second keeps one for all
                scope.reset();
        }
        for (const char* pattern : patterns) {
            // The scope is closed before the outside listing. Inside the new scope, both listings
            // must match it.
            scope.reset();
            const QStringList outside = listFiles("c:\\plant\\kalvo", pattern);
            scope.emplace();
            EXPECT_EQ(listFiles("c:\\PLANT\\kalvo\\", pattern), outside) << pattern;
            EXPECT_EQ(listFiles("c:\\PLANT\\kalvo\\", pattern), outside) << pattern;
        }
    }
}

TEST_F(WinfsPaths, OurWritesInsideAnOperationAreSeenByItsLaterLookups)
{
    put("k/OLD.PRG", "o");
    // One operation spans all the steps below, so every lookup after a change must reflect the
    // program's own write rather than an earlier answer.
    const FolderScope operation;
    // The folder is listed and a missing name looked up before each change.
    ASSERT_EQ(listFiles("c:\\k", "*.prg"), QStringList({"OLD.PRG"}));
    // Also under its real path: c: is a link to drive_c.
    ASSERT_EQ(listFiles(driveC + "/k", "*.prg"), QStringList({"OLD.PRG"}));
    ASSERT_FALSE(fileExists("c:\\k\\new.prg"));
    ASSERT_FALSE(dirExists("c:\\k\\sub\\deep"));

    ASSERT_EQ(writeTextLines("c:\\k\\NEW.PRG", {"n"}), WriteStatus::Ok);
    EXPECT_TRUE(fileExists("c:\\k\\new.prg"));
    // The new file takes the spelling it was written with.
    EXPECT_EQ(mapPath("c:\\K\\new.prg"), prefix + "/dosdevices/c:/k/NEW.PRG");
    ASSERT_EQ(appendTextLines("c:\\k\\Log.Txt", {"l"}), WriteStatus::Ok);
    EXPECT_EQ(mapPath("c:\\k\\LOG.TXT"), prefix + "/dosdevices/c:/k/Log.Txt");
    EXPECT_EQ(listFiles("c:\\k", "*.*"), QStringList({"Log.Txt", "NEW.PRG", "OLD.PRG"}));
    EXPECT_EQ(listFiles(driveC + "/k", "*.prg"), QStringList({"NEW.PRG", "OLD.PRG"}));

    // These missing-folder listings happen inside the operation. The folder created later and the
    // file written into it must still be seen.
    ASSERT_TRUE(listFiles("c:\\k\\Sub\\Deep", "*.*").isEmpty());
    ASSERT_TRUE(listFiles(driveC + "/k/Sub/Deep", "*.*").isEmpty());
    ASSERT_TRUE(createDir("c:\\k\\Sub\\Deep"));
    EXPECT_TRUE(dirExists("c:\\k\\sub\\deep"));
    ASSERT_EQ(writeTextLines("c:\\k\\sub\\deep\\x.txt", {"x"}), WriteStatus::Ok);
    EXPECT_EQ(get("k/Sub/Deep/x.txt"), "x\r\n");
    EXPECT_EQ(listFiles("c:\\k\\Sub\\Deep", "*.*"), QStringList({"x.txt"}));
    EXPECT_EQ(listFiles(driveC + "/k/Sub/Deep", "*.*"), QStringList({"x.txt"}));

    // A removed file must drop out of later lookups and listings in the same operation.
    ASSERT_TRUE(removeFile("c:\\k\\old.prg"));
    EXPECT_FALSE(fileExists("c:\\k\\OLD.PRG"));
    EXPECT_EQ(listFiles("c:\\k", "*.prg"), QStringList({"NEW.PRG"}));
    // Written again under another spelling, the file takes that spelling.
    ASSERT_EQ(writeTextLines("c:\\k\\old.prg", {"again"}), WriteStatus::Ok);
    EXPECT_EQ(entries("k"), QStringList({"Log.Txt", "NEW.PRG", "Sub", "old.prg"}));
    EXPECT_EQ(listFiles("c:\\k", "*.prg"), QStringList({"NEW.PRG", "old.prg"}));
}

// Others write into the folders too: what they did between two operations is
// seen by the next one, however the first one ended.
TEST_F(WinfsPaths, NothingOutlivesTheOperation)
{
    // Each ending uses its own folder, so one round never sees the other's files.
    struct Ending {
        const char* name;
        bool throws;
    } endings[] = {{"normal end", false}, {"exception", true}};
    int round = 0;
    for (const Ending& ending : endings) {
        const QString dir = QStringLiteral("k%1").arg(round++);
        put(dir + "/first.prg", "f");
        try {
            const FolderScope operation;
            ASSERT_EQ(listFiles("c:\\" + dir, "*.prg"), QStringList({"first.prg"}));
            ASSERT_FALSE(fileExists("c:\\" + dir + "\\other.prg"));
            if (ending.throws)
                throw std::runtime_error("early exit");
        } catch (const std::runtime_error&) {
        }
        // The scope ends even when it is left by an exception.
        EXPECT_FALSE(FolderScope::active()) << ending.name;
        // This file appears outside any operation, after the earlier operation saw other.prg as
        // missing. The next operation must see it under its real spelling.
        put(dir + "/OTHER.PRG", "o");
        EXPECT_TRUE(fileExists("c:\\" + dir + "\\other.prg")) << ending.name;
        const FolderScope next;
        EXPECT_EQ(mapPath("c:\\" + dir + "\\other.prg"), prefix + "/dosdevices/c:/" + dir + "/OTHER.PRG")
                << ending.name;
        EXPECT_EQ(listFiles("c:\\" + dir, "*.prg"), QStringList({"first.prg", "OTHER.PRG"})) << ending.name;
    }
    // A folder link turned elsewhere between two operations is followed anew.
    put("linkA/a.prg", "a");
    put("linkB/b.prg", "b");
    ASSERT_TRUE(QFile::link("linkA", driveC + "/lnk"));
    {
        const FolderScope operation;
        ASSERT_EQ(listFiles("c:\\lnk", "*.prg"), QStringList({"a.prg"}));
    }
    ASSERT_TRUE(QFile::remove(driveC + "/lnk"));
    ASSERT_TRUE(QFile::link("linkB", driveC + "/lnk"));
    const FolderScope next;
    EXPECT_EQ(listFiles("c:\\lnk", "*.prg"), QStringList({"b.prg"}));
}
