#pragma once
// The printer object: one per process (Printer::instance()), drawing pages
// in twips with the TwipsCanvas methods over a QPrinter. A document starts
// with the first drawing, NewPage starts the next page (the current position
// goes back to the top-left), EndDoc sends the document, KillDoc drops it.
// Orientation (1 portrait, 2 landscape, others 380) applies from the next
// document. ScaleWidth/ScaleHeight are the printable area in twips.
//
// Output: the current printer of the printing library (the PDF file of
// VX_PRINTER_PDF or setPdfOutput, else the system's default printer); its
// print-dialog handler answers showPrintDialog. The statics forward to this
// runtime's one copy of that state. Without any current printer the print
// dialog fails with error 28663 before the handler is asked; the dialog shows
// the PDF's own name. A PDF appears under its name only when EndDoc ends the
// document whole: a killed job leaves no new file and an older one whole, and
// one that cannot be written whole (a full disk) fails EndDoc with 482.

#include "TwipsCanvas.h"

#include "printing.h"

#include <QString>

#include <functional>
#include <memory>

class QPainter;
class QPrinter;
namespace printing { class PdfOutputFile; }

namespace crt {

class Printer : public TwipsCanvas {
public:
    static Printer& instance();

    static void setPdfOutput(const QString& path);  // empty: the system printer
    static QString pdfOutput();

    qint16 orientation() const { return m_orientation; }
    void setOrientation(qint16 orientation);
    double scaleWidth();
    double scaleHeight();
    int page() const { return m_page; }  // the page being drawn, 0 outside a document
    QString deviceName();
    bool busy() const { return m_painter != nullptr; }

    void NewPage();
    void EndDoc();
    void KillDoc();

    // Shows the print dialog (or asks the handler); false when cancelled.
    bool showPrintDialog(QWidget* parent = nullptr);
    static printing::PrintDialogHandler setPrintDialogHandler(printing::PrintDialogHandler handler);

    QPrinter& qprinter();

    // Every text printed, where and how (tests); set with setRecorder.
    struct PrintedText {
        int page;
        double x, y;
        bool bold;
        QString text;
    };
    static std::function<void(const PrintedText&)> setRecorder(std::function<void(const PrintedText&)> recorder);

protected:
    QPainter* beginDraw() override;
    void endDraw(const QRectF&) override {}
    double pixelsPerTwip() const override;
    void textPrinted(double x, double y, const QString& text) override;
    QPaintDevice* metricsDevice() override;

private:
    Printer();
    ~Printer() override;
    void startDocument();
    void endPdf();

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<printing::PdfOutputFile> m_pdf;
    qint16 m_orientation = 1;
    int m_page = 0;
};

}
