// The sample library's classes and its four entry points.
#include "SampleGauge.h"
#include "SamplePage.h"
#include "ServerModule.h"

namespace {

// Built on first use and kept for the rest of the process. The gauge names SampleCtl.General, the
// page class registered below it, among its pages, and each factory creates its object under the
// given parent widget.
crt::ServerModule& module()
{
    static crt::ServerModule m({
        {"SampleCtl.Gauge", QUuid("{6d1f3a52-0c3e-4d4b-9a1e-5b7c2f8e9a01}"), crt::ClassKind::Control, "Gauge",
         {"SampleCtl.General", "StandardColor", "StandardFont"},
         [](QWidget* parent) -> QObject* { return new SampleGauge(parent); }},
        {"SampleCtl.General", QUuid("{6d1f3a52-0c3e-4d4b-9a1e-5b7c2f8e9a02}"), crt::ClassKind::Page, "General", {},
         [](QWidget* parent) -> QObject* { return new SamplePage(parent); }},
    });
    return m;
}

}

CRT_SERVER_ENTRY_POINTS(module())
