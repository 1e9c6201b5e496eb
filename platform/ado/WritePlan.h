#pragma once
// How the writes of one table source find, hold, check and read back their
// rows: one plan per driver path, made once when the source opens.

#include "Connection.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace ado {

// A field read again as the server writes it, for the values its driver
// cannot show: PostgreSQL's infinite and BC dates and date-times; behind
// ODBC also the fractions of a time.
struct ServerText {
    enum Kind { Date, Time, DateTime };
    int field;
    Kind kind;
};

struct WritePlan {
    Backend path = Backend::None;
    // The columns every read of the table selects: "*", then the locator's
    // columns (kept outside the fields), then the server texts, then (SQLite
    // behind ODBC) quote() of every field.
    QString selectList = QStringLiteral("*");
    QStringList locatorColumns;   // each compared with "= ?" (none: the key as read)
    QStringList locatorSelect;    // and as each is selected
    std::vector<ServerText> texts;
    // SQLite behind ODBC: each field also as quote() gives it, exact for
    // every storage class where the driver rounds; writes compare these.
    QStringList quoted;
    bool sqlite = false;      // BEGIN IMMEDIATE takes the write lock first
    bool returning = false;   // INSERT ... RETURNING gives the new row and its locator
    bool rowHeld = false;     // SELECT ... FOR UPDATE holds the row
    // Another ODBC server, where no row is held: a write's condition also
    // checks the exact fields as read (see checkedFields).
    bool checksInCondition = false;

    bool onPostgres() const { return path == Backend::Postgres || path == Backend::PostgresOdbc; }
};

// The plan for a table of the given primary key on this connection (none:
// not writable, "*" alone).
WritePlan makeWritePlan(const Connection& connection, const SchemaTable& table, const QStringList& keys);

// A value as the server wrote it (`text`) where the driver read `read`.
QVariant serverValue(const QVariant& read, const QVariant& text, ServerText::Kind kind);

// A value from SQLite's quote() of it, of the storage class it names.
QVariant valueOfQuoted(const QVariant& quoted);

} // namespace ado
