#include "Connection.h"

#include "winfs.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <QSqlIndex>

#include <odbcinst.h>

#include <algorithm>
#include <atomic>
#include <functional>

namespace ado {
namespace {

QString uniqueConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("vx_ado_%1").arg(++counter);
}

bool isPostgres(const QSqlDatabase& db) { return db.driverName() == QLatin1String("QPSQL"); }
bool isSqlite(const QSqlDatabase& db) { return db.driverName() == QLatin1String("QSQLITE"); }

bool optionSet(const QString& options, const char* key)
{
    return options.contains(QLatin1String(key), Qt::CaseInsensitive);
}

QString joinOptions(const QString& options, const QString& more)
{
    return options.trimmed().isEmpty() ? more : options + u';' + more;
}

// An ODBC data source as a connection string gives it: a data source name,
// or a driver's own connection string ("Driver=...;Database=..." or
// "DSN=...;..."), and the text Qt's ODBC driver is given for it. That
// driver passes on whole a text that names a driver or a server, and puts
// "DSN=" before any other.
struct OdbcSource {
    QString dsn;            // the data source named, if any
    QString driver;         // Driver= and Database= of the text, if given
    QString database;
    bool named = false;     // a data source, a driver or a file data source
    bool timeout = false;   // the text sets the driver's Timeout
    QString text;
};

OdbcSource odbcSource(const QString& given)
{
    OdbcSource source;
    const QString text = given.trimmed();
    if (!text.contains(u'=')) {
        source.dsn = text;
        source.named = !text.isEmpty();
        source.text = text;
        return source;
    }
    // The pairs, split at ";" outside braces.
    QStringList parts{QString()};
    bool braced = false;
    for (const QChar c : text) {
        if (c == u';' && !braced) {
            parts << QString();
            continue;
        }
        braced = c == u'{' ? true : c == u'}' ? false : braced;
        parts.back() += c;
    }
    QStringList rest;
    for (const QString& part : parts) {
        const qsizetype eq = part.indexOf(u'=');
        const QString key = part.left(eq).trimmed();
        QString value = eq < 0 ? QString() : part.mid(eq + 1).trimmed();
        if (value.startsWith(u'{') && value.endsWith(u'}'))
            value = value.mid(1, value.size() - 2);
        if (key.compare(QLatin1String("DSN"), Qt::CaseInsensitive) == 0) {
            source.dsn = value;
            continue;
        }
        if (key.compare(QLatin1String("Driver"), Qt::CaseInsensitive) == 0)
            source.driver = value;
        if (key.compare(QLatin1String("Database"), Qt::CaseInsensitive) == 0)
            source.database = value;
        if ((key.compare(QLatin1String("Driver"), Qt::CaseInsensitive) == 0
             || key.compare(QLatin1String("FileDSN"), Qt::CaseInsensitive) == 0)
            && !value.isEmpty())
            source.named = true;
        if (key.compare(QLatin1String("Timeout"), Qt::CaseInsensitive) == 0)
            source.timeout = true;
        if (!part.trimmed().isEmpty())
            rest << part;
    }
    source.named = source.named || !source.dsn.isEmpty();
    const bool whole = text.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive)
        || text.contains(QLatin1String("SERVER="), Qt::CaseInsensitive)
        || text.contains(QLatin1String(".dsn"), Qt::CaseInsensitive);
    source.text = whole ? text : (QStringList{source.dsn} + rest).join(u';');
    return source;
}

// An attribute of an ODBC profile entry (a data source in "odbc.ini", a
// driver in "odbcinst.ini"), read as the driver reads it: the user's file,
// then the system's.
QString profileEntry(const QString& section, const char* attribute, const char* file)
{
    if (section.isEmpty())
        return {};
    char value[1024] = {};
    const QByteArray name = section.toLocal8Bit();
    if (SQLGetPrivateProfileString(name.constData(), attribute, "", value, int(sizeof value), file) <= 0)
        return {};
    return QString::fromLocal8Bit(value).trimmed();
}

// A user or password as an ODBC connection string holds it: in braces
// where it has ";", braces or outer blanks (Qt's driver adds it as is).
QString odbcValue(const QString& value)
{
    if (!value.contains(u';') && !value.contains(u'{') && !value.contains(u'}') && value == value.trimmed())
        return value;
    return u'{' + QString(value).replace(u'}', QLatin1String("}}")) + u'}';
}

// The text Qt's ODBC driver hands the driver manager for a database name,
// user and password.
QString odbcConnectText(const QString& database, const QString& user, const QString& password)
{
    QString text = database.contains(QLatin1String(".dsn"), Qt::CaseInsensitive) ? QStringLiteral("FILEDSN=") + database
        : database.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive)
            || database.contains(QLatin1String("SERVER="), Qt::CaseInsensitive)
        ? database
        : QStringLiteral("DSN=") + database;
    if (!user.isEmpty())
        text += QStringLiteral(";UID=") + user;
    if (!password.isEmpty())
        text += QStringLiteral(";PWD=") + password;
    return text;
}

// A value as SQLite's ODBC driver reads it from its connection string: the
// first part whose key is the name, split at every ";", braces or not.
QString sqliteDriverValue(const QString& text, QLatin1String key)
{
    for (const QString& part : text.split(u';')) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq >= 0 && part.left(eq).compare(key, Qt::CaseInsensitive) == 0)
            return part.mid(eq + 1);
    }
    return {};
}

// SQLite's ODBC driver makes a database of whatever it is given, the
// connection string itself (password included) where no database is named:
// a source of that driver must name a database file that exists, and the
// driver must read that name from the text it is handed (a value in braces
// holding "Database=" would name another). The driver is told by its
// library's name, before anything is opened.
Error checkSqliteSource(const OdbcSource& source, const QString& handed)
{
    const QString driver = source.driver.isEmpty() ? profileEntry(source.dsn, "Driver", "odbc.ini") : source.driver;
    const QString library = profileEntry(driver, "Driver", "odbcinst.ini");
    if (!(library.isEmpty() ? driver : library).contains(QLatin1String("sqlite"), Qt::CaseInsensitive))
        return {};
    const QString file = source.database.isEmpty() ? profileEntry(source.dsn, "Database", "odbc.ini") : source.database;
    const QString read = sqliteDriverValue(handed, QLatin1String("Database"));
    if (!read.isEmpty() && read != source.database)
        return {err::BadConnectionString, QStringLiteral("Format of the initialization string is not valid.")};
    if (file == QLatin1String(":memory:") || (!file.isEmpty() && QFileInfo(file).isFile()))
        return {};
    return {err::Unspecified, QStringLiteral("Could not find file '%1'.").arg(maskPasswords(file))};
}

// The one item of a schema that a name means: an exact match first, else the
// only case-blind one, else among several the one an unquoted name folds to.
template <class T>
std::optional<T> pickByName(const std::vector<T>& items, const QString& wanted)
{
    for (const T& t : items)
        if (t.name == wanted)
            return t;
    std::optional<T> found;
    int count = 0;
    for (const T& t : items)
        if (t.name.compare(wanted, Qt::CaseInsensitive) == 0) {
            found = t;
            ++count;
        }
    if (count == 1)
        return found;
    const QString folded = wanted.toLower();
    for (const T& t : items)
        if (t.name == folded)
            return t;
    return std::nullopt;
}

template <class T>
std::vector<T> inSchema(const std::vector<T>& items, const QString& schema, Qt::CaseSensitivity cs)
{
    std::vector<T> out;
    for (const T& t : items)
        if (t.schema.compare(schema, cs) == 0)
            out.push_back(t);
    return out;
}

// Resolves a name among items of every schema. Without a search path (the
// databases without schemas) all items are one namespace.
template <class T>
std::optional<T> resolveName(const QString& wanted, const QStringList& searchPath, bool schemas,
                             const std::function<std::vector<T>(const QString&)>& named)
{
    if (!schemas)
        return pickByName(named(wanted), wanted);
    const std::vector<T> bare = named(wanted);
    for (const QString& schema : searchPath)
        if (auto t = pickByName(inSchema(bare, schema, Qt::CaseSensitive), wanted))
            return t;
    for (qsizetype dot = wanted.indexOf(u'.'); dot > 0; dot = wanted.indexOf(u'.', dot + 1)) {
        const QString schema = wanted.left(dot);
        const QString name = wanted.mid(dot + 1);
        const std::vector<T> items = named(name);
        if (auto t = pickByName(inSchema(items, schema, Qt::CaseSensitive), name))
            return t;
        std::vector<T> caseBlind = inSchema(items, schema, Qt::CaseInsensitive);
        QStringList schemasSeen;
        for (const T& t : caseBlind)
            if (!schemasSeen.contains(t.schema))
                schemasSeen << t.schema;
        if (schemasSeen.size() == 1)
            if (auto t = pickByName(caseBlind, name))
                return t;
    }
    return std::nullopt;
}

} // namespace

Connection::Connection() : m_name(uniqueConnectionName()) {}

Connection::~Connection()
{
    close();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

Error sqlError(const QSqlError& e, const QSqlDatabase& db)
{
    // The client indents the lines after its first.
    QStringList lines = e.text().trimmed().split(u'\n');
    for (QString& line : lines)
        line = line.trimmed();
    QString text = lines.join(u'\n');
    if (text.isEmpty())
        text = QStringLiteral("Unspecified error");
    const QString code = e.nativeErrorCode();
    // 57014: a statement cancelled by its time-out; 5 and 6: SQLite gave up
    // waiting for a lock.
    if ((isPostgres(db) && code == QLatin1String("57014"))
        || (isSqlite(db) && (code == QLatin1String("5") || code == QLatin1String("6"))))
        return {err::QueryTimeout, QStringLiteral("Query timeout expired")};
    // Behind ODBC only the words tell: SQLite's driver gave up waiting for
    // a lock, or the PostgreSQL server cancelled a statement at its time-out.
    if (db.driverName() == QLatin1String("QODBC")
        && ((text.startsWith(QLatin1String("[SQLite]")) && (code == QLatin1String("5") || code == QLatin1String("6")))
            || text.contains(QLatin1String("canceling statement due to statement timeout"))))
        return {err::QueryTimeout, QStringLiteral("Query timeout expired")};
    if (e.type() == QSqlError::ConnectionError && text.contains(QLatin1String("timeout expired"), Qt::CaseInsensitive))
        return {err::Unspecified, QStringLiteral("Timeout expired")};
    return {err::Unspecified, maskPasswords(text)};
}

QString quoteIdentifier(const QSqlDatabase& db, const QString& name)
{
    // Qt's ODBC driver would also split the name at its dots: the name is
    // quoted whole with the driver's quote character.
    QChar quote = u'"';
    if (!isPostgres(db) && !isSqlite(db)) {
        const QString x = db.driver()->escapeIdentifier(QStringLiteral("x"), QSqlDriver::TableName);
        if (x.size() != 3 || x[0] != x[2])
            return db.driver()->escapeIdentifier(name, QSqlDriver::TableName);
        quote = x[0];
    }
    return quote + QString(name).replace(quote, QString(2, quote)) + quote;
}

Error Connection::open(const QString& connectionString)
{
    close();
    m_schemaError = {};
    m_connectionString = connectionString;
    m_settings = parseConnectionString(connectionString);
    if (m_settings.qtDriver.isEmpty() || !QSqlDatabase::isDriverAvailable(m_settings.qtDriver))
        return {err::ProviderNotFound,
                QStringLiteral("Provider cannot be found. It may not be properly installed.")};
    // A port or time-out that is no number is an error, never the default.
    if (!isValidConnectionString(connectionString))
        return {err::BadConnectionString,
                QStringLiteral("Format of the initialization string is not valid.")};

    QString database = m_settings.database;
    QString user = m_settings.user;
    QString password = m_settings.password;
    OdbcSource odbc;
    if (m_settings.qtDriver == QLatin1String("QODBC")) {
        // Without a name the driver manager would fall back to a default
        // source, and a file driver would make a database of the text.
        odbc = odbcSource(database);
        if (!odbc.named)
            return {err::Unspecified,
                    QStringLiteral("No ODBC data source named: the connection string needs DSN= (or Data Source=) "
                                   "with the name of a data source, or a driver's connection string.")};
        user = odbcValue(user);
        password = odbcValue(password);
        if (const Error e = checkSqliteSource(odbc, odbcConnectText(odbc.text, user, password)))
            return e;
        database = odbc.text;
    }
    if (m_settings.qtDriver == QLatin1String("QSQLITE") && database != QLatin1String(":memory:")) {
        // A connection string names an existing database; it never creates one.
        database = winfs::mapPath(database);
        if (m_settings.database.isEmpty() || !QFileInfo(database).isFile())
            return {err::Unspecified,
                    QStringLiteral("Could not find file '%1'.").arg(m_settings.database)};
    }
    {
        QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                          : QSqlDatabase::addDatabase(m_settings.qtDriver, m_name);
        if (db.driverName() != m_settings.qtDriver) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            db = QSqlDatabase::addDatabase(m_settings.qtDriver, m_name);
        }
        db.setDatabaseName(database);
        db.setHostName(m_settings.host);
        db.setPort(m_settings.port);
        db.setUserName(user);
        db.setPassword(password);
        QString options = m_settings.options;
        const int connectSeconds = m_settings.connectTimeout >= 0 ? m_settings.connectTimeout : connectionTimeout;
        if (isPostgres(db) && connectSeconds > 0 && !optionSet(options, "connect_timeout"))
            options = joinOptions(options, QStringLiteral("connect_timeout=%1").arg(connectSeconds));
        if (isSqlite(db) && !optionSet(options, "QSQLITE_BUSY_TIMEOUT"))
            options = joinOptions(options, QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(commandTimeout * 1000));
        db.setConnectOptions(options);
        if (!db.open())
            return sqlError(db.lastError(), db);
        QSqlQuery q(db);
        if (isPostgres(db) && !optionSet(m_settings.options, "statement_timeout")
            && !q.exec(QStringLiteral("SET statement_timeout = %1").arg(qint64(commandTimeout) * 1000)))
            return sqlError(q.lastError(), db);
        // A file that is no database opens; its first read says so.
        if (isSqlite(db) && !q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            const Error e = sqlError(q.lastError(), db);
            q.finish();
            db.close();
            return e;
        }
        m_backend = isSqlite(db) ? Backend::Sqlite : isPostgres(db) ? Backend::Postgres : Backend::None;
        if (db.driverName() == QLatin1String("QODBC")) {
            // Which server is behind the driver, asked as each answers.
            m_backend = Backend::OtherOdbc;
            if (q.exec(QStringLiteral("SELECT sqlite_version()"))) {
                m_backend = Backend::SqliteOdbc;
            } else if (q.exec(QStringLiteral("SELECT version()")) && q.next()
                       && q.value(0).toString().startsWith(QLatin1String("PostgreSQL"))) {
                m_backend = Backend::PostgresOdbc;
            }
            q.finish();
        }
        // A data source's own time-out setting is kept, given in the
        // connection string or in the source's entry.
        const QString source = m_settings.database + u';' + m_settings.options;
        if (m_backend == Backend::SqliteOdbc && commandTimeout > 0 && !odbc.timeout
            && !m_settings.options.contains(QRegularExpression(QStringLiteral("(^|;)\\s*Timeout\\s*="),
                                                               QRegularExpression::CaseInsensitiveOption))
            && profileEntry(odbc.dsn, "Timeout", "odbc.ini").isEmpty()) {
            // The driver sets its own lock wait on every statement, taken
            // from the connection string; it waits twice, once more when its
            // first wait ends in vain: half the command time-out each.
            q.finish();
            q = QSqlQuery();
            db.close();
            db.setDatabaseName(database + QStringLiteral(";Timeout=%1").arg(qint64(commandTimeout) * 500));
            if (!db.open())
                return sqlError(db.lastError(), db);
            q = QSqlQuery(db);
        }
        if (m_backend == Backend::PostgresOdbc && !optionSet(source, "statement_timeout")
            && !q.exec(QStringLiteral("SET statement_timeout = %1").arg(qint64(commandTimeout) * 1000)))
            return sqlError(q.lastError(), db);
    }
    return {};
}

void Connection::close()
{
    m_backend = Backend::None;
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
}

Error Connection::reopenIfLost()
{
    QSqlDatabase db = database();
    if (db.isOpen()) {
        // Only a server connection is lost unseen; a PostgreSQL one (also
        // behind ODBC) says so at its next statement.
        if (!onPostgres())
            return {};
        QSqlQuery probe(db);
        if (probe.exec(QStringLiteral("SELECT 1")))
            return {};
    }
    if (m_connectionString.isEmpty())
        return {};
    return open(m_connectionString);
}

bool Connection::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

namespace {

QString tableType(const QString& schema, const QString& type)
{
    if (schema == QLatin1String("pg_catalog") || schema == QLatin1String("information_schema"))
        return QStringLiteral("SYSTEM TABLE");
    return type == QLatin1String("VIEW") ? QStringLiteral("VIEW") : QStringLiteral("TABLE");
}

QString sqliteType(const QString& name, const QString& type)
{
    if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
        return QStringLiteral("SYSTEM TABLE");
    return type == QLatin1String("view") ? QStringLiteral("VIEW") : QStringLiteral("TABLE");
}

} // namespace

std::vector<SchemaTable> Connection::tables() const
{
    std::vector<SchemaTable> result;
    QSqlDatabase db = database();
    if (!db.isOpen())
        return result;
    if (isOnSqlite()) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT name, type FROM sqlite_master "
                                   "WHERE type IN ('table','view') ORDER BY name")))
            m_schemaError = sqlError(q.lastError(), database());
        while (q.next())
            result.push_back({QString(), q.value(0).toString(), sqliteType(q.value(0).toString(), q.value(1).toString())});
        return result;
    }
    if (onPostgres()) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT table_schema, table_name, table_type FROM information_schema.tables "
                                   "ORDER BY table_schema, table_name")))
            m_schemaError = sqlError(q.lastError(), database());
        while (q.next()) {
            const QString schema = q.value(0).toString();
            result.push_back({schema, q.value(1).toString(), tableType(schema, q.value(2).toString())});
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

std::vector<SchemaTable> Connection::tablesNamed(const QString& name) const
{
    QSqlDatabase db = database();
    if (!onPostgres()) {
        std::vector<SchemaTable> all = tables();
        std::erase_if(all, [&](const SchemaTable& t) { return t.name.compare(name, Qt::CaseInsensitive) != 0; });
        return all;
    }
    std::vector<SchemaTable> result;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT table_schema, table_name, table_type FROM information_schema.tables "
                             "WHERE lower(table_name) = lower(?) ORDER BY table_schema, table_name"));
    q.addBindValue(name);
    if (!q.exec())
        m_schemaError = sqlError(q.lastError(), database());
    while (q.next()) {
        const QString schema = q.value(0).toString();
        result.push_back({schema, q.value(1).toString(), tableType(schema, q.value(2).toString())});
    }
    return result;
}

std::vector<Procedure> Connection::procedures() const
{
    std::vector<Procedure> result;
    QSqlDatabase db = database();
    // Only PostgreSQL lists routines here: its set-returning functions are the
    // stored procedures a recipe source calls. Other drivers list none.
    if (!db.isOpen() || !onPostgres())
        return result;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral(
            "SELECT routine_schema, routine_name, specific_name FROM information_schema.routines "
            "WHERE routine_schema NOT IN ('pg_catalog','information_schema') "
            "ORDER BY routine_schema, routine_name, specific_name")))
        m_schemaError = sqlError(q.lastError(), db);
    while (q.next()) {
        Procedure p{q.value(0).toString(), q.value(1).toString(), 1, q.value(2).toString()};
        if (!result.empty() && result.back().schema == p.schema && result.back().name == p.name)
            p.overload = result.back().overload + 1;
        result.push_back(p);
    }
    return result;
}

std::vector<Procedure> Connection::proceduresNamed(const QString& name) const
{
    std::vector<Procedure> result;
    QSqlDatabase db = database();
    if (!db.isOpen() || !onPostgres())
        return result;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT DISTINCT routine_schema, routine_name FROM information_schema.routines "
                             "WHERE lower(routine_name) = lower(?) ORDER BY routine_schema, routine_name"));
    q.addBindValue(name);
    if (!q.exec())
        m_schemaError = sqlError(q.lastError(), database());
    while (q.next())
        result.push_back({q.value(0).toString(), q.value(1).toString(), 1, QString()});
    return result;
}

QStringList Connection::searchPath() const
{
    QStringList schemas;
    QSqlQuery q(database());
    if (!q.exec(QStringLiteral("SELECT s FROM unnest(current_schemas(false)) WITH ORDINALITY AS t(s, i) ORDER BY i")))
        m_schemaError = sqlError(q.lastError(), database());
    while (q.next())
        schemas << q.value(0).toString();
    return schemas;
}

std::vector<Parameter> Connection::procedureParameters(const QString& name) const
{
    std::vector<Parameter> result;
    QString bare = name.trimmed();
    int overload = 1;
    if (const qsizetype semi = bare.lastIndexOf(u';'); semi >= 0) {
        bool ok = false;
        overload = bare.mid(semi + 1).trimmed().toInt(&ok);
        if (!ok || overload < 1)
            return result;
        bare = bare.left(semi);
    }
    const auto proc = findProcedure(bare);
    if (!proc)
        return result;
    QSqlQuery q(database());
    q.prepare(QStringLiteral(
        "SELECT p.ordinal_position, p.parameter_name, p.parameter_mode FROM information_schema.parameters p "
        "WHERE p.specific_schema = ? AND p.specific_name = ("
        "  SELECT r.specific_name FROM information_schema.routines r"
        "  WHERE r.routine_schema = ? AND r.routine_name = ? ORDER BY r.specific_name OFFSET ? LIMIT 1) "
        "ORDER BY p.ordinal_position"));
    q.addBindValue(proc->schema);
    q.addBindValue(proc->schema);
    q.addBindValue(proc->name);
    q.addBindValue(overload - 1);
    if (!q.exec())
        return result;
    while (q.next()) {
        const QString mode = q.value(2).toString();
        ParameterDirection dir = ParameterDirection::Input;
        if (mode == QLatin1String("OUT"))
            dir = ParameterDirection::Output;
        else if (mode == QLatin1String("INOUT"))
            dir = ParameterDirection::InputOutput;
        const QString parameter = q.value(1).toString();
        result.push_back({parameter.isEmpty() ? u'$' + q.value(0).toString() : parameter, dir});
    }
    return result;
}

namespace {

// Whether an unqualified name resolves to the item among the listed ones.
template <class T>
bool resolvesBare(const T& item, const std::vector<T>& all, const QStringList& searchPath)
{
    const auto r = resolveName<T>(item.name, searchPath, true, [&](const QString& n) {
        std::vector<T> named;
        for (const T& t : all)
            if (t.name.compare(n, Qt::CaseInsensitive) == 0)
                named.push_back(t);
        return named;
    });
    return r && r->schema == item.schema && r->name == item.name;
}

} // namespace

QStringList Connection::listedNames(const std::vector<SchemaTable>& tables) const
{
    QStringList names;
    const bool schemas = onPostgres();
    const QStringList path = schemas ? searchPath() : QStringList();
    for (const SchemaTable& t : tables)
        names << (!schemas || resolvesBare(t, tables, path) ? t.name : t.schema + u'.' + t.name);
    return names;
}

QStringList Connection::listedNames(const std::vector<Procedure>& procedures) const
{
    QStringList names;
    const QStringList path = searchPath();
    for (const Procedure& p : procedures)
        names << (resolvesBare(p, procedures, path) ? p.name : p.schema + u'.' + p.name) + u';'
                + QString::number(p.overload);
    return names;
}

std::optional<SchemaTable> Connection::findTable(const QString& name) const
{
    m_schemaError = {};
    if (!isOpen())
        return std::nullopt;
    const bool schemas = onPostgres();
    return resolveName<SchemaTable>(name.trimmed(), schemas ? searchPath() : QStringList(), schemas,
                                    [this](const QString& n) { return tablesNamed(n); });
}

std::optional<Procedure> Connection::findProcedure(const QString& name) const
{
    m_schemaError = {};
    if (!isOpen() || !onPostgres())
        return std::nullopt;
    return resolveName<Procedure>(name.trimmed(), searchPath(), true,
                                  [this](const QString& n) { return proceduresNamed(n); });
}

QStringList Connection::primaryKey(const SchemaTable& table) const
{
    QStringList keys;
    QSqlDatabase db = database();
    if (!db.isOpen())
        return keys;
    QSqlQuery q(db);
    if (onPostgres()) {
        q.prepare(QStringLiteral(
            "SELECT a.attname FROM pg_index i "
            "JOIN pg_class c ON c.oid = i.indrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
            "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = ANY(i.indkey) "
            "WHERE i.indisprimary AND n.nspname = ? AND c.relname = ? "
            "ORDER BY array_position(i.indkey::int2[], a.attnum)"));
        q.addBindValue(table.schema);
        q.addBindValue(table.name);
        if (q.exec())
            while (q.next())
                keys << q.value(0).toString();
        return keys;
    }
    if (isOnSqlite()) {
        std::vector<std::pair<int, QString>> ordered;
        if (q.exec(QStringLiteral("PRAGMA table_info(") + quotedName(table.schema, table.name) + u')'))
            while (q.next())
                if (const int pk = q.value(5).toInt(); pk > 0)
                    ordered.emplace_back(pk, q.value(1).toString());
        std::sort(ordered.begin(), ordered.end());
        for (const auto& [pk, column] : ordered)
            keys << column;
        return keys;
    }
    const QSqlIndex pk = db.primaryIndex(quotedName(table.schema, table.name));
    for (int i = 0; i < pk.count(); ++i)
        keys << pk.fieldName(i);
    return keys;
}

QHash<QString, QString> Connection::declaredTypes(const SchemaTable& table) const
{
    QHash<QString, QString> types;
    QSqlDatabase db = database();
    if (!db.isOpen() || !isOnSqlite())
        return types;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("PRAGMA table_info(") + quotedName(table.schema, table.name) + u')'))
        while (q.next())
            types.insert(q.value(1).toString().toLower(), q.value(2).toString().toUpper());
    return types;
}

QString Connection::quotedName(const QString& schema, const QString& name) const
{
    const QSqlDatabase db = database();
    if (schema.isEmpty())
        return quoteIdentifier(db, name);
    return quoteIdentifier(db, schema) + u'.' + quoteIdentifier(db, name);
}

} // namespace ado
