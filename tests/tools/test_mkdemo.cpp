#include "DbfTable.h"
#include "DemoInstallation.h"
#include "prefix_fixture.h"
#include "profile.h"
#include "winfs.h"

#include <QDirIterator>
#include <QProcess>

#include <set>

using namespace demogen;

namespace {

class DemoInstallationTest : public PrefixFixture {
protected:
    DemoOptions options()
    {
        DemoOptions o;
        o.schedule.month = QDate(2028, 2, 1);
        return o;
    }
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
    EXPECT_EQ(profile::readProfileStringOutsideSections("USER", "vexora.ini"), QString("C:\\Vexora\\User\\"));
    EXPECT_EQ(profile::readProfileString("Kalvo", "FilterMask", "", "vexora.ini"), "0");
    EXPECT_EQ(profile::readProfileInt("Kalvo", "NiceStr", 0, "vexora.ini"), 1);
    EXPECT_EQ(profile::readProfileString("Kalvo", "IncludeLib2", "", "vexora.ini"), QString::fromUtf8("Station d'épuration"));
    EXPECT_EQ(profile::readProfileString("VXEDIT", "DATA", "", "vexora.ini"), "C:\\Vexora\\Data\\");
    EXPECT_TRUE(winfs::dirExists(profile::readProfileString("VXEDIT", "DATA", "", "vexora.ini")));
    EXPECT_TRUE(winfs::dirExists(profile::readProfileString("Kalvo", "Pri", "", "vexora.ini")));
    EXPECT_TRUE(winfs::dirExists(profile::readProfileString("Kalvo", "Stby", "", "vexora.ini")));
    EXPECT_TRUE(get("windows/vexora.ini").startsWith("USER=C:\\Vexora\\User\\\r\n[Kalvo]\r\n"));
}

TEST_F(DemoInstallationTest, ProjectTablesListProjectsIncludesAndTagsOfEveryType)
{
    ASSERT_TRUE(makeDemoInstallation(options()));
    const dbase::DbfTable master = dbase::DbfTable::open("c:\\vexora\\user", "MASTER.DBF");
    ASSERT_TRUE(master.isOpen());
    ASSERT_EQ(master.recordCount(), 3);   // the deleted row is left out
    for (int i = 0; i < master.recordCount(); ++i) {
        const QString path = master.text(i, "PATH");
        EXPECT_TRUE(winfs::dirExists(path)) << path.toStdString();
        const dbase::DbfTable tags = dbase::DbfTable::open(path, "variable.dbf");
        ASSERT_TRUE(tags.isOpen());
        EXPECT_EQ(tags.recordCount(), 300);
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
    EXPECT_EQ(winfs::listFiles("c:\\vexora\\projects\\usine\\kalvo", "*.prg").size(), 7);
    EXPECT_EQ(winfs::listFiles("c:\\vexora\\projects\\usine\\kalvo", "*normal.tsk").size(), 7);
}

TEST_F(DemoInstallationTest, RerunRemovesAndRecreatesTheSameFiles)
{
    ASSERT_TRUE(makeDemoInstallation(options()));
    const QByteArray first = snapshot();
    put("Vexora/Projects/Usine/Kalvo/stray.prg", "x");
    put("Vexora/User/Master.dbf", "broken");
    put("windows/vexora.ini", "edited");
    put("other/kept.txt", "mine");
    ASSERT_TRUE(makeDemoInstallation(options()));
    EXPECT_EQ(get("other/kept.txt"), "mine");
    QFile::remove(driveC + "/other/kept.txt");
    EXPECT_EQ(snapshot(), first);
}

TEST_F(DemoInstallationTest, ProgramMakesThePrefixAndIsIdempotent)
{
    const QString program = qEnvironmentVariable("VX_TEST_BIN") + "/mkdemo";
    const QString fresh = tmp.path() + "/fresh";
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
    EXPECT_EQ(usage.exitCode(), 2);
}

} // namespace
