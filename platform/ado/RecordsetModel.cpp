/*
 * Presents a Recordset's current view as a Qt table model for the data grid. Grid rows are the
 * records in view order, optionally followed by one new-record row, and each grid column shows the
 * field index that m_fields gives it. The recordset's signals are relayed: its reset pair becomes
 * a model reset, an append becomes a one-row insertion, and a value change becomes dataChanged on
 * each column showing that field. Both the display and the edit role return the recordset's
 * formatted text.
 */
#include "RecordsetModel.h"

#include "Recordset.h"

namespace ado {

RecordsetModel::RecordsetModel(QObject* parent) : QAbstractTableModel(parent) {}

// Returning early on the same pointer keeps connections from being made twice, which would deliver
// every signal twice; the swap is wrapped in a reset so views drop the old rows.
void RecordsetModel::setRecordset(Recordset* recordset)
{
    if (recordset == m_recordset)
        return;
    beginResetModel();
    if (m_recordset)
        disconnect(m_recordset, nullptr, this, nullptr);
    m_recordset = recordset;
    if (m_recordset) {
        // The recordset must emit aboutToReset and resetDone in pairs, since they drive
        // beginResetModel and endResetModel directly.
        connect(m_recordset, &Recordset::aboutToReset, this, &RecordsetModel::beginResetModel);
        connect(m_recordset, &Recordset::resetDone, this, &RecordsetModel::endResetModel);
        connect(m_recordset, &Recordset::aboutToAppend, this, &RecordsetModel::onAboutToAppend);
        connect(m_recordset, &Recordset::appended, this, &RecordsetModel::onAppended);
        connect(m_recordset, &Recordset::valueChanged, this, &RecordsetModel::onValueChanged);
    }
    endResetModel();
}

// A different column count means columns come or go, which needs a reset; with the same count only
// what each column shows changes, so all headers and all cells are signalled changed.
void RecordsetModel::setColumns(const std::vector<int>& fields, const QStringList& captions)
{
    if (fields.size() != m_fields.size()) {
        beginResetModel();
        m_fields = fields;
        m_captions = captions;
        endResetModel();
        return;
    }
    m_fields = fields;
    m_captions = captions;
    // With no columns, the last column index would be -1 and no valid index could be formed.
    if (!m_fields.empty()) {
        emit headerDataChanged(Qt::Horizontal, 0, int(m_fields.size()) - 1);
        emit dataChanged(index(0, 0), index(rowCount() - 1, int(m_fields.size()) - 1));
    }
}

// The row count changes by one either way, so views are reset.
void RecordsetModel::setNewRecordRow(bool shown)
{
    if (shown == m_newRecordRow)
        return;
    beginResetModel();
    m_newRecordRow = shown;
    endResetModel();
}

int RecordsetModel::recordCount() const
{
    return m_recordset ? m_recordset->recordCount() : 0;
}

// The new-record row is the one just past the last record: with 5 records, row 5.
bool RecordsetModel::isNewRecordRow(int row) const
{
    return m_newRecordRow && m_recordset && m_recordset->isOpen() && row == recordCount();
}

// Gives -1 both for a column out of range and for a column mapped to no field.
int RecordsetModel::fieldOfColumn(int column) const
{
    return column >= 0 && column < int(m_fields.size()) ? m_fields[size_t(column)] : -1;
}

// A missing or closed recordset shows no rows at all, not even the new-record row; 5 records with
// the new-record row shown give 6.
int RecordsetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_recordset || !m_recordset->isOpen())
        return 0;
    return recordCount() + (m_newRecordRow ? 1 : 0);
}

int RecordsetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

// The new-record row and unmapped columns fail these checks and show nothing.
QVariant RecordsetModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const int field = fieldOfColumn(index.column());
    if (field < 0 || index.row() >= recordCount() || field >= m_recordset->fieldCount())
        return {};
    return m_recordset->text(index.row(), field);
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // A column beyond the captions given has no header text.
    if (orientation == Qt::Horizontal)
        return section < m_captions.size() ? m_captions[section] : QVariant();
    return isNewRecordRow(section) ? QStringLiteral("*") : QString();
}

// Every valid cell is editable, the new-record row included, so an editor can open there before
// any record exists.
Qt::ItemFlags RecordsetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

// A record added is rows inserted, not a reset: the row below the records
// (the new-record row, when shown) becomes the record, so an editor open on
// it stays open, on the record added.
void RecordsetModel::onAboutToAppend()
{
    // With 5 records and the new-record row shown, row 6 is inserted; row 5 then shows the added
    // record and row 6 becomes the new-record row.
    beginInsertRows(QModelIndex(), rowCount(), rowCount());
}

// The added record sits where the new-record row was, outside the inserted range, so its cells are
// announced changed separately.
void RecordsetModel::onAppended()
{
    endInsertRows();
    const int added = recordCount() - 1;
    if (added >= 0 && !m_fields.empty())
        emit dataChanged(index(added, 0), index(added, int(m_fields.size()) - 1));
    // The "*" moves down a row, so the vertical headers from the added record to the last row
    // change; qMax keeps the start from going below 0.
    emit headerDataChanged(Qt::Vertical, qMax(0, added), rowCount() - 1);
}

// One field can be shown in several columns, so each matching column is signalled; a field not
// shown signals nothing.
void RecordsetModel::onValueChanged(int row, int field)
{
    for (size_t c = 0; c < m_fields.size(); ++c)
        if (m_fields[c] == field)
            emit dataChanged(index(row, int(c)), index(row, int(c)));
}

} // namespace ado
