#pragma once
// Content of a demo SCADA project: its tag table, include table and scheduler
// folder. Tests build their fixtures with the same functions.

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace demogen {

struct Tag {
    QString name;
    QString comment;
    QString engUnits;
    QString type;
    QString unit;
};

// `count` tags cycling through every TYPE, with accented names and comments.
std::vector<Tag> demoTags(int count);
// VARIABLE.DBF (NAME, COMMENT, ENG_UNITS, TYPE, UNIT), Windows-1252 with its mark.
bool writeVariableTable(const QString& windowsPath, const std::vector<Tag>& tags);
// INCLUDE.DBF (NAME).
bool writeIncludeTable(const QString& windowsPath, const QStringList& names);

struct ScheduleOptions {
    QDate month = QDate::currentDate();           // the month definition written
    QString shortDateFormat = QStringLiteral("dd/MM/yyyy");   // dates of the override lists
};

struct TextFile {
    QString name;
    QStringList lines;
};

// The files of a scheduler folder: programs of the three kinds, weekday and
// special-day task files, jour.lst, the month definition and both override lists.
std::vector<TextFile> schedulerFiles(const ScheduleOptions& options);
// Writes them (CR LF, Windows-1252) into the folder, created when missing.
bool writeSchedulerFolder(const QString& windowsDir, const ScheduleOptions& options);

struct ProjectOptions {
    int tagCount = 300;
    QStringList includes;        // project names for INCLUDE.DBF; none: no table
    ScheduleOptions schedule;
    bool withScheduler = true;   // the "Kalvo" folder
};

// VARIABLE.DBF, INCLUDE.DBF and Kalvo\ in the project folder (created when missing).
bool writeProject(const QString& windowsDir, const ProjectOptions& options);

} // namespace demogen
