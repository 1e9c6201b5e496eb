// The program block on a real X11 display (run under xvfb-run): one
// instance, the run modes and their windows, and the life of the main form
// inside the SCADA display window, tick by tick.
#include "AboutBox.h"
#include "application.h"
#include "demo_fixture.h"
#include "desktop.h"
#include "DisplayAttachment.h"
#include "instancelock.h"
#include "LanguageTexts.h"
#include "MainWindow.h"
#include "MessageBox.h"
#include "ProgramEditor.h"
#include "ProgramStart.h"
#include "RunState.h"
#include "ScriptedMessageSeam.h"
#include "TagUsageGraph.h"
#include "unanswered_display.h"
#include "vxdsp_process.h"

#include <QDirIterator>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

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

// Without a display (no DISPLAY, no QT_QPA_PLATFORM), or with a DISPLAY
// naming one where no X server answers, Horaxis says so in one line and ends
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
    const QString dead = unansweredDisplay();
    const struct {
        QString display, platform;
        QByteArray refusal;
    } cases[] = {
        {QString(), QString(), "DISPLAY is not set"},
        {dead, QString(), "no X server answers at DISPLAY=" + dead.toLatin1()},
        {dead, "xcb", "no X server answers at DISPLAY=" + dead.toLatin1()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.display + ' ' + c.platform).toStdString());
        m_env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        m_env.remove(QStringLiteral("DISPLAY"));
        m_env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (!c.display.isEmpty())
            m_env.insert(QStringLiteral("DISPLAY"), c.display);
        if (!c.platform.isEmpty())
            m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), c.platform);
        for (const QStringList& args : {QStringList{}, QStringList{"vexora.ini", "USINE"}}) {
            auto alone = start(args);
            ASSERT_TRUE(alone->waitForFinished(20000));
            EXPECT_EQ(alone->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(alone->exitCode(), 1);
            EXPECT_EQ(alone->readAllStandardError(), "Horaxis: needs an X display, but " + c.refusal + ".\n");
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
