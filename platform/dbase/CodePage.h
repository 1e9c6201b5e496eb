#pragma once
// Text of a dBASE table in the code page its header names (the language
// driver byte); Windows-1252 when the byte is 0 or unknown.

#include <QByteArray>
#include <QString>

namespace dbase {

// The code page of a language driver byte, 1252 for 0 and unknown ones.
int codePageOfLanguageDriver(unsigned char languageDriver);
QString decodeText(const QByteArray& bytes, int codePage);

} // namespace dbase
