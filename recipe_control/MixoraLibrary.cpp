// The library Mixora: its one control class and the four entry points.
#include "RecipeMngr.h"
#include "ServerModule.h"

namespace {

crt::ServerModule& module()
{
    static crt::ServerModule m({
        {"Mixora.RecipeMngr", QUuid("{3b0f6a6e-52d4-4f0e-8f6b-2c9e1a7d4b10}"), crt::ClassKind::Control, "RecipeMngr",
         {"StandardColor", "StandardFont"},
         [](QWidget* parent) -> QObject* { return new RecipeMngr(parent); }},
    });
    return m;
}

} // namespace

CRT_SERVER_ENTRY_POINTS(module())
