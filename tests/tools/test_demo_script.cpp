// scripts/demo.sh before it changes anything: without a display, with one
// that cannot be used (display_rows.h), or while a live Horaxis holds this
// desktop session's instance lock, it says so and ends with 1 having run at
// most the set-up (a display whose socket answers is judged after it, by the
// programs' own check) and changed nothing. It runs as a copy beside stand-ins of the set-up, the demo
// generator and the programs, which only note that they ran; the demos that
// start get the test's own X display (the test runs under xvfb-run).
#include "instancelock.h"
#include "display_rows.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

struct ScriptRun {
    int code = -1;
    QString err;
    QStringList ran;   // the stand-ins that ran, with their arguments
};

class DemoScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path() + "/checkout";
        runtime = tmp.path() + "/runtime";
        ASSERT_TRUE(QDir().mkpath(root + "/scripts") && QDir().mkpath(runtime) && QDir().mkpath(root + "/build/bin"));
        ASSERT_TRUE(QFile::copy(VX_SOURCE_DIR "/scripts/demo.sh", root + "/scripts/demo.sh"));
        standIn(root + "/scripts/setup.sh", "setup");
        for (const char* program : {"mkdemo", "Horaxis", "pagehost", "vxdsp-window"})
            standIn(root + "/build/bin/" + program, program);
        // The display check is the real one.
        ASSERT_TRUE(QFile::copy(qEnvironmentVariable("VX_TEST_BIN") + "/display-check", root + "/build/bin/display-check"));
        write(root + "/demo/wine/drive_c/Vexora/User/Master.dbf", "the running demo's");
        previousRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", previousRuntime); }

    static void write(const QString& path, const QByteArray& bytes)
    {
        ASSERT_TRUE(QDir().mkpath(path.section('/', 0, -2)));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    void standIn(const QString& path, const char* name)
    {
        write(path, QByteArray("#!/bin/sh\necho \"") + name + " $*\" >> '" + QFile::encodeName(tmp.path()) + "/ran'\n");
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // Runs the copy with the test's display, changed by `env` (a null value
    // removes a variable).
    ScriptRun demo(const QStringList& args, const std::vector<std::pair<QString, QString>>& display = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VX_BUILD_DIR", "VX_PRINTER_PDF"})
            env.remove(QString::fromLatin1(name));
        for (const auto& [name, value] : display) {
            if (value.isNull())
                env.remove(name);
            else
                env.insert(name, value);
        }
        env.insert("XDG_RUNTIME_DIR", runtime);
        QFile::remove(tmp.path() + "/ran");
        QProcess process;
        process.setProcessEnvironment(env);
        process.start("bash", QStringList{root + "/scripts/demo.sh"} + args);
        ScriptRun run;
        if (!process.waitForFinished(60000))
            return run;
        run.code = process.exitCode();
        run.err = QString::fromLocal8Bit(process.readAllStandardError());
        QFile ran(tmp.path() + "/ran");
        if (ran.open(QIODevice::ReadOnly))
            run.ran = QString::fromLocal8Bit(ran.readAll()).split('\n', Qt::SkipEmptyParts);
        return run;
    }
    // Every entry of the demo folder with its bytes.
    QStringList demoFolder() const
    {
        QStringList entries;
        QDirIterator it(root + "/demo", QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            entries.append(it.filePath() + (file.open(QIODevice::ReadOnly) ? " = " + file.readAll() : QByteArray()));
        }
        entries.sort();
        return entries;
    }

    QTemporaryDir tmp;
    QString root;
    QString runtime;
    QByteArray previousRuntime;
};

TEST_F(DemoScript, WithoutADisplayThatAnswersItSaysSoBeforeSettingAnythingUp)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY"));
    const QStringList before = demoFolder();
    DeadDisplays displays;
    ASSERT_TRUE(displays.ready());
    std::vector<DisplayRow> rows = displays.rows();
    rows.push_back({"no display", {{"DISPLAY", QString()}, {"WAYLAND_DISPLAY", QString()}}, "DISPLAY is not set",
                    "neither DISPLAY nor WAYLAND_DISPLAY is set"});
    for (const DisplayRow& row : rows) {
        for (const QStringList& args : {QStringList{}, QStringList{"--vxdsp"}, QStringList{"vexora.ini", "USINE"},
                                        QStringList{"recipe"}, QStringList{"meter"}}) {
            SCOPED_TRACE((row.what + " " + args.join(' ')).toStdString());
            const ScriptRun run = demo(args, row.env);
            EXPECT_EQ(run.code, 1);
            const bool host = args.value(0) == "recipe" || args.value(0) == "meter";
            const QString needs = host ? "pagehost needs a display" : "Horaxis needs an X display";
            EXPECT_EQ(run.err.toStdString(),
                      ("demo.sh: no display: " + needs + ", but " + (host ? row.any : row.xOnly) + ".\n").toStdString());
            // What the socket check cannot see is found after the set-up.
            EXPECT_TRUE(run.ran.isEmpty() || run.ran == QStringList{"setup "}) << run.ran.join('\n').toStdString();
        }
        // The usage needs no display.
        const ScriptRun help = demo({"--help"}, row.env);
        EXPECT_EQ(help.code, 0) << help.err.toStdString();
        EXPECT_EQ(help.ran, QStringList());
    }
    EXPECT_EQ(demoFolder().join('\n').toStdString(), before.join('\n').toStdString());
    // On the test's display the demo is remade and started.
    const ScriptRun started = demo({"vexora.ini", "USINE"});
    EXPECT_EQ(started.code, 0) << started.err.toStdString();
    EXPECT_EQ(started.ran.join('\n').toStdString(),
              ("setup \nmkdemo " + root + "/demo/wine\nHoraxis vexora.ini USINE").toStdString());
}

// A live Horaxis of this session stops the Horaxis demos before set-up; a
// lock whose holder is gone does not, nor does a lock stop the controls' demos.
TEST_F(DemoScript, ALiveHoraxisOfThisSessionStopsItALockLeftByADeadOneDoesNot)
{
    const QStringList before = demoFolder();
    {
        const auto running = desktop::lockInstance("Horaxis");
        ASSERT_TRUE(running);
        for (const QStringList& args : {QStringList{}, QStringList{"vexora.ini", "USINE", "PrgSelect"}, QStringList{"--vxdsp"}}) {
            SCOPED_TRACE(args.join(' ').toStdString());
            const ScriptRun run = demo(args);
            EXPECT_EQ(run.code, 1);
            EXPECT_EQ(run.err.toStdString(), "demo.sh: Horaxis already runs in this desktop session; close it first (nothing was changed).\n");
            EXPECT_EQ(run.ran, QStringList());
            EXPECT_EQ(demoFolder().join('\n').toStdString(), before.join('\n').toStdString());
        }
        const ScriptRun meter = demo({"meter"});
        EXPECT_EQ(meter.code, 0) << meter.err.toStdString();
        EXPECT_EQ(meter.ran.value(0), "setup ");
    }
    // A holder that ended without freeing its lock.
    const pid_t holder = ::fork();
    if (holder == 0) {
        const auto lock = desktop::lockInstance("Horaxis");
        ::_exit(lock ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(QFile::exists(desktop::instanceLockPath("Horaxis")));
    const ScriptRun run = demo({"vexora.ini", "USINE", "PrgSelect"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.ran.join('\n').toStdString(),
              ("setup \nmkdemo " + root + "/demo/wine\nHoraxis vexora.ini USINE PrgSelect").toStdString());
}

} // namespace
