/*
 * Writes a recordset's pending rows to their base table with optimistic checks, working directly
 * on the Recordset's private cells, states and originals. write first reads again, held where the
 * plan allows, the modified and deleted rows, and refuses with RowNotFound when their key or
 * written values differ from what was first read; only then does it run INSERT, UPDATE and DELETE
 * with bound values, and finally it reads each written row back into a RowBack. Rows are found by
 * locators kept per base row in m_locators (slots made by addRow, filled by keep), or by the key
 * when a row has none. Prepared statements are cached by SQL text for one write, and begin, commit
 * and rollback bracket it. open must come first; close drops the plan, locators, exact texts and
 * checked flags.
 */
#include "RowWriter.h"

#include "Recordset.h"

#include <QSqlError>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <unordered_map>

namespace ado {

// A NULL equals only another NULL, whatever the other value's type.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    // A NaN double matches only another NaN double, so a NaN that was read and is still held does
    // not count as a change.
    if (a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double && std::isnan(a.toDouble()))
        return std::isnan(b.toDouble());
    return a == b;
}


// Only the database handle and the write plan are set here; locator slots, exact texts and checked
// flags are filled by later calls.
void RowWriter::open(const Connection& connection, const ReadPlan& read, const SchemaTable& table,
                     const QStringList& keys)
{
    m_db = connection.database();
    m_plan = makeWritePlan(connection, read, table, keys);
}

void RowWriter::close()
{
    m_db = QSqlDatabase();
    m_plan = WritePlan();
    m_locators.clear();
    m_exact.clear();
    m_checked.clear();
}

// Each row gets one slot per locator column, all NULL until keep fills them; with two locator
// columns, base row 3 uses slots 6 and 7. A NULL slot makes wanted fall back to the key.
void RowWriter::addRow()
{
    m_locators.resize(m_locators.size() + size_t(m_plan.locatorColumns.size()));
}

// The locator is stored only when the read-back carries exactly one value per locator column;
// otherwise the slots keep what they held.
void RowWriter::keep(int base, const RowBack& back)
{
    const size_t locators = size_t(m_plan.locatorColumns.size());
    if (back.locator.size() == locators && locators > 0)
        std::copy(back.locator.begin(), back.locator.end(), m_locators.begin() + qsizetype(size_t(base) * locators));
    // Exact texts are keyed by cell number base * fieldCount + field: with 4 fields, base 2 field
    // 1 is cell 9. An empty text erases the entry, so a later lookup finds none.
    const quint64 first = quint64(base) * m_rs.m_fields.size();
    for (size_t i = 0; i < back.exact.size(); ++i) {
        const quint64 cell = first + quint64(back.field(i));
        if (back.exact[i].isEmpty())
            m_exact.erase(cell);
        else
            m_exact[cell] = back.exact[i];
    }
}

// Must run once the fields are known and before write, since write reads m_checked by field index.
void RowWriter::findCheckedFields()
{
    // Only another ODBC server writes without holding the row: its condition
    // also checks the integers and booleans read (text may be a type without
    // equality, floats and dates may not come back exactly).
    m_checked.assign(m_rs.m_fields.size(), false);
    if (!m_plan.checksInCondition)
        return;
    for (size_t f = 0; f < m_rs.m_fields.size(); ++f) {
        const int type = m_rs.m_fields[f].type;
        m_checked[f] = type == datatype::SmallInt || type == datatype::Integer || type == datatype::BigInt
            || type == datatype::Boolean;
    }
}

namespace {

// An empty list stands for every field; otherwise the list must be sorted ascending for
// binary_search, as the lists built from std::set are.
bool reads(const std::vector<int>& fields, int f)
{
    return fields.empty() || std::binary_search(fields.begin(), fields.end(), f);
}

} // namespace

// Cell i holds field i when fields is empty, else fields[i]; the locator columns follow the field
// columns in the query.
void RowWriter::takeRow(const QSqlQuery& q, const std::vector<int>& fields, RowBack& row) const
{
    const int n = fields.empty() ? m_rs.fieldCount() : int(fields.size());
    const int locators = int(m_plan.locatorColumns.size());
    row.cells.resize(size_t(n));
    row.exact.resize(size_t(n));
    m_rs.m_read.take(q, m_rs.m_fields, fields, locators, row.cells.data(), row.exact.data());
    row.locator.resize(size_t(locators));
    // The locator columns start at the read plan's width for the n fields read.
    for (int i = 0; i < locators; ++i)
        row.locator[size_t(i)] = q.value(m_rs.m_read.width(n) + i);
    // Cells are converted to their field's type only after the read plan has taken them and their
    // exact texts as stored.
    for (int i = 0; i < n; ++i)
        row.cells[size_t(i)] = m_rs.typedValue(fields.empty() ? i : fields[size_t(i)], row.cells[size_t(i)]);
}

// All fields use the plan's prepared select list; a subset gets a list built for those fields with
// the locator columns added.
QString RowWriter::selectList(const std::vector<int>& fields) const
{
    if (fields.empty())
        return m_plan.selectList;
    return m_rs.m_read.columns(m_rs.m_fields, fields, m_plan.locatorSelect);
}

// The pointer refers into m_locators, so it holds only while m_locators is not resized.
RowWriter::Wanted RowWriter::wanted(int base) const
{
    const size_t locators = size_t(m_plan.locatorColumns.size());
    const size_t at = size_t(base) * locators;
    // A row with no slots or a NULL first slot has no locator and is found by its key.
    if (locators > 0 && at < m_locators.size() && !m_locators[at].isNull())
        return {base, &m_locators[at]};
    return {base, nullptr};
}

// Binds are appended in placeholder order, so the caller must have appended any earlier binds
// already; a key (id, lang) gives "id = ? AND lang = ?".
QString RowWriter::locate(const Wanted& row, std::vector<QVariant>& binds) const
{
    QStringList parts;
    if (row.locator) {
        for (qsizetype i = 0; i < m_plan.locatorColumns.size(); ++i) {
            parts << m_plan.locatorColumns[i] + QStringLiteral(" = ?");
            binds.push_back(row.locator[i]);
        }
    } else {
        // The key as read (or as given, for a row not read back).
        const auto original = m_rs.m_original.find(row.base);
        // A row that has original values is found by the key as read, so an edited key still finds
        // the stored row; otherwise the current cells are used.
        for (int f : m_rs.m_keyFields) {
            parts << quoteIdentifier(m_db, m_rs.m_fields[size_t(f)].name) + QStringLiteral(" = ?");
            binds.push_back(
                m_rs.storedValue(f, original != m_rs.m_original.end() ? original->second[size_t(f)] : m_rs.cell(row.base, f)));
        }
    }
    return parts.join(QStringLiteral(" AND "));
}

// SQLite runs the statement text; other drivers call the QSqlDatabase member passed in, such as
// transaction or commit.
Error RowWriter::transactionStep(const QString& sqlite, bool (QSqlDatabase::*step)())
{
    // SQLite: BEGIN IMMEDIATE takes the write lock first, so that a read
    // followed by a write waits for another writer instead of failing at once.
    if (m_plan.sqlite) {
        QSqlQuery q(m_db);
        if (!q.exec(sqlite))
            return sqlError(q.lastError(), m_db);
        return {};
    }
    if (!(m_db.*step)())
        return sqlError(m_db.lastError(), m_db);
    return {};
}

Error RowWriter::begin()
{
    return transactionStep(QStringLiteral("BEGIN IMMEDIATE"), &QSqlDatabase::transaction);
}

Error RowWriter::commit()
{
    return transactionStep(QStringLiteral("COMMIT"), &QSqlDatabase::commit);
}

// The result of a rollback is not reported.
void RowWriter::rollback()
{
    transactionStep(QStringLiteral("ROLLBACK"), &QSqlDatabase::rollback);
}

namespace {

Error rowNotFound()
{
    return {err::RowNotFound,
            QStringLiteral("Row cannot be located for updating. Some values may have been "
                           "changed since it was last read.")};
}

} // namespace

// Each distinct SQL text is prepared once per Statements and reused with new positional binds, so
// rows writing the same fields share one statement. Callers finish each returned query before the
// next call.
QSqlQuery* RowWriter::run(Statements& statements, const QString& sql, const std::vector<QVariant>& binds,
                          Error& failed) const
{
    auto it = statements.find(sql);
    if (it == statements.end()) {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!q.prepare(sql)) {
            failed = sqlError(q.lastError(), m_db);
            return nullptr;
        }
        // Only a statement that prepared successfully is cached.
        it = statements.insert(sql, q);
    }
    QSqlQuery& q = *it;
    for (size_t i = 0; i < binds.size(); ++i)
        q.bindValue(int(i), binds[i]);
    // finish releases the failed execution so the cached statement can run again.
    if (!q.exec()) {
        failed = sqlError(q.lastError(), m_db);
        q.finish();
        return nullptr;
    }
    return &q;
}

// Every row is counted but only the first is taken; callers treat any count other than 1 as not
// found. The count is returned even when fetching failed.
int RowWriter::takeRows(QSqlQuery& q, RowBack& first, const std::vector<int>& fields, Error& failed) const
{
    int rows = 0;
    while (q.next())
        if (++rows == 1)
            takeRow(q, fields, first);
    // A row that failed to fetch ends the rows as the last one does.
    if (q.lastError().isValid())
        failed = sqlError(q.lastError(), m_db);
    q.finish();
    return rows;
}

// rows[i] answers wanted[i]; a row not found exactly once stays a default RowBack, for which
// found() is false. A found row shares the list of fields its cells hold.
Error RowWriter::readRows(const std::vector<Wanted>& wanted, const std::vector<int>& fields, bool hold,
                          std::vector<RowBack>& rows, Statements& statements) const
{
    rows.assign(wanted.size(), RowBack());
    const QString select = QStringLiteral("SELECT ") + selectList(fields) + QStringLiteral(" FROM ") + m_rs.m_target->quoted;
    // FOR UPDATE is added only when both the caller asks to hold and the plan can hold rows.
    const QString held = hold && m_plan.rowHeld ? QStringLiteral(" FOR UPDATE") : QString();
    Error failed;
    const auto shared = fields.empty() ? nullptr : std::make_shared<const std::vector<int>>(fields);
    // The batched form needs a single locator column and a locator for every row; otherwise each
    // row gets its own statement, by locator or key.
    const bool byList = m_plan.locatorColumns.size() == 1
        && std::all_of(wanted.begin(), wanted.end(), [](const Wanted& w) { return w.locator != nullptr; });
    if (!byList) {
        for (size_t i = 0; i < wanted.size(); ++i) {
            std::vector<QVariant> binds;
            QSqlQuery* q = run(statements, select + QStringLiteral(" WHERE ") + locate(wanted[i], binds) + held, binds,
                               failed);
            if (!q)
                return failed;
            if (takeRows(*q, rows[i], fields, failed) != 1)
                rows[i] = {};
            if (failed)
                return failed;
            if (rows[i].found())
                rows[i].fields = shared;
        }
        return {};
    }
    // A single locator column: the rows in lists of up to 256 locators each,
    // each row read found again by its locator (rowids as numbers).
    const bool numbers = std::all_of(wanted.begin(), wanted.end(), [](const Wanted& w) {
        return w.locator->typeId() == QMetaType::LongLong || w.locator->typeId() == QMetaType::Int;
    });
    // Results are matched back to their wanted row by the locator's whole number, or by its text
    // when any locator is not an Int or LongLong.
    std::unordered_map<qlonglong, size_t> atNumber;
    QHash<QString, size_t> atText;
    for (size_t i = 0; i < wanted.size(); ++i) {
        if (numbers)
            atNumber.emplace(wanted[i].locator->toLongLong(), i);
        else
            atText.insert(wanted[i].locator->toString(), i);
    }
    // Counts matches per wanted row, so a locator that matches more than one row can be discarded
    // at the end.
    std::vector<int> found(wanted.size(), 0);
    // The locator column follows the fields read, at the width of those fields.
    const int locatorColumn = m_rs.m_read.width(fields.empty() ? m_rs.fieldCount() : int(fields.size()));
    constexpr size_t kList = 256;
    // 600 rows, for example, are read in lists of 256, 256 and 88.
    for (size_t from = 0; from < wanted.size(); from += kList) {
        const size_t n = std::min(kList, wanted.size() - from);
        // Whole-number locators (rowids) are written into the list: a
        // long list of parameters costs more to prepare and bind than the
        // rows cost to read.
        std::vector<QVariant> binds;
        QString list;
        for (size_t i = from; i < from + n; ++i) {
            const QVariant& locator = *wanted[i].locator;
            if (!list.isEmpty())
                list += u',';
            if (numbers) {
                list += QString::number(locator.toLongLong());
            } else {
                list += u'?';
                binds.push_back(locator);
            }
        }
        QSqlQuery* q = run(statements,
                           select + QStringLiteral(" WHERE ") + m_plan.locatorColumns[0] + QStringLiteral(" IN (")
                               + list + u')' + held,
                           binds, failed);
        if (!q)
            return failed;
        // A row whose locator was not asked for is skipped.
        while (q->next()) {
            const QVariant locator = q->value(locatorColumn);
            size_t at = wanted.size();
            if (numbers) {
                if (const auto it = atNumber.find(locator.toLongLong()); it != atNumber.end())
                    at = it->second;
            } else {
                at = atText.value(locator.toString(), wanted.size());
            }
            if (at == wanted.size())
                continue;
            // Only the first match is taken; later ones are only counted.
            if (++found[at] == 1) {
                takeRow(*q, fields, rows[at]);
                rows[at].fields = shared;
            }
        }
        if (q->lastError().isValid()) {
            failed = sqlError(q->lastError(), m_db);
            q->finish();
            return failed;
        }
        q->finish();
    }
    // Exactly one row each.
    for (size_t i = 0; i < wanted.size(); ++i)
        if (found[i] != 1)
            rows[i] = {};
    return {};
}

// back[i] answers bases[i]. No transaction is begun here; the statements run on the connection as
// it stands. An error or a refusal returns at once, with the statements already run left to the
// caller.
Error RowWriter::write(const std::vector<int>& bases, std::vector<RowBack>& back)
{
    Statements statements;
    auto column = [&](int f) { return quoteIdentifier(m_db, m_rs.m_fields[size_t(f)].name); };
    auto isKey = [&](int f) { return std::find(m_rs.m_keyFields.begin(), m_rs.m_keyFields.end(), f) != m_rs.m_keyFields.end(); };
    const int nf = m_rs.fieldCount();
    back.assign(bases.size(), RowBack());
    Error failed;

    // What each row writes; the rows to find as they were read.
    std::vector<std::vector<int>> written(bases.size());
    // A Modified row writes the fields whose cells differ from their originals: original (1, 'a',
    // 2) and cells (1, 'b', 2) write field 1. A Modified row with nothing changed is skipped from
    // check, write and read-back; Added rows write without a check; other states write nothing.
    std::vector<size_t> checked;
    for (size_t i = 0; i < bases.size(); ++i) {
        const int base = bases[i];
        const auto state = m_rs.m_states[size_t(base)];
        if (state == Recordset::RowState::Modified) {
            const std::vector<QVariant>& original = m_rs.m_original.at(base);
            for (int f = 0; f < nf; ++f)
                if (!sameValue(m_rs.cell(base, f), original[size_t(f)]))
                    written[i].push_back(f);
            if (!written[i].empty())
                checked.push_back(i);
        } else if (state == Recordset::RowState::Deleted) {
            // A DELETE is checked on every field, 0 to fieldCount - 1.
            written[i].resize(size_t(nf));
            std::iota(written[i].begin(), written[i].end(), 0);
            checked.push_back(i);
        }
    }

    // Each row as it stands now, held, must be the one row found and hold
    // the values read: the key always, and the fields written (a DELETE:
    // every field), as the read plan reads them.
    {
        // Only the fields compared are read.
        std::vector<Wanted> rows;
        // One read serves every checked row, so it reads the key plus the union of all fields
        // written; only when that union is every field is the full list read.
        std::set<int> compared(m_rs.m_keyFields.begin(), m_rs.m_keyFields.end());
        for (size_t i : checked) {
            rows.push_back(wanted(bases[i]));
            compared.insert(written[i].begin(), written[i].end());
        }
        std::vector<int> fields;
        if (int(compared.size()) < nf)
            fields.assign(compared.begin(), compared.end());
        // slot maps a field to its position among the cells read: 5 fields with {0, 2, 3} read
        // give slot[2] = 1 and slot[3] = 2, with -1 for fields not read.
        std::vector<int> slot(size_t(nf), -1);
        for (int k = 0; k < nf; ++k)
            if (reads(fields, k))
                slot[size_t(k)] = fields.empty() ? k : int(std::lower_bound(fields.begin(), fields.end(), k) - fields.begin());
        std::vector<RowBack> now;
        // The rows are read held before any statement runs, so a refusal below leaves nothing
        // written by this call.
        if (const Error e = readRows(rows, fields, true, now, statements))
            return e;
        const quint64 nfields = quint64(nf);
        for (size_t k = 0; k < checked.size(); ++k) {
            const size_t i = checked[k];
            // A row gone, or matched more than once, refuses the whole batch.
            if (!now[k].found())
                return rowNotFound();
            const int base = bases[i];
            const std::vector<QVariant>& original = m_rs.m_original.at(base);
            // The value, of the same storage class where the plan reads it
            // exactly, and the stored text where that alone gives it.
            auto differs = [&](int f) {
                const size_t at = size_t(slot[size_t(f)]);
                const QVariant& was = original[size_t(f)];
                const QVariant& is = now[k].cells[at];
                if (!sameValue(is, was))
                    return true;
                // Without exact texts from the read plan, equal values are enough.
                if (!m_rs.m_read.quoted)
                    return false;
                if (!is.isNull() && is.typeId() != was.typeId())
                    return true;
                // A cell with no exact text kept compares as an empty text.
                const auto text = m_exact.find(quint64(base) * nfields + quint64(f));
                return now[k].exact[at] != (text == m_exact.end() ? QString() : text->second);
            };
            // The key is compared even when it is not written, so a row whose key changed is
            // refused.
            if (std::any_of(m_rs.m_keyFields.begin(), m_rs.m_keyFields.end(), differs)
                || std::any_of(written[i].begin(), written[i].end(), differs))
                return rowNotFound();
        }
    }

    // The writes. Another ODBC server also checks its checked fields, as
    // read, in the statement.
    std::vector<size_t> readBack;
    // Added rows whose returned row an insert trigger may have changed, to be read again by the
    // returned locator.
    std::vector<size_t> added;   // read back by the locator they came with
    // Whether the target has insert triggers is asked at most once per write.
    std::optional<bool> triggered;
    // UPDATE text is built once per set of fields written, so equal sets reuse one cached
    // statement.
    std::map<std::vector<int>, QString> updates;   // by the fields set
    for (size_t i = 0; i < bases.size(); ++i) {
        const int base = bases[i];
        const auto state = m_rs.m_states[size_t(base)];
        std::vector<QVariant> binds;
        QString sql;
        // NULL cells are left out of the INSERT so column defaults apply: cells (NULL, 'x') give
        // INSERT INTO t (name) VALUES (?), and all NULL gives DEFAULT VALUES.
        if (state == Recordset::RowState::Added) {
            QStringList cols;
            QStringList marks;
            for (int f = 0; f < nf; ++f) {
                if (m_rs.cell(base, f).isNull())
                    continue;
                cols << column(f);
                marks << QStringLiteral("?");
                binds.push_back(m_rs.storedValue(f, m_rs.cell(base, f)));
            }
            sql = QStringLiteral("INSERT INTO ") + m_rs.m_target->quoted
                + (cols.isEmpty() ? QStringLiteral(" DEFAULT VALUES")
                                  : QStringLiteral(" (") + cols.join(u',') + QStringLiteral(") VALUES (")
                                        + marks.join(u',') + u')');
            // The stored row, generated key and defaults included, comes back.
            if (m_plan.returning)
                sql += QStringLiteral(" RETURNING ") + m_plan.selectList;
            QSqlQuery* q = run(statements, sql, binds, failed);
            if (!q)
                return failed;
            if (m_plan.returning) {
                takeRows(*q, back[i], {}, failed);
                if (failed)
                    return failed;
                // What an AFTER INSERT trigger wrote into the row is not
                // returned: the row is read again by its locator.
                if (back[i].found() && !m_plan.locatorColumns.isEmpty()) {
                    // Only a row that came back with a locator needs this check.
                    if (!triggered) {
                        triggered = insertTriggered(statements, failed);
                        if (failed)
                            return failed;
                    }
                    if (*triggered)
                        added.push_back(i);
                }
            } else if (m_plan.sqlite && m_plan.locatorColumns.size() == 1) {
                // The INSERT is finished first; last_insert_rowid() then names the row just
                // inserted on this connection.
                q->finish();
                q = run(statements,
                        QStringLiteral("SELECT ") + m_plan.selectList + QStringLiteral(" FROM ") + m_rs.m_target->quoted
                            + QStringLiteral(" WHERE ") + m_plan.locatorColumns[0]
                            + QStringLiteral(" = last_insert_rowid()"),
                        {}, failed);
                if (!q)
                    return failed;
                if (takeRows(*q, back[i], {}, failed) != 1)
                    back[i] = {};
                if (failed)
                    return failed;
            } else {
                q->finish();
            }
            // An added row not yet read back is read later by its key as given.
            if (!back[i].found())
                readBack.push_back(i);
            continue;
        }
        // Modified rows with nothing written are skipped.
        if (written[i].empty())
            continue;
        const std::vector<QVariant>& original = m_rs.m_original.at(base);
        if (state == Recordset::RowState::Deleted) {
            sql = QStringLiteral("DELETE FROM ") + m_rs.m_target->quoted;
        } else {
            QString& update = updates[written[i]];
            if (update.isEmpty()) {
                QStringList sets;
                for (int f : written[i])
                    sets << column(f) + QStringLiteral(" = ?");
                update = QStringLiteral("UPDATE ") + m_rs.m_target->quoted + QStringLiteral(" SET ") + sets.join(u',');
            }
            for (int f : written[i])
                binds.push_back(m_rs.storedValue(f, m_rs.cell(base, f)));
            sql = update;
            // Modified rows are always read back; deleted rows never are.
            readBack.push_back(i);
        }
        // Binds end up in placeholder order: the SET values, then the locator or key, then the
        // checked originals.
        sql += QStringLiteral(" WHERE ") + locate(wanted(base), binds);
        // Key fields are skipped since the locator condition already holds them.
        for (int f : written[i]) {
            if (!m_checked[size_t(f)] || isKey(f))
                continue;
            const QVariant& v = original[size_t(f)];
            // A NULL original needs IS NULL, since = ? never matches NULL.
            sql += QStringLiteral(" AND ") + column(f) + (v.isNull() ? QStringLiteral(" IS NULL") : QStringLiteral(" = ?"));
            if (!v.isNull())
                binds.push_back(m_rs.storedValue(f, v));
        }
        QSqlQuery* q = run(statements, sql, binds, failed);
        if (!q)
            return failed;
        // Exactly one row must be affected; none means the row no longer holds the checked values
        // or is gone.
        const int affected = q->numRowsAffected();
        q->finish();
        if (affected != 1)
            return rowNotFound();
    }

    // What the database now holds: by the locators, where the write kept
    // them, else by the key as written. A read that fails fails the write.
    std::vector<size_t> byLocator;
    std::vector<size_t> byKey;
    // A Modified row whose key was not written is read by its locator; added rows, rows whose key
    // changed and targets with no locator columns are read by the key as now held.
    for (size_t i : readBack) {
        const bool keyWritten = std::any_of(written[i].begin(), written[i].end(), isKey);
        const bool located = !m_plan.locatorColumns.isEmpty() && m_rs.m_states[size_t(bases[i])] == Recordset::RowState::Modified;
        (located && !keyWritten ? byLocator : byKey).push_back(i);
    }
    if (!byLocator.empty()) {
        // Where nothing but the columns set can have changed, only those
        // are read back.
        std::vector<int> fields;
        // SQLite only, and only when no trigger, attached database, generated column, foreign key
        // or non-table target could change other columns; otherwise every field is read.
        if (m_plan.sqlite && updateSetsOnly(statements)) {
            std::set<int> set(m_rs.m_keyFields.begin(), m_rs.m_keyFields.end());
            for (size_t i : byLocator)
                set.insert(written[i].begin(), written[i].end());
            if (int(set.size()) < nf)
                fields.assign(set.begin(), set.end());
        }
        std::vector<Wanted> located;
        for (size_t i : byLocator)
            located.push_back(wanted(bases[i]));
        std::vector<RowBack> rows;
        if (const Error e = readRows(located, fields, false, rows, statements))
            return e;
        for (size_t k = 0; k < byLocator.size(); ++k)
            back[byLocator[k]] = std::move(rows[k]);
    }
    if (!added.empty()) {
        // The Wanted pointers given to readRows point into this local copy of the returned
        // locators.
        std::vector<std::vector<QVariant>> locators;
        locators.reserve(added.size());
        std::vector<Wanted> rows;
        for (size_t i : added) {
            locators.push_back(back[i].locator);
            rows.push_back({bases[i], locators.back().data()});
        }
        std::vector<RowBack> now;
        if (const Error e = readRows(rows, {}, false, now, statements))
            return e;
        for (size_t k = 0; k < added.size(); ++k)
            back[added[k]] = std::move(now[k]);
    }
    // Reads every field by the key as now held in the cells.
    const QString select = QStringLiteral("SELECT ") + m_plan.selectList + QStringLiteral(" FROM ") + m_rs.m_target->quoted;
    for (size_t i : byKey) {
        const int base = bases[i];
        // A row with a NULL in its key cannot be matched by = ?, so it is skipped and its
        // read-back stays not found.
        if (std::any_of(m_rs.m_keyFields.begin(), m_rs.m_keyFields.end(), [&](int f) { return m_rs.cell(base, f).isNull(); }))
            continue;
        std::vector<QVariant> binds;
        QStringList parts;
        for (int f : m_rs.m_keyFields) {
            parts << column(f) + QStringLiteral(" = ?");
            binds.push_back(m_rs.storedValue(f, m_rs.cell(base, f)));
        }
        QSqlQuery* q = run(statements, select + QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND ")), binds,
                           failed);
        if (!q)
            return failed;
        if (takeRows(*q, back[i], {}, failed) != 1)
            back[i] = {};
        if (failed)
            return failed;
    }
    return {};
}

namespace {

// SQLite: whether a trigger (of the database, temporary ones included) or
// another attached database may write rows besides a statement's own.
const char* const kSqliteTriggersOrAttached =
    "SELECT EXISTS (SELECT 1 FROM pragma_database_list WHERE name NOT IN ('main', 'temp'))"
    " OR EXISTS (SELECT 1 FROM main.sqlite_master WHERE type = 'trigger')"
    " OR EXISTS (SELECT 1 FROM temp.sqlite_master WHERE type = 'trigger')";

} // namespace

// True only when the query returns a row and it is 0: no trigger, no attached database, no
// generated column, no foreign key on the target, and the target listed as a table. A failed
// query, or one that returns no row, counts as "more may change".
bool RowWriter::updateSetsOnly(Statements& statements) const
{
    Error failed;
    QSqlQuery* q = run(statements,
                       QLatin1String(kSqliteTriggersOrAttached) + QStringLiteral(
                           " OR EXISTS (SELECT 1 FROM pragma_table_xinfo(?) WHERE hidden IN (2, 3))"
                           " OR EXISTS (SELECT 1 FROM pragma_foreign_key_list(?))"
                           " OR EXISTS (SELECT 1 FROM pragma_table_list(?) WHERE type <> 'table')"),
                       {m_rs.m_target->table, m_rs.m_target->table, m_rs.m_target->table}, failed);
    if (!q)
        return false;
    // The table name is bound once for each of the three placeholders.
    const bool more = !q->next() || q->value(0).toInt() != 0;
    q->finish();
    return !more;
}

// On failure of run, failed is set and false returned; the caller checks failed before using the
// answer.
bool RowWriter::insertTriggered(Statements& statements, Error& failed) const
{
    QSqlQuery* q = nullptr;
    // On SQLite any trigger of the database counts, not only one on the target; elsewhere only
    // non-internal triggers on the target table count.
    if (m_plan.sqlite) {
        // Any trigger of the database (or an attached one) may write the row.
        q = run(statements, QLatin1String(kSqliteTriggersOrAttached), {}, failed);
    } else {
        q = run(statements,
                QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_trigger WHERE tgrelid = to_regclass(?) "
                               "AND NOT tgisinternal)"),
                {m_rs.m_target->quoted}, failed);
    }
    if (!q)
        return false;
    // A query that returns no row counts as triggered, so the added rows are read again.
    const bool any = !q->next() || q->value(0).toBool();
    q->finish();
    return any;
}

} // namespace ado
