#include "Connection.h"

#include "winfs.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>

namespace ado {
namespace {

QString uniqueConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("vx_ado_%1").arg(++counter);
}

bool isPostgres(const QSqlDatabase& db) { return db.driverName() == QLatin1String("QPSQL"); }
bool isSqlite(const QSqlDatabase& db) { return db.driverName() == QLatin1String("QSQLITE"); }

Error driverError(const QSqlError& e)
{
    QString text = e.text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("Unspecified error");
    return {err::Unspecified, maskPasswords(text)};
}

} // namespace

Connection::Connection() : m_name(uniqueConnectionName()) {}

Connection::~Connection()
{
    close();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

Error Connection::open(const QString& connectionString)
{
    close();
    m_connectionString = connectionString;
    m_spec = parseConnectionString(connectionString);
    if (m_spec.qtDriver.isEmpty() || !QSqlDatabase::isDriverAvailable(m_spec.qtDriver))
        return {err::ProviderNotFound,
                QStringLiteral("Provider cannot be found. It may not be properly installed.")};

    QString database = m_spec.database;
    if (m_spec.qtDriver == QLatin1String("QSQLITE") && database != QLatin1String(":memory:")) {
        // A connection string names an existing database; it never creates one.
        database = winfs::mapPath(database);
        if (m_spec.database.isEmpty() || !QFileInfo(database).isFile())
            return {err::Unspecified,
                    QStringLiteral("Could not find file '%1'.").arg(m_spec.database)};
    }
    {
        QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                          : QSqlDatabase::addDatabase(m_spec.qtDriver, m_name);
        if (db.driverName() != m_spec.qtDriver) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            db = QSqlDatabase::addDatabase(m_spec.qtDriver, m_name);
        }
        db.setDatabaseName(database);
        db.setHostName(m_spec.host);
        db.setPort(m_spec.port);
        db.setUserName(m_spec.user);
        db.setPassword(m_spec.password);
        db.setConnectOptions(m_spec.options);
        if (!db.open())
            return driverError(db.lastError());
    }
    return {};
}

void Connection::close()
{
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
}

bool Connection::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

std::vector<SchemaTable> Connection::tables() const
{
    std::vector<SchemaTable> result;
    QSqlDatabase db = database();
    if (!db.isOpen())
        return result;
    if (isSqlite(db)) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT name, type FROM sqlite_master "
                              "WHERE type IN ('table','view') ORDER BY name"));
        while (q.next()) {
            const QString name = q.value(0).toString();
            const bool system = name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
            const QString type = system ? QStringLiteral("SYSTEM TABLE")
                                        : q.value(1).toString() == QLatin1String("view")
                                              ? QStringLiteral("VIEW")
                                              : QStringLiteral("TABLE");
            result.push_back({QString(), name, type});
        }
        return result;
    }
    if (isPostgres(db)) {
        QSqlQuery q(db);
        q.exec(QStringLiteral(
            "SELECT table_schema, table_name, table_type FROM information_schema.tables "
            "ORDER BY table_schema, table_name"));
        while (q.next()) {
            const QString schema = q.value(0).toString();
            const bool system = schema == QLatin1String("pg_catalog")
                || schema == QLatin1String("information_schema");
            const QString type = system ? QStringLiteral("SYSTEM TABLE")
                                        : q.value(2).toString() == QLatin1String("VIEW")
                                              ? QStringLiteral("VIEW")
                                              : QStringLiteral("TABLE");
            result.push_back({schema, q.value(1).toString(), type});
        }
        return result;
    }
    for (const QString& t : db.tables(QSql::Tables))
        result.push_back({QString(), t, QStringLiteral("TABLE")});
    for (const QString& t : db.tables(QSql::Views))
        result.push_back({QString(), t, QStringLiteral("VIEW")});
    for (const QString& t : db.tables(QSql::SystemTables))
        result.push_back({QString(), t, QStringLiteral("SYSTEM TABLE")});
    return result;
}

std::vector<Procedure> Connection::procedures() const
{
    std::vector<Procedure> result;
    QSqlDatabase db = database();
    // Only PostgreSQL lists routines here: its set-returning functions are the
    // stored procedures a recipe source calls. Other drivers list none.
    if (!db.isOpen() || !isPostgres(db))
        return result;
    QSqlQuery q(db);
    q.exec(QStringLiteral(
        "SELECT DISTINCT routine_schema, routine_name FROM information_schema.routines "
        "WHERE routine_schema NOT IN ('pg_catalog','information_schema') "
        "ORDER BY routine_schema, routine_name"));
    while (q.next())
        result.push_back({q.value(0).toString(), q.value(1).toString()});
    return result;
}

std::vector<Parameter> Connection::procedureParameters(const QString& name) const
{
    std::vector<Parameter> result;
    const auto proc = findProcedure(name);
    if (!proc)
        return result;
    QSqlQuery q(database());
    q.prepare(QStringLiteral(
        "SELECT p.parameter_name, p.parameter_mode FROM information_schema.parameters p "
        "WHERE p.specific_schema = ? AND p.specific_name = ("
        "  SELECT MIN(r.specific_name) FROM information_schema.routines r"
        "  WHERE r.routine_schema = ? AND r.routine_name = ?) "
        "ORDER BY p.ordinal_position"));
    q.addBindValue(proc->schema);
    q.addBindValue(proc->schema);
    q.addBindValue(proc->name);
    if (!q.exec())
        return result;
    while (q.next()) {
        const QString mode = q.value(1).toString();
        ParameterDirection dir = ParameterDirection::Input;
        if (mode == QLatin1String("OUT"))
            dir = ParameterDirection::Output;
        else if (mode == QLatin1String("INOUT"))
            dir = ParameterDirection::InputOutput;
        result.push_back({q.value(0).toString(), dir});
    }
    return result;
}

std::optional<SchemaTable> Connection::findTable(const QString& name) const
{
    const QString wanted = name.trimmed();
    for (const SchemaTable& t : tables()) {
        const QString qualified = t.schema.isEmpty() ? t.name : t.schema + u'.' + t.name;
        if (t.name.compare(wanted, Qt::CaseInsensitive) == 0
            || qualified.compare(wanted, Qt::CaseInsensitive) == 0)
            return t;
    }
    return std::nullopt;
}

std::optional<Procedure> Connection::findProcedure(const QString& name) const
{
    const QString wanted = name.trimmed();
    for (const Procedure& p : procedures()) {
        if (p.name.compare(wanted, Qt::CaseInsensitive) == 0
            || (p.schema + u'.' + p.name).compare(wanted, Qt::CaseInsensitive) == 0)
            return p;
    }
    return std::nullopt;
}

QHash<QString, QString> Connection::declaredTypes(const SchemaTable& table) const
{
    QHash<QString, QString> types;
    QSqlDatabase db = database();
    if (!db.isOpen() || !isSqlite(db))
        return types;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("PRAGMA table_info(") + quotedName(table.schema, table.name) + u')'))
        while (q.next())
            types.insert(q.value(1).toString().toLower(), q.value(2).toString().toUpper());
    return types;
}

QString Connection::quotedName(const QString& schema, const QString& name) const
{
    const QSqlDriver* driver = database().driver();
    const QString quoted = driver->escapeIdentifier(name, QSqlDriver::TableName);
    if (schema.isEmpty())
        return quoted;
    return driver->escapeIdentifier(schema, QSqlDriver::TableName) + u'.' + quoted;
}

} // namespace ado
