/*
 * Tests the day printout by filling the shared task-grid rows, setting the print mode and title,
 * and then driving the day report through in-memory page generation, PDF rendering, the preview
 * window and printing. Page texts are checked through report.generate(), while PDFs written by a
 * QPrinter are read back with the poppler tools pdfinfo and pdftotext. Print failures are seen
 * through the fixture's recorded message boxes, and a scoped file size limit makes a PDF write
 * fail partway. Each test calls fillTasks and then startDay before it generates or previews, so
 * the report sees the rows, mode and title being checked.
 */
#include "day_editor_fixture.h"
#include "MainWindow.h"

#include "DayPrintPreview.h"
#include "DayReport.h"

#include <Report.h>

#include "../FileSizeLimit.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QScrollBar>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QToolBar>
#include <QToolButton>

namespace {

// Output of a poppler tool on a file.
QString popplerOutput(const QString& tool, const QString& file, const QStringList& more = {})
{
    // The extra arguments go before the file, and "-" as the output name makes pdftotext write to
    // standard output, which is read below.
    QProcess process;
    process.start(tool, more + QStringList{file, QStringLiteral("-")});
    // A tool that does not finish within 30 seconds gives an empty string, so the text checks on
    // it fail instead of hanging.
    if (!process.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pdfPageCount(const QString& file)
{
    // If pdfinfo cannot run or fails, no output is read and the loop below finds no Pages line.
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {file});
    process.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n')) {
        // Skips the six characters of "Pages:" and trims the padding, so "Pages:          3" gives
        // 3.
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    // -1 never equals a real page count, so any comparison with it fails.
    return -1;
}

// Day editor fixture plus the print list form that holds the day report (QuickRep) and its label.
class DayPrintout : public DayEditorFixture {
protected:
    void SetUp() override
    {
        DayEditorFixture::SetUp();
        // Created after the base set-up; every test reaches the report through PrgPrntListForm.
        desktop::application().createForm(PrgPrntListForm);
    }

    // Main task rows 1..count, then an empty row, then one more task.
    static void fillTasks(int count)
    {
        ::ClearTaskGrid();
        // Row i gets hour i/60 and minute i%60: row 5 reads "00:05" and row 60 reads "01:00". Row
        // 0 is not set here.
        for (int i = 1; i <= count; ++i) {
            TaskGridRows[std::size_t(i)] = {Format2Digits(i / 60) + u':' + Format2Digits(i % 60),
                                            QStringLiteral("Program %1").arg(i), QStringLiteral("p.prg")};
        }
        // Row count+1 stays empty, so this 23:59 task sits after a gap and must never print; with
        // count 0 only row 2 is filled and no page results.
        TaskGridRows[std::size_t(count + 2)] = {QStringLiteral("23:59"), QStringLiteral("After the gap"),
                                                QStringLiteral("p.prg")};
    }

    static QStringList expectedRows(int count)
    {
        // Flat time/title pairs in the order the page texts list them; the file column is not
        // printed.
        QStringList rows;
        for (int i = 1; i <= count; ++i) {
            rows << Format2Digits(i / 60) + u':' + Format2Digits(i % 60) << QStringLiteral("Program %1").arg(i);
        }
        return rows;
    }

    static void startDay(const QString& title)
    {
        // Mode 3 yields the task rows; the first test also checks that mode 2 yields none.
        PrintMode = 3;
        // The report title and the label get the same text, which the tests find once on the first
        // page and as the preview window's title.
        PrgPrntListForm->QuickRep->setReportTitle(title);
        PrgPrntListForm->PrintLabel->setCaption(title);
    }
};

TEST_F(DayPrintout, PagesHoldTheTaskRowsUpToTheFirstWithoutATitle)
{
    // Per page, the texts are the title (first page only), the two column headers, the time and
    // title cells of each row, and the page number last.
    report::Report& report = *PrgPrntListForm->QuickRep;
    // 0 rows give no page, 1 row gives one page, and 60 rows spill onto a second page.
    for (const int count : {0, 1, 60}) {
        SCOPED_TRACE(count);
        fillTasks(count);
        startDay(QStringLiteral("Vendredi"));
        const QList<report::Page> pages = report.generate();
        QStringList rows;
        for (int p = 0; p < pages.size(); ++p) {
            QStringList texts = pages[p].texts();
            // The title is printed on the first page only.
            EXPECT_EQ(texts.count(QStringLiteral("Vendredi")), p == 0 ? 1 : 0);
            EXPECT_EQ(texts.takeLast(), QStringLiteral("Page %1").arg(p + 1));
            texts.removeAll(QStringLiteral("Vendredi"));
            // Guards the two takeFirst calls, so a page without both headers fails here instead of
            // aborting.
            ASSERT_GE(texts.size(), 2);
            EXPECT_EQ(texts.takeFirst(), FRM_TASKGRID2);
            EXPECT_EQ(texts.takeFirst(), FRM_TASKGRID1);
            // Joined over all pages, the leftover texts must be exactly the rows in order, with
            // none lost or repeated at a page break.
            rows += texts;
        }
        EXPECT_EQ(rows, expectedRows(count));
        // pageCount must agree with the pages that generate returned.
        EXPECT_EQ(report.pageCount(), int(pages.size()));
        if (count == 0) {
            EXPECT_EQ(pages.size(), 0);
        }
        if (count == 60) {
            EXPECT_GT(pages.size(), 1);
        }
    }

    // Another print mode has no rows.
    fillTasks(3);
    // In mode 2 the report has no rows even though the grid holds three tasks.
    PrintMode = 2;
    EXPECT_TRUE(report.generate().isEmpty());
}

TEST_F(DayPrintout, PrintedPdfShowsEveryRowHeaderAndPageNumber)
{
    report::Report& report = *PrgPrntListForm->QuickRep;
    for (const int count : {0, 60}) {
        SCOPED_TRACE(count);
        // Each count writes its own file, so one run's output cannot satisfy another run's check.
        const QString file = printerDir.filePath(QStringLiteral("day%1.pdf").arg(count));
        fillTasks(count);
        startDay(QStringLiteral("Vendredi"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        // The page layout is applied before rendering, and both steps report success even for an
        // empty day.
        ASSERT_TRUE(report.applyPageLayout(printer));
        ASSERT_TRUE(report.render(printer));
        if (count == 0) {
            // An empty day renders no page, and the printer never creates the file.
            EXPECT_FALSE(QFile::exists(file));
            continue;
        }
        const int pages = pdfPageCount(file);
        EXPECT_EQ(pages, report.pageCount());
        // -layout keeps a row's cells on one text line, which the per-line check below depends on.
        const QString text = popplerOutput(QStringLiteral("pdftotext"), file, {QStringLiteral("-layout")});
        // pdftotext ends each page with a form feed; dropping empty pieces and those without
        // "Page" leaves one entry per printed page.
        const QStringList pageTexts = text.split(u'\f', Qt::SkipEmptyParts).filter(QStringLiteral("Page"));
        ASSERT_EQ(pageTexts.size(), pages);
        // next runs across all pages, so the rows must continue in order over each page break.
        int next = 1;
        for (int p = 0; p < pages; ++p) {
            const QString& page = pageTexts[p];
            EXPECT_EQ(page.contains(QStringLiteral("Vendredi")), p == 0);
            EXPECT_TRUE(page.contains(FRM_TASKGRID1));
            EXPECT_TRUE(page.contains(FRM_TASKGRID2));
            EXPECT_TRUE(page.contains(QStringLiteral("Page %1").arg(p + 1)));
            // The rows of this page, in grid order.
            for (const QString& line : page.split(u'\n')) {
                if (line.contains(QStringLiteral("Program"))) {
                    // simplified folds the layout spaces, so row 61 must read "01:01 Program 61".
                    EXPECT_EQ(line.simplified(), Format2Digits(next / 60) + u':' + Format2Digits(next % 60)
                                                     + QStringLiteral(" Program %1").arg(next));
                    ++next;
                }
            }
        }
        // Every row from 1 to count was found exactly once.
        EXPECT_EQ(next, count + 1);
        // The task after the empty row is not printed.
        EXPECT_FALSE(text.contains(QStringLiteral("After the gap")));
    }
}

TEST_F(DayPrintout, PreviewWindowIsReusedNotModalAndKeepsItsPagesAndZoomInRange)
{
    fillTasks(60);
    startDay(QStringLiteral("Vendredi"));
    // Preview generates the report and shows it in TDGPrevForm.
    PrgPrntListForm->QuickRep->Preview();
    TTDGPrevForm* preview = TDGPrevForm;
    ASSERT_TRUE(preview && preview->isVisible());
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Vendredi"));
    EXPECT_TRUE(preview->windowState() & Qt::WindowMaximized);
    // No modal widget and an enabled main window mean the preview does not block the scheduler.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(TimeSchedulerForm->isEnabled());
    // The preview opens at 150 per cent.
    EXPECT_EQ(preview->zoom(), 150);
    const int pages = preview->pageCount();
    EXPECT_EQ(pages, PrgPrntListForm->QuickRep->pageCount());
    ASSERT_GT(pages, 1);

    // The zoom buttons in tool-bar order.
    QList<int> zooms;
    // Visiting the actions in tool-bar order makes the zoom list reflect the buttons'
    // left-to-right order.
    for (QAction* action : preview->ToolBar1->actions()) {
        if (action == preview->ZoomFit || action == preview->Zoom100 || action == preview->ZoomToWidth) {
            action->trigger();
            zooms.append(preview->zoom());
        }
    }
    // ZoomFit, Zoom100 and ZoomToWidth set 50, 100 and 150 per cent.
    EXPECT_EQ(zooms, (QList<int>{50, 100, 150}));

    // Images on the buttons; tool tips only from language texts; the zoom
    // buttons show their per cents.
    const struct {
        QAction* action;
        QString text;   // shown instead of an image
        // The expected tool tip, empty where no language text supplies one.
        QString tip;
    } buttons[] = {
        {preview->SpeedButton1, QString(), QStringLiteral("Fermer")},
        {preview->ZoomFit, QStringLiteral("50 %"), QStringLiteral("50 %")},
        {preview->Zoom100, QStringLiteral("100 %"), QStringLiteral("100 %")},
        {preview->ZoomToWidth, QStringLiteral("150 %"), QStringLiteral("150 %")},
        {preview->PreviousPage, QString(), QString()},
        {preview->ToolButton2, QString(), QString()},
        {preview->PrintSetup, QString(), QString()},
        {preview->Print, QString(), QStringLiteral("Imprimer")},
    };
    for (const auto& b : buttons) {
        const auto* shown = qobject_cast<QToolButton*>(preview->ToolBar1->widgetForAction(b.action));
        ASSERT_TRUE(shown) << b.action->objectName().toStdString();
        EXPECT_EQ(shown->text(), b.text) << b.action->objectName().toStdString();
        // A button with a caption has no icon and one without a caption has an icon, so exactly
        // one of the two is shown.
        EXPECT_EQ(shown->icon().isNull(), !b.text.isEmpty()) << b.action->objectName().toStdString();
        EXPECT_EQ(shown->toolTip(), b.tip) << b.action->objectName().toStdString();
        // The button is at least as wide as its caption, so a per-cent text is not cut.
        EXPECT_GE(shown->sizeHint().width(), shown->fontMetrics().horizontalAdvance(b.text));
    }

    // Paging stays within the report, and a page change scrolls to the page's top.
    QScrollBar* scroll = preview->QRPreview1->findChild<QGraphicsView*>()->verticalScrollBar();
    // ToolButton2 moves to the next page and PreviousPage moves back; each move sets the scroll
    // bar to that page's top.
    preview->ToolButton2->trigger();
    const int page2Top = scroll->value();
    preview->PreviousPage->trigger();
    const int page1Top = scroll->value();
    EXPECT_EQ(preview->currentPage(), 1);
    EXPECT_LT(page1Top, page2Top);
    // Going back from page 1 keeps page 1 and its scroll position.
    preview->PreviousPage->trigger();
    EXPECT_EQ(preview->currentPage(), 1);
    EXPECT_EQ(scroll->value(), page1Top);
    // Two presses more than needed, so the current page must stop at the last page.
    for (int i = 0; i < pages + 2; ++i)
        preview->ToolButton2->trigger();
    EXPECT_EQ(preview->currentPage(), pages);
    // Even from the bottom of the scroll range, going back lands on the page before the last; with
    // two pages that is page 1's top.
    scroll->setValue(scroll->maximum());
    preview->PreviousPage->trigger();
    EXPECT_EQ(preview->currentPage(), pages - 1);
    if (pages == 2) {
        EXPECT_EQ(scroll->value(), page1Top);
    }

    // Every preview generates the report again, in the same window.
    fillTasks(2);
    startDay(QStringLiteral("Lundi"));
    PrgPrntListForm->QuickRep->Preview();
    // The same window object is reused, not replaced.
    EXPECT_EQ(TDGPrevForm, preview);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Lundi"));
    EXPECT_EQ(preview->pageCount(), 1);

    // A day without tasks prints nothing: the preview shows no page.
    fillTasks(0);
    startDay(QStringLiteral("Mardi"));
    PrgPrntListForm->QuickRep->Preview();
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Mardi"));
    // No page and an empty scene: nothing is left over from the previous preview.
    EXPECT_EQ(preview->pageCount(), 0);
    EXPECT_TRUE(preview->QRPreview1->findChild<QGraphicsView*>()->scene()->items().isEmpty());
    // SpeedButton1, whose tool tip is Fermer, hides the preview.
    preview->SpeedButton1->trigger();
    EXPECT_FALSE(preview->isVisible());
}

TEST_F(DayPrintout, PrintGoesToThePrinterChosenAndAFailedStartIsReported)
{
    fillTasks(60);
    startDay(QStringLiteral("Vendredi"));
    PrgPrntListForm->QuickRep->Preview();
    TTDGPrevForm* preview = TDGPrevForm;
    ASSERT_TRUE(preview);

    // Set-up goes through the print-dialog seam; Print writes the current printer.
    int setups = 0;
    // Replaces the print dialog with a handler that counts its calls and accepts; the previous
    // handler is kept so it can be put back at the end.
    const auto previous = printing::setPrintDialogHandler([&setups](QPrinter&) {
        ++setups;
        return true;
    });
    preview->PrintSetup->trigger();
    EXPECT_EQ(setups, 1);
    // Print writes to the fixture's pdf file, with as many pages as the preview shows.
    preview->Print->trigger();
    EXPECT_EQ(pdfPageCount(pdf), preview->pageCount());
    // A successful print raises no message box.
    EXPECT_TRUE(boxes.asked.empty());

    // A PDF in a missing folder: the printer error on the default error display.
    printing::setPdfOutput(printerDir.filePath(QStringLiteral("missing/out.pdf")));
    PrgPrntListForm->QuickRep->Preview();
    preview->Print->trigger();
    ASSERT_EQ(boxes.asked.size(), 1u);
    // The box shows the printer error text and is recorded with 0 seconds.
    EXPECT_EQ(boxes.asked[0].message, report::Report::printerErrorText());
    EXPECT_EQ(boxes.asked[0].seconds, 0);
    // Puts the earlier dialog handler back for later tests.
    printing::setPrintDialogHandler(previous);
}

// A PDF that cannot be written whole (a full disk) is the printer error of a
// job that began; the old PDF stays and no other file is left beside it.
TEST_F(DayPrintout, APrintOntoAFullDiskIsReportedAndKeepsTheOldPdf)
{
    fillTasks(60);
    startDay(QStringLiteral("Vendredi"));
    PrgPrntListForm->QuickRep->Preview();
    TTDGPrevForm* preview = TDGPrevForm;
    ASSERT_TRUE(preview);
    // This first good print leaves the PDF whose bytes must survive every failed print below.
    preview->Print->trigger();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray old = file.readAll();
    file.close();
    ASSERT_EQ(pdfPageCount(pdf), preview->pageCount());

    // Limits of 0 bytes, 2000 bytes and 100 bytes short of the old file make the write fail at
    // once, early, or near its end; with a 30000-byte old file the last limit is 29900.
    for (const int limit : {0, 2000, int(old.size()) - 100}) {
        SCOPED_TRACE(limit);
        // Cleared on each pass, so the size check below counts only this print's boxes.
        boxes.asked.clear();
        {
            // The size limit is scoped to this block, so reading the file afterwards is not
            // limited.
            FileSizeLimit full{rlim_t(limit)};
            preview->Print->trigger();
        }
        ASSERT_EQ(boxes.asked.size(), 1u);
        // The failure is reported with the print-failed text, not with the printer error of a job
        // that could not start.
        EXPECT_EQ(boxes.asked[0].message, report::Report::printFailedText());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The old PDF is unchanged byte for byte.
        EXPECT_EQ(file.readAll(), old);
        file.close();
        // Hidden files are listed too, so a leftover temporary file of any name would show.
        EXPECT_EQ(QDir(printerDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"printer.pdf"}));
        // The printer still points at the same file for later prints.
        EXPECT_EQ(preview->printer().outputFileName(), pdf);
    }
}

} // namespace
