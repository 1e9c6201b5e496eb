#pragma once
// One database connection, the stand-in for an ADO Connection. Each instance
// owns its own QSqlDatabase under a unique connection name, so every control
// instance and every property page talks over a connection of its own.
// Use it on the thread that created it.

#include "AdoError.h"
#include "ConnectionString.h"

#include <QHash>
#include <QSqlDatabase>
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
};

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int commandTimeout = 30;   // seconds; kept for the pages, not enforced

    Error open(const QString& connectionString);
    void close();
    bool isOpen() const;
    QString connectionString() const { return m_connectionString; }
    // Provider as this layer names it ("SQLite", "PostgreSQL", "ODBC").
    QString provider() const { return m_spec.providerName; }
    QSqlDatabase database() const;

    // Schema lists, read fresh from the database on each call.
    std::vector<SchemaTable> tables() const;
    std::vector<Procedure> procedures() const;
    std::vector<Parameter> procedureParameters(const QString& name) const;

    // Finds a listed name without regard to case.
    std::optional<SchemaTable> findTable(const QString& name) const;
    std::optional<Procedure> findProcedure(const QString& name) const;
    // SQLite keeps a column's declared type apart from its values; the
    // driver reports most of them as text. Name -> declared type, SQLite only.
    QHash<QString, QString> declaredTypes(const SchemaTable& table) const;
    // The driver's own quoting of a listed object.
    QString quotedName(const QString& schema, const QString& name) const;

private:
    QString m_name;
    QString m_connectionString;
    ConnectionSpec m_spec;
};

} // namespace ado
