/*
 * Tests the demo generator two ways: makeDemoInstallation called in-process on the fixture's
 * prefix, and the mkdemo program run as a child process. The in-process tests read the result back
 * through profile, DbfTable and winfs, and compare whole-drive snapshots across reruns. The
 * program tests check exit codes: 0 when the demo is made, 1 when it is refused, 2 for usage. They
 * also check that a refusal leaves every entry of its temporary tree exactly as it was. Each
 * prefix case gets its own QTemporaryDir holding a "prefix" folder and an "outside" folder.
 */
#include "DbfTable.h"
#include "DemoInstallation.h"
#include "prefix_fixture.h"
#include "profile.h"
#include "winfs.h"

#include <QDirIterator>
#include <QProcess>

#include <functional>
#include <set>

using namespace demogen;

namespace {

class DemoInstallationTest : public PrefixFixture {
protected:
    DemoOptions options()
    {
        DemoOptions o;
        // A fixed month makes the generated schedule the same on every run; it also names the
        // month file 2028_2.def that the scheduler test reads.
        o.schedule.month = QDate(2028, 2, 1);
        return o;
    }
    // Paths are sorted because QDirIterator's order is not defined. Each file adds its path, a
    // newline and its bytes. Only files are listed, so empty folders do not affect the comparison.
    QByteArray snapshot() const
    {
        QByteArray all;
        QDirIterator it(driveC, QDir::Files, QDirIterator::Subdirectories);
        QStringList paths;
        while (it.hasNext())
            paths.append(it.next());
        paths.sort();
        for (const QString& path : paths) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            all += path.toUtf8() + '\n' + file.readAll();
        }
        return all;
    }
};

TEST_F(DemoInstallationTest, ConfigurationFileHasTheUserLineAndBothSections)
{
    ASSERT_TRUE(makeDemoInstallation(options()));
    // The USER entry sits before the first section, so it needs the reader that looks outside
    // sections.
    EXPECT_EQ(profile::readProfileStringOutsideSections("USER", "vexora.ini"), QString("C:\\Vexora\\User\\"));
    EXPECT_EQ(profile::readProfileString("Kalvo", "FilterMask", "", "vexora.ini"), "0");
    EXPECT_EQ(profile::readProfileInt("Kalvo", "NiceStr", 0, "vexora.ini"), 1);
    EXPECT_EQ(profile::readProfileString("Kalvo", "IncludeLib2", "", "vexora.ini"), QString::fromUtf8("Station d'épuration"));
    EXPECT_EQ(profile::readProfileString("VXEDIT", "DATA", "", "vexora.ini"), "C:\\Vexora\\Data\\");
    // The folders named in the file must exist when resolved as Windows paths inside the prefix,
    // not merely be written.
    EXPECT_TRUE(winfs::dirExists(profile::readProfileString("VXEDIT", "DATA", "", "vexora.ini")));
    EXPECT_TRUE(winfs::dirExists(profile::readProfileString("Kalvo", "Pri", "", "vexora.ini")));
    EXPECT_TRUE(winfs::dirExists(profile::readProfileString("Kalvo", "Stby", "", "vexora.ini")));
    // Checks byte order and CRLF line ends: the USER line first, then [Kalvo] directly after it.
    EXPECT_TRUE(get("windows/vexora.ini").startsWith("USER=C:\\Vexora\\User\\\r\n[Kalvo]\r\n"));
}

TEST_F(DemoInstallationTest, ProjectTablesListProjectsIncludesAndTagsOfEveryType)
{
    ASSERT_TRUE(makeDemoInstallation(options()));
    // The lower-case path only opens if winfs resolves names without regard to case, since the
    // folder is created as Vexora/User.
    const dbase::DbfTable master = dbase::DbfTable::open("c:\\vexora\\user", "MASTER.DBF");
    ASSERT_TRUE(master.isOpen());
    ASSERT_EQ(master.recordCount(), 3);   // the deleted row is left out
    for (int i = 0; i < master.recordCount(); ++i) {
        const QString path = master.text(i, "PATH");
        EXPECT_TRUE(winfs::dirExists(path)) << path.toStdString();
        const dbase::DbfTable tags = dbase::DbfTable::open(path, "variable.dbf");
        ASSERT_TRUE(tags.isOpen());
        EXPECT_EQ(tags.recordCount(), 300);
        // Code page 1252 is what lets the accented names and units below decode to the expected
        // Unicode text.
        EXPECT_EQ(tags.codePage(), 1252);
        std::set<QString> types;
        for (int t = 0; t < tags.recordCount(); ++t)
            types.insert(tags.text(t, "TYPE"));
        EXPECT_EQ(types, (std::set<QString>{"BCD", "BYTE", "DIGITAL", "INT", "LONG", "LONGBCD", "REAL", "STRING", "UINT"}));
    }
    const dbase::DbfTable tags = dbase::DbfTable::open("c:\\Vexora\\Projects\\Usine", "VARIABLE.DBF");
    EXPECT_EQ(tags.text(2, "NAME"), QString::fromUtf8("TEMPÉRATURE_001"));
    EXPECT_EQ(tags.text(2, "COMMENT"), QString::fromUtf8("Température four n°1"));
    EXPECT_EQ(tags.text(2, "ENG_UNITS"), QString::fromUtf8("m³/h"));
    const dbase::DbfTable includes = dbase::DbfTable::open("c:\\Vexora\\Projects\\Usine", "include.dbf");
    ASSERT_EQ(includes.recordCount(), 2);
    EXPECT_EQ(includes.text(1, "NAME"), "STATION");
}

TEST_F(DemoInstallationTest, SchedulerFilesAreWrittenByteExact)
{
    ASSERT_TRUE(makeDemoInstallation(options()));
    const QString kalvo = "Vexora/Projects/Usine/Kalvo/";
    // Expected bytes are in Windows-1252 with CRLF line ends. A literal is split after \xC9
    // because the next letter (B, C) is a hex digit and would otherwise extend the escape.
    const struct {
        const char* file;
        QByteArray bytes;
    } cases[] = {
        {"pompes.prg", "D\xE9marrage pompes\r\nPOMPE_001\t1\r\nPOMPE_011\t1\r\nVANNE_002\t0\r\n"},
        {"consig.prg", "%%Calcul consignes\r\nTEMP\xC9RATURE_001\t3\tTEMP\xC9RATURE_011\t+\t5\r\n"
                       "NIVEAU_001\t1\t40\t*\t2\r\nPRESSION_001\t2\tPRESSION_011\t-\tPRESSION_021\r\n"
                       "D\xC9" "BIT_001\t3\tD\xC9" "BIT_011\t\t\r\n"},
        {"soir.prg", "$$S\xE9quence du soir\r\nFermeture vannes\tvannes.prg\r\nArr\xEAt g\xE9n\xE9ral\tarret.prg\r\n"},
        {"2Normal.Tsk", "06:30\tmatin.prg\r\n12:00\tconsig.prg\r\n19:45\tsoir.prg\r\n"},
        {"3Special.Tsk", "07:15\tpompes.prg\r\n16:30\tvannes.prg\r\n23:59\tarret.prg\r\n"},
        {"jour.lst", "F\xE9ri\xE9\r\nSemaine d'\xE9t\xE9\r\n#Ancien arr\xEAt\r\n" + QByteArray("\r\n").repeated(16)},
        {"OverridesVar.lst", "POMPE_001\t15/02/2028\t08:00:00\r\n\xC9" "CLAIRAGE_011\t15/02/2028\t18:30:00\r\n"},
        {"OverridesSeq.lst", "S\xE9quence du matin\t15/02/2028\t06:30:00\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(get(kalvo + c.file), c.bytes) << c.file;
    const QStringList def = winfs::readTextLines("c:\\vexora\\projects\\usine\\kalvo\\2028_2.def").lines;
    EXPECT_EQ(def.size(), 29);
    EXPECT_EQ(def[0], "2");
    // listFiles matches patterns without regard to case, so "*normal.tsk" finds files such as
    // 2Normal.Tsk.
    EXPECT_EQ(winfs::listFiles("c:\\vexora\\projects\\usine\\kalvo", "*.prg").size(), 7);
    EXPECT_EQ(winfs::listFiles("c:\\vexora\\projects\\usine\\kalvo", "*normal.tsk").size(), 7);
}

TEST_F(DemoInstallationTest, RerunRemovesAndRecreatesTheSameFiles)
{
    ASSERT_TRUE(makeDemoInstallation(options()));
    const QByteArray first = snapshot();
    // A stray file and overwritten demo files must be removed or rewritten by the second run,
    // while a file outside the demo's folders must survive it.
    put("Vexora/Projects/Usine/Kalvo/stray.prg", "x");
    put("Vexora/User/Master.dbf", "broken");
    put("windows/vexora.ini", "edited");
    put("other/kept.txt", "mine");
    ASSERT_TRUE(makeDemoInstallation(options()));
    EXPECT_EQ(get("other/kept.txt"), "mine");
    // kept.txt is deleted before the comparison because the snapshot covers all of drive C and the
    // first snapshot did not have it.
    QFile::remove(driveC + "/other/kept.txt");
    EXPECT_EQ(snapshot(), first);
}

TEST_F(DemoInstallationTest, ProgramMakesThePrefixAndIsIdempotent)
{
    const QString program = qEnvironmentVariable("VX_TEST_BIN") + "/mkdemo";
    const QString fresh = tmp.path() + "/fresh";
    // The second run on the same folder must also exit 0, finding the prefix it made itself
    // acceptable.
    for (int run = 0; run < 2; ++run) {
        QProcess process;
        process.start(program, {fresh});
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }
    EXPECT_TRUE(QFileInfo(fresh + "/dosdevices/c:").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(fresh + "/drive_c/Vexora/Projects/Usine/Kalvo/jour.lst"));
    EXPECT_TRUE(QFileInfo::exists(fresh + "/drive_c/windows/vexora.ini"));
    QProcess usage;
    usage.start(program, {});
    ASSERT_TRUE(usage.waitForFinished(60000));
    // No argument at all yields the usage exit code 2.
    EXPECT_EQ(usage.exitCode(), 2);
}

// Every entry below a folder (links not followed): path, kind, bytes or target.
QByteArray treeOf(const QString& dir)
{
    // Names are taken relative to dir by cutting its length.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QStringList lines;
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QString line = info.filePath().mid(dir.size());
        // isSymLink is checked before isFile because isFile follows the link, which would read the
        // target's bytes instead of recording the link.
        if (info.isSymLink())
            line += " -> " + info.symLinkTarget();
        else if (info.isFile()) {
            QFile file(info.filePath());
            // Bytes are shown as hex so binary content compares as text; an unreadable file shows
            // " ?".
            line += file.open(QIODevice::ReadOnly) ? " = " + QString::fromLatin1(file.readAll().toHex()) : " ?";
        } else
            line += "/";
        lines.append(line);
    }
    lines.sort();
    return lines.join('\n').toUtf8();
}

TEST(MkdemoPrefix, AnInstallationItDidNotMakeIsLeftWhole)
{
    const QString program = qEnvironmentVariable("VX_TEST_BIN") + "/mkdemo";
    // Returns success so each case's set-up can chain steps with &&.
    const auto put = [](const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    // WINEPREFIX points at a folder that does not exist, so any success proves the program used
    // its argument. WINDIR is removed unless a case sets it. On timeout the result is -1 and err
    // is left untouched.
    const auto mkdemo = [&](const QString& prefix, const QString& windir, QString* err) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("WINEPREFIX", "/nonexistent/not-this-one");
        if (windir.isEmpty())
            env.remove("WINDIR");
        else
            env.insert("WINDIR", windir);
        process.setProcessEnvironment(env);
        process.start(program, {prefix});
        if (!process.waitForFinished(60000))
            return -1;
        *err = QString::fromLocal8Bit(process.readAllStandardError());
        return process.exitCode();
    };

    struct Case {
        const char* name;
        std::function<bool(const QString& prefix, const QString& outside)> setUp;
        // The names are the prefix-relative paths the refusal message must mention.
        QStringList found;   // what a refusal names; empty: the demo is made
        bool windir = false; // $WINDIR names a folder outside the prefix
    };
    // Foreign content (no mark file) and drive links leading outside the prefix, to a file, or to
    // a dangling target inside it are refused. A fresh folder, an own prefix, or a link to the
    // prefix's own drive_c is accepted.
    const Case cases[] = {
        {"foreign C:\\Vexora only",
         [&](const QString& p, const QString&) {
             return demogen::makeWinePrefix(p) && put(p + "/drive_c/Vexora/Projects/Mine/VARIABLE.DBF", "mine");
         },
         {"/Vexora"}},
        {"foreign configuration file only, no drive link yet",
         [&](const QString& p, const QString&) { return put(p + "/drive_c/windows/vexora.ini", "USER=D:\\\r\n"); },
         {"/windows/vexora.ini"}},
        {"both",
         [&](const QString& p, const QString&) {
             return demogen::makeWinePrefix(p) && put(p + "/drive_c/Vexora/User/Master.dbf", "mine")
                    && put(p + "/drive_c/windows/vexora.ini", "mine");
         },
         {"/Vexora", "/windows/vexora.ini"}},
        {"both in upper case",
         [&](const QString& p, const QString&) {
             return demogen::makeWinePrefix(p) && QDir().mkpath(p + "/drive_c/VEXORA") && put(p + "/drive_c/WINDOWS/VEXORA.INI", "mine");
         },
         {"/VEXORA", "/WINDOWS/VEXORA.INI"}},
        {"a fresh folder", [](const QString&, const QString&) { return true; }, {}},
        {"an own prefix, edited since",
         [&](const QString& p, const QString&) {
             QString err;
             return mkdemo(p, {}, &err) == 0 && put(p + "/drive_c/windows/vexora.ini", "edited")
                    && put(p + "/drive_c/Vexora/Projects/Usine/Kalvo/stray.prg", "x");
         },
         {}},
        {"a half-made own prefix",
         [&](const QString& p, const QString&) {
             // The mark file alone makes the half-made content count as the demo's own, unlike the
             // "both" case, which has similar content without it and is refused.
             return put(p + "/vexora-demo.mark", "") && put(p + "/drive_c/Vexora/User/Master.dbf", "half");
         },
         {}},
        {"a dangling drive link to a folder outside",
         [](const QString& p, const QString& outside) {
             return QDir().mkpath(p + "/dosdevices") && QFile::link(outside + "/drive", p + "/dosdevices/c:");
         },
         {"/dosdevices/c:"}},
        {"a drive link to an empty folder outside",
         [](const QString& p, const QString& outside) {
             return QDir().mkpath(outside + "/drive") && QDir().mkpath(p + "/dosdevices")
                    && QFile::link(outside + "/drive", p + "/dosdevices/c:");
         },
         {"/dosdevices/c:"}},
        {"a dangling drive link inside the prefix",
         [](const QString& p, const QString&) {
             return QDir().mkpath(p + "/dosdevices") && QFile::link("../elsewhere", p + "/dosdevices/c:");
         },
         {"/dosdevices/c:"}},
        {"a drive link to a file inside the prefix",
         [&](const QString& p, const QString&) {
             return put(p + "/drive.img", "x") && QDir().mkpath(p + "/dosdevices")
                    && QFile::link("../drive.img", p + "/dosdevices/c:");
         },
         {"/dosdevices/c:"}},
        {"an own prefix whose drive link was turned outside",
         [&](const QString& p, const QString& outside) {
             QString err;
             return mkdemo(p, {}, &err) == 0 && QFile::remove(p + "/dosdevices/c:")
                    && QDir().mkpath(outside + "/drive") && QFile::link(outside + "/drive", p + "/dosdevices/c:");
         },
         {"/dosdevices/c:"}},
        {"the own drive link without its folder",
         [](const QString& p, const QString&) {
             // A relative link to the prefix's own drive_c is accepted even before that folder
             // exists.
             return QDir().mkpath(p + "/dosdevices") && QFile::link("../drive_c", p + "/dosdevices/c:");
         },
         {}},
        {"an absolute drive link to the prefix's folder",
         [](const QString& p, const QString&) {
             return QDir().mkpath(p + "/drive_c") && QDir().mkpath(p + "/dosdevices")
                    && QFile::link(p + "/drive_c", p + "/dosdevices/c:");
         },
         {}},
        {"WINDIR pointing outside",
         [&](const QString&, const QString& outside) { return put(outside + "/vexora.ini", "theirs"); },
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir tmp;
        const QString prefix = tmp.path() + "/prefix";
        const QString outside = tmp.path() + "/outside";
        ASSERT_TRUE(c.setUp(prefix, outside));
        // The snapshot spans the whole temporary folder, so a refusal that touched "outside" would
        // also be caught.
        const QByteArray before = treeOf(tmp.path());
        QString err;
        const int code = mkdemo(prefix, c.windir ? outside : QString(), &err);
        if (!c.found.isEmpty()) {
            EXPECT_EQ(code, 1);
            EXPECT_EQ(treeOf(tmp.path()), before);
            EXPECT_TRUE(err.contains(prefix)) << err.toStdString();
            for (const QString& name : c.found)
                EXPECT_TRUE(err.contains(name + ",") || err.contains(name + ")")) << err.toStdString();
            continue;
        }
        EXPECT_EQ(code, 0) << err.toStdString();
        EXPECT_TRUE(QFileInfo::exists(prefix + "/vexora-demo.mark"));
        EXPECT_TRUE(QFileInfo(prefix + "/dosdevices/c:").isSymLink());
        // The Station project must exist too, and the stray scheduler file from the edited case
        // must be gone.
        EXPECT_TRUE(QFileInfo::exists(prefix + "/drive_c/Vexora/Projects/Station/Kalvo/jour.lst"));
        EXPECT_FALSE(QFileInfo::exists(prefix + "/drive_c/Vexora/Projects/Usine/Kalvo/stray.prg"));
        QFile ini(prefix + "/drive_c/windows/vexora.ini");
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        EXPECT_TRUE(ini.readAll().startsWith("USER=C:\\Vexora\\User\\\r\n"));
        // Nothing besides the prefix may appear in the temporary folder; "outside" is expected
        // only where the case created it.
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  c.windir ? QStringList({"outside", "prefix"}) : QStringList({"prefix"}));
        if (c.windir) {
            QFile theirs(outside + "/vexora.ini");
            ASSERT_TRUE(theirs.open(QIODevice::ReadOnly));
            EXPECT_EQ(theirs.readAll(), "theirs");
            EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"vexora.ini"}));
        }
    }
}

TEST(MkdemoArguments, AnOptionIsRefusedWithTheUsageNotTakenAsAFolder)
{
    const QString program = qEnvironmentVariable("VX_TEST_BIN") + "/mkdemo";
    QTemporaryDir tmp;
    // Each option must print the usage and exit 2 without creating a folder of that name in the
    // working directory.
    for (const char* option : {"--help", "-h", "--prefix=x"}) {
        QProcess process;
        process.setWorkingDirectory(tmp.path());
        process.start(program, {QString::fromLatin1(option)});
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 2) << option;
        EXPECT_TRUE(process.readAllStandardError().startsWith("usage: mkdemo PREFIX")) << option;
        EXPECT_TRUE(QDir(tmp.path()).isEmpty()) << option;
    }
}

} // namespace
