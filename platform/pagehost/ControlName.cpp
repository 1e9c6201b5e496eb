/*
 * Checks control names and renders text for reports one code point at a time. forEachCodePoint
 * pairs surrogates, and hiddenOrBlank decides which characters count as unseen.
 */
#include "ControlName.h"

#include <QChar>

namespace pagehost {

namespace {

// The code points of the text, an unpaired surrogate as itself.
template <class F>
void forEachCodePoint(const QString& text, F f)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A high surrogate is joined only to a following low one. A lone surrogate reaches f as
        // its own value, which categorises as Other_Surrogate.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (!f(c))
            return;
    }
}

bool hiddenOrBlank(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return QChar::isSpace(c);
    }
}

}

bool isControlName(const QString& name)
{
    bool fits = !name.isEmpty();
    forEachCodePoint(name, [&fits](char32_t c) {
        // The walk stops at the first character that does not fit, leaving fits false. An empty
        // name is never walked and stays false.
        fits = !hiddenOrBlank(c) && c != '.' && c != '"';
        return fits;
    });
    return fits;
}

QString readableText(const QString& text, qsizetype length)
{
    QString out;
    forEachCodePoint(text, [&](char32_t c) {
        // The limit is checked before each character and counts UTF-16 units already written.
        // Length 3 with "abcd" gives "abc…", and a <U+XXXX> form can take the output past the
        // limit by one piece.
        if (out.size() >= length) {
            out += QChar(0x2026);
            return false;
        }
        // A plain space stays as it is. Other hidden characters show in upper-case hex of at least
        // four digits, such as <U+00A0>.
        if (c != ' ' && hiddenOrBlank(c))
            out += QStringLiteral("<U+%1>").arg(QString::number(uint(c), 16).toUpper().rightJustified(4, u'0'));
        else
            out += QString::fromUcs4(&c, 1);
        return true;
    });
    return out;
}

}
