#include "WritePlan.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace ado {

WritePlan makeWritePlan(const Connection& connection, const ReadPlan& read, const SchemaTable& table,
                        const QStringList& keys)
{
    WritePlan plan;
    plan.path = connection.backend();
    plan.selectList = read.columns(read.fields, {}, {});
    if (keys.isEmpty())
        return plan;
    const QSqlDatabase db = connection.database();
    const QString quoted = connection.quotedName(table.schema, table.name);
    switch (plan.path) {
    case Backend::Sqlite:
    case Backend::SqliteOdbc: {
        plan.sqlite = true;
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("SELECT * FROM ") + quoted + QStringLiteral(" WHERE 1 = 0")))
            return plan;
        const QSqlRecord rec = probe.record();
        probe.finish();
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
        plan.returning = plan.path == Backend::Sqlite;
        break;
    }
    case Backend::Postgres:
    case Backend::PostgresOdbc:
        // The key as the server writes it, which finds the row whatever the
        // driver makes of its value.
        for (const QString& key : keys) {
            const QString column = quoteIdentifier(db, key);
            plan.locatorColumns << column;
            plan.locatorSelect << QStringLiteral("CAST(") + column + QStringLiteral(" AS text)");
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
    plan.selectList = read.columns(read.fields, {}, plan.locatorSelect);
    return plan;
}

} // namespace ado
