// The project picker, the about box, the information dialog and the two
// windows that are never shown.
#include "AboutBox.h"
#include "application.h"
#include "DirectoryPicker.h"
#include "LanguageTexts.h"
#include "modal_driver.h"
#include "prefix_fixture.h"
#include "ProgressWindow.h"
#include "ProjectPicker.h"
#include "RunInformation.h"
#include "RunState.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Fixture: default texts are loaded first, then five forms are created, so captions the forms take
// from the texts are the defaults.
class ProjectDialogs : public PrefixFixture {
protected:
    void SetUp() override
    {
        PrefixFixture::SetUp();
        SetDefaultTexts();
        auto& app = desktop::application();
        app.createForm(selectprojectForm);
        app.createForm(Aboutform);
        app.createForm(InfoDlg);
        app.createForm(GaugeForm);
        app.createForm(DirselectForm);
    }
    void TearDown() override
    {
        desktop::application().destroyForms();
        // Cleared so that arguments set by one test, such as a missing ini file, do not reach the
        // next.
        ProgramArguments.clear();
        PrefixFixture::TearDown();
    }
};

TEST_F(ProjectDialogs, AboutBoxShowsNameAndVersionOfTheBuild)
{
    // The label joins the title text and this version text with one space.
    EXPECT_EQ(VersionText, QStringLiteral("1.0.0 Build 0"));
    EXPECT_EQ(Aboutform->LabelAbout->text(), QStringLiteral("Gestion calendaire Vexora 1.0.0 Build 0"));
    EXPECT_EQ(Aboutform->windowTitle(), FRM_ABOUT_TITEL);
    EXPECT_EQ(Aboutform->GroupBox1->title(), FRM_ABOUT_PARAMETERS);
    EXPECT_EQ(Aboutform->Button1->text(), FRM_BTN_OK);

    // Each output starts at 9, so the zero sum after the failed call shows that all four are
    // reset.
    quint16 major = 9, minor = 9, release = 9, build = 9;
    // A file without version information gives false.
    EXPECT_FALSE(GetFileVersion(QStringLiteral("/bin/sh"), major, minor, release, build));
    EXPECT_EQ(major + minor + release + build, 0);
    // The test executable itself carries major version 1.
    EXPECT_TRUE(GetFileVersion(QCoreApplication::applicationFilePath(), major, minor, release, build));
    EXPECT_EQ(major, 1);
}

TEST_F(ProjectDialogs, InfoButtonShowsTheRunAndWhatTheConfigurationFileHoldsNow)
{
    // The ini file gives Pri and Stby folders in its [Kalvo] section, which differ from the About*
    // values set below.
    put(QStringLiteral("windows/vexora.ini"), "USER=c:\\users\r\n[Kalvo]\r\nPri=c:\\pri\\\r\nStby=d:\\stby\\\r\n");
    AboutParams = QStringLiteral(" ");
    AboutPriDir = QStringLiteral("in use pri");
    AboutStbyDir = QStringLiteral("in use stby");
    AboutSchedulerDir = QStringLiteral("c:\\proj\\Kalvo\\");
    AboutUserDir = QStringLiteral("c:\\users\\");
    AboutIniFile = QString();
    QStringList shown;
    QString caption;
    // The action reads the six edits while the dialog is up and closes it with OK. The results are
    // checked after Button3Click returns, so the action has run by then.
    whenReady([] { return InfoDlg->isVisible(); }, [&] {
        for (QLineEdit* edit : {InfoDlg->Edit1, InfoDlg->EditPri, InfoDlg->EditStby, InfoDlg->Edit4,
                                InfoDlg->Edit5, InfoDlg->Edit6})
            shown << edit->text();
        caption = InfoDlg->windowTitle();
        InfoDlg->OKBtn->click();
    });
    Aboutform->Button3Click();
    // Pri and Stby come from the ini file ("c:\\pri\\"), not from AboutPriDir ("in use pri"). The
    // other edits show the About* values unchanged, including the empty ini name.
    EXPECT_EQ(shown, QStringList({QStringLiteral(" "), QStringLiteral("c:\\pri\\"), QStringLiteral("d:\\stby\\"),
                                  QStringLiteral("c:\\proj\\Kalvo\\"), QStringLiteral("c:\\users\\"), QString()}));
    EXPECT_EQ(caption, QCoreApplication::applicationFilePath());
}

TEST_F(ProjectDialogs, InfoLeavesPriAndStbyEmptyWithoutAConfigurationFile)
{
    // With an ini file that does not exist, FormShow empties the Pri and Stby edits, including the
    // stale "x" set just before.
    ProgramArguments = {QStringLiteral("missing.ini")};
    InfoDlg->EditPri->setText(QStringLiteral("x"));
    InfoDlg->FormShow();
    EXPECT_EQ(InfoDlg->EditPri->text(), QString());
    EXPECT_EQ(InfoDlg->EditStby->text(), QString());
}

TEST_F(ProjectDialogs, ProjectPickerTakesTheClickedNameAndKeepsTheChoiceOnCancel)
{
    selectprojectForm->AddProject(QStringLiteral("SOUTH"));
    selectprojectForm->AddProject(QStringLiteral("NORTH"));
    // AddProject keeps the list sorted, so NORTH, added second, is row 0.
    EXPECT_EQ(selectprojectForm->ListBox1->item(0)->text(), QStringLiteral("NORTH"));
    selectprojectForm->ChosenProject = QStringLiteral("before");
    whenReady([] { return selectprojectForm->isVisible(); }, [] {
        QListWidget* list = selectprojectForm->ListBox1;
        // A click on row 1 selects SOUTH and sets the caption to it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        EXPECT_EQ(selectprojectForm->windowTitle(), QStringLiteral("SOUTH"));
        selectprojectForm->Annuler->click();
    });
    // Cancel rejects the dialog and leaves ChosenProject as it was.
    EXPECT_EQ(selectprojectForm->exec(), QDialog::Rejected);
    EXPECT_EQ(selectprojectForm->ChosenProject, QStringLiteral("before"));

    whenReady([] { return selectprojectForm->isVisible(); }, [] { selectprojectForm->Ok->click(); });
    // OK takes the name still selected from the first round.
    EXPECT_EQ(selectprojectForm->exec(), QDialog::Accepted);
    EXPECT_EQ(selectprojectForm->ChosenProject, QStringLiteral("SOUTH"));

    // With no selection, OK sets ChosenProject to an empty string.
    selectprojectForm->ListBox1->clearSelection();
    whenReady([] { return selectprojectForm->isVisible(); }, [] { selectprojectForm->Ok->click(); });
    selectprojectForm->exec();
    EXPECT_EQ(selectprojectForm->ChosenProject, QString());
}

TEST_F(ProjectDialogs, ProjectPickerCaptionFollowsTheArrowKeysNotTheProgram)
{
    for (const char* name : {"NORTH", "SOUTH", "WEST"})
        selectprojectForm->AddProject(QString::fromLatin1(name));
    QListWidget* list = selectprojectForm->ListBox1;
    selectprojectForm->setWindowTitle(QStringLiteral("before"));
    selectprojectForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(selectprojectForm));
    // Setting the row from code leaves the caption unchanged; only the key presses below change
    // it.
    list->setCurrentRow(0);
    EXPECT_EQ(selectprojectForm->windowTitle(), QStringLiteral("before"));
    list->setFocus();
    const struct {
        Qt::Key key;
        const char* caption;
    } steps[] = {{Qt::Key_Down, "SOUTH"}, {Qt::Key_End, "WEST"}, {Qt::Key_Up, "SOUTH"}, {Qt::Key_Home, "NORTH"}};
    for (const auto& step : steps) {
        QTest::keyClick(list, step.key);
        EXPECT_EQ(selectprojectForm->windowTitle(), QLatin1String(step.caption));
    }
    selectprojectForm->hide();
}

// A sorted list box: without regard to case, in the order of the user's locale.
TEST_F(ProjectDialogs, ProjectPickerSortsAsTheLocaleDoesWithoutRegardToCase)
{
    // The expected order is the same for the C locale and for French. "_TEST" comes first, "abc"
    // comes before "ABD" with case ignored, and the name with the non-ASCII first letter sorts
    // between "EAU" and "FOUR".
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::French, QLocale::France)}) {
        QLocale::setDefault(locale);
        selectprojectForm->ListBox1->clear();
        for (const char* name : {"Z1", "_TEST", "\xC3\x89TANG", "abc", "EAU", "FOUR", "ABD"})
            selectprojectForm->AddProject(QString::fromUtf8(name));
        QStringList shown;
        for (int i = 0; i < selectprojectForm->ListBox1->count(); ++i)
            shown << selectprojectForm->ListBox1->item(i)->text();
        EXPECT_EQ(shown, QStringList({QStringLiteral("_TEST"), QStringLiteral("abc"), QStringLiteral("ABD"),
                                      QStringLiteral("EAU"), QString::fromUtf8("\xC3\x89TANG"),
                                      QStringLiteral("FOUR"), QStringLiteral("Z1")}))
            << locale.name().toStdString();
    }
    // The default locale is restored so later tests sort as the system does.
    QLocale::setDefault(QLocale::system());
}

// The title line is shown whole, however long the language text makes it.
TEST_F(ProjectDialogs, AboutBoxWidensToItsTitleLine)
{
    // The designed text is kept to be restored at the end, since FRM_ABOUT_INFO is global.
    const QString designed = FRM_ABOUT_INFO;
    for (const QString& info : {designed, designed + QStringLiteral(" pour la supervision des stations de pompage")}) {
        FRM_ABOUT_INFO = info;
        // FormCreate is run again so the label takes the changed text before the box is shown.
        Aboutform->FormCreate();
        Aboutform->show();
        // Pending events are processed so the layout is applied before geometries are compared.
        QCoreApplication::processEvents();
        const QLabel* title = Aboutform->LabelAbout;
        EXPECT_TRUE(Aboutform->rect().contains(title->geometry())) << info.toStdString();
        // The label must be at least as wide as its text, so nothing is cut.
        EXPECT_GE(title->width(), title->fontMetrics().horizontalAdvance(title->text())) << info.toStdString();
        EXPECT_GE(Aboutform->width(), 364);
        Aboutform->hide();
    }
    FRM_ABOUT_INFO = designed;
}

TEST_F(ProjectDialogs, WindowsThatAreNeverShownAreReadyAnyway)
{
    // The gauge's only button uses the Cancel text and hides the window.
    EXPECT_EQ(GaugeForm->Button1->text(), FRM_BTN_CANCEL);
    GaugeForm->show();
    GaugeForm->Button1->click();
    EXPECT_FALSE(GaugeForm->isVisible());

    EXPECT_EQ(DirselectForm->windowTitle(), FRM_SELECTDIR_TITEL);
    // The directory picker starts on drive C: at its root, and OK takes that root as the chosen
    // folder.
    EXPECT_EQ(DirselectForm->DriveComboBox1->currentText(), QStringLiteral("C:"));
    EXPECT_EQ(DirselectForm->currentDirectory(), QStringLiteral("C:\\"));
    DirselectForm->OkClick();
    EXPECT_EQ(DirselectForm->ChosenDirectory, QStringLiteral("C:\\"));
}

} // namespace
