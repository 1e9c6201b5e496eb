#pragma once
// A command button of the button bar, placed in twips: its picture above its
// caption, the caption wrapped at blanks onto as many lines as the button's
// width needs, never cut short.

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

    // The caption's lines as the button draws them ("&" marks kept).
    QStringList captionLines() const;
    // Where the picture and, below it, the caption stand (button up).
    QRect iconRect() const;
    QRect captionRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int kMargin = 2;
};
