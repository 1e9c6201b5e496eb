#pragma once
// The SCADA side's project tables: Master.dbf in UserDir (every project's
// name and folder) and the open project's INCLUDE.DBF (its include projects),
// read into the include tables of OpenProject. Main thread only.

#include <QString>
#include <QStringList>

#include <optional>

// The folder of a project by its name in Master.dbf (without regard to ASCII
// case, the first row of a name winning); empty when it is not there.
QString GetProjectPath(const QString& projectName);
// The include tables of the open project from its INCLUDE.DBF, with the
// [Kalvo] IncludeLib<n> aliases of the configuration file.
void LoadIncludeProjects();
// LoadIncludeProjects, then entry 0 of the include tables for the open
// project of that name (ProjectPath; the name itself as alias when the
// configuration gives none).
void loadIncludeTables(const QString& name);
// The project names of Master.dbf in UserDir, upper-cased, in file order;
// nothing when the table cannot be opened.
std::optional<QStringList> readProjectNames();
