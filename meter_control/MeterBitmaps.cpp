/*
 * Draws the face and page bitmaps with QPainter on a light grey background. Both logos come from
 * one routine that takes the mark's inset, stroke width and name size as parameters. The page logo
 * then adds a second word at its right. The alarm icon is a yellow triangle with a red bar and
 * dot, reduced to an 8-bit indexed image.
 */
#include "MeterBitmaps.h"

#include <QFont>
#include <QPainter>
#include <QPolygon>

namespace Dialvo {

namespace {

// The maker's mark (a white V on a blue square) at the left, its name beside it.
QImage paintLogo(QSize size, int markInset, int strokeWidth, int namePixels, int nameWidth)
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter p(&image);
    // The mark is a square as tall as the image less the inset at top and bottom. For makerLogo
    // that is 13 - 2 = 11 pixels.
    const int side = size.height() - 2 * markInset;
    p.fillRect(markInset, markInset, side, side, QColor(0, 0, 160));
    p.setPen(QPen(Qt::white, strokeWidth));
    // The V's arms start a fifth of the side in from each edge and meet at the bottom centre. For
    // side 11 and inset 1: left 3, right 10, top 3, bottom 11, apex x 6.
    const int left = markInset + side / 5, right = markInset + side - side / 5;
    const int top = markInset + side / 5, bottom = markInset + side - 1;
    p.drawLine(left, top, (left + right) / 2, bottom);
    p.drawLine((left + right) / 2, bottom, right, top);
    QFont font("DejaVu Sans");
    font.setPixelSize(namePixels);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0, 0, 160));
    p.drawText(QRect(size.height() + 2, 0, nameWidth, size.height()), Qt::AlignLeft | Qt::AlignVCenter, "Vexora");
    return image;
}

} // namespace

QImage makerLogo()
{
    return paintLogo({73, 13}, 1, 2, 10, 59);
}

QImage pageLogo()
{
    QImage image = paintLogo({142, 21}, 2, 3, 15, 70);
    QPainter p(&image);
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(QColor(0x40, 0x40, 0x40));
    // The name's box spans 23 to 93 here (21 + 2, width 70), so the second word starts at 94.
    p.drawText(QRect(94, 0, 46, 21), Qt::AlignLeft | Qt::AlignVCenter, "Dialvo");
    return image;
}

QImage alarmIcon()
{
    QImage image(18, 18, QImage::Format_RGB32);
    image.fill(QColor(0xC0, 0xC0, 0xC0));
    {
        // The painter lives in its own scope so that it ends before the image is converted.
        QPainter p(&image);
        p.setPen(QColor(0, 0, 0));
        p.setBrush(QColor(0xFF, 0xFF, 0));
        p.drawPolygon(QPolygon({QPoint(9, 1), QPoint(17, 16), QPoint(1, 16)}));
        p.fillRect(8, 6, 2, 6, QColor(0xFF, 0, 0));
        p.fillRect(8, 13, 2, 2, QColor(0xFF, 0, 0));
    }
    // A 256-colour icon, as the face was designed with.
    return image.convertToFormat(QImage::Format_Indexed8);
}

} // namespace Dialvo
