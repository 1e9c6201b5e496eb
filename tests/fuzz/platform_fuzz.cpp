/*
 * Three fuzz targets that wrap the fuzzer's bytes in a QByteArray, hand them to a platform reader
 * and use VX_FUZZ_CHECK to test properties that must hold for any input. A DBF table either opens
 * or reports an error, and an open one gives consistent field indexes and unpadded text. A profile
 * text must round-trip through its own writer and keep values set into it. Text lines must survive
 * the code page 1252 decode/encode round trip and the split/join round trip. Each target returns
 * 0; a broken property is reported only through the check.
 */
#include "platform_fuzz.h"

#include "DbfTable.h"
#include "ProfileText.h"
#include "fuzzing.h"
#include "winfs.h"

namespace {

QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace

// A table that fails to open must report no records and a non-empty error text. An open table must
// satisfy two checks: each field name looks up to a position at or before its own, which allows
// duplicate names to resolve to an earlier field, and no cell text ends in a blank.
int fuzzDbfTable(const uint8_t* data, size_t size)
{
    const dbase::DbfTable table = dbase::DbfTable::fromBytes(bytesOf(data, size));
    if (!table.isOpen()) {
        VX_FUZZ_CHECK(table.recordCount() == 0 && !table.errorText().isEmpty());
        return 0;
    }
    const QStringList names = table.fieldNames();
    for (int field = 0; field < names.size(); ++field)
        VX_FUZZ_CHECK(table.fieldIndex(names[field]) <= field);
    for (int record = 0; record < table.recordCount(); ++record) {
        for (int field = 0; field < names.size(); ++field)
            VX_FUZZ_CHECK(!table.text(record, field).endsWith(u' '));
    }
    return 0;
}

int fuzzProfileText(const uint8_t* data, size_t size)
{
    const QByteArray bytes = bytesOf(data, size);
    profile::ProfileText text = profile::ProfileText::fromBytes(bytes);
    // Reading any bytes and writing them back unchanged must give exactly the same bytes.
    VX_FUZZ_CHECK(text.toBytes() == bytes);
    // These two lookups discard their results; they only have to run without failing on any input.
    text.value(QStringLiteral("Kalvo"), QStringLiteral("Path"));
    text.valueOutsideSections(QStringLiteral("USER"));
    text.setValue(QStringLiteral("Kalvo"), QStringLiteral("FilterMask"), QStringLiteral("0"));
    text.setValue(QStringLiteral("VXEDIT"), QStringLiteral("DATA"), QStringLiteral("c:\\data"));
    // The key was set as Kalvo/FilterMask and is read here as kalvo/filtermask, so the checks
    // require section and key lookups to ignore case.
    VX_FUZZ_CHECK(text.value(QStringLiteral("kalvo"), QStringLiteral("filtermask")) == QStringLiteral("0"));
    VX_FUZZ_CHECK(text.value(QStringLiteral("VXEDIT"), QStringLiteral("DATA")) == QStringLiteral("c:\\data"));
    // The written text reads back the same.
    const profile::ProfileText reread = profile::ProfileText::fromBytes(text.toBytes());
    VX_FUZZ_CHECK(reread.toBytes() == text.toBytes());
    return 0;
}

int fuzzTextLines(const uint8_t* data, size_t size)
{
    const QByteArray bytes = bytesOf(data, size);
    // Every byte sequence must survive decoding and re-encoding in code page 1252, so each of the
    // 256 byte values has to come back as itself.
    VX_FUZZ_CHECK(winfs::encode1252(winfs::decode1252(bytes)) == bytes);
    const QStringList lines = winfs::splitTextLines(bytes);
    // The comparison is made on line lists, not on bytes, so the original line endings do not have
    // to survive the join.
    VX_FUZZ_CHECK(winfs::splitTextLines(winfs::joinTextLines(lines)) == lines);
    return 0;
}
