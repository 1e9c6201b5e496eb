#pragma once
// The face the windows were designed in, drawn on Linux in its stand-in.

#include <QFont>

inline QFont designedFont(qreal points)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(points);
    return font;
}
