/*
 * Paints the banner at run time. A gradient runs from dark to light blue across the 142 pixel
 * width, and the title is drawn in white bold 13 pixel text, centered vertically and inset 6
 * pixels from the left.
 */
#include "PageBanner.h"

#include <QLinearGradient>
#include <QPainter>

QPixmap recipePageBanner()
{
    QPixmap banner(142, 21);
    QPainter p(&banner);
    QLinearGradient fill(0, 0, 142, 0);
    fill.setColorAt(0, QColor(0, 51, 102));
    fill.setColorAt(1, QColor(102, 153, 204));
    p.fillRect(banner.rect(), fill);
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(banner.rect().adjusted(6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Recipe Manager"));
    return banner;
}
