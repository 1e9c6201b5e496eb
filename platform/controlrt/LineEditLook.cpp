#include "LineEditLook.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace crt {

namespace {

// The line edit's own margins around its text line.
constexpr int HorizontalMargin = 2;
constexpr int VerticalMargin = 1;

// What the line edit shows for its text: characters without a glyph as blanks.
QString displayText(QString text)
{
    for (QChar& c : text) {
        if ((c.unicode() < 0x20 && c.unicode() != 0x09) || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator || c == QChar::ObjectReplacementCharacter)
            c = QChar(0x20);
    }
    return text;
}

}

bool LineEditLook::prepare(const LineEdit& edit, const QString& text)
{
    m_ready = false;
    if (edit.hasFocus() || edit.hasSelectedText() || edit.echoMode() != QLineEdit::Normal
        || !edit.inputMask().isEmpty() || !edit.actions().isEmpty() || edit.isClearButtonEnabled()
        || (text.isEmpty() && !edit.placeholderText().isEmpty()) || edit.style()->inherits("QStyleSheetStyle"))
        return false;

    if (edit.font() != m_font)
        m_glyphBoxes.clear();
    if (text != m_text || edit.font() != m_font) {
        m_text = text;
        m_font = edit.font();
        m_layout.setCacheEnabled(true);
        m_layout.setFont(m_font);
        m_layout.setText(displayText(text));
        QTextOption option = m_layout.textOption();
        option.setTextDirection(Qt::LayoutDirectionAuto);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        m_layout.setTextOption(option);
        m_layout.beginLayout();
        m_layout.createLine();
        m_layout.endLayout();
    }
    const QTextLine line = m_layout.lineAt(0);

    QStyleOptionFrame panel;
    edit.initStyleOption(&panel);
    QRect r = edit.style()->subElementRect(QStyle::SE_LineEditContents, &panel, &edit);
    r = r.marginsRemoved(edit.textMargins());
    const QFontMetrics fm = edit.fontMetrics();
    const int fmHeight = textHeight(fm, text);
    const Qt::LayoutDirection direction =
        text.isEmpty() ? Qt::LayoutDirectionAuto : (text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    const Qt::Alignment va = QStyle::visualAlignment(direction, edit.alignment());
    int vscroll = 0;
    switch (va & Qt::AlignVertical_Mask) {
    case Qt::AlignBottom: vscroll = r.y() + r.height() - fmHeight - VerticalMargin; break;
    case Qt::AlignTop: vscroll = r.y() + VerticalMargin; break;
    default: vscroll = r.y() + (r.height() - fmHeight + 1) / 2; break;
    }
    const QRect lineRect(r.x() + HorizontalMargin, vscroll, r.width() - 2 * HorizontalMargin, fmHeight);
    const int widthUsed = qRound(line.naturalTextWidth()) + 1;
    if (widthUsed > lineRect.width())
        return false;  // scrolled text: where it stands is the editor's own state
    int hscroll = 0;
    switch (va & ~(Qt::AlignAbsolute | Qt::AlignVertical_Mask)) {
    case Qt::AlignRight: hscroll = widthUsed - lineRect.width() + 1; break;
    case Qt::AlignHCenter: hscroll = (widthUsed - lineRect.width()) / 2; break;
    default: break;
    }
    m_topLeft = lineRect.topLeft() - QPoint(hscroll, qRound(line.ascent()) - fm.ascent());
    m_textClip = r;
    m_ready = true;
    return true;
}

// The height the editor gives its text line: that of the text's glyph box,
// at least the font's. Latin glyphs each well inside the font's height keep
// the text inside it too (the box spans theirs), without shaping the text.
int LineEditLook::textHeight(const QFontMetrics& fm, const QString& text)
{
    int top = 0;
    int bottom = 0;
    for (const QChar c : text) {
        if (c.unicode() >= 0x250 || c.category() == QChar::Mark_NonSpacing)
            return std::max(fm.boundingRect(text).height(), fm.height());
        auto box = m_glyphBoxes.constFind(c.unicode());
        if (box == m_glyphBoxes.cend())
            box = m_glyphBoxes.insert(c.unicode(), fm.boundingRect(c));
        top = std::min(top, box->top());
        bottom = std::max(bottom, box->bottom());
    }
    constexpr int Rounding = 2;
    if (bottom - top + 1 + Rounding < fm.height())
        return fm.height();
    return std::max(fm.boundingRect(text).height(), fm.height());
}

void LineEditLook::paint(QPainter& p, const LineEdit& edit, const QRect& area)
{
    if (!m_ready)
        return;
    const QPalette pal = edit.palette();
    QStyleOptionFrame panel;
    edit.initStyleOption(&panel);
    const PanelKey key{panel.rect.size(), pal.cacheKey(),   int(pal.currentColorGroup()), int(panel.state),
                       panel.lineWidth,   int(panel.direction), edit.style()};
    const QBrush background = pal.brush(edit.backgroundRole());
    if (key != m_panelKey || m_panel.isNull()) {
        // Drawn as the editor draws it, on its background, from a painter in
        // the state a painter on the editor starts with.
        m_panelKey = key;
        m_panel = QImage(edit.size(), QImage::Format_RGB32);
        QPainter ip(&m_panel);
        ip.setPen(QPen(pal.brush(edit.foregroundRole()), 1));
        ip.setBackground(background);
        ip.setFont(QFont(edit.font(), &edit));
        ip.setLayoutDirection(edit.layoutDirection());
        ip.fillRect(m_panel.rect(), background);
        edit.style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &ip, &edit);
    }
    if (background.style() == Qt::SolidPattern && background.isOpaque())
        p.drawImage(area.topLeft(), m_panel, area);
    else {
        p.fillRect(area, background);
        edit.style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, &edit);
    }
    if (!area.intersects(m_textClip))
        return;
    p.setClipRect(m_textClip);
    p.setPen(pal.text().color());
    m_layout.draw(&p, m_topLeft, {}, m_textClip);
}

}
