#include "TagTable.h"

#include "Configuration.h"
#include "FileAndTextHelpers.h"
#include "OpenProject.h"

#include <CodePage.h>
#include <DbfDataSet.h>
#include <DbfTable.h>
#include <winfs.h>

#include <QByteArray>
#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <array>

std::array<TagRecord, 251> SelectedTags;
qint32 SelectedTagCount = 0;
QString SelectedTagValue;
QString TagNameMask;

namespace {

char asciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

QChar asciiUpper(QChar c)
{
    return c >= u'a' && c <= u'z' ? QChar(c.unicode() - u'a' + u'A') : c;
}

bool containsUpper(QStringView text, QStringView part)
{
    return UpperCaseAscii(text.toString()).contains(part);
}

// The steps of the mask test on decoded text: the mask upper-cased, the
// text in any case.
bool sameWithWildcardsIn(QStringView piece, QStringView text)
{
    if (piece.isEmpty() || text.isEmpty() || piece.size() != text.size())
        return false;
    for (qsizetype i = 0; i < piece.size(); ++i) {
        if (piece[i] != asciiUpper(text[i]) && piece[i] != u'?')
            return false;
    }
    return true;
}

// p: 1-based position of the mask's last "*", 0 for none.
bool matchUpperMask(QStringView m, qsizetype p, QStringView n)
{
    if ((m.size() == 1 && m[0] == u'*') || n.isEmpty() || m.isEmpty())
        return true;
    if (m.size() > n.size() && m.back() != u'*')
        return false;
    if (p == 0)
        return containsUpper(n, m);
    if (p == 1 && p < m.size()) {
        const qsizetype length = m.size() - 1;
        return length <= n.size() && sameWithWildcardsIn(m.sliced(1), n.last(length));
    }
    const QStringView before = m.first(p - 1);
    if (!sameWithWildcardsIn(before, n.first(std::min(p - 1, n.size()))))
        return false;
    if (p == m.size())
        return true;
    const QStringView after = m.sliced(p);
    return sameWithWildcardsIn(after, n.last(std::min(after.size(), n.size())));
}

// The same test on record bytes, with the mask worked out once: every mask
// byte is tested as (name byte & care) == value, so that a letter matches in
// either case and a wildcard "?" matches any byte; up to eight bytes are
// tested at a time.
class ByteMask {
public:
    ByteMask() = default;
    // upper: the upper-cased mask in the table's code page; star: as p above.
    ByteMask(QByteArrayView upper, qsizetype star)
        : every_(upper.isEmpty() || upper == QByteArrayView("*"))
        , size_(upper.size())
        , star_(star)
        , endsWithStar_(!upper.isEmpty() && upper.back() == '*')
    {
        if (star == 0) {
            before_ = compile(upper, false);
        } else {
            before_ = compile(upper.first(star - 1), true);
            after_ = compile(upper.sliced(star), true);
        }
    }

    // room: the bytes that may be read from name on (at least size).
    Q_ALWAYS_INLINE bool matches(const char* name, qsizetype size, qsizetype room) const
    {
        if (every_ || size == 0)
            return true;
        if (size_ > size && !endsWithStar_)
            return false;
        if (star_ == 0)
            return contains(name, size, room);
        if (star_ > 1 && (size < before_.size || !same(before_, 0, name)))
            return false;
        return after_.size == 0 || (after_.size <= size && same(after_, 0, name + size - after_.size));
    }

private:
    struct Chunk {
        qsizetype at = 0;   // in the piece
        int size = 0;       // 1, 2, 4 or 8 bytes
        quint64 care = 0;
        quint64 value = 0;
    };
    struct Piece {
        qsizetype size = 0;
        std::vector<Chunk> chunks;
    };

    static Piece compile(QByteArrayView bytes, bool wildcards)
    {
        Piece piece{bytes.size(), {}};
        for (qsizetype at = 0; at < bytes.size();) {
            const qsizetype left = bytes.size() - at;
            Chunk chunk{at, left >= 8 ? 8 : left >= 4 ? 4 : left >= 2 ? 2 : 1};
            for (int i = 0; i < chunk.size; ++i) {
                const char c = bytes[at + i];
                quint64 care = 0xff;
                if (wildcards && c == '?')
                    care = 0;
                else if (c >= 'A' && c <= 'Z')
                    care = 0xdf;
                chunk.care |= care << (8 * i);
                chunk.value |= (quint64(static_cast<unsigned char>(c)) & care) << (8 * i);
            }
            piece.chunks.push_back(chunk);
            at += chunk.size;
        }
        return piece;
    }

    Q_ALWAYS_INLINE static quint64 load(const char* at, int size)
    {
        switch (size) {
        case 8:
            return qFromLittleEndian<quint64>(at);
        case 4:
            return qFromLittleEndian<quint32>(at);
        case 2:
            return qFromLittleEndian<quint16>(at);
        default:
            return static_cast<unsigned char>(*at);
        }
    }

    Q_ALWAYS_INLINE static bool fits(const Chunk& chunk, const char* text)
    {
        return (load(text + chunk.at, chunk.size) & chunk.care) == chunk.value;
    }

    static bool same(const Piece& piece, std::size_t from, const char* text)
    {
        for (std::size_t i = from; i < piece.chunks.size(); ++i) {
            if (!fits(piece.chunks[i], text))
                return false;
        }
        return true;
    }

    // The mask's first byte picks the places where the whole is compared,
    // eight places at a time while the name's room allows.
    bool contains(const char* name, qsizetype size, qsizetype room) const
    {
        const quint64 ones = 0x0101010101010101ull;
        const quint64 care = (before_.chunks.front().care & 0xff) * ones;
        const quint64 value = (before_.chunks.front().value & 0xff) * ones;
        const qsizetype last = size - before_.size;
        qsizetype at = 0;
        for (; at <= last && at + 8 <= room; at += 8) {
            quint64 places = dbase::swar::zeroBytes((dbase::swar::load(name + at) & care) ^ value);
            if (last - at < 7)
                places &= (quint64(1) << (8 * (last - at + 1))) - 1;
            for (; places; places &= places - 1) {
                if (same(before_, 0, name + at + dbase::swar::firstByte(places)))
                    return true;
            }
        }
        for (; at <= last; ++at) {
            if (same(before_, 0, name + at))
                return true;
        }
        return false;
    }

    bool every_ = true;
    qsizetype size_ = 0;
    qsizetype star_ = 0;
    bool endsWithStar_ = false;
    Piece before_;   // the whole mask when it has no "*"
    Piece after_;
};

// Whether the unit occurs in the upper-cased device list, the unit's letters
// compared in upper case.
bool listsUnit(QByteArrayView devicesUpper, QByteArrayView unit)
{
    const qsizetype last = devicesUpper.size() - unit.size();
    for (qsizetype at = 0; at <= last; ++at) {
        qsizetype j = 0;
        while (j < unit.size() && devicesUpper[at + j] == asciiUpper(unit[j]))
            ++j;
        if (j == unit.size())
            return true;
    }
    return false;
}

// What the tag filter needs, worked out once per pass. Where the table's
// code page gives every character one byte of its own and the mask and the
// device list encode without loss, the records are tested on their bytes
// (decoding 200,000 names would cost more than the whole test); otherwise on
// the decoded texts. Both give the same rows.
struct TagFilter {
    int name = -1;
    int type = -1;
    int unit = -1;
    bool digitalShown = true;
    bool otherShown = true;
    bool textShown = true;
    bool deviceFilter = false;
    QString maskUpper;
    qsizetype maskStar = 0;
    bool everyName = false;   // "" and "*" pass every name
    QString deviceUpper;
    bool onBytes = false;
    ByteMask maskBytes;
    QByteArray deviceBytes;
    dbase::DbfTable::FieldPlace namePlace;
    dbase::DbfTable::FieldPlace typePlace;
    dbase::DbfTable::FieldPlace unitPlace;

    TagFilter(const dbase::DbfTable& table, const TagTypesShown& types)
        : name(table.fieldIndex(QStringLiteral("NAME")))
        , type(table.fieldIndex(QStringLiteral("TYPE")))
        , unit(table.fieldIndex(QStringLiteral("UNIT")))
        , deviceFilter(!FilterIODeviceValue.isEmpty())
        , maskUpper(UpperCaseAscii(TagNameMask))
        , maskStar(maskUpper.lastIndexOf(u'*') + 1)
        , everyName(maskUpper.isEmpty() || maskUpper == QLatin1String("*"))
        , deviceUpper(UpperCaseAscii(FilterIODeviceValue))
        , namePlace(table.fieldPlace(name))
        , typePlace(table.fieldPlace(type))
        , unitPlace(table.fieldPlace(unit))
    {
        digitalShown = types.digital;
        otherShown = types.other;
        textShown = types.text;
        if (dbase::isByteExactCodePage(table.codePage())) {
            const auto mask = dbase::encodeText(maskUpper, table.codePage());
            const auto device = dbase::encodeText(deviceUpper, table.codePage());
            onBytes = mask && device;
            if (onBytes) {
                maskBytes = ByteMask(QByteArrayView(*mask), maskStar);
                deviceBytes = *device;
            }
        }
    }

    bool accepts(const dbase::DbfTable& table, int record) const
    {
        return onBytes ? acceptsBytes(table, record, table.recordData(record)) : acceptsText(table, record);
    }

    // Appends the visible records to `visible`.
    void collect(const dbase::DbfTable& table, std::vector<int>& visible) const
    {
        const int count = table.recordCount();
        const std::size_t first = visible.size();
        visible.resize(first + std::size_t(count));
        int* out = visible.data() + first;
        if (onBytes) {
            for (int record = 0; record < count; ++record) {
                const char* data = table.recordData(record);
                *out = record;
                out += acceptsBytes(table, record, data);
            }
        } else {
            for (int record = 0; record < count; ++record) {
                *out = record;
                out += acceptsText(table, record);
            }
        }
        visible.resize(std::size_t(out - visible.data()));
    }

private:
    bool everyType() const { return digitalShown && otherShown && textShown; }

    bool typeShown(bool digital, bool text) const
    {
        if (digital)
            return digitalShown;
        if (text)
            return textShown;
        return otherShown;
    }

    // A field the table lacks ends the test there, and the record is shown.
    bool acceptsText(const dbase::DbfTable& table, int record) const
    {
        if (deviceFilter) {
            if (unit < 0)
                return true;
            const QString unitText = table.text(record, unit);
            if (!unitText.isEmpty() && ContainsText(unitText, FilterIODeviceValue, false))
                return false;
        }
        if (type < 0)
            return true;
        const QString t = table.text(record, type);
        if (!typeShown(t == QLatin1String("DIGITAL"), t == QLatin1String("STRING")))
            return false;
        if (name < 0 || everyName)
            return true;
        return matchUpperMask(QStringView(maskUpper), maskStar, QStringView(table.text(record, name)));
    }

    // The field's bytes as fieldBytes gives them, with the bytes that may be
    // read from their start (room); text fields straight from the record.
    struct Bytes {
        const char* data;
        qsizetype size;
        qsizetype room;
    };
    Q_ALWAYS_INLINE static Bytes field(const dbase::DbfTable& table, int record, const char* data, int index,
                                       const dbase::DbfTable::FieldPlace& place)
    {
        if (!place.text) {
            const QByteArrayView bytes = table.fieldBytes(record, index);
            return {bytes.data(), bytes.size(), bytes.size()};
        }
        const char* start = data + place.offset;
        return {start, dbase::DbfTable::textSize(start, place.width), place.width};
    }

    bool listed(QByteArrayView unitBytes) const
    {
        return !unitBytes.isEmpty() && unitBytes.size() <= deviceBytes.size()
               && listsUnit(QByteArrayView(deviceBytes), unitBytes);
    }

    // A table holds few units: the device test is remembered by the unit
    // field's raw bytes when they fit in two words.
    Q_ALWAYS_INLINE bool unitListed(const dbase::DbfTable& table, int record, const char* data) const
    {
        if (!unitPlace.text || unitPlace.width < 8 || unitPlace.width > 16) {
            const Bytes u = field(table, record, data, unit, unitPlace);
            return listed(QByteArrayView(u.data, u.size));
        }
        const char* start = data + unitPlace.offset;
        const quint64 front = dbase::swar::load(start);
        const quint64 back = dbase::swar::load(start + unitPlace.width - 8);
        UnitResult& known =
            unitResults[((front * 0x9e3779b97f4a7c15ull) ^ (back * 0xc2b2ae3d27d4eb4full)) >> 58];
        if (!known.used || known.front != front || known.back != back)
            known = {front, back, true, listed(QByteArrayView(start, dbase::DbfTable::textSize(start, unitPlace.width)))};
        return known.listed;
    }

    Q_ALWAYS_INLINE bool acceptsBytes(const dbase::DbfTable& table, int record, const char* data) const
    {
        if (deviceFilter) {
            if (unit < 0)
                return true;
            if (unitListed(table, record, data))
                return false;
        }
        if (type < 0)
            return true;
        if (!everyType()) {
            const Bytes t = field(table, record, data, type, typePlace);
            const QByteArrayView typeBytes(t.data, t.size);
            if (!typeShown(typeBytes == QByteArrayView("DIGITAL"), typeBytes == QByteArrayView("STRING")))
                return false;
        }
        if (name < 0 || everyName)
            return true;
        const Bytes n = field(table, record, data, name, namePlace);
        return maskBytes.matches(n.data, n.size, n.room);
    }

    struct UnitResult {
        quint64 front = 0;
        quint64 back = 0;
        bool used = false;
        bool listed = false;
    };
    mutable std::array<UnitResult, 64> unitResults{};
};

} // namespace

bool TagRecordShown(const dbase::DbfTable& table, int record, const TagTypesShown& types)
{
    return TagFilter(table, types).accepts(table, record);
}

void CollectShownTags(const dbase::DbfTable& table, const TagTypesShown& types, std::vector<int>& visible)
{
    TagFilter(table, types).collect(table, visible);
}

StarSplit SplitAtLastStar(const QString& mask)
{
    const int p = int(mask.lastIndexOf(u'*')) + 1;
    if (p == 0 && !mask.isEmpty())
        return {mask, QString(), 0};
    if (mask.isEmpty() || p == mask.size())
        return {mask.isEmpty() ? QString() : mask.chopped(1), QString(), int(mask.size())};
    return {mask.left(p - 1), mask.mid(p), p};
}

bool SameWithWildcards(const QString& piece, const QString& text)
{
    if (piece.isEmpty() || text.isEmpty() || piece.size() != text.size())
        return false;
    for (qsizetype i = 0; i < piece.size(); ++i) {
        if (piece[i] != text[i] && piece[i] != u'?')
            return false;
    }
    return true;
}

bool MatchMask(const QString& mask, const QString& name)
{
    return matchUpperMask(QStringView(UpperCaseAscii(mask)), mask.lastIndexOf(u'*') + 1, QStringView(name));
}

namespace {

// The tag tables read last: the open project's and the last include
// project's. A table whose file keeps its path, date and size is not read again.
struct ReadTagTable {
    QString path;
    QDateTime date;
    qint64 size = -1;
    QDateTime readAt;
    dbase::DbfTable table;
};
std::array<ReadTagTable, 2> readTagTables;

// File dates are coarse (a few milliseconds here, two seconds on some shares):
// a file dated this close to our read may change again under the same date.
constexpr qint64 SettledMs = 2000;

bool stillValid(const ReadTagTable& read, const QFileInfo& file)
{
    return read.table.isOpen() && read.path == file.absoluteFilePath() && read.date == file.lastModified()
            && read.size == file.size() && read.date.msecsTo(read.readAt) > SettledMs;
}

} // namespace

bool openTagTable(dbase::DbfDataSet& dataSet, int includeItem)
{
    dataSet.Close();
    QString dir = includeItem >= 0 && includeItem < IncludeTableSize ? IncludePaths[std::size_t(includeItem)]
                                                                     : QString();
    const bool project = includeItem <= 0 || dir.isEmpty();
    if (dir.isEmpty())
        dir = ProjectPath;
    const QString fileName = QStringLiteral("VARIABLE.DBF");
    if (!winfs::fileExists(dir + u'\\' + fileName))
        return false;
    dataSet.DatabaseName = dir;
    dataSet.TableName = fileName;
    const QFileInfo file(winfs::mapPath(dir + u'\\' + fileName));
    ReadTagTable& read = readTagTables[project ? 0 : 1];
    if (!stillValid(read, file)) {
        read = {file.absoluteFilePath(), file.lastModified(), file.size(), QDateTime::currentDateTime(),
                dbase::DbfTable::open(dir, fileName)};
    }
    return dataSet.Open(read.table);
}
