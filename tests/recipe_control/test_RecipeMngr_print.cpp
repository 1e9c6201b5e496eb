// Table printing: where each text lands on which page, in twips, through the
// printer's recorder; one PDF read back as text.
#include "Printer.h"
#include "RecipeFixture.h"
#include "RptModule1.h"
#include "clockseam.h"
#include "../scheduler/FileSizeLimit.h"
#include "localeseam.h"

#include <QFile>
#include <QHeaderView>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>

using namespace crt;

namespace {

// A recursive query that yields rows numbered 1 to rows, with values a1, a2, … in column A and b1,
// b2, … in column B.
QString rowsSql(int rows)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                          "SELECT 'a' || i AS A, 'b' || i AS B FROM n")
        .arg(rows);
}

} // namespace

// Prints into a PDF in the test directory, answers the print dialog with dialogAnswer while
// counting it, and records every non-empty text with its page and position.
class RecipePrint : public RecipeFixture {
protected:
    void SetUp() override
    {
        RecipeFixture::SetUp();
        pdf = dir.filePath(QStringLiteral("table.pdf"));
        Printer::setPdfOutput(pdf);
        // The handlers in place before are kept so TearDown can put them back.
        previousDialog = Printer::setPrintDialogHandler([this](QPrinter& printer) {
            ++dialogs;
            dialogFile = printer.outputFileName();
            return dialogAnswer;
        });
        previousRecorder = Printer::setRecorder([this](const Printer::PrintedText& t) {
            if (!t.text.isEmpty())
                printed.push_back(t);
        });
        // Landscape-style setting 1, page numbers on and no repeated header, unless a test changes
        // them.
        auto& shared = RptModule1::threadVariables();
        shared.PrintOrientation = 1;
        shared.ShowPageNumber = 1;
        shared.RepeatHeader = 0;
        control->setShowErrorMsg(true);
    }
    void TearDown() override
    {
        Printer::setRecorder(previousRecorder);
        Printer::setPrintDialogHandler(previousDialog);
        Printer::setPdfOutput(QString());
        RecipeFixture::TearDown();
    }
    std::vector<Printer::PrintedText> on(int page) const
    {
        std::vector<Printer::PrintedText> out;
        for (const auto& t : printed)
            if (t.page == page)
                out.push_back(t);
        return out;
    }
    // Returns the nth occurrence, counting from 0, of a text in print order, or null.
    const Printer::PrintedText* find(const QString& text, int nth = 0) const
    {
        for (const auto& t : printed)
            if (t.text == text && nth-- == 0)
                return &t;
        return nullptr;
    }
    // The page of the last recorded text, which is the highest page as long as pages are printed
    // in order.
    int pages() const { return printed.empty() ? 0 : printed.back().page; }
    // Turns grid pixels into twips at 15 to the pixel, so a 100-pixel column is 1500 twips wide.
    static float width(int px) { return float(px * 15); }

    // A fixed clock and date format, so the printed date is always 09/03/2024.
    seams::TestClock clock{QDateTime(QDate(2024, 3, 9), QTime(10, 0))};
    seams::TestLocale locale{QStringLiteral("dd/MM/yyyy"), QStringLiteral("HH:mm:ss")};
    QString pdf;
    bool dialogAnswer = true;
    int dialogs = 0;
    QString dialogFile;   // the output file the dialog shows
    std::vector<Printer::PrintedText> printed;
    printing::PrintDialogHandler previousDialog;
    std::function<void(const Printer::PrintedText&)> previousRecorder;
};

TEST_F(RecipePrint, OnePageWithHeaderFooterAndHiddenColumn)
{
    open();
    // Column 3 is hidden, so neither its header Weight nor its value 2.5 may be printed.
    grid().setColumnVisible(3, false);
    current(2, 1);
    // The grid is scrolled, so the test can check afterwards that printing restored the current
    // cell and the first visible row.
    grid().scroll(0, 1);
    const int firstRow = grid().firstRow();
    control->PrintTable();
    ASSERT_TRUE(QFile::exists(pdf));
    Printer& printer = Printer::instance();
    // The orientation is set again before the scale sizes are read, so they match the printed
    // pages.
    printer.setOrientation(1);
    const float sw = float(printer.scaleWidth()), bottom = float(printer.scaleHeight()) - 720;

    const auto* page = find("Page  1");
    ASSERT_TRUE(page);
    // The page number sits 1440 twips left of the right edge and 300 below the bottom limit.
    EXPECT_FLOAT_EQ(page->x, sw - 1440);
    EXPECT_FLOAT_EQ(page->y, bottom + 300);
    const auto* date = find("09/03/2024");
    ASSERT_TRUE(date);
    EXPECT_EQ(date->x, 720);
    EXPECT_EQ(date->y, 0);

    struct Cell { const char* text; int col; bool bold; int line; };   // line 0: the header
    const Cell cells[] = {
        {"Id", 0, true, 0},  {"Name", 1, true, 0},     {"Qty", 2, true, 0}, {"Made", 4, true, 0},
        {"1", 0, false, 1},  {"Bread", 1, false, 1},   {"Brioche", 1, false, 4}, {"Muffin", 1, false, 5},
    };
    // The distance between the header line and the first record line.
    const float lineHeight = float(find("1")->y - find("Id")->y);
    ASSERT_GT(lineHeight, 0);
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.text);
        const auto* t = find(c.text);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->page, 1);
        EXPECT_EQ(t->bold, c.bold);
        // Starts at the 720 margin and adds the widths of the visible columns to the left; Made in
        // column 4 skips the hidden column 3.
        float x = 720;
        for (int col = 0; col < c.col; ++col)
            if (grid().isColumnVisible(col))
                x += width(grid().columnWidth(col));
        EXPECT_FLOAT_EQ(t->x, x);
        EXPECT_FLOAT_EQ(t->y, 720 + c.line * lineHeight);
    }
    EXPECT_FALSE(find("Weight"));
    EXPECT_FALSE(find("2.5"));
    EXPECT_EQ(pages(), 1);
    // The grid is left as the operator had it, and in its own font.
    EXPECT_EQ(grid().row(), 2 - (firstRow));
    EXPECT_EQ(grid().col(), 1);
    EXPECT_EQ(grid().firstRow(), firstRow);
    EXPECT_FALSE(grid().view()->font().bold());
    EXPECT_EQ(control->cursor().shape(), Qt::ArrowCursor);

    QProcess text;
    // The PDF is read back as text with its layout kept, to check that the written file itself
    // holds the header, a record, the date and the page number.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(10000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    for (const char* expected : {"Brioche", "Page 1", "09/03/2024", "Id Name Qty Made"})
        EXPECT_TRUE(out.contains(QLatin1String(expected))) << expected << "\n" << out.toStdString();
}

TEST_F(RecipePrint, PagesBandsAndOptions)
{
    struct Case {
        const char* name;
        int rows;
        qint16 showPage, repeatHeader, orientation;
        int wideColumnPx;            // width of column 0 in pixels; 0 leaves it
    };
    const Case cases[] = {
        {"repeat header", 120, 1, 1, 1, 0},
        {"no header again", 120, 1, 0, 1, 0},
        {"no page numbers", 120, 0, 0, 2, 0},
        {"wide first column is a band", 20, 1, 0, 1, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        printed.clear();
        auto& shared = RptModule1::threadVariables();
        shared.ShowPageNumber = c.showPage;
        shared.RepeatHeader = c.repeatHeader;
        shared.PrintOrientation = c.orientation;
        open(rowsSql(c.rows), 1);
        if (c.wideColumnPx)
            grid().view()->setColumnWidth(0, c.wideColumnPx);
        control->PrintTable();
        Printer& printer = Printer::instance();
        printer.setOrientation(c.orientation);
        const float bottom = float(printer.scaleHeight()) - 720;

        // Every record once, in grid order, each band.
        const int bands = c.wideColumnPx ? 2 : 1;
        for (int band = 0; band < bands; ++band) {
            QStringList seen;
            for (const auto& t : printed)
                if (t.text.startsWith(band == 0 ? u'a' : u'b') && t.text.size() > 1 && t.text[1].isDigit())
                    seen << t.text;
            QStringList expected;
            for (int i = 1; i <= c.rows; ++i)
                expected << QString(band == 0 ? 'a' : 'b') + QString::number(i);
            EXPECT_EQ(seen, expected);
        }
        ASSERT_GT(pages(), 1);
        for (int p = 1; p <= pages(); ++p) {
            const auto texts = on(p);
            bool footer = false, header = false;
            float lowestRecord = 0;
            for (const auto& t : texts) {
                footer = footer || t.text == QStringLiteral("Page  ") + QString::number(p);
                // The header is bold and at the top margin of 720.
                header = header || (t.bold && t.y == 720);
                if (!t.bold && t.y >= 720 && !t.text.startsWith(QStringLiteral("Page  ")))
                    lowestRecord = std::max(lowestRecord, float(t.y));
            }
            EXPECT_EQ(footer, c.showPage == 1) << "page " << p;
            // A header is expected on the first page, on the page where band B starts, and on
            // every page when RepeatHeader is 1.
            const bool bandStart = p == 1 || (c.wideColumnPx && find("B") && find("B")->page == p);
            EXPECT_EQ(header, bandStart || c.repeatHeader == 1) << "page " << p;
            EXPECT_LT(lowestRecord, bottom) << "page " << p;   // a record starts above the limit
        }
        if (c.wideColumnPx) {
            // Band B starts at the top-left margin with a bold header, on a page after the last
            // record of band A.
            const auto* b = find("B");
            ASSERT_TRUE(b);
            EXPECT_EQ(b->x, 720);
            EXPECT_EQ(b->y, 720);
            EXPECT_TRUE(b->bold);
            EXPECT_GT(b->page, find("a20")->page);
        }
    }
}

TEST_F(RecipePrint, NothingToPrintCancelAndOverflow)
{
    // No column: no dialog, nothing printed.
    control->PrintTable();
    // With nothing opened there are no columns, so the dialog is never shown.
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(printed.empty());

    open();
    // Declining the dialog prints nothing, reports nothing, writes no PDF and restores the cursor.
    dialogAnswer = false;
    control->PrintTable();
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(control->cursor().shape(), Qt::ArrowCursor);

    // One column prints; no visible row prints nothing and asks nothing.
    dialogAnswer = true;
    open(QStringLiteral("SELECT Name FROM Recipes"), 1);
    control->PrintTable();
    ASSERT_TRUE(find("Name") && find("Muffin"));
    EXPECT_EQ(find("Muffin")->x, 720);
    printed.clear();
    open(QStringLiteral("SELECT Name FROM Recipes WHERE Id > 99"), 1);
    ASSERT_EQ(control->VisibleRows(), 0);
    control->PrintTable();
    EXPECT_TRUE(printed.empty());
    // The dialog count went up for the one-column print but not for the empty one.
    EXPECT_EQ(dialogs, 2);

    QFile::remove(pdf);
    // So many rows that printing reports the (6) Overflow error after the header has gone out, and
    // no PDF is left.
    open(rowsSql(32769), 1);
    control->PrintTable();
    EXPECT_EQ(texts(), QStringList({"(6) Overflow"}));
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(find("A"));          // the header went out before the overflow
    EXPECT_FALSE(find("a1"));
}

// The dialog names the PDF itself, never the file it is written through; a
// PDF that cannot be written whole (a full disk) fails with 482 and leaves the
// old PDF and no other file.
TEST_F(RecipePrint, TheDialogNamesThePdfAndAFullDiskFailsWith482KeepingTheOldPdf)
{
    open(rowsSql(400), 1);
    control->PrintTable();
    EXPECT_EQ(dialogFile, pdf);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray old = file.readAll();
    file.close();
    ASSERT_TRUE(old.startsWith("%PDF"));
    EXPECT_TRUE(texts().isEmpty());

    // Each limit is too small for the whole PDF: zero bytes, 2000 bytes, and 100 bytes short of
    // the PDF written above.
    for (const int limit : {0, 2000, int(old.size()) - 100}) {
        SCOPED_TRACE(limit);
        const qsizetype before = texts().size();
        {
            // The size limit lasts only for the block, so the checks below read the file without
            // it.
            FileSizeLimit full{rlim_t(limit)};
            control->PrintTable();
        }
        EXPECT_EQ(texts().mid(before), QStringList({"(482) Printer error"}));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), old);
        file.close();
        // Only the old PDF is left; the listing includes hidden files, so a leftover temporary
        // file would show.
        EXPECT_EQ(QDir(dir.path()).entryList({"*.pdf*", "~vxtmp.*"}, QDir::Files | QDir::Hidden),
                  QStringList({"table.pdf"}));
        EXPECT_EQ(dialogFile, pdf);
    }
}
