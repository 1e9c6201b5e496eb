#include "MeterBitmaps.h"

#include <QFont>
#include <QPainter>
#include <QPolygon>

namespace Dialvo {

QImage makerLogo()
{
    QImage image(73, 13, QImage::Format_RGB888);
    image.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter p(&image);
    p.fillRect(1, 1, 11, 11, QColor(0, 0, 160));
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(3, 3, 6, 10);
    p.drawLine(6, 10, 10, 3);
    QFont font("DejaVu Sans");
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0, 0, 160));
    p.drawText(QRect(14, 0, 59, 13), Qt::AlignLeft | Qt::AlignVCenter, "Vexora");
    return image;
}

QImage pageLogo()
{
    QImage image(142, 21, QImage::Format_RGB888);
    image.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(2, 2, 17, 17, QColor(0, 0, 160));
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(5, 5, 10, 16);
    p.drawLine(10, 16, 16, 5);
    QFont font("DejaVu Sans");
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0, 0, 160));
    p.drawText(QRect(24, 0, 70, 21), Qt::AlignLeft | Qt::AlignVCenter, "Vexora");
    font.setPixelSize(11);
    font.setBold(false);
    p.setFont(font);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawText(QRect(94, 0, 46, 21), Qt::AlignLeft | Qt::AlignVCenter, "Dialvo");
    return image;
}

QImage alarmIcon()
{
    QImage image(18, 18, QImage::Format_RGB32);
    image.fill(QColor(0xC0, 0xC0, 0xC0));
    {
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
