/*
 * Wraps the winfs layer and the message seam in small helpers for copying, case handling, path and
 * name decoration and character checks. CopyFileKeepDate runs its steps in a fixed order: it
 * checks the source and its date, refuses a copy onto a folder or a read-only file, answers true
 * for a copy onto itself, reads the whole source into memory, saves it atomically and only then
 * sets the copy's date. ioFailed shows an I/O error and returns false, so failure paths can return
 * it directly.
 */
#include "FileAndTextHelpers.h"

#include "LanguageTexts.h"
#include "MessageSeam.h"
#include "winfs.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace {

// Size of each read; the blocks are gathered in memory and written in one save, not block by
// block.
constexpr qint64 copyBlockSize = 2048;

bool ioFailed(const QString& path, const QString& reason)
{
    ShowApplicationError(QStringLiteral("I/O error: %1: %2").arg(path, reason));
    return false;
}

} // namespace

bool CopyFileKeepDate(const QString& source, const QString& destination)
{
    if (destination.isEmpty() || !winfs::fileExists(source))
        return false;
    const std::optional<QDateTime> sourceDate = winfs::fileDate(source);
    QFile in(winfs::mapPath(source));
    // A source whose date cannot be read fails here, before anything is written.
    if (!sourceDate || !in.open(QIODevice::ReadOnly))
        return false;
    // Copying a file onto itself would truncate it first.
    if (winfs::sameLocation(source, destination))
        return true;
    const QString outPath = winfs::mapPath(destination);
    // A read-only copy cannot be replaced, whoever runs the program (root too).
    if (QFileInfo(outPath).isDir() || winfs::isReadOnlyFile(destination))
        return false;
    QByteArray bytes;
    char buffer[copyBlockSize];
    // Reads until read returns 0; a negative count is a read error, shown and turned into false.
    for (;;) {
        const qint64 read = in.read(buffer, copyBlockSize);
        if (read < 0)
            return ioFailed(source, in.errorString());
        if (read == 0)
            break;
        bytes.append(buffer, read);
    }
    const winfs::SaveResult saved = winfs::saveFileAtomically(outPath, bytes);
    // A short write (full disk) fails quietly, as the block copy always did.
    if (saved.status == winfs::WriteStatus::CannotCreate || saved.osError == ENOSPC || saved.osError == EFBIG)
        return false;
    // Any other failed save is shown with the text of its OS error.
    if (!saved.ok())
        return ioFailed(destination, QString::fromLocal8Bit(std::strerror(saved.osError)));
    // Dated only after the save succeeded, so a failed copy never gets the source's date.
    SetFileDate(destination, *sourceDate);
    return true;
}

void SetFileDate(const QString& fileName, const QDateTime& fileDate)
{
    if (fileName.size() <= 2)
        return;
    winfs::setFileDate(fileName, fileDate);
}

bool AskYesNo(const QString& caption, const QString& message)
{
    return ShowYesNoDialog(caption, message, 0, 1, FRM_BTN_CANCEL, FRM_BTN_OK);
}

void ShowInfo(const QString& message)
{
    messageSeam().info(message);
}

QString UpperCaseAscii(const QString& text)
{
    return winfs::upperCaseAscii(text);
}

QString LowerCaseAscii(const QString& text)
{
    return winfs::lowerCaseAscii(text);
}

bool SameTextNotEmpty(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    // Exact equality is checked first, which skips the two upper-casings.
    return a == b || UpperCaseAscii(a) == UpperCaseAscii(b);
}

bool ContainsText(const QString& part, const QString& text, bool whole)
{
    // A part longer than the text cannot occur in it.
    if (part.isEmpty() || text.isEmpty() || part.size() > text.size())
        return false;
    const QString p = UpperCaseAscii(part);
    const QString t = UpperCaseAscii(text);
    return whole ? p == t : t.contains(p);
}

bool DirExists(const QString& directory)
{
    // Every folder here holds its "." entry, so the old test "an entry
    // without extension is found" is the test that the folder exists.
    return !directory.isEmpty() && winfs::dirExists(directory);
}

QString StripExtension(const QString& fileName)
{
    // Scans back from the end and stops at the first separator, so a dot in a folder name is no
    // extension: "x.tar.gz" gives "x.tar", "c:\a.b\file" stays whole.
    for (qsizetype i = fileName.size() - 1; i >= 0; --i) {
        const QChar c = fileName[i];
        if (c == u'.')
            return fileName.left(i);
        if (c == u'\\' || c == u'/' || c == u':')
            break;
    }
    return fileName;
}

QString CleanFileName(bool show, const QString& title)
{
    if (title.isEmpty())
        return QString();
    // Lower-cased before filtering, so upper-case ASCII letters survive as lower-case ones: "Pompe
    // 1.prg" becomes "pompe 1", then "pompe1".
    const QString name = StripExtension(LowerCaseAscii(title));
    QString result;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u == '$' || u == '_' || (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z'))
            result += c;
    }
    if (show)
        ShowInfo(result);
    return result;
}

QString StripAmpersands(const QString& text)
{
    QString result = text;
    return result.remove(u'&');
}

// A Linux path may end in its own separator: no backslash after it.
QString AddBackslash(const QString& path)
{
    if (path.isEmpty() || path.endsWith(u'\\') || path.endsWith(u'/'))
        return path;
    return path + u'\\';
}

QString RemoveBackslash(const QString& path)
{
    // Only one backslash goes; a trailing "/" stays.
    return path.endsWith(u'\\') ? path.chopped(1) : path;
}

QString GetWindowsDir()
{
    return AddBackslash(winfs::getWindowsDir());
}

QString WindowsDirSlash()
{
    return GetWindowsDir();
}

QString ShortenPath(const QString& path, int count)
{
    if (path.size() < 2 || count < 1)
        return path;
    // A Linux path is shortened at its own separator.
    const auto separator = [](QChar c) { return c == u'\\' || c == u'/'; };
    const qsizetype last = separator(path.back()) ? path.size() - 1 : path.size();
    int found = 0;
    for (qsizetype i = last - 1; i >= 0; --i) {
        if (separator(path[i]) && ++found == count)
            return QStringLiteral("...") + path.mid(i, last - i);
    }
    return path;
}

TabSplit SplitAtLastTab(const QString& line)
{
    const qsizetype p = line.lastIndexOf(u'\t') + 1;   // 1-based, 0 for none
    // A TAB at the end, or an empty line, where p and size are both 0.
    if (p == line.size())
        return {line.chopped(line.isEmpty() ? 0 : 1), QString()};
    // For "ab\tcd" p is 3, giving "AB" and "cd".
    if (p > 1)
        return {UpperCaseAscii(line.left(p - 1)), line.mid(p)};
    // No TAB (p 0) or only a leading one (p 1): the line unchanged and not upper-cased.
    return {line, QString()};
}

bool IsUnwritableCharacter(QChar c)
{
    if (c == u'\t' || c == u'\r' || c == u'\n')
        return true;
    if (c.isSurrogate())
        return true;   // half of a character outside the basic plane
    // ASCII other than TAB, CR and LF is always writable; a literal "?" stops here.
    if (c.unicode() < 0x80)
        return false;
    // A character the code page lacks encodes to "?".
    return winfs::encode1252(QString(c)) == QByteArrayLiteral("?");
}

QString StripUnwritableCharacters(const QString& text)
{
    QString result = text;
    // Each UTF-16 unit is tested on its own, so both halves of a surrogate pair go.
    result.removeIf(IsUnwritableCharacter);
    return result;
}
