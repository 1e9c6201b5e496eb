#pragma once
// pagehost's output: one line per event, notification, message box, result
// or error, written to standard output and flushed at once, so a test or a
// user reading the pipe sees each line as it happens.

#include <QString>

namespace pagehost {

void printLine(const QString& line);
void printError(const QString& subject, int number, const QString& description);
// How many error lines were printed (a script that printed one failed).
int errorsPrinted();

}
