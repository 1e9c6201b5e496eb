#pragma once
// Text of a dBASE table in the code page its header names (the language
// driver byte); Windows-1252 when the byte is 0 or unknown.

#include <QByteArray>
#include <QString>

#include <optional>

namespace dbase {

// The code page of a language driver byte, 1252 for 0 and unknown ones.
int codePageOfLanguageDriver(unsigned char languageDriver);
QString decodeText(const QByteArray& bytes, int codePage);
// The text in the code page; nullopt when a character has no byte there.
std::optional<QByteArray> encodeText(const QString& text, int codePage);
// Whether every byte of the code page is a character of its own, ASCII at
// 0x00..0x7F: comparing bytes then compares the decoded texts.
bool isByteExactCodePage(int codePage);

} // namespace dbase
