#include "Configuration.h"

#include "FileAndTextHelpers.h"
#include "LanguageTexts.h"
#include "OpenProject.h"
#include "Redundancy.h"
#include "RunState.h"

#include <profile.h>
#include <winfs.h>

int WindowX = 0;
int WindowY = 0;
bool NiceNames = false;
QString FilterMaskValue;
QString FilterIODeviceValue;

namespace {

// The configuration file as ReadSettings and ReadPriStby name it: the name
// itself when a file of that name exists, else the Windows folder and the name.
// The profile routines take a bare name for the Windows folder's file, so both
// roads reach the file every other key is read from.
QString configFilePath()
{
    if (winfs::fileExists(IniFileName))
        return IniFileName;
    return winfs::getWindowsDir() + IniFileName;
}

} // namespace

bool ReadUserDir(const QString& fileName)
{
    UserDir.clear();
    QString path = fileName;
    if (!winfs::fileExists(path)) {
        path = winfs::getWindowsDir() + fileName;
        if (!winfs::fileExists(path)) {
            ShowTimedMessage(MSG_ERR_VEXORAINI + QStringLiteral(" [") + fileName + QStringLiteral("] !")
                             + QStringLiteral("\r\r") + QStringLiteral("Horaxis.exe Vexoraxxx.ini"));
            return false;
        }
    }
    const winfs::TextLines file = winfs::readTextLines(path);
    if (file.status != winfs::ReadStatus::Ok)
        return false;
    for (const QString& line : file.lines) {
        if (line.size() < 7)
            continue;
        if (UpperCaseAscii(line.left(4)) + line.mid(4, 1) == QStringLiteral("USER=")) {
            UserDir = RemoveBackslash(line.mid(5));
            break;
        }
    }
    return true;
}

void ReadSettings()
{
    if (IniFileName.isEmpty())
        return;
    const profile::ParseScope oneParse;
    const QString file = configFilePath();
    // A configuration file that cannot be written keeps its content; the
    // defaults then hold for this run.
    if (profile::readProfileString(KalvoSection, QStringLiteral("Path"), QString(), file).isEmpty())
        profile::writeProfileString(KalvoSection, QStringLiteral("Path"), QStringLiteral("c:\\Kalvo"), file);
    FilterMaskValue = profile::readProfileString(KalvoSection, QStringLiteral("FilterMask"), QString(), file);
    if (FilterMaskValue.isEmpty()) {
        profile::writeProfileString(KalvoSection, QStringLiteral("FilterMask"), QStringLiteral("0"), file);
        FilterMaskValue = QStringLiteral("0");
    }
    FilterIODeviceValue =
        profile::readProfileString(KalvoSection, QStringLiteral("FilterIODevice"), QString(), file);
    if (FilterIODeviceValue.isEmpty())
        profile::writeProfileString(KalvoSection, QStringLiteral("FilterIODevice"), QString(), file);
    WindowX = profile::readProfileInt(KalvoSection, QStringLiteral("WindowX"), 0, file);
    WindowY = profile::readProfileInt(KalvoSection, QStringLiteral("WindowY"), 0, file);
}

bool ReadPriStby()
{
    bool result = true;
    const QString file = configFilePath();
    PriDir = profile::readProfileString(KalvoSection, QStringLiteral("Pri"), QString(), file);
    StbyDir = profile::readProfileString(KalvoSection, QStringLiteral("Stby"), QString(), file);
    if (PriDir.isEmpty())
        result = false;
    // One folder is never its own standby, however it is spelled.
    if (UpperCaseAscii(PriDir) == UpperCaseAscii(StbyDir)
        || (!PriDir.isEmpty() && !StbyDir.isEmpty() && winfs::sameLocation(PriDir, StbyDir))) {
        StbyDir.clear();
        StbyDirValid = false;
    }
    PriDirValid = DirExists(PriDir);
    if (PriDirValid)
        PriDir = AddBackslash(PriDir);
    StbyDirValid = DirExists(StbyDir);
    if (StbyDirValid)
        StbyDir = AddBackslash(StbyDir);
    if (!PriDirValid && !StbyDirValid) {
        ShowTimedMessage(MSG_ERR_NETWORK);
        result = false;
    }
    return result;
}
