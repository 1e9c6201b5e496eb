#pragma once
// A read-only dBASE table, read whole when opened and closed at once.
//
// Records come in file order with deleted ones left out; fields are found by
// name without regard to ASCII case. Text is decoded by the code page of the
// table's language driver byte (Windows-1252 when it has none) and loses its
// trailing blanks, as the old database layer gave it; numbers and other
// non-text fields lose their blanks on both sides.
//
// The header and the sizes are checked before shapelib sees the bytes, so a
// truncated or corrupt table is an error the caller can report. The table
// keeps the file's bytes in one buffer (shared by copies) with the offsets of
// its live records; nothing is decoded until asked for.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <bit>
#include <vector>

namespace dbase {

enum class TableStatus { Ok, NotFound, Unreadable, Corrupt };

class DbfTable {
public:
    // The table `fileName` in the Windows folder `windowsDir` (with or without a
    // trailing "\"); both are looked up without regard to case.
    static DbfTable open(const QString& windowsDir, const QString& fileName);
    // A table from the bytes of a .dbf file.
    static DbfTable fromBytes(const QByteArray& bytes);

    TableStatus status() const { return status_; }
    bool isOpen() const { return status_ == TableStatus::Ok; }
    QString errorText() const { return errorText_; }

    QStringList fieldNames() const;
    int fieldIndex(const QString& name) const;   // -1 when missing
    int codePage() const { return codePage_; }

    int recordCount() const { return int(records_.size()); }
    // Empty for a record or field out of range.
    QString text(int record, int field) const;
    QString text(int record, const QString& fieldName) const;
    // The bytes text() decodes: cut at a NUL, blanks trimmed as text() trims
    // them. Valid while the table lives.
    QByteArrayView fieldBytes(int record, int field) const;

    // For loops over every record: where a field lies in a record, the
    // record's bytes (deletion flag first; valid while the table lives), and
    // the trimmed size fieldBytes gives for a text field (type "C").
    struct FieldPlace {
        int offset = 0;
        int width = 0;
        bool text = false;
    };
    FieldPlace fieldPlace(int field) const;   // width 0 when out of range
    const char* recordData(int record) const { return bytes_.constData() + records_[record]; }
    static qsizetype textSize(const char* start, qsizetype width);

private:
    struct Field {
        QString name;
        char type = 'C';
        int offset = 0;
        int width = 0;
    };

    static DbfTable failed(TableStatus status, const QString& text);

    TableStatus status_ = TableStatus::NotFound;
    QString errorText_;
    int codePage_ = 1252;
    std::vector<Field> fields_;
    QByteArray bytes_;                    // the whole file
    QList<qsizetype> records_;            // offset of each live record in bytes_ (shared by copies)
};

// Eight bytes at a time: the high bit of every byte of a word is set where the
// byte is NUL (zeroBytes) or no blank (nonBlankBytes), exactly.
namespace swar {
constexpr quint64 low7 = 0x7f7f7f7f7f7f7f7full;
constexpr quint64 high = 0x8080808080808080ull;
constexpr quint64 blanks = 0x2020202020202020ull;
inline quint64 load(const char* at) { return qFromLittleEndian<quint64>(at); }
inline quint64 zeroBytes(quint64 x) { return ~(((x & low7) + low7) | x | low7); }
inline quint64 nonBlankBytes(quint64 x) { return zeroBytes(x ^ blanks) ^ high; }
inline int firstByte(quint64 bits) { return std::countr_zero(bits) / 8; }
inline int lastByte(quint64 bits) { return (63 - std::countl_zero(bits)) / 8; }
} // namespace swar

// Blanks at the end go, then the text ends at its first NUL and loses the
// blanks before it. Words that reach over the field's front overlap the
// previous word instead, so nothing outside the field is read.
Q_ALWAYS_INLINE qsizetype DbfTable::textSize(const char* start, qsizetype width)
{
    qsizetype end = width;
    while (end >= 8) {
        const quint64 nonBlank = swar::nonBlankBytes(swar::load(start + end - 8));
        if (nonBlank) {
            end += swar::lastByte(nonBlank) - 7;
            break;
        }
        end -= 8;
    }
    if (end < 8) {
        while (end > 0 && start[end - 1] == ' ')
            --end;
    }
    qsizetype nul = end;
    if (end >= 8) {
        qsizetype at = 0;
        for (; at + 8 <= end; at += 8) {
            if (const quint64 zero = swar::zeroBytes(swar::load(start + at))) {
                nul = at + swar::firstByte(zero);
                break;
            }
        }
        if (nul == end && at < end) {
            if (const quint64 zero = swar::zeroBytes(swar::load(start + end - 8)))
                nul = end - 8 + swar::firstByte(zero);
        }
    } else {
        for (qsizetype at = 0; at < end; ++at) {
            if (start[at] == 0) {
                nul = at;
                break;
            }
        }
    }
    if (nul == end)
        return end;
    while (nul > 0 && start[nul - 1] == ' ')
        --nul;
    return nul;
}

} // namespace dbase
