/*
 * Keeps the current printer's PDF path and the print dialog handler in function-local statics,
 * each created on first use (the path read once from VX_PRINTER_PDF), and points a QPrinter at the
 * PDF file or the system default printer. Setting a path or handler changes every later call in
 * this binary.
 */
#include "printing.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace printing {

namespace {
QString& pdfPath()
{
    static QString path = qEnvironmentVariable("VX_PRINTER_PDF");
    return path;
}
PrintDialogHandler& dialogHandler()
{
    static PrintDialogHandler handler;
    return handler;
}
}

void setPdfOutput(const QString& path)
{
    pdfPath() = path;
}

QString pdfOutput()
{
    return pdfPath();
}

bool selectCurrentPrinter(QPrinter& printer)
{
    if (!pdfPath().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath());
        return true;
    }
    // The file name left by an earlier PDF selection is cleared first, so the printer stops
    // writing to that file.
    printer.setOutputFileName(QString());
    printer.setOutputFormat(QPrinter::NativeFormat);
    const QPrinterInfo system = QPrinterInfo::defaultPrinter();
    if (system.isNull())
        return false;
    printer.setPrinterName(system.printerName());
    // A default printer can exist and still leave the printer invalid, which also answers false.
    return printer.isValid();
}

bool currentPrinterExists()
{
    return !pdfPath().isEmpty() || !QPrinterInfo::defaultPrinter().isNull();
}

PrintDialogHandler setPrintDialogHandler(PrintDialogHandler handler)
{
    // The current handler is moved out before the new one goes in, so the caller gets it back to
    // restore later.
    PrintDialogHandler previous = std::move(dialogHandler());
    dialogHandler() = std::move(handler);
    return previous;
}

bool execPrintDialog(QPrinter& printer, QWidget* parent)
{
    // An empty std::function tests false, so no handler means the real dialog.
    if (dialogHandler())
        return dialogHandler()(printer);
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

}
