// The library's classes and its four entry points.

#include "RuroVizur.h"

#include <ServerModule.h>

namespace {

crt::ServerModule &module()
{
    static crt::ServerModule m({
        {"Dialvo.RuroVizur", QUuid("{2E33CEE6-06FF-42EA-A2AC-C40ADCF8D1D2}"), crt::ClassKind::Control, "RuroVizur",
         {"Dialvo.General", "Dialvo.Configure", "StandardFont", "StandardColor"},
         [](QWidget *parent) -> QObject * { return new Dialvo::RuroVizur(parent); }},
    });
    return m;
}

} // namespace

CRT_SERVER_ENTRY_POINTS(module())
