#pragma once
// The data grid bound to a data control: columns with data field, caption,
// visibility and width; the current cell (row relative to the top visible
// row, column, text); visible rows; selected rows (selected through the row
// headers); scrolling; a new-record row; and the editing notifications a
// control needs to watch and veto changes. Notifications with a cancel flag
// or a response are direct signals: handlers set the flag before the grid
// goes on. The grid shows its own error messages only through the message
// handler its owner sets.
//
// Geometry (column widths, mouse positions) is in pixels of the grid.

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QModelIndex>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QTableView;

namespace ado {

class DataControl;
class Recordset;
class RecordsetModel;
class GridView;

class DataGrid : public QFrame {
    Q_OBJECT
public:
    // Data errors the grid raises besides the recordset's own numbers.
    static constexpr int InvalidData = 7007;
    static constexpr int Cancelled = 16389;

    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    void setDataSource(DataControl* source);   // nullptr unbinds
    DataControl* dataSource() const;
    Recordset* recordset() const;

    // Columns.
    int columnCount() const { return int(m_columns.size()); }
    QString columnDataField(int col) const;
    void setColumnDataField(int col, const QString& field);
    QString columnCaption(int col) const;
    void setColumnCaption(int col, const QString& caption);
    bool isColumnVisible(int col) const;
    void setColumnVisible(int col, bool visible);
    int columnWidth(int col) const;
    // With fields held, a new recordset keeps the columns as they are.
    void setHoldFields(bool hold) { m_holdFields = hold; }
    bool holdFields() const { return m_holdFields; }
    void rebind();    // maps the columns to the recordset's fields again
    void refresh();

    // Current cell and rows.
    int row() const;          // relative to the top visible row; -1 none
    void setRow(int row);
    int col() const;          // -1 none
    void setCol(int col);
    QString text() const;     // the current cell's text, the editor's while editing
    QString columnText(int col) const;   // column col's text in the current row
    void setText(const QString& text);
    int firstRow() const;     // absolute index of the top visible row
    int leftCol() const;
    int visibleRows() const;
    int visibleCols() const;
    int approxCount() const;
    int rowBookmark(int visibleRow) const;   // absolute row of a visible row; -1 outside
    void scroll(int cols, int rows);
    int colContaining(int x) const;          // -1 outside every column
    bool isEditing() const;
    QLineEdit* editor() const;   // the open cell editor, or nullptr
    // The cell the open editor writes (absolute row); the current cell when
    // no editor is open.
    QModelIndex editIndex() const;

    // A manual drag: begun by the owner (from a double click); the next
    // button release over the grid or its header ends it as a drop, which
    // raises only dragDrop (no mouseUp, no clicked). Esc ends it without one.
    void beginDrag() { m_dragging = true; }
    bool dragging() const { return m_dragging; }
    // The selected column range; -1 when none.
    void setSelectedColumns(int startCol, int endCol);
    int selStartCol() const { return m_selStartCol; }
    int selEndCol() const { return m_selEndCol; }

    std::vector<int> selectedRows() const;   // absolute rows, ascending
    void clearSelectedRows();
    void addSelectedRow(int absoluteRow);

    // Appearance.
    QString caption() const;
    void setCaption(const QString& caption);
    QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor& color);
    QColor foreColor() const { return m_foreColor; }
    void setForeColor(const QColor& color);
    void setCellFont(const QFont& font);
    void setHeadFont(const QFont& font);

    bool allowAddNew() const { return m_allowAddNew; }
    void setAllowAddNew(bool allow);
    bool allowDelete() const { return m_allowDelete; }
    void setAllowDelete(bool allow) { m_allowDelete = allow; }

    void setMessageHandler(std::function<void(const QString&)> handler) { m_messageHandler = std::move(handler); }

    // Operator actions, also reached through keys and mouse.
    void beginEdit();                 // opens the editor on the current cell
    bool commitEdit();                // leaves the cell as the operator does; false when refused
    void cancelEdit();                // Esc: drops the editor's text
    void deleteSelectedRows();
    QTableView* view() const;

signals:
    void keyDown(int key, int shift);
    void change();                                           // the current cell's text changed
    void beforeColUpdate(int col, const QVariant& oldValue, bool* cancel);
    void afterColUpdate(int col);
    void rowWritten();                                       // a changed row went into the recordset
    void beforeDelete(bool* cancel);
    void beforeInsert(bool* cancel);
    void error(int dataError, int* response);                // response 0: no message of the grid
    void headClick(int col);
    void clicked();
    void doubleClicked();
    void mouseDown(int button, int shift, int x, int y);
    void mouseMove(int button, int shift, int x, int y);
    void mouseUp(int button, int shift, int x, int y);
    void dragDrop(int x, int y);

private:
    friend class GridView;
    friend class GridDelegate;

    struct Column {
        QString dataField;
        QString caption;
        bool visible = true;
    };

    void onRecordsetReplaced();
    void pushColumns();
    void raiseError(int number, const QString& description);
    // The editor's text for a cell: true when it may close.
    bool acceptEdit(int row, int col, const QString& text);
    void applyPalette();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPointer<DataControl> m_source;
    QLabel* m_caption = nullptr;
    GridView* m_view = nullptr;
    std::unique_ptr<RecordsetModel> m_model;
    std::vector<Column> m_columns;
    bool m_holdFields = false;
    bool m_dragging = false;
    QPoint m_currentBeforeReset{-1, -1};
    int m_selStartCol = -1;
    int m_selEndCol = -1;
    bool m_allowAddNew = true;
    bool m_allowDelete = true;
    QColor m_backColor = Qt::white;
    QColor m_foreColor = Qt::black;
    std::function<void(const QString&)> m_messageHandler;
};

} // namespace ado
