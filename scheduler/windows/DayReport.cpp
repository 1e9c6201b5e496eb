/*
 * Builds the printout of a day's task list once and fills it row by row as the report asks for
 * rows. The constructor lays out four bands with their labels and binds the report's three
 * callbacks to this form's handlers. On a print, QuickRepBeforePrint sets the column captions and
 * resets PrintRow to 1; the report then calls QuickRepNeedData once per detail row until it
 * returns false. The globals PrintMode, which must be 3 for any row to print, and PrintRow, which
 * walks TaskGridRows, are the state shared with the rest of the program.
 */
#include "DayReport.h"

#include "DayPrintPreview.h"
#include "LanguageTexts.h"
#include "TaskLists.h"

#include <Report.h>
#include <application.h>

TPrgPrntListForm* PrgPrntListForm = nullptr;
// PrintMode starts at 0, so until a caller sets it to 3 the report prints no column captions and
// no rows.
qint32 PrintMode = 0;
qint32 PrintRow = 0;

namespace {

// Band heights and label positions were designed in points (1/72 inch).
constexpr double mm(double points)
{
    // 72 points make 25.4 mm, so mm(18) is 6.35 and mm(86) is about 30.34.
    return points * 25.4 / 72;
}

QFont arial(int points, bool bold, bool italic = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

} // namespace

// The report is created with the form and owned by QuickRep for the form's whole life.
TPrgPrntListForm::TPrgPrntListForm() : QuickRep(std::make_unique<report::Report>())
{
    setObjectName(QStringLiteral("PrgPrntListForm"));
    resize(640, 480);

    report::Report& rep = *QuickRep;
    rep.setReportTitle(QStringLiteral("Programme"));
    DetailBand1 = rep.addBand(report::BandType::Detail, mm(18));
    ColumnHeaderBand1 = rep.addBand(report::BandType::ColumnHeader, mm(20));
    ColumnHeaderBand1->bottomLineWidth = mm(2);
    PageFooterBand1 = rep.addBand(report::BandType::PageFooter, mm(20));
    TitleBand1 = rep.addBand(report::BandType::Title, mm(86));

    QRLabel1 = ColumnHeaderBand1->addLabel(QStringLiteral("QRLabel1"), mm(199), mm(3));
    QRLabel1->setFont(arial(10, true));
    PrintLabel = TitleBand1->addLabel(QStringLiteral("PrintLabel"));
    PrintLabel->alignment = Qt::AlignCenter;
    PrintLabel->setFont(arial(20, true, true));
    PrintLabel->color = QColor(0, 0, 128);
    PrintLabel->setCaption(QStringLiteral("Programme"));
    QRSysData2 = PageFooterBand1->addLabel(QStringLiteral("QRSysData2"), 0, mm(4));
    QRSysData2->alignment = Qt::AlignRight;
    QRSysData2->pageNumber = true;
    QRSysData2->setCaption(QStringLiteral("Page "));
    QRLabel4 = ColumnHeaderBand1->addLabel(QStringLiteral("QRLabel4"), mm(11), mm(3));
    QRLabel4->setFont(arial(10, true));
    QRTag = DetailBand1->addLabel(QStringLiteral("QRTag"), mm(12), mm(2));
    QRVal = DetailBand1->addLabel(QStringLiteral("QRVal"), mm(199), mm(2));

    // The callbacks reach back into this form; the report is owned by the form and so does not
    // outlive it.
    rep.BeforePrint = [this] { QuickRepBeforePrint(); };
    rep.OnNeedData = [this] { return QuickRepNeedData(); };
    rep.OnPreview = [this] { QuickRepPreview(); };
}

TPrgPrntListForm::~TPrgPrntListForm() = default;

void TPrgPrntListForm::QuickRepBeforePrint()
{
    // In any other mode the captions keep what they last held and PrintRow is left untouched.
    if (PrintMode != 3)
        return;
    QRLabel4->setCaption(FRM_TASKGRID1);
    QRLabel1->setCaption(FRM_TASKGRID2);
    // Row 0 of TaskGridRows is skipped, as the main window's grid model also skips it.
    PrintRow = 1;
}

bool TPrgPrntListForm::QuickRepNeedData()
{
    if (PrintMode != 3)
        return false;
    // Printing stops at TaskGridRowCount and also at the vector's real size, so a count larger
    // than the loaded rows never reads past the end; a negative row stops it too.
    if (PrintRow >= TaskGridRowCount || PrintRow < 0 || std::size_t(PrintRow) >= TaskGridRows.size())
        return false;
    const TaskRow& row = TaskGridRows[std::size_t(PrintRow)];
    // The first row without a title ends the list even if later rows have one: with rows 1 and 2
    // titled and row 3 empty, two detail rows print.
    if (row.title.isEmpty())
        return false;
    QRTag->setCaption(row.time);
    QRVal->setCaption(row.title);
    ++PrintRow;
    return true;
}

void TPrgPrntListForm::QuickRepPreview()
{
    // The preview window is created on the first preview and reused afterwards; it keeps only a
    // reference to the report.
    if (!TDGPrevForm)
        desktop::application().createForm(TDGPrevForm);
    TDGPrevForm->showReport(*QuickRep);
}
