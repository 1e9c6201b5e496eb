#pragma once
// A client-side recordset, the stand-in for an ADO Recordset with a static
// client cursor. Opening fetches every row; record count, filter and sort then
// work on the rows held here. Edits are held as pending changes of their rows
// until Update (the current record) or UpdateBatch (all records, in one
// transaction) writes them with bound values; a failed write keeps them
// pending. Only a source that is one base table with a primary key accepts
// edits; Supports answers from that.
//
// Rows are addressed by their position in the current view (after filter
// and sort), 0-based.

#include "AdoError.h"
#include "Connection.h"
#include "FieldValue.h"
#include "RecordCriteria.h"
#include "ReadPlan.h"
#include "RowWriter.h"
#include "WritePlan.h"

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace ado {

enum CommandTypeEnum { CmdText = 1, CmdTable = 2, CmdStoredProc = 4, CmdUnknown = 8 };
enum EditModeEnum { EditNone = 0, EditInProgress = 1, EditAdd = 2, EditDelete = 4 };
enum ObjectStateEnum { StateClosed = 0, StateOpen = 1 };

// Cursor options asked through Supports.
namespace cursor {
constexpr quint32 HoldRecords = 0x100;
constexpr quint32 MovePrevious = 0x200;
constexpr quint32 AddNew = 0x1000400;
constexpr quint32 Delete = 0x1000800;
constexpr quint32 Update = 0x1008000;
constexpr quint32 Bookmark = 0x2000;
constexpr quint32 ApproxPosition = 0x4000;
constexpr quint32 UpdateBatch = 0x10000;
constexpr quint32 Resync = 0x20000;
constexpr quint32 Notify = 0x40000;
constexpr quint32 Find = 0x80000;
} // namespace cursor

class Recordset : public QObject {
    Q_OBJECT
public:
    explicit Recordset(QObject* parent = nullptr);
    ~Recordset() override;

    // source: a table name ("[Recipes]" or "Recipes"), a procedure call
    // ("[GetRecipe](5)") or SQL text, as commandType says (8: table or
    // procedure when the name is listed, else SQL text). Bracketed names must
    // be listed by the database, found without regard to case.
    Error open(Connection& connection, const QString& source, int commandType);
    void close();
    int state() const { return m_open ? StateOpen : StateClosed; }
    // Opening a source of more rows fails (err::OutOfMemory).
    qlonglong maxRecords() const { return m_maxRecords; }
    void setMaxRecords(qlonglong count) { m_maxRecords = count; }
    bool isOpen() const { return m_open; }

    int fieldCount() const { return int(m_fields.size()); }
    const Field& field(int index) const { return m_fields[size_t(index)]; }
    const std::vector<Field>& fields() const { return m_fields; }
    // The field of that exact name, else the one field whose name matches
    // without regard to case; -1 when none or several do.
    int fieldIndex(const QString& name) const;

    int recordCount() const { return int(m_view.size()); }
    const QVariant& value(int row, int field) const
    {
        return m_cells[size_t(m_view[size_t(row)]) * m_fields.size() + size_t(field)];
    }
    QString text(int row, int field) const { return displayText(value(row, field)); }

    int currentRow() const { return m_current; }
    void setCurrentRow(int row);
    int editMode() const;

    QString filter() const { return m_filterText; }
    Error setFilter(const QString& text);   // "" removes the filter
    QString sort() const { return m_sortText; }
    Error setSort(const QString& text);     // "" restores source order
    // Fetches the rows again, keeping filter and sort. Refused while changes
    // are pending, so that a refresh never drops unsaved edits, unless
    // dropPending asks to drop them (they are kept when the fetch fails).
    Error requery(bool dropPending = false);

    bool supports(quint32 options) const;
    bool isUpdatable() const { return m_updatable; }
    bool hasPendingChanges() const { return !m_pending.empty(); }
    // A write found its row changed or gone since it was read (err::RowNotFound);
    // cleared when the rows are fetched again.
    bool writeRefused() const { return m_refused; }

    Error setValue(int row, int field, const QVariant& value);
    // Appends a record with the given values (missing ones NULL); it becomes current.
    Error addNew(const std::vector<QVariant>& values);
    Error deleteRecord(int row);
    // Writes are optimistic: inside the write's transaction (SQLite, also
    // behind ODBC: the write lock taken first), an UPDATE or DELETE finds
    // its row by a locator read with it (SQLite: the rowid; PostgreSQL, also
    // behind ODBC: the key as the server writes it, the row held FOR UPDATE;
    // another ODBC server: the key as read, with the integers and booleans
    // read also in the write's condition), reads it again and compares the
    // key and the written fields (a DELETE: every field) with the values
    // first read (SQLite behind ODBC: as quote() gives them). Another
    // client's change, or a row gone, refuses the write (err::RowNotFound)
    // and nothing is written. Every written row is read back into its cells,
    // an added one by its locator where a trigger may have changed it; a
    // read-back that fails fails the write.
    // A connection found lost before a requery or a write is opened again once.
    Error update();        // writes the current record's pending change
    Error updateBatch();   // writes every pending change in one transaction

signals:
    void aboutToReset();
    void resetDone();
    // addNew puts one row at the end of the view (recordCount() - 1 after it).
    void aboutToAppend();
    void appended();
    void valueChanged(int row, int field);

private:
    enum class RowState : unsigned char { Unchanged, Modified, Added, Deleted, Gone };

    struct Target {
        QString schema;
        QString table;
        QString quoted;
    };

    Error fetch();
    void applyDeclaredTypes();
    // A value as the database keeps it, and a value read back as the field's type.
    QVariant storedValue(int field, const QVariant& value) const;
    QVariant typedValue(int field, const QVariant& value) const;
    void rebuildView();
    // The row written: its cells as read back (row: its place in the view, -1 none).
    void markWritten(int base, int row, const RowBack& back);
    const QVariant& cell(int base, int field) const
    {
        return m_cells[size_t(base) * m_fields.size() + size_t(field)];
    }
    Error notUpdatable() const;

    Connection* m_connection = nullptr;
    QSqlDatabase m_db;
    QString m_sql;
    QString m_countSql;   // for table sources: the size to reserve
    bool m_open = false;
    qlonglong m_maxRecords = 1000000;
    bool m_updatable = false;
    std::optional<Target> m_target;
    ReadPlan m_read;
    std::vector<int> m_keyFields;

    QHash<QString, QString> m_declared;      // SQLite: column -> declared type
    std::vector<QString> m_dateFormats;      // SQLite: the stored form of each date field

    // Finds, holds, checks, writes and reads back rows; keeps their locators.
    friend class RowWriter;
    RowWriter m_writer{*this};
    bool m_refused = false;

    std::vector<Field> m_fields;
    std::vector<QVariant> m_cells;           // row-major, one block per fetched or added row
    std::vector<RowState> m_states;
    std::unordered_map<int, std::vector<QVariant>> m_original;
    std::set<int> m_pending;                 // base rows, written in this order
    std::vector<int> m_view;                 // base row of each visible record
    int m_current = -1;

    QString m_filterText;
    std::optional<RecordFilter> m_filter;
    QString m_sortText;
    std::vector<SortKey> m_sort;
};

} // namespace ado
