// Every designed text of the scheduler's windows shows whole: each window
// created at start in each run mode (and in read-only mode), the tag picker in
// each of its modes, and the self-sizing message and yes/no boxes.
#include "AboutBox.h"
#include "application.h"
#include "CalendarEditor.h"
#include "DateTimePicker.h"
#include "DayEditor.h"
#include "DayPrintPreview.h"
#include "demo_fixture.h"
#include "DirectoryPicker.h"
#include "InputBox.h"
#include "LanguageTexts.h"
#include "MainWindow.h"
#include "MessageBox.h"
#include "modal_driver.h"
#include "OverridesEditor.h"
#include "ProgramEditor.h"
#include "ProgramPicker.h"
#include "ProgramStart.h"
#include "ProgressWindow.h"
#include "ProjectPicker.h"
#include "profile.h"
#include "RunInformation.h"
#include "RunState.h"
#include "ScriptedMessageSeam.h"
#include "TagPicker.h"
#include "TagUsageGraph.h"
#include "TargetDayPicker.h"
#include "whole_text.h"
#include "YesNoDialog.h"

#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>

#include <functional>

namespace {

void expectWhole(QWidget* window, const QString& name, const wholetext::Options& options)
{
    wholetext::keepGrab(window, name);
    // Each fault cutTexts reports becomes a separate non-fatal failure prefixed with the window's
    // name, so one run lists every cut text.
    for (const QString& fault : wholetext::cutTexts(window, options))
        ADD_FAILURE() << name.toStdString() << ": " << fault.toStdString();
}

// What each window shows that is data rather than a designed text.
wholetext::Options optionsFor(QWidget* window)
{
    // Each widget put in data is paired with a note of what it holds.
    wholetext::Options o;
    if (window == TimeSchedulerForm) {
        o.data.insert(TimeSchedulerForm->Label2, QStringLiteral("the open project's path"));
        for (QLabel* panel : TimeSchedulerForm->StatusPanels)
            o.data.insert(panel, QStringLiteral("date, time, project and state"));
        for (QToolButton* menu : {TimeSchedulerForm->Projet1, TimeSchedulerForm->Configuration1,
                                  TimeSchedulerForm->Rechercher1})
            o.systemFont.insert(menu, QStringLiteral("the menu bar takes the system's menu font"));
    } else if (window == GraphForm) {
        // The value axis draws its ticks at its right edge; the scale's
        // numbers stand on it, left of them.
        o.drawnPart.insert(GraphForm->Image3, QRect(25, 0, 6, GraphForm->Image3->height()));
        o.data.insert(GraphForm->Label1, QStringLiteral("the tag's name, or the search's outcome with it"));
    } else if (window == DirselectForm) {
        o.data.insert(DirselectForm->DriveComboBox1, QStringLiteral("the drives"));
        o.data.insert(DirselectForm->Label1, QStringLiteral("the chosen folder's path"));
    } else if (window == SearchTagForm) {
        o.data.insert(SearchTagForm->IncludeComboBox, QStringLiteral("the include projects' names"));
    } else if (window == PrgEditForm) {
        o.data.insert(PrgEditForm->Label2, QStringLiteral("the day's name"));
    } else if (window == InputForm) {
        o.data.insert(InputForm->InputLabel, QStringLiteral("the caller's prompt"));
    } else if (window == EnregsousForm) {
        o.data.insert(EnregsousForm->Label1, QStringLiteral("the caller's prompt"));
        o.data.insert(EnregsousForm->ComboBox1, QStringLiteral("a day name"));
    }
    return o;
}

class WholeTexts : public DemoFixture {
protected:
    void SetUp() override
    {
        DemoFixture::SetUp();
        SetDefaultTexts();
    }
    void TearDown() override
    {
        // Forms are destroyed first, then each global the tests change is reset, so the next test
        // starts from the default program state.
        desktop::application().destroyForms();
        RunMode = 0;
        IniFileName.clear();
        SearchModeActive = false;
        ProjectOpen = false;
        ReadOnlyMode = false;
        DemoFixture::TearDown();
    }

    // Shows each window, as the program would, and checks it.
    void checkWindows(const QString& mode, const std::vector<std::pair<const char*, QWidget*>>& windows)
    {
        for (const auto& [name, window] : windows) {
            ASSERT_NE(window, nullptr) << name;
            // Whether the window was already visible is noted, so that only a window this check
            // showed is hidden again.
            const bool shown = window->isVisible();
            window->show();
            // Events are processed so the window is laid out and painted before its texts are
            // checked.
            QApplication::processEvents();
            expectWhole(window, mode + u'-' + QLatin1String(name), optionsFor(window));
            // Every page of a page control.
            for (QTabWidget* pages : window->findChildren<QTabWidget*>()) {
                const int shownPage = pages->currentIndex();
                for (int i = 0; i < pages->count(); ++i) {
                    // The page already shown was checked with the window. Each other page is
                    // checked under its index as a name, and the shown page is restored
                    // afterwards.
                    if (i == shownPage)
                        continue;
                    pages->setCurrentIndex(i);
                    QApplication::processEvents();
                    expectWhole(window, mode + u'-' + QLatin1String(name) + u'-' + QString::number(i),
                                optionsFor(window));
                }
                pages->setCurrentIndex(shownPage);
            }
            if (!shown)
                window->hide();
        }
    }

    ScriptedMessageSeam messages;
};

TEST_F(WholeTexts, WindowsOfEachRunMode)
{
    // Three modes start with the ini file and the project USINE, and prgselect adds PrgSelect.
    // Search instead gives a folder and a tag.
    const QStringList usine = {QStringLiteral("vexora.ini"), QStringLiteral("USINE")};
    struct Mode {
        const char* name;
        QStringList args;
        bool readOnly;
    };
    const Mode modes[] = {
        {"normal", usine, false},
        {"readonly", usine, true},
        {"prgselect", usine + QStringList{QStringLiteral("PrgSelect")}, false},
        {"search", {QStringLiteral("search"), QStringLiteral("C:\\Vexora\\Projects\\USINE\\Kalvo"), QStringLiteral("PUMP1")}, false},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        // The ReadOnly key of section Kalvo is written before each start: 1 for readonly and 0 for
        // the others. ReadOnlyMode is checked against it after the start.
        ASSERT_TRUE(profile::writeProfileString(QStringLiteral("Kalvo"), QStringLiteral("ReadOnly"),
                                                m.readOnly ? QStringLiteral("1") : QStringLiteral("0"),
                                                QStringLiteral("vexora.ini")));
        ASSERT_TRUE(StartProgram(m.args));
        // When the start leaves RunMode at 2, the graph window's timer is fired and only these six
        // windows are checked.
        if (RunMode == 2) {
            GraphForm->Timer1Timer();
            checkWindows(QLatin1String(m.name), {{"GraphForm", GraphForm}, {"TDGPrevForm", TDGPrevForm},
                                                 {"PrgEditForm", PrgEditForm}, {"DateTimePickForm", DateTimePickForm},
                                                 {"DerogationForm", DerogationForm}, {"Aboutform", Aboutform}});
        } else {
            // Firing the main window's timer must open the project before any window is checked.
            TimeSchedulerForm->Timer1Timer();
            ASSERT_TRUE(ProjectOpen);
            ASSERT_EQ(ReadOnlyMode, m.readOnly);
            std::vector<std::pair<const char*, QWidget*>> windows = {
                {"PRGForm", PRGForm},
                {"PrgEditForm", PrgEditForm},
                {"TDGPrevForm", TDGPrevForm},
                {"selectprojectForm", selectprojectForm},
                {"CalenderForm", CalenderForm},
                {"PrglistForm", PrglistForm},
                {"EnregsousForm", EnregsousForm},
                {"GraphForm", GraphForm},
                {"GaugeForm", GaugeForm},
                {"InputForm", InputForm},
                {"DirselectForm", DirselectForm},
                {"Aboutform", Aboutform},
                {"InfoDlg", InfoDlg},
                {"DerogationForm", DerogationForm},
                {"DateTimePickForm", DateTimePickForm},
            };
            // Only RunMode 0 puts the main window first in the list.
            if (RunMode == 0)
                windows.insert(windows.begin(), {"TimeSchedulerForm", TimeSchedulerForm});
            checkWindows(QLatin1String(m.name), windows);
        }
        // The forms, the ini name and the open project are cleared between modes, so each
        // StartProgram begins from nothing.
        desktop::application().destroyForms();
        IniFileName.clear();
        ProjectOpen = false;
    }
}

TEST_F(WholeTexts, TagPickerInEachMode)
{
    ASSERT_TRUE(StartProgram({QStringLiteral("vexora.ini"), QStringLiteral("USINE")}));
    TimeSchedulerForm->Timer1Timer();
    ASSERT_TRUE(ProjectOpen);
    // Modes 1 to 5 are each checked once with a single choice, and mode 5 also with multiple
    // choice: six pickers in all.
    for (int mode = 1; mode <= 5; ++mode) {
        for (bool multiple : {false, true}) {
            if (multiple && mode != 5)
                continue;
            const QString name = QStringLiteral("tagpicker-mode%1%2").arg(mode).arg(multiple ? "-multiple" : "");
            bool checked = false;
            // SelectTag runs the picker and does not return until it is closed, so the check and
            // the reject are queued for when it is visible. checked then proves it appeared.
            whenReady([] { return SearchTagForm->isVisible(); }, [&] {
                QApplication::processEvents();
                expectWhole(SearchTagForm, name, optionsFor(SearchTagForm));
                checked = true;
                SearchTagForm->reject();
            });
            QString value = QStringLiteral("1");
            QString result;
            // Only mode and multiple vary between rounds; the caption, value and other arguments
            // stay the same.
            SelectTag(QStringLiteral("Affecter Valeur"), QString(), value, QString(), mode, multiple, result);
            EXPECT_TRUE(checked) << name.toStdString();
        }
    }
}

// The boxes size themselves to their message: the message is checked too.
TEST_F(WholeTexts, MessageAndYesNoBoxesWithAShortAndALongMessage)
{
    const QString longMessage =
        QStringLiteral("Le fichier de programmes ne peut pas être écrit: le dossier de l'ordonnanceur est "
                       "plein ou protégé en écriture, vérifiez le disque.");
    for (const QString& message : {QStringLiteral("Ok ?"), longMessage}) {
        // Messages under 10 characters count as short, so "Ok ?" is short and the long message
        // long, and each grab gets its own name.
        const QString size = message.size() < 10 ? QStringLiteral("short") : QStringLiteral("long");
        bool checked = false;
        // Each box is checked while open and then closed, the yes/no box by reject and the message
        // box by accept, so that the call after it returns.
        whenReady([] { return YesNoDialog && YesNoDialog->isVisible(); }, [&] {
            expectWhole(YesNoDialog, QStringLiteral("yesno-") + size, {});
            checked = true;
            YesNoDialog->reject();
        });
        TYesNoDialog::ask(FRM_KALVO_TITEL, message, 0, 1, FRM_BTN_CANCEL, FRM_BTN_OK);
        EXPECT_TRUE(checked);

        checked = false;
        whenReady([] { return MsgBoxDialog && MsgBoxDialog->isVisible(); }, [&] {
            expectWhole(MsgBoxDialog, QStringLiteral("message-") + size, {});
            checked = true;
            MsgBoxDialog->accept();
        });
        TMsgBoxDialog::showMessage(FRM_KALVO_TITEL, message, 10);
        EXPECT_TRUE(checked);
    }
}

} // namespace
