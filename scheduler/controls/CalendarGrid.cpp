/*
 * Tcal draws a month calendar on a QFrame as a 7 × 7 grid of cells. Row 0 holds the weekday names
 * and rows 1–6 hold the days. The shown date m_date drives everything: RebuildDays computes
 * m_monthOffset, the day number of the top-left day cell, and the current cell m_col, m_row, and
 * CellText derives each cell's text from that offset. Mouse and keys move the current cell through
 * MoveCurrent, and Click then turns that cell's text back into a day through setDay. DayTypes and
 * DayTypeColors tint the days when ShowDayTypes is set, and the OnClick, OnDblClick and OnChange
 * callbacks report to the owner.
 */
#include "CalendarGrid.h"

#include "MonthLengths.h"

#include <clockseam.h>

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>

namespace {

constexpr int ColCount = 7;
constexpr int RowCount = 7;
constexpr int FixedRows = 1;
const QColor White(255, 255, 255);
const QColor Black(0, 0, 0);

} // namespace

const QString Tcal::DateErrorText = QStringLiteral("Invalid argument to date encode");

Tcal::Tcal(QWidget* owner)
    : QFrame(owner)
{
    // Every day starts as type 1 on white.
    DayTypes.fill(1);
    DayTypeColors.fill(White);
    setFocusPolicy(Qt::StrongFocus);
    setBorderStyle(bsSingle);
    m_useCurrentDate = true;
    // The calendar starts on today's date from seams::now.
    m_date = seams::now().date();
    // Cell sizes are computed before the first rebuild; resizeEvent recomputes them later.
    layoutCells();
    RebuildDays();
}

// 1 is the year, 2 the month and 3 the day; any other part gives -1.
int Tcal::GetDatePart(int part) const
{
    switch (part) {
    case 1: return m_date.year();
    case 2: return m_date.month();
    case 3: return m_date.day();
    default: return -1;
    }
}

bool Tcal::SetDatePart(int part, int value)
{
    // A non-positive value or an unknown part changes nothing and still returns true, as does a
    // value equal to the current one.
    if (value <= 0 || part < 1 || part > 3)
        return true;
    int year = m_date.year();
    int month = m_date.month();
    int day = m_date.day();
    switch (part) {
    case 1:
        if (value == year)
            return true;
        year = value;
        break;
    case 2:
        if (value > 12 || value == month)
            return true;
        month = value;
        break;
    default:
        // The day is checked against the shown month's length, so 31 in April is refused and true
        // is still returned.
        if (value > ShownMonthDayCount() || value == day)
            return true;
        day = value;
        break;
    }
    // false only for a year past 9999 or an invalid date. For example, setting month 2 while the
    // day is 31 gives 31 February, and the date stays as it was.
    if (year > 9999 || !QDate::isValid(year, month, day))
        return false;
    m_date = QDate(year, month, day);
    // An explicit change leaves current-date mode, redraws, and only then tells the owner.
    m_useCurrentDate = false;
    RebuildDays();
    NotifyChange();
    return true;
}

void Tcal::setStartOfWeek(int value)
{
    // 0..6, where 0 puts Sunday in the first column.
    if (value == m_startOfWeek || value < 0 || value > 6)
        return;
    m_startOfWeek = value;
    RebuildDays();
}

void Tcal::setUseCurrentDate(bool value)
{
    if (value == m_useCurrentDate)
        return;
    m_useCurrentDate = value;
    // Switching on re-reads today; switching off keeps the shown date.
    if (value) {
        m_date = seams::now().date();
        RebuildDays();
    }
}

void Tcal::setGridLineWidth(int value)
{
    if (value < 0 || value == m_gridLineWidth)
        return;
    m_gridLineWidth = value;
    layoutCells();
    update();
}

void Tcal::setBorderStyle(TBorderStyle value)
{
    m_borderStyle = value;
    if (value == bsSingle) {
        // The single border is a sunken 2-pixel panel, which shrinks contentsRect, so the cells
        // are laid out again.
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(2);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
    layoutCells();
    update();
}

QRect Tcal::CellRect(int col, int row) const
{
    const QRect client = contentsRect();
    // Cells step by their size plus the line width. For example, with a column width of 30 and
    // line width 1, column 3 starts 93 pixels from the left.
    return QRect(client.left() + col * (m_colWidth + m_gridLineWidth),
                 client.top() + row * (m_rowHeight + m_gridLineWidth), m_colWidth, m_rowHeight);
}

bool Tcal::MouseToCell(const QPoint& point, int& col, int& row) const
{
    // Points on grid lines or in leftover pixels at the right or bottom hit no cell and give
    // false.
    for (int r = 0; r < RowCount; ++r) {
        for (int c = 0; c < ColCount; ++c) {
            if (CellRect(c, r).contains(point)) {
                col = c;
                row = r;
                return true;
            }
        }
    }
    return false;
}

int Tcal::MonthDayCount(int year, int month) const
{
    return ::MonthDayCount(year, month);
}

int Tcal::ShownMonthDayCount() const
{
    return MonthDayCount(m_date.year(), m_date.month());
}

bool Tcal::LeapYear(int year) const
{
    return ::LeapYear(year);
}

void Tcal::RebuildDays()
{
    m_updating = true;
    const auto done = qScopeGuard([this] { m_updating = false; });
    // QDate counts Monday = 1 to Sunday = 7; this maps Sunday to 1, Monday to 2 and Saturday to 7.
    const int weekday = QDate(m_date.year(), m_date.month(), 1).dayOfWeek() % 7 + 1;   // 1 Sunday
    // Column c shows weekday (start + c) mod 7 + 1, so the 1st falls in column k − 1, where k =
    // (weekday − start) mod 7, and the offset is 2 − k. For example, with start 0 and a month
    // beginning on Wednesday (4), k = 4 and the offset is −2, so column 3 shows day 1.
    m_monthOffset = 2 - ((weekday - m_startOfWeek + 7) % 7);
    // k = 0 means the 1st falls in the last column, for example a Saturday with start 0, so the
    // offset wraps to 1 − 6.
    if (m_monthOffset == 2)
        m_monthOffset = -5;
    // For example, with offset −2, day 15 is cell 17: column 3, row 3.
    const int cell = m_date.day() - m_monthOffset;
    m_col = cell % 7;
    m_row = cell / 7 + 1;
    // The repaint is synchronous while m_updating is set, and the scope guard clears the flag even
    // if painting throws.
    repaint();
}

void Tcal::RepaintDays()
{
    m_updating = true;
    const auto done = qScopeGuard([this] { m_updating = false; });
    repaint();
}

QString Tcal::CellText(int col, int row) const
{
    if (row == 0)
        return HeaderDayName((m_startOfWeek + col) % 7 + 1);
    // Cells whose number falls outside 1 to the month's length are blank.
    const int day = m_monthOffset + col + (row - 1) * 7;
    if (day < 1 || day > ShownMonthDayCount())
        return QString();
    return QString::number(day);
}

QString Tcal::HeaderDayName(int weekday) const
{
    if (weekday < 1 || weekday > 7)
        return QString();
    // Names set in DayNames take precedence over the locale's short names.
    if (!DayNames[weekday].isEmpty())
        return DayNames[weekday];
    // QLocale counts from Monday = 1.
    return QLocale().dayName(weekday == 1 ? 7 : weekday - 1, QLocale::ShortFormat);
}

bool Tcal::SelectCell(int col, int row) const
{
    // Read-only blocks selection except while a rebuild or repaint is running.
    if (!m_updating && m_readOnly)
        return false;
    if (CellText(col, row).isEmpty())
        return false;
    // Header cells and blank cells are never selectable.
    return col >= 0 && col < ColCount && row >= FixedRows && row < RowCount;
}

Tcal::CellColors Tcal::cellColors(int col, int row) const
{
    CellColors colors;
    if (row < FixedRows) {
        colors = {palette().color(QPalette::Button), palette().color(QPalette::ButtonText)};
    } else if (col == m_col && row == m_row) {
        colors = {palette().color(QPalette::Highlight), palette().color(QPalette::HighlightedText)};
    } else {
        colors = {palette().color(QPalette::Base), palette().color(QPalette::Text)};
    }
    const QString text = CellText(col, row);
    // Day-type tints apply only to day cells, and only with ShowDayTypes set.
    if (!ShowDayTypes || row < FixedRows || text.isEmpty())
        return colors;
    int day = text.toInt();
    // Out-of-range numbers fall back to day 1 so the DayTypes index stays valid.
    if (day < 1 || day > 31)
        day = 1;
    // A day type outside the colour table is painted as the normal day.
    int type = DayTypes[day];
    if (type < 1 || type > 20)
        type = 1;
    colors.brush = DayTypeColors[type];
    // When the shown date's day is tinted white, its text is set black instead of keeping the
    // highlight text colour.
    if (day == m_date.day() && colors.brush == White)
        colors.font = Black;
    return colors;
}

void Tcal::Click()
{
    // OnClick fires before setDay applies the current cell's day.
    if (OnClick)
        OnClick(this);
    const QString text = CellText(m_col, m_row);
    if (!text.isEmpty())
        setDay(text.toInt());
}

void Tcal::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void Tcal::NotifyChange()
{
    if (OnChange)
        OnChange(this);
}

void Tcal::DrawCell(QPainter& painter, int col, int row, const QRect& rect)
{
    const CellColors colors = cellColors(col, row);
    painter.fillRect(rect, colors.brush);
    if (row < FixedRows) {
        // The header's raised edge.
        painter.setPen(palette().color(QPalette::Light));
        // Light top and left edges and dark bottom and right edges make the header look raised.
        painter.drawLine(rect.topLeft(), rect.topRight());
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        painter.drawLine(rect.topRight(), rect.bottomRight());
    }
    painter.setPen(colors.font);
    painter.drawText(rect, Qt::AlignCenter, CellText(col, row));
    // The focused cell's dotted frame, drawn here: a style shows its focus
    // frame only after keyboard navigation, and on a day of the normal colour
    // the frame is all that marks the current day.
    if (hasFocus() && col == m_col && row == m_row) {
        painter.setPen(QPen(colors.font, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(1, 1, -2, -2));
    }
}

void Tcal::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect client = contentsRect();
    // Clipping to the contents keeps the frame drawn by QFrame intact.
    painter.setClipRect(client);
    painter.fillRect(client, palette().color(QPalette::Base));
    // Grid lines: what shows between the cells.
    if (m_gridLineWidth > 0) {
        const QColor line = palette().color(QPalette::Mid);
        for (int c = 1; c < ColCount; ++c) {
            const QRect cell = CellRect(c, 0);
            // Each vertical line fills the gap just left of columns 1 to 6, across the full
            // height.
            painter.fillRect(cell.left() - m_gridLineWidth, client.top(), m_gridLineWidth,
                             client.height(), line);
        }
        for (int r = 1; r < RowCount; ++r) {
            const QRect cell = CellRect(0, r);
            painter.fillRect(client.left(), cell.top() - m_gridLineWidth, client.width(),
                             m_gridLineWidth, line);
        }
    }
    painter.setFont(font());
    for (int r = 0; r < RowCount; ++r) {
        for (int c = 0; c < ColCount; ++c)
            DrawCell(painter, c, r, CellRect(c, r));
    }
}

void Tcal::layoutCells()
{
    // Seven cells share six gaps, and leftover pixels stay at the right and bottom. For example, a
    // width of 220 with line width 1 gives (220 − 6) / 7 = 30 pixels per column, with 4 pixels
    // left over.
    const int lines = 6 * m_gridLineWidth;
    m_colWidth = std::max(0, (contentsRect().width() - lines) / 7);
    m_rowHeight = std::max(0, (contentsRect().height() - lines) / 7);
}

void Tcal::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    layoutCells();
}

bool Tcal::MoveCurrent(int col, int row)
{
    // The same cell, or one SelectCell refuses, gives false and no redraw.
    if ((col == m_col && row == m_row) || !SelectCell(col, row))
        return false;
    m_col = col;
    m_row = row;
    update();
    return true;
}

void Tcal::FocusCell(int col, int row)
{
    MoveCurrent(col, row);
    // Click runs even when the move is refused, and then re-applies the unchanged current cell.
    Click();
}

void Tcal::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    int col = 0;
    int row = 0;
    // A press on the header or outside the cells still takes focus, but starts no selection.
    if (!MouseToCell(event->position().toPoint(), col, row) || row < FixedRows)
        return;
    m_selecting = true;
    MoveCurrent(col, row);
}

void Tcal::mouseMoveEvent(QMouseEvent* event)
{
    int col = 0;
    int row = 0;
    if (m_selecting && MouseToCell(event->position().toPoint(), col, row) && row >= FixedRows)
        MoveCurrent(col, row);
}

void Tcal::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_selecting)
        return;
    // The release position is applied before Click, so the cell under the cursor is the one
    // chosen.
    mouseMoveEvent(event);
    m_selecting = false;
    Click();
}

void Tcal::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The double click changes no cell itself; the press and release around it do.
    if (event->button() == Qt::LeftButton)
        DblClick();
}

void Tcal::keyPressEvent(QKeyEvent* event)
{
    int col = m_col;
    int row = m_row;
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Left: --col; break;
    case Qt::Key_Right: ++col; break;
    case Qt::Key_Up: --row; break;
    case Qt::Key_Down: ++row; break;
    // PageUp and PageDown jump to the first and last day rows in the same column.
    case Qt::Key_PageUp: row = FixedRows; break;
    case Qt::Key_PageDown: row = RowCount - 1; break;
    case Qt::Key_Home:
        col = 0;
        if (control)
            row = FixedRows;
        break;
    case Qt::Key_End:
        col = ColCount - 1;
        if (control)
            row = RowCount - 1;
        break;
    default:
        // Other keys go to QFrame unhandled here.
        QFrame::keyPressEvent(event);
        return;
    }
    // Moves stop at the grid's edges, so Left in column 0 stays put. A blank target makes
    // FocusCell's move fail, and Click then re-applies the current day.
    col = std::clamp(col, 0, ColCount - 1);
    row = std::clamp(row, FixedRows, RowCount - 1);
    if (col != m_col || row != m_row)
        FocusCell(col, row);
}
