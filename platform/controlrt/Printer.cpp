#include "Printer.h"

#include "RuntimeError.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <cstdio>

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

// A PDF document is written beside its file and takes the file's name only
// when it ends, so a killed job leaves no file and an older one whole.
QString Printer::partialPdf()
{
    return printing::pdfOutput() + QStringLiteral(".part");
}

QPrinter& Printer::qprinter()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printing::selectCurrentPrinter(*m_printer);
        if (m_printer->outputFormat() == QPrinter::PdfFormat)
            m_printer->setOutputFileName(partialPdf());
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
    const bool ended = m_painter && m_painter->end();
    const bool toPdf = m_printer && m_printer->outputFormat() == QPrinter::PdfFormat;
    m_painter.reset();
    if (ended && toPdf && std::rename(QFile::encodeName(partialPdf()).constData(),
                                      QFile::encodeName(printing::pdfOutput()).constData()) != 0)
        QFile::remove(partialPdf());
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
        if (qprinter().outputFormat() == QPrinter::PdfFormat)
            QFile::remove(partialPdf());
    }
    m_painter.reset();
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
