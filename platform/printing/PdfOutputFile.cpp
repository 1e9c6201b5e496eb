#include "PdfOutputFile.h"

#include <winfs.h>

#include <QFile>
#include <QFileInfo>
#include <QPrinter>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace printing {

namespace {

bool readAt(int fd, char* buffer, qsizetype size, off_t at)
{
    while (size > 0) {
        const ssize_t got = ::pread(fd, buffer, size_t(size), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        buffer += got;
        size -= got;
        at += got;
    }
    return true;
}

} // namespace

bool isWholePdf(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0)
        return false;
    const qsizetype tailSize = qsizetype(std::min<off_t>(st.st_size, 1024));
    QByteArray tail(tailSize, Qt::Uninitialized);
    if (!readAt(fd, tail.data(), tailSize, st.st_size - tailSize))
        return false;
    while (!tail.isEmpty() && (tail.endsWith('\n') || tail.endsWith('\r') || tail.endsWith(' ')))
        tail.chop(1);
    if (!tail.endsWith("%%EOF"))
        return false;
    const qsizetype mark = tail.lastIndexOf("startxref");
    if (mark < 0)
        return false;
    const QByteArray number = tail.mid(mark + 9, tail.size() - 5 - mark - 9).trimmed();
    bool ok = false;
    const qlonglong offset = number.toLongLong(&ok);
    if (!ok || offset < 0 || offset + 4 > st.st_size)
        return false;
    char word[4];
    return readAt(fd, word, 4, off_t(offset)) && QByteArray(word, 4) == "xref";
}

namespace {

// Whether a print may put a file at the path: nothing is there (a dangling
// link included) or a regular file, links followed. `old` gets what is there.
bool replaceable(const QString& path, struct stat& old, bool& exists)
{
    exists = ::stat(QFile::encodeName(path).constData(), &old) == 0;
    return exists ? S_ISREG(old.st_mode) : errno == ENOENT;
}

// The old file's owner and group where the process may give them, then its
// mode (owner before mode: chown may clear set-id bits that the mode restores).
bool takeOwnerAndMode(int fd, const struct stat& old)
{
    struct stat own {};
    if (::fstat(fd, &own) != 0)
        return false;
    if ((own.st_uid != old.st_uid || own.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)::fchown(fd, uid_t(-1), old.st_gid);   // the group alone, where the account belongs to it
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

} // namespace

PdfOutputFile::PdfOutputFile(QString path) : m_path(std::move(path))
{
    struct stat old {};
    bool exists = false;
    m_refused = !replaceable(m_path, old, exists);
    if (m_refused) {
        m_done = true;
        return;
    }
    winfs::removeStaleTemporaries(m_path);
    m_temporary = winfs::temporaryPath(m_path);
}

PdfOutputFile::~PdfOutputFile()
{
    discard();
}

void PdfOutputFile::discard()
{
    if (m_done)
        return;
    m_done = true;
    ::unlink(QFile::encodeName(m_temporary).constData());
}

bool PdfOutputFile::commit()
{
    if (m_done)
        return false;
    const QByteArray temporary = QFile::encodeName(m_temporary);
    const int fd = ::open(temporary.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A document was written: a temporary gone since is a failed job.
        m_done = true;
        return false;
    }
    // What the name holds now, just before it is replaced.
    struct stat old {};
    bool exists = false;
    const bool whole = isWholePdf(fd) && replaceable(m_path, old, exists)
            && (!exists || takeOwnerAndMode(fd, old)) && ::fdatasync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!whole || !closed) {
        discard();
        return false;
    }
    // A link is followed, as the atomic writer follows it.
    const QString target = exists ? QFileInfo(m_path).canonicalFilePath() : QString();
    if (std::rename(temporary.constData(), QFile::encodeName(target.isEmpty() ? m_path : target).constData()) != 0) {
        discard();
        return false;
    }
    m_done = true;
    return true;
}

std::unique_ptr<PdfOutputFile> writeUnderTemporary(QPrinter& printer)
{
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty())
        return nullptr;
    auto file = std::make_unique<PdfOutputFile>(printer.outputFileName());
    if (!file->refused())
        printer.setOutputFileName(file->temporary());
    return file;
}

}
