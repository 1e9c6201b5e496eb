#pragma once
// TImpStringgrid: the scheduler's string grid.
//
// A QTableView over a cell store of our own. The store has its own capacity:
// rows past RowCount() keep their cells (the filter hides rows there and brings
// them back by growing the row count again), and Cells() reads any row.
// Row 0 is the title row, drawn from the column objects' titles by the header;
// grid rows 1..RowCount()-1 are the view's rows 0..RowCount()-2.
//
// The grid owns its column objects (TImpColumn, which follow the grid's defaults
// until a value is assigned), its sort and search options and its one in-place
// editor (TImpGridInplaceEdit), which it places over the current cell itself.
// Events are std::function members named as the component names them.

#include <QColor>
#include <QFlags>
#include <QFont>
#include <QStringList>
#include <QTableView>

#include <functional>
#include <memory>
#include <vector>

class TImpStringgrid;
class TImpColumn;
class TImpGridInplaceEdit;
class ImpGridModel;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TImpColumnButtonStyle { cbsPicklist, cbsEllipsis, cbsNone };
enum TImeMode {
    imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha,
    imHira, imSKata, imKata, imChinese, imSHanguel, imHanguel
};

// One member per value a column may override.
enum TImpColumnValue {
    cvColor = 0x1, cvWidth = 0x2, cvFont = 0x4, cvAlignment = 0x8, cvReadOnly = 0x10,
    cvTitleColor = 0x20, cvTitleCaption = 0x40, cvTitleAlignment = 0x80, cvTitleFont = 0x100,
    cvImeMode = 0x200, cvImeName = 0x400
};
Q_DECLARE_FLAGS(TImpColumnValues, TImpColumnValue)
Q_DECLARE_OPERATORS_FOR_FLAGS(TImpColumnValues)

// The title of one column, drawn in row 0. Unassigned values follow the grid
// (colour) or the column (font).
class TImpColumnTitle {
public:
    explicit TImpColumnTitle(TImpColumn* column) : m_column(column) {}

    TAlignment Alignment() const;
    void setAlignment(TAlignment value);
    QString Caption() const;
    void setCaption(const QString& value);
    QColor Color() const;
    void setColor(const QColor& value);
    QFont Font() const;
    void setFont(const QFont& value);

    // Copies only what the source has assigned.
    void Assign(const TImpColumnTitle& source);
    void RestoreDefaults();

    // Whether a form would store the value (assigned and, but for the font, not the default).
    bool isAlignmentStored() const;
    bool isCaptionStored() const;
    bool isColorStored() const;
    bool isFontStored() const;

    QColor DefaultColor() const;

private:
    TImpColumn* m_column;
    QString m_caption;
    QFont m_font;
    QColor m_color;
    TAlignment m_alignment = taLeftJustify;
};

// Appearance and editor settings of one grid column.
class TImpColumn {
public:
    explicit TImpColumn(TImpStringgrid* grid);
    TImpColumn(const TImpColumn&) = delete;
    TImpColumn& operator=(const TImpColumn&) = delete;

    TImpStringgrid* Grid() const { return m_grid; }

    TAlignment Alignment() const;
    void setAlignment(TAlignment value);
    TImpColumnButtonStyle ButtonStyle() const { return m_buttonStyle; }
    void setButtonStyle(TImpColumnButtonStyle value) { m_buttonStyle = value; }
    QColor Color() const;
    void setColor(const QColor& value);
    uint DropDownRows() const { return m_dropDownRows; }
    void setDropDownRows(uint value) { m_dropDownRows = value; }
    QFont Font() const;
    void setFont(const QFont& value);
    TImeMode ImeMode() const;
    void setImeMode(TImeMode value);
    QString ImeName() const;
    void setImeName(const QString& value);
    QStringList PickList() const { return m_pickList; }
    void setPickList(const QStringList& value) { m_pickList = value; }
    bool ReadOnly() const;
    void setReadOnly(bool value);
    TImpColumnTitle& Title() { return m_title; }
    const TImpColumnTitle& Title() const { return m_title; }
    void setTitle(const TImpColumnTitle& value) { m_title.Assign(value); }
    int Width() const;
    void setWidth(int value);

    TImpColumnValues AssignedValues() const { return m_assigned; }

    void Assign(const TImpColumn& source);
    void RestoreDefaults();

    QColor DefaultColor() const;
    QFont DefaultFont() const;
    int DefaultWidth() const;
    TImeMode DefaultImeMode() const;
    QString DefaultImeName() const;

    bool isAlignmentStored() const;
    bool isButtonStyleStored() const { return m_buttonStyle != cbsNone; }
    bool isColorStored() const;
    bool isDropDownRowsStored() const { return m_dropDownRows != 7; }
    bool isFontStored() const { return m_assigned.testFlag(cvFont); }
    bool isImeModeStored() const;
    bool isImeNameStored() const;
    bool isReadOnlyStored() const;
    bool isWidthStored() const;

private:
    friend class TImpColumnTitle;

    TImpStringgrid* m_grid;
    QColor m_color;
    int m_width = 64;
    TImpColumnTitle m_title;
    QFont m_font;
    TImeMode m_imeMode = imDontCare;
    QString m_imeName;
    QStringList m_pickList;
    uint m_dropDownRows = 7;
    TImpColumnButtonStyle m_buttonStyle = cbsNone;
    TAlignment m_alignment = taLeftJustify;
    bool m_readOnly = false;
    TImpColumnValues m_assigned;
};

// The grid's column objects, by column index.
class TImpGridColumns {
public:
    explicit TImpGridColumns(TImpStringgrid* grid) : m_grid(grid) {}

    TImpStringgrid* Grid() const { return m_grid; }
    int Count() const { return int(m_items.size()); }
    TImpColumn* GetColumn(int index) const;
    TImpColumn* operator[](int index) const { return GetColumn(index); }
    TImpColumn* Add();
    void RemoveLast();

private:
    TImpStringgrid* m_grid;
    std::vector<std::unique_ptr<TImpColumn>> m_items;
};

enum TSortStyle { ssAutomatic, ssNormal, ssNumeric, ssExtended, ssDateTime, ssTime };
enum TSortDirection { sdAscending, sdDescending };

class TSortOptions {
public:
    TSortStyle SortStyle() const { return m_sortStyle; }
    void setSortStyle(TSortStyle value) { m_sortStyle = value; }
    bool SortCaseSensitive() const { return m_caseSensitive; }
    void setSortCaseSensitive(bool value) { m_caseSensitive = value; }
    int SortCol() const { return m_sortCol; }
    TSortDirection SortDirection() const { return m_direction; }
    void setSortDirection(TSortDirection value) { m_direction = value; }

private:
    friend class TImpStringgrid;
    TSortStyle m_sortStyle = ssExtended;
    bool m_caseSensitive = false;
    int m_sortCol = 1;
    TSortDirection m_direction = sdAscending;
};

class TSearchOptions {
public:
    explicit TSearchOptions(TImpStringgrid* grid = nullptr) : m_grid(grid) {}

    bool Filtered() const { return m_filtered; }
    // Acts on every call, also with the value already set.
    void setFiltered(bool value);
    int SearchCol() const { return m_searchCol; }
    void setSearchCol(int value) { m_searchCol = value; }
    QString SearchText() const { return m_searchText; }
    void setSearchText(const QString& value) { m_searchText = value; }
    bool CaseSensitive() const { return m_caseSensitive; }
    void setCaseSensitive(bool value) { m_caseSensitive = value; }

private:
    TImpStringgrid* m_grid;
    bool m_filtered = false;
    int m_searchCol = -1;
    QString m_searchText;
    bool m_caseSensitive = false;
};

struct TSortedListEntry {
    QString Str;
    int Row = 0;
};

// The options of the component library's grid that this grid honours.
enum TGridOption {
    goRangeSelect = 0x1, goRowSelect = 0x2, goEditing = 0x4, goTabs = 0x8,
    goAlwaysShowEditor = 0x10
};
Q_DECLARE_FLAGS(TGridOptions, TGridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TGridOptions)

class TImpStringgrid : public QTableView {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;
    using TImpgridCellEvent = std::function<void(QObject* Sender, int Col, int Row)>;
    using TImpgriddropdownEvent = std::function<void(QObject* Sender, int Col, int Row, QStringList& Picklist)>;
    using TKeyEvent = std::function<void(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)>;

    explicit TImpStringgrid(QWidget* parent = nullptr);
    ~TImpStringgrid() override;

    // --- the string grid ---------------------------------------------------
    int ColCount() const;
    void setColCount(int value);   // column objects follow: always five more than columns
    int RowCount() const;
    void setRowCount(int value);   // cells of rows past the count are kept
    int FixedCols() const { return m_fixedCols; }
    void setFixedCols(int value);
    QString Cells(int ACol, int ARow) const;
    void setCells(int ACol, int ARow, const QString& value);
    QStringList Rows(int ARow) const;
    int Col() const;
    int Row() const;
    void setCol(int value);
    void setRow(int value);
    int TopRow() const;
    void setTopRow(int value);
    int LeftCol() const;
    void setLeftCol(int value);
    int VisibleRowCount() const;
    int DefaultRowHeight() const { return m_defaultRowHeight; }
    void setDefaultRowHeight(int value);
    int DefaultColWidth() const { return m_defaultColWidth; }
    void setDefaultColWidth(int value);
    int GridLineWidth() const { return m_gridLineWidth; }
    void setGridLineWidth(int value);
    TGridOptions Options() const { return m_options; }
    void setOptions(TGridOptions value);
    QColor Color() const;
    void setColor(const QColor& value);
    QColor FixedColor() const { return m_fixedColor; }
    void setFixedColor(const QColor& value);
    bool SelectCell(int ACol, int ARow) const;

    // --- published properties ---------------------------------------------
    QColor SelectionColor() const { return m_selectionColor; }
    void setSelectionColor(const QColor& value);
    QString SecondaryIndex() const { return m_secondaryIndex; }
    void setSecondaryIndex(const QString& value) { m_secondaryIndex = value; }
    TSortOptions& SortOptions() { return m_sortOptions; }
    TSearchOptions& SearchOptions() { return m_searchOptions; }
    bool ProportionalScrollBars() const { return m_proportionalScrollBars; }
    void setProportionalScrollBars(bool value);
    // Tab growth stops at this many rows; 0 means no limit.
    int maxRowCount() const { return m_maxRowCount; }
    void setMaxRowCount(int value) { m_maxRowCount = value; }

    TNotifyEvent OnTooMuchrows;
    TNotifyEvent OnNewRow;
    TImpgridCellEvent OnElippsisclicked;
    TImpgriddropdownEvent OnPicklistDropdown;
    TNotifyEvent OnDblClick;
    TKeyEvent OnKeyUp;

    TImpGridColumns& Columns() { return m_columns; }
    const TImpGridColumns& Columns() const { return m_columns; }
    bool TooMuchRows() const { return m_tooMuchRows; }
    bool Sorting() const { return m_sorting; }
    int FilterCount() const { return m_filterCount; }

    // --- row helpers ----------------------------------------------------------
    virtual void UpdateScrollBar();
    virtual void BeginWait();
    virtual void EndWait();
    virtual void GotoCell(int ACol, int ARow);
    virtual void ExchangeRows(int Row1, int Row2);
    virtual void MoveGridRow(int FromIndex, int ToIndex);
    virtual void InsertRow(int ARow);
    virtual void RemoveRow(int ARow);
    void UpdateScrollBarPostion() { UpdateScrollBar(); }
    int _CalcLastUsedLineInGrid() const;

    // --- sorting and filtering -------------------------------------------
    // False when a SecondaryIndex entry is not a column number; the passes
    // already done stay applied.
    bool SortColumn(int ACol);
    bool SortColumnFilter(int ACol);
    TSortStyle DetermineSortStyle(int ACol) const;
    bool SearchRows(int FromRow);
    int CompareSortEntries(const TSortedListEntry& Item1, const TSortedListEntry& Item2) const;

    // --- the in-place editor ---------------------------------------------
    TImpGridInplaceEdit* InplaceEditor() const { return m_editor; }
    bool EditorMode() const;
    void ShowEditor();
    void HideEditor();
    bool CanEditModify() const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void verticalScrollbarAction(int action) override;

private:
    friend class TSearchOptions;
    friend class TImpGridInplaceEdit;

    bool sortPasses(int ACol, bool forFilter);
    void sortPass(int column, bool forFilter);
    void growByTab();
    void withEditorOptionOff(const std::function<void()>& step);
    void placeEditor();
    void applyRowHeights();
    void applyFiltered(bool value);
    void unfilter();

    ImpGridModel* m_model;           // Qt child of the grid

    TImpGridColumns m_columns;
    TSortOptions m_sortOptions;
    TSearchOptions m_searchOptions;
    TImpGridInplaceEdit* m_editor;   // Qt child of the viewport
    QColor m_selectionColor;
    QColor m_fixedColor;
    QString m_secondaryIndex;
    QString m_editorStartText;       // the cell's text when the editor took it
    TGridOptions m_options;
    int m_fixedCols = 1;
    int m_defaultRowHeight = 24;
    int m_defaultColWidth = 64;
    int m_gridLineWidth = 1;
    int m_maxRowCount = 0;
    int m_filterCount = 0;
    bool m_proportionalScrollBars = true;
    bool m_tooMuchRows = false;
    bool m_sorting = false;
    bool m_hidingEditor = false;
    bool m_forwardingKey = false;   // a typed key on its way to the editor
};
