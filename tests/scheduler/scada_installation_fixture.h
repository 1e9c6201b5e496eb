#pragma once
// The SCADA installation the main window starts up on, on the drive of a
// SchedulerFolderFixture: run mode 0 with no project open, the configuration
// file "vexora.ini" named on the command line and written to the Windows
// folder, and the project table Master.dbf in C:\Vexora\User. The owned forms
// are destroyed after each test.

#include "MainWindow.h"
#include "SchedulerFolderFixture.h"
#include "text_helpers.h"

#include "DbfWriter.h"
#include "LanguageTexts.h"

#include <application.h>

#include <QDir>
#include <QStringList>

#include <vector>

class ScadaInstallationFixture : public SchedulerFolderFixture {
protected:
    // Sets up the installation with Master.dbf listing the projects (name,
    // Windows path); call it with ASSERT_NO_FATAL_FAILURE.
    void installScada(const std::vector<QStringList>& projects)
    {
        SetDefaultTexts();
        RunMode = 0;
        FixedProjectMode = false;
        ProjectOpen = false;
        StartUpPending = false;
        ProgramArguments = {QStringLiteral("vexora.ini")};
        demogen::DbfContent master;
        master.fields = {{"NAME", 'C', 12}, {"PATH", 'C', 60}};
        master.rows = projects;
        ASSERT_TRUE(QDir().mkpath(disk(QStringLiteral("Vexora/User"))));
        ASSERT_TRUE(demogen::writeDbf(QStringLiteral("C:\\Vexora\\User\\Master.dbf"), master));
    }

    void TearDown() override
    {
        desktop::application().destroyForms();
        SchedulerFolderFixture::TearDown();
    }

    // The configuration file's lines, written by writeIni.
    QStringList ini = {QStringLiteral("USER=C:\\Vexora\\User\\"), QStringLiteral("[Kalvo]")};

    void writeIni()
    {
        writeBytes(QStringLiteral("windows/vexora.ini"), crlf(ini));
    }
};
