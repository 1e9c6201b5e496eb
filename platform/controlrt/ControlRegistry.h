#pragma once
// The registry of control classes: what DllRegisterServer writes and what a
// host reads to create a control or a property page by ProgID.
//
// Location: $VX_CONTROL_REGISTRY when set (tests point it into a temporary
// folder), else controls.reg in the "vexora" folder of the user's config
// directory (~/.config/vexora/controls.reg).
//
// Format: readable text, one block per class, written whole through
// winfs::saveFileAtomically under a QLockFile so that two registrations do not interleave:
//
//   [Dialvo.RuroVizur]
//   ClassId={3f1c...}
//   Kind=Control                 (or Page)
//   Name=RuroVizur
//   Library=/opt/vexora/lib/libDialvo.so
//   Pages=Dialvo.General,Dialvo.Configure,StandardFont,StandardColor
//
// ProgIDs compare without regard to case. "StandardColor" and "StandardFont"
// name the runtime's own pages and need no entry.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>

namespace crt {

enum class ClassKind { Control, Page };

struct RegistryEntry {
    QString progId;
    QUuid clsid;
    ClassKind kind = ClassKind::Control;
    QString name;
    QString library;
    QStringList pages;
};

class ControlRegistry {
public:
    static QString defaultPath();
    explicit ControlRegistry(QString path = defaultPath());

    const QString& path() const { return m_path; }
    bool load(QString* error = nullptr);  // a missing file is an empty registry
    bool save(QString* error = nullptr) const;
    // Load, change, save, all under the file's lock.
    bool update(const std::function<void(ControlRegistry&)>& change, QString* error = nullptr);

    void add(const RegistryEntry& entry);  // replaces an entry of the same ProgID or class id
    void removeLibrary(const QString& library);
    const RegistryEntry* find(const QString& progId) const;
    const RegistryEntry* find(const QUuid& clsid) const;
    const QList<RegistryEntry>& entries() const { return m_entries; }
    QList<RegistryEntry> controls() const;

private:
    QString m_path;
    QList<RegistryEntry> m_entries;
};

}
