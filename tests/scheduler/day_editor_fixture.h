#pragma once
// The project PLANT opened in the main window on Friday 2026-07-03, with the
// programs Alpha (a.prg) and Beta (b.prg) and Friday's task "08:00 a.prg";
// the printer is a PDF file in a folder of the test's own.

#include "scada_installation_fixture.h"
#include "text_helpers.h"

#include "LanguageTexts.h"
#include "MainWindow.h"
#include "modal_driver.h"
#include "ProjectPicker.h"

#include <application.h>
#include <printing.h>

#include <QListWidget>
#include <QTemporaryDir>


class DayEditorFixture : public ScadaInstallationFixture {
protected:
    static constexpr int Friday = 5;
    const QString fridayFile = QStringLiteral("Plant/Kalvo/6Normal.Tsk");

    void SetUp() override
    {
        ScadaInstallationFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(installScada({{QStringLiteral("PLANT"), QStringLiteral("C:\\Plant\\")}}));
        writeIni();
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
        printing::setPdfOutput(QString());
        ScadaInstallationFixture::TearDown();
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
