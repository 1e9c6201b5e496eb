/*
 * Paints a 16 x 16 printer outlined in black: white paper sheets, a grey body and a green light.
 */
#include "PrinterImage.h"

#include <QColor>
#include <QPainter>

void drawPrinterImage(QPainter& p)
{
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 8, 5);    // paper in
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(1, 6, 14, 6);   // body
    p.setBrush(Qt::white);
    p.drawRect(4, 10, 8, 5);   // paper out
    p.fillRect(12, 8, 2, 1, Qt::darkGreen);
}
