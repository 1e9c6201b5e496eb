#pragma once
// The platform's named mutex: a lock file that one process at a time holds
// until it ends. Age never makes the lock stale; only a dead owner frees it.

#include <QLockFile>
#include <QString>

#include <memory>

namespace desktop {

// Takes the lock "<name>.lock" in $XDG_RUNTIME_DIR (the temp folder when that
// is not set); nullptr when another process holds it or it cannot be taken.
std::unique_ptr<QLockFile> lockInstance(const QString& name);

// Where lockInstance keeps the lock of that name.
QString instanceLockPath(const QString& name);

} // namespace desktop
