#include "prglist.h"

#include "Main1.h"
#include "ScheduleFiles.h"

#include <winfs.h>

#include <optional>

bool NiceNames = false;

namespace {

std::optional<QString> readFirstLine(const QString& fileName)
{
    if (!ScheduleFiles::isPlainProgramFileName(fileName))
        return std::nullopt;
    const winfs::TextLines file = winfs::readTextLines(SchedulerDir + fileName);
    if (file.status != winfs::ReadStatus::Ok)
        return std::nullopt;
    return file.lines.value(0);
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
        const char16_t c = result[i].unicode();
        if (i == 0 && c >= u'a' && c <= u'z')
            result[i] = QChar(c - u'a' + u'A');
        else if (i > 0 && c >= u'A' && c <= u'Z')
            result[i] = QChar(c - u'A' + u'a');
    }
    return result;
}
