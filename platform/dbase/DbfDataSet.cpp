/*
 * Presents a DbfTable as a flat Qt table model. rebuild() recomputes the map from columns to
 * fields and the map from rows to records. Each change to the table, the filter flag or the column
 * list runs it inside a model reset, so views re-read everything. When filtering is on, rows are
 * only the records that OnFilterRecords or OnFilterRecord keep.
 */
#include "DbfDataSet.h"

namespace dbase {

DbfDataSet::DbfDataSet(QObject* parent)
    : QAbstractTableModel(parent)
{
}

bool DbfDataSet::Open()
{
    return Open(DbfTable::open(DatabaseName, TableName));
}

bool DbfDataSet::Open(const DbfTable& table)
{
    // A table that failed to open leaves the current contents and the model untouched.
    if (!table.isOpen())
        return false;
    beginResetModel();
    table_ = table;
    rebuild();
    endResetModel();
    return true;
}

void DbfDataSet::Close()
{
    if (!Active())
        return;
    beginResetModel();
    table_ = DbfTable();
    // rebuild clears both maps first and stops there once Active() is false, so the model becomes
    // empty.
    rebuild();
    endResetModel();
}

void DbfDataSet::setFiltered(bool filtered)
{
    if (filtered == filtered_)
        return;
    filtered_ = filtered;
    Refresh();
}

void DbfDataSet::Refresh()
{
    beginResetModel();
    rebuild();
    endResetModel();
}

void DbfDataSet::setColumns(const QStringList& fieldNames)
{
    beginResetModel();
    columnNames_ = fieldNames;
    rebuild();
    endResetModel();
}

int DbfDataSet::recordAt(int row) const
{
    // A row outside the visible range gives -1.
    return row >= 0 && row < visibleCount() ? visible_[size_t(row)] : -1;
}

void DbfDataSet::rebuild()
{
    columns_.clear();
    visible_.clear();
    if (!Active())
        return;
    if (columnNames_.isEmpty()) {
        for (int f = 0; f < table_.fieldNames().size(); ++f)
            columns_.push_back(f);
    } else {
        for (const QString& name : columnNames_)
            columns_.push_back(table_.fieldIndex(name));
    }
    // Without the flag or a callback, row n is record n.
    if (!filtered_ || (!OnFilterRecord && !OnFilterRecords)) {
        visible_.resize(std::size_t(table_.recordCount()));
        for (int record = 0; record < table_.recordCount(); ++record)
            visible_[std::size_t(record)] = record;
        return;
    }
    if (OnFilterRecords) {
        // The bulk callback wins over the per-record one and receives the cleared vector to fill.
        OnFilterRecords(table_, visible_);
        return;
    }
    for (int record = 0; record < table_.recordCount(); ++record) {
        // The per-record callback is called once for each record, in record order.
        if (OnFilterRecord(table_, record))
            visible_.push_back(record);
    }
}

int DbfDataSet::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : visibleCount();
}

int DbfDataSet::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant DbfDataSet::data(const QModelIndex& index, int role) const
{
    // Only DisplayRole is served, and every cell shows the table's text for the mapped record and
    // field.
    if (role != Qt::DisplayRole || !index.isValid() || index.column() >= columnCount())
        return {};
    return table_.text(recordAt(index.row()), columns_[size_t(index.column())]);
}

QVariant DbfDataSet::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    const int field = columns_[size_t(section)];
    // QStringList::value gives an empty text for an index past the end.
    return field >= 0 ? table_.fieldNames().value(field) : QVariant();
}

} // namespace dbase
