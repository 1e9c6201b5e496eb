/*
 * Converts between field values and the text a grid cell shows or accepts, and orders values for
 * comparison. It finds fields by name, maps Qt metatypes to type numbers and value kinds, renders
 * values as text, and parses text back into a value typed by its field. Parsing returns nullopt
 * when the text does not read as the field's type, and empty text becomes a null value. Fields of
 * any kind take their parsing type from the value they already hold. compareValues picks its
 * ordering from the kind that kindOf reports.
 */
#include "FieldValue.h"

#include <QDateTime>
#include <QLocale>

namespace ado {

// An exact match wins; otherwise a case-insensitive match counts only when it is unique. With
// fields "Name" and "name", looking up "Name" gives 0, but "NAME" gives -1. No match at all also
// gives -1.
int findField(const std::vector<Field>& fields, const QString& name)
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name == name)
            return int(i);
    int found = -1;
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            if (found >= 0)
                return -1;   // names that differ only in case: no guess
            found = int(i);
        }
    return found;
}

// Char types count as SmallInt here, and any type not listed becomes Variant.
int adoTypeOf(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return datatype::SmallInt;
    case QMetaType::Int:
    case QMetaType::UInt:
        return datatype::Integer;
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return datatype::BigInt;
    case QMetaType::Float:
        return datatype::Single;
    case QMetaType::Double:
        return datatype::Double;
    case QMetaType::Bool:
        return datatype::Boolean;
    case QMetaType::QString:
        return datatype::VarWChar;
    case QMetaType::QDate:
        return datatype::DBDate;
    case QMetaType::QTime:
        return datatype::DBTime;
    case QMetaType::QDateTime:
        return datatype::DBTimeStamp;
    case QMetaType::QByteArray:
        return datatype::LongVarBinary;
    default:
        return datatype::Variant;
    }
}

// Boolean gets its own kind here, but compareValues still orders it numerically like Number.
ValueKind kindOf(int adoType)
{
    switch (adoType) {
    case datatype::SmallInt:
    case datatype::Integer:
    case datatype::BigInt:
    case datatype::Single:
    case datatype::Double:
        return ValueKind::Number;
    case datatype::VarWChar:
        return ValueKind::Text;
    case datatype::DBDate:
        return ValueKind::Date;
    case datatype::DBTime:
        return ValueKind::Time;
    case datatype::DBTimeStamp:
        return ValueKind::DateTime;
    case datatype::Boolean:
        return ValueKind::Boolean;
    default:
        return ValueKind::Other;
    }
}

// A field flagged anyKind reports Any whatever its stored type.
ValueKind kindOf(const Field& field)
{
    return field.anyKind ? ValueKind::Any : kindOf(field.type);
}

namespace {

// Char types are not counted, so anyValueFromText keeps text as text when the held value is a
// char.
bool isInteger(int typeId)
{
    switch (typeId) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

bool isNumber(int typeId)
{
    return isInteger(typeId) || typeId == QMetaType::Double || typeId == QMetaType::Float;
}

// Number text as a number of the kind given: an integer for an integer kind
// when it reads as one, else a real; other text as text.
QVariant anyValueFromText(const QString& text, int kind)
{
    const QString t = text.trimmed();
    bool ok = false;
    // With an integer kind, "42" becomes qlonglong 42. "4.5" fails as an integer and falls through
    // to the real 4.5.
    if (isInteger(kind)) {
        const qlonglong v = QLocale::c().toLongLong(t, &ok);
        if (ok)
            return QVariant(v);
    }
    if (isNumber(kind)) {
        const double v = QLocale::c().toDouble(t, &ok);
        if (ok)
            return QVariant(v);
    }
    // The untrimmed text is returned, so surrounding spaces survive in non-number values.
    return QVariant(text);
}

} // namespace

bool holdsNumber(const QVariant& value)
{
    return isNumber(value.typeId());
}

QString displayText(const QVariant& value)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QLocale::c().toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDate: {
        // Before the common era as PostgreSQL writes it: "0044-03-15 BC".
        const QDate d = value.toDate();
        // A negative year is printed as its magnitude with a BC suffix, zero-padded to four
        // digits.
        if (d.year() < 0)
            return QStringLiteral("%1-%2-%3 BC")
                .arg(-d.year(), 4, 10, QChar(u'0'))
                .arg(d.month(), 2, 10, QChar(u'0'))
                .arg(d.day(), 2, 10, QChar(u'0'));
        return d.toString(Qt::ISODate);
    }
    case QMetaType::QTime: {
        // A fraction of a second as far as it goes: "10:00:00.25".
        const QTime t = value.toTime();
        if (t.msec() == 0)
            return t.toString(QStringLiteral("HH:mm:ss"));
        QString text = t.toString(QStringLiteral("HH:mm:ss.zzz"));
        // The zero-millisecond case returns earlier, so the dot is never reached here: 250 ms
        // gives ".250" and is chopped to ".25", and 100 ms gives ".1".
        while (text.endsWith(u'0'))
            text.chop(1);
        return text;
    }
    case QMetaType::QDateTime:
        // Milliseconds and time zone are left out of the shown text.
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return value.toString();
    }
}

// Formats are tried in order, each first as a date-time and then as a plain date taken at the
// start of its day. The first format that reads wins, and text matching none gives nullopt.
std::optional<QDateTime> parseDateTime(const QString& text)
{
    const QString t = text.trimmed();
    static const char* formats[] = {"yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss",
                                    "yyyy-MM-dd HH:mm", "M/d/yyyy", "M/d/yyyy H:mm:ss",
                                    "M/d/yyyy H:mm"};
    for (const char* f : formats) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
        if (dt.isValid())
            return dt;
        const QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid())
            return d.startOfDay();
    }
    return std::nullopt;
}

// Empty text yields a null of the field's own type, which clears the cell rather than failing.
// Whitespace-only text is not empty and goes on to parsing.
std::optional<QVariant> valueFromText(const QString& text, const Field& field, const QVariant& held)
{
    if (text.isEmpty())
        return QVariant(field.metaType);
    // The held value's type decides the parse, so a numeric cell in an any-kind column stays
    // numeric. The field's type is used only when the cell is null.
    if (field.anyKind)
        return anyValueFromText(text, held.isNull() ? field.metaType.id() : held.typeId());
    bool ok = false;
    const QString t = text.trimmed();
    switch (field.metaType.id()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt: {
        const int v = QLocale::c().toInt(t, &ok);
        return ok ? std::optional<QVariant>(QVariant(v)) : std::nullopt;
    }
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qlonglong v = QLocale::c().toLongLong(t, &ok);
        return ok ? std::optional<QVariant>(QVariant(v)) : std::nullopt;
    }
    case QMetaType::Float:
    case QMetaType::Double: {
        const double v = QLocale::c().toDouble(t, &ok);
        return ok ? std::optional<QVariant>(QVariant(v)) : std::nullopt;
    }
    case QMetaType::Bool: {
        const QString l = t.toLower();
        // "-1" is accepted as true alongside "1" and "true".
        if (l == QLatin1String("true") || l == QLatin1String("1") || l == QLatin1String("-1"))
            return QVariant(true);
        if (l == QLatin1String("false") || l == QLatin1String("0"))
            return QVariant(false);
        return std::nullopt;
    }
    // Any accepted date-time text is allowed here, and its time part is dropped.
    case QMetaType::QDate: {
        const auto dt = parseDateTime(t);
        return dt ? std::optional<QVariant>(QVariant(dt->date())) : std::nullopt;
    }
    case QMetaType::QDateTime: {
        const auto dt = parseDateTime(t);
        return dt ? std::optional<QVariant>(QVariant(*dt)) : std::nullopt;
    }
    case QMetaType::QTime: {
        // Seconds are tried first, then hours and minutes alone, then the ISO form with a
        // fraction.
        QTime tm = QTime::fromString(t, QStringLiteral("H:mm:ss"));
        if (!tm.isValid())
            tm = QTime::fromString(t, QStringLiteral("H:mm"));
        if (!tm.isValid())
            tm = QTime::fromString(t, Qt::ISODateWithMs);   // a fraction as shown: "10:00:00.25"
        return tm.isValid() ? std::optional<QVariant>(QVariant(tm)) : std::nullopt;
    }
    // Types with no parser keep the text exactly as typed.
    default:
        return QVariant(text);
    }
}

namespace {
template <typename T>
int order(const T& x, const T& y)
{
    return x < y ? -1 : (y < x ? 1 : 0);
}
} // namespace

// Returns -1, 0 or 1. For Any, numbers sort before non-numbers, so 5 against "abc" gives -1. Two
// numbers compare as reals, and everything else compares as case-insensitive text.
int compareValues(const QVariant& a, const QVariant& b, ValueKind kind)
{
    switch (kind) {
    case ValueKind::Number:
    case ValueKind::Boolean: {
        return order(a.toDouble(), b.toDouble());
    }
    case ValueKind::Date:
        return order(a.toDate(), b.toDate());
    case ValueKind::Time:
        return order(a.toTime(), b.toTime());
    case ValueKind::DateTime:
        return order(a.toDateTime(), b.toDateTime());
    case ValueKind::Any:
        if (holdsNumber(a) != holdsNumber(b))
            return holdsNumber(a) ? -1 : 1;
        if (holdsNumber(a))
            return order(a.toDouble(), b.toDouble());
        [[fallthrough]];
    default: {
        const QString x = a.toString();
        const QString y = b.toString();
        const int c = x.compare(y, Qt::CaseInsensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    }
}

} // namespace ado
