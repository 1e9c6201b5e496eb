#include "WritePlan.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>
#include <QTime>

namespace ado {

WritePlan makeWritePlan(const Connection& connection, const SchemaTable& table, const QStringList& keys)
{
    WritePlan plan;
    plan.path = connection.backend();
    if (keys.isEmpty())
        return plan;
    const QSqlDatabase db = connection.database();
    const QString quoted = connection.quotedName(table.schema, table.name);
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("SELECT * FROM ") + quoted + QStringLiteral(" WHERE 1 = 0")))
        return plan;
    const QSqlRecord rec = probe.record();
    probe.finish();
    QStringList extra;
    switch (plan.path) {
    case Backend::Sqlite:
    case Backend::SqliteOdbc: {
        plan.sqlite = true;
        // The rowid, under the first of its names that no column takes; a
        // table WITHOUT ROWID has none and is found by its key.
        for (const char* name : {"rowid", "_rowid_", "oid"}) {
            const QString rowid = QLatin1String(name);
            bool taken = false;
            for (int i = 0; i < rec.count(); ++i)
                taken = taken || rec.fieldName(i).compare(rowid, Qt::CaseInsensitive) == 0;
            if (taken)
                continue;
            if (probe.exec(QStringLiteral("SELECT ") + rowid + QStringLiteral(" FROM ") + quoted
                           + QStringLiteral(" WHERE 1 = 0"))) {
                plan.locatorColumns << rowid;
                plan.locatorSelect << rowid;
            }
            probe.finish();
            break;
        }
        extra = plan.locatorSelect;
        plan.returning = plan.path == Backend::Sqlite;
        if (plan.path == Backend::SqliteOdbc) {
            for (int i = 0; i < rec.count(); ++i)
                plan.quoted << QStringLiteral("quote(") + quoteIdentifier(db, rec.fieldName(i)) + u')';
            extra << plan.quoted;
        }
        break;
    }
    case Backend::Postgres:
    case Backend::PostgresOdbc:
        // The key as the server writes it, which finds the row whatever the
        // driver makes of its value; dates and date-times (behind ODBC also
        // times) as text for the values the driver cannot show.
        for (const QString& key : keys) {
            const QString column = quoteIdentifier(db, key);
            plan.locatorColumns << column;
            plan.locatorSelect << QStringLiteral("CAST(") + column + QStringLiteral(" AS text)");
        }
        extra = plan.locatorSelect;
        for (int i = 0; i < rec.count(); ++i) {
            const int type = rec.field(i).metaType().id();
            const bool time = type == QMetaType::QTime && plan.path == Backend::PostgresOdbc;
            if (type == QMetaType::QDate || type == QMetaType::QDateTime || time) {
                plan.texts.push_back({i, type == QMetaType::QDate       ? ServerText::Date
                                         : type == QMetaType::QDateTime ? ServerText::DateTime
                                                                        : ServerText::Time});
                extra << QStringLiteral("CAST(") + quoteIdentifier(db, rec.fieldName(i)) + QStringLiteral(" AS text)");
            }
        }
        plan.returning = true;
        plan.rowHeld = true;
        break;
    case Backend::OtherOdbc:
        plan.checksInCondition = true;
        break;
    case Backend::None:
        break;
    }
    if (!extra.isEmpty())
        plan.selectList = QStringLiteral("*, ") + extra.join(QStringLiteral(", "));
    return plan;
}

QVariant serverValue(const QVariant& read, const QVariant& text, ServerText::Kind kind)
{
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
        const QDate d = QDate::fromString(t.left(t.size() - 3), QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? QVariant(QDate(-d.year(), d.month(), d.day())) : QVariant(t);
    }
    return read.toDate().isValid() ? read : QVariant(t);
}

QVariant valueOfQuoted(const QVariant& quoted)
{
    const QString q = quoted.toString();
    if (quoted.isNull() || q == QLatin1String("NULL"))
        return QVariant(QMetaType(QMetaType::QString));
    if (q.startsWith(u'\'') && q.endsWith(u'\'') && q.size() >= 2)
        return q.mid(1, q.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    if (q.startsWith(QLatin1String("X'")) && q.endsWith(u'\''))
        return QByteArray::fromHex(q.mid(2, q.size() - 3).toLatin1());
    bool whole = false;
    const qlonglong n = q.toLongLong(&whole);
    if (whole)
        return n;
    bool real = false;
    const double d = q.toDouble(&real);
    return real ? QVariant(d) : QVariant(q);
}

} // namespace ado
