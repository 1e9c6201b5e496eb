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
#include <QString>
#include <QStringList>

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
    std::vector<qsizetype> records_;      // offset of each live record in bytes_
};

} // namespace dbase
