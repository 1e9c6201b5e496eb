#pragma once
// A command button of the button bar, placed in twips.

#include "TwipsPlacement.h"

#include <QPushButton>

class CommandButton : public QPushButton, public crt::TwipsPlacement {
    Q_OBJECT
public:
    explicit CommandButton(QWidget* parent) : QPushButton(parent), crt::TwipsPlacement(this) {}
};
