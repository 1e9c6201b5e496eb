/*
 * Each delimiter and the text's end close a field; GetToken("a;;b", ";", 3) passes "a" and "" and
 * returns "b".
 */
#include "FieldSplit.h"

QString GetToken(const QString& text, const QString& delimiters, quint8 index)
{
    if (index == 0)
        return QString();
    int field = 1;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !delimiters.contains(text[i]))
            continue;
        if (field == index)
            return text.mid(start, i - start);
        ++field;
        start = i + 1;
    }
    return QString();
}
