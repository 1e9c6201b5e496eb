#pragma once
// A command button of the button bar, placed in twips: its picture above its
// caption, as the bar's graphical buttons show them.

#include "TwipsPlacement.h"

#include <QToolButton>

class CommandButton : public QToolButton, public crt::TwipsPlacement {
    Q_OBJECT
public:
    explicit CommandButton(QWidget* parent) : QToolButton(parent), crt::TwipsPlacement(this)
    {
        setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        setIconSize(QSize(16, 16));
    }
};
