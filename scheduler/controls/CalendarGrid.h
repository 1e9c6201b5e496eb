#pragma once
// Tcal: one month as a grid of 7 columns and 7 rows, a header row with the
// weekday names and up to six week rows with the day numbers. It holds one
// date, lets the user pick a day with the mouse or the keyboard and reports a
// change of its date. It also keeps a day type for every day of the month
// shown and a colour for each of 20 day types, and with ShowDayTypes set it
// paints every day cell in the colour of its day type.
//
// Mouse and keys act as on a grid: a press on a day cell makes it current and
// the release clicks; an arrow key moves the current cell and clicks; a click
// on a day sets Day. Cells without a day cannot become current.

#include <QDate>
#include <QFrame>

#include <array>
#include <functional>

class Tcal : public QFrame {
public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;
    enum TBorderStyle { bsNone, bsSingle };

    explicit Tcal(QWidget* owner = nullptr);

    // Set directly by the owner; the grid itself never changes them.
    bool ShowDayTypes = false;
    std::array<qint32, 32> DayTypes;       // [1..31]: the day type of each day
    std::array<QColor, 21> DayTypeColors;  // [1..20]: the colour of each day type
    std::array<QString, 8> DayNames;       // [1..7] Sunday..Saturday; empty: the locale's

    TNotifyEvent OnChange;    // after Year, Month or Day changed the date
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

    // The text of the date error: a date part that would form no valid date.
    static const QString DateErrorText;

    // Date parts: 1 year, 2 month, 3 day; any other part reads -1.
    int GetDatePart(int part) const;
    // A value of 0 or less, a month above 12, a day beyond the month shown or
    // the part's current value is ignored (true). A part that would form an
    // invalid date (the 31st into February, a year above 9999) is refused:
    // false, and the date stays as it was.
    bool SetDatePart(int part, int value);
    int Year() const { return GetDatePart(1); }
    int Month() const { return GetDatePart(2); }
    int Day() const { return GetDatePart(3); }
    bool setYear(int value) { return SetDatePart(1, value); }
    bool setMonth(int value) { return SetDatePart(2, value); }
    bool setDay(int value) { return SetDatePart(3, value); }
    QDate date() const { return m_date; }

    int StartOfWeek() const { return m_startOfWeek; }   // 0 Sunday .. 6 Saturday
    void setStartOfWeek(int value);
    bool UseCurrentDate() const { return m_useCurrentDate; }
    void setUseCurrentDate(bool value);
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool value) { m_readOnly = value; }
    int GridLineWidth() const { return m_gridLineWidth; }
    void setGridLineWidth(int value);
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(TBorderStyle value);

    // The current cell, and the cells' size as the last resize left it.
    int Col() const { return m_col; }
    int Row() const { return m_row; }
    int DefaultColWidth() const { return m_colWidth; }
    int DefaultRowHeight() const { return m_rowHeight; }
    // A cell's rectangle in widget coordinates.
    QRect CellRect(int col, int row) const;
    // The cell under a widget point; false outside every cell.
    bool MouseToCell(const QPoint& point, int& col, int& row) const;

    virtual int MonthDayCount(int year, int month) const;
    virtual int ShownMonthDayCount() const;
    virtual bool LeapYear(int year) const;
    // Month offset and current cell from the date, then a repaint.
    virtual void RebuildDays();
    virtual void RepaintDays();

    // Row 0 the weekday names, other rows the day numbers ("" without a day).
    QString CellText(int col, int row) const;
    QString HeaderDayName(int weekday) const;   // 1 Sunday .. 7 Saturday
    virtual bool SelectCell(int col, int row) const;

    // The colours a cell is painted with.
    struct CellColors {
        QColor brush;
        QColor font;
    };
    CellColors cellColors(int col, int row) const;

protected:
    virtual void Click();
    virtual void DblClick();
    virtual void NotifyChange();
    virtual void DrawCell(QPainter& painter, int col, int row, const QRect& rect);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Makes a cell current when SelectCell allows it; true when it moved.
    bool MoveCurrent(int col, int row);
    void FocusCell(int col, int row);
    void layoutCells();

    QDate m_date;
    int m_monthOffset = 0;
    bool m_readOnly = false;
    int m_startOfWeek = 0;
    bool m_updating = false;
    bool m_useCurrentDate = true;
    bool m_selecting = false;
    int m_gridLineWidth = 1;
    TBorderStyle m_borderStyle = bsSingle;
    int m_col = 0;
    int m_row = 1;
    int m_colWidth = 64;
    int m_rowHeight = 24;
};
