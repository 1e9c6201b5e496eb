#pragma once
// Runs the built pagehost as a process on the offscreen platform, with its
// registry file and working folder in a test's temporary folder.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace pagehostrun {

inline QString bin(const QString& file)
{
    return qEnvironmentVariable("VX_TEST_BIN") + u'/' + file;
}

struct HostRun {
    int code = -1;
    QStringList out;   // stdout lines, empty ones left out
    QString err;
};

// `env` adds or overrides variables of the host's environment; a null value
// removes one.
inline HostRun run(const QTemporaryDir& dir, const QStringList& args, const QString& input = QString(),
                   const std::vector<std::pair<QString, QString>>& env = {})
{
    QProcess p;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VX_CONTROL_REGISTRY"), dir.filePath(QStringLiteral("controls.reg")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const auto& [name, value] : env) {
        if (value.isNull())
            environment.remove(name);
        else
            environment.insert(name, value);
    }
    p.setProcessEnvironment(environment);
    p.setWorkingDirectory(dir.path());
    p.start(bin(QStringLiteral("pagehost")), args);
    p.write(input.toUtf8());
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000));
    HostRun r;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace pagehostrun
