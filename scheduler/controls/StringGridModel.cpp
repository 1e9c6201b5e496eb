/*
 * Keeps the grid's cells in a store indexed by grid row and column and shows them to the view with
 * every row shifted down by one, so the title row 0 never appears as a view row. Writes grow the
 * store as needed, and changing the row count leaves the store alone. Each edit emits dataChanged
 * only for the part that lies inside the shown range, and that range is what rowsChanged clamps
 * to.
 */
#include "StringGridModel.h"

#include "StringGrid.h"

#include <algorithm>

ImpGridModel::ImpGridModel(TImpStringgrid* grid)
    : QAbstractTableModel(grid), m_grid(grid)
{
}

int ImpGridModel::rowCount(const QModelIndex& parent) const
{
    // m_rows includes the title row, so a grid of 5 rows shows 4 view rows.
    return parent.isValid() ? 0 : m_rows - 1;
}

int ImpGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QVariant ImpGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // View row 0 reads grid row 1, and so on.
    return cell(index.column(), index.row() + 1);
}

Qt::ItemFlags ImpGridModel::flags(const QModelIndex& index) const
{
    // Fixed columns are drawn like titles and never take the current cell.
    if (!index.isValid() || index.column() < m_grid->FixedCols())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void ImpGridModel::setRows(int value)
{
    // At least the title row always exists, so the view's row count never goes below zero.
    value = std::max(value, 1);
    if (value > m_rows) {
        // View rows are grid rows minus one, so growing from 5 to 8 inserts view rows 4 to 6.
        beginInsertRows({}, m_rows - 1, value - 2);
        m_rows = value;
        endInsertRows();
    } else if (value < m_rows) {
        // Only the count shrinks: m_cells keeps the cells of the dropped rows, and they show again
        // when the count grows.
        beginRemoveRows({}, value - 1, m_rows - 2);
        m_rows = value;
        endRemoveRows();
    }
}

void ImpGridModel::setCols(int value)
{
    value = std::max(value, 1);
    if (value > m_cols) {
        beginInsertColumns({}, m_cols, value - 1);
        m_cols = value;
        endInsertColumns();
    } else if (value < m_cols) {
        beginRemoveColumns({}, value, m_cols - 1);
        m_cols = value;
        endRemoveColumns();
    }
}

QString ImpGridModel::cell(int col, int row) const
{
    if (row < 0 || row >= m_cells.size() || col < 0)
        return {};
    const QStringList& cells = m_cells[row];
    return col < cells.size() ? cells[col] : QString();
}

void ImpGridModel::setCell(int col, int row, const QString& text)
{
    if (row < 0 || col < 0)
        return;
    // Clearing a cell that already reads empty does not grow the store.
    if (text.isEmpty() && cell(col, row).isEmpty())
        return;
    ensureRows(row + 1);
    QStringList& cells = m_cells[row];
    while (cells.size() <= col)
        cells.append(QString());
    if (cells[col] == text)
        return;
    cells[col] = text;
    // Changes to the title row, or to cells past the row or column count, are stored without a
    // signal.
    if (row >= 1 && row < m_rows && col < m_cols)
        emit dataChanged(index(row - 1, col), index(row - 1, col));
}

QStringList ImpGridModel::rowCells(int row) const
{
    QStringList cells;
    cells.reserve(m_cols);
    for (int col = 0; col < m_cols; ++col)
        cells.append(cell(col, row));
    return cells;
}

void ImpGridModel::setRowCells(int row, const QStringList& cells)
{
    if (row < 0)
        return;
    ensureRows(row + 1);
    m_cells[row] = cells;
    rowsChanged(row, row);
}

void ImpGridModel::moveRow(int from, int to)
{
    if (from < 0 || to < 0 || from == to)
        return;
    ensureRows(std::max(from, to) + 1);
    m_cells.move(from, to);
    rowsChanged(std::min(from, to), std::max(from, to));
}

void ImpGridModel::insertEmptyRow(int at)
{
    if (at < 0)
        return;
    // Rows at or past the store's end already read as empty, so nothing is inserted for them.
    if (at < m_cells.size()) {
        m_cells.insert(at, QStringList());
        rowsChanged(at, m_rows - 1);
    }
}

void ImpGridModel::removeStoreRow(int at)
{
    if (at < 0 || at >= m_cells.size())
        return;
    m_cells.removeAt(at);
    rowsChanged(at, m_rows - 1);
}

void ImpGridModel::fixedColsChanged()
{
    // Flags depend on FixedCols, so every shown cell is refreshed.
    if (m_rows > 1)
        emit dataChanged(index(0, 0), index(m_rows - 2, m_cols - 1));
}

void ImpGridModel::ensureRows(int count)
{
    if (m_cells.size() < count)
        m_cells.resize(count);
}

void ImpGridModel::rowsChanged(int first, int last)
{
    // Clamps grid rows to the shown range 1..rows-1 and converts them to view rows: rowsChanged(0,
    // 10) with 5 rows signals view rows 0 to 3.
    first = std::max(first, 1);
    last = std::min(last, m_rows - 1);
    if (first <= last)
        emit dataChanged(index(first - 1, 0), index(last - 1, m_cols - 1));
}
