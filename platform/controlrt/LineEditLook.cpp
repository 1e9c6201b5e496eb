/*
 * Reproduces a QLineEdit's paint without the editor painting itself. begin captures the style
 * option, palette, font and geometry of an editor or a would-be one, and renders background and
 * panel into a kept image when the background is opaque. show lays out the text through a per-font
 * cache shared by every look using that font, and works out where the text goes. paint copies or
 * redraws the panel, then draws the layout clipped to the contents. Calls run begin, show, paint:
 * show does nothing until a begin succeeded, and paint does nothing until show succeeded.
 */
#include "LineEditLook.h"

#include <QFontMetrics>
#include <algorithm>
#include <QHash>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace crt {

namespace {

// The line edit's own margins around its text line.
constexpr int HorizontalMargin = 2;
// Used by show for top and bottom alignment, and in the size-hint content height of an Editorless
// look.
constexpr int VerticalMargin = 1;

// Distinct texts kept per font before the oldest are dropped.
constexpr qsizetype TextsPerFont = 4096;

// What the line edit shows for its text: characters without a glyph as blanks.
QString displayText(QString text)
{
    // Control characters other than tab, and the two separators, become spaces, so "a\nb" is laid
    // out as "a b".
    for (QChar& c : text) {
        if ((c.unicode() < 0x20 && c.unicode() != 0x09) || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator || c == QChar::ObjectReplacementCharacter)
            c = QChar(0x20);
    }
    return text;
}

}

// A text laid out in a font as the editor lays it out, with what placing it takes.
struct LineEditLook::TextLine {
    QTextLayout layout;
    // Rounded natural width plus one pixel; show compares it with the line rectangle's width.
    int widthUsed = 0;
    int ascent = 0;
    int height = 0;
    // Auto for empty text, otherwise from the text's content; show uses it to flip horizontal
    // alignment.
    Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
};

struct LineEditLook::FontTexts {
    explicit FontTexts(const QFont& font) : font(font), metrics(font) {}

    std::shared_ptr<const TextLine> line(const QString& text);
    int textHeight(const QString& text);

    QFont font;
    QFontMetrics metrics;
    // Per-character bounding boxes, so textHeight measures each character once per font.
    QHash<char16_t, QRect> glyphBoxes;
    QHash<QString, std::shared_ptr<const TextLine>> lines;
    QList<QString> order;  // of lines, oldest first
};

namespace {

std::shared_ptr<LineEditLook::FontTexts> textsOf(const QFont& font)
{
    // Weak references keyed by font.key(): a FontTexts lives only while some look holds it, and
    // looks with equal keys share one.
    static QHash<QString, std::weak_ptr<LineEditLook::FontTexts>> fonts;
    const QString key = font.key();
    if (auto texts = fonts.value(key).lock())
        return texts;
    // Fonts that no look uses any more are forgotten.
    fonts.removeIf([](const auto& entry) { return entry.value().expired(); });
    auto texts = std::make_shared<LineEditLook::FontTexts>(font);
    fonts.insert(key, texts);
    return texts;
}

}

std::shared_ptr<const LineEditLook::TextLine> LineEditLook::FontTexts::line(const QString& text)
{
    if (auto found = lines.constFind(text); found != lines.cend())
        return *found;
    auto made = std::make_shared<TextLine>();
    QTextLayout& layout = made->layout;
    layout.setCacheEnabled(true);
    layout.setFont(font);
    layout.setText(displayText(text));
    QTextOption option = layout.textOption();
    option.setTextDirection(Qt::LayoutDirectionAuto);
    // IncludeTrailingSpaces makes trailing spaces count in widthUsed, so "ab  " is wider than
    // "ab".
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QTextLine first = layout.lineAt(0);
    // A natural width of 49.6 gives 51.
    made->widthUsed = qRound(first.naturalTextWidth()) + 1;
    made->ascent = qRound(first.ascent());
    made->height = textHeight(text);
    made->direction =
        text.isEmpty() ? Qt::LayoutDirectionAuto : (text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    // Eviction follows insertion order; lookups do not refresh an entry, so the first text cached
    // is the first dropped.
    if (lines.size() >= TextsPerFont)
        lines.remove(order.takeFirst());
    lines.insert(text, made);
    order.append(text);
    return made;
}

// The height the editor gives its text line: that of the text's glyph box,
// at least the font's. Latin glyphs each well inside the font's height keep
// the text inside it too (the box spans theirs), without shaping the text.
int LineEditLook::FontTexts::textHeight(const QString& text)
{
    const QFontMetrics& fm = metrics;
    int top = 0;
    int bottom = 0;
    for (const QChar c : text) {
        // Characters at or beyond U+0250, and non-spacing marks, skip the per-glyph shortcut and
        // use the whole text's bounding box.
        if (c.unicode() >= 0x250 || c.category() == QChar::Mark_NonSpacing)
            return std::max(fm.boundingRect(text).height(), fm.height());
        auto box = glyphBoxes.constFind(c.unicode());
        if (box == glyphBoxes.cend())
            box = glyphBoxes.insert(c.unicode(), fm.boundingRect(c));
        top = std::min(top, box->top());
        bottom = std::max(bottom, box->bottom());
    }
    constexpr int Rounding = 2;
    // With a font height of 16 and glyphs spanning top -10 to bottom 2, 13 + 2 = 15 < 16 gives 16
    // without measuring the text.
    if (bottom - top + 1 + Rounding < fm.height())
        return fm.height();
    return std::max(fm.boundingRect(text).height(), fm.height());
}

LineEditLook::LineEditLook() = default;
LineEditLook::~LineEditLook() = default;

bool LineEditLook::begin(const LineEdit& edit)
{
    // Cleared first, so any false return leaves the look unbegun and show refuses.
    m_begun = m_ready = false;
    m_line.reset();
    // These states change what the editor paints, and the look does not reproduce them.
    if (edit.hasFocus() || edit.hasSelectedText() || edit.echoMode() != QLineEdit::Normal
        || !edit.inputMask().isEmpty() || !edit.actions().isEmpty() || edit.isClearButtonEnabled())
        return false;
    Source source;
    source.widget = &edit;
    source.font = edit.font();
    source.palette = edit.palette();
    source.backgroundRole = edit.backgroundRole();
    source.foregroundRole = edit.foregroundRole();
    source.direction = edit.layoutDirection();
    source.alignment = edit.alignment();
    source.placeholder = !edit.placeholderText().isEmpty();
    source.rect = edit.rect();
    edit.initStyleOption(&source.panel);
    // Text margins are removed as the editor removes them from its contents rectangle.
    source.contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &source.panel, &edit)
                          .marginsRemoved(edit.textMargins());
    return begin(source, true);
}

// What QLineEdit::initStyleOption and QWidget::setFont/setPalette would make
// of the settings in an editor filling the widget.
bool LineEditLook::begin(const Editorless& editor)
{
    m_begun = m_ready = false;
    m_line.reset();
    const QWidget& w = *editor.widget;
    Source source;
    source.widget = &w;
    // The editor's font resolved over the widget's, then bound to the widget as paint device.
    source.font = QFont(editor.font.resolve(w.font()), &w);
    source.direction = w.layoutDirection();
    source.alignment = editor.alignment;
    QStyleOptionFrame& panel = source.panel;
    panel.initFrom(&w);
    // Plain state: no focus and no hover, whatever the widget's own state.
    panel.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    panel.palette.setColor(QPalette::Base, editor.base);
    panel.palette.setColor(QPalette::Text, editor.text);
    const QFontMetrics fm(source.font);
    panel.fontMetrics = fm;
    panel.lineWidth = editor.frame ? w.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, &w) : 0;
    panel.midLineWidth = 0;
    panel.state |= QStyle::State_Sunken;
    if (editor.readOnly)
        panel.state |= QStyle::State_ReadOnly;
    panel.features = QStyleOptionFrame::None;
    // The editor's height is its size hint's (a fixed vertical policy) as
    // far as the widget holds it, centred; its width the widget's.
    const int iconSize = w.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &w);
    // Seventeen 'x' widths plus margins wide. With font height 16 and a 16-pixel icon size, the
    // height is max(16, 14) + 2 = 18.
    const QSize content(fm.horizontalAdvance(u'x') * 17 + 2 * HorizontalMargin,
                        std::max(fm.height(), std::max(14, iconSize - 2)) + 2 * VerticalMargin);
    const int height =
        std::min(w.style()->sizeFromContents(QStyle::CT_LineEdit, &panel, content, &w).height(), w.height());
    // Clamped to the widget and centred: a 22-pixel editor in a 30-pixel widget starts at y = 4.
    source.rect = QRect(0, (w.height() - height) / 2, w.width(), height);
    panel.rect = QRect(QPoint(), source.rect.size());
    source.palette = panel.palette;
    source.contents = w.style()->subElementRect(QStyle::SE_LineEditContents, &panel, &w);
    // keepPanel false, so paint redraws the panel each time.
    return begin(source, false);
}

bool LineEditLook::begin(const Source& source, bool keepPanel)
{
    const QWidget& edit = *source.widget;
    // Style-sheet styles are refused; the look is not drawn for them.
    if (edit.style()->inherits("QStyleSheetStyle"))
        return false;
    // A font change fetches that font's shared texts; m_texts starts empty.
    if (!m_texts || source.font != m_font) {
        m_font = source.font;
        m_texts = textsOf(m_font);
    }
    m_placeholder = source.placeholder;
    m_alignment = source.alignment;
    m_fontAscent = QFontMetrics(source.font).ascent();
    m_contents = source.contents;
    m_editorRect = source.rect;

    const QStyleOptionFrame& panel = source.panel;
    const QPalette& pal = source.palette;
    // Everything that changes the panel's pixels; a differing key forces a redraw of the kept
    // image.
    const PanelKey key{panel.rect.size(), pal.cacheKey(),   int(pal.currentColorGroup()), int(panel.state),
                       panel.lineWidth,   int(panel.direction), edit.style()};
    const QBrush background = pal.brush(source.backgroundRole);
    // The kept image is RGB32 with no alpha, so only a solid, opaque background can be stored in
    // it; anything else is painted each time.
    m_panelOpaque = keepPanel && background.style() == Qt::SolidPattern && background.isOpaque();
    m_panelOption = panel;
    m_palette = pal;
    m_backgroundRole = source.backgroundRole;
    m_foregroundRole = source.foregroundRole;
    m_paintFont = QFont(source.font, &edit);
    m_direction = source.direction;
    m_textColor = pal.text().color();
    // Clearing the image and key makes a later opaque begin redraw instead of reusing a stale
    // picture.
    if (!m_panelOpaque) {
        m_panel = QImage();
        m_panelKey = PanelKey();
    } else if (key != m_panelKey || m_panel.isNull()) {
        // Drawn as the editor draws it, on its background, from a painter in
        // the state a painter on the editor starts with.
        m_panelKey = key;
        m_panel = QImage(source.rect.size(), QImage::Format_RGB32);
        QPainter ip(&m_panel);
        ip.setPen(QPen(pal.brush(source.foregroundRole), 1));
        ip.setBackground(background);
        ip.setFont(QFont(source.font, &edit));
        ip.setLayoutDirection(source.direction);
        ip.fillRect(m_panel.rect(), background);
        edit.style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &ip, &edit);
    }
    m_begun = true;
    return true;
}

bool LineEditLook::show(const QString& text)
{
    m_ready = false;
    // An empty text with a placeholder set would show the placeholder, which the look does not
    // draw.
    if (!m_begun || (text.isEmpty() && m_placeholder))
        return false;
    m_line = m_texts->line(text);
    const TextLine& line = *m_line;
    const QRect& r = m_contents;
    // visualAlignment swaps left and right for right-to-left text.
    const Qt::Alignment va = QStyle::visualAlignment(line.direction, m_alignment);
    int vscroll = 0;
    switch (va & Qt::AlignVertical_Mask) {
    case Qt::AlignBottom: vscroll = r.y() + r.height() - line.height - VerticalMargin; break;
    case Qt::AlignTop: vscroll = r.y() + VerticalMargin; break;
    // Centred: with r.y = 3, r.height = 20 and line height 16, the line starts at 3 + 5 / 2 = 5.
    default: vscroll = r.y() + (r.height() - line.height + 1) / 2; break;
    }
    const QRect lineRect(r.x() + HorizontalMargin, vscroll, r.width() - 2 * HorizontalMargin, line.height);
    if (line.widthUsed > lineRect.width())
        return false;  // scrolled text: where it stands is the editor's own state
    int hscroll = 0;
    switch (va & ~(Qt::AlignAbsolute | Qt::AlignVertical_Mask)) {
    // Negative for text that fits. With widthUsed 51 and a 100-pixel line, hscroll is -48, so the
    // text starts 48 pixels to the right.
    case Qt::AlignRight: hscroll = line.widthUsed - lineRect.width() + 1; break;
    case Qt::AlignHCenter: hscroll = (line.widthUsed - lineRect.width()) / 2; break;
    default: break;
    }
    // Shifted by the difference between the layout's ascent and the font's, so the baseline lands
    // where the editor's would.
    m_topLeft = lineRect.topLeft() - QPoint(hscroll, line.ascent - m_fontAscent);
    m_ready = true;
    return true;
}

void LineEditLook::paint(QPainter& p, const QWidget& widget, const QRect& area)
{
    if (!m_ready)
        return;
    if (m_panelOpaque)
        p.drawImage(area.topLeft(), m_panel, area);
    else {
        // From a painter in the state a painter on the editor starts with.
        p.save();
        p.setPen(QPen(m_palette.brush(m_foregroundRole), 1));
        p.setBackground(m_palette.brush(m_backgroundRole));
        p.setFont(m_paintFont);
        p.setLayoutDirection(m_direction);
        p.fillRect(area, m_palette.brush(m_backgroundRole));
        widget.style()->drawPrimitive(QStyle::PE_PanelLineEdit, &m_panelOption, &p, &widget);
        p.restore();
    }
    if (!area.intersects(m_contents))
        return;
    // Text is clipped to the editor's contents rectangle, as in the editor's own paint.
    p.setClipRect(m_contents);
    p.setPen(m_textColor);
    m_line->layout.draw(&p, m_topLeft, {}, m_contents);
}

}
