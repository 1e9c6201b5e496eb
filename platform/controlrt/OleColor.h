#pragma once
// OLE colours: 0x00BBGGRR for a plain colour, or a system-colour reference
// with the top bit set and the system colour's index in the low byte
// (0x80000005 the window background, 0x80000018 the tool-tip background, ...).
// System colours are resolved against the application palette when they are
// painted, so a control follows the desktop's colours the way it did on the
// old platform. A value with other high bits, or a system index beyond the
// table, is no colour: isValidOleColor says so and setters of the constituent
// kit reject it with error 380.

#include <QColor>
#include <QMetaType>
#include <QString>

#include <optional>

namespace crt {

using OleColor = quint32;

constexpr OleColor rgb(int r, int g, int b)
{
    return OleColor(r & 0xFF) | OleColor(g & 0xFF) << 8 | OleColor(b & 0xFF) << 16;
}
constexpr bool isSystemColor(OleColor c) { return (c & 0x80000000u) != 0; }

// Indexes of the system colours (low byte of a system-colour reference).
namespace syscolor {
constexpr OleColor ScrollBars = 0x80000000, Desktop = 0x80000001, ActiveTitleBar = 0x80000002,
    InactiveTitleBar = 0x80000003, MenuBar = 0x80000004, WindowBackground = 0x80000005,
    WindowFrame = 0x80000006, MenuText = 0x80000007, WindowText = 0x80000008,
    TitleBarText = 0x80000009, ActiveBorder = 0x8000000A, InactiveBorder = 0x8000000B,
    ApplicationWorkspace = 0x8000000C, Highlight = 0x8000000D, HighlightText = 0x8000000E,
    ButtonFace = 0x8000000F, ButtonShadow = 0x80000010, GrayText = 0x80000011,
    ButtonText = 0x80000012, InactiveCaptionText = 0x80000013, ButtonHighlight = 0x80000014,
    ButtonDarkShadow = 0x80000015, ButtonLight = 0x80000016, InfoText = 0x80000017,
    InfoBackground = 0x80000018;
}

bool isValidOleColor(OleColor c);
QColor toQColor(OleColor c);         // no colour: black
OleColor fromQColor(const QColor& c);

// "&HBBGGRR", "&H80000018&" or a decimal number (negative numbers are the
// signed 32-bit form of the same bits); nullopt when the text is no colour.
std::optional<OleColor> parseOleColor(const QString& text);
QString oleColorText(OleColor c);    // "&HFF0000&", "&H80000018&"

}
