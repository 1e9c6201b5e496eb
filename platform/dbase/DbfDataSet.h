#pragma once
// A dBASE table as a filtered, read-only data set: what a window binds a grid
// to (the model is the data source) and walks record by record.
//
// The table is read whole on Open and released on Close. While Filtered is
// set, a record is visible when the OnFilterRecord handler accepts it; the
// handler gets the table and the record's index in file order (or
// OnFilterRecords tests them all at once). Rows of the model are the visible
// records; columns are the table's fields, or the fields chosen with
// setColumns.

#include "DbfTable.h"

#include <QAbstractTableModel>

#include <functional>
#include <vector>

namespace dbase {

class DbfDataSet : public QAbstractTableModel {
    Q_OBJECT
public:
    using FilterRecord = std::function<bool(const DbfTable& table, int record)>;

    explicit DbfDataSet(QObject* parent = nullptr);

    // Folder (Windows spelling) and file name of the table, used by Open.
    QString DatabaseName;
    QString TableName;
    FilterRecord OnFilterRecord;
    // When set, takes the place of OnFilterRecord: tests every record of the
    // table in one pass and appends the index of each visible one to
    // `visible`, in file order. For handlers that prepare their inputs once per
    // pass and walk the records in a tight loop.
    using FilterRecords = std::function<void(const DbfTable& table, std::vector<int>& visible)>;
    FilterRecords OnFilterRecords;

    // False when the table cannot be read; the data set then stays closed.
    bool Open();
    // Opens on a table already read (false when it is not open).
    bool Open(const DbfTable& table);
    void Close();
    bool Active() const { return table_.isOpen(); }
    const DbfTable& table() const { return table_; }

    bool Filtered() const { return filtered_; }
    void setFiltered(bool filtered);
    // Runs the filter again over every record (after the handler's inputs changed).
    void Refresh();

    // Field names shown as columns; empty = every field of the table.
    void setColumns(const QStringList& fieldNames);

    // Index in file order of visible row `row`, -1 when out of range.
    int recordAt(int row) const;
    int visibleCount() const { return int(visible_.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void rebuild();

    DbfTable table_;
    bool filtered_ = false;
    QStringList columnNames_;
    std::vector<int> columns_;   // field index per column
    std::vector<int> visible_;   // record index per row
};

} // namespace dbase
