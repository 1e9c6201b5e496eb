/*
 * A radio button that, when it becomes checked, moves its group's Tab stop to itself and raises
 * Click with errors dropped. setValue lets code clear a button that an exclusive group would
 * otherwise keep checked.
 */
#include "OptionButton.h"

#include "ErrorBoundary.h"

namespace crt {

OptionButton::OptionButton(QWidget* parent, const QString& caption) : QRadioButton(caption, parent), TwipsPlacement(this)
{
    // toggled also fires when a sibling's selection unchecks this button; returning early keeps
    // that silent.
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        takeTabStop();
        dropErrors([this] { emit Click(); });
    });
}

void OptionButton::takeTabStop()
{
    // The group is every auto-exclusive, checkable direct child button of the same parent, not
    // only OptionButtons.
    if (!autoExclusive() || !parentWidget())
        return;
    for (QAbstractButton* b : parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        // Only the TabFocus bit is changed, so click focus and the other policy bits stay as they
        // were.
        if (b->autoExclusive() && b->isCheckable())
            b->setFocusPolicy(b == this ? Qt::FocusPolicy(b->focusPolicy() | Qt::TabFocus)
                                        : Qt::FocusPolicy(b->focusPolicy() & ~Qt::TabFocus));
    }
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
