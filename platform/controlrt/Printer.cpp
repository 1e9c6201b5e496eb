#include "Printer.h"

#include "RuntimeError.h"

#include "PdfOutputFile.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>


namespace crt {

namespace {
std::function<void(const Printer::PrintedText&)>& recorder()
{
    static std::function<void(const Printer::PrintedText&)> r;
    return r;
}
}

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

// A PDF document is written under a temporary beside its file (the printer
// shows the file's own name until then) and takes the file's name only when
// it ends whole, so a killed or failed job leaves no new file and an older
// one whole. A name that holds no regular file fails the job at once.
void Printer::startDocument()
{
    QPrinter& p = qprinter();
    p.setPageOrientation(m_orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    m_pdf = printing::writeUnderTemporary(p);
    if (m_pdf && m_pdf->refused()) {
        m_pdf.reset();
        throw RuntimeError(err::PrinterError);
    }
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(&p)) {
        m_painter.reset();
        endPdf();
        throw RuntimeError(err::PrinterError);
    }
    m_painter->setRenderHint(QPainter::Antialiasing);
    m_page = 1;
}

// The printer takes the PDF's own name back; the temporary is removed unless
// it was committed.
void Printer::endPdf()
{
    if (!m_pdf)
        return;
    if (m_printer)
        m_printer->setOutputFileName(m_pdf->path());
    m_pdf.reset();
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
    const bool ended = m_painter && m_painter->end();
    // A PDF that did not end whole (a full disk) fails the job.
    const bool failed = m_pdf && !(ended && m_pdf->commit());
    m_painter.reset();
    endPdf();
    m_printer.reset();  // the next document starts on a fresh printer
    m_page = 0;
    setCurrentX(0);
    setCurrentY(0);
    if (failed)
        throw RuntimeError(err::PrinterError);
}

void Printer::KillDoc()
{
    if (m_painter) {
        qprinter().abort();
        m_painter->end();
    }
    m_painter.reset();
    endPdf();
    m_printer.reset();
    m_page = 0;
    setCurrentX(0);
    setCurrentY(0);
}

bool Printer::showPrintDialog(QWidget* parent)
{
    if (!printing::currentPrinterExists())
        throw RuntimeError(err::NoDefaultPrinter, QStringLiteral("No default printer exists."));
    return printing::execPrintDialog(qprinter(), parent);
}

printing::PrintDialogHandler Printer::setPrintDialogHandler(printing::PrintDialogHandler handler)
{
    return printing::setPrintDialogHandler(std::move(handler));
}

std::function<void(const Printer::PrintedText&)> Printer::setRecorder(std::function<void(const PrintedText&)> r)
{
    auto previous = std::move(recorder());
    recorder() = std::move(r);
    return previous;
}

void Printer::textPrinted(double x, double y, const QString& text)
{
    if (recorder())
        recorder()({m_page, x, y, font()->bold(), text});
}

}
