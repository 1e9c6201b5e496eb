#pragma once
// A throwaway Windows drive C (a Wine prefix in a temporary folder) holding the
// project "C:\Plant" with its scheduler folder, the configuration file's Windows
// folder and the log folder; the scheduler's globals reset to an open project
// with the seven weekdays in the day list; the clock and the message boxes in
// the test's hands. The current folder is an empty folder of its own.

#include "clockseam.h"
#include "Configuration.h"
#include "DayTypes.h"
#include "OpenProject.h"
#include "ProgramList.h"
#include "ProgramTitles.h"
#include "ProjectTables.h"
#include "Redundancy.h"
#include "RunState.h"
#include "ScriptedMessageSeam.h"
#include "TaskLists.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class SchedulerFolderFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_prefix.isValid());
        qputenv("WINEPREFIX", m_prefix.path().toLocal8Bit());
        qunsetenv("WINDIR");
        for (const char* dir : {"windows", "Plant/Kalvo", "Vexora/data", "cwd"})
            ASSERT_TRUE(QDir().mkpath(disk(QString::fromLatin1(dir))));
        m_previousCurrent = QDir::currentPath();
        QDir::setCurrent(disk(QStringLiteral("cwd")));

        IniFileName = QStringLiteral("vexora.ini");
        ReadOnlyMode = false;
        NiceNames = false;
        SchedulerDir = QStringLiteral("C:\\Plant\\Kalvo\\");
        ProjectPath = QStringLiteral("C:\\Plant");
        UserDir.clear();
        PriDir.clear();
        StbyDir.clear();
        PriDirValid = false;
        StbyDirValid = false;
        DayIndexMap = {0, 1, 2, 3, 4, 5, 6};
        DayListItems = {QStringLiteral("Dimanche"), QStringLiteral("Lundi"), QStringLiteral("Mardi"),
                        QStringLiteral("Mercredi"), QStringLiteral("Jeudi"), QStringLiteral("Vendredi"),
                        QStringLiteral("Samedi")};
        DayListItemIndex = 0;
        SelectedDay = 0;
        ProgramList.clear();
        ResetDayEditor();
        ClearTaskGrid();
        TaskView = {};
    }

    void TearDown() override { QDir::setCurrent(m_previousCurrent); }

    // The Linux path of a path on drive C, given with "/" and without "C:".
    QString disk(const QString& path) const
    {
        return m_prefix.path() + QStringLiteral("/dosdevices/c:/") + path;
    }

    void writeBytes(const QString& path, const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(disk(path)).path());
        QFile file(disk(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QByteArray readBytes(const QString& path) const
    {
        QFile file(disk(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool exists(const QString& path) const { return QFile::exists(disk(path)); }

    // The files of a folder on drive C, by name.
    QStringList entries(const QString& dir) const
    {
        return QDir(disk(dir)).entryList(QDir::Files, QDir::Name);
    }

    // The include table lists the open project alone, as PLANT.
    static void includeOnlyTheProject()
    {
        IncludeNames.fill(QString());
        IncludePaths.fill(QString());
        IncludeAliases.fill(QString());
        IncludeNames[0] = QStringLiteral("PLANT");
        IncludeAliases[0] = QStringLiteral("PLANT");
        IncludePaths[0] = ProjectPath;
    }

    ScriptedMessageSeam boxes;
    seams::TestClock clock{QDateTime(QDate(2026, 7, 3), QTime(9, 5, 7))};

private:
    QTemporaryDir m_prefix;
    QString m_previousCurrent;
};
