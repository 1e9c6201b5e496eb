#pragma once
// Profile (INI) routines for the SCADA configuration file, with the semantics
// of the Windows profile routines (see ProfileText.h for the line rules).
//
// File names are Windows paths (winfs). A name without a folder part means the
// file of that name in the Windows folder (winfs::getWindowsDir()).
//
// A write keeps the file's owner, mode and links. A file with one name is
// replaced by a rewritten copy (winfs::saveFileAtomically): a failure or a kill
// leaves it wholly old or wholly new. A file with hard links (or one whose
// folder or owner forbids a copy) is rewritten in place from the first changed
// byte, after room for the whole new text was taken, and synced: a full disk or
// a failed write leaves the old bytes, but a kill in the middle of that write
// can leave the file part new, part old (and, when it grows, zeros at its end).

#include <QString>

#include <optional>

namespace profile {

// While a ParseScope lives on this thread (scopes nest; the outermost one
// decides), each file is read and parsed once and the reads share that parse.
// A write through writeProfileString drops every parse; they all end with the
// outermost scope. Outside one, every read reads the file again.
class ParseScope {
public:
    ParseScope();
    ~ParseScope();
    ParseScope(const ParseScope&) = delete;
    ParseScope& operator=(const ParseScope&) = delete;
};

// The file the routines use for a given name.
QString profilePath(const QString& fileName);

// The key's value, or the default when the file, the section or the key is missing.
QString readProfileString(const QString& section, const QString& key,
                          const QString& defaultValue, const QString& fileName);
// The key's value as a whole number (decimal, or hexadecimal after "0x" or "$");
// the default when the key is missing, empty or not a 32-bit number.
int readProfileInt(const QString& section, const QString& key, int defaultValue,
                   const QString& fileName);
// Writes the key (creating the file when missing); false when the file cannot
// be read or written, in which case it is left as it was.
bool writeProfileString(const QString& section, const QString& key, const QString& value,
                        const QString& fileName);
// A key on a line before the first section, as the "USER=" line.
std::optional<QString> readProfileStringOutsideSections(const QString& key, const QString& fileName);

} // namespace profile
