#pragma once
// A PDF document written under a temporary beside its file, named and swept
// like the atomic writer's (winfs::temporaryPath): the next print to a file
// first removes the temporaries this host's dead processes left of it. The
// finished temporary takes the file's name only when it is whole (it ends
// with the trailer and its cross-reference offset points at the table) and
// synced; otherwise it is removed and the old file stays.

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

    // After the painter ended: checks, syncs and renames the temporary over
    // the file. False when it fails (the temporary is gone, the old file
    // whole). No temporary at all (nothing was printed) leaves the file as it is.
    bool commit();
    void discard();

private:
    QString m_path;
    QString m_temporary;
    bool m_done = false;
};

// For a printer writing a PDF file: its output file, the printer pointed at
// the temporary (the caller gives it the file's own name back when the
// document ends). Null for any other output.
std::unique_ptr<PdfOutputFile> writeUnderTemporary(QPrinter& printer);

// Whether the open file ends with a whole PDF's trailer whose "startxref"
// offset reads "xref".
bool isWholePdf(int fd);

}
