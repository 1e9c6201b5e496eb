/*
 * Turns the Qt scroll bar's signals into Scroll and Change. A value change while the thumb is held
 * raises Scroll, and any other value change raises Change. Releasing the thumb raises Change once
 * more, but only when the value differs from the one recorded at press. Errors from the handlers
 * go to dropErrors instead of leaving the signal.
 */
#include "HScrollBar.h"

#include "ErrorBoundary.h"
#include "RuntimeError.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStyleOptionSlider>

namespace crt {

HScrollBar::HScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent), TwipsPlacement(this)
{
    // Set before any connection exists, so building the bar raises neither Scroll nor Change.
    setRange(0, 32767);
    setPageStep(1);
    setFocusPolicy(Qt::StrongFocus);
    // The value at press lets the release handler tell whether the drag moved the thumb.
    connect(this, &QScrollBar::sliderPressed, this, [this] { m_pressValue = value(); });
    connect(this, &QScrollBar::valueChanged, this, [this] {
        dropErrors([this] {
            if (isSliderDown())
                emit Scroll();
            else
                emit Change();
        });
    });
    connect(this, &QScrollBar::sliderReleased, this, [this] {
        if (value() != m_pressValue)
            dropErrors([this] { emit Change(); });
    });
}

void HScrollBar::keyPressEvent(QKeyEvent* event)
{
    // Left and Up lower the value, Right and Down raise it, whatever the style.
    SliderAction action = SliderNoAction;
    // Any modifier other than the keypad flag turns the key into 0, which falls to the default
    // case, so Shift+Left goes to QScrollBar's own handling.
    switch (event->modifiers() & ~Qt::KeypadModifier ? 0 : event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: action = SliderSingleStepSub; break;
    case Qt::Key_Right:
    case Qt::Key_Down: action = SliderSingleStepAdd; break;
    case Qt::Key_PageUp: action = SliderPageStepSub; break;
    case Qt::Key_PageDown: action = SliderPageStepAdd; break;
    case Qt::Key_Home: action = SliderToMinimum; break;
    case Qt::Key_End: action = SliderToMaximum; break;
    default: QScrollBar::keyPressEvent(event); return;
    }
    // triggerAction moves by singleStep or pageStep and emits valueChanged, which raises Change
    // because the slider is not down.
    triggerAction(action);
}

void HScrollBar::paintEvent(QPaintEvent* event)
{
    QScrollBar::paintEvent(event);
    if (!hasFocus())
        return;
    QStyleOptionSlider bar;
    initStyleOption(&bar);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // Shown however the focus came, by key or by mouse.
    focus.state |= QStyle::State_KeyboardFocusChange;
    const QRect thumb = style()->subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarSlider, this);
    focus.rect = thumb.adjusted(2, 2, -2, -2);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

void HScrollBar::setValue(int value)
{
    // Rejected here because QScrollBar would otherwise clamp the value silently.
    if (value < minimum() || value > maximum())
        throw RuntimeError(err::InvalidPropertyValue);
    QScrollBar::setValue(value);
}

}
