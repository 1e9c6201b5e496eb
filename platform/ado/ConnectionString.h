#pragma once
// Connection strings: "key=value" pairs separated by ";". Keys are compared
// without regard to case; a value may be quoted with ' or " (a doubled quote
// inside stands for one) or with braces {...} (a doubled "}" stands for one). Provider (or Driver) names the database:
//   SQLite | QSQLITE (default), PostgreSQL | QPSQL, ODBC | QODBC.
// Data Source (or Database) is a SQLite file in Windows spelling, mapped to
// the disk through winfs, or a database name; for ODBC a data source name
// (also DSN=, which wins) or a driver's connection string. Server/Host, Port,
// User ID/UID, Password/PWD and Options (driver connect options) follow Qt;
// Connect Timeout is in seconds.

#include <QList>
#include <QString>

namespace ado {

struct ConnectionSettings {
    QString qtDriver;       // empty: the provider is unknown
    QString providerName;   // as this layer names it: "SQLite", "PostgreSQL", "ODBC"
    QString provider;       // the text given, for messages
    QString database;       // as given (Windows spelling for files); ODBC: the data source
    QString host;
    int port = -1;
    QString user;
    QString password;
    QString options;
    int connectTimeout = -1;   // seconds; -1: not given
};

ConnectionSettings parseConnectionString(const QString& text);

struct ConnectionPair {
    QString key;     // as written
    QString value;   // unquoted
};

// The key=value pairs in their order; parts without "=" are left out.
QList<ConnectionPair> connectionPairs(const QString& text);
// Strict reading: every non-blank part is key=value, quotes are closed, the
// provider is known and numbers (Port, Connect Timeout) are numbers.
bool isValidConnectionString(const QString& text);
// Writes pairs back; values holding ";", quotes or outer blanks are quoted,
// so the text reads back the same.
QString joinConnectionPairs(const QList<ConnectionPair>& pairs);
// A text as shown masked, with each password value still reading "****"
// replaced by the password of the real text.
QString unmaskPasswords(const QString& shown, const QString& real);

// Replaces the values of Password= and PWD= in a text by "****", so that no
// message shows a password.
QString maskPasswords(const QString& text);

} // namespace ado
