/*
 * Turns the first line of a program file into the text the lists show. NiceNames decides whether
 * that text is capitalised.
 */
#include "ProgramTitles.h"

#include "Configuration.h"
#include "ScheduleFolder.h"

#include <optional>

namespace {

QString niceName(const QString& text)
{
    return NiceNames ? CapitalizeName(text) : text;
}

} // namespace

QString ReadProgramTitle(const QString& fileName)
{
    const std::optional<QString> line = readProgramFirstLine(fileName);
    return line ? niceName(StripKindMarks(*line)) : fileName;
}

QString ReadProgramHeader(const QString& fileName)
{
    const std::optional<QString> line = readProgramFirstLine(fileName);
    return line ? niceName(*line) : fileName;
}

QString CapitalizeName(const QString& text)
{
    QString result = text;
    // Only ASCII letters change, and the first character is never lowered: "pUMP Ä" becomes "Pump
    // Ä".
    for (qsizetype i = 0; i < result.size(); ++i) {
        const char16_t c = result[i].unicode();
        if (i == 0 && c >= u'a' && c <= u'z')
            result[i] = QChar(c - u'a' + u'A');
        else if (i > 0 && c >= u'A' && c <= u'Z')
            result[i] = QChar(c - u'A' + u'a');
    }
    return result;
}
