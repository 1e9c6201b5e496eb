#pragma once
// How every read of one source takes its values as the database holds
// them: one plan per driver path, made once when the source opens,
// whatever the source is (a table with or without a key, a view, SQL text,
// a procedure). The write plan of a table builds on it.
//
// - PostgreSQL, also behind ODBC: each date, time and date-time field is
//   read with the server's text beside it; an ordinary value keeps the
//   driver's typed value, an infinite or BC one takes the server's text.
// - SQLite behind ODBC: quote() of each field is read instead of the
//   driver's value (all of a row's as one text, which is cheaper to fetch)
//   and decoded by its storage class into the field's type,
//   exact for every class (the driver rounds reals and times and reads an
//   untyped column as the type of its first value).
// - Native SQLite and other ODBC servers: the driver's values.
// A source that is not a table is read as a sub-query where it can be (its
// own order kept); where it cannot (not a query, or two columns of one
// name) it is read as written, with the driver's values.

#include "Connection.h"
#include "FieldValue.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace ado {

// A field read again as the server writes it.
struct ServerText {
    enum Kind { Date, Time, DateTime };
    int field;
    Kind kind;
};

struct ReadPlan {
    Backend path = Backend::None;
    QSqlDatabase db;
    QString statement;   // the source's own statement, read as it stands when `from` is empty
    QString from;        // a table's name, or the source as a sub-query
    // The fields as the driver reports them, where the plan asked (else
    // from the read itself).
    std::vector<Field> fields;
    bool quoted = false;              // SQLite behind ODBC
    std::vector<ServerText> texts;    // PostgreSQL

    // The select list of the given fields (empty: every field) of `all`,
    // then `extra` as written, then the server texts of the fields read.
    // SQLite behind ODBC reads the fields' quote() forms as one column,
    // joined by commas.
    QString columns(const std::vector<Field>& all, const std::vector<int>& fields, const QStringList& extra) const;
    // The columns the n fields take in such a read.
    int width(int n) const { return quoted ? 1 : n; }
    // The statement of every read of the whole source.
    QString select(const QStringList& extra) const;
    // One row of a read made by columns(): the n fields read (fields, or
    // all of `all`) into cells; for each, the stored text where the value
    // alone does not give it back (SQLite behind ODBC), else empty.
    void take(const QSqlQuery& q, const std::vector<Field>& all, const std::vector<int>& fields, int extra,
              QVariant* cells, QString* exact) const;
};

// The plan of a source: its statement, and its table where it is one.
ReadPlan makeReadPlan(const Connection& connection, const QString& statement, const std::optional<SchemaTable>& table);

// A value as the server wrote it (`text`) where the driver read `read`.
QVariant serverValue(const QVariant& read, const QVariant& text, ServerText::Kind kind);

// A value from SQLite's quote() of it, of the storage class it names,
// in the field's type where that keeps it whole; `exact` gets the stored
// text where the value does not give it back (a date in another form).
QVariant valueOfQuoted(QStringView quoted, QMetaType type, QString* exact = nullptr);

} // namespace ado
