/*
 * A data-grid widget bound to a DataControl. GridView, a QTableView, shows a RecordsetModel, and
 * GridDelegate gives it line-edit editors. DataGrid keeps the column list (data field, caption,
 * visibility) and pushes it into the model, and it relays keys and mouse events as signals with
 * Windows-style key codes and button and shift bit masks. An edit goes from the editor through
 * setModelData to acceptEdit, which writes through the Recordset or refuses. A refusal sets
 * m_keepEditor, so the following closeEditor leaves the editor open. Row numbers in row(),
 * setRow() and rowBookmark() count from the first visible row.
 */
#include "DataGrid.h"

#include "DataControl.h"
#include "FieldValue.h"
#include "Recordset.h"
#include "RecordsetModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace ado {
namespace {

// Windows virtual-key codes, as the grid's key notification gives them.
int virtualKey(int qtKey)
{
    // Qt's codes for A–Z and 0–9 are their ASCII values, the same as the virtual keys.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    // Function keys are consecutive from 112: Key_F3 gives 112 + 2 = 114.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    // Any other key passes only the low byte of its Qt code.
    default: return qtKey & 0xFF;
    }
}

int shiftState(Qt::KeyboardModifiers m)
{
    // Shift is bit 1, Ctrl bit 2 and Alt bit 4, so Shift+Alt gives 5.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

int mouseButtons(Qt::MouseButtons b)
{
    // Left is 1, right 2 and middle 4. Press and release pass only the button that changed; a move
    // passes all buttons held.
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

} // namespace

class GridView : public QTableView {
public:
    // Double-click is not an edit trigger; it only raises doubleClicked. Scrolling per item makes
    // the scroll-bar units rows and columns, which DataGrid::scroll relies on.
    explicit GridView(DataGrid* grid) : QTableView(grid), m_grid(grid)
    {
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setSelectionBehavior(QAbstractItemView::SelectItems);
        setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
        setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
        setMouseTracking(true);
        // Tab and Shift+Tab go on to the page's next or previous control;
        // the arrows move between cells.
        setTabKeyNavigation(false);
        // The row height is the font height plus 6, the same rule setCellFont applies.
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
        // A header click sorts through the owner; it selects nothing here.
        disconnect(horizontalHeader(), SIGNAL(sectionPressed(int)), this, SLOT(selectColumn(int)));
        disconnect(horizontalHeader(), SIGNAL(sectionEntered(int)), this, SLOT(_q_selectColumn(int)));
    }

    // The open editor. QPointer clears it if the editor is deleted; null means no cell is being
    // edited.
    QPointer<QLineEdit> m_editor;
    // The cell the editor belongs to, kept valid across row changes in the model.
    QPersistentModelIndex m_editIndex;
    // Set by GridDelegate::setModelData when acceptEdit refuses, and consumed by the next
    // closeEditor.
    bool m_keepEditor = false;

    // Leaves the cell as focus leaving it would; false when the value was refused.
    bool leaveEditor()
    {
        QLineEdit* editor = m_editor;
        if (!editor)
            return true;
        // commitData runs the delegate's setModelData and so acceptEdit. The refusal flag must be
        // read before closeEditor, which clears it.
        commitData(editor);
        const bool refused = m_keepEditor;
        closeEditor(editor, QAbstractItemDelegate::NoHint);
        return !refused;
    }

    // Tab or Shift+Tab in the open editor: the cell is left as with Enter,
    // then the focus goes on unless the value was refused.
    void tabOut(bool next)
    {
        if (leaveEditor())
            focusNextPrevChild(next);
    }

    void cancelEditor()
    {
        if (QLineEdit* editor = m_editor)
            closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    }

protected:
    // The delegate commits before it closes, so a refusal set in setModelData is already visible
    // here. If a click moved the current cell, it is moved back to the edited cell.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        if (m_keepEditor) {
            // A refused value keeps the cell in edit mode, as the operator left it.
            m_keepEditor = false;
            if (m_editIndex.isValid() && currentIndex() != QModelIndex(m_editIndex))
                selectionModel()->setCurrentIndex(m_editIndex, QItemSelectionModel::NoUpdate);
            editor->setFocus();
            return;
        }
        QTableView::closeEditor(editor, hint);
        if (editor == m_editor)
            m_editor.clear();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        // keyDown fires for every key, including the ones the grid handles itself below.
        emit m_grid->keyDown(virtualKey(event->key()), shiftState(event->modifiers()));
        // Delete outside editing deletes whole selected rows. Without such a selection it opens
        // the current cell and empties it, as if the operator erased the text. The value is
        // written only when the editor is left. change is emitted by hand because clear() does not
        // raise textEdited.
        if (event->key() == Qt::Key_Delete && state() != EditingState && event->modifiers() == Qt::NoModifier) {
            if (!m_grid->selectedRows().empty()) {
                m_grid->deleteSelectedRows();
            } else if (currentIndex().isValid()) {
                m_grid->beginEdit();
                if (m_editor) {
                    m_editor->clear();
                    emit m_grid->change();
                }
            }
            return;
        }
        QTableView::keyPressEvent(event);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // The base handles the press first, so the current cell has already moved when mouseDown
        // handlers read it.
        QTableView::mousePressEvent(event);
        relay(&DataGrid::mouseDown, event, mouseButtons(event->button()));
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        QTableView::mouseMoveEvent(event);
        relay(&DataGrid::mouseMove, event, mouseButtons(event->buttons()));
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QTableView::mouseReleaseEvent(event);
        relay(&DataGrid::mouseUp, event, mouseButtons(event->button()));
        // clicked follows mouseUp on every release.
        emit m_grid->clicked();
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        QTableView::mouseDoubleClickEvent(event);
        emit m_grid->doubleClicked();
    }

private:
    void relay(void (DataGrid::*signal)(int, int, int, int), QMouseEvent* event, int buttons)
    {
        // Positions are given in DataGrid coordinates, so they include the caption label above the
        // view.
        const QPoint p = viewport()->mapTo(m_grid, event->position().toPoint());
        emit(m_grid->*signal)(buttons, shiftState(event->modifiers()), p.x(), p.y());
    }

    DataGrid* m_grid;
};

class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(DataGrid* grid, GridView* view) : QStyledItemDelegate(view), m_grid(grid), m_view(view) {}

    // The editor and its cell are recorded in the view. Only typing (textEdited) signals change;
    // text set by the program does not.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        QObject::connect(editor, &QLineEdit::textEdited, m_grid, &DataGrid::change);
        m_view->m_editor = editor;
        m_view->m_editIndex = index;
        return editor;
    }

    // Nothing is written to the model here; acceptEdit writes to the recordset. Editors that are
    // not line edits are ignored.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        const auto* line = qobject_cast<QLineEdit*>(editor);
        if (line && !m_grid->acceptEdit(index.row(), index.column(), line->text()))
            m_view->m_keepEditor = true;
    }

protected:
    // This filter sits on the editor. Tab is taken here so that the focus leaves the grid, rather
    // than the delegate moving to the next cell. Returning true consumes the key.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            emit m_grid->keyDown(virtualKey(key->key()), shiftState(key->modifiers()));
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
                // With Ctrl or Alt the key is the editor's like any other.
                if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                    return false;
                // Backtab, or Tab with Shift, moves the focus back.
                m_view->tabOut(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    DataGrid* m_grid;
    GridView* m_view;
};

DataGrid::DataGrid(QWidget* parent)
    : QFrame(parent), m_model(std::make_unique<RecordsetModel>())
{
    setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_caption = new QLabel(this);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->hide();
    layout->addWidget(m_caption);
    m_view = new GridView(this);
    m_view->setModel(m_model.get());
    m_view->setItemDelegate(new GridDelegate(this, m_view));
    layout->addWidget(m_view);
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::headClick);
    connect(m_view->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &DataGrid::doubleClicked);
    // A new sort, filter or fetch keeps the current cell where it was (its
    // row clamped to the rows there are).
    connect(m_model.get(), &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        const QModelIndex current = m_view->currentIndex();
        // Stored as (column, row), or (-1, -1) when no cell is current.
        m_currentBeforeReset = current.isValid() ? QPoint(current.column(), current.row()) : QPoint(-1, -1);
    });
    connect(m_model.get(), &QAbstractItemModel::modelReset, this, [this] {
        const QPoint cell = m_currentBeforeReset;
        // Current at row 40 with 10 rows after a filter gives row 9. A column that no longer
        // exists, or an empty model, leaves no current cell.
        if (cell.x() < 0 || cell.x() >= m_model->columnCount() || m_model->rowCount() == 0)
            return;
        const QModelIndex index = m_model->index(std::min(cell.y(), m_model->rowCount() - 1), cell.x());
        m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    });
    // These filters act only while m_dragging is set, in eventFilter.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    m_view->horizontalHeader()->viewport()->installEventFilter(this);
    connect(m_view->verticalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::clicked);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (Recordset* rs = recordset())
                    rs->setCurrentRow(current.isValid() ? current.row() : -1);
            });
    applyPalette();
}

DataGrid::~DataGrid()
{
    // Deleting the view first keeps it from touching the model after m_model is destroyed.
    delete m_view;   // before the model it shows
    m_view = nullptr;
}

QTableView* DataGrid::view() const { return m_view; }

DataControl* DataGrid::dataSource() const { return m_source; }

Recordset* DataGrid::recordset() const
{
    return m_source ? m_source->recordset() : nullptr;
}

void DataGrid::setDataSource(DataControl* source)
{
    // Every signal from the old source to this grid is dropped. Then the grid rebinds at once,
    // also when the source is null.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source)
        connect(m_source, &DataControl::recordsetReplaced, this, &DataGrid::onRecordsetReplaced);
    onRecordsetReplaced();
}

void DataGrid::onRecordsetReplaced()
{
    m_model->setRecordset(recordset());
    // With held fields the column layout survives the new recordset and is only matched to it
    // again by field name.
    if (!m_holdFields)
        m_columns.clear();
    rebind();
}

void DataGrid::rebind()
{
    Recordset* rs = recordset();
    if (!m_holdFields && rs) {
        m_columns.clear();
        // One visible column per field, with the field name as its caption.
        for (const Field& f : rs->fields())
            m_columns.push_back({f.name, f.name, true});
    }
    m_model->setNewRecordRow(m_allowAddNew);
    pushColumns();
}

void DataGrid::pushColumns()
{
    Recordset* rs = recordset();
    std::vector<int> fields;
    QStringList captions;
    for (const Column& c : m_columns) {
        // Each column finds its field by name; -1 when there is no recordset or no such field.
        fields.push_back(rs ? rs->fieldIndex(c.dataField) : -1);
        captions << c.caption;
    }
    m_model->setColumns(fields, captions);
    // Hidden state is reapplied to the view after the model gets its new column list.
    for (int i = 0; i < columnCount(); ++i)
        m_view->setColumnHidden(i, !m_columns[size_t(i)].visible);
}

void DataGrid::refresh()
{
    // Only repaints; nothing is read again from the recordset.
    m_view->viewport()->update();
    m_view->horizontalHeader()->viewport()->update();
}

QString DataGrid::columnDataField(int col) const
{
    return col >= 0 && col < columnCount() ? m_columns[size_t(col)].dataField : QString();
}

void DataGrid::setColumnDataField(int col, const QString& field)
{
    // An out-of-range column is ignored, as in every column setter here.
    if (col < 0 || col >= columnCount())
        return;
    m_columns[size_t(col)].dataField = field;
    pushColumns();
}

QString DataGrid::columnCaption(int col) const
{
    return col >= 0 && col < columnCount() ? m_columns[size_t(col)].caption : QString();
}

void DataGrid::setColumnCaption(int col, const QString& caption)
{
    if (col < 0 || col >= columnCount())
        return;
    m_columns[size_t(col)].caption = caption;
    pushColumns();
}

bool DataGrid::isColumnVisible(int col) const
{
    return col >= 0 && col < columnCount() && m_columns[size_t(col)].visible;
}

void DataGrid::setColumnVisible(int col, bool visible)
{
    if (col < 0 || col >= columnCount())
        return;
    m_columns[size_t(col)].visible = visible;
    // Visibility concerns only the view, so no push to the model is needed.
    m_view->setColumnHidden(col, !visible);
}

int DataGrid::columnWidth(int col) const
{
    return m_view->columnWidth(col);
}

int DataGrid::firstRow() const
{
    // Row 0 when the view shows no rows (rowAt gives -1).
    const int r = m_view->rowAt(0);
    return r < 0 ? 0 : r;
}

int DataGrid::leftCol() const
{
    const int c = m_view->columnAt(0);
    return c < 0 ? 0 : c;
}

int DataGrid::row() const
{
    const QModelIndex current = m_view->currentIndex();
    // Current row 25 with row 20 at the top gives 5. A current row above the top gives a negative
    // number.
    return current.isValid() ? current.row() - firstRow() : -1;
}

void DataGrid::setRow(int row)
{
    // setRow(3) with row 20 at the top goes to row 23, in the current column or column 0. A row
    // that does not exist is ignored.
    const int absolute = firstRow() + row;
    const int column = qMax(0, m_view->currentIndex().column());
    const QModelIndex index = m_model->index(absolute, column);
    if (index.isValid())
        m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

int DataGrid::col() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.column() : -1;
}

void DataGrid::setCol(int col)
{
    // Keeps the current row, or uses row 0 when there is none.
    const int row = qMax(0, m_view->currentIndex().row());
    const QModelIndex index = m_model->index(row, col);
    if (index.isValid())
        m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

bool DataGrid::isEditing() const
{
    return m_view->m_editor != nullptr;
}

QLineEdit* DataGrid::editor() const
{
    return m_view->m_editor;
}

QModelIndex DataGrid::editIndex() const
{
    // The cell being edited; otherwise the current cell.
    if (m_view->m_editor && m_view->m_editIndex.isValid())
        return m_view->m_editIndex;
    return m_view->currentIndex();
}

QString DataGrid::text() const
{
    // The editor's text counts only while it edits the current cell; otherwise the text is the
    // displayed value.
    if (m_view->m_editor && m_view->m_editIndex == m_view->currentIndex())
        return m_view->m_editor->text();
    return m_model->data(m_view->currentIndex(), Qt::DisplayRole).toString();
}

QString DataGrid::columnText(int col) const
{
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid())
        return QString();
    return m_model->data(m_model->index(current.row(), col), Qt::DisplayRole).toString();
}

void DataGrid::setText(const QString& text)
{
    // Opens the current cell if no editor is open. Without a current cell nothing happens. The
    // text is written only when the editor is left.
    if (!m_view->m_editor)
        beginEdit();
    if (m_view->m_editor)
        m_view->m_editor->setText(text);
}

int DataGrid::visibleRows() const
{
    const int records = m_model->recordCount();
    const int first = m_view->rowAt(0);
    // Only record rows count, not the new-record row. With row 10 at the top, row 24 at the bottom
    // edge and 20 records, last is clamped to 19, giving 10.
    if (first < 0 || first >= records)
        return 0;
    int last = m_view->rowAt(m_view->viewport()->height() - 1);
    if (last < 0 || last >= records)
        last = records - 1;
    return last - first + 1;
}

int DataGrid::visibleCols() const
{
    const int first = m_view->columnAt(0);
    if (first < 0)
        return 0;
    int last = m_view->columnAt(m_view->viewport()->width() - 1);
    // Past the last column columnAt gives -1, so the count runs to the last column. Hidden columns
    // in between are not counted.
    if (last < 0)
        last = columnCount() - 1;
    int count = 0;
    for (int c = first; c <= last; ++c)
        if (!m_view->isColumnHidden(c))
            ++count;
    return count;
}

int DataGrid::approxCount() const { return m_model->recordCount(); }

int DataGrid::rowBookmark(int visibleRow) const
{
    const int absolute = firstRow() + visibleRow;
    // The bookmark is the absolute row number; -1 for a negative row or one past the records.
    return visibleRow >= 0 && absolute < m_model->recordCount() ? absolute : -1;
}

void DataGrid::scroll(int cols, int rows)
{
    QScrollBar* v = m_view->verticalScrollBar();
    v->setValue(v->value() + rows);
    QScrollBar* h = m_view->horizontalScrollBar();
    h->setValue(h->value() + cols);
}

void DataGrid::setSelectedColumns(int startCol, int endCol)
{
    m_selStartCol = startCol;
    m_selEndCol = endCol;
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event)
{
    // Outside a drag the events pass on untouched.
    if (!m_dragging)
        return QFrame::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Escape ends the drag without a drop.
        m_dragging = false;
        return true;
    }
    // The release from the view, its viewport or the header viewport ends the drag. It is consumed
    // so that the view does not act on it, and dragDrop gets the point in DataGrid coordinates.
    if (event->type() == QEvent::MouseButtonRelease) {
        m_dragging = false;
        auto* widget = static_cast<QWidget*>(watched);
        const QPoint p = widget->mapTo(this, static_cast<QMouseEvent*>(event)->position().toPoint());
        emit dragDrop(p.x(), p.y());
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

int DataGrid::colContaining(int x) const
{
    // x is in DataGrid coordinates; the result is -1 where no column lies.
    const QPoint p = m_view->viewport()->mapFrom(this, QPoint(x, 0));
    return m_view->columnAt(p.x());
}

std::vector<int> DataGrid::selectedRows() const
{
    std::vector<int> rows;
    // Only rows selected across all columns count. The new-record row is left out, and the rows
    // come back in ascending order.
    for (const QModelIndex& index : m_view->selectionModel()->selectedRows())
        if (index.row() < m_model->recordCount())
            rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void DataGrid::clearSelectedRows()
{
    m_view->selectionModel()->clearSelection();
}

void DataGrid::addSelectedRow(int absoluteRow)
{
    const QModelIndex index = m_model->index(absoluteRow, 0);
    if (index.isValid())
        m_view->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

QString DataGrid::caption() const { return m_caption->text(); }

void DataGrid::setCaption(const QString& caption)
{
    m_caption->setText(caption);
    // An empty caption hides the label and gives its space to the grid.
    m_caption->setVisible(!caption.isEmpty());
}

void DataGrid::setBackColor(const QColor& color)
{
    m_backColor = color;
    applyPalette();
}

void DataGrid::setForeColor(const QColor& color)
{
    m_foreColor = color;
    applyPalette();
}

void DataGrid::applyPalette()
{
    // Only the cell area's background (Base) and text colour change; the headers keep theirs.
    QPalette p = m_view->palette();
    p.setColor(QPalette::Base, m_backColor);
    p.setColor(QPalette::Text, m_foreColor);
    m_view->setPalette(p);
}

void DataGrid::setCellFont(const QFont& font)
{
    m_view->setFont(font);
    // Row height follows the new font, as in the constructor.
    m_view->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 6);
}

void DataGrid::setHeadFont(const QFont& font)
{
    m_view->horizontalHeader()->setFont(font);
    m_caption->setFont(font);
}

void DataGrid::setAllowAddNew(bool allow)
{
    m_allowAddNew = allow;
    // Shows or removes the model's extra row for new records.
    m_model->setNewRecordRow(allow);
}

void DataGrid::beginEdit()
{
    const QModelIndex index = m_view->currentIndex();
    // Does nothing while an editor is open or when no cell is current. The delegate's createEditor
    // records the editor, which callers check afterwards.
    if (index.isValid() && !m_view->m_editor)
        m_view->edit(index);
}

bool DataGrid::commitEdit()
{
    // False when acceptEdit refused the value and the editor stayed open.
    return m_view->leaveEditor();
}

void DataGrid::cancelEdit()
{
    m_view->cancelEditor();
}

void DataGrid::raiseError(int number, const QString& description)
{
    // A handler of error() may set the response to 0 to suppress the message; otherwise the
    // message handler, if set, shows the description.
    int response = 1;
    emit error(number, &response);
    if (response != 0 && m_messageHandler)
        m_messageHandler(description);
}

// Returns false only for a refusal (canceled, or a value that does not fit), which keeps the
// editor open. A write that fails is reported but still returns true, so the editor closes.
bool DataGrid::acceptEdit(int row, int col, const QString& text)
{
    Recordset* rs = recordset();
    const int field = m_model->fieldOfColumn(col);
    // With no open recordset, or a column bound to no field, the text is accepted without writing.
    if (!rs || !rs->isOpen() || field < 0)
        return true;
    const bool newRecord = m_model->isNewRecordRow(row);
    if (!newRecord && (row < 0 || row >= rs->recordCount()))
        return true;
    const auto value = valueFromText(text, rs->field(field), newRecord ? QVariant() : rs->value(row, field));
    if (newRecord) {
        // Leaving the new-record row empty adds no record and raises no event.
        if (text.isEmpty())
            return true;
        bool cancel = false;
        emit beforeInsert(&cancel);
        if (cancel) {
            raiseError(Cancelled, QStringLiteral("Operation was canceled."));
            return false;
        }
        if (!value) {
            raiseError(InvalidData, QStringLiteral("The value does not fit the field's type."));
            return false;
        }
        // Every field starts as a null value of its own type; only the edited field is set.
        std::vector<QVariant> values;
        for (const Field& f : rs->fields())
            values.emplace_back(f.metaType);
        values[size_t(field)] = *value;
        if (const Error e = rs->addNew(values)) {
            raiseError(e.number, e.description);
            return true;
        }
        emit afterColUpdate(col);
        emit rowWritten();
        return true;
    }
    const QVariant old = rs->value(row, field);
    // Text equal to the shown value writes nothing and fires no event.
    if (text == displayText(old))
        return true;
    // The owner may refuse any change before its value is looked at.
    bool cancel = false;
    // The owner sees the old value and may cancel before the type check.
    emit beforeColUpdate(col, old, &cancel);
    if (cancel) {
        raiseError(Cancelled, QStringLiteral("Operation was canceled."));
        return false;
    }
    if (!value) {
        raiseError(InvalidData, QStringLiteral("The value does not fit the field's type."));
        return false;
    }
    if (const Error e = rs->setValue(row, field, *value)) {
        raiseError(e.number, e.description);
        return true;
    }
    emit afterColUpdate(col);
    emit rowWritten();
    return true;
}

void DataGrid::deleteSelectedRows()
{
    Recordset* rs = recordset();
    const std::vector<int> rows = selectedRows();
    // Needs a recordset, whole selected rows and m_allowDelete; beforeDelete may still cancel.
    if (!rs || rows.empty() || !m_allowDelete)
        return;
    bool cancel = false;
    emit beforeDelete(&cancel);
    if (cancel) {
        raiseError(Cancelled, QStringLiteral("Operation was canceled."));
        return;
    }
    clearSelectedRows();
    // Deleting from the highest row down keeps the lower indices valid: rows 2, 5 and 7 go as 7,
    // 5, 2. The first failure stops the loop, rows already deleted stay deleted, and rowWritten is
    // not emitted.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (const Error e = rs->deleteRecord(*it)) {
            raiseError(e.number, e.description);
            return;
        }
    }
    emit rowWritten();
}

} // namespace ado
