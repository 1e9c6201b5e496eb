#include "OptionButton.h"

#include "ErrorBoundary.h"

namespace crt {

OptionButton::OptionButton(QWidget* parent, const QString& caption) : QRadioButton(caption, parent), TwipsPlacement(this)
{
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            dropErrors([this] { emit Click(); });
    });
}

void OptionButton::setValue(bool on)
{
    if (on == isChecked())
        return;
    if (on) {
        setChecked(true);
        return;
    }
    // An exclusive group refuses to clear its checked button.
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(true);
}

}
