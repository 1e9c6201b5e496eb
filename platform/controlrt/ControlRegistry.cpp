/*
 * Keeps the registered classes in memory and mirrors them to a line-based text file that load
 * parses and save writes back whole. update holds a lock file while it reloads, applies a change
 * and saves. add and removeLibrary touch only the in-memory list, so a save or update must follow.
 */
#include "ControlRegistry.h"

#include "winfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QTextStream>

#include <cstring>

namespace crt {

QString ControlRegistry::defaultPath()
{
    // A non-empty VX_CONTROL_REGISTRY wins; set but empty falls through to the config location.
    const QString env = qEnvironmentVariable("VX_CONTROL_REGISTRY");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/vexora/controls.reg";
}

ControlRegistry::ControlRegistry(QString path) : m_path(std::move(path)) {}

bool ControlRegistry::load(QString* error)
{
    // Cleared first, so a load that fails midway leaves the entries parsed so far, not the old
    // list.
    m_entries.clear();
    QFile file(m_path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QTextStream in(&file);
    RegistryEntry* current = nullptr;
    int lineNumber = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNumber;
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // A bracketed line opens a new entry, "[A.B]" giving ProgID "A.B"; current is reset after
        // each append, and key lines write only through it.
        if (line.startsWith('[') && line.endsWith(']')) {
            m_entries.append(RegistryEntry());
            current = &m_entries.last();
            current->progId = line.mid(1, line.size() - 2);
            continue;
        }
        const int eq = line.indexOf('=');
        // A key line before any header, or a line without '=', fails the load with the path and
        // 1-based line number.
        if (!current || eq < 0) {
            if (error)
                *error = QString("%1:%2: not a registry line").arg(m_path).arg(lineNumber);
            return false;
        }
        const QString key = line.left(eq).trimmed(), value = line.mid(eq + 1).trimmed();
        // Unknown keys are ignored, a repeated key overwrites, any Kind but "Page" means Control,
        // and Pages pieces are not trimmed, so "a, b" yields " b".
        if (key == "ClassId") current->clsid = QUuid::fromString(value);
        else if (key == "Kind") current->kind = value == "Page" ? ClassKind::Page : ClassKind::Control;
        else if (key == "Name") current->name = value;
        else if (key == "Library") current->library = value;
        else if (key == "Pages") current->pages = value.split(',', Qt::SkipEmptyParts);
    }
    return true;
}

bool ControlRegistry::save(QString* error) const
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QByteArray text;
    QTextStream out(&text);
    for (const RegistryEntry& e : m_entries) {
        out << '[' << e.progId << "]\n"
            << "ClassId=" << e.clsid.toString() << '\n'
            << "Kind=" << (e.kind == ClassKind::Page ? "Page" : "Control") << '\n'
            << "Name=" << e.name << '\n'
            << "Library=" << e.library << '\n';
        if (!e.pages.isEmpty())
            out << "Pages=" << e.pages.join(',') << '\n';
        out << '\n';
    }
    out.flush();
    const winfs::SaveResult saved = winfs::saveFileAtomically(m_path, text);
    if (!saved.ok()) {
        if (error)
            *error = QString("cannot write %1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(saved.osError)));
        return false;
    }
    return true;
}

bool ControlRegistry::update(const std::function<void(ControlRegistry&)>& change, QString* error)
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // The lock file sits beside the registry and is released when lock is destroyed, after save
    // has returned.
    QLockFile lock(m_path + ".lock");
    if (!lock.lock()) {
        if (error)
            *error = "cannot lock " + m_path;
        return false;
    }
    // Reloading under the lock makes the change apply to what is on disk now, not to what this
    // object read earlier.
    if (!load(error))
        return false;
    change(*this);
    return save(error);
}

void ControlRegistry::add(const RegistryEntry& entry)
{
    // Matching on ProgID (case ignored) or class id means one add can drop two older entries; the
    // new one goes at the end.
    m_entries.removeIf([&](const RegistryEntry& e) {
        return e.progId.compare(entry.progId, Qt::CaseInsensitive) == 0 || e.clsid == entry.clsid;
    });
    m_entries.append(entry);
}

void ControlRegistry::removeLibrary(const QString& library)
{
    m_entries.removeIf([&](const RegistryEntry& e) { return e.library == library; });
}

const RegistryEntry* ControlRegistry::find(const QString& progId) const
{
    // First match wins; load keeps duplicate ProgIDs, so a later duplicate is never found.
    for (const RegistryEntry& e : m_entries) {
        if (e.progId.compare(progId, Qt::CaseInsensitive) == 0)
            return &e;
    }
    return nullptr;
}

const RegistryEntry* ControlRegistry::find(const QUuid& clsid) const
{
    for (const RegistryEntry& e : m_entries) {
        if (e.clsid == clsid)
            return &e;
    }
    return nullptr;
}

QList<RegistryEntry> ControlRegistry::controls() const
{
    QList<RegistryEntry> out;
    for (const RegistryEntry& e : m_entries) {
        if (e.kind == ClassKind::Control)
            out << e;
    }
    return out;
}

}
