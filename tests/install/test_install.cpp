// The build installed into a fresh prefix works from there, outside the
// checkout and without LD_LIBRARY_PATH: every installed file finds the
// libraries it needs in the prefix, pagehost prints its usage, registers the
// installed meter library and runs a script that creates a meter.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Outcome of a child process. code stays -1 when the process times out or does not exit normally.
struct ProcessRun {
    int code = -1;
    QString out, err;
};

// Starts program in folder with env, writes input to its stdin and closes the channel, so a
// program reading to end of input can finish. It waits up to 120 s; on timeout it returns -1 with
// empty output.
ProcessRun run(const QString& program, const QStringList& args, const QProcessEnvironment& env, const QString& folder,
        const QByteArray& input = QByteArray())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    process.start(program, args);
    process.write(input);
    process.closeWriteChannel();
    ProcessRun result;
    if (!process.waitForFinished(120000))
        return result;
    result.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

TEST(Install, TheInstalledSuiteRunsFromItsPrefix)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // The temporary folder must lie outside the source tree, so nothing can be found through the
    // checkout.
    ASSERT_FALSE(tmp.path().startsWith(VX_SOURCE_DIR "/"));
    // The prefix contains a space, so paths with blanks are exercised.
    const QString prefix = tmp.filePath("opt/vexora tools");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("LD_LIBRARY_PATH");
    const ProcessRun install = run(VX_CMAKE_COMMAND, {"--install", VX_BUILD_DIR, "--prefix", prefix}, env, tmp.path());
    ASSERT_EQ(install.code, 0) << install.out.toStdString() << install.err.toStdString();

    const QStringList installed{"bin/Horaxis", "bin/pagehost", "bin/mkdemo", "bin/vxdsp-window",
                                "lib/libcontrolrt.so", "lib/libDialvo.so", "lib/libMixora.so"};
    for (const QString& file : installed) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(QFile::exists(prefix + '/' + file));
        // ldd must run, find every dependency and resolve none of them from the build folder.
        const ProcessRun ldd = run("ldd", {prefix + '/' + file}, env, tmp.path());
        ASSERT_EQ(ldd.code, 0) << ldd.err.toStdString();
        EXPECT_FALSE(ldd.out.contains("not found")) << ldd.out.toStdString();
        EXPECT_FALSE(ldd.out.contains(VX_BUILD_DIR)) << ldd.out.toStdString();
        // Where libcontrolrt.so is a dependency, it must resolve to the installed copy. Canonical
        // paths are compared so that symlinks are followed.
        const QRegularExpressionMatch runtime = QRegularExpression("libcontrolrt\\.so => (.*) \\(").match(ldd.out);
        if (runtime.hasMatch()) {
            EXPECT_EQ(QFileInfo(runtime.captured(1)).canonicalFilePath().toStdString(),
                      QFileInfo(prefix + "/lib/libcontrolrt.so").canonicalFilePath().toStdString());
        } else {
            // Only these files may lack a libcontrolrt dependency; pagehost and the two meter
            // libraries must link it.
            EXPECT_TRUE(file == "bin/Horaxis" || file == "bin/mkdemo" || file == "bin/vxdsp-window"
                        || file == "lib/libcontrolrt.so");
        }
    }

    // As a user on a station: the registry file in the user's configuration.
    const QString home = tmp.filePath("home");
    // The runtime folder gets owner-only permissions, as Qt expects of XDG_RUNTIME_DIR.
    ASSERT_TRUE(QDir().mkpath(home) && QDir().mkpath(tmp.filePath("runtime")));
    ASSERT_TRUE(QFile::setPermissions(tmp.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    env.insert("XDG_RUNTIME_DIR", tmp.filePath("runtime"));
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    // With VX_CONTROL_REGISTRY removed, the registry must land under XDG_CONFIG_HOME, which is
    // checked below at vexora/controls.reg.
    env.remove("VX_CONTROL_REGISTRY");
    // The offscreen platform lets pagehost run without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    const QString pagehost = prefix + "/bin/pagehost";
    const ProcessRun help = run(pagehost, {"--help"}, env, home);
    EXPECT_EQ(help.code, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.startsWith("usage: pagehost")) << help.out.toStdString();
    const ProcessRun reg = run(pagehost, {"register", prefix + "/lib/libDialvo.so"}, env, home);
    ASSERT_EQ(reg.code, 0) << reg.err.toStdString();
    QFile registry(home + "/.config/vexora/controls.reg");
    ASSERT_TRUE(registry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(registry.readAll().contains((prefix + "/lib/libDialvo.so").toUtf8()));
    // "-" makes pagehost read the script from stdin. The script creates Tank1 from the
    // just-registered library and reads its Value, which must print as 0.
    const ProcessRun script = run(pagehost, {"--script", "-"}, env, home,
                           "new Tank1 Dialvo.RuroVizur 0 0 2160 1860\nget Tank1.Value\n");
    EXPECT_EQ(script.code, 0) << script.err.toStdString();
    EXPECT_FALSE(script.err.contains("error")) << script.err.toStdString();
    EXPECT_TRUE(script.out.contains("Tank1.Value = 0")) << script.out.toStdString();
}

} // namespace
