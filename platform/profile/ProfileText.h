#pragma once
// The text of a profile (INI) file held as its raw lines, so that writing a key
// changes that one line, or adds one, and keeps every other byte.
//
// Rules (those of the Windows profile routines):
// - "[name]" opens a section; lines before the first one belong to no section;
// - "key=value": key and value trimmed of blanks and tabs, a value enclosed in
//   one pair of matching quotes loses them; a line without "=" holds no key;
// - section and key names are compared without regard to ASCII case, and the
//   first matching section and key win.
// Text is Windows-1252.

#include <QByteArray>
#include <QString>

#include <winfs.h>

#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace profile {

class ProfileText {
public:
    static ProfileText fromBytes(const QByteArray& bytes);
    QByteArray toBytes() const;

    std::optional<QString> value(const QString& section, const QString& key) const;
    // A key on a line before the first section (as the SCADA's "USER=" line).
    std::optional<QString> valueOutsideSections(const QString& key) const;
    // Updates the first matching key in place, else appends the key to the
    // first matching section, else appends the section to the text.
    void setValue(const QString& section, const QString& key, const QString& value);

private:
    struct Line {
        QByteArray text;
        QByteArray end;   // "\r\n", "\n", or "" for a last line without an end
    };
    static constexpr std::size_t noLine = std::size_t(-1);

    std::size_t findSection(const QString& section) const;
    // First line of the key from `from` up to the next section header.
    std::size_t findKey(std::size_t from, const QString& key) const;
    void insertLine(std::size_t at, const QByteArray& text);
    // The lookups' index: built at the first lookup, dropped by every change.
    using KeyOfSection = std::pair<std::size_t, QString>;   // header line, folded key
    struct KeyHash {
        std::size_t operator()(const KeyOfSection& key) const noexcept
        {
            return winfs::TextHash{}(key.second) ^ (key.first * 0x9E3779B97F4A7C15ull);
        }
    };
    struct Index {
        std::unordered_map<QString, std::size_t, winfs::TextHash> sections;   // folded name -> first header
        std::unordered_map<KeyOfSection, std::size_t, KeyHash> keys;          // -> first line of the key
    };
    const Index& index() const;
    std::optional<QString> lookUp(std::size_t header, const QString& key) const;

    std::vector<Line> lines_;
    mutable std::shared_ptr<const Index> index_;
};

} // namespace profile
