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
// Each component that does not exist with its exact case is looked up without
// regard to ASCII case, so a rewrite replaces the existing file under its
// existing name instead of creating a twin.
//
// Text files are Windows-1252 bytes with CR LF line ends.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace winfs {

// --- paths -----------------------------------------------------------------
QString wineprefix();                         // $WINEPREFIX or ~/.wine
QString mapPath(const QString& windowsPath);  // Linux path (case-resolved where it exists)
QString getWindowsDir();                      // "C:\windows\" or $WINDIR, with trailing "\"

bool fileExists(const QString& windowsPath);
bool dirExists(const QString& windowsPath);
bool createDir(const QString& windowsPath);   // with parents; true when it exists afterwards
bool removeFile(const QString& windowsPath);
// Names (not paths) of the files in a folder matching a wildcard pattern such as
// "*.prg", compared without regard to ASCII case; names Windows would refuse are left out.
QStringList listFiles(const QString& windowsDir, const QString& pattern);

std::optional<QDateTime> fileDate(const QString& windowsPath);
bool setFileDate(const QString& windowsPath, const QDateTime& date);

// --- Windows-1252 ------------------------------------------------------------
// A complete table: the five bytes the code page leaves undefined round-trip as
// U+0081, U+008D, U+008F, U+0090, U+009D; characters the code page lacks become "?".
QString decode1252(const QByteArray& bytes);
QByteArray encode1252(const QString& text);

// ASCII-only case changes and comparison (accented letters are left alone).
QString upperCaseAscii(const QString& text);
QString lowerCaseAscii(const QString& text);
bool sameTextAscii(const QString& a, const QString& b);

// --- text files ---------------------------------------------------------------
enum class ReadStatus { Ok, NotFound, Unreadable };

struct TextLines {
    ReadStatus status = ReadStatus::NotFound;
    QStringList lines;   // decoded, without line ends
};

// Reads lines ended by CR LF or LF alone (a last line without an end counts).
TextLines readTextLines(const QString& windowsPath);

enum class WriteStatus { Ok, CannotCreate, WriteFailed };

// Rewrites the whole file atomically: each line followed by CR LF, encoded as
// Windows-1252. On any failure the old file stays whole.
WriteStatus writeTextLines(const QString& windowsPath, const QStringList& lines);

// Appends lines (CR LF each); creates the file when missing.
WriteStatus appendTextLines(const QString& windowsPath, const QStringList& lines);

} // namespace winfs
