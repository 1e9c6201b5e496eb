#pragma once
// How the writes of one table source find, hold, check and read back their
// rows: one plan per driver path, made once when the source opens, on the
// read plan of the same source.

#include "Connection.h"
#include "ReadPlan.h"

#include <QString>
#include <QStringList>

namespace ado {

struct WritePlan {
    Backend path = Backend::None;
    // The columns every read of the table selects: the fields as the read
    // plan reads them, then the locator's columns (kept outside the
    // fields), then the server texts.
    QString selectList = QStringLiteral("*");
    QStringList locatorColumns;   // each compared with "= ?" (none: the key as read)
    QStringList locatorSelect;    // and as each is selected
    bool sqlite = false;      // BEGIN IMMEDIATE takes the write lock first
    bool returning = false;   // INSERT ... RETURNING gives the new row and its locator
    bool rowHeld = false;     // SELECT ... FOR UPDATE holds the row
    // Another ODBC server, where no row is held: a write's condition also
    // checks the exact fields as read (see checkedFields).
    bool checksInCondition = false;

    bool onPostgres() const { return path == Backend::Postgres || path == Backend::PostgresOdbc; }
};

// The plan for a table of the given primary key on this connection (none:
// not writable, the read plan's columns alone).
WritePlan makeWritePlan(const Connection& connection, const ReadPlan& read, const SchemaTable& table,
                        const QStringList& keys);

} // namespace ado
