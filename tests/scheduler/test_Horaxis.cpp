// The program block on a real X11 display (run under xvfb-run): one
// instance, the run modes and their windows, and the life of the main form
// inside the SCADA display window, tick by tick.
#include "AboutBox.h"
#include "application.h"
#include "demo_fixture.h"
#include "desktop.h"
#include "DialogSeam.h"
#include "DisplayAttachment.h"
#include "instancelock.h"
#include "LanguageTexts.h"
#include "MainWindow.h"
#include "MessageBox.h"
#include "modal_driver.h"
#include "ProgramEditor.h"
#include "ProgramStart.h"
#include "RunState.h"
#include "ScriptedMessageSeam.h"
#include "TagUsageGraph.h"
#include "display_rows.h"
#include "vxdsp_process.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QListWidget>
#include <QLockFile>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>

namespace {

class ProgramBlock : public DemoFixture {
protected:
    void SetUp() override
    {
        DemoFixture::SetUp();
        SetDefaultTexts();
    }
    void TearDown() override
    {
        desktop::application().destroyForms();
        desktop::application().setTitle(QString());
        desktop::application().setTaskbarButtonVisible(true);
        RunMode = 0;
        IniFileName.clear();
        CurrentParentWindow = InitialParentWindow = 0;
        SearchModeActive = false;
        SearchModeDir.clear();
        SearchModeTag.clear();
        ProjectOpen = false;
        ReadOnlyMode = false;
        DemoFixture::TearDown();
    }

    // The demo project, opened by the first tick without a question.
    const QStringList usine = {QStringLiteral("vexora.ini"), QStringLiteral("USINE")};

    // One tick of the main window's timer, as the message loop would run it.
    static void tick() { TimeSchedulerForm->Timer1Timer(); }

    ScriptedMessageSeam messages;
};

TEST_F(ProgramBlock, SearchWithAWrongNumberOfArgumentsEndsAtOnce)
{
    for (const QStringList& args : {QStringList{"search"}, QStringList{"search", "C:\\p\\Kalvo"},
                                    QStringList{"search", "C:\\p\\Kalvo", "TAG", "more"}}) {
        EXPECT_FALSE(StartProgram(args)) << args.join(' ').toStdString();
        EXPECT_EQ(desktop::application().mainForm(), nullptr);
    }
}

TEST_F(ProgramBlock, CommandLineChoosesTheRunMode)
{
    struct Case {
        QStringList args;
        int runMode;
        QString iniFileName;
    };
    const std::vector<Case> cases = {
        {{}, 0, "vexora.ini"},
        {{"vexora.ini", "NORTH"}, 0, "vexora.ini"},
        {{"Search", "C:\\p\\Kalvo", "TAG"}, 0, "Search"},
        {{"vexora.ini", "NORTH", "PrgSelect"}, 1, "vexora.ini"},
        {{"vexora.ini", "NORTH", "prgselect"}, 0, "vexora.ini"},
        {{"search", "C:\\p\\Kalvo", "TAG"}, 2, ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(StartProgram(c.args)) << c.args.join(' ').toStdString();
        EXPECT_EQ(RunMode, c.runMode) << c.args.join(' ').toStdString();
        EXPECT_EQ(IniFileName, c.iniFileName);
        QWidget* const mains[] = {TimeSchedulerForm, PRGForm, GraphForm};
        EXPECT_EQ(desktop::application().mainForm(), mains[c.runMode]);
        EXPECT_FALSE(mains[c.runMode]->isVisible());
        desktop::application().destroyForms();
        IniFileName.clear();
    }
}

TEST_F(ProgramBlock, SearchModeShowsTheGraphOnItsOwnTimer)
{
    ASSERT_TRUE(StartProgram({"search", "C:\\Vexora\\Projects\\NORTH\\Kalvo", "PUMP1"}));
    EXPECT_TRUE(SearchModeActive);
    EXPECT_EQ(SearchModeTag, QStringLiteral("PUMP1"));
    EXPECT_EQ(desktop::application().title(), QStringLiteral("Vexora Time Scheduler"));
    EXPECT_EQ(TimeSchedulerForm, nullptr);
    EXPECT_NE(Aboutform, nullptr);
    EXPECT_TRUE(GraphForm->Timer1->isActive());
    GraphForm->Timer1Timer();
    EXPECT_TRUE(GraphForm->isVisible());

    VxDspProcess vxdsp;
    GraphForm->Timer1Timer();
    EXPECT_EQ(desktop::parentWindow(GraphForm), vxdsp.window());
}

TEST_F(ProgramBlock, ProgramSelectionKeepsTheMainWindowHidden)
{
    ASSERT_TRUE(StartProgram({"vexora.ini", "USINE", "PrgSelect"}));
    tick();
    EXPECT_TRUE(PRGForm->isVisible());
    EXPECT_FALSE(TimeSchedulerForm->isVisible());
    EXPECT_TRUE(TimeSchedulerForm->Timer1->isActive());
}

TEST_F(ProgramBlock, MainWindowAppearsOnTheFirstTickAndLivesInALaterDisplayWindow)
{
    ASSERT_TRUE(StartProgram(usine));
    EXPECT_FALSE(TimeSchedulerForm->isVisible());
    EXPECT_TRUE(TimeSchedulerForm->Timer1->isActive());
    EXPECT_EQ(TimeSchedulerForm->Timer1->interval(), 1000);

    tick();
    EXPECT_TRUE(TimeSchedulerForm->isVisible());
    EXPECT_EQ(TimeSchedulerForm->windowTitle(), QStringLiteral("Gestion calendaire Vexora"));
    EXPECT_EQ(desktop::parentWindow(TimeSchedulerForm), 0u);
    EXPECT_EQ(TimeSchedulerForm->Timer1->interval(), 3000);
    // The task-bar button is hidden from the start, and hidden again on
    // every tick while a display window exists.
    EXPECT_FALSE(desktop::application().taskbarButtonVisible());
    desktop::application().setTaskbarButtonVisible(true);
    tick();
    EXPECT_EQ(desktop::parentWindow(TimeSchedulerForm), 0u);
    EXPECT_TRUE(desktop::application().taskbarButtonVisible());

    VxDspProcess vxdsp;
    tick();
    EXPECT_EQ(desktop::parentWindow(TimeSchedulerForm), vxdsp.window());
    EXPECT_EQ(CurrentParentWindow, vxdsp.window());
    EXPECT_FALSE(desktop::application().taskbarButtonVisible());
    EXPECT_FALSE(desktop::application().terminated());

    vxdsp.stop();
    ASSERT_TRUE(waitUntil([&] { return desktop::findWindowByClass(VxDspClass) == 0; }));
    tick();
    EXPECT_TRUE(desktop::application().terminated());
    EXPECT_EQ(CurrentParentWindow, 0u);
    EXPECT_EQ(desktop::parentWindow(TimeSchedulerForm), 0u);
    EXPECT_TRUE(messages.asked.empty());
}

TEST_F(ProgramBlock, NothingChangesWhileTheAboutBoxIsOpen)
{
    ASSERT_TRUE(StartProgram(usine));
    VxDspProcess vxdsp;
    tick();
    ASSERT_EQ(desktop::parentWindow(TimeSchedulerForm), vxdsp.window());
    Aboutform->show();
    vxdsp.stop();
    ASSERT_TRUE(waitUntil([&] { return desktop::findWindowByClass(VxDspClass) == 0; }));
    tick();
    tick();
    EXPECT_FALSE(desktop::application().terminated());
    EXPECT_EQ(CurrentParentWindow, vxdsp.window());
    EXPECT_TRUE(TimeSchedulerForm->Timer1->isActive());

    Aboutform->hide();
    tick();
    EXPECT_TRUE(desktop::application().terminated());
}

TEST_F(ProgramBlock, LossOfTheDisplayWindowWritesTheProgramListUnlessReadOnly)
{
    for (bool readOnly : {false, true}) {
        ASSERT_TRUE(StartProgram(usine));
        tick();
        ASSERT_TRUE(ProjectOpen);
        ReadOnlyMode = readOnly;
        const QString list = SchedulerDir + QStringLiteral("KalvoPrg.lst");
        winfs::removeFile(list);
        VxDspProcess vxdsp;
        tick();
        vxdsp.stop();
        ASSERT_TRUE(waitUntil([&] { return desktop::findWindowByClass(VxDspClass) == 0; }));
        tick();
        EXPECT_TRUE(desktop::application().terminated());
        EXPECT_EQ(winfs::fileExists(list), !readOnly) << "read-only " << readOnly;
        EXPECT_TRUE(messages.asked.empty());
        desktop::application().destroyForms();
    }
}

class FailingStartUp : public TTimeSchedulerForm {
public:
    void StartUp() override { throw std::runtime_error("disk gone"); }
};

TEST_F(ProgramBlock, TimerRunsAgainAfterAStartUpError)
{
    FailingStartUp form;
    form.Timer1->start();
    form.Timer1Timer();
    EXPECT_TRUE(form.Timer1->isActive());
    EXPECT_EQ(form.Timer1->interval(), 3000);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked.front().message, QStringLiteral("disk gone"));
}

// --- ending the run ---------------------------------------------------------

// Runs the program's message loop until the run ends; false when it had not
// ended after the given time.
bool runEnds(int milliseconds = 6000)
{
    bool late = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&late] {
        late = true;
        QCoreApplication::quit();
    });
    guard.start(milliseconds);
    QApplication::exec();
    return !late;
}

// The window manager's close request, as the close box sends it.
void sendCloseRequest(QWidget* window)
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(c), 0);
    const auto atom = [c](const char* name) {
        xcb_intern_atom_reply_t* reply
            = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return result;
    };
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window->winId());
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, message.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    // A connection closed at once may lose what it sent: wait for a reply.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
}

// Answers every platform box with a click on its OK button once it is shown
// in its own message loop, and keeps the texts shown.
class PlatformBoxAnswers : public QObject {
public:
    PlatformBoxAnswers() { qApp->installEventFilter(this); }
    ~PlatformBoxAnswers() override { qApp->removeEventFilter(this); }

    QStringList shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            shown << box->text();
            const QPointer<QMessageBox> open(box);
            whenReady([open] { return !open || open->isVisible(); }, [open] {
                if (open)
                    QTest::mouseClick(open->button(QMessageBox::Ok), Qt::LeftButton);
            });
        }
        return false;
    }
};

// Every file under a folder with its content.
std::map<QString, QByteArray> filesUnder(const QString& dir)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        files[file.fileName()] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
    }
    return files;
}

class EndOfRun : public ProgramBlock {
protected:
    void SetUp() override
    {
        ProgramBlock::SetUp();
        // Horaxis ends its run itself, not when its last window goes.
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void TearDown() override
    {
        QApplication::setQuitOnLastWindowClosed(true);
        ProgramBlock::TearDown();
    }
};

// A close whose program list cannot be written: the error box, a real modal
// box with its own message loop, shows once, and its OK ends the run in
// every run mode. A folder at the list's name stops the write also for root.
// The loss of the display window the main form lives in writes the list on
// its tick, returns the form to the desktop and ends the run without closing
// it, so nothing writes the list a second time.
TEST_F(EndOfRun, AProgramListThatCannotBeWrittenIsSaidOnceAndTheCloseStillEndsTheRun)
{
    DialogSeam dialogs;
    MessageSeam* const recorder = installMessageSeam(&dialogs);
    const auto restore = qScopeGuard([recorder] { installMessageSeam(recorder); });
    const QStringList programSelection = usine + QStringList{QStringLiteral("PrgSelect")};
    std::optional<VxDspProcess> display;
    const auto loseTheDisplay = [&display] {
        display->stop();
        ASSERT_TRUE(waitUntil([] { return desktop::findWindowByClass(VxDspClass) == 0; }));
        tick();
    };
    const struct {
        const char* way;
        QStringList args;
        std::function<void()> close;
        bool inDisplay = false;
    } ways[] = {
        {"Quit by its keys", usine,
         [] {
             QTest::keyClick(TimeSchedulerForm, Qt::Key_P, Qt::AltModifier);
             whenReady([] { return TimeSchedulerForm->PopupMenu_1->isVisible(); },
                       [] { QTest::keyClick(TimeSchedulerForm->PopupMenu_1, Qt::Key_Q); });
         }},
        {"close box", usine, [] { sendCloseRequest(TimeSchedulerForm); }},
        {"close box in program selection", programSelection, [] { sendCloseRequest(PRGForm); }},
        {"display window lost", usine, loseTheDisplay, true},
        {"display window lost in program selection", programSelection, loseTheDisplay, true},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        ASSERT_TRUE(StartProgram(w.args));
        tick();
        ASSERT_TRUE(ProjectOpen);
        QWidget* const main = desktop::application().mainForm();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        if (w.inDisplay) {
            display.emplace();
            tick();
            ASSERT_EQ(desktop::parentWindow(main), display->window());
        }
        const QString list = SchedulerDir + QStringLiteral("KalvoPrg.lst");
        const QString disk = winfs::mapPath(list);
        QFile::remove(disk);
        ASSERT_TRUE(QDir().mkpath(disk));
        const QString folder = winfs::mapPath(SchedulerDir);
        const auto before = filesUnder(folder);

        PlatformBoxAnswers boxes;
        QTimer::singleShot(0, w.close);
        EXPECT_TRUE(runEnds());
        EXPECT_TRUE(desktop::application().terminated());
        // Back on the desktop, the form is left to the end of the process.
        EXPECT_EQ(main->isVisible(), w.inDisplay);
        EXPECT_EQ(desktop::parentWindow(main), 0u);
        EXPECT_EQ(boxes.shown.join(u'|').toStdString(), (QStringLiteral("I/O error: ") + list).toStdString());
        EXPECT_EQ(filesUnder(folder), before);
        EXPECT_TRUE(QFileInfo(disk).isDir());
        EXPECT_TRUE(messages.asked.empty());
        desktop::application().destroyForms();
        display.reset();
        QDir(disk).removeRecursively();
    }
}

// In program selection the program editor is the main form: a close that
// meets the attachment tick before the loop runs again still ends the run,
// the program list written.
TEST_F(EndOfRun, ClosingTheProgramEditorJustBeforeATickEndsTheProgramSelection)
{
    const struct {
        const char* way;
        std::function<void()> close;
    } ways[] = {
        {"close box", [] { PRGForm->close(); }},
        {"Esc", [] { QTest::keyClick(PRGForm->ListBoxPRG, Qt::Key_Escape); }},
        {"close button", [] { QTest::mouseClick(PRGForm->Button1, Qt::LeftButton); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        ASSERT_TRUE(StartProgram(usine + QStringList{QStringLiteral("PrgSelect")}));
        tick();
        ASSERT_TRUE(ProjectOpen);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(PRGForm));
        const QString list = winfs::mapPath(SchedulerDir + QStringLiteral("KalvoPrg.lst"));
        QFile::remove(list);
        QTimer::singleShot(0, [&w] {
            w.close();
            tick();
        });
        EXPECT_TRUE(runEnds());
        EXPECT_TRUE(desktop::application().terminated());
        EXPECT_FALSE(PRGForm->isVisible());
        EXPECT_TRUE(QFile::exists(list));
        EXPECT_TRUE(messages.asked.empty());
        desktop::application().destroyForms();
    }
}

// The real program, started as a process of its own.
class HoraxisProcess : public DemoFixture {
protected:
    void SetUp() override
    {
        DemoFixture::SetUp();
        ASSERT_TRUE(m_runtime.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.insert(QStringLiteral("WINEPREFIX"), prefix);
        m_env = env;
    }

    std::unique_ptr<QProcess> start(const QStringList& args)
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(m_env);
        process->start(qEnvironmentVariable("VX_TEST_BIN") + QStringLiteral("/Horaxis"), args);
        return process;
    }
    QString lockPath() const { return m_runtime.filePath(QStringLiteral("Horaxis.lock")); }

    QTemporaryDir m_runtime;
    QProcessEnvironment m_env;
};

TEST_F(HoraxisProcess, SecondInstanceEndsAtOnceAlsoWhenTheFirstRunsLong)
{
    auto first = start({});
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(lockPath()); }));
    // The lock looks as if the first had run for over a minute.
    QFile lock(lockPath());
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-120), QFileDevice::FileModificationTime));
    lock.close();

    auto second = start({});
    ASSERT_TRUE(second->waitForFinished(20000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);
    first->terminate();
    first->waitForFinished(20000);
}

// Without a display (no DISPLAY, no QT_QPA_PLATFORM), or with one that
// cannot be used (display_rows.h), Horaxis says why in one line and ends
// with 1, after its single-instance check and before it touches the
// installation: a second start still ends silently with 0.
TEST_F(HoraxisProcess, WithoutADisplayThatAnswersItSaysSoInOneLineAndEndsWithOne)
{
    const auto snapshot = [&] {
        QStringList entries;
        QDirIterator it(prefix, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            entries.append(it.filePath() + (file.open(QIODevice::ReadOnly) ? " = " + file.readAll() : QByteArray()));
        }
        entries.sort();
        return entries;
    };
    const QStringList before = snapshot();
    DeadDisplays displays;
    ASSERT_TRUE(displays.ready());
    std::vector<DisplayRow> rows = displays.rows();
    const QString dead = unansweredDisplay();
    rows.push_back({"no display", {{"DISPLAY", QString()}, {"WAYLAND_DISPLAY", QString()}}, "DISPLAY is not set", QString()});
    rows.push_back({"no server for xcb", {{"DISPLAY", dead}, {"WAYLAND_DISPLAY", QString()}, {"QT_QPA_PLATFORM", "xcb"}},
                    "no X server answers at DISPLAY=" + dead, QString()});
    const QProcessEnvironment base = m_env;
    for (const DisplayRow& row : rows) {
        SCOPED_TRACE(row.what.toStdString());
        m_env = base;
        m_env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        for (const auto& [name, value] : row.env) {
            if (value.isNull())
                m_env.remove(name);
            else
                m_env.insert(name, value);
        }
        for (const QStringList& args : {QStringList{}, QStringList{"vexora.ini", "USINE"}}) {
            auto alone = start(args);
            ASSERT_TRUE(alone->waitForFinished(20000));
            EXPECT_EQ(alone->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(alone->exitCode(), 1);
            EXPECT_EQ(alone->readAllStandardError().toStdString(),
                      ("Horaxis: needs an X display, but " + row.xOnly + ".\n").toStdString());
            EXPECT_EQ(alone->readAllStandardOutput(), "");
        }
    }
    EXPECT_EQ(snapshot().join('\n').toStdString(), before.join('\n').toStdString());
    QLockFile running(lockPath());
    ASSERT_TRUE(running.tryLock(0));
    auto second = start({});
    ASSERT_TRUE(second->waitForFinished(20000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(second->readAllStandardError(), "");
}

TEST_F(HoraxisProcess, SearchWithAWrongNumberOfArgumentsEndsWithZero)
{
    auto process = start({QStringLiteral("search"), QStringLiteral("C:\\Vexora\\Projects\\NORTH\\Kalvo")});
    ASSERT_TRUE(process->waitForFinished(20000));
    EXPECT_EQ(process->exitCode(), 0);
    EXPECT_FALSE(QFile::exists(lockPath()));
}

} // namespace
