#pragma once
// "pagehost register LIB" and "pagehost unregister LIB": load the library and
// call its DllRegisterServer or DllUnregisterServer. A file that does not
// load, or that lacks the entry point, is no control library: a message on
// standard error and exit code 2; a failing entry point gives exit code 1.

#include <QString>

namespace pagehost {

int registerLibrary(const QString& path, bool unregister);

}
