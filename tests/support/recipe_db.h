/*
 * exec and column each open a connection under a name of their own, run their SQL and remove the
 * connection again, so calls never share a connection with each other or with the code under test.
 * recipeStatements turns kRecipes and two Log rows into the statements that build both tables, and
 * createSqlite runs them on a SQLite file.
 */
#pragma once
// A small SQLite recipe database for the record-source and recipe-control
// tests: Recipes (primary key Id; text, integer, real and date columns) and
// Log (no key).
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>

namespace recipedb {

struct Recipe {
    int id;
    const char* name;
    int qty;
    double weight;
    const char* made;
};

inline const Recipe kRecipes[] = {
    {1, "Bread", 10, 2.5, "2024-03-01"},
    {2, "cake", 4, 1.25, "2024-01-15"},
    {3, "Apple pie", 7, 0.75, "2023-12-24"},
    {4, "Brioche", 25, 3.0, "2024-02-29"},
    {5, "Muffin", 12, 0.5, "2024-03-10"},
};

// Runs statements on a throwaway connection; true when all ran.
inline bool exec(const QString& driver, const QString& database, const QStringList& statements,
                 const QString& host = {}, int port = -1, const QString& user = {})
{
    static std::atomic<int> counter{0};
    // Each call takes a new connection name from the counter, e.g. recipedb_1, then recipedb_2; Qt
    // keeps connections by name, so a repeated name would replace an earlier connection.
    const QString name = QStringLiteral("recipedb_%1").arg(++counter);
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
        db.setDatabaseName(database);
        db.setHostName(host);
        db.setPort(port);
        db.setUserName(user);
        ok = db.open();
        for (const QString& s : statements) {
            // Once the open or any statement fails, the remaining statements are skipped and false
            // is returned.
            if (!ok)
                break;
            QSqlQuery q(db);
            ok = q.exec(s);
            if (!ok)
                qWarning("recipedb: %s: %s", qPrintable(s), qPrintable(q.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

inline QStringList recipeStatements(const QString& dateType = QStringLiteral("DATE"))
{
    QStringList s;
    s << QStringLiteral("CREATE TABLE Recipes (Id INTEGER PRIMARY KEY, Name VARCHAR(40) NOT NULL, "
                        "Qty INTEGER, Weight DOUBLE PRECISION, Made %1)").arg(dateType);
    for (const Recipe& r : kRecipes)
        s << QStringLiteral("INSERT INTO Recipes VALUES (%1, '%2', %3, %4, '%5')")
                 .arg(r.id).arg(QLatin1String(r.name)).arg(r.qty).arg(r.weight).arg(QLatin1String(r.made));
    s << QStringLiteral("CREATE TABLE Log (Line VARCHAR(40), Note VARCHAR(40))")
      << QStringLiteral("INSERT INTO Log VALUES ('L1', 'start')")
      << QStringLiteral("INSERT INTO Log VALUES ('L2', 'stop')");
    return s;
}

inline bool createSqlite(const QString& file)
{
    return exec(QStringLiteral("QSQLITE"), file, recipeStatements());
}

// Values of one column read straight from the database, in key order.
inline QStringList column(const QString& driver, const QString& database, const QString& sql,
                          const QString& host = {}, int port = -1, const QString& user = {})
{
    static std::atomic<int> counter{0};
    const QString name = QStringLiteral("recipedb_read_%1").arg(++counter);
    QStringList values;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
        db.setDatabaseName(database);
        db.setHostName(host);
        db.setPort(port);
        db.setUserName(user);
        if (db.open()) {
            QSqlQuery q(db);
            // A query that fails, like a connection that does not open, yields an empty list, the
            // same as a query with no rows.
            q.exec(sql);
            while (q.next())
                values << q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return values;
}

} // namespace recipedb
