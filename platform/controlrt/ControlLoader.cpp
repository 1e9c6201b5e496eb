/*
 * Turns a ProgID into a live object. The two standard page names get the runtime's own classes.
 * Any other ProgID is looked up in the registry, and its library is loaded once per path and
 * cached. That library's DllGetClassObject yields a factory whose createInstance builds the
 * object; every failure goes through cantCreate.
 */
#include "ControlLoader.h"

#include "Control.h"
#include "RuntimeError.h"
#include "ServerModule.h"
#include "StandardColorPage.h"
#include "StandardFontPage.h"

#include <QFileInfo>
#include <QLibrary>

namespace crt {

namespace {
using GetClassObject = int (*)(const char*, ClassFactory**);
using CanUnloadNow = int (*)();

// Keeps the same error code for every failure and appends the reason to its standard description,
// so the message tells which step failed.
[[noreturn]] void cantCreate(const QString& why)
{
    throw RuntimeError(err::CantCreateObject,
                       RuntimeError::standardDescription(err::CantCreateObject) + ": " + why);
}
}

ControlLoader::ControlLoader(ControlRegistry registry) : m_registry(std::move(registry))
{
    reloadRegistry();
}

ControlLoader::~ControlLoader() = default;

void ControlLoader::reloadRegistry()
{
    m_registry.load();
}

QLibrary& ControlLoader::library(const QString& path)
{
    // operator[] inserts an empty pointer for a new path, so each path gets one QLibrary, kept for
    // the loader's life and reused by later creations.
    auto& lib = m_libraries[path];
    if (!lib) {
        lib = std::make_shared<QLibrary>(path);
        lib->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    }
    // QLibrary tries names of its own beside a file that is missing and
    // reports the last of them: a missing file is said here.
    if (!lib->isLoaded() && !QFileInfo::exists(path))
        cantCreate(path + " is no longer there (moved or removed since it was registered); register the library "
                          "again where it is now");
    // A failed load leaves the entry cached but unloaded, so the next request for that path tries
    // again.
    if (!lib->isLoaded() && !lib->load())
        cantCreate(lib->errorString());
    return *lib;
}

QObject* ControlLoader::create(const QString& progId, QWidget* parent)
{
    // Checked before the registry, so an entry registered under either name is never used.
    if (progId.compare("StandardColor", Qt::CaseInsensitive) == 0)
        return new StandardColorPage(parent);
    if (progId.compare("StandardFont", Qt::CaseInsensitive) == 0)
        return new StandardFontPage(parent);
    const RegistryEntry* entry = m_registry.find(progId);
    if (!entry)
        cantCreate(progId + " is not registered");
    QLibrary& lib = library(entry->library);
    auto get = reinterpret_cast<GetClassObject>(lib.resolve("DllGetClassObject"));
    if (!get)
        cantCreate(entry->library + " has no DllGetClassObject");
    ClassFactory* factory = nullptr;
    // The class id goes out as UTF-8 text from QUuid::toString; any result other than hr::Ok, or a
    // null factory, means the class is not offered.
    if (get(entry->clsid.toString().toUtf8().constData(), &factory) != hr::Ok || !factory)
        cantCreate(entry->library + " does not offer " + progId);
    QObject* object = factory->createInstance(parent);
    if (!object)
        cantCreate(progId + " could not be created");
    return object;
}

Control* ControlLoader::createControl(const QString& progId, QWidget* parent)
{
    QObject* object = create(progId, parent);
    if (auto* control = qobject_cast<Control*>(object))
        return control;
    delete object;
    cantCreate(progId + " is no control");
}

PropertyPage* ControlLoader::createPage(const QString& progId, QWidget* parent)
{
    QObject* object = create(progId, parent);
    if (auto* page = qobject_cast<PropertyPage*>(object))
        return page;
    delete object;
    cantCreate(progId + " is no property page");
}

QList<PropertyPage*> ControlLoader::createPagesFor(const QString& controlProgId)
{
    QList<PropertyPage*> pages;
    const RegistryEntry* entry = m_registry.find(controlProgId);
    if (!entry)
        return pages;
    // Each listed page is created without a parent; one that throws is skipped so the rest still
    // appear in order.
    for (const QString& pageId : entry->pages) {
        try {
            pages << createPage(pageId);
        } catch (const RuntimeError&) {
        }
    }
    return pages;
}

bool ControlLoader::canUnloadNow(const QString& progId)
{
    const RegistryEntry* entry = m_registry.find(progId);
    if (!entry)
        return true;
    // Only libraries this loader already holds loaded are asked; nothing is loaded just to answer.
    auto it = m_libraries.find(entry->library);
    if (it == m_libraries.end() || !(*it)->isLoaded())
        return true;
    auto can = reinterpret_cast<CanUnloadNow>((*it)->resolve("DllCanUnloadNow"));
    return !can || can() == hr::Ok;
}

}
