#pragma once
// Table model over a recordset for the data grid. Column i of the grid shows
// the field its column mapping names; captions, the mapping and the
// new-record row are copied in by the grid, so data() reads nothing but the
// recordset's cell.

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

#include <vector>

namespace ado {

class Recordset;

class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordsetModel(QObject* parent = nullptr);

    void setRecordset(Recordset* recordset);
    Recordset* recordset() const { return m_recordset; }
    // One entry per grid column: the field index shown (-1 none) and its caption.
    void setColumns(const std::vector<int>& fields, const QStringList& captions);
    void setNewRecordRow(bool shown);
    bool isNewRecordRow(int row) const;
    int recordCount() const;
    int fieldOfColumn(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void onValueChanged(int row, int field);
    void onAboutToAppend();
    void onAppended();

    QPointer<Recordset> m_recordset;
    std::vector<int> m_fields;
    QStringList m_captions;
    bool m_newRecordRow = false;
};

} // namespace ado
