/*
 * Puts the lock file in XDG_RUNTIME_DIR or the temp folder and takes it without waiting. The
 * returned object holds the lock until destroyed.
 */
#include "instancelock.h"

#include <QDir>

namespace desktop {

QString instanceLockPath(const QString& name)
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(name + QStringLiteral(".lock"));
}

std::unique_ptr<QLockFile> lockInstance(const QString& name)
{
    auto lock = std::make_unique<QLockFile>(instanceLockPath(name));
    // A stale time of 0 turns off staleness by age.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

} // namespace desktop
