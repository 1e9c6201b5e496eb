#pragma once
// One event raised by a control, as the host sees it: its name, its number
// (DISPID) and its arguments. The event is handed to handlers by non-const
// reference; a handler may change the arguments, and for by-reference
// arguments the change reaches the control once the handlers have run.

#include <QString>
#include <QVariantList>

namespace crt {

struct ControlEvent {
    QString name;
    qint32 number = 0;
    QVariantList args;
};

}
