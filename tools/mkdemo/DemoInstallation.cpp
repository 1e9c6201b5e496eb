#include "DemoInstallation.h"

#include "DbfWriter.h"
#include "winfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace demogen {

namespace {

const QString root = QStringLiteral("C:\\Vexora\\");
// The prefix's own Windows folder: $WINDIR may name a folder outside it.
const QString windowsDir = QStringLiteral("C:\\windows\\");
const QString iniPath = windowsDir + QStringLiteral("vexora.ini");
// Marks a prefix as made by this generator; written once the checks found the
// prefix free, never removed.
const QString markName = QStringLiteral("vexora-demo.mark");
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

namespace {

bool existsAt(const QString& linuxPath)
{
    const QFileInfo info(linuxPath);
    return info.exists() || info.isSymLink();
}

// The Linux paths of what a SCADA installation has in the prefix (C:\Vexora,
// the configuration file), found as the programs find them. Without its drive
// link yet, drive C is the folder the link will name.
QStringList installationIn(const QString& prefix)
{
    const bool linked = existsAt(prefix + QStringLiteral("/dosdevices/c:"));
    QStringList found;
    for (const QString& path : {root.chopped(1), iniPath}) {
        const QString onDisk = linked ? winfs::mapPath(path)
                                      : winfs::mapPath(prefix + QStringLiteral("/drive_c/") + path.mid(3));
        if (existsAt(onDisk))
            found.append(onDisk);
    }
    return found;
}

// Whether drive C of the prefix is its own: no link yet, the link
// "../drive_c" that makeWinePrefix makes (its folder is remade when missing),
// or a link that resolves to a folder inside the prefix. Any other link could
// lead the demo to files it did not make, now or once it resolves.
bool ownDriveC(const QString& prefix)
{
    const QString link = prefix + QStringLiteral("/dosdevices/c:");
    if (!existsAt(link))
        return true;
    char target[4096];
    const ssize_t size = ::readlink(QFile::encodeName(link).constData(), target, sizeof target);
    if (size > 0 && QByteArray(target, size) == "../drive_c")
        return true;
    const QString folder = QFileInfo(link).canonicalFilePath();
    const QString inside = QFileInfo(prefix).canonicalFilePath() + u'/';
    return !folder.isEmpty() && QFileInfo(folder).isDir() && folder.startsWith(inside);
}

bool writeMark(const QString& prefix)
{
    if (!QDir().mkpath(prefix))
        return false;
    const QString path = prefix + u'/' + markName;
    if (existsAt(path))
        return true;
    QFile mark(path);
    return mark.open(QIODevice::WriteOnly)
            && mark.write("This prefix holds the demo SCADA installation; mkdemo remakes it at every run.\n") > 0
            && mark.flush();
}

bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

bool makeDemoInstallation(const DemoOptions& options, QString* error)
{
    const QString prefix = winfs::wineprefix();
    if (!ownDriveC(prefix))
        return fail(error, QStringLiteral("the prefix %1 has a drive C link (%2) that is not its own ../drive_c and"
                                          " names no folder inside it; nothing was changed. Give another folder.")
                                   .arg(prefix, prefix + QStringLiteral("/dosdevices/c:")));
    if (!existsAt(prefix + u'/' + markName)) {
        const QStringList found = installationIn(prefix);
        if (!found.isEmpty())
            return fail(error, QStringLiteral("the prefix %1 holds an installation that the demo did not make (%2);"
                                              " nothing was changed. Give another folder.")
                                       .arg(prefix, found.join(QStringLiteral(", "))));
    }
    if (!writeMark(prefix) || !makeWinePrefix(prefix))
        return fail(error, QStringLiteral("cannot create the prefix %1").arg(prefix));

    const QString oldRoot = winfs::mapPath(root);
    if (QFileInfo(oldRoot).isDir() && !QDir(oldRoot).removeRecursively())
        return fail(error, QStringLiteral("cannot remove %1").arg(oldRoot));
    winfs::removeFile(iniPath);

    const QString failed = QStringLiteral("cannot write the demo installation in %1").arg(prefix);
    if (!winfs::createDir(windowsDir) || !winfs::createDir(userDir)
        || !winfs::createDir(root + "Data") || !winfs::createDir(root + "Standby\\Kalvo"))
        return fail(error, failed);
    if (winfs::writeTextLines(iniPath, demoIniLines()) != winfs::WriteStatus::Ok || !writeMaster())
        return fail(error, failed);
    for (const DemoProject& project : demoProjects()) {
        ProjectOptions projectOptions;
        projectOptions.tagCount = options.tagCount;
        projectOptions.includes = project.includes;
        projectOptions.schedule = options.schedule;
        if (!writeProject(projectsDir + QString::fromLatin1(project.folder), projectOptions))
            return fail(error, failed);
    }
    return true;
}

} // namespace demogen
