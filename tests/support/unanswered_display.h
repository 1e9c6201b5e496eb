#pragma once
// An X display name on which no server answers, for tests of a DISPLAY that
// names no running server: the first number from a random start with no
// socket under /tmp/.X11-unix, no lock file of an X server and no abstract
// socket of that name.
#include <QFile>
#include <QRandomGenerator>
#include <QString>

inline QString unansweredDisplay()
{
    QFile sockets(QStringLiteral("/proc/net/unix"));
    const QByteArray open = sockets.open(QIODevice::ReadOnly) ? sockets.readAll() : QByteArray();
    const int start = 300 + QRandomGenerator::global()->bounded(600);
    for (int n = start;; ++n) {
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
        if (QFile::exists(socket) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))
            || open.contains(" @" + socket.toLatin1() + '\n'))
            continue;
        return QStringLiteral(":%1").arg(n);
    }
}
