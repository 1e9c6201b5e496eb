/*
 * Runs a control library's own registration entry point: the file must exist, load and export
 * DllRegisterServer or DllUnregisterServer, otherwise complain writes to standard error and the
 * result is 2. A nonzero return from the entry point gives 1. A zero return prints the outcome and
 * the registry's default path on standard output and gives 0.
 */
#include "Registration.h"

#include "ControlRegistry.h"

#include <QFileInfo>
#include <QLibrary>

#include <cstdio>

namespace pagehost {

namespace {
void complain(const QString& text)
{
    std::fprintf(stderr, "pagehost: %s\n", text.toLocal8Bit().constData());
}
}

int registerLibrary(const QString& path, bool unregister)
{
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    const QFileInfo file(path);
    if (!file.exists()) {
        // QLibrary would try names of its own and report the last of them.
        complain(QString("%1 is no control library: there is no such file").arg(path));
        return 2;
    }
    QLibrary library(file.absoluteFilePath());
    if (!library.load()) {
        complain(QString("%1 is no control library: %2").arg(path, library.errorString()));
        return 2;
    }
    auto call = reinterpret_cast<int (*)()>(library.resolve(entry));
    if (!call) {
        complain(QString("%1 is no control library: it has no %2").arg(path, entry));
        return 2;
    }
    const int result = call();
    if (result != 0) {
        // The code is printed as unsigned, padded to eight hex digits: a result of -1 shows as
        // 0xffffffff and 5 as 0x00000005.
        complain(QString("%1 of %2 failed with code 0x%3").arg(entry, path).arg(quint32(result), 8, 16, QChar('0')));
        return 1;
    }
    std::printf("%s %s in %s\n", unregister ? "unregistered" : "registered", path.toLocal8Bit().constData(),
                crt::ControlRegistry::defaultPath().toLocal8Bit().constData());
    std::fflush(stdout);
    return 0;
}

}
