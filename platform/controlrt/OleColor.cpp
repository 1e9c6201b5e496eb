/*
 * Converts OLE colour values to and from QColor and text. A system reference is resolved against
 * the application palette at the moment of the call, so a palette change shows on the next paint.
 * Validation bounds a system index by the last table entry. Parsing accepts hex or decimal text,
 * and printing produces the "&H...&" form.
 */
#include "OleColor.h"

#include <QGuiApplication>
#include <QPalette>

#include <optional>

namespace crt {

namespace {

// This is the highest index systemColor maps, and isValidOleColor uses it as the table's bound.
constexpr OleColor LastSystemIndex = 0x18;

QColor systemColor(OleColor index)
{
    const QPalette p = QGuiApplication::palette();
    switch (index) {
    // Several indexes share a palette role (0x04, 0x0A and 0x0B all give Window), so the resolved
    // colour cannot tell them apart.
    case 0x00: return p.color(QPalette::Button);                          // scroll bars
    case 0x01: return p.color(QPalette::Dark);                            // desktop
    case 0x02: return p.color(QPalette::Highlight);                       // active title bar
    case 0x03: return p.color(QPalette::Inactive, QPalette::Highlight);   // inactive title bar
    case 0x04: return p.color(QPalette::Window);                          // menu bar
    case 0x05: return p.color(QPalette::Base);                            // window background
    case 0x06: return p.color(QPalette::Shadow);                          // window frame
    case 0x07: return p.color(QPalette::WindowText);                      // menu text
    case 0x08: return p.color(QPalette::Text);                            // window text
    case 0x09: return p.color(QPalette::HighlightedText);                 // title bar text
    case 0x0A: return p.color(QPalette::Window);                          // active border
    case 0x0B: return p.color(QPalette::Window);                          // inactive border
    case 0x0C: return p.color(QPalette::Mid);                             // application workspace
    case 0x0D: return p.color(QPalette::Highlight);
    case 0x0E: return p.color(QPalette::HighlightedText);
    case 0x0F: return p.color(QPalette::Button);                          // button face
    case 0x10: return p.color(QPalette::Dark);                            // button shadow
    case 0x11: return p.color(QPalette::Disabled, QPalette::Text);        // gray text
    case 0x12: return p.color(QPalette::ButtonText);
    case 0x13: return p.color(QPalette::Inactive, QPalette::HighlightedText);
    case 0x14: return p.color(QPalette::Light);                           // button highlight
    case 0x15: return p.color(QPalette::Shadow);                          // 3-D dark shadow
    case 0x16: return p.color(QPalette::Midlight);                        // 3-D light
    case 0x17: return p.color(QPalette::ToolTipText);
    case 0x18: return p.color(QPalette::ToolTipBase);
    }
    // toQColor validates before calling here, so this is reached only for an index outside the
    // switch.
    return Qt::black;
}

}

bool isValidOleColor(OleColor c)
{
    // A system reference needs bits 8 to 30 clear and a low byte of at most 0x18: 0x80000018
    // passes, while 0x80000019 and 0x80000105 fail.
    if (isSystemColor(c))
        return (c & 0x7FFFFF00u) == 0 && (c & 0xFF) <= LastSystemIndex;
    // A plain colour must have a zero top byte, so 0x01000000 is no colour.
    return (c & 0xFF000000u) == 0;
}

QColor toQColor(OleColor c)
{
    if (!isValidOleColor(c))
        return Qt::black;
    if (isSystemColor(c))
        return systemColor(c & 0xFF);
    // The low byte is red: 0x0000FF gives red and 0xFF0000 gives blue.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

OleColor fromQColor(const QColor& c)
{
    // Alpha is dropped and the result is always a plain RGB value, never a system reference.
    return rgb(c.red(), c.green(), c.blue());
}

std::optional<OleColor> parseOleColor(const QString& text)
{
    QString t = text.trimmed();
    bool ok = false;
    qint64 value = 0;
    // "&HFF&" becomes "FF", then 255; the trailing "&" is optional.
    if (t.startsWith("&H", Qt::CaseInsensitive)) {
        t = t.mid(2);
        if (t.endsWith('&'))
            t.chop(1);
        value = t.toLongLong(&ok, 16);
    } else {
        value = t.toLongLong(&ok, 10);
    }
    // The accepted range covers both the signed and unsigned 32-bit forms. Decimal -2147483624
    // becomes 0x80000018. The value is not checked with isValidOleColor here.
    if (!ok || value < -2147483648LL || value > 0xFFFFFFFFLL)
        return std::nullopt;
    return OleColor(quint32(value));
}

QString oleColorText(OleColor c)
{
    // The output is uppercase hex with no padding: 255 gives "&HFF&".
    return "&H" + QString::number(c, 16).toUpper() + "&";
}

}
