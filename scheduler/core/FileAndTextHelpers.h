#pragma once
// Plain helpers of the scheduler: the standby copy of a file with its date,
// the question and information boxes, ASCII case handling, folder tests,
// file-name cleaning and path decoration. Paths keep their Windows spelling.
// None of them keeps state.

#include <QDateTime>
#include <QString>

// Copies source to destination and gives the copy the source's file date.
// False for an empty destination, a source that cannot be opened, a
// destination that cannot be created, or a copy that did not complete; the
// old destination then stays whole (the copy goes to a temporary file that
// replaces it only when complete). A destination that is the source itself
// (other case, trailing "\", a link) is left alone and gives true. Read and
// write errors during the copy are also shown by ShowApplicationError.
bool CopyFileKeepDate(const QString& source, const QString& destination);

// Sets a file's date; a name of 2 characters or fewer, or a file that
// cannot be opened, is passed over silently.
void SetFileDate(const QString& fileName, const QDateTime& fileDate);

// A question with FRM_BTN_OK (focused) and FRM_BTN_CANCEL; true for OK.
bool AskYesNo(const QString& caption, const QString& message);
// The information box with one OK button.
void ShowInfo(const QString& message);

// Case changes and comparisons touch ASCII letters only.
QString UpperCaseAscii(const QString& text);
QString LowerCaseAscii(const QString& text);
// False when either is empty.
bool SameTextNotEmpty(const QString& a, const QString& b);
// Whether part occurs in text (whole: equals it), without regard to ASCII
// case; false when either is empty or part is the longer.
bool ContainsText(const QString& part, const QString& text, bool whole);

// Whether the path names an existing folder ("\" at the end or not).
bool DirExists(const QString& directory);

// The name without the extension of its last component.
QString StripExtension(const QString& fileName);
// The text without any '&' (a caption's accelerator marks).
QString StripAmpersands(const QString& text);

// A file name from a program title: lower-case ASCII, no extension, only
// '$', digits, '_' and 'a'..'z' kept; shown with ShowInfo when show is set.
QString CleanFileName(bool show, const QString& title);

// Appends "\" unless the path ends with one; an empty path stays empty, so
// that no folder never turns into the root of a drive.
QString AddBackslash(const QString& path);
// Removes one trailing "\".
QString RemoveBackslash(const QString& path);
// The Windows folder with a trailing "\".
QString GetWindowsDir();
// The same, as the run information dialog names it.
QString WindowsDirSlash();
// The last count components of a path after "..." ("...\proj\user\site1");
// unchanged when shorter than 2 characters or with fewer than count
// separators ("\", or "/" of a Linux path).
QString ShortenPath(const QString& path, int count);

// A line split at its last TAB: the part before upper-cased (ASCII), the part
// after as it stands. Without a TAB, or with only a leading one, first is the
// whole line; with a TAB at the end, first is the line without it.
struct TabSplit {
    QString first;
    QString second;
};
TabSplit SplitAtLastTab(const QString& line);

// TAB, CR and LF would split a row or a field of a schedule file; a character
// the files' code page (Windows-1252) lacks would be saved as "?". Both halves
// of a character outside the basic plane are unwritable; a "?" itself is not.
bool IsUnwritableCharacter(QChar c);
// The text without its unwritable characters.
QString StripUnwritableCharacters(const QString& text);
