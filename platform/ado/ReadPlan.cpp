/*
 * Builds, once per opened source, the plan its reads follow, and decodes each row read by it.
 * makeReadPlan probes the source with a query that returns no rows to learn its fields. For SQLite
 * behind ODBC it sets quoted, so columns() selects one comma-joined text of quote() forms, which
 * take() splits and valueOfQuoted() decodes. For PostgreSQL it lists the date, time and date-time
 * fields; columns() appends their server text, and take() hands each pair to serverValue().
 * columns() and take() must get the same fields list and the same count of extra columns, because
 * take() finds the server texts right after those n fields and extra columns.
 */
#include "ReadPlan.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QSqlField>
#include <QSqlRecord>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ado {
namespace {

// Names a sub-query cannot select each by itself: one name twice (SQLite
// takes names without regard to case and renames the second "name:1").
bool namesRepeat(const QSqlRecord& rec, bool sqlite)
{
    // The key folds case only for SQLite, so there "Id" and "ID" count as one name; other drivers
    // compare names exactly.
    auto key = [sqlite](const QString& name) { return sqlite ? name.toCaseFolded() : name; };
    QSet<QString> names;
    for (int i = 0; i < rec.count(); ++i)
        names.insert(key(rec.fieldName(i)));
    // A set smaller than the field count means a name came twice. For example, the fields id and
    // ID under SQLite give a set of 1 against a count of 2.
    if (names.size() != rec.count())
        return true;
    if (!sqlite)
        return false;
    static const QRegularExpression renamed(QStringLiteral("^(.*):\\d+$"));
    // This catches a repeat the set cannot see: fields "id" and "id:1" match the pattern with
    // captured "id", which is already among the names, so the source repeated "id".
    for (int i = 0; i < rec.count(); ++i) {
        const auto m = renamed.match(rec.fieldName(i));
        if (m.hasMatch() && names.contains(key(m.captured(1))))
            return true;
    }
    return false;
}

// The source's statement as a sub-query: its own lines kept apart, so that
// a comment at its end ends there; a closing ";" dropped.
QString subQuery(QString sql)
{
    sql = sql.trimmed();
    // The loop removes every trailing semicolon with the spaces around it, so "SELECT 1 ; ;"
    // leaves "SELECT 1" to go inside the parentheses.
    while (sql.endsWith(u';'))
        sql = sql.chopped(1).trimmed();
    return QStringLiteral("(\n") + sql + QStringLiteral("\n) AS vx_source");
}

} // namespace

ReadPlan makeReadPlan(const Connection& connection, const QString& statement, const std::optional<SchemaTable>& table)
{
    ReadPlan plan;
    plan.path = connection.backend();
    plan.statement = statement;
    // These are the three paths whose reads need the probed fields and a changed select list.
    const bool exactForms = plan.path == Backend::SqliteOdbc || plan.path == Backend::Postgres
        || plan.path == Backend::PostgresOdbc;
    // SQL text on any other path keeps an empty `from`, so select() returns the statement as
    // written.
    if (!table && !exactForms)
        return plan;
    const QString from = table ? connection.quotedName(table->schema, table->name) : subQuery(statement);
    plan.db = connection.database();
    // On the other paths a table is read by name with no probe, and fields stays empty so the read
    // itself gives them.
    if (!exactForms) {
        plan.from = from;
        return plan;
    }
    QSqlQuery probe(plan.db);
    // WHERE 1 = 0 returns no rows but still a record of the columns. A source that does not run as
    // a sub-query, such as a procedure call, fails here and is read as written, because `from` is
    // still empty.
    if (!probe.exec(QStringLiteral("SELECT * FROM ") + from + QStringLiteral(" WHERE 1 = 0")))
        return plan;
    const QSqlRecord rec = probe.record();
    // This releases the probe's result before any read runs on the same database.
    probe.finish();
    // Only a sub-query gives up over repeated names; one of them could not be selected alone.
    if (!table && namesRepeat(rec, plan.path == Backend::SqliteOdbc))
        return plan;
    plan.from = from;
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        // The field keeps the driver's type number through typeID(); anyKind keeps its default of
        // false.
        plan.fields.push_back({f.name(), adoTypeOf(f.metaType()), f.metaType(), f.typeID()});
    }
    if (plan.path == Backend::SqliteOdbc) {
        plan.quoted = true;
        return plan;
    }
    // The texts are pushed in field order, so they are sorted by field; the binary_search in
    // columns() and the merge walk in take() rely on that.
    for (int i = 0; i < rec.count(); ++i) {
        switch (rec.field(i).metaType().id()) {
        case QMetaType::QDate:
            plan.texts.push_back({i, ServerText::Date});
            break;
        case QMetaType::QTime:
            plan.texts.push_back({i, ServerText::Time});
            break;
        case QMetaType::QDateTime:
            plan.texts.push_back({i, ServerText::DateTime});
            break;
        default:
            break;
        }
    }
    return plan;
}

QString ReadPlan::columns(const std::vector<Field>& all, const std::vector<int>& fields, const QStringList& extra) const
{
    QStringList parts;
    auto name = [&](int f) { return quoteIdentifier(db, all[size_t(f)].name); };
    if (quoted) {
        // An empty fields list stands for every field of `all`, in order.
        const int n = fields.empty() ? int(all.size()) : int(fields.size());
        QStringList quotes;
        for (int i = 0; i < n; ++i) {
            // quote() ends a text at a NUL, and the driver decodes the row
            // as UTF-8: a text beyond printable ASCII comes as T'hex'.
            const QString c = name(fields.empty() ? i : fields[size_t(i)]);
            // GLOB '*[^ -~]*' matches any character outside space to tilde. Text such as "a<tab>b"
            // therefore comes back as T'610962', and other text as quote() writes it, such as
            // 'a''b'.
            quotes << QStringLiteral("CASE WHEN typeof(%1) = 'text' AND (%1 GLOB '*[^ -~]*' OR instr(%1, char(0))) "
                                     "THEN 'T''' || hex(%1) || '''' ELSE quote(%1) END")
                          .arg(c);
        }
        // The forms are joined in SQL with ',' into one column, which is why width() reports 1 for
        // this path.
        parts << quotes.join(QStringLiteral(" || ',' || "));
    } else if (fields.empty()) {
        parts << QStringLiteral("*");
    } else {
        for (int f : fields)
            parts << name(f);
    }
    // The extra columns follow the fields, and take() counts past n + extra to reach the server
    // texts.
    parts << extra;
    for (const ServerText& t : texts)
        if (fields.empty() || std::binary_search(fields.begin(), fields.end(), t.field))
            parts << QStringLiteral("CAST(") + name(t.field) + QStringLiteral(" AS text)");
    return parts.join(QStringLiteral(", "));
}

QString ReadPlan::select(const QStringList& extra) const
{
    // An empty `from` means the probe failed or was skipped, so the statement runs unchanged and
    // `extra` is not added.
    if (from.isEmpty())
        return statement;
    return QStringLiteral("SELECT ") + columns(fields, {}, extra) + QStringLiteral(" FROM ") + from;
}

void ReadPlan::take(const QSqlQuery& q, const std::vector<Field>& all, const std::vector<int>& fields, int extra,
                    QVariant* cells, QString* exact) const
{
    const int n = fields.empty() ? int(all.size()) : int(fields.size());
    auto fieldAt = [&](int i) { return fields.empty() ? i : fields[size_t(i)]; };
    if (quoted) {
        // Each form ends at the comma after it: a text's or a BLOB's at its
        // closing quote ('' inside is one quote), any other's at the comma.
        const QString row = q.value(0).toString();
        const QStringView text(row);
        qsizetype at = 0;
        for (int i = 0; i < n; ++i) {
            qsizetype end = at;
            // For X'..' or T'..' the form ends at the next quote, since hex holds none. If the
            // closing quote is missing, indexOf gives -1, so end becomes 0, and the check below
            // takes the rest of the row.
            if (end + 1 < text.size() && (text[end] == u'X' || text[end] == u'T') && text[end + 1] == u'\'')
                end = text.indexOf(u'\'', end + 2) + 1;
            else if (end < text.size() && text[end] == u'\'')
                for (++end; end < text.size(); ++end) {
                    if (text[end] != u'\'')
                        continue;
                    if (end + 1 < text.size() && text[end + 1] == u'\'') {
                        ++end;
                        continue;
                    }
                    ++end;
                    break;
                }
            else
                end = text.indexOf(u',', end);
            // A form with no comma after it is the last, so it runs to the row's end.
            if (end <= 0 || end > text.size())
                end = text.size();
            exact[i].clear();
            const QMetaType type = all[size_t(fieldAt(i))].metaType;
            // A row that ran out before the field gives a null of the field's type.
            cells[i] = at < end ? valueOfQuoted(text.sliced(at, end - at), type, &exact[i]) : QVariant(type);
            at = end + 1;
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        cells[i] = q.value(i);
        exact[i].clear();
    }
    // The fields are in order, and so are the texts.
    int column = n + extra;
    int slot = 0;
    for (const ServerText& t : texts) {
        // Both lists ascend, so slot only moves forward. A text whose field was not read is passed
        // over without using a column, as columns() added none for it.
        while (slot < n && fieldAt(slot) < t.field)
            ++slot;
        if (slot < n && fieldAt(slot) == t.field) {
            cells[slot] = serverValue(cells[slot], q.value(column), t.kind);
            ++column;
        }
    }
}

QVariant serverValue(const QVariant& read, const QVariant& text, ServerText::Kind kind)
{
    // A NULL server text means the value was NULL, so the driver's read stands.
    if (text.isNull())
        return read;
    const QString t = text.toString();
    if (kind == ServerText::Time) {
        const QTime time = QTime::fromString(t, Qt::ISODateWithMs);
        return time.isValid() ? QVariant(time) : read;
    }
    // 'infinity' and '-infinity' stay text, a BC date becomes a date of a
    // negative year, a BC date-time stays text.
    if (t == QLatin1String("infinity") || t == QLatin1String("-infinity"))
        return t;
    if (kind == ServerText::DateTime)
        return t.endsWith(QLatin1String(" BC")) || !read.toDateTime().isValid() ? QVariant(t) : read;
    if (t.endsWith(QLatin1String(" BC"))) {
        // The " BC" suffix is cut off and the year negated, so year 44 BC becomes QDate year -44.
        const QDate d = QDate::fromString(t.left(t.size() - 3), QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? QVariant(QDate(-d.year(), d.month(), d.day())) : QVariant(t);
    }
    // Any other date keeps the driver's value when valid, and otherwise the server's text.
    return read.toDate().isValid() ? read : QVariant(t);
}

namespace {

// A whole number in the field's type where that type holds it.
QVariant integerAs(qlonglong n, QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::Short:
        // A Short field gets an int in int's range. Anything beyond that range stays a qlonglong.
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return int(n);
        break;
    case QMetaType::UInt:
        if (n >= 0 && n <= std::numeric_limits<uint>::max())
            return uint(n);
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        // Doubles hold every integer up to 2^53 (9007199254740992) exactly. A larger value stays a
        // qlonglong so it is not rounded.
        if (std::abs(n) <= (qlonglong(1) << 53))
            return double(n);
        break;
    default:
        break;
    }
    return n;
}

QString timeText(const QTime& t)
{
    // Milliseconds are shown only when they are non-zero: 12:00:00.500 but 12:00:00.
    return t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
}

// Text of a date or time field as the driver reads it; `exact` gets the
// text where the value's own form is another.
QVariant dateOfText(const QString& text, QMetaType type, QString* exact)
{
    QVariant value;
    QString form;
    switch (type.id()) {
    case QMetaType::QDate: {
        QDate d = QDate::fromString(text, Qt::ISODate);
        // A date text that is not ISO and has no ':' may still be M/d/yyyy through parseDateTime.
        // A text with a time stays text for a date field.
        if (!d.isValid() && !text.contains(u':'))
            if (const auto dt = parseDateTime(text))
                d = dt->date();
        if (!d.isValid())
            return text;
        value = d;
        form = d.toString(Qt::ISODate);
        break;
    }
    case QMetaType::QDateTime: {
        QString iso = text;
        // A stored "yyyy-MM-dd HH:mm:ss" has its space at index 10; the ISO parser needs a 'T'
        // there.
        if (iso.size() > 10 && iso[10] == u' ')
            iso[10] = u'T';
        QDateTime dt = QDateTime::fromString(iso, Qt::ISODateWithMs);
        if (!dt.isValid())
            if (const auto parsed = parseDateTime(text))
                dt = *parsed;
        if (!dt.isValid())
            return text;
        value = dt;
        form = dt.date().toString(Qt::ISODate) + u' ' + timeText(dt.time());
        break;
    }
    case QMetaType::QTime: {
        const QTime t = QTime::fromString(text, Qt::ISODateWithMs);
        // A time shows as written, as SQLite's own driver shows it: one
        // the value would show otherwise ("6:00", microseconds) stays text.
        if (!t.isValid() || displayText(t) != text)
            return text;
        value = t;
        form = timeText(t);
        break;
    }
    default:
        return text;
    }
    // exact is set only when the stored text differs from the value's own form, for example a date
    // stored as M/d/yyyy, so that text can be given back.
    if (exact && form != text)
        *exact = text;
    return value;
}

} // namespace

QVariant valueOfQuoted(QStringView q, QMetaType type, QString* exact)
{
    // quote() writes NULL, which starts with 'N'. The null takes the field's type, or a null
    // string when the type is invalid.
    if (q.isEmpty() || q[0] == u'N')   // NULL
        return QVariant(type.isValid() ? type : QMetaType(QMetaType::QString));
    if (q[0] == u'\'' && q.size() >= 2) {
        // The outer quotes are dropped and each doubled quote is undoubled, so 'a''b' becomes a'b.
        QString text = q.sliced(1, q.size() - 2).toString();
        if (text.contains(u'\''))
            text.replace(QLatin1String("''"), QLatin1String("'"));
        return dateOfText(text, type, exact);
    }
    if (q[0] == u'X' && q.size() >= 3)
        return QByteArray::fromHex(q.sliced(2, q.size() - 3).toLatin1());
    if (q[0] == u'T' && q.size() >= 3) {
        // Text as UTF-8 bytes; where they are no UTF-8 the bytes are its form.
        const QByteArray bytes = QByteArray::fromHex(q.sliced(2, q.size() - 3).toLatin1());
        const QString text = QString::fromUtf8(bytes);
        QVariant value = dateOfText(text, type, exact);
        // Bytes that do not survive a UTF-8 round trip keep the whole T'..' form as exact, so they
        // can be given back.
        if (exact && exact->isEmpty() && text.toUtf8() != bytes)
            *exact = q.toString();
        return value;
    }
    bool whole = false;
    // An integer goes to the field's type where that type holds it whole; integerAs shows the
    // ranges.
    const qlonglong n = q.toLongLong(&whole);
    if (whole)
        return integerAs(n, type);
    if (q == u"Inf")
        return std::numeric_limits<double>::infinity();
    if (q == u"-Inf")
        return -std::numeric_limits<double>::infinity();
    bool real = false;
    const double d = q.toDouble(&real);
    // A real becomes a double, and anything left unparsed stays text.
    return real ? QVariant(d) : QVariant(q.toString());
}

} // namespace ado
