/*
 * Builds a whole dBASE table in memory through shapelib, using hooks from a DbfMemoryFile over a
 * byte array, then writes those bytes at a Windows path in one step.
 */
#include "DbfWriter.h"

#include "DbfMemoryFile.h"
#include "winfs.h"

namespace demogen {

QByteArray dbfBytes(const DbfContent& content)
{
    QByteArray bytes;
    dbase::DbfMemoryFile file(&bytes);
    // With the default mark 0x57, the code-page string is "LDID/87". With 0, no code page is
    // passed.
    const QByteArray codePage = content.languageDriver
            ? "LDID/" + QByteArray::number(content.languageDriver) : QByteArray();
    DBFHandle handle = DBFCreateLL("table.dbf", content.languageDriver ? codePage.constData() : nullptr, file.hooks());
    bool ok = handle != nullptr;
    if (ok) {
        DBFSetWriteEndOfFileChar(handle, 1);
        for (const DbfField& field : content.fields) {
            // Any field type other than 'N' is stored as text.
            const DBFFieldType type = field.type == 'N' ? FTDouble : FTString;
            ok = ok && DBFAddField(handle, field.name.constData(), type, field.width, field.decimals) >= 0;
        }
        for (std::size_t row = 0; ok && row < content.rows.size(); ++row) {
            for (std::size_t column = 0; ok && column < content.fields.size(); ++column) {
                // Cells missing from a short row are written as empty text, which becomes 0 in a
                // numeric field.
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
        // The handle is closed even after a failed step, but the bytes are returned only when
        // every step succeeded.
        DBFClose(handle);
    }
    return ok ? bytes : QByteArray();
}

bool writeDbf(const QString& windowsPath, const DbfContent& content)
{
    // An empty result means shapelib failed, so nothing is written then.
    const QByteArray bytes = dbfBytes(content);
    return !bytes.isEmpty() && winfs::writeFileBytes(windowsPath, bytes) == winfs::WriteStatus::Ok;
}

} // namespace demogen
