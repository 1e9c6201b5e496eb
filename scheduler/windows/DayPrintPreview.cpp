/*
 * Implements a print preview window for a report: a tool bar of drawn icons and zoom texts above a
 * QPrintPreviewWidget. showReport gives each report a new printer and preview widget, applies the
 * report's page layout, and shows the window maximised. The preview paints by calling paintReport,
 * which renders the report on the printer Qt passes and records whether pages came out. PrintClick
 * prints through the same widget, possibly into a PDF written under a temporary name, and uses
 * those records to keep, drop or report the output. The report is held by pointer, not owned, so
 * it must outlive its time in the preview.
 */
#include "DayPrintPreview.h"

#include "DesignedFont.h"
#include "FileAndTextHelpers.h"
#include "LanguageTexts.h"
#include "MessageSeam.h"
#include "PrinterImage.h"

#include <Report.h>
#include <PdfOutputFile.h>
#include <printing.h>

#include <QActionGroup>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPolygon>
#include <QScreen>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

TTDGPrevForm* TDGPrevForm = nullptr;

namespace {

// The tool bar's images, 16 x 16.
enum class ToolImage { Close, PreviousPage, NextPage, PrintSetup, Print };

QIcon toolImage(ToolImage image)
{
    // Every icon is drawn on a transparent 16 by 16 pixmap, with no image files.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    switch (image) {
    case ToolImage::Close:
        p.setPen(QPen(Qt::darkRed, 2));
        p.drawLine(3, 3, 12, 12);
        p.drawLine(12, 3, 3, 12);
        break;
    case ToolImage::PreviousPage:
    case ToolImage::NextPage: {
        const bool next = image == ToolImage::NextPage;
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPolygon(next ? QPolygon({QPoint(5, 3), QPoint(11, 8), QPoint(5, 13)})
                           : QPolygon({QPoint(11, 3), QPoint(5, 8), QPoint(11, 13)}));
        break;
    }
    case ToolImage::PrintSetup:
        drawPrinterImage(p);
        p.setPen(QPen(Qt::darkBlue, 2));
        p.drawLine(9, 15, 15, 9);   // a screwdriver over the printer
        break;
    case ToolImage::Print:
        drawPrinterImage(p);
        p.setPen(Qt::darkGray);
        p.drawLine(5, 12, 10, 12);
        p.drawLine(5, 14, 9, 14);
        break;
    }
    return QIcon(pixmap);
}

// A language text as a tool tip: no "&", no trailing " ...".
QString toolTipText(const QString& text)
{
    // For example, a text "&Print ..." becomes the tip "Print".
    QString tip = StripAmpersands(text);
    if (tip.endsWith(QStringLiteral(" ...")))
        tip.chop(4);
    return tip;
}

} // namespace

TTDGPrevForm::TTDGPrevForm()
    : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("TDGPrevForm"));
    setFont(designedFont(8.25));
    setWindowFlag(Qt::Window);
    resize(800, 600);
    printing::selectCurrentPrinter(*m_printer);
    QRPreview1 = makePreview();
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    // Images; a button without one (the zoom buttons) shows its text.
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);

    // text actions, icon-only actions and named separators; each handler is connected to the
    // action's triggered signal.
    auto button = [this](const char* name, const QString& text, void (TTDGPrevForm::*handler)()) {
        QAction* action = ToolBar1->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    auto imageButton = [this](const char* name, ToolImage image, void (TTDGPrevForm::*handler)()) {
        QAction* action = ToolBar1->addAction(toolImage(image), QString());
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    auto separator = [this](const char* name) {
        QAction* action = ToolBar1->addSeparator();
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    SpeedButton1 = imageButton("SpeedButton1", ToolImage::Close, &TTDGPrevForm::SpeedButton1Click);
    ToolButton1 = separator("ToolButton1");
    // The captions give the zoom factor each action sets: 0.5, 1.0 and 1.5, whatever the action
    // names suggest.
    ZoomFit = button("ZoomFit", QStringLiteral("50 %"), &TTDGPrevForm::ZoomFitClick);
    Zoom100 = button("Zoom100", QStringLiteral("100 %"), &TTDGPrevForm::Zoom100Click);
    ZoomToWidth = button("ZoomToWidth", QStringLiteral("150 %"), &TTDGPrevForm::ZoomToWidthClick);
    auto* zoomGroup = new QActionGroup(this);
    // An action group is exclusive by default, so exactly one zoom action shows as checked.
    for (QAction* zoom : {ZoomFit, Zoom100, ZoomToWidth}) {
        zoom->setCheckable(true);
        zoomGroup->addAction(zoom);
    }
    Separator1 = separator("Separator1");
    PreviousPage = imageButton("PreviousPage", ToolImage::PreviousPage, &TTDGPrevForm::PreviousPageClick);
    ToolButton2 = imageButton("ToolButton2", ToolImage::NextPage, &TTDGPrevForm::ToolButton2Click);
    Separator2 = separator("Separator2");
    PrintSetup = imageButton("PrintSetup", ToolImage::PrintSetup, &TTDGPrevForm::PrintSetupClick);
    Print = imageButton("Print", ToolImage::Print, &TTDGPrevForm::PrintClick);
    // The tool buttons take no focus: Ctrl+P prints, Esc closes.
    Print->setShortcut(QKeySequence::Print);
    Separator3 = separator("Separator3");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    // A stretch of 1 gives all the height below the tool bar to the preview.
    layout->addWidget(QRPreview1, 1);

    FormCreate();
}

TTDGPrevForm::~TTDGPrevForm() = default;

void TTDGPrevForm::FormCreate()
{
    SpeedButton1->setToolTip(toolTipText(FRM_BTN_CLOSE));
    Print->setToolTip(toolTipText(MENU_PROJECT_8));
    // The preview starts at 150 %, which matches the zoom action checked below it.
    QRPreview1->setZoomFactor(1.5);
    ZoomToWidth->setChecked(true);
}

void TTDGPrevForm::SpeedButton1Click()
{
    close();
}

void TTDGPrevForm::ZoomFitClick()
{
    QRPreview1->setZoomFactor(0.5);
}

void TTDGPrevForm::Zoom100Click()
{
    QRPreview1->setZoomFactor(1.0);
}

void TTDGPrevForm::ZoomToWidthClick()
{
    QRPreview1->setZoomFactor(1.5);
}

void TTDGPrevForm::PreviousPageClick()
{
    // The preview ignores a page outside the report and scrolls to the page's top.
    QRPreview1->setCurrentPage(QRPreview1->currentPage() - 1);
}

void TTDGPrevForm::ToolButton2Click()
{
    // A page past the last one is ignored, just as on the previous-page side.
    QRPreview1->setCurrentPage(QRPreview1->currentPage() + 1);
}

void TTDGPrevForm::PrintSetupClick()
{
    // The settings chosen here last only until showReport replaces the printer with a new one.
    printing::execPrintDialog(*m_printer, this);
}

void TTDGPrevForm::PrintClick()
{
    // Nothing happens before a report has been shown.
    if (!m_report)
        return;
    // A PDF is written under a temporary that takes its name only when whole;
    // a name that holds no regular file is never printed onto.
    const auto pdf = printing::writeUnderTemporary(*m_printer);
    // When the PDF target is refused, nothing is printed and the printer error text is shown.
    if (pdf && pdf->refused()) {
        ShowApplicationError(report::Report::printerErrorText());
        return;
    }
    // paintReport sets these flags while print() asks the preview to paint onto the printer.
    m_paintFailed = false;
    m_painted = false;
    QRPreview1->print();
    if (pdf) {
        m_printer->setOutputFileName(pdf->path());
        // The temporary file is dropped when the render failed or produced no pages; otherwise it
        // takes its final name, and a failed rename is reported.
        if (m_paintFailed || !m_painted)
            pdf->discard();   // the job never began, or printed nothing (a day without tasks)
        else if (!pdf->commit()) {
            ShowApplicationError(report::Report::printFailedText());
            return;
        }
    }
    // A failed render is reported in every case, whether or not a PDF was involved.
    if (m_paintFailed)
        ShowApplicationError(report::Report::printerErrorText());
}

void TTDGPrevForm::paintReport(QPrinter* printer)
{
    if (!m_report)
        return;
    // m_painted becomes true only after a successful render that produced at least one page.
    if (!m_report->render(*printer))
        m_paintFailed = true;
    else
        m_painted = m_report->pageCount() > 0;
}

QPrintPreviewWidget* TTDGPrevForm::makePreview()
{
    auto* preview = new QPrintPreviewWidget(m_printer.get(), this);
    preview->setObjectName(QStringLiteral("QRPreview1"));
    // paintRequested calls paintReport both to draw the preview pages and to print.
    connect(preview, &QPrintPreviewWidget::paintRequested, this, &TTDGPrevForm::paintReport);
    return preview;
}

void TTDGPrevForm::newPrinter()
{
    // The zoom of the old widget is carried over to the new one.
    const qreal zoom = QRPreview1->zoomFactor();
    QPrintPreviewWidget* old = QRPreview1;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // After the swap, the local printer holds the old printer, which is released when the function
    // returns.
    std::swap(printer, m_printer);
    QRPreview1 = makePreview();
    QRPreview1->setZoomFactor(zoom);
    delete layout()->replaceWidget(old, QRPreview1);   // the old widget's layout item is ours
    delete old;   // before its printer goes with `printer`
}

void TTDGPrevForm::showReport(report::Report& report)
{
    m_report = &report;
    // The preview shows the pages last painted on its printer, and a report
    // without pages paints none: each report gets a printer of its own.
    newPrinter();
    printing::selectCurrentPrinter(*m_printer);
    // The page layout is applied after the printer is selected, so the report's layout wins over
    // the printer's defaults.
    report.applyPageLayout(*m_printer);
    m_printer->setDocName(report.reportTitle());
    QRPreview1->updatePreview();
    setWindowTitle(report.reportTitle());
    // A window that is already visible is hidden first, so it is shown again maximised on the new
    // geometry.
    if (isVisible())
        hide();
    // Also fills the screen where no window manager maximises it.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    showMaximized();
    // The keys go to the preview, not to the window that started it.
    raise();
    activateWindow();
}

void TTDGPrevForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        SpeedButton1Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

int TTDGPrevForm::zoom() const
{
    // For example, a factor of 1.5 gives 150.
    return int(std::lround(QRPreview1->zoomFactor() * 100));
}

int TTDGPrevForm::currentPage() const
{
    return QRPreview1->currentPage();
}

int TTDGPrevForm::pageCount() const
{
    return QRPreview1->pageCount();
}
