/*
 * Shows DayEditorRows in a table view through a model that reads the global vector directly, so
 * the grid matches the rows only after refresh resets the model. Model row r is vector row r + 1,
 * so showRowAtTop, selectedRow and topRow all count grid rows from 1, where 1 is 00:00.
 */
#include "PrgEdit.h"

#include "Main1.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

TPrgEditForm* PrgEditForm = nullptr;
bool DayEditorModified = false;

// Rows 1..1440 of DayEditorRows, one per minute.
class DayEditorModel : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // A flat table: only the root has rows, and vector row 0 is not shown.
        return parent.isValid() ? 0 : DayEditorRowCount - 1;
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : 3;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const std::size_t row = std::size_t(index.row()) + 1;
        // Only display text is given, and a row past the vector's end shows nothing.
        if (role != Qt::DisplayRole || row >= DayEditorRows.size())
            return QVariant();
        const TaskRow& task = DayEditorRows[row];
        return index.column() == 0 ? task.time : index.column() == 1 ? task.title : task.fileName;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 2)
            return QVariant();
        return headers[section];
    }
    void reload()
    {
        // An empty reset makes every attached view query all rows and headers again.
        beginResetModel();
        endResetModel();
    }

    QString headers[3];
};

TPrgEditForm::TPrgEditForm()
    : PrgEditStringGrid(new QTableView(this))
    , Label2(new QLabel(this))
    , m_model(std::make_unique<DayEditorModel>())
{
    setObjectName(QStringLiteral("PrgEditForm"));
    resize(456, 431);
    Label2->setGeometry(8, 8, 440, 16);
    PrgEditStringGrid->setModel(m_model.get());
    PrgEditStringGrid->setGeometry(8, 28, 440, 395);
    PrgEditStringGrid->verticalHeader()->hide();
    // Rows are a fixed 18 pixels high with no row header.
    PrgEditStringGrid->verticalHeader()->setMinimumSectionSize(1);
    PrgEditStringGrid->verticalHeader()->setDefaultSectionSize(18);
    PrgEditStringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    PrgEditStringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
}

TPrgEditForm::~TPrgEditForm() = default;

void TPrgEditForm::setHeaders(const QString& time, const QString& title, const QString& file)
{
    m_model->headers[0] = time;
    m_model->headers[1] = title;
    m_model->headers[2] = file;
}

void TPrgEditForm::refresh()
{
    m_model->reload();
}

void TPrgEditForm::showRowAtTop(int row)
{
    if (row < 1 || row >= DayEditorRowCount)
        return;
    const QModelIndex index = m_model->index(row - 1, 0);
    PrgEditStringGrid->setCurrentIndex(index);
    PrgEditStringGrid->scrollTo(index, QAbstractItemView::PositionAtTop);
}

int TPrgEditForm::selectedRow() const
{
    const QModelIndex index = PrgEditStringGrid->currentIndex();
    // 0 means no row is current.
    return index.isValid() ? index.row() + 1 : 0;
}

int TPrgEditForm::topRow() const
{
    // The row at the view's top edge; with no rows, logicalIndexAt gives -1 and so 0 is returned.
    return PrgEditStringGrid->verticalHeader()->logicalIndexAt(0) + 1;
}
