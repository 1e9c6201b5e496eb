// The library's classes and its four entry points.

#include "ConfigurePage.h"
#include "GeneralPage.h"
#include "RuroVizur.h"

#include <ServerModule.h>

namespace {

// The module is a function-local static, built on the first call and shared by every entry point
// afterwards.
crt::ServerModule &module()
{
    // Each entry gives a name, a fixed QUuid, a kind, a class name, the pages it lists, and a
    // factory that creates the object under the given parent.
    static crt::ServerModule m({
        {"Dialvo.RuroVizur", QUuid("{2E33CEE6-06FF-42EA-A2AC-C40ADCF8D1D2}"), crt::ClassKind::Control, "RuroVizur",
         {"Dialvo.General", "Dialvo.Configure", "StandardFont", "StandardColor"},
         [](QWidget *parent) -> QObject * { return new Dialvo::RuroVizur(parent); }},
        {"Dialvo.General", QUuid("{9B0C5E27-4D1A-4F63-8E2B-1C7A5D3F0A41}"), crt::ClassKind::Page, "General", {},
         [](QWidget *parent) -> QObject * { return new Dialvo::General(parent); }},
        {"Dialvo.Configure", QUuid("{9B0C5E27-4D1A-4F63-8E2B-1C7A5D3F0A42}"), crt::ClassKind::Page, "Configure", {},
         [](QWidget *parent) -> QObject * { return new Dialvo::Configure(parent); }},
    });
    return m;
}

} // namespace

// The macro produces the entry points, all served from this one module.
CRT_SERVER_ENTRY_POINTS(module())
