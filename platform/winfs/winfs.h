#pragma once
// Windows files on Linux.
//
// Paths keep their Windows spelling everywhere in the program ("c:\Vexora\data\",
// "<project>\Kalvo\"); only when the disk is touched is a path mapped to a Linux
// path, the way Wine maps drives:
//   "X:\a\b"        -> $WINEPREFIX/dosdevices/x:/a/b   (prefix default ~/.wine)
//   "\a\b"          -> drive C
//   "\\srv\sh\a"    -> $WINEPREFIX/dosdevices/unc/srv/sh/a
//   "/linux/path"   -> unchanged
//   "rel\path"      -> relative, unchanged but for the separators
// Separators "\" and "/" are one, and doubled separators count once.
// Each component that does not exist with its exact case is looked up without
// regard to ASCII case, so a rewrite replaces the existing file under its
// existing name instead of creating a twin.
//
// Text files are Windows-1252 bytes with CR LF line ends.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace winfs {

// --- paths -----------------------------------------------------------------
QString wineprefix();                         // $WINEPREFIX or ~/.wine
QString mapPath(const QString& windowsPath);  // Linux path (case-resolved where it exists)
QString getWindowsDir();                      // "C:\windows\" or $WINDIR, with trailing "\"

// --- operations ----------------------------------------------------------------
// While a FolderScope lives on this thread (scopes nest; the outermost one
// decides), each folder is listed at most once: the case-blind lookups of
// mapPath and the listings of listFiles read a map of the folder's names, folded
// to ASCII upper case, that our own writes, removals and new folders here
// update. Other programs and the partner server write into the same folders, so
// the maps end with the outermost scope; outside one, every lookup lists the
// folder again. Absolute folders only (a relative one depends on the current
// folder, which an operation may change).
class FolderScope {
public:
    FolderScope();
    ~FolderScope();
    FolderScope(const FolderScope&) = delete;
    FolderScope& operator=(const FolderScope&) = delete;
    // Whether a scope lives on this thread.
    static bool active();
    // How many of our own changes the maps followed since the outermost scope
    // began: a cache of file contents kept for an operation compares it to
    // drop what one of our writes may have changed.
    static quint64 changes();
};

bool fileExists(const QString& windowsPath);  // a file, not a folder
bool dirExists(const QString& windowsPath);
bool createDir(const QString& windowsPath);   // with parents; true when it exists afterwards
bool removeFile(const QString& windowsPath);
// A file without any write permission stands for the Windows read-only
// attribute: the writers here refuse it even when the process could write it (root).
bool isReadOnlyFile(const QString& windowsPath);
// True when both paths name one existing file or folder (other case, trailing
// "\", a link); for paths that do not exist, when their mapped paths are equal.
bool sameLocation(const QString& windowsPathA, const QString& windowsPathB);
// Names (not paths) of the files in a folder matching a wildcard pattern such as
// "*.prg" ("*" any run, "?" one character), compared without regard to ASCII case,
// sorted the same way (names that differ only in case in code-point order);
// names Windows would refuse are left out.
QStringList listFiles(const QString& windowsDir, const QString& pattern);
bool matchesWildcard(const QString& name, const QString& pattern);
// Whether Windows accepts the text as a file name (no control characters, none of \/:*?"<>|).
bool isValidWindowsName(const QString& name);

std::optional<QDateTime> fileDate(const QString& windowsPath);
bool setFileDate(const QString& windowsPath, const QDateTime& date);

// --- Windows-1252 ------------------------------------------------------------
// A complete table: the five bytes the code page leaves undefined round-trip as
// U+0081, U+008D, U+008F, U+0090, U+009D; characters the code page lacks become "?".
QString decode1252(const QByteArray& bytes);
QByteArray encode1252(const QString& text);

// A text's hash for std::unordered_map: the standard library's, which costs a
// small part of QHash's on short names here.
struct TextHash {
    std::size_t operator()(const QString& text) const noexcept
    {
        return std::hash<std::u16string_view>{}(
                std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())));
    }
};

// ASCII-only case changes and comparison (accented letters are left alone).
QString upperCaseAscii(const QString& text);
QString lowerCaseAscii(const QString& text);
bool sameTextAscii(const QString& a, const QString& b);

// --- text files ---------------------------------------------------------------
// Unreadable: the file cannot be opened; ReadFailed: it was opened and reading it failed.
enum class ReadStatus { Ok, NotFound, Unreadable, ReadFailed };

struct TextLines {
    ReadStatus status = ReadStatus::NotFound;
    QStringList lines;   // decoded, without line ends
};

// Reads lines ended by CR LF or LF alone (a last line without an end counts).
TextLines readTextLines(const QString& windowsPath);
// The same split and decoding on bytes already in memory.
QStringList splitTextLines(const QByteArray& bytes);
// Each line encoded as Windows-1252 and followed by CR LF.
QByteArray joinTextLines(const QStringList& lines);

enum class WriteStatus { Ok, CannotCreate, WriteFailed };

// Rewrites the whole file atomically: each line followed by CR LF, encoded as
// Windows-1252. On any failure the old file stays whole. A read-only file
// cannot be created.
WriteStatus writeTextLines(const QString& windowsPath, const QStringList& lines);

// Appends lines (CR LF each); creates the file when missing. What is not a
// regular file (a FIFO) is CannotCreate, found without blocking; a short
// append is cut back and is WriteFailed.
WriteStatus appendTextLines(const QString& windowsPath, const QStringList& lines);

// Whole-file bytes: read as they are; written atomically like writeTextLines.
std::optional<QByteArray> readFileBytes(const QString& windowsPath);
WriteStatus writeFileBytes(const QString& windowsPath, const QByteArray& bytes);

// --- atomic rewrites -----------------------------------------------------------
// Every whole-file rewrite of the project goes through saveFileAtomically: the
// bytes go to a temporary file beside the target, named
// "~vxtmp.<name>.<host>.<pid>" (a long name shortened to its first bytes and
// a hash of it), which is synced and renamed over the target, so
// a failure or a kill leaves the old file whole. Only a kill leaves the
// temporary behind: the next rewrite of that file on the same host removes the
// ones whose process is gone. The partner server of a redundant pair writes
// into the same folders, so other hosts' temporaries are left alone.
// Listings (listFiles) never show temporaries.
bool isTemporaryName(const QString& name);

struct SaveResult {
    WriteStatus status = WriteStatus::Ok;
    int osError = 0;   // errno of the failure (ENOSPC, EFBIG, EACCES, ...)
    bool ok() const { return status == WriteStatus::Ok; }
};

// Rewrites the Linux file `path` (a link is followed to its target) with
// `bytes`. The copy gets the old file's mode. `prepare`, when given, runs on the
// temporary's descriptor before any byte is written; its failure (errno set)
// is CannotCreate. A target that exists and is no regular file is refused.
// When the temporary cannot be created (a folder the account may not create
// files in, no free inode), an existing regular file is rewritten in place
// (rewriteInPlace, without `prepare`: it keeps its owner and mode); a kill
// can tear that rewrite. A file that cannot be opened then is CannotCreate.
SaveResult saveFileAtomically(const QString& path, const QByteArray& bytes,
                              const std::function<bool(int fd)>& prepare = {});
// Rewrites an existing regular file in place from its first changed byte:
// room for the new text is taken first, so a full disk leaves the old bytes;
// a failed write puts the old tail back. Opened without blocking; false with
// errno set.
bool rewriteInPlace(const QString& path, const QByteArray& oldBytes, const QByteArray& newBytes);
// The temporary a rewrite of `path` by this process uses (see above), and the
// sweep of that file's temporaries left by this host's dead processes. Other
// whole-file writers (PDF output) write and sweep through these.
QString temporaryPath(const QString& path);
void removeStaleTemporaries(const QString& path);
// Writes all bytes to a descriptor, retrying short writes; false with errno set.
bool writeAll(int fd, const char* data, qsizetype size);

} // namespace winfs
