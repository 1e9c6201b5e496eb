#pragma once
// Which printer "the current printer" is, and the print dialog, for every
// program and library that prints.
//
// The current printer is the PDF file named by the environment variable
// VX_PRINTER_PDF (or by setPdfOutput) when one is named, else the system's
// default printer. Tests, the demo and pagehost print into such a file.
//
// The print dialog goes through a seam like the message boxes: a handler set
// with setPrintDialogHandler answers it (true = go on) instead of the user.
//
// The state lives in the binary that links this library: the control runtime
// links it in and exports it to the controls and the host; the scheduler has
// its own. Main thread only.

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace printing {

// Empty: the system printer. Replaces VX_PRINTER_PDF for the rest of the run.
void setPdfOutput(const QString& path);
QString pdfOutput();

// Points the printer at the current printer: the PDF file, else the system's
// default printer. False when there is neither.
bool selectCurrentPrinter(QPrinter& printer);
// True when a PDF file is named or the system has a default printer.
bool currentPrinterExists();

using PrintDialogHandler = std::function<bool(QPrinter&)>;
// Returns the handler it replaces; an empty handler brings back the real dialog.
PrintDialogHandler setPrintDialogHandler(PrintDialogHandler handler);
// The print dialog on the printer (or the handler's answer); false when cancelled.
bool execPrintDialog(QPrinter& printer, QWidget* parent = nullptr);

}
