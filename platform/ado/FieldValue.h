#pragma once
// Field types and values of a recordset: the ADO data-type numbers the
// controls read, the display text of a value, text typed by an operator
// converted to a field's type, and the one comparison that sorting and
// filtering share.

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace ado {

namespace datatype {
constexpr int Empty = 0;
constexpr int SmallInt = 2;
constexpr int Integer = 3;
constexpr int Single = 4;
constexpr int Double = 5;
constexpr int Boolean = 11;
constexpr int Variant = 12;
constexpr int BigInt = 20;
constexpr int DBDate = 133;
constexpr int DBTime = 134;
constexpr int DBTimeStamp = 135;
constexpr int VarWChar = 202;
constexpr int LongVarBinary = 205;
} // namespace datatype

struct Field {
    QString name;
    int type = datatype::Variant;   // ADO data type
    QMetaType metaType;
    int sqlType = -1;               // the driver's own type number (PostgreSQL: the type's oid)
    // SQLite, no declared type: each value keeps its own kind.
    bool anyKind = false;
};

// Any: values of several kinds in one column, ordered as SQLite orders them
// (numbers by value, then text).
enum class ValueKind { Number, Text, Date, Time, DateTime, Boolean, Any, Other };

int adoTypeOf(QMetaType type);

// The field of that exact name, else the one field whose name matches
// without regard to case; -1 when none or several do.
int findField(const std::vector<Field>& fields, const QString& name);
ValueKind kindOf(int adoType);
ValueKind kindOf(const Field& field);
bool holdsNumber(const QVariant& value);

// Text shown in the grid and handed to the page: numbers in the C locale,
// dates as yyyy-MM-dd, times as HH:mm:ss, timestamps as both.
QString displayText(const QVariant& value);

// Text typed for a field, as its value; empty text is NULL. No value when the
// text does not convert (the grid's "Invalid data"). A field of any kind
// takes every text: number text in a cell that held a number (or, held NULL,
// in a column read as numbers) stays a number, other text is text.
std::optional<QVariant> valueFromText(const QString& text, const Field& field, const QVariant& held = {});

// Dates accept yyyy-MM-dd and M/d/yyyy, optionally followed by a time.
std::optional<QDateTime> parseDateTime(const QString& text);

// Orders two non-null values of one kind; text ignores case.
int compareValues(const QVariant& a, const QVariant& b, ValueKind kind);

} // namespace ado
