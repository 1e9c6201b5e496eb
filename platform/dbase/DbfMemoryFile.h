#pragma once
// shapelib file hooks that keep one table in memory: while a scope lives, what
// shapelib opens as "<name>.dbf" (any case) is the scope's buffer, and no other
// file (such as ".cpg") exists. The checked bytes are then the bytes shapelib
// reads, and a written table lands on disk under the exact name asked for.
// One scope per thread at a time.

#include <QByteArray>
#include <QString>

#include <shapefil.h>

namespace dbase {

class DbfMemoryFile {
public:
    // `bytes` is read, and written when shapelib creates the table; it must
    // outlive the scope.
    explicit DbfMemoryFile(QByteArray* bytes);
    ~DbfMemoryFile();
    DbfMemoryFile(const DbfMemoryFile&) = delete;
    DbfMemoryFile& operator=(const DbfMemoryFile&) = delete;

    SAHooks* hooks() { return &hooks_; }
    // The last error shapelib reported through the hooks.
    QString lastError() const;

private:
    SAHooks hooks_ {};
};

} // namespace dbase
