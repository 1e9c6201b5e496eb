#include "CommandButton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace {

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
    for (const QString& word : text().split(u' ', Qt::SkipEmptyParts)) {
        if (!lines.isEmpty()
            && metrics.horizontalAdvance(withoutMnemonic(lines.last() + u' ' + word)) <= room)
            lines.last() += u' ' + word;
        else
            lines << word;
    }
    return lines;
}

void CommandButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    p.drawComplexControl(QStyle::CC_ToolButton, option);

    const QSize iconSize = this->iconSize();
    const int shift = isDown() ? 1 : 0;
    const QRect iconRect(QPoint((width() - iconSize.width()) / 2 + shift, 3 + shift), iconSize);
    icon().paint(&p, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    if (text().isEmpty())
        return;
    const QRect textRect(kMargin + shift, iconRect.bottom() + 2 + shift, width() - 2 * kMargin,
                         height() - iconRect.bottom() - 2 - kMargin);
    p.drawItemText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, palette(), isEnabled(),
                   captionLines().join(u'\n'), QPalette::ButtonText);
}
