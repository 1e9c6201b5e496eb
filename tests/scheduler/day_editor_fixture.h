#pragma once
// The project PLANT opened in the main window on Friday 2026-07-03, with the
// programs Alpha (a.prg) and Beta (b.prg) and Friday's task "08:00 a.prg";
// the printer is a PDF file in a folder of the test's own.

#include "SchedulerFolderFixture.h"

#include "DbfWriter.h"
#include "Main1.h"
#include "localise.h"
#include "modal_driver.h"
#include "Unit2.h"

#include <application.h>
#include <printing.h>

#include <QListWidget>
#include <QTemporaryDir>

inline QByteArray crlf(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

class DayEditorFixture : public SchedulerFolderFixture {
protected:
    static constexpr int Friday = 5;
    const QString fridayFile = QStringLiteral("Plant/Kalvo/6Normal.Tsk");

    void SetUp() override
    {
        SchedulerFolderFixture::SetUp();
        SetDefaultTexts();
        RunMode = 0;
        FixedProjectMode = false;
        ProjectOpen = false;
        StartUpPending = false;
        ProgramArguments = {QStringLiteral("vexora.ini")};
        demogen::DbfContent master;
        master.fields = {{"NAME", 'C', 12}, {"PATH", 'C', 60}};
        master.rows = {{QStringLiteral("PLANT"), QStringLiteral("C:\\Plant\\")}};
        ASSERT_TRUE(QDir().mkpath(disk(QStringLiteral("Vexora/User"))));
        ASSERT_TRUE(demogen::writeDbf(QStringLiteral("C:\\Vexora\\User\\Master.dbf"), master));
        writeBytes(QStringLiteral("windows/vexora.ini"),
                   crlf({QStringLiteral("USER=C:\\Vexora\\User\\"), QStringLiteral("[Kalvo]")}));
        writeBytes(QStringLiteral("Plant/Kalvo/a.prg"), crlf({QStringLiteral("Alpha")}));
        writeBytes(QStringLiteral("Plant/Kalvo/b.prg"), crlf({QStringLiteral("Beta")}));
        writeBytes(fridayFile, crlf({QStringLiteral("08:00\ta.prg")}));
        ASSERT_TRUE(printerDir.isValid());
        pdf = printerDir.filePath(QStringLiteral("printer.pdf"));
        printing::setPdfOutput(pdf);

        TTimeSchedulerForm* form = desktop::application().createForm(TimeSchedulerForm);
        whenReady([] { return selectprojectForm && selectprojectForm->isVisible(); }, [] {
            selectprojectForm->ListBox1->setCurrentRow(0);
            selectprojectForm->OkClick();
        });
        form->StartUp();
        ASSERT_TRUE(ProjectOpen);
        ASSERT_EQ(SelectedDay, Friday);
        boxes.asked.clear();
    }

    void TearDown() override
    {
        desktop::application().destroyForms();
        printing::setPdfOutput(QString());
        SchedulerFolderFixture::TearDown();
    }

    static TaskRow row(const QString& time) { return DayEditorRows[std::size_t(TimeToRow(time))]; }

    // The yes/no questions asked so far.
    std::vector<AskedBox> questions() const
    {
        std::vector<AskedBox> result;
        for (const AskedBox& box : boxes.asked) {
            if (box.kind == AskedBox::YesNo)
                result.push_back(box);
        }
        return result;
    }

    QTemporaryDir printerDir;
    QString pdf;
};
