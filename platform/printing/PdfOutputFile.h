#pragma once
// A PDF document written under a temporary beside its file, named and swept
// like the atomic writer's (winfs::temporaryPath): the next print to a file
// first removes the temporaries this host's dead processes left of it. The
// finished temporary takes the file's name only when it is whole (it ends
// with the trailer and its cross-reference offset points at the table) and
// synced; otherwise it is removed and the old file stays.
//
// Only a regular file (after links) is ever replaced: a name that holds
// anything else (a pipe, a device, a folder) refuses the print when it starts
// and again just before the rename. A replaced PDF's mode, and its owner and
// group where the process may give them, pass on to the new one.

#include <QString>

#include <memory>

class QPrinter;

namespace printing {

class PdfOutputFile {
public:
    explicit PdfOutputFile(QString path);  // path: the PDF's Linux path
    ~PdfOutputFile();                      // removes a temporary not committed
    PdfOutputFile(const PdfOutputFile&) = delete;
    PdfOutputFile& operator=(const PdfOutputFile&) = delete;

    const QString& path() const { return m_path; }
    const QString& temporary() const { return m_temporary; }
    // The file's name holds something that is not a regular file: nothing
    // may be printed onto it.
    bool refused() const { return m_refused; }

    // After the painter ended on a written document: checks, syncs and
    // renames the temporary over the file. False when it fails, the
    // temporary being gone included (the temporary is removed, the old file
    // whole). A job that printed nothing calls discard() instead.
    bool commit();
    void discard();

private:
    QString m_path;
    QString m_temporary;
    bool m_refused = false;
    bool m_done = false;
};

// For a printer writing a PDF file: its output file, the printer pointed at
// the temporary (the caller gives it the file's own name back when the
// document ends); a refused file leaves the printer as it is. Null for any
// other output.
std::unique_ptr<PdfOutputFile> writeUnderTemporary(QPrinter& printer);

// Whether the open file ends with a whole PDF's trailer whose "startxref"
// offset reads "xref".
bool isWholePdf(int fd);

}
