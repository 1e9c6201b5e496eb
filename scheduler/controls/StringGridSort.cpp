// Sorting and filtering of TImpStringgrid.
#include "StringGrid.h"

#include "LocaleText.h"
#include "MessageSeam.h"
#include "StringGridModel.h"
#include "winfs.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The component library's lower case: only A to Z change.
QString lowerAscii(QString text)
{
    for (QChar& c : text) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return text;
}

template <typename T>
int compareValues(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Texts that convert come first, in the order of their values; texts that do
// not convert come after all of them in either direction. Returns the order of
// the values (to be turned for a descending sort) or, through `fixed`, an order
// that no direction turns.
template <typename Convert>
int compareConverted(const QString& a, const QString& b, Convert convert, bool& fixed)
{
    const auto va = convert(a);
    const auto vb = convert(b);
    if (va && vb)
        return compareValues(*va, *vb);
    if (va || vb) {
        fixed = true;
        return va ? -1 : 1;
    }
    return 0;
}

QStringList commaText(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    return text.split(separators, Qt::SkipEmptyParts);
}

class WaitCursor {
public:
    explicit WaitCursor(TImpStringgrid* grid) : m_grid(grid) { m_grid->BeginWait(); }
    ~WaitCursor() { m_grid->EndWait(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    TImpStringgrid* m_grid;
};

} // namespace

int TImpStringgrid::CompareSortEntries(const TSortedListEntry& Item1, const TSortedListEntry& Item2) const
{
    QString s1 = Item1.Str;
    QString s2 = Item2.Str;
    if (!m_sortOptions.SortCaseSensitive()) {
        s1 = lowerAscii(s1);
        s2 = lowerAscii(s2);
    }
    bool fixed = false;
    int result = 0;
    switch (m_sortOptions.SortStyle()) {
    case ssNumeric:
        result = compareConverted(s1, s2, textToFloat, fixed);
        break;
    case ssDateTime:
        result = compareConverted(s1, s2, textToDateTime, fixed);
        break;
    case ssTime:
        result = compareConverted(s1, s2, textToTime, fixed);
        break;
    default:
        // The codes are those of the texts' code page, as the schedule files hold them.
        result = compareValues(winfs::encode1252(s1).compare(winfs::encode1252(s2)), 0);
        break;
    }
    // Equal texts keep their previous order in both directions.
    if (result == 0)
        return compareValues(Item1.Row, Item2.Row);
    if (!fixed && m_sortOptions.SortDirection() == sdDescending)
        return -result;
    return result;
}

TSortStyle TImpStringgrid::DetermineSortStyle(int ACol) const
{
    bool number = true;
    bool dateTime = true;
    bool time = true;
    for (int row = 1; row < RowCount(); ++row) {
        const QString text = Cells(ACol, row);
        number = number && textToFloat(text).has_value();
        dateTime = dateTime && textToDateTime(text).has_value();
        time = time && textToTime(text).has_value();
    }
    if (number)
        return ssNumeric;
    if (dateTime)
        return ssDateTime;
    if (time)
        return ssTime;
    return ssNormal;
}

bool TImpStringgrid::SortColumn(int ACol)
{
    return sortPasses(ACol, false);
}

bool TImpStringgrid::SortColumnFilter(int ACol)
{
    if (ACol < 0)
        return true;
    const WaitCursor wait(this);
    return sortPasses(ACol, true);
}

bool TImpStringgrid::sortPasses(int ACol, bool forFilter)
{
    m_sorting = true;
    m_sortOptions.m_sortCol = ACol;
    QStringList keys = commaText(m_secondaryIndex);
    const QString primary = QString::number(ACol);
    keys.removeOne(primary);
    keys.prepend(primary);
    // The last pass sorts by ACol; each pass keeps the order of equal texts.
    for (qsizetype i = keys.size() - 1; i >= 0; --i) {
        bool ok = false;
        const int column = keys[i].toInt(&ok);
        if (!ok) {
            // The component library's conversion error leaves the sort for the
            // default error display; the passes done stay applied.
            m_sorting = false;
            ShowApplicationError(QStringLiteral("'%1' is not a valid integer value").arg(keys[i]));
            return false;
        }
        if (RowCount() > 2)
            sortPass(column, forFilter);
    }
    m_sorting = false;
    GotoCell(ACol, Row());
    return true;
}

void TImpStringgrid::sortPass(int column, bool forFilter)
{
    if (m_sortOptions.SortStyle() == ssAutomatic)
        m_sortOptions.setSortStyle(DetermineSortStyle(column));
    // Only the rows shown take part: rows a filter hid stay where they are.
    const int last = forFilter ? RowCount() - 1 : std::min(_CalcLastUsedLineInGrid(), RowCount() - 1);
    std::vector<TSortedListEntry> entries;
    std::vector<int> untouched;
    for (int row = 1; row <= last; ++row) {
        const QString text = Cells(column, row);
        if (forFilter && text.isEmpty())
            untouched.push_back(row);
        else
            entries.push_back({text, row});
    }
    std::sort(entries.begin(), entries.end(), [this](const TSortedListEntry& a, const TSortedListEntry& b) {
        return CompareSortEntries(a, b) < 0;
    });

    std::vector<QStringList> rows;
    rows.reserve(size_t(last));
    const int current = Row();
    int currentMovedTo = 0;
    for (const TSortedListEntry& entry : entries) {
        rows.push_back(Rows(entry.Row));
        if (entry.Row == current)
            currentMovedTo = int(rows.size());
    }
    for (int row : untouched)
        rows.push_back(Rows(row));
    for (int row = 1; row <= last; ++row)
        m_model->setRowCells(row, rows[size_t(row - 1)]);

    if (currentMovedTo > 0)
        GotoCell(Col(), currentMovedTo);
    GotoCell(0, Row());
}

bool TImpStringgrid::SearchRows(int FromRow)
{
    const bool caseSensitive = m_searchOptions.CaseSensitive();
    const auto folded = [caseSensitive](const QString& text) {
        return caseSensitive ? text : lowerAscii(text);
    };
    const QString needle = folded(m_searchOptions.SearchText());
    const auto matches = [&](int col, int row) {
        return !needle.isEmpty() && folded(Cells(col, row)).contains(needle);
    };
    const int searchCol = m_searchOptions.SearchCol();
    // Each match moves to row 1, which leaves the rows still to scan in place.
    for (int row = FromRow; row < RowCount(); ++row) {
        bool found = false;
        if (searchCol > -1) {
            found = matches(searchCol, row);
        } else {
            for (int col = 0; col < ColCount() && !found; ++col)
                found = matches(col, row);
        }
        if (found) {
            MoveGridRow(row, 1);
            ++m_filterCount;
        }
    }
    GotoCell(0, 1);
    const int matched = m_filterCount;
    const int rows = RowCount();
    if (matched == 0) {
        m_filterCount = 1 - rows;
        ExchangeRows(1, rows);
        setRowCount(2);
    } else if (matched == 1) {
        m_filterCount = rows - 2;
        setRowCount(2);
    } else {
        m_filterCount = rows - matched - 1;
        setRowCount(rows - m_filterCount);
    }
    return matched > 0;
}

void TImpStringgrid::unfilter()
{
    if (m_filterCount < 0) {
        setRowCount(RowCount() - m_filterCount);
        RemoveRow(1);
    } else {
        setRowCount(RowCount() + m_filterCount);
    }
    m_filterCount = 0;
}

void TImpStringgrid::applyFiltered(bool value)
{
    const WaitCursor wait(this);
    // A new filter starts from all rows: those the last one hid come back first.
    unfilter();
    if (value)
        SearchRows(1);
    SortColumnFilter(m_searchOptions.SearchCol());
}

void TSearchOptions::setFiltered(bool value)
{
    m_filtered = value;
    if (m_grid)
        m_grid->applyFiltered(value);
}
