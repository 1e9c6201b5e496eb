#include "DailyLog.h"
#include "SchedulerFolderFixture.h"
#include "text_helpers.h"

#include "LanguageTexts.h"

#include <winfs.h>

#include <QFile>

namespace {

class Configuration : public SchedulerFolderFixture {
protected:
    void writeConfig(const QByteArray& bytes) { writeBytes(QStringLiteral("windows/vexora.ini"), bytes); }
    QByteArray config() const { return readBytes(QStringLiteral("windows/vexora.ini")); }
};

TEST_F(Configuration, UserDirComesFromTheFirstUserLineOfSevenCharactersOrMore)
{
    // A user line is one starting "USER=" in any case, seven or more characters long, wherever it
    // sits in the file. "USER=X" is too short, while "USERS=" and indented lines do not count. One
    // trailing backslash is dropped, and a high byte reads as one character, as the accented case
    // shows.
    const struct {
        const char* bytes;
        const char* userDir;
    } cases[] = {
        {"user=D:\\Scada\\User\\\r\n", "D:\\Scada\\User"},
        {"USER=X\r\nUSER=C:\\Second\r\n", "C:\\Second"},
        {"[Kalvo]\r\nUsEr=C:\\U\r\nUSER=C:\\Later\r\n", "C:\\U"},
        {"USERS=C:\\No\r\n  USER=C:\\No\r\n", ""},
        {"USER=C:\\A\\\\\n", "C:\\A\\"},
        {"USER=C:\\Donn\xE9" "es", "C:\\Données"},
        {"", ""},
    };
    for (const auto& c : cases) {
        writeConfig(QByteArray(c.bytes));
        // The result is true whenever the file opens, even when no user line is found.
        EXPECT_TRUE(ReadUserDir(IniFileName)) << c.bytes;
        EXPECT_EQ(UserDir, s(c.userDir)) << c.bytes;
    }
    EXPECT_TRUE(boxes.asked.empty());
}

TEST_F(Configuration, AFileInTheCurrentFolderComesBeforeTheWindowsFolder)
{
    writeConfig("USER=C:\\FromWindows\r\n");
    writeBytes(QStringLiteral("cwd/vexora.ini"), "USER=C:\\FromCurrent\r\n");
    // A bare file name is looked for in the current folder first; a full path reads exactly that
    // file.
    EXPECT_TRUE(ReadUserDir(s("VEXORA.INI")));
    EXPECT_EQ(UserDir, s("C:\\FromCurrent"));
    EXPECT_TRUE(ReadUserDir(s("C:\\windows\\vexora.ini")));
    EXPECT_EQ(UserDir, s("C:\\FromWindows"));

    // Names are found without regard to case, and written back under their own.
    QFile::remove(disk(QStringLiteral("cwd/vexora.ini")));
    // The file is renamed with a different case; it is still found, and settings are written into
    // it without making a second file.
    QFile::rename(disk(QStringLiteral("windows/vexora.ini")), disk(QStringLiteral("windows/Vexora.INI")));
    EXPECT_TRUE(ReadUserDir(IniFileName));
    EXPECT_EQ(UserDir, s("C:\\FromWindows"));
    ReadSettings();
    EXPECT_EQ(QDir(disk(QStringLiteral("windows"))).entryList(QDir::Files), QStringList{s("Vexora.INI")});
    EXPECT_TRUE(readBytes(QStringLiteral("windows/Vexora.INI")).contains("FilterMask=0"));
}

TEST_F(Configuration, AMissingFileIsReported)
{
    // Set beforehand to show that a failed read empties UserDir.
    UserDir = s("C:\\Old");
    EXPECT_FALSE(ReadUserDir(s("other.ini")));
    EXPECT_TRUE(UserDir.isEmpty());
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(boxes.asked[0].caption, FRM_KALVO_TITEL);
    // The missing-file box closes itself after 60 seconds.
    EXPECT_EQ(boxes.asked[0].seconds, 60);
    EXPECT_EQ(boxes.asked[0].message,
              MSG_ERR_VEXORAINI + s(" [other.ini] !\r\rHoraxis.exe Vexoraxxx.ini"));
}

TEST_F(Configuration, SettingsWriteBackOnlyTheirMissingKeys)
{
    // The missing Path, FilterMask and FilterIODevice keys are appended at the end of the section
    // matched without case, before its blank line. The comment with a high byte and the other
    // sections stay byte for byte.
    const QByteArray before("USER=C:\\Scada\\User\r\n\r\n[VXEDIT]\r\nDATA=C:\\Logs\r\n\r\n"
                            "[kalvo]\r\nReadOnly=0\r\n; r\xE9glages\r\nWindowX=100\r\n\r\n"
                            "[Other]\r\nPath=keep\r\n");
    writeConfig(before);
    // Overwritten by the default "0", which shows that the default applies when the key is
    // missing.
    FilterMaskValue = s("stale");
    ReadSettings();
    EXPECT_EQ(config(), QByteArray("USER=C:\\Scada\\User\r\n\r\n[VXEDIT]\r\nDATA=C:\\Logs\r\n\r\n"
                                   "[kalvo]\r\nReadOnly=0\r\n; r\xE9glages\r\nWindowX=100\r\n"
                                   "Path=c:\\Kalvo\r\nFilterMask=0\r\nFilterIODevice=\r\n\r\n"
                                   "[Other]\r\nPath=keep\r\n"));
    EXPECT_EQ(FilterMaskValue, s("0"));
    EXPECT_TRUE(FilterIODeviceValue.isEmpty());
    EXPECT_EQ(WindowX, 100);
    EXPECT_EQ(WindowY, 0);

    // With every key set, nothing is written.
    const QByteArray full("[Kalvo]\nPath=D:\\K\nFilterMask=3\nFilterIODevice=PLC1\nWindowX=5\nWindowY=$10\n");
    writeConfig(full);
    ReadSettings();
    EXPECT_EQ(config(), full);
    EXPECT_EQ(FilterMaskValue, s("3"));
    EXPECT_EQ(FilterIODeviceValue, s("PLC1"));
    EXPECT_EQ(WindowY, 16);
}

TEST_F(Configuration, AReadOnlyConfigurationDoesNotStopTheStart)
{
    const QByteArray before("USER=C:\\Scada\\User\r\n[Kalvo]\r\nWindowX=7\r\n");
    writeConfig(before);
    // Writing back fails on a read-only file, yet the values are still read and nothing is
    // reported.
    ASSERT_TRUE(QFile::setPermissions(disk(QStringLiteral("windows/vexora.ini")), QFile::ReadOwner));
    ReadSettings();
    EXPECT_EQ(config(), before);
    EXPECT_EQ(FilterMaskValue, s("0"));
    EXPECT_EQ(WindowX, 7);
    EXPECT_TRUE(ReadUserDir(IniFileName));
    EXPECT_EQ(UserDir, s("C:\\Scada\\User"));
}

// Only the user directory is read from a file in the current folder; every
// key, those of ReadSettings and ReadPriStby included, comes from the Windows
// folder's file, so one run never mixes two configurations.
TEST_F(Configuration, KeysComeFromTheWindowsFolderFileEvenWithOneInTheCurrentFolder)
{
    // The folders must exist for Pri to be accepted as valid.
    ASSERT_TRUE(QDir().mkpath(disk(QStringLiteral("Pri/Kalvo"))));
    ASSERT_TRUE(QDir().mkpath(disk(QStringLiteral("Other/Kalvo"))));
    writeConfig("USER=C:\\FromWindows\r\n[Kalvo]\r\nFilterMask=2\r\nPri=C:\\Pri\\Kalvo\r\n");
    const QByteArray current("USER=C:\\FromCurrent\r\n[Kalvo]\r\nFilterMask=9\r\nPri=C:\\Other\\Kalvo\r\n");
    writeBytes(QStringLiteral("cwd/vexora.ini"), current);
    EXPECT_TRUE(ReadUserDir(IniFileName));
    EXPECT_EQ(UserDir, s("C:\\FromCurrent"));
    ReadSettings();
    EXPECT_EQ(FilterMaskValue, s("2"));
    EXPECT_TRUE(config().contains("Path=c:\\Kalvo"));
    EXPECT_EQ(readBytes(QStringLiteral("cwd/vexora.ini")), current);
    // Pri is taken from the Windows-folder file, so PriDir names the folder from there, with a
    // backslash added.
    EXPECT_TRUE(ReadPriStby());
    EXPECT_EQ(PriDir, s("C:\\Pri\\Kalvo\\"));

    // Search mode has no configuration file: nothing is read or written.
    IniFileName.clear();
    FilterMaskValue = s("unchanged");
    ReadSettings();
    EXPECT_EQ(FilterMaskValue, s("unchanged"));
}

TEST_F(Configuration, PrimaryAndStandbyFolders)
{
    for (const char* dir : {"Pri/Kalvo", "Stby/Kalvo"})
        ASSERT_TRUE(QDir().mkpath(disk(QString::fromLatin1(dir))));
    // The link lets a Stby path reach the primary folder under another name.
    ASSERT_TRUE(QFile::link(disk(QStringLiteral("Pri/Kalvo")), disk(QStringLiteral("PriLink"))));
    const struct {
        const char* pri;
        const char* stby;
        bool result;
        const char* priDir;
        bool priValid;
        const char* stbyDir;
        bool stbyValid;
        bool networkError;
    } cases[] = {
        {"C:\\Pri\\Kalvo", "C:\\Stby\\Kalvo\\", true, "C:\\Pri\\Kalvo\\", true, "C:\\Stby\\Kalvo\\", true, false},
        {"C:\\Pri\\Kalvo", "c:\\PRI\\KALVO", true, "C:\\Pri\\Kalvo\\", true, "", false, false},
        {"C:\\Pri\\Kalvo", "C:\\Pri\\Kalvo\\", true, "C:\\Pri\\Kalvo\\", true, "", false, false},
        {"C:\\Pri\\Kalvo", "C:\\PriLink", true, "C:\\Pri\\Kalvo\\", true, "", false, false},
        {"", "C:\\Stby\\Kalvo", false, "", false, "C:\\Stby\\Kalvo\\", true, false},
        {"C:\\Gone", "C:\\Stby\\Kalvo", true, "C:\\Gone", false, "C:\\Stby\\Kalvo\\", true, false},
        {"C:\\Gone", "C:\\Lost", false, "C:\\Gone", false, "C:\\Lost", false, true},
        {"", "", false, "", false, "", false, true},
    };
    for (const auto& c : cases) {
        writeConfig(QByteArray("[Kalvo]\r\nPri=") + c.pri + "\r\nStby=" + c.stby + "\r\n");
        boxes.asked.clear();
        EXPECT_EQ(ReadPriStby(), c.result) << c.pri << " | " << c.stby;
        EXPECT_EQ(PriDir, s(c.priDir)) << c.pri << " | " << c.stby;
        EXPECT_EQ(PriDirValid, c.priValid) << c.pri << " | " << c.stby;
        EXPECT_EQ(StbyDir, s(c.stbyDir)) << c.pri << " | " << c.stby;
        EXPECT_EQ(StbyDirValid, c.stbyValid) << c.pri << " | " << c.stby;
        ASSERT_EQ(boxes.asked.size(), c.networkError ? 1u : 0u) << c.pri << " | " << c.stby;
        if (c.networkError) {
            EXPECT_EQ(boxes.asked[0].message, MSG_ERR_NETWORK);
        }
    }
    // Pri and Stby are read, never written.
    EXPECT_EQ(config(), QByteArray("[Kalvo]\r\nPri=\r\nStby=\r\n"));

    // Linux paths: one ending in "/" gets no "\\" after it.
    const QString pri = disk(QStringLiteral("Pri/Kalvo")) + u'/';
    const QString stby = disk(QStringLiteral("Stby/Kalvo"));
    writeConfig("[Kalvo]\r\nPri=" + pri.toUtf8() + "\r\nStby=" + stby.toUtf8() + "\r\n");
    EXPECT_TRUE(ReadPriStby());
    EXPECT_EQ(PriDir, pri);
    EXPECT_EQ(StbyDir, stby + u'\\');
}

TEST_F(Configuration, LogFolderFromTheDataKey)
{
    const struct {
        const char* config;
        const char* dir;
    } cases[] = {
        {"[VXEDIT]\r\nDATA=D:\\Logs\r\n", "D:\\Logs\\"},
        {"[vxedit]\r\ndata=D:\\Logs\\\r\n", "D:\\Logs\\"},
        {"[VXEDIT]\r\nDATA=\r\n", "c:\\Vexora\\data\\"},
        {"[VXEDIT]\r\nLASTDATABASE=X\r\n", "c:\\Vexora\\data\\"},
        {"", "c:\\Vexora\\data\\"},
    };
    for (const auto& c : cases) {
        writeConfig(QByteArray(c.config));
        EXPECT_EQ(GetLogDir(), s(c.dir)) << c.config;
    }
    QFile::remove(disk(QStringLiteral("windows/vexora.ini")));
    EXPECT_EQ(GetLogDir(), s("c:\\Vexora\\data\\"));
}

TEST_F(Configuration, LogLinesAreAppendedToTheFileOfTheDay)
{
    writeConfig("[VXEDIT]\r\nDATA=C:\\Logs\r\n");
    ASSERT_TRUE(QDir().mkpath(disk(QStringLiteral("Logs"))));
    WriteLog(s("Save day list:"));
    // The clock advances in milliseconds, so 1000 moves the second line one second later.
    clock.advance(1000);
    WriteLog(s("   Férié"));
    clock.setNow(QDateTime(QDate(2026, 12, 25), QTime(0, 0, 0)));
    WriteLog(s("Save month definition: 12/2026"));
    // Each day's file is named day_month_year without leading zeros. Each line is stamped
    // dd/MM/yyyy HH:mm:ss and ends in CRLF, with the text in a single-byte encoding.
    EXPECT_EQ(readBytes(QStringLiteral("Logs/3_7_2026_KalvoLog.txt")),
              QByteArray("03/07/2026 09:05:07: Save day list:\r\n03/07/2026 09:05:08:    F\xE9ri\xE9\r\n"));
    EXPECT_EQ(readBytes(QStringLiteral("Logs/25_12_2026_KalvoLog.txt")),
              QByteArray("25/12/2026 00:00:00: Save month definition: 12/2026\r\n"));

    // A log that cannot be opened is passed over without a message.
    writeConfig("[VXEDIT]\r\nDATA=C:\\NoSuchFolder\r\n");
    WriteLog(s("lost"));
    writeConfig("[VXEDIT]\r\nDATA=C:\\Logs\r\n");
    QFile::setPermissions(disk(QStringLiteral("Logs/25_12_2026_KalvoLog.txt")), QFile::ReadOwner);
    WriteLog(s("lost"));
    EXPECT_FALSE(exists(QStringLiteral("NoSuchFolder")));
    EXPECT_FALSE(readBytes(QStringLiteral("Logs/25_12_2026_KalvoLog.txt")).contains("lost"));
    EXPECT_TRUE(boxes.asked.empty());
}

} // namespace
