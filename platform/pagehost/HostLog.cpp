/*
 * Writes each line as UTF-8 to standard output, flushing at once, and counts the error lines in a
 * file-level counter that is never reset.
 */
#include "HostLog.h"

#include <cstdio>

namespace pagehost {

void printLine(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

namespace {
int errors = 0;
}

int errorsPrinted()
{
    return errors;
}

void printError(const QString& subject, int number, const QString& description)
{
    // The count rises before the line is written.
    ++errors;
    printLine(QString("error %1 %2 %3").arg(subject).arg(number).arg(description));
}

}
