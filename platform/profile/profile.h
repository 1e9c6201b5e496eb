#pragma once
// Profile (INI) routines for the SCADA configuration file, with the semantics
// of the Windows profile routines (see ProfileText.h for the line rules).
//
// File names are Windows paths (winfs). A name without a folder part means the
// file of that name in the Windows folder (winfs::getWindowsDir()).
//
// A write touches the file in place, so its owner, mode and links stay as they
// are; only the bytes from the first changed one on are rewritten.

#include <QString>

#include <optional>

namespace profile {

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
