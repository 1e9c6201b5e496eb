// Record sources over Qt SQL: connection strings, schema lookups, the
// client-side recordset (filter, sort, supports, pending edits and their
// writes) on a SQLite fixture and on a throwaway PostgreSQL server.
#include "Connection.h"
#include "ConnectionString.h"
#include "DataControl.h"
#include "Recordset.h"
#include "pg_server.h"
#include "recipe_db.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <future>
#include <numeric>
#include <random>
#include <thread>

using namespace ado;

// Test failures show texts as texts.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// Returns the Id column's text for every record in the recordset's current order, after its filter
// and sort, so a test can compare a whole order as one joined string.
QStringList ids(const Recordset& rs)
{
    QStringList out;
    const int id = rs.fieldIndex(QStringLiteral("Id"));
    for (int r = 0; r < rs.recordCount(); ++r)
        out << rs.text(r, id);
    return out;
}

// The fixture's database on a connection of its own, closed after `fill`.
void writeTables(const QString& file, const std::function<void(QSqlDatabase&)>& fill)
{
    {
        // A named connection of its own, apart from the fixture's Connection. The block ends
        // before removeDatabase, so no QSqlDatabase handle to it is still alive when Qt removes
        // it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        fill(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
}

// Optimistic writes: another client changes the table between our read and
// our write. Lots holds rows 1..3; row 1 holds a value of each type the
// database has (set up per database).
struct LockCase {
    // The name SCOPED_TRACE shows for the case.
    std::string what;
    QString other;     // what the other client runs first ("" nothing)
    QString field;     // the field we edit; empty: we delete row 1
    QVariant value;
    // Whether our write must fail with RowNotFound and leave its edits pending.
    bool refused;
    QString check;     // read afterwards: the rows joined by ","
    QString expected;
    // Also run as a second write: this value written and read back first.
    QVariant first = {};
};

struct LockDatabase {
    // Runs the statements in order as the other client and returns false at the first one that
    // fails, after logging it.
    std::function<bool(const QStringList&)> exec;          // as the other client
    // Runs one query as the other client and returns its first column, one string per row.
    std::function<QStringList(const QString&)> stored;
    QStringList table;                                     // drops and creates Lots
};

// The other client, on one connection kept open while it lives.
class OtherClient {
public:
    OtherClient(const QString& driver, const QString& database, const QString& host = {}, int port = -1,
                const QString& user = {})
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_name);
        db.setDatabaseName(database);
        db.setHostName(host);
        db.setPort(port);
        db.setUserName(user);
        db.open();
    }
    ~OtherClient()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    // The returned functions capture this and reach the connection by name, so the OtherClient
    // must outlive every LockDatabase made from it.
    LockDatabase locks(const QStringList& table) const
    {
        LockDatabase db;
        db.exec = [this](const QStringList& sql) {
            QSqlQuery q(QSqlDatabase::database(m_name, false));
            for (const QString& s : sql)
                if (!q.exec(s)) {
                    qWarning("other client: %s: %s", qPrintable(s), qPrintable(q.lastError().text()));
                    return false;
                }
            return true;
        };
        db.stored = [this](const QString& sql) {
            QStringList values;
            QSqlQuery q(QSqlDatabase::database(m_name, false));
            q.exec(sql);
            while (q.next())
                values << q.value(0).toString();
            return values;
        };
        db.table = table;
        return db;
    }

private:
    QString m_name = QStringLiteral("other_client");
};

// Finds the row index, in the current order, whose Id equals id, or -1 when no row has it. Rows
// move with sort and filter, so the tests look rows up by key instead of by position.
int rowOfId(const Recordset& rs, int id)
{
    for (int r = 0; r < rs.recordCount(); ++r)
        if (rs.value(r, rs.fieldIndex(QStringLiteral("Id"))).toInt() == id)
            return r;
    return -1;
}

struct HeldWrite {
    bool held = false;   // the other client got its lock
    Error error;         // what our write gave meanwhile
};

// Another client, on its own connection (`driver`, set up by `configure`) in
// its own thread, runs `hold` and keeps its transaction open for `heldMs`;
// meanwhile `write` runs here.
HeldWrite writeWhileAnotherClientHolds(const QString& driver, const std::function<void(QSqlDatabase&)>& configure,
                                       const QStringList& hold, int heldMs, const std::function<Error()>& write)
{
    // The connection is created, used and removed inside the other thread, since Qt ties a
    // connection to the thread that made it. The promise carries back whether the open and every
    // hold statement succeeded.
    const QString name = QStringLiteral("holder");
    std::promise<bool> locked;
    std::thread other([&] {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
            configure(db);
            QSqlQuery q(db);
            bool ok = db.open();
            for (const QString& sql : hold)
                ok = ok && q.exec(sql);
            // Reported before the sleep, so our write starts only once the lock is held, and it
            // can run for up to heldMs while the lock is kept.
            locked.set_value(ok);
            std::this_thread::sleep_for(std::chrono::milliseconds(heldMs));
            q.exec(QStringLiteral("COMMIT"));
            // The query is released before close, and the block ends before removeDatabase, so no
            // handle to the connection is left.
            q = QSqlQuery();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    });
    HeldWrite result;
    // Blocks until the other thread reports. If its hold failed, our write is not run and held
    // stays false, which every caller asserts.
    result.held = locked.get_future().get();
    if (result.held)
        result.error = write();
    // Joined only after our write has returned, so the other client's COMMIT may come while the
    // write waits or after it has already failed.
    other.join();
    return result;
}

// The exact description every refused write must carry.
const char* const kRefusedText =
    "Row cannot be located for updating. Some values may have been changed since it was last read.";

// Runs every case in up to four modes: Update or UpdateBatch, each once plainly and, for a case
// with a first value, once more after our own write of that value. Every run rebuilds Lots, reads
// it, edits or deletes row 1, lets the other client run its statement, and then writes, checking
// the error, the pending state, the refusal flag and what the table holds.
void runLockCases(Connection& connection, const LockDatabase& db, const std::vector<LockCase>& cases)
{
    for (const bool second : {false, true})
        for (const bool batch : {false, true})
            for (const LockCase& c : cases) {
                if (c.field.isEmpty() && !batch)
                    continue;   // a deleted record is never the current one: only a batch writes it
                // A case without a first value has no second pass.
                if (second && !c.first.isValid())
                    continue;
                SCOPED_TRACE(std::string(batch ? "UpdateBatch: " : "Update: ") + (second ? "second write: " : "")
                             + c.what);
                // Lots is dropped and rebuilt for every run, so no run sees the changes of the one
                // before it.
                ASSERT_TRUE(db.exec(db.table));
                Recordset rs;
                ASSERT_FALSE(rs.open(connection, QStringLiteral("[Lots]"), CmdTable));
                const int row = rowOfId(rs, 1);
                rs.setCurrentRow(row);
                // For a delete case, Qty is only the field the second pass writes before the row
                // is deleted.
                const int field = rs.fieldIndex(c.field.isEmpty() ? QStringLiteral("Qty") : c.field);
                if (second) {
                    // Our own write first, read back: the next one compares with it.
                    ASSERT_FALSE(rs.setValue(row, field, c.first));
                    // Our own write of first must succeed, so the write that follows compares with
                    // the values read back after it, not with those first read.
                    const Error e = batch ? rs.updateBatch() : rs.update();
                    ASSERT_FALSE(e) << e.description.toStdString();
                }
                if (!c.field.isEmpty()) {
                    ASSERT_FALSE(rs.setValue(row, field, c.value));
                } else {
                    ASSERT_FALSE(rs.deleteRecord(row));
                }
                if (!c.other.isEmpty()) {
                    ASSERT_TRUE(db.exec({c.other}));
                }
                // Update writes only the current record, so the edited row is made current; for a
                // delete any row will do, since only the batch writes it.
                rs.setCurrentRow(!c.field.isEmpty() ? row : 0);
                const Error e = batch ? rs.updateBatch() : rs.update();
                // A refused write gives RowNotFound; every other case gives no error at all.
                EXPECT_EQ(e.number, c.refused ? err::RowNotFound : 0) << e.description.toStdString();
                if (c.refused) {
                    EXPECT_EQ(e.description, QString::fromUtf8(kRefusedText));
                }
                // A refused write keeps its edits pending and sets writeRefused; an accepted write
                // clears both.
                EXPECT_EQ(rs.hasPendingChanges(), c.refused);
                EXPECT_EQ(rs.writeRefused(), c.refused);
                EXPECT_EQ(db.stored(c.check).join(u','), c.expected);
                if (c.refused) {
                    // The next requery that may drop them shows what the other client wrote.
                    EXPECT_EQ(rs.requery().number, err::NotAllowed);
                    // Without true, requery must refuse while edits are pending; with true it
                    // drops them and reloads, and row 1 is then present unless the other client
                    // deleted it.
                    ASSERT_FALSE(rs.requery(true));
                    EXPECT_FALSE(rs.hasPendingChanges());
                    EXPECT_FALSE(rs.writeRefused());
                    EXPECT_EQ(rowOfId(rs, 1) >= 0, !c.other.startsWith(QLatin1String("DELETE")));
                }
            }

    // A batch with one refused row among good ones writes nothing.
    ASSERT_TRUE(db.exec(db.table));
    // One batch over rows 1 to 3: Qty becomes 101, 102 and 103, row 3 is deleted and row 7 is
    // added, while the other client changes row 2. The refusal of row 2 stops the whole batch, so
    // the table holds 10, 22 and 30, which are the first values with only the other client's
    // change.
    Recordset rs;
    ASSERT_FALSE(rs.open(connection, QStringLiteral("[Lots]"), CmdTable));
    const int qty = rs.fieldIndex(QStringLiteral("Qty"));
    for (int id = 1; id <= 3; ++id)
        ASSERT_FALSE(rs.setValue(rowOfId(rs, id), qty, 100 + id));
    ASSERT_FALSE(rs.deleteRecord(rowOfId(rs, 3)));
    ASSERT_FALSE(rs.addNew({7, 70}));
    ASSERT_TRUE(db.exec({QStringLiteral("UPDATE Lots SET Qty = 22 WHERE Id = 2")}));
    const Error e = rs.updateBatch();
    EXPECT_EQ(e.number, err::RowNotFound);
    EXPECT_EQ(e.description, QString::fromUtf8(kRefusedText)) << "not wrapped as errors of the batch";
    EXPECT_EQ(db.stored(QStringLiteral("SELECT Qty FROM Lots ORDER BY Id")).join(u','), QStringLiteral("10,22,30"));
    EXPECT_TRUE(rs.hasPendingChanges());

    // A row just added (its defaults as the database stores them), then
    // edited and deleted before any requery.
    ASSERT_FALSE(rs.requery(true));
    // A row added with Id 8 and Qty 80 is written, then edited to 81 and written again. The second
    // write must find the row by the values read back after the first one, including the defaults
    // the database filled in, and the delete must then find it by its edited values.
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "added row, UpdateBatch" : "added row, Update");
        ASSERT_FALSE(rs.addNew({8, 80}));
        // addNew appends, so the new record is the last row.
        const int added = rs.recordCount() - 1;
        ASSERT_FALSE(batch ? rs.updateBatch() : rs.update());
        ASSERT_FALSE(rs.setValue(added, qty, 81));
        rs.setCurrentRow(added);
        const Error edited = batch ? rs.updateBatch() : rs.update();
        EXPECT_FALSE(edited) << edited.description.toStdString();
        EXPECT_EQ(db.stored(QStringLiteral("SELECT Qty FROM Lots WHERE Id = 8")).join(u','), QStringLiteral("81"));
        ASSERT_FALSE(rs.deleteRecord(added));
        const Error deleted = rs.updateBatch();
        EXPECT_FALSE(deleted) << deleted.description.toStdString();
        EXPECT_TRUE(db.stored(QStringLiteral("SELECT Qty FROM Lots WHERE Id = 8")).isEmpty());
    }
}

// The cases every database runs on Lots, each giving a name, the other client's SQL, the edited
// field, our value, whether it is refused, a check query, its expected result and, last, a first
// value for a second pass. A change to the field we edit, or a deleted row, refuses our write; a
// change to another field does not, and both changes are kept, as 99/theirs shows. The two NULL
// cases have no first value, so they run only against the NULL that row 1 holds in Note.
std::vector<LockCase> sharedLockCases()
{
    return {
        {"same field", "UPDATE Lots SET Qty = 11 WHERE Id = 1", "Qty", 99, true, "SELECT Qty FROM Lots WHERE Id = 1",
         "11", 55},
        {"another field", "UPDATE Lots SET Note = 'theirs' WHERE Id = 1", "Qty", 99, false,
         "SELECT Qty || '/' || Note FROM Lots WHERE Id = 1", "99/theirs", 55},
        {"row deleted", "DELETE FROM Lots WHERE Id = 1", "Qty", 99, true, "SELECT COUNT(*) FROM Lots", "2", 55},
        {"nothing", "", "Qty", 99, false, "SELECT Qty FROM Lots WHERE Id = 1", "99", 55},
        {"a NULL read", "", "Note", QStringLiteral("ours"), false, "SELECT Note FROM Lots WHERE Id = 1", "ours"},
        {"a NULL read, then set", "UPDATE Lots SET Note = 'theirs' WHERE Id = 1", "Note", QStringLiteral("ours"),
         true, "SELECT Note FROM Lots WHERE Id = 1", "theirs"},
        {"delete, changed", "UPDATE Lots SET Note = 'theirs' WHERE Id = 1", "", {}, true,
         "SELECT COUNT(*) FROM Lots", "3", 55},
        {"delete, deleted", "DELETE FROM Lots WHERE Id = 1", "", {}, true, "SELECT COUNT(*) FROM Lots", "2", 55},
        {"delete, nothing", "", "", {}, false, "SELECT COUNT(*) FROM Lots", "2", 55},
    };
}

// The four cases of one typed column of row 1: another client changed it,
// changed another field, deleted the row, or did nothing. `shown` reads the
// column as text; their value is `theirs` (SQL), shown as `theirsText`.
struct TypeCase {
    // The column of Lots that the four cases edit.
    const char* column;
    // Their value, as SQL text.
    const char* theirs;
    // Their value as the check query shows it.
    const char* theirsText;
    // The value our first write stores in the second pass.
    QVariant first;
    // Our edit; oursText is how the check query shows it.
    QVariant ours;
    const char* oursText;
    const char* shown = nullptr;   // default: the column itself
};

// Expands each TypeCase into four LockCases on row 1. For Weight, with theirs 0.2 and ours 0.3:
// the same-field case runs UPDATE Lots SET Weight = 0.2 WHERE Id = 1, is refused and reads 0.2;
// the other-field case sets Qty to 11 and reads 11/0.3; the row-deleted case is refused with two
// rows left; and the last case writes 0.3 unopposed.
std::vector<LockCase> typeCases(const std::vector<TypeCase>& types)
{
    std::vector<LockCase> cases;
    for (const TypeCase& t : types) {
        const QString column = QString::fromUtf8(t.column);
        const QString shown = t.shown ? QString::fromUtf8(t.shown) : column;
        const QString read = QStringLiteral("SELECT ") + shown + QStringLiteral(" FROM Lots WHERE Id = 1");
        const std::string name = t.column + std::string(": ");
        cases.push_back({name + "same field",
                         QStringLiteral("UPDATE Lots SET %1 = %2 WHERE Id = 1").arg(column, QString::fromUtf8(t.theirs)),
                         column, t.ours, true, read, QString::fromUtf8(t.theirsText), t.first});
        // The check joins Qty and the column into one string, so a single comparison shows that
        // both the other client's Qty and our value were kept.
        cases.push_back({name + "another field", QStringLiteral("UPDATE Lots SET Qty = 11 WHERE Id = 1"), column, t.ours,
                         false, QStringLiteral("SELECT CAST(Qty AS text) || '/' || ") + shown
                             + QStringLiteral(" FROM Lots WHERE Id = 1"),
                         QStringLiteral("11/") + QString::fromUtf8(t.oursText), t.first});
        cases.push_back({name + "row deleted", QStringLiteral("DELETE FROM Lots WHERE Id = 1"), column, t.ours, true,
                         QStringLiteral("SELECT COUNT(*) FROM Lots"), QStringLiteral("2"), t.first});
        cases.push_back({name + "nothing", QString(), column, t.ours, false, read, QString::fromUtf8(t.oursText),
                         t.first});
    }
    return cases;
}

// A table whose key the driver may not read back exactly, rows 1 and 2 of
// Qty 1: a row is found by it, written, refused after another client's
// change, and deleted.
void runKeyCases(Connection& connection, const LockDatabase& db, const QString& table, const QString& otherClient)
{
    // Row 0 is written twice, first by Update with Qty 5 and then by UpdateBatch with 6, and each
    // write must find its row by the key as the driver read it back. Both rows start at 1, so a
    // sum of 7 means one row holds 6 and the other still holds 1; writing both rows would give 12.
    SCOPED_TRACE(table.toStdString());
    Recordset rs;
    ASSERT_FALSE(rs.open(connection, u'[' + table + u']', CmdTable));
    ASSERT_EQ(rs.recordCount(), 2);
    const int qty = rs.fieldIndex(QStringLiteral("Qty"));
    rs.setCurrentRow(0);
    for (const bool batch : {false, true}) {
        ASSERT_FALSE(rs.setValue(0, qty, batch ? 6 : 5));
        const Error e = batch ? rs.updateBatch() : rs.update();
        EXPECT_FALSE(e) << e.description.toStdString();
    }
    EXPECT_EQ(db.stored(QStringLiteral("SELECT SUM(Qty) FROM ") + table).join(u','), QStringLiteral("7"));
    // After the other client's change, our write of 7 is refused. requery(true) drops it and
    // reloads, and the delete of row 0 must again find its row by that key, which leaves one row.
    ASSERT_TRUE(db.exec({otherClient}));
    ASSERT_FALSE(rs.setValue(0, qty, 7));
    EXPECT_EQ(rs.update().number, err::RowNotFound);
    ASSERT_FALSE(rs.requery(true));
    ASSERT_FALSE(rs.deleteRecord(0));
    const Error e = rs.updateBatch();
    EXPECT_FALSE(e) << e.description.toStdString();
    EXPECT_EQ(db.stored(QStringLiteral("SELECT COUNT(*) FROM ") + table).join(u','), QStringLiteral("1"));
}

// A table Stamped (Id key, Qty, Note) whose AFTER INSERT trigger writes
// Note: a row added shows the trigger's value after its first write and is
// then edited in that column, or deleted, without a refusal.
void runTriggerCases(Connection& connection, const std::function<QStringList(const QString&)>& stored)
{
    // Each pass opens Stamped afresh and adds rows with a null Id, so the database generates the
    // key.
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "UpdateBatch" : "Update");
        Recordset rs;
        ASSERT_FALSE(rs.open(connection, QStringLiteral("[Stamped]"), CmdTable));
        const int id = rs.fieldIndex(QStringLiteral("Id"));
        const int note = rs.fieldIndex(QStringLiteral("Note"));
        auto write = [&] { return batch ? rs.updateBatch() : rs.update(); };
        ASSERT_FALSE(rs.addNew({QVariant(), 1}));
        int row = rs.recordCount() - 1;
        Error e = write();
        ASSERT_FALSE(e) << e.description.toStdString();
        // The trigger wrote Note after our insert; the recordset shows it because the added row
        // was read back after the write.
        EXPECT_EQ(rs.text(row, note), QStringLiteral("made by trigger"));
        const QString key = rs.text(row, id);
        ASSERT_FALSE(key.isEmpty()) << "the generated key is shown";
        // Editing the trigger's column and writing again must not be refused: the write compares
        // with the value read back, not with the null we inserted.
        ASSERT_FALSE(rs.setValue(row, note, QStringLiteral("edited")));
        rs.setCurrentRow(row);
        e = write();
        EXPECT_FALSE(e) << e.description.toStdString();
        EXPECT_EQ(stored(QStringLiteral("SELECT Note FROM Stamped WHERE Id = ") + key), QStringList{"edited"});

        // A second row is added and written, then deleted before any requery; the delete must find
        // the row by its generated key and the trigger's note.
        ASSERT_FALSE(rs.addNew({QVariant(), 2}));
        row = rs.recordCount() - 1;
        ASSERT_FALSE(write());
        const QString second = rs.text(row, id);
        ASSERT_FALSE(rs.deleteRecord(row));
        e = rs.updateBatch();
        EXPECT_FALSE(e) << e.description.toStdString();
        EXPECT_TRUE(stored(QStringLiteral("SELECT Note FROM Stamped WHERE Id = ") + second).isEmpty());
        // Every change of the pass has been written, so nothing is left pending.
        EXPECT_FALSE(rs.hasPendingChanges());
    }
}

// SQLite's types: text, text that is not UTF-8, reals, a numeric, a
// boolean, dates kept in another text form (also as a key), BLOBs, a
// time stamp whose default is stored in another form than the rows', a
// time with a fraction and a column without a declared type.
QStringList sqliteLots()
{
    // The drop, the create and the inserts run as one transaction, so the other client rebuilds
    // Lots whole for every run. Row 1 carries the special values and is the only row the cases
    // edit; rows 2 and 3 hold plain ones.
    return {
        QStringLiteral("BEGIN"),
        QStringLiteral("DROP TABLE IF EXISTS Lots"),
        QStringLiteral("CREATE TABLE Lots (Id INTEGER PRIMARY KEY, Qty INTEGER, Note TEXT, Raw TEXT, Weight REAL, "
                       "Third REAL, Amount NUMERIC(12,2), Ok BOOLEAN, Made DATE, Bin BLOB, "
                       "At DATETIME DEFAULT CURRENT_TIMESTAMP, Tm TIME, Loose)"),
        QStringLiteral("INSERT INTO Lots VALUES (1, 10, NULL, CAST(X'C46C' AS TEXT), 0.1, 1.0 / 3, 12.5, 1, "
                       "'3/1/2024', X'0001', '2024-03-01T10:00:00', '06:00:00.5', 'mi' || char(0) || 'xed'), "
                       "(2, 20, 'b', 'b', 2.5, 1, 2, 0, '2024-03-02', X'02', '2024-03-02T10:00:00', NULL, 5), "
                       "(3, 30, 'c', 'c', 1e-7, 1, 3, 0, '2024-03-03', X'03', '2024-03-03T10:00:00', NULL, 2.5)"),
        QStringLiteral("COMMIT"),
    };
}

// Values a driver may show rounded: their changes are refused all the same.
std::vector<LockCase> sqliteLockCases(bool odbc = false)
{
    // Adds to the shared cases values that the driver reads back imprecisely or in another form.
    // With odbc set, the stored text is what gets compared, so the expectations of the Made, At
    // and Tm cases follow the driver.
    std::vector<LockCase> cases = sharedLockCases();
    // Their value differs from 1/3 only beyond 15 digits. The check is 1 while their value is
    // still stored, which proves our write of 0.25 was refused.
    cases.push_back({"Third: a change beyond 15 digits", "UPDATE Lots SET Third = 0.33333333333333337 WHERE Id = 1",
                     "Third", 0.25, true, "SELECT Third = 0.33333333333333337 FROM Lots WHERE Id = 1", "1", 1.0 / 3});
    // This case and the next four have no first value, so they run only in the first pass of each
    // mode.
    cases.push_back({"Tm: a change of the fraction", "UPDATE Lots SET Tm = '06:00:00.25' WHERE Id = 1", "Tm",
                     QTime(7, 0), true, "SELECT Tm FROM Lots WHERE Id = 1", "06:00:00.25"});
    // Text SQLite's quote() would cut at a NUL, or the driver decode alike.
    cases.push_back({"Loose: a change after a NUL", "UPDATE Lots SET Loose = 'mi' || char(0) || 'xes' WHERE Id = 1",
                     "Loose", QStringLiteral("ours"), true, "SELECT hex(Loose) FROM Lots WHERE Id = 1", "6D6900786573"});
    cases.push_back({"Raw: a byte that is no UTF-8 put before", "UPDATE Lots SET Raw = CAST(X'FFC46C' AS TEXT) WHERE Id = 1",
                     "Raw", QStringLiteral("ours"), true, "SELECT hex(Raw) FROM Lots WHERE Id = 1", "FFC46C"});
    // Loose has no declared type: a number stored over text is a change like any other.
    cases.push_back({"Loose: a number, then text", "UPDATE Lots SET Loose = 7 WHERE Id = 1", "Loose",
                     QStringLiteral("ours"), true, "SELECT Loose FROM Lots WHERE Id = 1", "7"});
    // Through ODBC the stored text is compared: the same day in another form is another client's change.
    cases.push_back({"Made: the same day in another form", "UPDATE Lots SET Made = '2024-03-01' WHERE Id = 1", "Made",
                     QDate(2024, 4, 1), odbc, "SELECT Made FROM Lots WHERE Id = 1",
                     odbc ? "2024-03-01" : "2024-04-01"});
    // The four standard cases for each SQLite column. The optional last field reads Raw and Bin as
    // hex so the expected text stays printable, and Ok's first value is a typed null, so its
    // second pass writes NULL before our false.
    for (LockCase& c : typeCases({
             {"Note", "'theirs'", "theirs", QStringLiteral("mine"), QStringLiteral("ours"), "ours"},
             {"Raw", "CAST(X'C46D' AS TEXT)", "C46D", QStringLiteral("mine"), QStringLiteral("ours"), "6F757273",
              "hex(Raw)"},
             {"Weight", "0.2", "0.2", 0.5, 0.3, "0.3"},
             {"Third", "2.0 / 3", "0.6666666666666666", 0.5, 0.25, "0.25"},
             {"Amount", "13.5", "13.5", 1.5, 2.25, "2.25"},
             {"Ok", "0", "0", QVariant(QMetaType(QMetaType::Bool)), false, "0"},
             {"Made", "'2024-05-05'", "2024-05-05", QDate(2024, 3, 9), QDate(2024, 4, 1), "2024-04-01"},
             {"Bin", "X'05'", "05", QByteArray("\x07", 1), QByteArray("\x06", 1), "06", "hex(Bin)"},
             {"At", "'2024-05-05T00:00:00'", "2024-05-05T00:00:00", QDateTime(QDate(2024, 3, 9), QTime(1, 0)),
              QDateTime(QDate(2024, 4, 1), QTime(8, 0)), odbc ? "2024-04-01 08:00:00.000" : "2024-04-01T08:00:00"},
             {"Tm", "'06:00:00.25'", "06:00:00.25", QTime(5, 0), QTime(7, 0), odbc ? "07:00:00" : "07:00:00.000"},
             {"Loose", "'theirs'", "theirs", 4, QStringLiteral("ours"), "ours"},
         }))
        cases.push_back(std::move(c));
    return cases;
}

} // namespace

// Each row lists a connection string, then the expected Qt driver, provider name, database, host,
// port, user, password and options. Together the rows check keys matched without regard to case or
// the spaces around them, values kept whole inside single quotes, double quotes or braces, a
// doubled quote or closing brace read as one, a provider with no Qt driver that keeps its name
// with an empty driver, junk segments skipped, a Port that is not a number read as -1, and a
// missing provider taken as SQLite.
TEST(AdoConnectionString, ParsesKeysWithoutRegardToCaseAndQuotes)
{
    struct Case {
        const char* text;
        const char* driver;
        const char* provider;
        const char* database;
        const char* host;
        int port;
        const char* user;
        const char* password;
        const char* options;
    };
    const Case cases[] = {
        {"Data Source=c:\\data\\r.db", "QSQLITE", "SQLite", "c:\\data\\r.db", "", -1, "", "", ""},
        {"provider=sqlite; DATABASE = 'a;b.db' ", "QSQLITE", "SQLite", "a;b.db", "", -1, "", "", ""},
        {"Provider=PostgreSQL;Server=db1;Port=5433;User ID=op;Password=\"p;w\"\"d\";Database=recipes",
         "QPSQL", "PostgreSQL", "recipes", "db1", 5433, "op", "p;w\"d", ""},
        {"Driver=QPSQL;Host=h;UID=u;PWD=x;Options=connect_timeout=3", "QPSQL", "PostgreSQL", "", "h", -1, "u", "x",
         "connect_timeout=3"},
        {"DRIVER=odbc;Database=MyDsn", "QODBC", "ODBC", "MyDsn", "", -1, "", "", ""},
        {"Provider=QODBC", "QODBC", "ODBC", "", "", -1, "", "", ""},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x.mdb", "", "Microsoft.Jet.OLEDB.4.0", "x.mdb", "", -1, "",
         "", ""},
        {"junk;;Port=abc;=x", "QSQLITE", "SQLite", "", "", -1, "", "", ""},
        {"Provider=PostgreSQL;PWD={se;cret};UID=u", "QPSQL", "PostgreSQL", "", "", -1, "u", "se;cret", ""},
        {"PWD={a}}b;c};Database={x'y}", "QSQLITE", "SQLite", "x'y", "", -1, "", "a}b;c", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ConnectionSettings s = parseConnectionString(QString::fromUtf8(c.text));
        EXPECT_EQ(s.qtDriver, QLatin1String(c.driver));
        EXPECT_EQ(s.providerName, QLatin1String(c.provider));
        EXPECT_EQ(s.database, QLatin1String(c.database));
        EXPECT_EQ(s.host, QLatin1String(c.host));
        EXPECT_EQ(s.port, c.port);
        EXPECT_EQ(s.user, QLatin1String(c.user));
        EXPECT_EQ(s.password, QString::fromUtf8(c.password));
        EXPECT_EQ(s.options, QLatin1String(c.options));
    }
}

// Every Password or PWD value, in any case and in any quoting, is replaced by four stars, while
// the text and spacing around it stay; text that is no connection string is masked the same way.
TEST(AdoConnectionString, MasksEveryPasswordValue)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Server=h;Password=secret;UID=u", "Server=h;Password=****;UID=u"},
        {"pwd = 'a;b' ;x=1", "pwd = **** ;x=1"},
        {"failed: PASSWORD=\"q\"\"r\"", "failed: PASSWORD=****"},
        {"no secret here", "no secret here"},
        {"Password=a;PWD=b", "Password=****;PWD=****"},
        {"PWD={se;cret};UID=u", "PWD=****;UID=u"},
        {"Password={a}}b;c};x=1", "Password=****;x=1"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(maskPasswords(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

// isValidConnectionString is stricter than parseConnectionString. An unknown provider, a segment
// without '=', an unclosed quote or text after a closing one, an empty key, or a Port or Connect
// Timeout that is not a number makes it false; the empty string and a trailing ';' are accepted.
TEST(AdoConnectionString, StrictGrammarJoinsBackAndUnmasks)
{
    const std::pair<const char*, bool> grammar[] = {
        {"", true},
        {"Provider=SQLite;Data Source=a.db;", true},
        {"Provider=PostgreSQL;Port=5432;PWD={a;b}", true},
        {"Provider=Jet", false},
        {"Data Source=x;junk", false},
        {"Password='open", false},
        {"Password='a' b", false},
        {"=x", false},
        {"Provider=PostgreSQL;Port=five", false},
        {"Connect Timeout=soon", false},
    };
    for (const auto& [text, valid] : grammar)
        EXPECT_EQ(isValidConnectionString(QString::fromUtf8(text)), valid) << text;

    // Values holding ';', outer spaces, both kinds of quote and braces must survive joining and
    // splitting unchanged and in the same order.
    const QList<ConnectionPair> pairs{{"Provider", "SQLite"}, {"Data Source", "a;b.db"}, {"User ID", " padded "},
                                      {"Password", "it's \"q\""}, {"Options", "{x}"}};
    const QString joined = joinConnectionPairs(pairs);
    const QList<ConnectionPair> back = connectionPairs(joined);
    ASSERT_EQ(back.size(), pairs.size()) << joined.toStdString();
    for (qsizetype i = 0; i < pairs.size(); ++i)
        EXPECT_EQ(back[i].value, pairs[i].value) << joined.toStdString();

    const QString real = QStringLiteral("Server=h;PWD={se;cret};UID=u");
    // unmaskPasswords puts the real password back wherever it was masked. It keeps the password's
    // own form when the rest of the string is unchanged, quotes it again when other keys changed,
    // and leaves a newly typed password alone.
    const std::pair<const char*, const char*> unmask[] = {
        {"Server=h;PWD=****;UID=u", "Server=h;PWD={se;cret};UID=u"},
        {"Server=other;PWD=****", "Server=other;PWD=\"se;cret\""},
        {"Server=h;PWD=new", "Server=h;PWD=new"},
    };
    for (const auto& [shown, expected] : unmask)
        EXPECT_EQ(unmaskPasswords(QString::fromUtf8(shown), real), QString::fromUtf8(expected)) << shown;
    // A password inside a quoted data source comes back where it was.
    const QString nested = QStringLiteral("Provider=ODBC;Data Source=\"DSN=x;PWD=secret\";UID=u");
    // Masks the nested string, edits its data source and unmasks it; the password comes back
    // inside the quoted value, next to the edited DSN.
    EXPECT_EQ(unmaskPasswords(maskPasswords(nested).replace(QStringLiteral("DSN=x"), QStringLiteral("DSN=y")), nested),
              QStringLiteral("Provider=ODBC;Data Source=\"DSN=y;PWD=secret\";UID=u"));
}

class AdoSqlite : public ::testing::Test {
protected:
    // Each test gets its own temporary folder, a freshly created recipes database and a Connection
    // open on it, so writes never reach another test.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("recipes.db"));
        ASSERT_TRUE(recipedb::createSqlite(file));
        ASSERT_FALSE(connection.open(QStringLiteral("Provider=SQLite;Data Source=") + file));
    }

    // Reads through a connection apart from the fixture's, so it shows what the file holds, not
    // what a recordset shows.
    QStringList stored(const QString& sql) const
    {
        return recipedb::column(QStringLiteral("QSQLITE"), file, sql);
    }

    QTemporaryDir dir;
    QString file;
    Connection connection;
};

TEST_F(AdoSqlite, OpensEachCommandTypeAndFindsNamesWithoutRegardToCase)
{
    struct Case {
        const char* source;
        int type;
        int error;   // 0: opens
        int records;
    };
    // A bracketed name is looked up as one whole name, so the name holding a DROP statement is
    // simply not found, and the next row still opens Recipes with five records. CmdUnknown takes a
    // known table name as a table and other text as SQL; SQLite has no stored procedures, and 3 is
    // not a command type.
    const Case cases[] = {
        {"[Recipes]", CmdTable, 0, 5},
        {"[rECIPES]", CmdTable, 0, 5},
        {"recipes", CmdTable, 0, 5},
        {"[Log]", CmdTable, 0, 2},
        {"[Nothing]", CmdTable, err::ObjectNotFound, 0},
        {"[Recipes];DROP TABLE Recipes;--]", CmdTable, err::ObjectNotFound, 0},
        {"[Recipes]", CmdTable, 0, 5},
        {"SELECT Id, Name FROM Recipes WHERE Qty > 5", CmdText, 0, 4},
        {"SELECT * FROM Missing", CmdText, err::Unspecified, 0},
        {"[Recipes]", CmdUnknown, 0, 5},
        {"Log", CmdUnknown, 0, 2},
        {"SELECT * FROM Log", CmdUnknown, 0, 2},
        {"[GetRecipe](5)", CmdStoredProc, err::ObjectNotFound, 0},
        {"[]", CmdStoredProc, err::ObjectNotFound, 0},
        {"[Recipes]", 3, err::BadArguments, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        Recordset rs;
        const Error e = rs.open(connection, QString::fromUtf8(c.source), c.type);
        EXPECT_EQ(e.number, c.error) << e.description.toStdString();
        // A failed open leaves the recordset closed, with no records.
        EXPECT_EQ(rs.isOpen(), c.error == 0);
        EXPECT_EQ(rs.recordCount(), c.records);
    }
}

// A source without end (here a recursive query) or of more rows than the
// limit fails to open instead of fetching until memory runs out.
TEST_F(AdoSqlite, ASourceOfMoreRowsThanTheLimitFailsToOpen)
{
    // Each case sets the row limit before opening. The recursive query never ends, so only the
    // limit stops it. Recipes has five rows, so a limit of 4 fails and a limit of 5 opens: the
    // limit is the largest count allowed.
    const struct {
        const char* source;
        int type;
        qlonglong limit;
        int error;
    } cases[] = {
        {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i FROM n", CmdText, 1000000,
         err::OutOfMemory},
        {"[Recipes]", CmdTable, 4, err::OutOfMemory},
        {"[Recipes]", CmdTable, 5, 0},
        {"SELECT Id FROM Recipes", CmdText, 4, err::OutOfMemory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        Recordset rs;
        // A fresh recordset starts with a limit of one million rows.
        EXPECT_EQ(rs.maxRecords(), 1000000);
        rs.setMaxRecords(c.limit);
        const Error e = rs.open(connection, QString::fromUtf8(c.source), c.type);
        EXPECT_EQ(e.number, c.error) << e.description.toStdString();
        EXPECT_EQ(rs.isOpen(), c.error == 0);
        if (c.error) {
            // The error text names the limit that was set.
            EXPECT_TRUE(e.description.contains(QString::number(c.limit))) << e.description.toStdString();
        }
    }
}

// Only Recipes accepts AddNew, Delete, Update and UpdateBatch; Log and SQL text do not, and edits
// on them fail with NotSupported. Bookmarks and moving back work on any open recordset, and a
// closed one supports nothing.
TEST_F(AdoSqlite, SupportsOnlyForOneBaseTableWithPrimaryKey)
{
    const quint32 words[] = {cursor::AddNew, cursor::Delete, cursor::Update, cursor::UpdateBatch};
    const std::pair<const char*, int> sources[] = {
        {"[Recipes]", CmdTable}, {"[Log]", CmdTable}, {"SELECT * FROM Recipes", CmdText}};
    for (const auto& [source, type] : sources) {
        Recordset rs;
        ASSERT_FALSE(rs.open(connection, QString::fromUtf8(source), type));
        const bool updatable = QLatin1String(source) == QLatin1String("[Recipes]");
        for (quint32 w : words)
            EXPECT_EQ(rs.supports(w), updatable) << source << " " << w;
        EXPECT_TRUE(rs.supports(cursor::Bookmark | cursor::MovePrevious));
        if (!updatable) {
            EXPECT_EQ(rs.setValue(0, 0, QStringLiteral("x")).number, err::NotSupported);
            EXPECT_EQ(rs.deleteRecord(0).number, err::NotSupported);
        }
    }
    Recordset closed;
    EXPECT_FALSE(closed.supports(cursor::Bookmark));
}

// Id and Qty may come back as any numeric type, so only their kind is checked; Name and Weight
// have exact types.
TEST_F(AdoSqlite, FieldsCarryTheirTypes)
{
    Recordset rs;
    ASSERT_FALSE(rs.open(connection, QStringLiteral("[Recipes]"), CmdTable));
    ASSERT_EQ(rs.fieldCount(), 5);
    EXPECT_EQ(rs.field(0).name, QStringLiteral("Id"));
    EXPECT_EQ(kindOf(rs.field(0).type), ValueKind::Number);
    EXPECT_EQ(rs.field(1).type, datatype::VarWChar);
    EXPECT_EQ(kindOf(rs.field(2).type), ValueKind::Number);
    EXPECT_EQ(rs.field(3).type, datatype::Double);
    EXPECT_EQ(rs.text(0, 3), QStringLiteral("2.5"));
    EXPECT_EQ(rs.text(0, 4), QStringLiteral("2024-03-01"));
}

TEST_F(AdoSqlite, FilterSelectsOnTheClient)
{
    Recordset rs;
    ASSERT_FALSE(rs.open(connection, QStringLiteral("[Recipes]"), CmdTable));
    struct Case {
        const char* filter;
        const char* ids;
    };
    // Text comparisons ignore case, LIKE takes both * and % as wildcards, parentheses group OR
    // inside AND, a doubled quote stands for one quote in a literal, and an empty filter shows
    // every row.
    const Case cases[] = {
        {"[Name] = 'Bread'", "1"},
        {"[Name] = 'CAKE'", "2"},            // text compares without regard to case
        {"[Qty] >= 10", "1,4,5"},
        {"[Qty] < 10", "2,3"},
        {"[Qty] <> 10", "2,3,4,5"},
        {"[Weight] <= 0.75", "3,5"},
        {"[Name] LIKE 'B*'", "1,4"},
        {"[Name] LIKE '%ie%'", "3"},
        {"Name LIKE 'mu%'", "5"},
        {"[Made] < '2024-01-01'", "3"},
        {"[Qty] > 5 AND [Weight] < 3", "1,3,5"},
        {"[Qty] = 4 OR [Qty] = 25", "2,4"},
        {"([Qty] = 4 OR [Qty] = 25) AND [Name] LIKE 'c*'", "2"},
        {"[Name] = 'it''s'", ""},
        {"", "1,2,3,4,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        ASSERT_FALSE(rs.setFilter(QString::fromUtf8(c.filter)));
        EXPECT_EQ(ids(rs).join(u','), QLatin1String(c.ids));
    }
    // Each rejected filter returns its error and leaves the previous filter, Qty > 5, in force.
    const std::pair<const char*, int> errors[] = {
        {"[Qty] LIKE '1*'", err::BadArguments},   // LIKE on a number
        {"[Qty] = 'many'", err::BadArguments},
        {"[Name] = 'B7", err::BadArguments},      // unpaired quote
        {"[Made] < #13/45/2024#", err::BadArguments},
        {"[Nope] = 1", err::ItemNotFound},
        {"[Qty] ~ 1", err::BadArguments},
    };
    ASSERT_FALSE(rs.setFilter(QStringLiteral("[Qty] > 5")));
    for (const auto& [filter, number] : errors) {
        EXPECT_EQ(rs.setFilter(QString::fromUtf8(filter)).number, number) << filter;
        EXPECT_EQ(ids(rs).join(u','), QStringLiteral("1,3,4,5")) << "a rejected filter keeps the old one";
    }
}

TEST_F(AdoSqlite, SortOrdersByTypeAndKeepsFilter)
{
    Recordset rs;
    ASSERT_FALSE(rs.open(connection, QStringLiteral("[Recipes]"), CmdTable));
    // Keys are separated by commas, each followed by Asc or Desc in any case; a key without a
    // direction sorts ascending, and brackets are optional.
    const std::pair<const char*, const char*> cases[] = {
        {"[Qty] Asc", "2,3,1,5,4"},
        {"[Qty] Desc", "4,5,1,3,2"},
        {"[Name] Asc", "3,1,4,2,5"},      // "cake" among capitals: case is ignored
        {"Weight DESC, Id", "4,1,2,3,5"},
        {"[Made] Asc", "3,2,4,1,5"},
        {"", "1,2,3,4,5"},
    };
    for (const auto& [sort, expected] : cases) {
        ASSERT_FALSE(rs.setSort(QString::fromUtf8(sort))) << sort;
        EXPECT_EQ(ids(rs).join(u','), QLatin1String(expected)) << sort;
    }
    // The sort orders only the rows the filter keeps: Qty > 5 keeps 1, 3, 4 and 5, and Qty Desc
    // orders them 4, 5, 1, 3.
    ASSERT_FALSE(rs.setFilter(QStringLiteral("[Qty] > 5")));
    ASSERT_FALSE(rs.setSort(QStringLiteral("[Qty] Desc")));
    EXPECT_EQ(ids(rs).join(u','), QStringLiteral("4,5,1,3"));
    // An unknown field gives ItemNotFound and an unknown direction gives BadArguments.
    EXPECT_EQ(rs.setSort(QStringLiteral("[Nope] Asc")).number, err::ItemNotFound);
    EXPECT_EQ(rs.setSort(QStringLiteral("[Qty] Upward")).number, err::BadArguments);
}

// NULLs come first ascending and last descending, equal keys keep their
// order, and dates and times sort as such, whatever the kind of column.
TEST_F(AdoSqlite, SortPutsNullsAtTheLowEndAndKeepsEqualKeysInOrder)
{
    // Rows 2 and 5 hold NULLs. For N Asc, the NULLs of rows 2 and 5 come first in source order,
    // then row 3 with 1, then rows 1 and 4 with 2, again in source order; N Desc reverses the
    // values but still keeps 1 before 4 and 2 before 5. T ignores case, so b in row 1 and B in row
    // 3 tie and keep their order.
    writeTables(file, [](QSqlDatabase& db) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral(
            "CREATE TABLE S (Id INTEGER, N INTEGER, T TEXT, D DATE, H TIME, DT DATETIME)")));
        ASSERT_TRUE(q.exec(QStringLiteral(
            "INSERT INTO S VALUES (1, 2, 'b', '2024-03-01', '10:00:00', '2024-03-01 10:00:00'),"
            " (2, NULL, NULL, NULL, NULL, NULL),"
            " (3, 1, 'B', '2023-12-31', '09:30:00', '2024-03-01 09:00:00'),"
            " (4, 2, 'a', '2024-03-01', '10:00:00', '2023-01-01 00:00:00'),"
            " (5, NULL, 'a', NULL, '23:59:59', NULL)")));
    });
    Recordset rs;
    ASSERT_FALSE(rs.open(connection, QStringLiteral("[S]"), CmdTable));
    const std::pair<const char*, const char*> cases[] = {
        {"N Asc", "2,5,3,1,4"},
        {"N Desc", "1,4,3,2,5"},
        {"T Asc", "2,4,5,1,3"},
        {"T Desc", "1,3,4,5,2"},
        {"D Asc", "2,5,3,1,4"},
        {"D Desc", "1,4,3,2,5"},
        {"H Asc", "2,3,1,4,5"},
        {"DT Asc", "2,5,4,3,1"},
        {"DT Desc, Id Desc", "1,3,4,5,2"},
        {"D Desc, T", "4,1,3,2,5"},
    };
    for (const auto& [sort, expected] : cases) {
        ASSERT_FALSE(rs.setSort(QString::fromUtf8(sort))) << sort;
        EXPECT_EQ(ids(rs).join(u','), QLatin1String(expected)) << sort;
    }
}

// A column without a declared type holds numbers and text side by side:
// sort and filter keep SQLite's own order, numbers by value before text.
TEST_F(AdoSqlite, AColumnWithoutTypeSortsAndFiltersAsSqliteDoes)
{
    // The expected order is SQLite's own, read through stored with Id as the tie-breaker to match
    // a stable sort; each filter is compared with the same WHERE clause, with * written as %.
    ASSERT_TRUE(recipedb::exec(QStringLiteral("QSQLITE"), file,
                               {QStringLiteral("CREATE TABLE A (Id INTEGER PRIMARY KEY, V)"),
                                QStringLiteral("INSERT INTO A VALUES (1, 5), (2, 'abc'), (3, 2.5), (4, NULL), (5, '7'),"
                                               " (6, 10), (7, -1), (8, 'b'), (9, 5), (10, 'x9')")}));
    Recordset rs;
    ASSERT_FALSE(rs.open(connection, QStringLiteral("[A]"), CmdTable));
    const std::pair<const char*, const char*> sorts[] = {{"V", "V, Id"}, {"V DESC", "V DESC, Id"}};
    for (const auto& [sort, order] : sorts) {
        ASSERT_FALSE(rs.setSort(QString::fromUtf8(sort))) << sort;
        EXPECT_EQ(ids(rs), stored(QStringLiteral("SELECT Id FROM A ORDER BY ") + QString::fromUtf8(order))) << sort;
    }
    ASSERT_FALSE(rs.setSort(QString()));
    const std::pair<const char*, const char*> filters[] = {
        {"V > 4", "V > 4"},          {"V < 'c'", "V < 'c'"},   {"V = 5", "V = 5"},
        {"V = '7'", "V = '7'"},      {"V = 7", "V = 7"},       {"V <> 5", "V <> 5"},
        {"V LIKE 'a*'", "V LIKE 'a%'"}, {"V LIKE '1*'", "V LIKE '1%'"},
    };
    for (const auto& [filter, where] : filters) {
        ASSERT_FALSE(rs.setFilter(QString::fromUtf8(filter))) << filter;
        EXPECT_EQ(ids(rs), stored(QStringLiteral("SELECT Id FROM A WHERE ") + QString::fromUtf8(where))) << filter;
    }
}

// On many rows with repeated values, NULLs, negative and fractional numbers,
// mixed case and accented texts and invalid dates, every sort gives the order
// of a stable sort by the values' shared comparison, NULLs at the low end.
TEST_F(AdoSqlite, SortAgreesWithTheValueComparisonOnManyRows)
{
    // Builds 400 rows from fixed pools, each cell NULL about one time in seven; the fixed seed
    // gives the same rows on every run.
    writeTables(file, [](QSqlDatabase& db) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral(
            "CREATE TABLE M (Id INTEGER, N INTEGER, R REAL, T TEXT, D DATE, H TIME, DT DATETIME)")));
        const QVariantList numbers{-1000000, -3, -1, 0, 1, 2, 7, 1LL << 40};
        const QVariantList reals{-1e300, -2.5, -0.5, 0.0, 1e-9, 0.5, 2.5, 1e300};
        const QVariantList texts{u"a"_qs, u"A"_qs, u"ab"_qs, u"aB"_qs, u"b"_qs, u""_qs, u"\u00e9"_qs,
                                 u"\u00c9t\u00e9"_qs, u"Zeta"_qs, u"zeta"_qs, u"10"_qs, u"9"_qs};
        const QVariantList dates{u"1899-12-30"_qs, u"1970-01-01"_qs, u"2024-02-29"_qs, u"2024-03-01"_qs,
                                 u"2024-02-30"_qs, u"9999-12-31"_qs};
        const QVariantList times{u"00:00:00"_qs, u"09:30:00"_qs, u"23:59:59"_qs, u"25:00:00"_qs};
        const QVariantList stamps{u"1969-12-31 23:59:59"_qs, u"1970-01-01 00:00:00"_qs, u"2024-03-01 10:00:00"_qs,
                                  u"2024-03-01 09:00:00"_qs, u"2024-13-01 00:00:00"_qs};
        std::mt19937 random(24);
        auto pick = [&](const QVariantList& pool) {
            // The first draw decides NULL; a second draw from the same generator picks the pool
            // entry.
            return random() % 7 == 0 ? QVariant() : pool[qsizetype(random() % pool.size())];
        };
        // One transaction for all the inserts, so the 400 rows commit once.
        ASSERT_TRUE(db.transaction());
        q.prepare(QStringLiteral("INSERT INTO M VALUES (?, ?, ?, ?, ?, ?, ?)"));
        for (int id = 1; id <= 400; ++id) {
            for (const QVariant& v : {QVariant(id), pick(numbers), pick(reals), pick(texts), pick(dates),
                                      pick(times), pick(stamps)})
                q.addBindValue(v);
            ASSERT_TRUE(q.exec()) << id;
        }
        ASSERT_TRUE(db.commit());
    });
    Recordset rs;
    ASSERT_FALSE(rs.open(connection, QStringLiteral("[M]"), CmdTable));
    ASSERT_EQ(rs.recordCount(), 400);
    std::vector<int> sourceOrder(400);
    std::iota(sourceOrder.begin(), sourceOrder.end(), 0);
    const char* const sorts[] = {"N", "N Desc", "R", "R Desc", "T", "T Desc", "D", "D Desc", "H", "H Desc",
                                 "DT", "DT Desc", "T, N Desc", "D Desc, R, T Desc", "H, DT, T"};
    for (const char* sort : sorts) {
        SCOPED_TRACE(sort);
        // The sort is cleared first, so the row indices a and b below, and the entries of
        // sourceOrder, are positions in the unsorted order.
        ASSERT_FALSE(rs.setSort(QString()));
        // The same parser the recordset uses turns the sort text into keys; a parse error here
        // would make std::get throw.
        const auto keys = std::get<std::vector<SortKey>>(parseSort(QString::fromUtf8(sort), rs.fields()));
        std::vector<int> rows = sourceOrder;
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
            for (const SortKey& k : keys) {
                const QVariant& x = rs.value(a, k.field);
                const QVariant& y = rs.value(b, k.field);
                // NULL against a value: c is -1 when only x is NULL, so x comes first ascending
                // and last descending; two NULLs tie and fall through to the next key.
                int c = int(y.isNull()) - int(x.isNull());
                if (c == 0 && !x.isNull())
                    c = compareValues(x, y, kindOf(rs.field(k.field).type));
                if (c != 0)
                    return k.descending ? c > 0 : c < 0;
            }
            // All keys tie, and false keeps the source order in the stable sort.
            return false;
        });
        QStringList expected;
        for (int r : rows)
            expected << rs.text(r, 0);
        // The recordset's own sort must give the same order, row for row.
        ASSERT_FALSE(rs.setSort(QString::fromUtf8(sort)));
        EXPECT_EQ(ids(rs), expected);
    }
}

TEST_F(AdoSqlite, UpdateWritesTheCurrentRecordOnly)
{
    Recordset rs;
    ASSERT_FALSE(rs.open(connection, QStringLiteral("[Recipes]"), CmdTable));
    // Rows 0 and 1 are both edited, but Update writes only the current row 0, so the stored Qty
    // reads 11, 4, 7, 25, 12 while row 1's 5 stays pending.
    ASSERT_FALSE(rs.setValue(0, 2, 11));
    ASSERT_FALSE(rs.setValue(1, 2, 5));
    rs.setCurrentRow(0);
    // editMode follows the current row: EditInProgress while it holds unsaved edits, EditNone once
    // it is written.
    EXPECT_EQ(rs.editMode(), EditInProgress);
    ASSERT_FALSE(rs.update());
    EXPECT_EQ(rs.editMode(), EditNone);
    EXPECT_EQ(stored(QStringLiteral("SELECT Qty FROM Recipes ORDER BY Id")).join(u','),
              QStringLiteral("11,4,7,25,12"));
    EXPECT_TRUE(rs.hasPendingChanges());
    EXPECT_EQ(rs.requery().number, err::NotAllowed) << "a refresh never drops unsaved edits";
    // UpdateBatch writes the pending row 1 as well, after which requery is allowed again.
    ASSERT_FALSE(rs.updateBatch());
    EXPECT_EQ(stored(QStringLiteral("SELECT Qty FROM Recipes ORDER BY Id")).join(u','),
              QStringLiteral("11,5,7,25,12"));
    EXPECT_FALSE(rs.requery());
}

TEST_F(AdoSqlite, UpdateBatchWritesAllOrNothing)
{
    Recordset rs;
    ASSERT_FALSE(rs.open(connection, QStringLiteral("[Recipes]"), CmdTable));
    ASSERT_FALSE(rs.setValue(0, 1, QStringLiteral("Rye")));
    ASSERT_FALSE(rs.deleteRecord(2));                                     // Apple pie
    ASSERT_FALSE(rs.addNew({QVariant(), QStringLiteral("Scone"), 3, 0.2, QStringLiteral("2024-04-01")}));
    EXPECT_EQ(rs.editMode(), EditAdd);
    // The second row's name is set to a null string. The database rejects it, and with it the
    // whole batch: the rename, the delete and the added Scone all stay unwritten and pending.
    ASSERT_FALSE(rs.setValue(1, 1, QVariant(QMetaType(QMetaType::QString))));   // NOT NULL violated
    const Error e = rs.updateBatch();
    EXPECT_EQ(e.number, err::ErrorsOccurred);
    EXPECT_EQ(stored(QStringLiteral("SELECT Name FROM Recipes ORDER BY Id")).join(u','),
              QStringLiteral("Bread,cake,Apple pie,Brioche,Muffin"));
    EXPECT_TRUE(rs.hasPendingChanges());

    // With the name fixed, the same pending set is written in one go; the deleted row is gone and
    // the added one comes last.
    ASSERT_FALSE(rs.setValue(1, 1, QStringLiteral("Cake")));
    ASSERT_FALSE(rs.updateBatch());
    EXPECT_FALSE(rs.hasPendingChanges());
    EXPECT_EQ(stored(QStringLiteral("SELECT Name FROM Recipes ORDER BY Id")).join(u','),
              QStringLiteral("Rye,Cake,Brioche,Muffin,Scone"));
}

TEST_F(AdoSqlite, OptimisticWriteReportsAVanishedRow)
{
    Recordset rs;
    ASSERT_FALSE(rs.open(connection, QStringLiteral("[Recipes]"), CmdTable));
    // The row is deleted through another connection before our edit; Update can no longer find it,
    // and the edit stays pending.
    ASSERT_TRUE(recipedb::exec(QStringLiteral("QSQLITE"), file, {QStringLiteral("DELETE FROM Recipes WHERE Id = 1")}));
    ASSERT_FALSE(rs.setValue(0, 2, 99));
    rs.setCurrentRow(0);
    EXPECT_EQ(rs.update().number, err::RowNotFound);
    EXPECT_TRUE(rs.hasPendingChanges());
}

// The same database through ODBC and the SQLite3 driver.
QString odbcSqlite(const QString& file)
{
    // The Data Source value is quoted because it holds the ODBC driver's own settings, separated
    // by ';'.
    return QStringLiteral("Provider=ODBC;Data Source=\"Driver=SQLite3;Database=%1\"").arg(file);
}

TEST_F(AdoSqlite, AWriteFindsItsRowOnlyAsItWasRead)
{
    for (const bool viaOdbc : {false, true}) {
        SCOPED_TRACE(viaOdbc ? "ODBC" : "SQLite");
        Connection odbc;
        if (viaOdbc) {
            ASSERT_FALSE(odbc.open(odbcSqlite(file)));
        }
        Connection& ours = viaOdbc ? odbc : connection;
        // The other client always uses Qt's SQLite driver on the same file, whichever path our
        // connection takes. It is made inside the loop, so its connection is closed before the
        // next pass.
        const OtherClient other(QStringLiteral("QSQLITE"), file);
        const LockDatabase db = other.locks(sqliteLots());
        runLockCases(ours, db, sqliteLockCases(viaOdbc));
        // A key holding a date in another text form.
        ASSERT_TRUE(db.exec({QStringLiteral("DROP TABLE IF EXISTS Days"),
                             QStringLiteral("CREATE TABLE Days (Day DATE PRIMARY KEY, Qty INTEGER)"),
                             QStringLiteral("INSERT INTO Days VALUES ('3/9/2024', 1), ('2024-03-10', 1)")}));
        // runKeyCases on a key stored as date text in another form; the other client's update
        // names that row by its stored text.
        runKeyCases(ours, db, QStringLiteral("Days"), QStringLiteral("UPDATE Days SET Qty = 9 WHERE Day = '3/9/2024'"));
    }
}

// A column without a declared type shows every value as it is and takes
// typed text, through either driver.
TEST_F(AdoSqlite, AColumnWithoutTypeShowsAndTakesTextThroughEitherDriver)
{
    ASSERT_TRUE(recipedb::exec(QStringLiteral("QSQLITE"), file,
                               {QStringLiteral("CREATE TABLE Loose (Id INTEGER PRIMARY KEY, Any)"),
                                QStringLiteral("INSERT INTO Loose VALUES (1, 5), (2, 'text'), (3, 2.5), (4, NULL)")}));
    for (const bool viaOdbc : {false, true}) {
        SCOPED_TRACE(viaOdbc ? "ODBC" : "SQLite");
        Connection ours;
        ASSERT_FALSE(ours.open(viaOdbc ? odbcSqlite(file) : QStringLiteral("Provider=SQLite;Data Source=") + file));
        Recordset rs;
        ASSERT_FALSE(rs.open(ours, QStringLiteral("[Loose]"), CmdTable));
        QStringList shown;
        for (int r = 0; r < rs.recordCount(); ++r)
            shown << rs.text(r, 1);
        EXPECT_EQ(shown.join(u','), QStringLiteral("5,text,2.5,"));
        EXPECT_TRUE(rs.field(1).anyKind);
        const auto typed = valueFromText(QStringLiteral("typed"), rs.field(1));
        ASSERT_TRUE(typed.has_value());
        ASSERT_FALSE(rs.setValue(0, 1, *typed));
        ASSERT_FALSE(rs.updateBatch());
        EXPECT_EQ(rs.text(0, 1), QStringLiteral("typed"));
        EXPECT_EQ(stored(QStringLiteral("SELECT Any FROM Loose WHERE Id = 1")), QStringList{"typed"});
        ASSERT_TRUE(recipedb::exec(QStringLiteral("QSQLITE"), file, {QStringLiteral("UPDATE Loose SET Any = 5 WHERE Id = 1")}));
    }
}

// Two columns are named Qty and qty. An exact name picks its own column. A name that matches only
// without regard to case is found when one column matches, as weight does, and not found when
// several do, as QTY does.
TEST_F(AdoSqlite, FieldsMatchTheirExactNameFirst)
{
    Recordset rs;
    ASSERT_FALSE(rs.open(connection, QStringLiteral("SELECT Qty, Name AS qty, Weight FROM Recipes"), CmdText));
    const std::pair<const char*, int> cases[] = {
        {"Qty", 0}, {"qty", 1}, {"QTY", -1}, {"weight", 2}, {"Weight", 2}, {"Nope", -1}};
    for (const auto& [name, index] : cases)
        EXPECT_EQ(rs.fieldIndex(QString::fromUtf8(name)), index) << name;

    // Sort and filter find their fields by the same rule.
    const int name = 1;
    auto names = [&] {
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r)
            out << rs.text(r, name);
        return out.join(u',');
    };
    // Sorts by the column named exactly qty, which holds Name, so the recipes come in descending
    // name order, with case ignored.
    ASSERT_FALSE(rs.setSort(QStringLiteral("[qty] DESC")));
    EXPECT_EQ(names(), QStringLiteral("Muffin,cake,Brioche,Bread,Apple pie"));
    ASSERT_FALSE(rs.setSort(QStringLiteral("Qty")));
    EXPECT_EQ(names(), QStringLiteral("cake,Apple pie,Bread,Muffin,Brioche"));
    EXPECT_EQ(rs.setSort(QStringLiteral("[QTY]")).number, err::ItemNotFound);
    ASSERT_FALSE(rs.setFilter(QStringLiteral("[qty] = 'cake'")));
    EXPECT_EQ(names(), QStringLiteral("cake"));
    ASSERT_FALSE(rs.setFilter(QStringLiteral("[Qty] = 12")));
    EXPECT_EQ(names(), QStringLiteral("Muffin"));
    EXPECT_EQ(rs.setFilter(QStringLiteral("[QTY] = 12")).number, err::ItemNotFound);
    ASSERT_FALSE(rs.setFilter(QStringLiteral("[WEIGHT] > 2")));
    EXPECT_EQ(names(), QStringLiteral("Bread,Brioche"));
}

TEST_F(AdoSqlite, AnAddedRowIsReadBackWithItsKey)
{
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "UpdateBatch" : "Update");
        Recordset rs;
        ASSERT_FALSE(rs.open(connection, QStringLiteral("[Recipes]"), CmdTable));
        // A null Id lets SQLite assign the key. The write reads the row back, so the key shows in
        // the recordset, and later writes of the row find it by that key.
        ASSERT_FALSE(rs.addNew({QVariant(), QStringLiteral("Scone"), 3, 0.2, QVariant()}));
        const int row = rs.recordCount() - 1;
        ASSERT_FALSE(batch ? rs.updateBatch() : rs.update());
        const QString key = rs.text(row, 0);
        ASSERT_FALSE(key.isEmpty()) << "the generated key is shown";
        ASSERT_FALSE(rs.setValue(row, 2, 9));
        rs.setCurrentRow(row);
        ASSERT_FALSE(batch ? rs.updateBatch() : rs.update()) << "the new row can be written again";
        EXPECT_EQ(stored(QStringLiteral("SELECT Qty FROM Recipes WHERE Id = ") + key), QStringList{"9"});
        ASSERT_FALSE(rs.deleteRecord(row));
        ASSERT_FALSE(rs.updateBatch());
        EXPECT_TRUE(stored(QStringLiteral("SELECT Qty FROM Recipes WHERE Id = ") + key).isEmpty());
    }
}

// A write shows what the table then holds, also in the columns it did not
// set that a trigger or a generated column changed.
TEST_F(AdoSqlite, AWriteShowsTheColumnsATriggerOrAGeneratedColumnChanged)
{
    struct Case {
        const char* name;
        QStringList schema;
        QString shown;   // the third column after Qty = 7
    };
    // Each schema changes the third column as a result of writing Qty: a trigger on T, a chain of
    // triggers through Log, or a generated column of Qty times 2, so 7 becomes 14.
    const Case cases[] = {
        {"trigger",
         {QStringLiteral("CREATE TABLE T (Id INTEGER PRIMARY KEY, Qty INTEGER, Note TEXT)"),
          QStringLiteral("CREATE TRIGGER T_note AFTER UPDATE OF Qty ON T BEGIN "
                         "UPDATE T SET Note = 'qty ' || NEW.Qty WHERE Id = NEW.Id; END")},
         QStringLiteral("qty 7")},
        {"trigger on another table",
         {QStringLiteral("CREATE TABLE T (Id INTEGER PRIMARY KEY, Qty INTEGER, Note TEXT)"),
          QStringLiteral("CREATE TABLE Log (Qty INTEGER)"),
          QStringLiteral("CREATE TRIGGER Log_note AFTER INSERT ON Log BEGIN "
                         "UPDATE T SET Note = 'logged ' || NEW.Qty; END"),
          QStringLiteral("CREATE TRIGGER T_log AFTER UPDATE OF Qty ON T BEGIN INSERT INTO Log VALUES (NEW.Qty); END")},
         QStringLiteral("logged 7")},
        {"generated column",
         {QStringLiteral("CREATE TABLE T (Id INTEGER PRIMARY KEY, Qty INTEGER, Twice INTEGER AS (Qty * 2))")},
         QStringLiteral("14")},
    };
    for (const Case& c : cases)
        for (const bool batch : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (batch ? ", UpdateBatch" : ", Update"));
            // The triggers and tables of every case are dropped first, since each pass of the loop
            // rebuilds T with a different schema.
            QStringList schema{QStringLiteral("DROP TRIGGER IF EXISTS Log_note"),
                               QStringLiteral("DROP TRIGGER IF EXISTS T_log"), QStringLiteral("DROP TABLE IF EXISTS Log"),
                               QStringLiteral("DROP TABLE IF EXISTS T")};
            schema << c.schema << QStringLiteral("INSERT INTO T (Id, Qty) VALUES (1, 1), (2, 2)");
            ASSERT_TRUE(recipedb::exec(QStringLiteral("QSQLITE"), file, schema));
            Recordset rs;
            ASSERT_FALSE(rs.open(connection, QStringLiteral("[T]"), CmdTable));
            ASSERT_FALSE(rs.setValue(0, 1, 7));
            rs.setCurrentRow(0);
            ASSERT_FALSE(batch ? rs.updateBatch() : rs.update());
            EXPECT_EQ(rs.text(0, 1), QStringLiteral("7"));
            EXPECT_EQ(rs.text(0, 2), c.shown);
        }
}

// A row that fails while it is fetched (here its generated column
// overflows, after another client stored the value under it while the
// column was away) fails the write with the driver's error, not as a row
// changed by another client: nothing is written, the edits stay pending.
// A row deleted is compared in every field; a table without rowid is found
// row by row, and through ODBC (reading step by step) its row fails when
// fetched, not when the read runs.
TEST_F(AdoSqlite, ARowThatFailsToFetchFailsTheWrite)
{
    for (const bool viaOdbc : {false, true})
        for (const bool rowid : {true, false}) {
            SCOPED_TRACE(std::string(viaOdbc ? "ODBC" : "SQLite") + (rowid ? "" : ", without rowid"));
            // Size is generated as abs(Qty). Row 0 gets an edit and row 1 is deleted; a delete
            // compares every field, so reading row 1 back computes Size.
            ASSERT_TRUE(recipedb::exec(QStringLiteral("QSQLITE"), file,
                                       {QStringLiteral("DROP TABLE IF EXISTS T"),
                                        QStringLiteral("CREATE TABLE T (Id INTEGER PRIMARY KEY, Qty INTEGER, Note TEXT, "
                                                       "Size INTEGER AS (abs(Qty)))")
                                            + (rowid ? QString() : QStringLiteral(" WITHOUT ROWID")),
                                        QStringLiteral("INSERT INTO T (Id, Qty, Note) VALUES (1, 1, 'a'), (2, 2, 'b')")}));
            Connection ours;
            ASSERT_FALSE(ours.open(viaOdbc ? QStringLiteral("Provider=ODBC;Data Source=\"Driver=SQLite3;Database=%1;"
                                                            "StepAPI=1\"").arg(file)
                                           : QStringLiteral("Provider=SQLite;Data Source=") + file));
            Recordset rs;
            ASSERT_FALSE(rs.open(ours, QStringLiteral("[T]"), CmdTable));
            ASSERT_FALSE(rs.setValue(0, 2, QStringLiteral("x")));
            ASSERT_FALSE(rs.deleteRecord(1));
            // With Size dropped, the other connection can store the smallest 64-bit integer in
            // Qty, written as a subtraction because its magnitude does not fit a positive 64-bit
            // literal. Once Size is added back, abs overflows whenever that row is read.
            ASSERT_TRUE(recipedb::exec(QStringLiteral("QSQLITE"), file,
                                       {QStringLiteral("ALTER TABLE T DROP COLUMN Size"),
                                        QStringLiteral("UPDATE T SET Qty = -9223372036854775807 - 1 WHERE Id = 2"),
                                        QStringLiteral("ALTER TABLE T ADD COLUMN Size INTEGER AS (abs(Qty))")}));
            // The overflow surfaces as ErrorsOccurred with the driver's text, not as a refused
            // row: the edits stay pending, writeRefused stays false, and row 0 still shows its
            // edited Note.
            const Error e = rs.updateBatch();
            EXPECT_EQ(e.number, err::ErrorsOccurred) << e.description.toStdString();
            EXPECT_TRUE(e.description.contains(QStringLiteral("integer overflow"))) << e.description.toStdString();
            EXPECT_TRUE(rs.hasPendingChanges());
            EXPECT_FALSE(rs.writeRefused());
            EXPECT_EQ(rs.text(0, 2), QStringLiteral("x"));
            // Neither row changed in the file: the Note and Qty of both rows are as they were
            // before the batch.
            EXPECT_EQ(stored(QStringLiteral("SELECT Note || Qty FROM T ORDER BY Id")).join(u','),
                      QStringLiteral("a1,b-9223372036854775808"));
        }
}

TEST_F(AdoSqlite, ARowAddedShowsWhatAnAfterInsertTriggerWrote)
{
    ASSERT_TRUE(recipedb::exec(QStringLiteral("QSQLITE"), file,
                               {QStringLiteral("CREATE TABLE Stamped (Id INTEGER PRIMARY KEY, Qty, Note)"),
                                QStringLiteral("CREATE TRIGGER Stamp AFTER INSERT ON Stamped BEGIN UPDATE Stamped "
                                               "SET Note = 'made by trigger' WHERE Id = NEW.Id; END")}));
    for (const bool viaOdbc : {false, true}) {
        SCOPED_TRACE(viaOdbc ? "ODBC" : "SQLite");
        Connection ours;
        ASSERT_FALSE(ours.open(viaOdbc ? odbcSqlite(file) : QStringLiteral("Provider=SQLite;Data Source=") + file));
        runTriggerCases(ours, [&](const QString& sql) { return stored(sql); });
    }
}

TEST_F(AdoSqlite, DatesAreWrittenInTheFormTheirColumnKeeps)
{
    ASSERT_TRUE(recipedb::exec(QStringLiteral("QSQLITE"), file, {
        QStringLiteral("CREATE TABLE Runs (Id INTEGER PRIMARY KEY, At DATETIME, Day DATE)"),
        QStringLiteral("INSERT INTO Runs VALUES (1, '2024-03-01 11:00:00', '2024-03-01')"),
        QStringLiteral("INSERT INTO Runs VALUES (2, '2024-03-02 12:30:00', '2024-03-02 06:15:00')"),
        QStringLiteral("INSERT INTO Runs VALUES (3, '2024-03-03T08:00:00', '2024-03-03')"),
        QStringLiteral("CREATE TABLE Empty (Id INTEGER PRIMARY KEY, At DATETIME, Day DATE)"),
        QStringLiteral("CREATE TABLE Stamps (Id INTEGER PRIMARY KEY, At DATETIME)"),
        QStringLiteral("INSERT INTO Stamps VALUES (1, '2024-03-01T11:00:00'), (2, '2024-03-02T12:30:00')"),
    }));
    Recordset rs;
    ASSERT_FALSE(rs.open(connection, QStringLiteral("[Runs]"), CmdTable));
    // Row 2's Day column holds a time as well.
    EXPECT_EQ(rs.text(1, 2), QStringLiteral("2024-03-02 06:15:00")) << "a date cell holding a time shows it whole";
    ASSERT_FALSE(rs.setValue(0, 1, QDateTime(QDate(2024, 4, 5), QTime(7, 8, 9))));
    ASSERT_FALSE(rs.setValue(0, 2, QDate(2024, 4, 6)));
    // Runs holds date-times with a space between date and time, so the new value is written in
    // that form, and the Day cell is written without a time.
    ASSERT_FALSE(rs.updateBatch());
    EXPECT_EQ(stored(QStringLiteral("SELECT At || '|' || Day FROM Runs WHERE Id = 1")),
              QStringList{"2024-04-05 07:08:09|2024-04-06"});
    ASSERT_FALSE(rs.requery());
    EXPECT_EQ(rs.field(1).type, datatype::DBTimeStamp) << "a requery keeps the declared types";
    EXPECT_EQ(rs.text(0, 1), QStringLiteral("2024-04-05 07:08:09"));
    // After the requery, row 3, stored with a T between date and time, shows with a space, as a
    // timestamp.
    EXPECT_EQ(rs.text(2, 1), QStringLiteral("2024-03-03 08:00:00"));

    Recordset empty;
    ASSERT_FALSE(empty.open(connection, QStringLiteral("[Empty]"), CmdTable));
    // Empty has no rows to learn a form from; its values are written with a space.
    ASSERT_FALSE(empty.addNew({1, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)), QDate(2024, 1, 2)}));
    ASSERT_FALSE(empty.updateBatch());
    EXPECT_EQ(stored(QStringLiteral("SELECT At || '|' || Day FROM Empty")), QStringList{"2024-01-02 03:04:05|2024-01-02"});

    Recordset stamps;
    ASSERT_FALSE(stamps.open(connection, QStringLiteral("[Stamps]"), CmdTable));
    // Stamps keeps the T form, so the written value keeps it too.
    ASSERT_FALSE(stamps.setValue(0, 1, QDateTime(QDate(2024, 4, 5), QTime(7, 8, 9))));
    ASSERT_FALSE(stamps.updateBatch());
    EXPECT_EQ(stored(QStringLiteral("SELECT At FROM Stamps WHERE Id = 1")), QStringList{"2024-04-05T07:08:09"});
}

TEST_F(AdoSqlite, AWriteWaitsForALockUpToTheCommandTimeout)
{
    for (const bool viaOdbc : {false, true}) {
        SCOPED_TRACE(viaOdbc ? "ODBC" : "SQLite");
        Connection waiting;
        // A one-second command time-out; natively it becomes the driver's busy time-out of 1000
        // ms, as checked below.
        waiting.commandTimeout = 1;
        ASSERT_FALSE(waiting.open(viaOdbc ? odbcSqlite(file) : QStringLiteral("Provider=SQLite;Data Source=") + file));
        if (!viaOdbc) {
            // The driver's own wait (five seconds) would pass the checks below too.
            EXPECT_TRUE(waiting.database().connectOptions().contains(QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000")));
        }
        Recordset rs;
        ASSERT_FALSE(rs.open(waiting, QStringLiteral("[Recipes]"), CmdTable));
        ASSERT_FALSE(rs.setValue(0, 2, viaOdbc ? 98 : 99));
        QSqlQuery lock(connection.database());
        // The fixture's own connection takes the write lock, so the batch on the second connection
        // has to wait.
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN IMMEDIATE")));
        const auto started = std::chrono::steady_clock::now();
        const Error e = rs.updateBatch();
        const auto waited = std::chrono::steady_clock::now() - started;
        EXPECT_EQ(e.number, err::QueryTimeout);
        EXPECT_EQ(e.description, QStringLiteral("Query timeout expired"));
        // Well under the driver's five-second default, so the wait ended at our one second.
        EXPECT_LT(waited, std::chrono::milliseconds(1900)) << "about the command time-out, not the driver's";
        EXPECT_TRUE(rs.hasPendingChanges());
        ASSERT_TRUE(lock.exec(QStringLiteral("ROLLBACK")));
        // Once the lock is released, the same pending edit is written; 98 or 99 shows the stored
        // value came from this pass.
        ASSERT_FALSE(rs.updateBatch());
        EXPECT_EQ(stored(QStringLiteral("SELECT Qty FROM Recipes WHERE Id = 1")),
                  QStringList{viaOdbc ? "98" : "99"});
    }
    // A data source's own time-out is kept.
    Connection own;
    own.commandTimeout = 1;
    ASSERT_FALSE(own.open(QStringLiteral("Provider=ODBC;Data Source=\"Driver=SQLite3;Database=%1;Timeout=300\"").arg(file)));
    // A data source that sets Timeout itself keeps it: the name carries only one Timeout=, so none
    // was added.
    EXPECT_EQ(own.database().databaseName().count(QStringLiteral("Timeout=")), 1) << "the driver's own wait, not ours";
}


// Another client holds the write lock for a moment; our write (which reads
// its row first) waits for it and then succeeds.
TEST_F(AdoSqlite, AWriteWaitsForAnotherWritersLockAndThenSucceeds)
{
    for (const bool viaOdbc : {false, true}) {
        SCOPED_TRACE(viaOdbc ? "ODBC" : "SQLite");
        Connection ours;
        ours.commandTimeout = 5;
        ASSERT_FALSE(ours.open(viaOdbc ? odbcSqlite(file) : QStringLiteral("Provider=SQLite;Data Source=") + file));
        Recordset rs;
        ASSERT_FALSE(rs.open(ours, QStringLiteral("[Recipes]"), CmdTable));
        ASSERT_FALSE(rs.setValue(0, rs.fieldIndex(QStringLiteral("Qty")), viaOdbc ? 98 : 99));
        // The other client changes row 2's name and holds the write lock for 300 ms, well inside
        // our five-second time-out. Our batch waits, then writes row 1, and row 2 stays as the
        // other client committed it.
        const HeldWrite w = writeWhileAnotherClientHolds(
            QStringLiteral("QSQLITE"), [&](QSqlDatabase& db) { db.setDatabaseName(file); },
            {QStringLiteral("BEGIN IMMEDIATE"), QStringLiteral("UPDATE Recipes SET Name = 'held' WHERE Id = 2")}, 300,
            [&] { return rs.updateBatch(); });
        ASSERT_TRUE(w.held);
        const Error& e = w.error;
        EXPECT_FALSE(e) << e.description.toStdString();
        EXPECT_EQ(stored(QStringLiteral("SELECT Qty || Name FROM Recipes WHERE Id IN (1, 2) ORDER BY Id")).join(u','),
                  viaOdbc ? QStringLiteral("98Bread,4held") : QStringLiteral("99Bread,4held"));
    }
}

// ODBC data sources named as ODBC users name them, from an odbc.ini of the
// test's own (ODBCINI), run in an empty folder of its own.
class AdoOdbcSource : public ::testing::Test {
protected:
    // Writes an odbc.ini with three sources: one naming the recipes database, one with its own
    // Timeout and one with no database. ODBCINI points at that file and the working folder is an
    // empty one, so files() shows whether any driver created a file.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid() && work.isValid());
        file = dir.filePath(QStringLiteral("recipes.db"));
        ASSERT_TRUE(recipedb::createSqlite(file));
        QFile ini(dir.filePath(QStringLiteral("odbc.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // unixODBC keeps what it read of a source for a while: each test
        // names sources of its own.
        static int sources = 0;
        // A counter shared by every test gives new source names each time, Recipes1, Recipes2 and
        // so on, so no test meets what unixODBC kept of an earlier source.
        ++sources;
        recipes = QStringLiteral("Recipes%1").arg(sources);
        patient = QStringLiteral("Patient%1").arg(sources);
        empty = QStringLiteral("Empty%1").arg(sources);
        ini.write(QStringLiteral("[%2]\nDriver=SQLite3\nDatabase=%1\n\n"
                                 "[%3]\nDriver=SQLite3\nDatabase=%1\nTimeout=300000\n\n"
                                 "[%4]\nDriver=SQLite3\n")
                      .arg(file, recipes, patient, empty)
                      .toUtf8());
        ini.close();
        // The previous ODBCINI and working folder are saved for TearDown.
        savedIni = qgetenv("ODBCINI");
        qputenv("ODBCINI", ini.fileName().toLocal8Bit());
        savedFolder = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(work.path()));
    }
    void TearDown() override
    {
        QDir::setCurrent(savedFolder);
        // A null saved value means ODBCINI was unset, so it is removed again rather than set to an
        // empty string.
        if (savedIni.isNull())
            qunsetenv("ODBCINI");
        else
            qputenv("ODBCINI", savedIni);
    }
    // Every file of the working folder and of the test's own.
    QStringList files() const
    {
        return QDir(work.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
            + QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // The strings, with NAME for the source of the recipes in odbc.ini and
    // EMPTY for one that names no database.
    QString named(const char* text) const
    {
        return QString::fromUtf8(text).replace(QStringLiteral("NAME"), recipes).replace(QStringLiteral("EMPTY"), empty);
    }

    QTemporaryDir dir;
    QTemporaryDir work;
    QString file;
    QString recipes;
    QString patient;
    QString empty;
    QByteArray savedIni;
    QString savedFolder;
};

TEST_F(AdoOdbcSource, ASourceIsNamedByDsnAndAStringNamingNoneIsRefused)
{
    // The source may be named by DSN, by Database or inside a quoted Data Source, and braces may
    // wrap values; each form opens the recipes through the SQLite ODBC driver.
    for (const char* text : {"Provider=ODBC;DSN=NAME", "Provider=ODBC;DSN=NAME;UID=rec;PWD=secret",
                             "Provider=ODBC;Database=NAME", "Provider=ODBC;Data Source=\"DSN=NAME;UID=rec\"",
                             "provider = odbc ; dsn = {NAME} ; Pwd = {se;cr=et}"}) {
        SCOPED_TRACE(text);
        Connection c;
        const Error e = c.open(named(text));
        ASSERT_FALSE(e) << e.description.toStdString();
        EXPECT_EQ(c.backend(), Backend::SqliteOdbc);
        Recordset rs;
        ASSERT_FALSE(rs.open(c, QStringLiteral("[Recipes]"), CmdTable));
        EXPECT_EQ(rs.recordCount(), 5);
    }
    const QStringList before = files();
    // Each string names no database, names a source that does not exist or has none, or hides a
    // Database key inside a braced value that the driver would read. Every open must fail, and no
    // message may contain the password.
    for (const char* none : {"Provider=ODBC", "Provider=ODBC;UID=rec;PWD=secret", "Provider=ODBC;DSN=;UID=rec;PWD=secret",
                             "Provider=ODBC;Database= ;PWD=secret", "Provider=ODBC;Data Source=\"UID=rec;PWD=secret\"",
                             "Provider=ODBC;Data Source=\"Driver=;PWD=secret\"",
                             "Provider=ODBC;DSN=Missing;UID=rec;PWD=secret",
                             // SQLite's driver would make a database of these.
                             "Provider=ODBC;Data Source=\"Driver=SQLite3;PWD=secret\"",
                             "Provider=ODBC;Data Source=\"Driver={SQLite3};Database=new.db;PWD=secret\"",
                             "Provider=ODBC;DSN=EMPTY;UID=rec;PWD=secret",
                             // The driver reads no braces: a database named in a value.
                             "Provider=ODBC;DSN=NAME;PWD={secret;Database=cr}", "Provider=ODBC;DSN=NAME;UID={rec;Database=cu}",
                             "Provider=ODBC;Data Source=\"DSN=NAME;PWD={secret;Database=cz}\""}) {
        SCOPED_TRACE(none);
        Connection c;
        const Error e = c.open(named(none));
        EXPECT_NE(e.number, 0);
        EXPECT_FALSE(c.isOpen());
        EXPECT_FALSE(e.description.contains(QStringLiteral("secret"))) << e.description.toStdString();
    }
    // The folders list the same files after all the failed opens.
    EXPECT_EQ(files(), before) << "no file is made from a string";
}

// The lock wait ends at the command time-out whatever key names the source,
// unless the source's entry sets the driver's own.
TEST_F(AdoOdbcSource, ALockWaitEndsAtTheCommandTimeoutForANamedSource)
{
    // Each way of naming the recipes source gets a one-second command time-out while another
    // client holds the lock for 1.5 s. The write gives up first, keeps its edit, and succeeds once
    // the lock is gone.
    for (const char* text : {"Provider=ODBC;DSN=NAME", "Provider=ODBC;Database=NAME",
                             "Provider=ODBC;Data Source=\"DSN=NAME;UID=rec\""}) {
        SCOPED_TRACE(text);
        Connection waiting;
        waiting.commandTimeout = 1;
        const Error opened = waiting.open(named(text));
        ASSERT_FALSE(opened) << opened.description.toStdString();
        Recordset rs;
        ASSERT_FALSE(rs.open(waiting, QStringLiteral("[Recipes]"), CmdTable));
        const int qty = rs.fieldIndex(QStringLiteral("Qty"));
        ASSERT_FALSE(rs.setValue(0, qty, 97));
        // Measured inside the write, on this thread, while the other client sleeps with its lock.
        std::chrono::steady_clock::duration waited{};
        const HeldWrite w = writeWhileAnotherClientHolds(
            QStringLiteral("QSQLITE"), [&](QSqlDatabase& db) { db.setDatabaseName(file); },
            {QStringLiteral("BEGIN IMMEDIATE")}, 1500, [&] {
                const auto started = std::chrono::steady_clock::now();
                const Error e = rs.updateBatch();
                waited = std::chrono::steady_clock::now() - started;
                return e;
            });
        ASSERT_TRUE(w.held);
        EXPECT_EQ(w.error.number, err::QueryTimeout) << w.error.description.toStdString();
        EXPECT_EQ(w.error.description, QStringLiteral("Query timeout expired"));
        EXPECT_LT(waited, std::chrono::milliseconds(1900)) << "the command time-out, not the driver's";
        EXPECT_TRUE(rs.hasPendingChanges());
        EXPECT_EQ(rs.text(0, qty), QStringLiteral("97"));
        const Error e = rs.updateBatch();
        EXPECT_FALSE(e) << e.description.toStdString();
        EXPECT_EQ(recipedb::column(QStringLiteral("QSQLITE"), file, QStringLiteral("SELECT Qty FROM Recipes WHERE Id = 1")),
                  QStringList{"97"});
        // Qty of row 1 goes back to 10, so the next form starts from the same data.
        ASSERT_TRUE(recipedb::exec(QStringLiteral("QSQLITE"), file, {QStringLiteral("UPDATE Recipes SET Qty = 10 WHERE Id = 1")}));
    }
    Connection own;
    own.commandTimeout = 1;
    // The patient source sets Timeout in odbc.ini, so no Timeout= is added to the connection.
    ASSERT_FALSE(own.open(QStringLiteral("Provider=ODBC;DSN=") + patient));
    EXPECT_FALSE(own.database().databaseName().contains(QStringLiteral("Timeout="))) << "the source's own wait";
}

TEST(AdoConnection, AFileThatIsNoDatabaseReportsTheDriversError)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("junk.db"));
    QFile junk(file);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x', a file SQLite cannot read as a database.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    Connection c;
    const Error e = c.open(QStringLiteral("Data Source=") + file);
    EXPECT_EQ(e.number, err::Unspecified);
    EXPECT_TRUE(e.description.contains(QLatin1String("not a database"))) << e.description.toStdString();
}

namespace {

// A TCP socket bound to a free loopback port; the port is returned in `port`.
int loopbackSocket(quint16& port)
{
    // Binds port 0 on loopback so the kernel picks a free port, which getsockname then reads.
    // Returns -1 if any step fails.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
        || getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return -1;
    port = ntohs(addr.sin_port);
    return fd;
}

} // namespace

TEST(AdoConnection, AServerThatNeverAnswersTimesOut)
{
    // A socket that listens but never speaks: the kernel completes the
    // handshake, the server's greeting never comes.
    quint16 port = 0;
    const int fd = loopbackSocket(port);
    ASSERT_GE(fd, 0);
    // listen with a backlog of 4: the kernel accepts the connection but nothing ever reads or
    // writes, so only the two-second Connect Timeout ends the open.
    ASSERT_EQ(listen(fd, 4), 0);
    Connection c;
    const Error e = c.open(QStringLiteral("Provider=PostgreSQL;Server=127.0.0.1;Port=%1;Database=x;Connect Timeout=2")
                               .arg(port));
    ::close(fd);
    EXPECT_EQ(e.number, err::Unspecified);
    EXPECT_EQ(e.description, QStringLiteral("Timeout expired"));
}

TEST(AdoConnection, ARefusedConnectionGivesTheClientsLinesWithoutTheirIndent)
{
    quint16 port = 0;
    // The port was free a moment ago and is closed again at once, so the connect is refused; the
    // client's message of several lines must reach the error with each line trimmed.
    const int fd = loopbackSocket(port);
    ASSERT_GE(fd, 0);
    ::close(fd);   // nothing listens there
    Connection c;
    const Error e = c.open(QStringLiteral("Provider=PostgreSQL;Server=127.0.0.1;Port=%1;Database=x;Connect Timeout=2")
                               .arg(port));
    EXPECT_EQ(e.number, err::Unspecified);
    const QStringList lines = e.description.split(u'\n');
    ASSERT_GT(lines.size(), 1) << e.description.toStdString();
    for (const QString& line : lines)
        EXPECT_EQ(line, line.trimmed());
}

TEST(AdoConnection, FailsForUnknownProviderAndMissingFile)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("none.db"));
    Connection c;
    // A provider without a driver gives ProviderNotFound, and a missing SQLite file fails instead
    // of being created.
    EXPECT_EQ(c.open(QStringLiteral("Provider=Jet;Data Source=x")).number, err::ProviderNotFound);
    EXPECT_EQ(c.open(QStringLiteral("Data Source=") + missing).number, err::Unspecified);
    EXPECT_FALSE(QFile::exists(missing)) << "a connection string never creates a database";
    EXPECT_FALSE(c.isOpen());
    // A Port or Connect Timeout that is not a number fails before any connect, with
    // BadConnectionString.
    for (const char* bad : {"Provider=PostgreSQL;Server=127.0.0.1;Port=abc", "Provider=SQLite;Data Source=x;Connect Timeout=soon"})
        EXPECT_EQ(c.open(QString::fromUtf8(bad)).number, err::BadConnectionString) << bad;
}

TEST(AdoConnection, EachConnectionIsItsOwn)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("r.db"));
    ASSERT_TRUE(recipedb::createSqlite(file));
    Connection a;
    Connection b;
    ASSERT_FALSE(a.open(QStringLiteral("Data Source=") + file));
    ASSERT_FALSE(b.open(QStringLiteral("Data Source=") + file));
    // Two opens of one file get distinct Qt connection names, so closing b leaves a open.
    EXPECT_NE(a.database().connectionName(), b.database().connectionName());
    b.close();
    EXPECT_TRUE(a.isOpen());
}

TEST(AdoDataControl, HasNoRecordsetBeforeTheFirstRefresh)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("r.db"));
    ASSERT_TRUE(recipedb::createSqlite(file));
    DataControl dc;
    EXPECT_EQ(dc.recordset(), nullptr);
    dc.setConnectionString(QStringLiteral("Data Source=") + file);
    dc.setCommandType(CmdTable);
    dc.setRecordSource(QStringLiteral("[Nothing]"));
    // The first refresh creates the recordset even when its source fails to open; the recordset
    // stays closed until a refresh succeeds.
    EXPECT_EQ(dc.refresh().number, err::ObjectNotFound);
    ASSERT_NE(dc.recordset(), nullptr);
    EXPECT_FALSE(dc.recordset()->isOpen());
    dc.setRecordSource(QStringLiteral("[Recipes]"));
    EXPECT_FALSE(dc.refresh());
    EXPECT_EQ(dc.recordset()->recordCount(), 5);
}

class AdoPostgres : public ::testing::Test {
protected:
    // Starts one server for the whole suite. When none is available, ready stays false and every
    // test is skipped in SetUp; otherwise the recipes database gets two functions, and a second
    // database, names, gets the tables its own cases use.
    static void SetUpTestSuite()
    {
        server = new PgServer;
        if (!server->available())
            return;
        QStringList s = recipedb::recipeStatements();
        s << QStringLiteral(
            "CREATE FUNCTION \"GetRecipe\"(minqty integer, namelike varchar DEFAULT '%') "
            "RETURNS SETOF Recipes LANGUAGE sql STABLE AS "
            "$$ SELECT * FROM Recipes WHERE Qty >= minqty AND Name LIKE namelike ORDER BY Id $$");
        s << QStringLiteral("CREATE FUNCTION split_batch(IN a integer, OUT b integer, INOUT c integer) "
                            "LANGUAGE sql AS $$ SELECT a, c $$");
        ready = recipedb::exec(QStringLiteral("QPSQL"), server->database(), s, QStringLiteral("127.0.0.1"),
                               server->port(), server->user());
        // A second database for names: the same table in two schemas, names
        // that differ only in case, names that need quoting, a generated key.
        QStringList n = recipedb::recipeStatements();
        // names holds the same recipes plus a one-argument GetRecipe, a schema aaa with its own
        // recipes and getrecipe, columns that differ only in case, a serial key, and table names
        // that need quoting.
        n << QStringLiteral("CREATE FUNCTION \"GetRecipe\"(minqty integer) RETURNS SETOF Recipes LANGUAGE sql "
                            "STABLE AS $$ SELECT * FROM Recipes WHERE Qty >= minqty ORDER BY Id $$")
          << QStringLiteral("CREATE SCHEMA aaa")
          << QStringLiteral("CREATE TABLE aaa.recipes (id integer PRIMARY KEY)")
          << QStringLiteral("INSERT INTO aaa.recipes VALUES (1)")
          << QStringLiteral("CREATE FUNCTION aaa.getrecipe(minqty integer) RETURNS SETOF aaa.recipes LANGUAGE sql "
                            "STABLE AS $$ SELECT * FROM aaa.recipes $$")
          << QStringLiteral("CREATE TABLE cased (\"ID\" integer, id integer PRIMARY KEY, \"Qty\" integer, qty integer)")
          << QStringLiteral("INSERT INTO cased VALUES (7, 1, 10, 100), (7, 2, 20, 200), (7, 3, 30, 300)")
          << QStringLiteral("CREATE TABLE serials (id serial PRIMARY KEY, name text, made date DEFAULT '2024-01-01')")
          << QStringLiteral("CREATE TABLE \"a.b\" (id integer PRIMARY KEY, v text)")
          << QStringLiteral("INSERT INTO \"a.b\" VALUES (1, 'dot')")
          << QStringLiteral("CREATE TABLE \"it's\" (id integer PRIMARY KEY, v text)")
          << QStringLiteral("INSERT INTO \"it's\" VALUES (1, 'quote')");
        // ready is true only when every statement for both databases has run.
        ready = ready
            && recipedb::exec(QStringLiteral("QPSQL"), server->database(), {QStringLiteral("CREATE DATABASE names")},
                              QStringLiteral("127.0.0.1"), server->port(), server->user())
            && recipedb::exec(QStringLiteral("QPSQL"), QStringLiteral("names"), n, QStringLiteral("127.0.0.1"),
                              server->port(), server->user());
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        // Skips the test when the suite found no server or could not set up its databases.
        VX_SKIP_WITHOUT_PG(ready);
        ASSERT_FALSE(connection.open(connectionString()));
    }
    // The default argument reads server at each call, so it can be used only after SetUpTestSuite.
    static QString connectionString(const QString& database = server->database())
    {
        return QStringLiteral("Provider=PostgreSQL;Server=127.0.0.1;Port=%1;User ID=%2;Password=unused;Database=%3")
            .arg(server->port())
            .arg(server->user(), database);
    }
    // The same settings through the PostgreSQL ODBC driver, quoted as one Data Source.
    static QString odbcConnectionString(const QString& database = server->database())
    {
        return QStringLiteral("Provider=ODBC;Data Source=\"Driver=PostgreSQL Unicode;Server=127.0.0.1;"
                              "Port=%1;Database=%2;UID=%3\"")
            .arg(server->port())
            .arg(database, server->user());
    }
    void runPostgresLockTable(Connection& connection);
    // Reads through a connection of its own, on the recipes database unless another is named.
    QStringList stored(const QString& sql, const QString& database = server->database()) const
    {
        return recipedb::column(QStringLiteral("QPSQL"), database, sql, QStringLiteral("127.0.0.1"), server->port(),
                                server->user());
    }

    static inline PgServer* server = nullptr;
    static inline bool ready = false;
    Connection connection;
};

// The schema lists and the sources they name, natively and through ODBC alike.
TEST_F(AdoPostgres, ListsTablesProceduresAndInputParameters)
{
    for (const bool viaOdbc : {false, true}) {
        SCOPED_TRACE(viaOdbc ? "ODBC" : "PostgreSQL");
        Connection ours;
        ASSERT_FALSE(ours.open(viaOdbc ? odbcConnectionString() : connectionString()));
        QStringList tables;
        for (const SchemaTable& t : ours.tables())
            if (t.type == QLatin1String("TABLE"))
                tables << t.name;
        // Unquoted names are stored in lower case, so the tables list as log and recipes, while
        // the quoted GetRecipe keeps its case.
        EXPECT_EQ(tables, (QStringList{QStringLiteral("log"), QStringLiteral("recipes")}));
        QStringList procs;
        for (const Procedure& p : ours.procedures())
            procs << p.name;
        EXPECT_EQ(procs, (QStringList{QStringLiteral("GetRecipe"), QStringLiteral("split_batch")}));
        // listedNames adds ;1 to every procedure name.
        EXPECT_EQ(ours.listedNames(ours.procedures()),
                  (QStringList{QStringLiteral("GetRecipe;1"), QStringLiteral("split_batch;1")}));
        // Parameters are looked up without regard to case: getrecipe and SPLIT_BATCH find the
        // functions, with directions taken from IN, OUT and INOUT.
        const auto params = ours.procedureParameters(QStringLiteral("getrecipe"));
        ASSERT_EQ(params.size(), 2u);
        EXPECT_EQ(params[0].name, QStringLiteral("minqty"));
        EXPECT_EQ(params[1].direction, ParameterDirection::Input);
        const auto split = ours.procedureParameters(QStringLiteral("SPLIT_BATCH"));
        ASSERT_EQ(split.size(), 3u);
        EXPECT_EQ(split[1].direction, ParameterDirection::Output);
        EXPECT_EQ(split[2].direction, ParameterDirection::InputOutput);
        EXPECT_EQ(ours.provider(), viaOdbc ? QStringLiteral("ODBC") : QStringLiteral("PostgreSQL"));
    }
}

// A password holding ";", "=" and "}" logs in, natively and through ODBC.
TEST_F(AdoPostgres, APasswordInBracesLogsIn)
{
    ASSERT_TRUE(recipedb::exec(QStringLiteral("QPSQL"), server->database(),
                               {QStringLiteral("CREATE ROLE braced LOGIN PASSWORD 'se;cr=}et'")},
                               QStringLiteral("127.0.0.1"), server->port(), server->user()));
    // The role's password holds ';', '=' and '}', and the server is made to require a password for
    // it.
    ASSERT_TRUE(server->requirePassword(QStringLiteral("braced")));
    const QString native = QStringLiteral("Provider=PostgreSQL;Server=127.0.0.1;Port=%1;Database=%2;UID=braced;PWD=")
                               .arg(server->port())
                               .arg(server->database());
    // The server has read its new rule once a wrong password is refused.
    for (int i = 0; i < 200 && !Connection().open(native + QStringLiteral("wrong")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // In the ODBC string, UID and PWD follow the quoted Data Source as keys of their own.
    const QString odbc = QStringLiteral("Provider=ODBC;Data Source=\"Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=%1;"
                                        "Database=%2\";UID=braced;PWD=")
                             .arg(server->port())
                             .arg(server->database());
    for (const QString& base : {native, odbc}) {
        SCOPED_TRACE(base.toStdString());
        Connection c;
        EXPECT_NE(c.open(base + QStringLiteral("wrong")).number, 0);
        // Inside braces, a '}' of the value is written doubled; the wrong password has just
        // failed, so this success shows the braced one was decoded.
        const Error e = c.open(base + QStringLiteral("{se;cr=}}et}"));
        EXPECT_FALSE(e) << e.description.toStdString();
    }
}

TEST_F(AdoPostgres, OpensTablesProceduresAndText)
{
    const std::tuple<const char*, int, int, int> cases[] = {
        {"[Recipes]", CmdTable, 0, 5},
        {"[RECIPES]", CmdTable, 0, 5},
        {"[GetRecipe](5)", CmdStoredProc, 0, 4},
        {"[getrecipe](10, 'B%')", CmdStoredProc, 0, 2},
        {"[GetRecipe](5)", CmdUnknown, 0, 4},
        {"[NoSuch](5)", CmdStoredProc, err::ObjectNotFound, 0},
        {"SELECT * FROM Recipes WHERE Qty < 10", CmdText, 0, 2},
    };
    for (const bool viaOdbc : {false, true}) {
        Connection ours;
        ASSERT_FALSE(ours.open(viaOdbc ? odbcConnectionString() : connectionString()));
        for (const auto& [source, type, error, records] : cases) {
            SCOPED_TRACE(std::string(viaOdbc ? "ODBC: " : "PostgreSQL: ") + source);
            Recordset rs;
            EXPECT_EQ(rs.open(ours, QString::fromUtf8(source), type).number, error);
            EXPECT_EQ(rs.recordCount(), records);
            // Only tables that opened report UpdateBatch; procedures and SQL text do not.
            EXPECT_EQ(rs.supports(cursor::UpdateBatch), error == 0 && type == CmdTable);
        }
    }
    Recordset rs;
    ASSERT_FALSE(rs.open(connection, QStringLiteral("[Recipes]"), CmdTable));
    EXPECT_EQ(rs.field(rs.fieldIndex(QStringLiteral("made"))).type, datatype::DBDate);
    // A date literal between # signs compares with the column read as DBDate.
    ASSERT_FALSE(rs.setFilter(QStringLiteral("[Made] < #1/1/2024#")));
    EXPECT_EQ(rs.recordCount(), 1);
}

TEST_F(AdoPostgres, BatchUpdateInOneTransaction)
{
    Recordset rs;
    ASSERT_FALSE(rs.open(connection, QStringLiteral("[Recipes]"), CmdTable));
    // Sorted by Id, so row 0 is Id 1 and row 1 is Id 2.
    ASSERT_FALSE(rs.setSort(QStringLiteral("[Id]")));
    ASSERT_FALSE(rs.setValue(0, 2, 30));
    ASSERT_FALSE(rs.setValue(1, 0, 1));   // duplicate key: the batch fails whole
    // The duplicate key fails inside the one transaction, so row 0's Qty of 30 is rolled back with
    // it.
    EXPECT_EQ(rs.updateBatch().number, err::ErrorsOccurred);
    EXPECT_EQ(stored(QStringLiteral("SELECT qty FROM recipes ORDER BY id")).join(u','),
              QStringLiteral("10,4,7,25,12"));
    ASSERT_FALSE(rs.setValue(1, 0, 2));
    ASSERT_FALSE(rs.updateBatch());
    EXPECT_EQ(stored(QStringLiteral("SELECT qty FROM recipes ORDER BY id")).join(u','),
              QStringLiteral("30,4,7,25,12"));
}

TEST_F(AdoPostgres, AWriteFindsItsRowOnlyAsItWasRead)
{
    for (const bool viaOdbc : {false, true}) {
        SCOPED_TRACE(viaOdbc ? "ODBC" : "PostgreSQL");
        Connection odbc;
        if (viaOdbc) {
            ASSERT_FALSE(odbc.open(odbcConnectionString()));
        }
        runPostgresLockTable(viaOdbc ? odbc : connection);
    }
}

void AdoPostgres::runPostgresLockTable(Connection& connection)
{
    const OtherClient other(QStringLiteral("QPSQL"), server->database(), QStringLiteral("127.0.0.1"), server->port(),
                            server->user());
    // Row 1 holds a value of every type, some the driver cannot read back
    // exactly (microseconds, infinite and BC dates) or compare (json, xml, point).
    const LockDatabase db = other.locks({
        QStringLiteral("DROP TABLE IF EXISTS Lots"),
        QStringLiteral("DROP TYPE IF EXISTS mood"),
        QStringLiteral("CREATE TYPE mood AS ENUM ('low', 'mid', 'high', 'top')"),
        QStringLiteral("CREATE TABLE Lots (Id integer PRIMARY KEY, Qty integer, Note text, Weight float8, Third float8, "
                       "Amount numeric(12,2), Ok boolean, Made date, Inf date, Neg date, Old date, Tm time, "
                       "At0 timestamp(0), At6 timestamp(6), Atz timestamptz, Span interval, Bin bytea, Cash money, "
                       "Addr inet, Uid uuid, Feel mood, Doc json, Page xml, Spot point, Ti timestamp, Tn timestamp, "
                       "Tb timestamp, Zi timestamptz, Zn timestamptz, Zb timestamptz)"),
        QStringLiteral("INSERT INTO Lots VALUES (1, 10, NULL, 0.1, 1.0 / 3, 12.5, true, '2024-03-01', 'infinity', "
                       "'-infinity', '0044-03-15 BC', '10:00:00.25', '2024-03-01 10:00:00', "
                       "'2024-03-01 10:00:00.123456', '2024-03-01 10:00:00.123456+00', '1 day 02:00:00.5', "
                       "'\\x0001', 12.5, '10.0.0.1', 'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11', 'low', '{\"a\": 1}', "
                       "'<a/>', '(1,2)', 'infinity', '-infinity', '0044-03-15 10:00:00 BC', 'infinity', '-infinity', "
                       "'0044-03-15 10:00:00+00 BC')"),
        QStringLiteral("INSERT INTO Lots (Id, Qty, Note) VALUES (2, 20, 'b'), (3, 30, 'c')"),
    });
    // A typed null Bool, the first value the Ok cases write in their second pass.
    const QVariant noBool{QMetaType(QMetaType::Bool)};
    // The floats are kept apart so they can run again below with fewer float digits; shown casts
    // to text, so the server's own text form is compared.
    const std::vector<TypeCase> floats = {
        {"Weight", "0.2", "0.2", 0.5, 0.3, "0.3", "CAST(Weight AS text)"},
        {"Third", "2.0 / 3", "0.6666666666666666", 0.5, 0.25, "0.25", "CAST(Third AS text)"},
    };
    const std::vector<TypeCase> others = {
        {"Note", "'theirs'", "theirs", QStringLiteral("mine"), QStringLiteral("ours"), "ours"},
        {"Amount", "13.5", "13.50", 1.5, 2.25, "2.25", "CAST(Amount AS text)"},
        {"Ok", "false", "false", noBool, false, "false", "CAST(Ok AS text)"},
        {"Made", "'2024-05-05'", "2024-05-05", QDate(2024, 3, 9), QDate(2024, 4, 1), "2024-04-01",
         "CAST(Made AS text)"},
        {"Inf", "'-infinity'", "-infinity", QDate(2024, 3, 9), QDate(2024, 4, 1), "2024-04-01",
         "CAST(Inf AS text)"},
        {"Neg", "'infinity'", "infinity", QDate(2024, 3, 9), QDate(2024, 4, 1), "2024-04-01",
         "CAST(Neg AS text)"},
        {"Old", "'0045-03-15 BC'", "0045-03-15 BC", QDate(-10, 1, 2), QDate(2024, 4, 1), "2024-04-01",
         "CAST(Old AS text)"},
        {"Tm", "'11:00:00'", "11:00:00", QTime(7, 0), QTime(9, 0), "09:00:00", "CAST(Tm AS text)"},
        {"At0", "'2024-05-05 00:00:00'", "2024-05-05 00:00:00", QDateTime(QDate(2024, 3, 9), QTime(1, 0)),
         QDateTime(QDate(2024, 4, 1), QTime(8, 0)), "2024-04-01 08:00:00", "CAST(At0 AS text)"},
        {"At6", "'2024-03-01 10:00:00.2'", "2024-03-01 10:00:00.2", QDateTime(QDate(2024, 3, 9), QTime(1, 0)),
         QDateTime(QDate(2024, 4, 1), QTime(8, 0)), "2024-04-01 08:00:00", "CAST(At6 AS text)"},
        {"Atz", "'2024-05-05 00:00:00+00'", "2024-05-05 00:00:00",
         QDateTime(QDate(2024, 3, 9), QTime(1, 0), Qt::UTC),
         QDateTime(QDate(2024, 4, 1), QTime(8, 0), Qt::UTC), "2024-04-01 08:00:00",
         "to_char(Atz AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS')"},
        {"Span", "'2 days'", "2 days", QStringLiteral("4 days"), QStringLiteral("3 days"), "3 days",
         "CAST(Span AS text)"},
        {"Bin", "'\\x05'", "05", QByteArray("\x07", 1), QByteArray("\x06", 1), "06", "encode(Bin, 'hex')"},
        {"Cash", "7", "7.00", QStringLiteral("9.25"), QStringLiteral("8.50"), "8.50", "CAST(CAST(Cash AS numeric) AS text)"},
        {"Addr", "'10.0.0.2'", "10.0.0.2", QStringLiteral("10.0.0.4"), QStringLiteral("10.0.0.3"), "10.0.0.3",
         "host(Addr)"},
        {"Uid", "'b0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11'", "b0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11",
         QStringLiteral("d0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11"),
         QStringLiteral("c0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11"), "c0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11",
         "CAST(Uid AS text)"},
        {"Feel", "'mid'", "mid", QStringLiteral("top"), QStringLiteral("high"), "high", "CAST(Feel AS text)"},
        {"Doc", "'{\"a\": 2}'", "{\"a\": 2}", QStringLiteral("[1]"), QStringLiteral("{\"b\": 2}"), "{\"b\": 2}",
         "CAST(Doc AS text)"},
    };
    // Date-times the driver cannot read: infinite and BC ones.
    const QDateTime firstAt(QDate(2024, 3, 9), QTime(1, 0));
    const QDateTime oursAt(QDate(2024, 4, 1), QTime(8, 0));
    const QDateTime firstAtz(QDate(2024, 3, 9), QTime(1, 0), Qt::UTC);
    const QDateTime oursAtz(QDate(2024, 4, 1), QTime(8, 0), Qt::UTC);
    // Shows finite values in UTC with an era suffix and infinite ones as cast, so our values read
    // back ending in AD.
    const char* const zoned = "CASE WHEN isfinite(%1) THEN to_char(%1 AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS BC') "
                              "ELSE CAST(%1 AS text) END";
    const QByteArray zi = QString::fromLatin1(zoned).arg(QStringLiteral("Zi")).toUtf8();
    const QByteArray zn = QString::fromLatin1(zoned).arg(QStringLiteral("Zn")).toUtf8();
    const QByteArray zb = QString::fromLatin1(zoned).arg(QStringLiteral("Zb")).toUtf8();
    const std::vector<TypeCase> stamps = {
        {"Ti", "'-infinity'", "-infinity", firstAt, oursAt, "2024-04-01 08:00:00", "CAST(Ti AS text)"},
        {"Tn", "'infinity'", "infinity", firstAt, oursAt, "2024-04-01 08:00:00", "CAST(Tn AS text)"},
        {"Tb", "'0045-03-15 10:00:00 BC'", "0045-03-15 10:00:00 BC", firstAt, oursAt, "2024-04-01 08:00:00",
         "CAST(Tb AS text)"},
        {"Zi", "'-infinity'", "-infinity", firstAtz, oursAtz, "2024-04-01 08:00:00 AD", zi.constData()},
        {"Zn", "'infinity'", "infinity", firstAtz, oursAtz, "2024-04-01 08:00:00 AD", zn.constData()},
        {"Zb", "'0045-03-15 10:00:00+00 BC'", "0045-03-15 10:00:00 BC", firstAtz, oursAtz, "2024-04-01 08:00:00 AD",
         zb.constData()},
    };
    // Every mode of the shared cases, the floats, the others and the stamps. Each stamp column
    // also gets a delete case after the other client set its value; these have no first value and
    // so run in one pass only.
    std::vector<LockCase> cases = sharedLockCases();
    for (const auto* types : {&floats, &others, &stamps})
        for (LockCase& c : typeCases(*types))
            cases.push_back(std::move(c));
    for (const TypeCase& t : stamps)
        cases.push_back({t.column + std::string(": delete, changed"),
                         QStringLiteral("UPDATE Lots SET %1 = %2 WHERE Id = 1").arg(t.column, t.theirs), "", {}, true,
                         QStringLiteral("SELECT COUNT(*) FROM Lots"), "3"});
    // Through ODBC the driver reads infinity as this very time.
    for (const char* column : {"Ti", "Zi"})
        cases.push_back({column + std::string(": infinity, then 9999-12-31 23:59:59"),
                         QStringLiteral("UPDATE Lots SET %1 = '9999-12-31 23:59:59' WHERE Id = 1").arg(column),
                         column, column[0] == 'T' ? oursAt : oursAtz, true,
                         QStringLiteral("SELECT isfinite(%1) FROM Lots WHERE Id = 1").arg(column), "true"});
    // A time whose fraction the other client changed is refused like any other change.
    cases.push_back({"Tm: a change of the fraction", "UPDATE Lots SET Tm = '10:00:00.5' WHERE Id = 1", "Tm",
                     QTime(9, 0), true, "SELECT CAST(Tm AS text) FROM Lots WHERE Id = 1", "10:00:00.5"});
    runLockCases(connection, db, cases);

    // Floats read with fewer digits than they hold.
    QSqlQuery digits(connection.database());
    // With extra_float_digits 0 the server sends floats with fewer digits than they hold; a change
    // must still be refused and our own value still found. The setting is reset afterwards, since
    // the same connection runs the key cases.
    ASSERT_TRUE(digits.exec(QStringLiteral("SET extra_float_digits = 0")));
    {
        SCOPED_TRACE("extra_float_digits = 0");
        runLockCases(connection, db, typeCases(floats));
    }
    ASSERT_TRUE(digits.exec(QStringLiteral("RESET extra_float_digits")));

    // Keys the driver does not read back exactly: microseconds, and a
    // numeric wider than a double (both rows read as the same double).
    ASSERT_TRUE(db.exec({QStringLiteral("DROP TABLE IF EXISTS Stamped"), QStringLiteral("DROP TABLE IF EXISTS Wide"),
                         QStringLiteral("CREATE TABLE Stamped (At timestamp(6) PRIMARY KEY DEFAULT now(), Qty integer)"),
                         QStringLiteral("INSERT INTO Stamped VALUES ('2024-03-01 10:00:00.123456', 1)"),
                         QStringLiteral("INSERT INTO Stamped (Qty) VALUES (1)"),
                         QStringLiteral("CREATE TABLE Wide (N numeric(30,0) PRIMARY KEY, Qty integer)"),
                         QStringLiteral("INSERT INTO Wide VALUES (123456789012345678901234567, 1), "
                                        "(123456789012345678901234568, 1)")}));
    // Stamped has a key with microseconds and a second row keyed by now(); Wide has two numeric
    // keys that read as the same double, so a write that found rows by that double would reach
    // both of them.
    runKeyCases(connection, db, QStringLiteral("Stamped"),
                QStringLiteral("UPDATE Stamped SET Qty = 9 WHERE At = '2024-03-01 10:00:00.123456'"));
    runKeyCases(connection, db, QStringLiteral("Wide"),
                QStringLiteral("UPDATE Wide SET Qty = 9 WHERE N = 123456789012345678901234567"));
    // Fraction repeats the key cases with two keys that differ only in the last of ten decimals.
    ASSERT_TRUE(db.exec({QStringLiteral("DROP TABLE IF EXISTS Fraction"),
                         QStringLiteral("CREATE TABLE Fraction (N numeric(30,10) PRIMARY KEY, Qty integer)"),
                         QStringLiteral("INSERT INTO Fraction VALUES (12345678901234567890.0123456789, 1), "
                                        "(12345678901234567890.0123456788, 1)")}));
    runKeyCases(connection, db, QStringLiteral("Fraction"),
                QStringLiteral("UPDATE Fraction SET Qty = 9 WHERE N = 12345678901234567890.0123456789"));
}

// Dates the driver reads as none are shown as the server writes them, sort
// where the server puts them and are never rewritten unless edited.
TEST_F(AdoPostgres, InfiniteAndBCDatesShowAndSortAsTheServerWritesThem)
{
    ASSERT_TRUE(recipedb::exec(QStringLiteral("QPSQL"), server->database(),
                               {QStringLiteral("DROP TABLE IF EXISTS Days"),
                                QStringLiteral("CREATE TABLE Days (Id integer PRIMARY KEY, Day date, Tm time)"),
                                QStringLiteral("INSERT INTO Days VALUES (1, 'infinity', '10:00:00.25'), "
                                               "(2, '2024-03-01', '10:00:00'), (3, '-infinity', NULL), "
                                               "(4, '0044-03-15 BC', '23:59:59.999999'), (5, NULL, NULL)")},
                               QStringLiteral("127.0.0.1"), server->port(), server->user()));
    for (const bool viaOdbc : {false, true}) {
        SCOPED_TRACE(viaOdbc ? "ODBC" : "PostgreSQL");
        if (viaOdbc) {
            // The native pass rewrote Day and Tm, so the ODBC pass first puts back every row's
            // values.
            ASSERT_TRUE(recipedb::exec(QStringLiteral("QPSQL"), server->database(),
                                       {QStringLiteral("UPDATE Days SET Day = v.d::date, Tm = v.t::time FROM (VALUES "
                                                       "(1, 'infinity', '10:00:00.25'), (2, '2024-03-01', '10:00:00'), "
                                                       "(3, '-infinity', NULL), (4, '0044-03-15 BC', '23:59:59.999999'), "
                                                       "(5, NULL, NULL)) AS v(i, d, t) WHERE Id = v.i")},
                                       QStringLiteral("127.0.0.1"), server->port(), server->user()));
        }
        Connection odbc;
        if (viaOdbc) {
            ASSERT_FALSE(odbc.open(odbcConnectionString()));
        }
        Connection& connection = viaOdbc ? odbc : this->connection;
        Recordset rs;
        ASSERT_FALSE(rs.open(connection, QStringLiteral("[Days]"), CmdTable));
        // Sorted by Day, the rows come in the server's order: NULL first, then minus infinity, the
        // BC date, the ordinary date and infinity.
        ASSERT_FALSE(rs.setSort(QStringLiteral("[Day]")));
        QStringList shown;
        for (int r = 0; r < rs.recordCount(); ++r)
            shown << rs.text(r, 0) + u':' + rs.text(r, 1) + u':' + rs.text(r, 2);
        EXPECT_EQ(shown.join(u','), QStringLiteral("5::,3:-infinity:,4:0044-03-15 BC:23:59:59.999,"
                                                   "2:2024-03-01:10:00:00,1:infinity:10:00:00.25"));
        // A time shown with its fraction is taken back as typed.
        const auto typed = valueFromText(rs.text(rowOfId(rs, 1), 2), rs.field(2));
        // The time shown with .25 turns back into a QTime with 250 ms.
        ASSERT_TRUE(typed.has_value());
        EXPECT_EQ(typed->toTime(), QTime(10, 0, 0, 250));
        // Another field written: the dates stay; a typed date replaces one.
        for (int r = 0; r < rs.recordCount(); ++r)
            ASSERT_FALSE(rs.setValue(r, 2, QTime(1, 2, 3)));
        // Row 4 gets a date in Qt's year -45, which the server stores and shows as year 45 BC, and
        // row 1 gets an ordinary date. Every row also got a new Tm, so the batch rewrites rows
        // whose Day it must leave alone.
        ASSERT_FALSE(rs.setValue(rowOfId(rs, 4), 1, QDate(-45, 1, 2)));
        ASSERT_FALSE(rs.setValue(rowOfId(rs, 1), 1, QDate(2024, 4, 1)));
        ASSERT_FALSE(rs.updateBatch());
        // Rows 2 and 3 keep their dates and row 5 its NULL, which is the empty last item.
        EXPECT_EQ(stored(QStringLiteral("SELECT CAST(Day AS text) FROM Days ORDER BY Id")).join(u','),
                  QStringLiteral("2024-04-01,2024-03-01,-infinity,0045-01-02 BC,"));
        EXPECT_EQ(rs.text(rowOfId(rs, 4), 1), QStringLiteral("0045-01-02 BC"));
    }
}

// Infinite and BC date-times, with and without a zone, show as the server
// writes them and sort where it puts them; ordinary ones keep their type.
TEST_F(AdoPostgres, InfiniteAndBCDateTimesShowAndSortAsTheServerWritesThem)
{
    ASSERT_TRUE(recipedb::exec(QStringLiteral("QPSQL"), server->database(),
                               {QStringLiteral("DROP TABLE IF EXISTS Stamps"),
                                QStringLiteral("CREATE TABLE Stamps (Id integer PRIMARY KEY, At timestamp, Atz timestamptz)"),
                                QStringLiteral("INSERT INTO Stamps VALUES (1, 'infinity', 'infinity'), "
                                               "(2, '2024-03-01 10:00:00', '2024-03-01 10:00:00+00'), "
                                               "(3, '-infinity', '-infinity'), "
                                               "(4, '0044-03-15 10:00:00 BC', '0044-03-15 10:00:00+00 BC'), "
                                               "(5, NULL, NULL), (6, '9999-12-31 23:59:59', '9999-12-31 23:59:59+00')")},
                               QStringLiteral("127.0.0.1"), server->port(), server->user()));
    // The zoned values as the server writes them in this session, used to build the expected
    // texts.
    const QStringList zoned = stored(QStringLiteral("SELECT CAST(Atz AS text) FROM Stamps WHERE Id IN (1, 3, 4) ORDER BY Id"));
    ASSERT_EQ(zoned.size(), 3);
    for (const bool viaOdbc : {false, true}) {
        SCOPED_TRACE(viaOdbc ? "ODBC" : "PostgreSQL");
        Connection ours;
        ASSERT_FALSE(ours.open(viaOdbc ? odbcConnectionString() : connectionString()));
        Recordset rs;
        ASSERT_FALSE(rs.open(ours, QStringLiteral("[Stamps]"), CmdTable));
        EXPECT_EQ(rs.field(1).type, datatype::DBTimeStamp);
        EXPECT_EQ(rs.field(2).type, datatype::DBTimeStamp);
        // Each column is sorted in turn: NULL, minus infinity, BC, the ordinary values, then
        // infinity.
        for (const int f : {1, 2}) {
            ASSERT_FALSE(rs.setSort(QStringLiteral("[%1]").arg(rs.field(f).name)));
            QStringList shown;
            for (int r = 0; r < rs.recordCount(); ++r)
                shown << rs.text(r, 0) + u'=' + rs.text(r, f);
            EXPECT_EQ(shown.join(u','),
                      f == 1 ? QStringLiteral("5=,3=-infinity,4=0044-03-15 10:00:00 BC,2=2024-03-01 10:00:00,"
                                              "6=9999-12-31 23:59:59,1=infinity")
                             : QStringLiteral("5=,3=%1,4=%2,2=%3,6=%4,1=%5")
                                   .arg(zoned[1], zoned[2], rs.text(rowOfId(rs, 2), 2), rs.text(rowOfId(rs, 6), 2),
                                        zoned[0]));
        }
        // Ordinary date-times stay QDateTime values; only values the driver cannot read are shown
        // as text.
        EXPECT_EQ(rs.value(rowOfId(rs, 2), 1).typeId(), QMetaType::QDateTime);
        EXPECT_EQ(rs.value(rowOfId(rs, 6), 2).typeId(), QMetaType::QDateTime);
    }
}

// Every source of one path shows the values a keyed table of it shows: a
// table without a key, a view and SQL text (its order kept), on PostgreSQL
// also a procedure; an untyped SQLite column, a real beyond 15 digits,
// PostgreSQL's infinite and BC dates and date-times.
TEST_F(AdoPostgres, ASourceShowsValuesAlike)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("alike.db"));
    ASSERT_TRUE(recipedb::exec(QStringLiteral("QSQLITE"), file,
                               {QStringLiteral("CREATE TABLE Keyed (Id INTEGER PRIMARY KEY, Loose, Third REAL, Tm TIME)"),
                                QStringLiteral("INSERT INTO Keyed VALUES (1, 5, 1.0 / 3, '06:00:00.5'), "
                                               "(2, 'it''s, here', 0.1, '07:00:00'), (3, 2.5, 2.0 / 3, NULL), "
                                               "(4, NULL, NULL, NULL), (5, 'x' || char(0) || 'y', NULL, '6:00'), "
                                               "(6, CAST(X'FF2C27' AS TEXT), NULL, '06:00:00.123456')"),
                                QStringLiteral("CREATE TABLE Unkeyed AS SELECT * FROM Keyed"),
                                QStringLiteral("CREATE VIEW Viewed AS SELECT * FROM Keyed")}));
    // PostgreSQL gets the same shapes: Keyed, a copy without a key, a view, and a function that
    // returns Keyed ordered by Id.
    ASSERT_TRUE(recipedb::exec(
        QStringLiteral("QPSQL"), server->database(),
        {QStringLiteral("DROP TABLE IF EXISTS Keyed CASCADE"), QStringLiteral("DROP TABLE IF EXISTS Unkeyed"),
         QStringLiteral("CREATE TABLE Keyed (Id integer PRIMARY KEY, Third float8, Day date, At timestamp)"),
         QStringLiteral("INSERT INTO Keyed VALUES (1, 1.0 / 3, 'infinity', 'infinity'), "
                        "(2, 0.1, '0044-03-15 BC', '0044-03-15 10:00:00 BC'), (3, 2.0 / 3, '-infinity', '-infinity'), "
                        "(4, NULL, NULL, NULL)"),
         QStringLiteral("CREATE TABLE Unkeyed AS SELECT * FROM Keyed"),
         QStringLiteral("CREATE VIEW Viewed AS SELECT * FROM Keyed"),
         QStringLiteral("CREATE FUNCTION keyed_rows() RETURNS SETOF Keyed LANGUAGE sql STABLE AS "
                        "$$ SELECT * FROM Keyed ORDER BY Id $$")},
        QStringLiteral("127.0.0.1"), server->port(), server->user()));
    // Text holding a NUL, bytes that are no UTF-8, and times a time value
    // does not hold as written, as SQLite's own driver shows them.
    const QStringList sqliteRows{"1|5|0.3333333333333333|06:00:00.5", "2|it's, here|0.1|07:00:00",
                                 "3|2.5|0.6666666666666666|", "4|||", QString::fromUtf16(u"5|x\0y||6:00", 11),
                                 QString::fromUtf16(u"6|\xFFFD,'||06:00:00.123456")};
    const QStringList postgresRows{"1|0.3333333333333333|infinity|infinity",
                                   "2|0.1|0044-03-15 BC|0044-03-15 10:00:00 BC",
                                   "3|0.6666666666666666|-infinity|-infinity", "4|||"};
    struct Path {
        const char* name;
        QString connection;
        const QStringList& rows;
    };
    // Each path pairs a connection string with the rows that each of its sources must show, cells
    // joined by |.
    const Path paths[] = {
        {"SQLite", QStringLiteral("Provider=SQLite;Data Source=") + file, sqliteRows},
        {"ODBC SQLite", odbcSqlite(file), sqliteRows},
        {"PostgreSQL", connectionString(), postgresRows},
        {"ODBC PostgreSQL", odbcConnectionString(), postgresRows},
    };
    for (const Path& path : paths) {
        Connection ours;
        ASSERT_FALSE(ours.open(path.connection)) << path.name;
        std::vector<std::pair<QString, int>> sources = {
            {QStringLiteral("[Keyed]"), CmdTable},
            {QStringLiteral("[Unkeyed]"), CmdTable},
            {QStringLiteral("[Viewed]"), CmdTable},
            {QStringLiteral("SELECT * FROM Keyed ORDER BY Id DESC -- newest first"), CmdText},
        };
        // Only the native PostgreSQL path adds the function as a stored-procedure source.
        if (path.connection == connectionString())
            sources.push_back({QStringLiteral("[keyed_rows]"), CmdStoredProc});
        for (const auto& [source, type] : sources) {
            SCOPED_TRACE(std::string(path.name) + ": " + source.toStdString());
            Recordset rs;
            ASSERT_FALSE(rs.open(ours, source, type));
            QStringList shown;
            for (int r = 0; r < rs.recordCount(); ++r) {
                QStringList cells;
                for (int f = 0; f < rs.fieldCount(); ++f)
                    cells << rs.text(r, f);
                shown << cells.join(u'|');
            }
            QStringList expected = path.rows;
            // The SQL text orders by Id descending, so its expected rows are reversed.
            if (type == CmdText)
                std::reverse(expected.begin(), expected.end());
            EXPECT_EQ(shown, expected);
        }
        // Text no sub-query can take is read as written: two columns of
        // one name, a statement that is not a query.
        const bool sqlite = path.rows == sqliteRows;
        // (SQLite takes names without regard to case.)
        const std::tuple<QString, QString, int> asWritten[] = {
            {QStringLiteral("SELECT Id, Third, Id FROM Keyed ORDER BY Id;"),
             sqlite ? QStringLiteral("Id|Third|Id") : QStringLiteral("id|third|id"),
             path.rows.size()},
            {QStringLiteral("SELECT Id AS x, Third AS X FROM Keyed"), sqlite ? QStringLiteral("x|X") : QStringLiteral("x|x"),
             path.rows.size()},
            {sqlite ? QStringLiteral("PRAGMA table_info(Keyed)") : QStringLiteral("SHOW DateStyle"), QString(),
             sqlite ? 4 : 1},
        };
        for (const auto& [text, names, rows] : asWritten) {
            SCOPED_TRACE(std::string(path.name) + ": " + text.toStdString());
            Recordset rs;
            const Error e = rs.open(ours, text, CmdText);
            ASSERT_FALSE(e) << e.description.toStdString();
            QStringList shown;
            for (int f = 0; f < rs.fieldCount(); ++f)
                shown << rs.field(f).name;
            if (!names.isEmpty()) {
                EXPECT_EQ(shown.join(u'|'), names);
            }
            EXPECT_EQ(rs.fieldCount(), names.isEmpty() ? (sqlite ? 6 : 1) : 2 + (shown.size() > 2));
            EXPECT_EQ(rs.recordCount(), rows);
        }
    }
}

// Through ODBC and the server's own driver: columns without equality (json,
// xml) are never compared in SQL, so such rows can be deleted; a change
// another client made is still refused.
TEST_F(AdoPostgres, ThroughOdbcRowsWithJsonAndXmlAreDeleted)
{
    ASSERT_TRUE(recipedb::exec(QStringLiteral("QPSQL"), server->database(),
                               {QStringLiteral("DROP TABLE IF EXISTS Docs"),
                                QStringLiteral("CREATE TABLE Docs (Id integer PRIMARY KEY, Qty integer, Note text, "
                                               "Doc json, Page xml)"),
                                QStringLiteral("INSERT INTO Docs VALUES (1, 10, 'a', '{\"a\": 1}', '<a/>'), "
                                               "(2, 20, 'b', '[]', '<b/>'), (3, 30, 'c', 'null', '<c/>')")},
                               QStringLiteral("127.0.0.1"), server->port(), server->user()));
    Connection odbc;
    ASSERT_FALSE(odbc.open(QStringLiteral("Provider=ODBC;Data Source=\"Driver=PostgreSQL Unicode;Server=127.0.0.1;"
                                          "Port=%1;Database=%2;UID=%3\"")
                               .arg(server->port())
                               .arg(server->database(), server->user())));
    Recordset rs;
    ASSERT_FALSE(rs.open(odbc, QStringLiteral("[Docs]"), CmdTable));
    ASSERT_TRUE(rs.supports(cursor::Delete));
    // Deleting row 1 leaves json and xml out of the SQL comparison, so the delete still finds the
    // row.
    ASSERT_FALSE(rs.deleteRecord(rowOfId(rs, 1)));
    Error e = rs.updateBatch();
    EXPECT_FALSE(e) << e.description.toStdString();
    EXPECT_EQ(stored(QStringLiteral("SELECT Id FROM Docs ORDER BY Id")).join(u','), QStringLiteral("2,3"));

    ASSERT_FALSE(rs.setValue(rowOfId(rs, 2), rs.fieldIndex(QStringLiteral("Qty")), 21));
    ASSERT_FALSE(rs.deleteRecord(rowOfId(rs, 3)));
    e = rs.updateBatch();
    EXPECT_FALSE(e) << e.description.toStdString();
    // The other client changes row 2's json, and the delete of row 2 is then refused with
    // RowNotFound: a change to such a column still counts.
    ASSERT_TRUE(recipedb::exec(QStringLiteral("QPSQL"), server->database(),
                               {QStringLiteral("UPDATE Docs SET Doc = '[1]' WHERE Id = 2")},
                               QStringLiteral("127.0.0.1"), server->port(), server->user()));
    ASSERT_FALSE(rs.deleteRecord(rowOfId(rs, 2)));
    EXPECT_EQ(rs.updateBatch().number, err::RowNotFound);
    // Row 2 survives with its Qty of 21.
    EXPECT_EQ(stored(QStringLiteral("SELECT Id || ':' || Qty FROM Docs ORDER BY Id")).join(u','),
              QStringLiteral("2:21"));
}

// A value the server stores otherwise than given (numeric rounds) does not
// make our own next write of that row look like another client's change.
TEST_F(AdoPostgres, ARowWrittenAgainIsFoundThoughTheServerRoundedItsValue)
{
    ASSERT_TRUE(recipedb::exec(QStringLiteral("QPSQL"), server->database(),
                               {QStringLiteral("DROP TABLE IF EXISTS Rounded"),
                                QStringLiteral("CREATE TABLE Rounded (Id integer PRIMARY KEY, Amount numeric(12,2))"),
                                QStringLiteral("INSERT INTO Rounded VALUES (1, 1), (2, 2)")},
                               QStringLiteral("127.0.0.1"), server->port(), server->user()));
    Recordset rs;
    ASSERT_FALSE(rs.open(connection, QStringLiteral("[Rounded]"), CmdTable));
    const int amount = rs.fieldIndex(QStringLiteral("Amount"));
    const int row = rowOfId(rs, 1);
    // numeric(12,2) stores 1.239 as 1.24; the next write must compare with the stored 1.24, not
    // with the 1.239 we wrote.
    ASSERT_FALSE(rs.setValue(row, amount, 1.239));
    rs.setCurrentRow(row);
    ASSERT_FALSE(rs.update());
    ASSERT_FALSE(rs.setValue(row, amount, 5.5));
    EXPECT_FALSE(rs.update()) << "our own write, rounded by the server, is no other client's change";
    EXPECT_EQ(stored(QStringLiteral("SELECT CAST(Amount AS text) FROM Rounded WHERE Id = 1")).join(u','),
              QStringLiteral("5.50"));
    // The same holds for a batch and for a delete that follows it.
    ASSERT_FALSE(rs.setValue(rowOfId(rs, 2), amount, 2.345));
    ASSERT_FALSE(rs.updateBatch());
    ASSERT_FALSE(rs.deleteRecord(rowOfId(rs, 2)));
    EXPECT_FALSE(rs.updateBatch());
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Rounded")).join(u','), QStringLiteral("1"));
}

TEST_F(AdoPostgres, UnqualifiedNamesFollowTheSearchPath)
{
    for (const bool viaOdbc : {false, true}) {
        SCOPED_TRACE(viaOdbc ? "ODBC" : "PostgreSQL");
        Connection names;
        ASSERT_FALSE(names.open(viaOdbc ? odbcConnectionString(QStringLiteral("names"))
                                        : connectionString(QStringLiteral("names"))));
        struct Case {
            const char* source;
            int type;
            int error;
            int records;
            bool updatable;
        };
        // A records value of -1 means the row count is not checked; catalogue views and functions
        // are read-only. [Recipes] resolves through the search path to the public table, though
        // schema aaa has a recipes of its own.
        const Case cases[] = {
            {"[Recipes]", CmdTable, 0, 5, true},            // public, not aaa before it
            {"[aaa.recipes]", CmdTable, 0, 1, true},
            {"[AAA.Recipes]", CmdTable, 0, 1, true},
            {"[Parameters]", CmdTable, err::ObjectNotFound, 0, false},   // never a catalogue view
            {"[information_schema.sql_features]", CmdTable, 0, -1, false},
            {"[GetRecipe](5)", CmdStoredProc, 0, 4, false},
            {"[aaa.getrecipe](5)", CmdStoredProc, 0, 1, false},
            {"[a.b]", CmdTable, 0, 1, true},
            {"[it's]", CmdTable, 0, 1, true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.source);
            Recordset rs;
            EXPECT_EQ(rs.open(names, QString::fromUtf8(c.source), c.type).number, c.error);
            if (c.records >= 0) {
                EXPECT_EQ(rs.recordCount(), c.records);
            }
            EXPECT_EQ(rs.supports(cursor::Update), c.updatable);
        }
        // A table whose name needs quoting must take a write as well; the last statement restores
        // it for the next pass.
        Recordset quoted;
        ASSERT_FALSE(quoted.open(names, QStringLiteral("[it's]"), CmdTable));
        ASSERT_FALSE(quoted.setValue(0, 1, QStringLiteral("written")));
        ASSERT_FALSE(quoted.updateBatch());
        EXPECT_EQ(stored(QStringLiteral("SELECT v FROM \"it's\""), QStringLiteral("names")), QStringList{"written"});
        ASSERT_TRUE(recipedb::exec(QStringLiteral("QPSQL"), QStringLiteral("names"),
                                   {QStringLiteral("UPDATE \"it's\" SET v = 'quote'")}, QStringLiteral("127.0.0.1"),
                                   server->port(), server->user()));
    }
}

TEST_F(AdoPostgres, ColumnsThatDifferOnlyInCaseKeepApart)
{
    Connection names;
    ASSERT_FALSE(names.open(connectionString(QStringLiteral("names"))));
    Recordset rs;
    ASSERT_FALSE(rs.open(names, QStringLiteral("[cased]"), CmdTable));
    // In cased, ID is 7 in every row, id is the key, and Qty and qty are separate columns; sorted
    // by id, row 0 is the row with id 1.
    ASSERT_FALSE(rs.setSort(QStringLiteral("[id]")));
    EXPECT_EQ(rs.fieldIndex(QStringLiteral("Qty")), 2);
    EXPECT_EQ(rs.fieldIndex(QStringLiteral("qty")), 3);
    EXPECT_EQ(rs.fieldIndex(QStringLiteral("id")), 1);
    ASSERT_FALSE(rs.setFilter(QStringLiteral("[qty] = 100")));
    EXPECT_EQ(rs.recordCount(), 1) << "the filter of qty is no filter of Qty";
    ASSERT_FALSE(rs.setFilter(QString()));
    // Writing Qty on row 0 must name the quoted Qty column and find the row by id, leaving qty and
    // the other rows alone.
    ASSERT_FALSE(rs.setValue(0, rs.fieldIndex(QStringLiteral("Qty")), 11));
    rs.setCurrentRow(0);
    ASSERT_FALSE(rs.update());
    EXPECT_EQ(stored(QStringLiteral("SELECT \"Qty\" || '/' || qty FROM cased ORDER BY id"), QStringLiteral("names")),
              (QStringList{"11/100", "20/200", "30/300"}));
}

TEST_F(AdoPostgres, AnAddedRowComesBackWithItsGeneratedKeyAndDefaults)
{
    Connection names;
    ASSERT_FALSE(names.open(connectionString(QStringLiteral("names"))));
    Recordset rs;
    ASSERT_FALSE(rs.open(names, QStringLiteral("[serials]"), CmdTable));
    ASSERT_FALSE(rs.addNew({QVariant(), QStringLiteral("first")}));
    ASSERT_FALSE(rs.update());
    // The serial key comes back as 1, and the column default fills made.
    EXPECT_EQ(rs.text(0, 0), QStringLiteral("1"));
    EXPECT_EQ(rs.text(0, 2), QStringLiteral("2024-01-01"));
    ASSERT_FALSE(rs.setValue(0, 1, QStringLiteral("renamed")));
    ASSERT_FALSE(rs.updateBatch());
    EXPECT_EQ(stored(QStringLiteral("SELECT name FROM serials"), QStringLiteral("names")), QStringList{"renamed"});
}

TEST_F(AdoPostgres, ARowAddedShowsWhatAnAfterInsertTriggerWrote)
{
    ASSERT_TRUE(recipedb::exec(
        QStringLiteral("QPSQL"), server->database(),
        {QStringLiteral("DROP TABLE IF EXISTS Stamped"),
         QStringLiteral("CREATE TABLE Stamped (Id serial PRIMARY KEY, Qty integer, Note text)"),
         QStringLiteral("CREATE OR REPLACE FUNCTION stamp() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                        "UPDATE Stamped SET Note = 'made by trigger' WHERE Id = NEW.Id; RETURN NULL; END $$"),
         QStringLiteral("CREATE TRIGGER stamp AFTER INSERT ON Stamped FOR EACH ROW EXECUTE FUNCTION stamp()")},
        QStringLiteral("127.0.0.1"), server->port(), server->user()));
    for (const bool viaOdbc : {false, true}) {
        SCOPED_TRACE(viaOdbc ? "ODBC" : "PostgreSQL");
        Connection ours;
        ASSERT_FALSE(ours.open(viaOdbc ? odbcConnectionString() : connectionString()));
        runTriggerCases(ours, [&](const QString& sql) { return stored(sql); });
    }
}

// A row written whose read-back fails fails the write: rolled back, the
// edit pending. Here the write's own trigger makes the row policy fail
// every read that follows it.
TEST_F(AdoPostgres, AReadBackThatFailsFailsTheWrite)
{
    // Once Poison holds a row, the SELECT policy on Guarded divides by zero, since N - N is 0. The
    // update trigger inserts such a row, so reading the written row back fails inside the same
    // transaction.
    ASSERT_TRUE(recipedb::exec(
        QStringLiteral("QPSQL"), server->database(),
        {QStringLiteral("DROP TABLE IF EXISTS Guarded"), QStringLiteral("DROP TABLE IF EXISTS Poison"),
         QStringLiteral("DROP ROLE IF EXISTS guard"), QStringLiteral("CREATE ROLE guard LOGIN"),
         QStringLiteral("CREATE TABLE Poison (N integer)"),
         QStringLiteral("CREATE TABLE Guarded (Id integer PRIMARY KEY, Qty integer)"),
         QStringLiteral("INSERT INTO Guarded VALUES (1, 10), (2, 20)"),
         QStringLiteral("CREATE OR REPLACE FUNCTION poison() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                        "INSERT INTO Poison VALUES (1); RETURN NULL; END $$"),
         QStringLiteral("CREATE TRIGGER poison AFTER UPDATE ON Guarded FOR EACH ROW EXECUTE FUNCTION poison()"),
         QStringLiteral("ALTER TABLE Guarded ENABLE ROW LEVEL SECURITY"),
         QStringLiteral("CREATE POLICY seen ON Guarded FOR SELECT "
                        "USING (NOT EXISTS (SELECT 1 FROM Poison WHERE 1 / (N - N) = 1))"),
         QStringLiteral("CREATE POLICY written ON Guarded FOR UPDATE USING (true) WITH CHECK (true)"),
         QStringLiteral("GRANT SELECT, UPDATE ON Guarded TO guard"),
         QStringLiteral("GRANT SELECT, INSERT ON Poison TO guard")},
        QStringLiteral("127.0.0.1"), server->port(), server->user()));
    for (const bool viaOdbc : {false, true})
        for (const bool batch : {false, true}) {
            SCOPED_TRACE(std::string(viaOdbc ? "ODBC" : "PostgreSQL") + (batch ? ", UpdateBatch" : ", Update"));
            Connection ours;
            // The guard role does not own the table, so the row policies apply to it.
            ASSERT_FALSE(ours.open(server->connectionString(viaOdbc, QStringLiteral("guard"))));
            Recordset rs;
            ASSERT_FALSE(rs.open(ours, QStringLiteral("[Guarded]"), CmdTable));
            const int row = rowOfId(rs, 1);
            ASSERT_FALSE(rs.setValue(row, 1, 99));
            rs.setCurrentRow(row);
            const Error e = batch ? rs.updateBatch() : rs.update();
            EXPECT_NE(e.number, 0);
            EXPECT_TRUE(e.description.contains(QStringLiteral("division by zero"))) << e.description.toStdString();
            EXPECT_TRUE(rs.hasPendingChanges());
            EXPECT_FALSE(rs.writeRefused());
            EXPECT_EQ(rs.text(row, 1), QStringLiteral("99"));
            // The next pass's open needs Poison empty; it relies on the rollback taking the
            // trigger's insert with it.
            EXPECT_EQ(stored(QStringLiteral("SELECT qty FROM Guarded ORDER BY id")).join(u','), QStringLiteral("10,20"));
        }
}

// A row that fails when read fails the write with the server's error, in
// the compare read (another client marked the row, and the row policy
// divides by zero), in the read-back (the write's trigger marked it) and
// in the read-back of a row added (its row comes back, then the trigger
// after the insert fails); nothing is written or marked written. A table
// of two key columns is found row by row; through ODBC rows are also
// fetched by a cursor, one at a time.
TEST_F(AdoPostgres, ARowThatFailsToFetchFailsTheWrite)
{
    // A row in Marks names a B, and the SELECT policy then fails for every Pair row with that B.
    // The update trigger marks when Qty becomes 99, and the insert trigger raises an error when a
    // row arrives with Qty 98.
    ASSERT_TRUE(recipedb::exec(
        QStringLiteral("QPSQL"), server->database(),
        {QStringLiteral("DROP TABLE IF EXISTS Pair"), QStringLiteral("DROP TABLE IF EXISTS Marks"),
         QStringLiteral("DROP ROLE IF EXISTS fetcher"), QStringLiteral("CREATE ROLE fetcher LOGIN"),
         QStringLiteral("CREATE TABLE Marks (B integer)"),
         QStringLiteral("CREATE TABLE Pair (A integer, B integer, Qty integer, PRIMARY KEY (A, B))"),
         QStringLiteral("CREATE OR REPLACE FUNCTION mark() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                        "IF NEW.Qty = 99 THEN INSERT INTO Marks VALUES (1); END IF; RETURN NULL; END $$"),
         QStringLiteral("CREATE TRIGGER mark AFTER UPDATE ON Pair FOR EACH ROW EXECUTE FUNCTION mark()"),
         QStringLiteral("CREATE OR REPLACE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                        "IF NEW.Qty = 98 THEN RAISE EXCEPTION 'refused after its row came back'; END IF; "
                        "RETURN NULL; END $$"),
         QStringLiteral("CREATE TRIGGER refuse AFTER INSERT ON Pair FOR EACH ROW EXECUTE FUNCTION refuse()"),
         QStringLiteral("ALTER TABLE Pair ENABLE ROW LEVEL SECURITY"),
         QStringLiteral("CREATE POLICY seen ON Pair FOR SELECT "
                        "USING (NOT EXISTS (SELECT 1 FROM Marks m WHERE m.B = Pair.B) OR 1 / (Qty - Qty) = 1)"),
         QStringLiteral("CREATE POLICY written ON Pair FOR UPDATE USING (true) WITH CHECK (true)"),
         QStringLiteral("CREATE POLICY added ON Pair FOR INSERT WITH CHECK (true)"),
         QStringLiteral("GRANT SELECT, INSERT, UPDATE ON Pair TO fetcher"),
         QStringLiteral("GRANT SELECT, INSERT, DELETE ON Marks TO fetcher")},
        QStringLiteral("127.0.0.1"), server->port(), server->user()));
    for (const bool viaOdbc : {false, true})
        for (const char* read : {"compare read", "read-back", "row added"}) {
            SCOPED_TRACE(std::string(viaOdbc ? "ODBC, " : "PostgreSQL, ") + read);
            const bool readBack = read == std::string("read-back");
            const bool added = read == std::string("row added");
            ASSERT_TRUE(recipedb::exec(QStringLiteral("QPSQL"), server->database(),
                                       {QStringLiteral("DELETE FROM Marks"), QStringLiteral("DELETE FROM Pair"),
                                        QStringLiteral("INSERT INTO Pair VALUES (1, 1, 10), (1, 2, 20)")},
                                       QStringLiteral("127.0.0.1"), server->port(), server->user()));
            Connection ours;
            // The extra ODBC settings make the driver fetch through a cursor, one row at a time.
            ASSERT_FALSE(ours.open(
                server->connectionString(viaOdbc, QStringLiteral("fetcher"), QStringLiteral(";UseDeclareFetch=1;Fetch=1"))));
            Recordset rs;
            ASSERT_FALSE(rs.open(ours, QStringLiteral("[Pair]"), CmdTable));
            // Sorted by B, so row 0 is the row with B = 1.
            ASSERT_FALSE(rs.setSort(QStringLiteral("[B]")));
            if (added) {
                ASSERT_FALSE(rs.addNew({1, 3, 98}));
            } else {
                ASSERT_FALSE(rs.setValue(0, 2, readBack ? 99 : 11));
                rs.setCurrentRow(0);
            }
            // For the compare read, another client marks B = 1 after our edit, so the write's read
            // of the row before its update fails.
            if (!readBack && !added) {
                ASSERT_TRUE(recipedb::exec(QStringLiteral("QPSQL"), server->database(),
                                           {QStringLiteral("INSERT INTO Marks VALUES (1)")}, QStringLiteral("127.0.0.1"),
                                           server->port(), server->user()));
            }
            const Error e = rs.update();
            EXPECT_NE(e.number, 0);
            EXPECT_NE(e.number, err::RowNotFound);
            EXPECT_TRUE(e.description.contains(added ? QStringLiteral("refused after its row came back")
                                                     : QStringLiteral("division by zero")))
                << e.description.toStdString();
            EXPECT_TRUE(rs.hasPendingChanges());
            EXPECT_FALSE(rs.writeRefused());
            EXPECT_EQ(stored(QStringLiteral("SELECT qty FROM Pair ORDER BY b")).join(u','), QStringLiteral("10,20"));
        }
}

// Another client holds the row: the write waits for it and then succeeds,
// or, held past the command time-out, fails with the edits kept.
TEST_F(AdoPostgres, AWriteWaitsForARowHeldUpToTheCommandTimeout)
{
    for (const bool viaOdbc : {false, true})
        for (const int heldMs : {300, 2500}) {
            SCOPED_TRACE(std::string(viaOdbc ? "ODBC" : "PostgreSQL") + (heldMs > 1000 ? ", past the time-out" : ""));
            Connection ours;
            ours.commandTimeout = 1;
            ASSERT_FALSE(ours.open(viaOdbc ? odbcConnectionString() : connectionString()));
            Recordset rs;
            ASSERT_FALSE(rs.open(ours, QStringLiteral("[Recipes]"), CmdTable));
            const int qty = rs.fieldIndex(QStringLiteral("Qty"));
            const int row = rowOfId(rs, 1);
            // Qty is 90 + heldMs/100, so 93 for the 300 ms hold and 115 for the 2500 ms hold; the
            // stored value tells which write landed.
            ASSERT_FALSE(rs.setValue(row, qty, 90 + heldMs / 100));
            const HeldWrite w = writeWhileAnotherClientHolds(
                QStringLiteral("QPSQL"),
                [&](QSqlDatabase& db) {
                    db.setHostName(QStringLiteral("127.0.0.1"));
                    db.setPort(server->port());
                    db.setUserName(server->user());
                    db.setDatabaseName(server->database());
                },
                {QStringLiteral("BEGIN"), QStringLiteral("UPDATE Recipes SET Name = 'held' WHERE Id = 1")}, heldMs,
                [&] { return rs.updateBatch(); });
            ASSERT_TRUE(w.held);
            const Error& e = w.error;
            // Past the one-second time-out the write gives up and keeps its edit, and only the
            // other client's name change is stored, giving 10held.
            if (heldMs > 1000) {
                EXPECT_EQ(e.number, err::QueryTimeout);
                EXPECT_EQ(e.description, QStringLiteral("Query timeout expired"));
                EXPECT_TRUE(rs.hasPendingChanges());
                EXPECT_EQ(rs.text(row, qty), QString::number(90 + heldMs / 100));
            } else {
                EXPECT_FALSE(e) << e.description.toStdString();
                EXPECT_FALSE(rs.hasPendingChanges());
            }
            EXPECT_EQ(stored(QStringLiteral("SELECT qty || name FROM recipes WHERE id = 1")),
                      QStringList{heldMs > 1000 ? QStringLiteral("10held") : QStringLiteral("93held")});
            // Row 1 is restored for the next pass.
            ASSERT_TRUE(recipedb::exec(QStringLiteral("QPSQL"), server->database(),
                                       {QStringLiteral("UPDATE recipes SET qty = 10, name = 'Bread' WHERE id = 1")},
                                       QStringLiteral("127.0.0.1"), server->port(), server->user()));
        }
}

TEST_F(AdoPostgres, AStatementPastTheCommandTimeoutIsCut)
{
    Connection quick;
    quick.commandTimeout = 1;
    ASSERT_FALSE(quick.open(connectionString()));
    Recordset rs;
    const Error e = rs.open(quick, QStringLiteral("SELECT pg_sleep(5)"), CmdText);
    EXPECT_EQ(e.number, err::QueryTimeout);
    EXPECT_EQ(e.description, QStringLiteral("Query timeout expired"));
    // The fixture's connection uses the default time-out, so a 1.2-second statement completes.
    EXPECT_FALSE(rs.open(connection, QStringLiteral("SELECT pg_sleep(1.2)"), CmdText)) << "30 s by default";
}

TEST_F(AdoPostgres, ALostServerIsReportedNotAsAMissingName)
{
    QSqlQuery q(connection.database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT pg_backend_pid()")) && q.next());
    const QString pid = q.value(0).toString();
    q.finish();
    // A second connection ends our session's backend; the next open must report the lost
    // connection as Unspecified, not as a missing table.
    ASSERT_EQ(stored(QStringLiteral("SELECT pg_terminate_backend(%1, 5000)").arg(pid)), QStringList{"true"});
    Recordset rs;
    const Error e = rs.open(connection, QStringLiteral("[Recipes]"), CmdTable);
    EXPECT_EQ(e.number, err::Unspecified);
    EXPECT_FALSE(e.description.startsWith(QStringLiteral("Invalid object name"))) << e.description.toStdString();
}

// Natively and through ODBC alike.
TEST_F(AdoPostgres, AConnectionLostToARestartIsOpenedAgainBeforeTheNextCommand)
{
    auto other = [&](const QStringList& sql) {
        return recipedb::exec(QStringLiteral("QPSQL"), server->database(), sql, QStringLiteral("127.0.0.1"),
                              server->port(), server->user());
    };
    for (const bool viaOdbc : {false, true}) {
        SCOPED_TRACE(viaOdbc ? "ODBC" : "PostgreSQL");
        DataControl dc;
        dc.setConnectionString(viaOdbc ? odbcConnectionString() : connectionString());
        dc.setCommandType(CmdTable);
        dc.setRecordSource(QStringLiteral("[Recipes]"));
        ASSERT_FALSE(dc.refresh());
        Recordset& rs = *dc.recordset();
        ASSERT_FALSE(rs.setSort(QStringLiteral("[Id]")));
        ASSERT_FALSE(rs.setValue(0, 2, 31));
        rs.setCurrentRow(0);

        // Down: the open that was tried is the error, and the edit waits.
        ASSERT_TRUE(server->stop());
        // With the server stopped, both kinds of write fail with a message about connecting, not
        // as a refused row.
        for (const bool batch : {false, true}) {
            const Error e = batch ? rs.updateBatch() : rs.update();
            EXPECT_NE(e.number, 0);
            EXPECT_NE(e.number, err::RowNotFound);
            EXPECT_TRUE(e.description.contains(QStringLiteral("connect"), Qt::CaseInsensitive))
                << e.description.toStdString();
        }
        // requery(true) fails as well, and the edit of 31 stays pending and shown.
        EXPECT_EQ(rs.requery(true).number, err::Unspecified);
        EXPECT_TRUE(rs.hasPendingChanges());
        EXPECT_EQ(rs.text(0, 2), QStringLiteral("31"));

        // Up again: the same recordset writes its edit.
        ASSERT_TRUE(server->start());
        // After the restart, the same recordset connects again and writes its pending edit.
        const Error up = rs.update();
        ASSERT_FALSE(up) << up.description.toStdString();
        EXPECT_EQ(stored(QStringLiteral("SELECT qty FROM recipes WHERE id = 1")), QStringList{"31"});

        // A requery and a batch after the connection was cut again.
        auto cut = [&] {
            // Ends our current backend through another connection, cutting the connection while
            // the server keeps running.
            QSqlQuery q(dc.connection().database());
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT pg_backend_pid()")) && q.next());
            ASSERT_EQ(stored(QStringLiteral("SELECT pg_terminate_backend(%1, 5000)").arg(q.value(0).toString())),
                      QStringList{"true"});
        };
        ASSERT_TRUE(other({QStringLiteral("UPDATE recipes SET qty = 5 WHERE id = 2")}));
        cut();
        // requery connects again after the cut and shows the other client's 5.
        ASSERT_FALSE(rs.requery());
        EXPECT_EQ(rs.text(1, 2), QStringLiteral("5"));
        ASSERT_FALSE(rs.setValue(2, 2, 8));
        cut();
        // A batch after a cut connects again and writes the 8 for Id 3.
        ASSERT_FALSE(rs.updateBatch());
        EXPECT_EQ(stored(QStringLiteral("SELECT qty FROM recipes ORDER BY id")).join(u','),
                  QStringLiteral("31,5,8,25,12"));
        cut();
        EXPECT_FALSE(dc.refresh()) << "opening the source again reconnects too";
        EXPECT_EQ(dc.recordset()->recordCount(), 5);

        // The server restarted between our read and our write: the write
        // compares as ever, and the rows fetched again show what it holds.
        Recordset& read = *dc.recordset();
        ASSERT_FALSE(read.setSort(QStringLiteral("[Id]")));
        ASSERT_FALSE(read.setValue(3, 2, 26));
        // The restart falls between our read and our write; the other client then sets Id 4 to 24,
        // so our 26 is refused and kept pending.
        ASSERT_TRUE(server->stop() && server->start());
        ASSERT_TRUE(other({QStringLiteral("UPDATE recipes SET qty = 24 WHERE id = 4")}));
        EXPECT_EQ(read.updateBatch().number, err::RowNotFound);
        EXPECT_TRUE(read.hasPendingChanges());
        // requery(true) drops the edit and shows 24.
        ASSERT_FALSE(read.requery(true));
        EXPECT_EQ(read.text(3, 2), QStringLiteral("24"));
        ASSERT_FALSE(read.setValue(4, 2, 13));
        ASSERT_TRUE(server->stop() && server->start());
        const Error written = read.updateBatch();
        EXPECT_FALSE(written) << written.description.toStdString();
        ASSERT_TRUE(server->stop() && server->start());
        ASSERT_TRUE(other({QStringLiteral("UPDATE recipes SET qty = 14 WHERE id = 5")}));
        // A requery after a restart shows the other client's 14.
        ASSERT_FALSE(read.requery());
        EXPECT_EQ(read.text(4, 2), QStringLiteral("14"));
        EXPECT_EQ(stored(QStringLiteral("SELECT qty FROM recipes ORDER BY id")).join(u','),
                  QStringLiteral("31,5,8,24,14"));

        // A write that loses its connection while under way is not tried again.
        ASSERT_TRUE(other(
            {QStringLiteral("DROP SEQUENCE IF EXISTS attempts"), QStringLiteral("CREATE SEQUENCE attempts"),
             QStringLiteral("CREATE OR REPLACE FUNCTION cut_off() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                            "PERFORM nextval('attempts'); PERFORM pg_terminate_backend(pg_backend_pid()); "
                            "PERFORM pg_sleep(5); RETURN NEW; END $$"),
             QStringLiteral("CREATE TRIGGER cut_off BEFORE UPDATE ON recipes FOR EACH ROW EXECUTE FUNCTION cut_off()")}));
        // The BEFORE UPDATE trigger counts each attempt in a sequence and then ends its own
        // backend, so the update loses its connection part way through.
        Recordset& again = *dc.recordset();
        ASSERT_FALSE(again.setValue(0, 2, 1));
        again.setCurrentRow(0);
        EXPECT_NE(again.update().number, 0);
        EXPECT_TRUE(again.hasPendingChanges());
        // A last_value of 1 shows the update ran once and was not tried again after its connection
        // dropped.
        EXPECT_EQ(stored(QStringLiteral("SELECT last_value FROM attempts")), QStringList{"1"});
        // Drops the trigger and puts back all five quantities, so the ODBC pass starts from the
        // same data.
        ASSERT_TRUE(other({QStringLiteral("DROP TRIGGER cut_off ON recipes"),
                           QStringLiteral("UPDATE recipes SET qty = v.q FROM (VALUES (1, 10), (2, 4), (3, 7), (4, 25), "
                                          "(5, 12)) AS v(i, q) WHERE id = v.i")}));
    }
}


