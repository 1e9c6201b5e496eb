// The library Mixora: its one control class and the four entry points.
#include "ConnectionPage.h"
#include "OperationPage.h"
#include "RecipeMngr.h"
#include "ServerModule.h"

namespace {

// A function-local static: the module is built on the first call, and every later call returns
// that same instance.
crt::ServerModule& module()
{
    // Three entries: the control, which lists four names (the two pages among them), then each
    // page with an empty list. Each factory creates its object under the given parent.
    static crt::ServerModule m({
        {"Mixora.RecipeMngr", QUuid("{3b0f6a6e-52d4-4f0e-8f6b-2c9e1a7d4b10}"), crt::ClassKind::Control, "RecipeMngr",
         {"Mixora.Operation", "Mixora.Connection", "StandardColor", "StandardFont"},
         [](QWidget* parent) -> QObject* { return new RecipeMngr(parent); }},
        {"Mixora.Operation", QUuid("{3b0f6a6e-52d4-4f0e-8f6b-2c9e1a7d4b11}"), crt::ClassKind::Page, "Operation", {},
         [](QWidget* parent) -> QObject* { return new Operation(parent); }},
        {"Mixora.Connection", QUuid("{3b0f6a6e-52d4-4f0e-8f6b-2c9e1a7d4b12}"), crt::ClassKind::Page, "Connection", {},
         [](QWidget* parent) -> QObject* { return new Connection(parent); }},
    });
    return m;
}

} // namespace

// The entry points all serve the one module built above.
CRT_SERVER_ENTRY_POINTS(module())
