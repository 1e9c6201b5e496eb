/*
 * Maps Value 0, 1 and 2 onto Qt's unchecked, checked and partially checked states, and raises
 * Click, through dropErrors, from each Qt state change.
 */
#include "CheckBox.h"

#include "ErrorBoundary.h"
#include "RuntimeError.h"

namespace crt {

CheckBox::CheckBox(QWidget* parent, const QString& caption) : QCheckBox(caption, parent), TwipsPlacement(this)
{
    connect(this, &QCheckBox::stateChanged, this, [this] { dropErrors([this] { emit Click(); }); });
}

qint16 CheckBox::value() const
{
    switch (checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void CheckBox::setValue(qint16 value)
{
    // Indexed by Value, so the order must follow the codes: 1 is Checked and 2 is
    // PartiallyChecked.
    static const Qt::CheckState states[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
    if (value < 0 || value > 2)
        throw RuntimeError(err::InvalidPropertyValue);
    setCheckState(states[value]);
}

void CheckBox::nextCheckState()
{
    // A user's click only toggles between checked and unchecked, so a grayed box (2) becomes
    // checked (1).
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

}
