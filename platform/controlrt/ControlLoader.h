#pragma once
// The host's side of the libraries: creates controls and property pages by
// ProgID through the registry file and the libraries' DllGetClassObject.
// "StandardColor" and "StandardFont" create the runtime's own pages.
//
// Failures throw RuntimeError 429 ("ActiveX component can't create object")
// with a description that says what failed: a ProgID not registered, a
// library that is gone (named as registered), does not load or lacks the
// entry point, a class the library does not offer. Libraries stay loaded as
// long as the loader lives (Qt objects of a library must not outlive its
// code); the caller owns the objects it creates and must delete them before
// the loader.

#include "ControlRegistry.h"

#include <QHash>
#include <QString>

#include <memory>

class QLibrary;
class QObject;
class QWidget;

namespace crt {

class Control;
class PropertyPage;

class ControlLoader {
public:
    explicit ControlLoader(ControlRegistry registry = ControlRegistry());
    ~ControlLoader();

    ControlRegistry& registry() { return m_registry; }
    void reloadRegistry();

    Control* createControl(const QString& progId, QWidget* parent = nullptr);
    PropertyPage* createPage(const QString& progId, QWidget* parent = nullptr);
    // The pages the control's class lists, in order; pages that cannot be
    // created are left out.
    QList<PropertyPage*> createPagesFor(const QString& controlProgId);
    // DllCanUnloadNow of the library that holds `progId`: true when it has
    // no live objects.
    bool canUnloadNow(const QString& progId);

private:
    QObject* create(const QString& progId, QWidget* parent);
    QLibrary& library(const QString& path);

    ControlRegistry m_registry;
    QHash<QString, std::shared_ptr<QLibrary>> m_libraries;
};

}
