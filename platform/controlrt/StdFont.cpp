/*
 * Creates, copies, changes and compares standard font objects. Every setter goes through assign,
 * which emits changed only when a value really differs, so holders repaint once per real change.
 * Face substitution is registered to run at application startup.
 */
#include "StdFont.h"

#include "DesignedFonts.h"
#include "RuntimeError.h"

#include <QCoreApplication>

namespace crt {

namespace {

// Fonts of the controls and their pages name the designed faces; every
// process that loads the runtime draws them in their stand-ins.
void substituteDesignedFonts()
{
    fonts::substituteDesignedFonts();
}
// Registered to run when the QCoreApplication is constructed.
Q_COREAPP_STARTUP_FUNCTION(substituteDesignedFonts)

}

FontRef StdFont::create(const QString& name, double size, bool bold)
{
    FontRef f(new StdFont);
    f->m_name = name;
    f->m_size = size;
    f->m_weight = bold ? 700 : 400;
    return f;
}

FontRef StdFont::fromQFont(const QFont& font)
{
    FontRef f(new StdFont);
    f->m_name = font.family();
    // pointSizeF is -1 for a font sized in pixels, and such a font gets the default 8.25 points.
    // The charset is not taken from the QFont and stays 0.
    f->m_size = font.pointSizeF() > 0 ? font.pointSizeF() : 8.25;
    f->m_weight = font.bold() ? 700 : 400;
    f->m_italic = font.italic();
    f->m_underline = font.underline();
    f->m_strikethrough = font.strikeOut();
    return f;
}

FontRef StdFont::clone() const
{
    // The clone is a new object with the same attributes and no listeners, so changing it notifies
    // no holder of the original.
    FontRef f(new StdFont);
    f->m_name = m_name;
    f->m_size = m_size;
    f->m_weight = m_weight;
    f->m_charset = m_charset;
    f->m_italic = m_italic;
    f->m_underline = m_underline;
    f->m_strikethrough = m_strikethrough;
    return f;
}

template <class T>
void StdFont::assign(T& member, const T& value)
{
    if (member == value)
        return;
    member = value;
    emit changed();
}

void StdFont::setName(const QString& name) { assign(m_name, name); }

bool StdFont::takesSize(double size)
{
    return size > 0 && size <= 2160;
}

void StdFont::setSize(double size)
{
    // A refused size throws before assign, so the old size stays and changed is not emitted.
    if (!takesSize(size))
        throw RuntimeError(err::InvalidPropertyValue);
    assign(m_size, size);
}

// bold() tests for a weight of at least 600, so setWeight(600) also reads as bold, while
// setBold(false) sets 400.
void StdFont::setBold(bool bold) { assign(m_weight, qint16(bold ? 700 : 400)); }
void StdFont::setWeight(qint16 weight) { assign(m_weight, weight); }
void StdFont::setItalic(bool on) { assign(m_italic, on); }
void StdFont::setUnderline(bool on) { assign(m_underline, on); }
void StdFont::setStrikethrough(bool on) { assign(m_strikethrough, on); }
void StdFont::setCharset(qint16 charset) { assign(m_charset, charset); }

QFont StdFont::qfont() const
{
    QFont f(m_name);
    f.setPointSizeF(m_size);
    // The weight is clamped to the 1..1000 range QFont takes, so a weight of 0 becomes 1.
    f.setWeight(QFont::Weight(qBound(1, int(m_weight), 1000)));
    f.setItalic(m_italic);
    f.setUnderline(m_underline);
    f.setStrikeOut(m_strikethrough);
    return f;
}

bool StdFont::sameAs(const StdFont& o) const
{
    // Names compare without regard to case, and sizes compare within qFuzzyCompare's relative
    // tolerance.
    return m_name.compare(o.m_name, Qt::CaseInsensitive) == 0 && qFuzzyCompare(m_size, o.m_size)
        && m_weight == o.m_weight && m_charset == o.m_charset && m_italic == o.m_italic
        && m_underline == o.m_underline && m_strikethrough == o.m_strikethrough;
}

QString StdFont::describe() const
{
    // Size 8.25 with weight 700 gives the name followed by "8.25 Bold".
    QString text = QString("%1 %2").arg(m_name).arg(m_size);
    if (bold())
        text += " Bold";
    if (m_italic)
        text += " Italic";
    if (m_underline)
        text += " Underline";
    if (m_strikethrough)
        text += " Strikethrough";
    return text;
}

bool sameFont(const FontRef& a, const FontRef& b)
{
    // Two empty references are equal; one empty and one set are not.
    if (!a || !b)
        return !a && !b;
    return a == b || a->sameAs(*b);
}

}
