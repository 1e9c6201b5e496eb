#pragma once
// The container's side of a sited control. The container owns the site and
// keeps it alive as long as the control is sited (Control::setSite(nullptr)
// unsites). Before siting, a control's notifications go nowhere.

#include "StdFont.h"

#include <QString>

namespace crt {

class Control;

class ControlSite {
public:
    virtual ~ControlSite() = default;
    // The control's persisted state is out of date: property `name` changed.
    virtual void propertyChanged(Control& control, const QString& name) = 0;
    // The container's font. Controls read a copy of it (Control::AmbientFont).
    virtual FontRef ambientFont() const = 0;
};

}
