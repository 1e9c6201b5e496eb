#pragma once
// The displays on which no window can be shown, one table for every program
// that checks its display (pagehost, Horaxis, vxdsp-window, display-check
// and demo.sh): no server, a screen the server does not have, a server that
// refuses the connection, values that are no display name, and DISPLAY unset
// beside a WAYLAND_DISPLAY. Each row sets or removes the variables of a
// program's environment and holds the line the program gives for it.
//
// DeadDisplays starts an X server of its own for the rows that need one
// answering (on a free display it picks itself), which takes only clients
// holding its cookie, and a socket that answers as a Wayland server would.
#include "unanswered_display.h"
#include "xvfb_server.h"

#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "displaycheck.h"

struct DisplayRow {
    QString what;
    std::vector<std::pair<QString, QString>> env;   // a null value removes the variable
    QString xOnly;   // the line of a program that shows on X only
    QString any;     // the line of one that takes a Wayland display too
};

class DeadDisplays {
public:
    DeadDisplays()
    {
        if (!m_dir.isValid())
            return;
        // A cookie for every display number and host (family "wild").
        QByteArray cookie(16, '\0');
        for (char& byte : cookie)
            byte = char(QRandomGenerator::global()->bounded(256));
        const auto field = [](const QByteArray& bytes) {
            QByteArray length(2, '\0');
            length[0] = char(bytes.size() >> 8);
            length[1] = char(bytes.size() & 0xff);
            return length + bytes;
        };
        write(cookiePath(), QByteArray("\xff\xff", 2) + field({}) + field({}) + field("MIT-MAGIC-COOKIE-1")
                                + field(cookie));
        write(emptyPath(), {});
        m_server = std::make_unique<XvfbServer>(
            QStringList{"-auth", cookiePath(), "-screen", "0", "320x240x24"});
        m_display = m_server->display();
        startWaylandSocket();
    }
    ~DeadDisplays()
    {
        if (m_wayland >= 0)
            ::close(m_wayland);
    }
    DeadDisplays(const DeadDisplays&) = delete;
    DeadDisplays& operator=(const DeadDisplays&) = delete;

    bool ready() const { return !m_display.isEmpty() && m_wayland >= 0; }

    std::vector<DisplayRow> rows() const
    {
        const QString dead = unansweredDisplay();
        const QString noScreen = m_display + QStringLiteral(".7");
        const QString gone = m_dir.filePath(QStringLiteral("wayland-gone"));
        const QString live = m_dir.filePath(QStringLiteral("wayland-live"));
        const auto x = [](const QString& display, const QString& authority = QString()) {
            return std::vector<std::pair<QString, QString>>{
                {"DISPLAY", display}, {"XAUTHORITY", authority}, {"WAYLAND_DISPLAY", QString()}};
        };
        const auto wayland = [](const QString& name) {
            return std::vector<std::pair<QString, QString>>{{"DISPLAY", QString()}, {"WAYLAND_DISPLAY", name}};
        };
        const QString refused = QStringLiteral("the X server at DISPLAY=%1 refused the connection "
                                               "(Authorization required, but no authorization protocol specified)")
                                        .arg(m_display);
        std::vector<DisplayRow> rows = {
            {"no server", x(dead), "no X server answers at DISPLAY=" + dead, QString()},
            {"no such screen", x(noScreen, cookiePath()), "the X server at DISPLAY=" + noScreen + " has no screen 7",
             QString()},
            {"refused", x(m_display, emptyPath()), refused, QString()},
            {"garbage", x("garbage"), "DISPLAY=garbage is no X display name", QString()},
            {"no number", x(":abc"), "DISPLAY=:abc is no X display name", QString()},
            {"Wayland, no server", wayland(gone), "DISPLAY is not set",
             "DISPLAY is not set and no Wayland server answers at WAYLAND_DISPLAY=" + gone},
        };
        // Where Qt's Wayland platform is installed, the socket is no stand-in.
        if (!desktop::hasWaylandPlatform())
            rows.push_back({"Wayland, no platform", wayland(live), "DISPLAY is not set",
                            "DISPLAY is not set and Qt's Wayland platform, needed for WAYLAND_DISPLAY=" + live
                                + ", is not installed"});
        for (DisplayRow& row : rows) {
            if (row.any.isEmpty())
                row.any = row.xOnly;
        }
        return rows;
    }

    // The display of the server, for the rows' variables with its cookie.
    QString display() const { return m_display; }
    QString cookiePath() const { return m_dir.filePath(QStringLiteral("cookie")); }

private:
    QString emptyPath() const { return m_dir.filePath(QStringLiteral("no-cookie")); }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    void startWaylandSocket()
    {
        const QByteArray path = QFile::encodeName(m_dir.filePath(QStringLiteral("wayland-live")));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(size_t(path.size()), sizeof address.sun_path);
        std::copy(path.begin(), path.end(), address.sun_path);
        m_wayland = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(m_wayland, 0);
        ASSERT_EQ(::bind(m_wayland, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::listen(m_wayland, 16), 0);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<XvfbServer> m_server;
    QString m_display;
    int m_wayland = -1;
};
