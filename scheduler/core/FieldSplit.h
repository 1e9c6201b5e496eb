#pragma once
// Field splitting of delimited lines.

#include <QString>
#include <QtGlobal>

// Field number index (from 1) of text, where every character of delimiters
// ends a field: two delimiters in a row make an empty field, a leading one
// makes field 1 empty. Empty for index 0 or past the last field.
QString GetToken(const QString& text, const QString& delimiters, quint8 index);
