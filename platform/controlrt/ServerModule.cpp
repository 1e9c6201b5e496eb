/*
 * Builds one ClassFactory per declared class and serves the library's entry points from them.
 * getClassObject finds a factory by class id or ProgID. That factory's createInstance makes an
 * object and hands it to track, and canUnloadNow reads the count that track keeps. registerServer
 * and unregisterServer locate the library file from an address inside it and rewrite the registry
 * in a single update.
 */
#include "ServerModule.h"

#include <QFileInfo>

#include <dlfcn.h>

namespace crt {

QString libraryPathOf(const void* address)
{
    // dladdr names the loaded object that holds the address; a failed lookup or a missing file
    // name yields an empty path.
    Dl_info info{};
    if (dladdr(address, &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

QObject* ClassFactory::createInstance(QWidget* parent) const
{
    QObject* object = m_info.create(parent);
    if (object)
        m_module.track(object);
    return object;
}

ServerModule::ServerModule(const QList<ClassInfo>& classes)
{
    for (const ClassInfo& c : classes)
        m_factories.push_back(std::make_unique<ClassFactory>(*this, c));
}

void ServerModule::track(QObject* object)
{
    // The object is counted here and uncounted by its destroyed signal, so canUnloadNow answers
    // False until every created object is gone.
    ++m_live;
    QObject::connect(object, &QObject::destroyed, [this] { --m_live; });
}

int ServerModule::registerServer(const void* address)
{
    const QString library = libraryPathOf(address);
    if (library.isEmpty())
        return hr::RegisterFailed;
    ControlRegistry registry;
    const bool ok = registry.update([&](ControlRegistry& r) {
        // Entries already under this path are removed first, so registering twice still leaves one
        // entry per class.
        r.removeLibrary(library);
        for (const auto& f : m_factories) {
            const ClassInfo& c = f->info();
            r.add({c.progId, c.clsid, c.kind, c.name, library, c.pages});
        }
    });
    return ok ? hr::Ok : hr::RegisterFailed;
}

int ServerModule::unregisterServer(const void* address)
{
    const QString library = libraryPathOf(address);
    ControlRegistry registry;
    const bool ok = registry.update([&](ControlRegistry& r) {
        r.removeLibrary(library);
        for (const auto& f : m_factories) {
            // Entries of these classes left by an older path of the library go too.
            if (const RegistryEntry* e = r.find(f->info().clsid))
                r.removeLibrary(e->library);
        }
    });
    return ok ? hr::Ok : hr::Fail;
}

int ServerModule::getClassObject(const char* key, ClassFactory** factory)
{
    if (!key || !factory)
        return hr::Fail;
    *factory = nullptr;
    const QString k = QString::fromUtf8(key);
    // A ProgID parses to a null id, so only the case-insensitive ProgID test can match it; the
    // first matching factory in declaration order wins.
    const QUuid id = QUuid::fromString(k);
    for (const auto& f : m_factories) {
        if ((!id.isNull() && f->info().clsid == id) || f->info().progId.compare(k, Qt::CaseInsensitive) == 0) {
            *factory = f.get();
            return hr::Ok;
        }
    }
    return hr::ClassNotAvailable;
}

}
