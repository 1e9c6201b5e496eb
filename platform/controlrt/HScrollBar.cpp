#include "HScrollBar.h"

#include "ErrorBoundary.h"
#include "RuntimeError.h"

namespace crt {

HScrollBar::HScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent), TwipsPlacement(this)
{
    setRange(0, 32767);
    setPageStep(1);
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

void HScrollBar::setValue(int value)
{
    if (value < minimum() || value > maximum())
        throw RuntimeError(err::InvalidPropertyValue);
    QScrollBar::setValue(value);
}

}
