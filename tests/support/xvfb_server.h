#pragma once
// An X server of a test's own, on a free display that Xvfb picks itself;
// killed with the object.
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

class XvfbServer {
public:
    explicit XvfbServer(const QStringList& args) { start(args); }
    ~XvfbServer()
    {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", empty when the server did not start.
    QString display() const { return m_display; }

private:
    // Xvfb writes the number of the display it took to the pipe.
    void start(const QStringList& args)
    {
        int pipe[2];
        ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
        ::fcntl(pipe[1], F_SETFD, 0);   // Xvfb inherits the end it writes to
        m_server.setProgram(QStringLiteral("Xvfb"));
        m_server.setArguments(QStringList{"-displayfd", QString::number(pipe[1]), "-nolisten", "tcp"} + args);
        m_server.setStandardOutputFile(QProcess::nullDevice());
        m_server.setStandardErrorFile(QProcess::nullDevice());
        m_server.start();
        ::close(pipe[1]);
        QByteArray number;
        char c;
        while (::read(pipe[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(pipe[0]);
        ASSERT_FALSE(number.isEmpty()) << "Xvfb did not start";
        m_display = ':' + QString::fromLatin1(number);
    }

    QProcess m_server;
    QString m_display;
};
