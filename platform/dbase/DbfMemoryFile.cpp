/*
 * Backs shapelib's file hooks with one in-memory QByteArray. The constructor publishes the buffer
 * in thread-local state and fills the hook table. hookOpen hands out a separate heap cursor
 * (OpenFile) over that buffer for each open, and the read, write, seek and tell hooks move that
 * cursor. Errors shapelib reports are kept in a thread-local string that lastError returns, and
 * the destructor clears the buffer pointer.
 */
#include "DbfMemoryFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace dbase {

namespace {

// One open of the buffer: opens share the bytes but each keeps its own position; hookOpen
// allocates it and hookClose deletes it.
struct OpenFile {
    QByteArray* bytes = nullptr;
    SAOffset position = 0;
};

// The hooks are plain functions without a context argument.
thread_local QByteArray* scopeBytes = nullptr;
thread_local QString scopeError;

OpenFile* openFile(SAFile file)
{
    return reinterpret_cast<OpenFile*>(file);
}

SAFile hookOpen(const char* name, const char* access)
{
    const std::size_t length = std::strlen(name);
    // Fails when no scope is live, or when the name is shorter than four characters or does not
    // end in ".dbf" in any case, so shapelib sees every other file as absent.
    if (!scopeBytes || length < 4 || strcasecmp(name + length - 4, ".dbf") != 0)
        return nullptr;
    // Write access starts the table empty; read access keeps the bytes as they are.
    if (access[0] == 'w')
        scopeBytes->clear();
    return reinterpret_cast<SAFile>(new OpenFile{scopeBytes, 0});
}

SAOffset hookRead(void* buffer, SAOffset size, SAOffset count, SAFile file)
{
    OpenFile* open = openFile(file);
    const auto total = SAOffset(open->bytes->size());
    if (size == 0 || open->position >= total)
        return 0;
    // Only whole items are copied: with 10 bytes left, size 4 and count 3, items is 2 and 8 bytes
    // are copied.
    const SAOffset items = std::min(count, (total - open->position) / size);
    std::memcpy(buffer, open->bytes->constData() + open->position, items * size);
    open->position += items * size;
    return items;
}

SAOffset hookWrite(void* buffer, SAOffset size, SAOffset count, SAFile file)
{
    OpenFile* open = openFile(file);
    const SAOffset end = open->position + size * count;
    // Writing past the end grows the buffer with zero bytes, so a gap left by a seek past the end
    // reads back as NULs.
    if (end > SAOffset(open->bytes->size()))
        open->bytes->resize(qsizetype(end), '\0');
    std::memcpy(open->bytes->data() + open->position, buffer, size * count);
    open->position = end;
    return count;
}

SAOffset hookSeek(SAFile file, SAOffset offset, int whence)
{
    OpenFile* open = openFile(file);
    if (whence == SEEK_SET)
        open->position = offset;
    else if (whence == SEEK_CUR)
        open->position += offset;
    else
        open->position = SAOffset(open->bytes->size()) + offset;
    return 0;
}

SAOffset hookTell(SAFile file)
{
    return openFile(file)->position;
}

int hookFlush(SAFile)
{
    return 0;
}

int hookClose(SAFile file)
{
    delete openFile(file);
    return 0;
}

int hookRemove(const char*)
{
    return 0;
}

void hookError(const char* message)
{
    scopeError = QString::fromUtf8(message);
}

double hookAtof(const char* text)
{
    return std::atof(text);
}

} // namespace

DbfMemoryFile::DbfMemoryFile(QByteArray* bytes)
{
    // The hooks reach the buffer only through this thread-local, so a later scope on the same
    // thread replaces this one's buffer.
    scopeBytes = bytes;
    scopeError.clear();
    hooks_.FOpen = hookOpen;
    hooks_.FRead = hookRead;
    hooks_.FWrite = hookWrite;
    hooks_.FSeek = hookSeek;
    hooks_.FTell = hookTell;
    hooks_.FFlush = hookFlush;
    hooks_.FClose = hookClose;
    hooks_.Remove = hookRemove;
    hooks_.Error = hookError;
    hooks_.Atof = hookAtof;
}

DbfMemoryFile::~DbfMemoryFile()
{
    // From here on, hookOpen on this thread returns null.
    scopeBytes = nullptr;
}

QString DbfMemoryFile::lastError() const
{
    return scopeError;
}

} // namespace dbase
