/*
 * Draws a tool button with its picture centred near the top and its caption wrapped below it. The
 * style draws only the frame, and paintEvent places the picture and caption itself.
 */
#include "CommandButton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace {

// Turns "&&" into "&" and drops single "&" marks, giving the text as drawn: "Save && &Quit"
// becomes "Save & Quit".
QString withoutMnemonic(QString text)
{
    return text.replace(QLatin1String("&&"), QLatin1String("\x01")).remove(u'&').replace(u'\x01', u'&');
}

} // namespace

QStringList CommandButton::captionLines() const
{
    const QFontMetrics metrics(font());
    const int room = width() - 2 * kMargin;
    QStringList lines;
    // A word joins the last line only if that line, as drawn, still fits; a word wider than the
    // room stands alone.
    for (const QString& word : text().split(u' ', Qt::SkipEmptyParts)) {
        if (!lines.isEmpty()
            && metrics.horizontalAdvance(withoutMnemonic(lines.last() + u' ' + word)) <= room)
            lines.last() += u' ' + word;
        else
            lines << word;
    }
    return lines;
}

QRect CommandButton::iconRect() const
{
    return {QPoint((width() - iconSize().width()) / 2, 3), iconSize()};
}

QRect CommandButton::captionRect() const
{
    const int top = iconRect().bottom() + 2;
    return {kMargin, top, width() - 2 * kMargin, height() - top - kMargin};
}

void CommandButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // Text and icon are cleared so the style paints only the frame; both are painted below,
    // shifted one pixel while the button is down.
    option.text.clear();
    option.icon = QIcon();
    p.drawComplexControl(QStyle::CC_ToolButton, option);

    const int shift = isDown() ? 1 : 0;
    icon().paint(&p, iconRect().translated(shift, shift), Qt::AlignCenter,
                 isEnabled() ? QIcon::Normal : QIcon::Disabled);
    if (text().isEmpty())
        return;
    p.drawItemText(captionRect().translated(shift, shift), Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, palette(), isEnabled(),
                   captionLines().join(u'\n'), QPalette::ButtonText);
}
