#include "Printer.h"

#include "RuntimeError.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace crt {

Printer& Printer::instance()
{
    static Printer printer;
    return printer;
}

Printer::Printer() = default;
Printer::~Printer() = default;

void Printer::setPdfOutput(const QString& path)
{
    printing::setPdfOutput(path);
    instance().m_printer.reset();
}

QString Printer::pdfOutput()
{
    return printing::pdfOutput();
}

QPrinter& Printer::qprinter()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printing::selectCurrentPrinter(*m_printer);
    }
    return *m_printer;
}

void Printer::setOrientation(qint16 orientation)
{
    if (orientation != 1 && orientation != 2)
        throw RuntimeError(err::InvalidPropertyValue);
    m_orientation = orientation;
}

double Printer::pixelsPerTwip() const
{
    return const_cast<Printer*>(this)->qprinter().resolution() / 1440.0;
}

QPaintDevice* Printer::metricsDevice()
{
    return &qprinter();
}

double Printer::scaleWidth()
{
    if (!busy())
        qprinter().setPageOrientation(m_orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    return qprinter().pageLayout().paintRectPoints().width() * 20.0;
}

double Printer::scaleHeight()
{
    if (!busy())
        qprinter().setPageOrientation(m_orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    return qprinter().pageLayout().paintRectPoints().height() * 20.0;
}

QString Printer::deviceName()
{
    return printing::pdfOutput().isEmpty() ? qprinter().printerName() : QString("PDF");
}

void Printer::startDocument()
{
    QPrinter& p = qprinter();
    p.setPageOrientation(m_orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(&p)) {
        m_painter.reset();
        throw RuntimeError(err::PrinterError);
    }
    m_painter->setRenderHint(QPainter::Antialiasing);
    m_page = 1;
}

QPainter* Printer::beginDraw()
{
    if (!m_painter)
        startDocument();
    return m_painter.get();
}

void Printer::NewPage()
{
    if (!m_painter)
        startDocument();
    if (!qprinter().newPage())
        throw RuntimeError(err::PrinterError);
    ++m_page;
    setCurrentX(0);
    setCurrentY(0);
}

void Printer::EndDoc()
{
    if (m_painter)
        m_painter->end();
    m_painter.reset();
    m_printer.reset();  // the next document starts on a fresh printer
    m_page = 0;
    setCurrentX(0);
    setCurrentY(0);
}

void Printer::KillDoc()
{
    if (m_painter) {
        qprinter().abort();
        m_painter->end();
    }
    m_painter.reset();
    m_printer.reset();
    m_page = 0;
}

bool Printer::showPrintDialog(QWidget* parent)
{
    return printing::execPrintDialog(qprinter(), parent);
}

printing::PrintDialogHandler Printer::setPrintDialogHandler(printing::PrintDialogHandler handler)
{
    return printing::setPrintDialogHandler(std::move(handler));
}

}
