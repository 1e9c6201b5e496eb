#pragma once
// The printer object: one per process (Printer::instance()), drawing pages
// in twips with the TwipsCanvas methods over a QPrinter. A document starts
// with the first drawing, NewPage starts the next page (the current position
// goes back to the top-left), EndDoc sends the document, KillDoc drops it.
// Orientation (1 portrait, 2 landscape, others 380) applies from the next
// document. ScaleWidth/ScaleHeight are the printable area in twips.
//
// Output: the system's default printer; with setPdfOutput(path), or the
// environment variable VX_PRINTER_PDF, a PDF file instead (tests, pagehost).
// The print dialog goes through a seam like the message boxes: a handler set
// with setPrintDialogHandler answers it (true = print) instead of the user.

#include "TwipsCanvas.h"

#include <QString>

#include <functional>
#include <memory>

class QPainter;
class QPrinter;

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
    static std::function<bool(Printer&)> setPrintDialogHandler(std::function<bool(Printer&)> handler);

    QPrinter& qprinter();

protected:
    QPainter* beginDraw() override;
    void endDraw(const QRectF&) override {}
    double pixelsPerTwip() const override;
    QPaintDevice* metricsDevice() override;

private:
    Printer();
    ~Printer() override;
    void startDocument();

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    qint16 m_orientation = 1;
    int m_page = 0;
};

}
