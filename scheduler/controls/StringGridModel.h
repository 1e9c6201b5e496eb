#pragma once
// The cell store of TImpStringgrid, shown to its view as a table model.
//
// Cells are kept by grid row (row 0 is the title row) and column, in a store
// whose capacity is independent of the row count: rows at or past the row count
// keep their cells and can be read and moved like any other. The view sees grid
// rows 1..rows-1 as its rows 0..rows-2.

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

class TImpStringgrid;

class ImpGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ImpGridModel(TImpStringgrid* grid);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    void setRows(int value);
    void setCols(int value);

    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    // The cells of one row, one per column.
    QStringList rowCells(int row) const;
    void setRowCells(int row, const QStringList& cells);

    // Store operations on any row index, shown or not.
    void moveRow(int from, int to);
    void insertEmptyRow(int at);
    void removeStoreRow(int at);

    void fixedColsChanged();

private:
    void ensureRows(int count);
    void rowsChanged(int first, int last);

    TImpStringgrid* m_grid;
    QVector<QStringList> m_cells;
    int m_rows = 5;
    int m_cols = 5;
};
