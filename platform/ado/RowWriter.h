#pragma once
// The write side of a recordset: finding, holding, checking, writing and
// reading back its rows, and the transaction steps, by the write plan of
// its driver path. It reads the recordset's cells, row states and the
// values first read of each changed row; the recordset applies what it
// hands back. It keeps each row's locator and compare forms.

#include "AdoError.h"
#include "WritePlan.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <memory>
#include <unordered_map>
#include <vector>

namespace ado {

class Recordset;

// A row as it stands in the database: the fields read (null: all), each
// converted as every read converts it, one cell per field read; its
// locator and, per field read, the stored text where the value does not
// give it back (see ReadPlan::take).
struct RowBack {
    std::vector<QVariant> cells;
    std::vector<QVariant> locator;
    std::vector<QString> exact;
    std::shared_ptr<const std::vector<int>> fields;
    int field(size_t i) const { return fields ? (*fields)[i] : int(i); }
    bool found() const { return !cells.empty(); }
};

// Values equal as a write compares them (NULL only to NULL, NaN to NaN).
bool sameValue(const QVariant& a, const QVariant& b);

class RowWriter {
public:
    explicit RowWriter(const Recordset& rows) : m_rs(rows) {}

    // The plan for a table of that key (none: not writable), made once.
    void open(const Connection& connection, const ReadPlan& read, const SchemaTable& table, const QStringList& keys);
    void close();
    const WritePlan& plan() const { return m_plan; }

    // Row-major, per fetched or added row: the locator's values; by cell
    // (row * fields + field), the stored texts as first read.
    std::vector<QVariant>& locators() { return m_locators; }
    std::unordered_map<quint64, QString>& exact() { return m_exact; }
    void addRow();
    // Which fields another ODBC server's write also checks in its
    // condition, from the fields read.
    void findCheckedFields();

    Error begin();
    Error commit();
    void rollback();
    // Writes the pending rows after finding each as it was read; what the
    // database then holds is read back into back, one per row. A refused
    // row is err::RowNotFound; a read-back that fails is the error.
    Error write(const std::vector<int>& bases, std::vector<RowBack>& back);
    // A row written: its locator and stored texts as read back.
    void keep(int base, const RowBack& back);

private:
    // A row to find: by its locator's values, else by the key as read.
    struct Wanted {
        int base;
        const QVariant* locator;
    };
    using Statements = QHash<QString, QSqlQuery>;

    void takeRow(const QSqlQuery& q, const std::vector<int>& fields, RowBack& row) const;
    QString selectList(const std::vector<int>& fields) const;
    Wanted wanted(int base) const;
    QString locate(const Wanted& row, std::vector<QVariant>& binds) const;
    Error transactionStep(const QString& sqlite, bool (QSqlDatabase::*step)());
    QSqlQuery* run(Statements& statements, const QString& sql, const std::vector<QVariant>& binds,
                   Error& failed) const;
    // The rows a read gave, the first taken; a row that failed to fetch
    // leaves its error in `failed`.
    int takeRows(QSqlQuery& q, RowBack& first, const std::vector<int>& fields, Error& failed) const;
    Error readRows(const std::vector<Wanted>& wanted, const std::vector<int>& fields, bool hold,
                   std::vector<RowBack>& rows, Statements& statements) const;
    // SQLite: whether an UPDATE of this table changes nothing but the
    // columns it sets (an ordinary table, no trigger, generated column,
    // foreign key or other attached database).
    bool updateSetsOnly(Statements& statements) const;
    // Whether a trigger may change a row just inserted.
    bool insertTriggered(Statements& statements, Error& failed) const;

    const Recordset& m_rs;
    QSqlDatabase m_db;
    WritePlan m_plan;
    std::vector<QVariant> m_locators;
    std::unordered_map<quint64, QString> m_exact;
    // Another ODBC server, where no row is held: fields whose values come
    // back exactly, also checked in the write's own condition.
    std::vector<bool> m_checked;
};

} // namespace ado
