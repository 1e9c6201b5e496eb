#include "DemoInstallation.h"

#include "DbfWriter.h"
#include "winfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace demogen {

namespace {

const QString root = QStringLiteral("C:\\Vexora\\");
const QString userDir = root + QStringLiteral("User\\");
const QString projectsDir = root + QStringLiteral("Projects\\");

struct DemoProject {
    const char* name;
    const char* folder;
    QStringList includes;
};

const std::vector<DemoProject>& demoProjects()
{
    static const std::vector<DemoProject> projects = {
        {"USINE", "Usine", {"POMPAGE", "STATION"}},
        {"POMPAGE", "Pompage", {}},
        {"STATION", "Station", {"POMPAGE"}},
    };
    return projects;
}

bool writeMaster()
{
    DbfContent content;
    content.fields = {{"NAME", 'C', 20}, {"PATH", 'C', 80}};
    for (const DemoProject& project : demoProjects()) {
        // One path with a trailing "\" as users type them.
        QString path = projectsDir + QString::fromLatin1(project.folder);
        if (QByteArray(project.name) == "STATION")
            path += u'\\';
        content.rows.push_back({QString::fromLatin1(project.name), path});
    }
    content.rows.push_back({"ANCIEN", projectsDir + "Ancien"});
    content.deletedRows = {int(content.rows.size()) - 1};
    return writeDbf(userDir + "Master.dbf", content);
}

} // namespace

bool makeWinePrefix(const QString& linuxPrefix)
{
    const QString dosdevices = linuxPrefix + QStringLiteral("/dosdevices");
    if (!QDir().mkpath(linuxPrefix + QStringLiteral("/drive_c")) || !QDir().mkpath(dosdevices))
        return false;
    const QString driveC = dosdevices + QStringLiteral("/c:");
    if (QFileInfo(driveC).exists())
        return true;
    return QFile::link(QStringLiteral("../drive_c"), driveC);
}

QStringList demoIniLines()
{
    return {
        "USER=" + userDir,
        "[Kalvo]",
        "ReadOnly=0",
        "NiceStr=1",
        "Path=c:\\Kalvo",
        "FilterMask=0",
        "FilterIODevice=",
        "WindowX=0",
        "WindowY=0",
        "ProjectName=",
        "Pri=" + projectsDir + "Usine\\Kalvo\\",
        "Stby=" + root + "Standby\\Kalvo\\",
        "IncludeLib0=Usine principale",
        "IncludeLib2=Station d'épuration",
        "",
        "[VXEDIT]",
        "LASTDATABASE=USINE",
        "DATA=" + root + "Data\\",
    };
}

bool makeDemoInstallation(const DemoOptions& options)
{
    const QString oldRoot = winfs::mapPath(root);
    if (QFileInfo(oldRoot).isDir() && !QDir(oldRoot).removeRecursively())
        return false;
    const QString ini = winfs::getWindowsDir() + QStringLiteral("vexora.ini");
    winfs::removeFile(ini);

    if (!winfs::createDir(winfs::getWindowsDir()) || !winfs::createDir(userDir)
        || !winfs::createDir(root + "Data") || !winfs::createDir(root + "Standby\\Kalvo"))
        return false;
    if (winfs::writeTextLines(ini, demoIniLines()) != winfs::WriteStatus::Ok || !writeMaster())
        return false;
    for (const DemoProject& project : demoProjects()) {
        ProjectOptions projectOptions;
        projectOptions.tagCount = options.tagCount;
        projectOptions.includes = project.includes;
        projectOptions.schedule = options.schedule;
        if (!writeProject(projectsDir + QString::fromLatin1(project.folder), projectOptions))
            return false;
    }
    return true;
}

} // namespace demogen
