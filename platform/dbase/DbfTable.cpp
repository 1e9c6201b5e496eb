/*
 * Builds read-only DbfTable values from a .dbf file or from its bytes. open joins the folder and
 * name, reads the file and hands the bytes to fromBytes. fromBytes first validates the header with
 * checkHeader, then lets shapelib parse it through a DbfMemoryFile scope. It takes the field
 * layout from shapelib but finds the offsets of the live records itself. The accessors slice the
 * kept buffer at those offsets: fieldBytes trims, and text also decodes with the table's code
 * page. Each failure comes back as a table carrying a status and an error text, built by failed.
 */
#include "DbfTable.h"

#include "CodePage.h"
#include "DbfMemoryFile.h"
#include "winfs.h"

#include <shapefil.h>

#include <climits>
#include <cstring>
#include <memory>

namespace dbase {

namespace {

// Deleter for the handle, so DBFClose runs on every return path of fromBytes, the early Corrupt
// returns included.
struct CloseDbf {
    void operator()(DBFHandle handle) const { DBFClose(handle); }
};

// Unsigned little-endian read of `size` bytes at `at`, taken from the highest byte down; the bytes
// 0x41 0x01 at offset 8 with size 2 give 0x0141, which is 321.
quint32 littleEndian(const QByteArray& bytes, int at, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

constexpr int headerSize = 32;
constexpr int descriptorSize = 32;
constexpr char headerEnd = 0x0D;

// What shapelib would trust blindly: the header sizes, the field widths and
// the record area against the file's length.
QString checkHeader(const QByteArray& bytes)
{
    if (bytes.size() < headerSize + 1)
        return QStringLiteral("file too short for a table header");
    // The header holds the record count at offset 4 (four bytes), the header length at 8 and the
    // record length at 10 (two bytes each). The count is widened to 64 bits so the size product
    // below cannot overflow.
    const quint64 recordCount = littleEndian(bytes, 4, 4);
    const quint32 headerLength = littleEndian(bytes, 8, 2);
    const quint32 recordLength = littleEndian(bytes, 10, 2);
    if (headerLength < headerSize + descriptorSize || headerLength > quint32(bytes.size()))
        return QStringLiteral("bad header length");
    quint32 widths = 0;
    int fields = 0;
    // Descriptors of 32 bytes follow the 32-byte header and end at the 0x0D byte or at the
    // header's end; byte 16 of each descriptor is its field width.
    for (quint32 at = headerSize; at + descriptorSize <= headerLength && bytes[at] != headerEnd;
         at += descriptorSize) {
        const quint32 width = static_cast<unsigned char>(bytes[at + 16]);
        if (width == 0)
            return QStringLiteral("field of width 0");
        widths += width;
        ++fields;
    }
    if (fields == 0)
        return QStringLiteral("table without fields");
    // The extra byte is the deletion flag: fields 10 and 20 wide need a record length of at least
    // 31.
    if (widths + 1 > recordLength)
        return QStringLiteral("fields wider than the record");
    // Keeps the count within the int range that recordCount() and the record loops use.
    if (recordCount > quint64(INT_MAX) / 2)
        return QStringLiteral("bad record count");
    // With a header of 97 bytes and 3 records of 31 bytes, the file must hold at least 97 + 93 =
    // 190 bytes.
    if (headerLength + recordCount * recordLength > quint64(bytes.size()))
        return QStringLiteral("table truncated");
    return {};
}

} // namespace

DbfTable DbfTable::failed(TableStatus status, const QString& text)
{
    DbfTable table;
    table.status_ = status;
    table.errorText_ = text;
    return table;
}

DbfTable DbfTable::open(const QString& windowsDir, const QString& fileName)
{
    QString path = windowsDir;
    // A separator is added only to a non-empty folder without one, so an empty folder leaves the
    // file name as the whole path.
    if (!path.isEmpty() && !path.endsWith(u'\\') && !path.endsWith(u'/'))
        path += u'\\';
    path += fileName;
    if (!winfs::fileExists(path))
        return failed(TableStatus::NotFound, QStringLiteral("table not found: ") + path);
    const auto bytes = winfs::readFileBytes(path);
    if (!bytes)
        return failed(TableStatus::Unreadable, QStringLiteral("table cannot be read: ") + path);
    DbfTable table = fromBytes(*bytes);
    // Errors from fromBytes get the path put in front; errors from the earlier checks already end
    // with it.
    if (!table.isOpen())
        table.errorText_ = path + QStringLiteral(": ") + table.errorText_;
    return table;
}

DbfTable DbfTable::fromBytes(const QByteArray& bytes)
{
    const QString headerError = checkHeader(bytes);
    if (!headerError.isEmpty())
        return failed(TableStatus::Corrupt, headerError);

    QByteArray shared = bytes;   // shapelib only reads: no copy is made
    // Declared before the handle, so the handle is destroyed first and DBFClose runs while the
    // scope and `shared` still live.
    DbfMemoryFile file(&shared);
    // Any name ending in ".dbf" reaches the buffer through hookOpen.
    std::unique_ptr<DBFInfo, CloseDbf> handle(DBFOpenLL("table.dbf", "rb", file.hooks()));
    if (!handle) {
        const QString error = file.lastError();
        return failed(TableStatus::Corrupt, error.isEmpty() ? QStringLiteral("not a table") : error);
    }

    DbfTable table;
    // Byte 29 of the header is the language driver byte that picks the code page.
    table.codePage_ = codePageOfLanguageDriver(static_cast<unsigned char>(bytes[29]));
    const int recordLength = int(littleEndian(bytes, 10, 2));
    // Each field's offset is the sum of the widths before it, plus 1: widths 10 and 20 give
    // offsets 1 and 11.
    int offset = 1;   // after the deletion flag
    for (int i = 0; i < DBFGetFieldCount(handle.get()); ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0;
        int decimals = 0;
        DBFGetFieldInfo(handle.get(), i, name, &width, &decimals);
        Field field;
        field.name = winfs::decode1252(QByteArray(name));
        field.type = DBFGetNativeFieldType(handle.get(), i);
        field.offset = offset;
        field.width = width;
        offset += width;
        // Checks shapelib's widths against the record length once more, as they are what the
        // offsets rest on.
        if (width <= 0 || offset > recordLength)
            return failed(TableStatus::Corrupt, QStringLiteral("fields wider than the record"));
        table.fields_.push_back(field);
    }
    // The records are read from the buffer itself: checkHeader has made sure
    // that every one lies inside it. A record is deleted when its first byte
    // is "*", as shapelib reads it.
    const int recordCount = DBFGetRecordCount(handle.get());
    const qsizetype headerLength = qsizetype(littleEndian(bytes, 8, 2));
    table.bytes_ = bytes;
    table.records_.resize(recordCount);
    qsizetype* live = table.records_.data();
    const char* data = bytes.constData();
    // Compaction without branches: each record's offset is written at `live`, which moves on only
    // when the flag is not '*', so the next record overwrites a deleted one. Flags ' ', '*', ' '
    // at offsets 100, 131 and 162 leave {100, 162}.
    for (int i = 0; i < recordCount; ++i) {
        const qsizetype at = headerLength + qsizetype(i) * recordLength;
        *live = at;
        live += data[at] != '*';
    }
    // Shrinks the list to the live records.
    table.records_.resize(live - table.records_.constData());
    table.status_ = TableStatus::Ok;
    return table;
}

QStringList DbfTable::fieldNames() const
{
    QStringList names;
    for (const Field& field : fields_)
        names.append(field.name);
    return names;
}

int DbfTable::fieldIndex(const QString& name) const
{
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (winfs::sameTextAscii(fields_[i].name, name))
            return int(i);
    }
    return -1;
}

QByteArrayView DbfTable::fieldBytes(int record, int field) const
{
    // `record` counts live records in file order, not every record of the file.
    if (record < 0 || record >= recordCount() || field < 0 || field >= int(fields_.size()))
        return {};
    const Field& f = fields_[std::size_t(field)];
    const char* start = bytes_.constData() + records_[record] + f.offset;
    qsizetype size = f.width;
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    // Text fields use the word-wise textSize. Other fields end at their first NUL and lose blanks
    // (space and tab through carriage return) on both sides.
    if (f.type == 'C') {
        size = textSize(start, size);
    } else {
        if (const void* nul = std::memchr(start, 0, std::size_t(size)))
            size = static_cast<const char*>(nul) - start;
        while (size > 0 && blank(start[size - 1]))
            --size;
        while (size > 0 && blank(*start)) {
            ++start;
            --size;
        }
    }
    return QByteArrayView(start, size);
}

DbfTable::FieldPlace DbfTable::fieldPlace(int field) const
{
    if (field < 0 || field >= int(fields_.size()))
        return {};
    const Field& f = fields_[std::size_t(field)];
    return {f.offset, f.width, f.type == 'C'};
}

QString DbfTable::text(int record, int field) const
{
    const QByteArrayView raw = fieldBytes(record, field);
    // An empty view, whether from a blank field or an index out of range, gives an empty string
    // without decoding.
    if (raw.isEmpty())
        return {};
    return decodeText(raw.toByteArray(), codePage_);
}

QString DbfTable::text(int record, const QString& fieldName) const
{
    // A missing name gives -1, which fieldBytes treats as out of range, so the text is empty.
    return text(record, fieldIndex(fieldName));
}

} // namespace dbase
