// Text helpers of the scheduler tests: UTF-8 literals, and lines as the bytes
// of a SCADA text file (Windows-1252, CR LF).
#pragma once

#include <winfs.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

inline QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

inline QByteArray crlf(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += winfs::encode1252(line) + "\r\n";
    return bytes;
}
