#include "DbfWriter.h"

#include "winfs.h"

#include <shapefil.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace demogen {

namespace {

// shapelib writes through these hooks into memory, so the table lands on disk
// under the exact name asked for (shapelib itself would force ".dbf").
struct MemoryFile {
    QByteArray* bytes = nullptr;
    SAOffset position = 0;
};

thread_local QByteArray* tableBeingWritten = nullptr;

MemoryFile* memoryFile(SAFile file)
{
    return reinterpret_cast<MemoryFile*>(file);
}

SAFile memoryOpen(const char* name, const char* access)
{
    const std::size_t length = std::strlen(name);
    if (!tableBeingWritten || length < 4 || std::strcmp(name + length - 4, ".dbf") != 0)
        return nullptr;
    if (access[0] == 'w')
        tableBeingWritten->clear();
    return reinterpret_cast<SAFile>(new MemoryFile{tableBeingWritten, 0});
}

SAOffset memoryRead(void* buffer, SAOffset size, SAOffset count, SAFile file)
{
    MemoryFile* memory = memoryFile(file);
    const auto total = SAOffset(memory->bytes->size());
    if (size == 0 || memory->position >= total)
        return 0;
    const SAOffset items = std::min(count, (total - memory->position) / size);
    std::memcpy(buffer, memory->bytes->constData() + memory->position, items * size);
    memory->position += items * size;
    return items;
}

SAOffset memoryWrite(void* buffer, SAOffset size, SAOffset count, SAFile file)
{
    MemoryFile* memory = memoryFile(file);
    const SAOffset end = memory->position + size * count;
    if (end > SAOffset(memory->bytes->size()))
        memory->bytes->resize(qsizetype(end), '\0');
    std::memcpy(memory->bytes->data() + memory->position, buffer, size * count);
    memory->position = end;
    return count;
}

SAOffset memorySeek(SAFile file, SAOffset offset, int whence)
{
    MemoryFile* memory = memoryFile(file);
    if (whence == SEEK_SET)
        memory->position = offset;
    else if (whence == SEEK_CUR)
        memory->position += offset;
    else
        memory->position = SAOffset(memory->bytes->size()) + offset;
    return 0;
}

SAOffset memoryTell(SAFile file)
{
    return memoryFile(file)->position;
}

int memoryFlush(SAFile)
{
    return 0;
}

int memoryClose(SAFile file)
{
    delete memoryFile(file);
    return 0;
}

int memoryRemove(const char*)
{
    return 0;
}

void memoryError(const char*)
{
}

double memoryAtof(const char* text)
{
    return std::atof(text);
}

} // namespace

QByteArray dbfBytes(const DbfContent& content)
{
    SAHooks hooks {};
    hooks.FOpen = memoryOpen;
    hooks.FRead = memoryRead;
    hooks.FWrite = memoryWrite;
    hooks.FSeek = memorySeek;
    hooks.FTell = memoryTell;
    hooks.FFlush = memoryFlush;
    hooks.FClose = memoryClose;
    hooks.Remove = memoryRemove;
    hooks.Error = memoryError;
    hooks.Atof = memoryAtof;

    QByteArray bytes;
    tableBeingWritten = &bytes;
    const QByteArray codePage = content.languageDriver
            ? "LDID/" + QByteArray::number(content.languageDriver) : QByteArray();
    DBFHandle handle = DBFCreateLL("table.dbf", content.languageDriver ? codePage.constData() : nullptr, &hooks);
    bool ok = handle != nullptr;
    if (ok) {
        DBFSetWriteEndOfFileChar(handle, 1);
        for (const DbfField& field : content.fields) {
            const DBFFieldType type = field.type == 'N' ? FTDouble : FTString;
            ok = ok && DBFAddField(handle, field.name.constData(), type, field.width, field.decimals) >= 0;
        }
        for (std::size_t row = 0; ok && row < content.rows.size(); ++row) {
            for (std::size_t column = 0; ok && column < content.fields.size(); ++column) {
                const QString text = column < std::size_t(content.rows[row].size())
                        ? content.rows[row][qsizetype(column)] : QString();
                if (content.fields[column].type == 'N')
                    ok = DBFWriteDoubleAttribute(handle, int(row), int(column), text.toDouble());
                else
                    ok = DBFWriteStringAttribute(handle, int(row), int(column),
                                                 winfs::encode1252(text).constData());
            }
        }
        for (const int row : content.deletedRows)
            ok = ok && DBFMarkRecordDeleted(handle, row, 1);
        DBFClose(handle);
    }
    tableBeingWritten = nullptr;
    return ok ? bytes : QByteArray();
}

bool writeDbf(const QString& windowsPath, const DbfContent& content)
{
    const QByteArray bytes = dbfBytes(content);
    return !bytes.isEmpty() && winfs::writeFileBytes(windowsPath, bytes) == winfs::WriteStatus::Ok;
}

} // namespace demogen
