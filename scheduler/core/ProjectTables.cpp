/*
 * Reads the project tables. Master.dbf in UserDir maps project names to folders, and INCLUDE.DBF
 * in ProjectPath lists the include projects. LoadIncludeProjects fills the include tables: aliases
 * from IncludeLibN keys of the ini file, names from INCLUDE.DBF and paths from Master.dbf.
 * loadIncludeTables then sets entry 0 for the open project, so ProjectPath must already be set.
 * Names are compared in ASCII upper case throughout.
 */
#include "ProjectTables.h"

#include "Configuration.h"
#include "FileAndTextHelpers.h"
#include "OpenProject.h"
#include "RunState.h"

#include <DbfTable.h>
#include <profile.h>
#include <winfs.h>

#include <algorithm>
#include <unordered_map>

namespace {

// The folders of Master.dbf's projects by upper-case name, the first row of a
// name winning; nothing when UserDir is empty or the table cannot be read.
using ProjectPaths = std::unordered_map<QString, QString, winfs::TextHash>;

ProjectPaths readProjectPaths()
{
    ProjectPaths paths;
    if (UserDir.isEmpty())
        return paths;
    const dbase::DbfTable table = dbase::DbfTable::open(UserDir, QStringLiteral("Master.dbf"));
    const int name = table.fieldIndex(QStringLiteral("NAME"));
    const int path = table.fieldIndex(QStringLiteral("PATH"));
    if (!table.isOpen() || name < 0 || path < 0)
        return paths;
    for (int record = 0; record < table.recordCount(); ++record) {
        paths.try_emplace(UpperCaseAscii(table.text(record, name)), RemoveBackslash(table.text(record, path)));
    }
    return paths;
}

} // namespace

QString GetProjectPath(const QString& projectName)
{
    // Master.dbf is read again on every call. An unknown name or an unreadable table gives an
    // empty string.
    const ProjectPaths paths = readProjectPaths();
    const auto found = paths.find(UpperCaseAscii(projectName));
    return found == paths.end() ? QString() : found->second;
}

void LoadIncludeProjects()
{
    // All three tables are cleared first, so no entry of a previous project survives, even when
    // INCLUDE.DBF is missing.
    IncludeNames.fill(QString());
    IncludePaths.fill(QString());
    IncludeAliases.fill(QString());
    const profile::ParseScope oneParse;
    // Aliases for entries 0 to 400 (keys IncludeLib0 to IncludeLib400) are read before INCLUDE.DBF
    // is checked, so entry 0's alias also comes from here.
    for (int n = 0; n < IncludeTableSize - 1; ++n) {
        IncludeAliases[n] = profile::readProfileString(
            KalvoSection, QStringLiteral("IncludeLib") + QString::number(n), QString(), IniFileName);
    }
    const QString includeFile = QStringLiteral("INCLUDE.DBF");
    if (!winfs::fileExists(ProjectPath + u'\\' + includeFile))
        return;
    const dbase::DbfTable table = dbase::DbfTable::open(ProjectPath, includeFile);
    const int name = table.fieldIndex(QStringLiteral("NAME"));
    if (!table.isOpen() || name < 0)
        return;
    // Rows past the tables' last entry are left out.
    const int count = std::min(table.recordCount(), IncludeTableSize - 1);
    // Master.dbf is read once for all of them.
    const ProjectPaths projectPaths = count > 0 ? readProjectPaths() : ProjectPaths();
    // Row k-1 goes to entry k, leaving entry 0 for the open project. With 3 rows, entries 1 to 3
    // are filled and the rest stay empty. A name missing from Master.dbf gets an empty path, and
    // an empty alias falls back to the upper-case name.
    for (int k = 1; k <= count; ++k) {
        IncludeNames[k] = UpperCaseAscii(table.text(k - 1, name));
        const auto found = projectPaths.find(IncludeNames[k]);
        IncludePaths[k] = found == projectPaths.end() ? QString() : found->second;
        if (IncludeAliases[k].isEmpty())
            IncludeAliases[k] = IncludeNames[k];
    }
}

void loadIncludeTables(const QString& name)
{
    LoadIncludeProjects();
    // Must follow LoadIncludeProjects, which clears entry 0's name and path. The alias keeps its
    // ini value when there is one, else it takes the name as given, without upper-casing.
    IncludeNames[0] = UpperCaseAscii(name);
    IncludePaths[0] = ProjectPath;
    if (IncludeAliases[0].isEmpty())
        IncludeAliases[0] = name;
}

std::optional<QStringList> readProjectNames()
{
    // std::nullopt only when Master.dbf cannot be opened; a table without a NAME field gives an
    // empty list.
    const dbase::DbfTable table = dbase::DbfTable::open(UserDir, QStringLiteral("Master.dbf"));
    if (!table.isOpen())
        return std::nullopt;
    QStringList names;
    const int name = table.fieldIndex(QStringLiteral("NAME"));
    for (int record = 0; name >= 0 && record < table.recordCount(); ++record)
        names.append(UpperCaseAscii(table.text(record, name)));
    return names;
}
