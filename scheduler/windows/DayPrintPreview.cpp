#include "DayPrintPreview.h"

#include "DesignedFont.h"
#include "MessageSeam.h"

#include <Report.h>
#include <printing.h>

#include <QActionGroup>
#include <QGuiApplication>
#include <QScreen>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

TTDGPrevForm* TDGPrevForm = nullptr;

TTDGPrevForm::TTDGPrevForm()
    : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("TDGPrevForm"));
    setFont(designedFont(8.25));
    setWindowFlag(Qt::Window);
    resize(800, 600);
    printing::selectCurrentPrinter(*m_printer);
    QRPreview1 = new QPrintPreviewWidget(m_printer.get(), this);
    QRPreview1->setObjectName(QStringLiteral("QRPreview1"));
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);

    auto button = [this](const char* name, const QString& text, void (TTDGPrevForm::*handler)()) {
        QAction* action = ToolBar1->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    auto separator = [this](const char* name) {
        QAction* action = ToolBar1->addSeparator();
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    SpeedButton1 = button("SpeedButton1", tr("Close"), &TTDGPrevForm::SpeedButton1Click);
    ToolButton1 = separator("ToolButton1");
    ZoomFit = button("ZoomFit", QStringLiteral("50 %"), &TTDGPrevForm::ZoomFitClick);
    Zoom100 = button("Zoom100", QStringLiteral("100 %"), &TTDGPrevForm::Zoom100Click);
    ZoomToWidth = button("ZoomToWidth", QStringLiteral("150 %"), &TTDGPrevForm::ZoomToWidthClick);
    auto* zoomGroup = new QActionGroup(this);
    for (QAction* zoom : {ZoomFit, Zoom100, ZoomToWidth}) {
        zoom->setCheckable(true);
        zoomGroup->addAction(zoom);
    }
    Separator1 = separator("Separator1");
    PreviousPage = button("PreviousPage", tr("Previous page"), &TTDGPrevForm::PreviousPageClick);
    ToolButton2 = button("ToolButton2", tr("Next page"), &TTDGPrevForm::ToolButton2Click);
    Separator2 = separator("Separator2");
    PrintSetup = button("PrintSetup", tr("Printer set-up"), &TTDGPrevForm::PrintSetupClick);
    Print = button("Print", tr("Print"), &TTDGPrevForm::PrintClick);
    Separator3 = separator("Separator3");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(QRPreview1, 1);

    connect(QRPreview1, &QPrintPreviewWidget::paintRequested, this, &TTDGPrevForm::paintReport);
    FormCreate();
}

TTDGPrevForm::~TTDGPrevForm() = default;

void TTDGPrevForm::FormCreate()
{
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
    QRPreview1->setCurrentPage(QRPreview1->currentPage() + 1);
}

void TTDGPrevForm::PrintSetupClick()
{
    printing::execPrintDialog(*m_printer, this);
}

void TTDGPrevForm::PrintClick()
{
    if (!m_report)
        return;
    m_paintFailed = false;
    QRPreview1->print();
    if (m_paintFailed)
        ShowApplicationError(report::Report::printerErrorText());
}

void TTDGPrevForm::paintReport(QPrinter* printer)
{
    if (m_report && !m_report->render(*printer))
        m_paintFailed = true;
}

void TTDGPrevForm::showReport(report::Report& report)
{
    m_report = &report;
    printing::selectCurrentPrinter(*m_printer);
    report.applyPageLayout(*m_printer);
    m_printer->setDocName(report.reportTitle());
    QRPreview1->updatePreview();
    setWindowTitle(report.reportTitle());
    if (isVisible())
        hide();
    // Also fills the screen where no window manager maximises it.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    showMaximized();
}

int TTDGPrevForm::zoom() const
{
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
