/*
 * Each setter validates its value, throws a runtime error when it is out of range, stores it and
 * requests a repaint. paint draws the background, then the border, then the caption, from the
 * stored values.
 */
#include "Label.h"

#include "RuntimeError.h"
#include "Twips.h"

#include <QPainter>

namespace crt {

void checkColor(OleColor c)
{
    if (!isValidOleColor(c))
        throw RuntimeError(err::InvalidPropertyValue);
}

Label::Label(QWidget* host) : WindowlessControl(host)
{
    // Each label starts with its own font, so paint can dereference m_font. setFont keeps that
    // true by refusing null.
    setFont(StdFont::create());
}

void Label::setCaption(const QString& caption) { m_caption = caption; update(); }

void Label::setAlignment(qint16 alignment)
{
    if (alignment < 0 || alignment > 2)
        throw RuntimeError(err::InvalidPropertyValue);
    m_alignment = alignment;
    update();
}

void Label::setBackStyle(qint16 style)
{
    if (style < 0 || style > 1)
        throw RuntimeError(err::InvalidPropertyValue);
    m_backStyle = style;
    update();
}

void Label::setBorderStyle(qint16 style)
{
    if (style < 0 || style > 1)
        throw RuntimeError(err::InvalidPropertyValue);
    m_borderStyle = style;
    update();
}

void Label::setBackColor(OleColor color) { checkColor(color); m_backColor = color; update(); }
void Label::setForeColor(OleColor color) { checkColor(color); m_foreColor = color; update(); }
void Label::setWordWrap(bool on) { m_wordWrap = on; update(); }

void Label::setFont(FontRef font)
{
    if (!font)
        throw RuntimeError(err::ObjectRequired);
    // The old font is disconnected first, so changes to a font this label no longer uses do not
    // repaint it.
    disconnect(m_fontConnection);
    m_font = std::move(font);
    // Repaints whenever the shared font object changes, including changes made through another
    // label sharing it.
    m_fontConnection = connect(m_font.get(), &StdFont::changed, this, [this] { update(); });
    update();
}

void Label::paint(QPainter& painter) const
{
    const QRect r = toPixelRect(left(), top(), width(), height());
    if (m_backStyle == 1)
        painter.fillRect(r, toQColor(m_backColor));
    if (m_borderStyle == 1) {
        painter.setPen(Qt::black);
        // Shrunk by one pixel so the one-pixel pen stays inside r.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
    // Indexed by alignment: 0 left, 1 right, 2 centre. setAlignment limits the value to 0..2, so
    // the index stays inside the array.
    static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    painter.setFont(m_font->qfont());
    painter.setPen(toQColor(m_foreColor));
    // Text is always top-aligned; only the horizontal placement follows Alignment.
    painter.drawText(r, aligns[m_alignment] | Qt::AlignTop | (m_wordWrap ? Qt::TextWordWrap : 0), m_caption);
}

}
