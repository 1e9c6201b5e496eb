#pragma once
// One database connection, the stand-in for an ADO Connection. Each instance
// owns its own QSqlDatabase under a unique connection name, so every control
// instance and every property page talks over a connection of its own.
// Use it on the thread that created it.

#include "AdoError.h"
#include "ConnectionString.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>

#include <optional>
#include <vector>

namespace ado {

struct SchemaTable {
    QString schema;   // empty where the database has none, or "public"
    QString name;
    QString type;     // "TABLE", "VIEW" or "SYSTEM TABLE"
};

enum class ParameterDirection { Input = 1, Output = 2, InputOutput = 3, ReturnValue = 4 };

struct Parameter {
    QString name;
    ParameterDirection direction = ParameterDirection::Input;
};

struct Procedure {
    QString schema;
    QString name;
    int overload = 1;       // 1.. in specific-name order, per schema and name
    QString specificName;
};

// The database behind a connection, and the driver that reaches it. Behind
// ODBC the server is asked what it is.
enum class Backend { None, Sqlite, SqliteOdbc, Postgres, PostgresOdbc, OtherOdbc };

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Time-outs in seconds, taken at open (0: wait without limit). The
    // connection string's Connect Timeout overrides connectionTimeout, and
    // driver options (or a data source) that set a time-out of their own
    // keep it. PostgreSQL, also behind ODBC, enforces both; SQLite, also
    // behind ODBC, waits up to commandTimeout for a lock and does not cut a
    // running query.
    int connectionTimeout = 15;
    int commandTimeout = 30;

    Error open(const QString& connectionString);
    void close();
    bool isOpen() const;
    // Before a command: a connection found lost (closed, or a PostgreSQL
    // server, also behind ODBC, that no longer answers a probe) is opened
    // again, once, with the same string. The error is that of the failed open.
    Error reopenIfLost();
    QString connectionString() const { return m_connectionString; }
    // Provider as this layer names it ("SQLite", "PostgreSQL", "ODBC").
    QString provider() const { return m_settings.providerName; }
    QSqlDatabase database() const;
    Backend backend() const { return m_backend; }
    // SQLite, also behind an ODBC driver.
    bool isOnSqlite() const { return m_backend == Backend::Sqlite || m_backend == Backend::SqliteOdbc; }
    // PostgreSQL, also behind an ODBC driver.
    bool onPostgres() const { return m_backend == Backend::Postgres || m_backend == Backend::PostgresOdbc; }

    // Schema lists, read fresh from the database on each call. procedures()
    // lists each overload of a function. procedureParameters takes "name" or
    // "name;n" (overload n, 1 when not given); an unnamed parameter is "$n".
    std::vector<SchemaTable> tables() const;
    std::vector<Procedure> procedures() const;
    std::vector<Parameter> procedureParameters(const QString& name) const;

    // The names a list shows: bare where an unqualified name resolves to the
    // object, else "schema.name"; procedures with ";n" for their overload.
    QStringList listedNames(const std::vector<SchemaTable>& tables) const;
    QStringList listedNames(const std::vector<Procedure>& procedures) const;

    // Resolves a name as the server would: an exact name first, else the one
    // name that matches without regard to case. PostgreSQL looks up an
    // unqualified name in the schemas of the search path, in their order,
    // and "schema.name" in that schema (the system schemas only so). A
    // failed schema query leaves its error in schemaError().
    std::optional<SchemaTable> findTable(const QString& name) const;
    std::optional<Procedure> findProcedure(const QString& name) const;
    Error schemaError() const { return m_schemaError; }
    // The columns of a table's primary key, in key order.
    QStringList primaryKey(const SchemaTable& table) const;
    // SQLite keeps a column's declared type apart from its values; the
    // driver reports most of them as text. Name -> declared type, SQLite
    // only (also behind ODBC).
    QHash<QString, QString> declaredTypes(const SchemaTable& table) const;
    // A listed object quoted part by part, whatever its name holds.
    QString quotedName(const QString& schema, const QString& name) const;

private:
    QStringList searchPath() const;
    std::vector<SchemaTable> tablesNamed(const QString& name) const;
    std::vector<Procedure> proceduresNamed(const QString& name) const;

    QString m_name;
    QString m_connectionString;
    ConnectionSettings m_settings;
    mutable Error m_schemaError;
    Backend m_backend = Backend::None;
};

// A driver error as this layer reports it: time-outs by their own numbers
// (also as an ODBC driver words them), passwords masked.
Error sqlError(const QSqlError& error, const QSqlDatabase& db);
// An identifier quoted for the database, every character kept.
QString quoteIdentifier(const QSqlDatabase& db, const QString& name);

} // namespace ado
