/*
 * Turns the first line of a program file in the scheduler folder into a title or a header.
 * ReadProgramTitle drops the % and $ marks, ReadProgramHeader keeps them, and both pass the text
 * through CapitalizeName when NiceNames is set. A name refused by isPlainProgramFileName, a
 * missing file, or an open or read error gives back the file name instead.
 */
#include "prglist.h"

#include "Main1.h"
#include "ScheduleFiles.h"

#include <winfs.h>

#include <QFile>

#include <optional>

bool NiceNames = false;

namespace {

// Only the first line is read: the program lists read every program's title.
std::optional<QString> readFirstLine(const QString& fileName)
{
    if (!ScheduleFiles::isPlainProgramFileName(fileName) || !winfs::fileExists(SchedulerDir + fileName))
        return std::nullopt;
    QFile file(winfs::mapPath(SchedulerDir + fileName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray line = file.readLine();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    // Only the line end is cut: "\r\n" by two characters, "\n" by one; a last line without a line
    // end stays whole.
    if (line.endsWith('\n'))
        line.chop(line.endsWith("\r\n") ? 2 : 1);
    return winfs::decode1252(line);
}

QString niceName(const QString& text)
{
    return NiceNames ? CapitalizeName(text) : text;
}

} // namespace

QString ReadProgramTitle(const QString& fileName)
{
    const std::optional<QString> line = readFirstLine(fileName);
    return line ? niceName(StripKindMarks(*line)) : fileName;
}

QString ReadProgramHeader(const QString& fileName)
{
    const std::optional<QString> line = readFirstLine(fileName);
    return line ? niceName(*line) : fileName;
}

QString StripKindMarks(const QString& text)
{
    QString result = text;
    result.remove(u'%');
    result.remove(u'$');
    return result;
}

QString CapitalizeName(const QString& text)
{
    QString result = text;
    for (qsizetype i = 0; i < result.size(); ++i) {
        // E.g. "pOMPE N2" becomes "Pompe n2".
        const char16_t c = result[i].unicode();
        if (i == 0 && c >= u'a' && c <= u'z')
            result[i] = QChar(c - u'a' + u'A');
        else if (i > 0 && c >= u'A' && c <= u'Z')
            result[i] = QChar(c - u'A' + u'a');
    }
    return result;
}
