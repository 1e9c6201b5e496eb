/*
 * Splits a profile's bytes into lines, each keeping its own line ending, so toBytes gives back
 * unchanged bytes except for the lines setValue touched. Reads go through a hash index built on
 * first use, with section and key names ASCII upper-cased. setValue scans with findSection and
 * findKey instead, then drops the index, so the next read rebuilds it from the changed lines.
 */
#include "ProfileText.h"

#include "winfs.h"

namespace profile {

namespace {

// Only spaces and tabs are trimmed. " \tA=1 " gives "A=1", and an all-blank line gives an empty
// array.
QByteArray trimBlanks(const QByteArray& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return text.mid(begin, end - begin);
}

// The name of a section header line, or nothing for another line.
std::optional<QByteArray> sectionName(const QByteArray& line)
{
    const QByteArray trimmed = trimBlanks(line);
    if (!trimmed.startsWith('['))
        return std::nullopt;
    // The last ']' closes the name, so "[ Main ] ;x" names "Main", and "[a]b]" names "a]b". A '['
    // with no ']' is not a header.
    const qsizetype close = trimmed.lastIndexOf(']');
    if (close < 0)
        return std::nullopt;
    // "[]" gives an empty name, and a section can still match that name.
    return trimBlanks(trimmed.mid(1, close - 1));
}

bool isKeyLine(const QByteArray& line, const QString& key)
{
    // Only the first '=' splits the line, so a key never holds '='. The key part is decoded before
    // the ASCII case-blind compare.
    const qsizetype equals = line.indexOf('=');
    return equals >= 0 && winfs::sameTextAscii(winfs::decode1252(trimBlanks(line.left(equals))), key);
}

QString valueOf(const QByteArray& line)
{
    // Called only on lines holding '='. Quotes go only when both ends hold the same quote
    // character. "'x'" gives x, "\"\"" gives an empty value, and "'x\"" keeps both quotes.
    QByteArray value = trimBlanks(line.mid(line.indexOf('=') + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
        && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return winfs::decode1252(value);
}

} // namespace

ProfileText ProfileText::fromBytes(const QByteArray& bytes)
{
    ProfileText profile;
    qsizetype start = 0;
    while (start < bytes.size()) {
        // "a\r\nb" gives {"a", "\r\n"} and {"b", ""}. A final '\n' adds no empty last line, and
        // empty input gives no lines.
        qsizetype newline = bytes.indexOf('\n', start);
        Line line;
        if (newline < 0) {
            line.text = bytes.mid(start);
            start = bytes.size();
        } else {
            qsizetype end = newline;
            // Only a '\r' inside this line, just before its '\n', joins the ending. The check also
            // keeps the index from going below start on an empty line.
            if (end > start && bytes[end - 1] == '\r')
                --end;
            line.text = bytes.mid(start, end - start);
            line.end = bytes.mid(end, newline + 1 - end);
            start = newline + 1;
        }
        profile.lines_.push_back(std::move(line));
    }
    return profile;
}

QByteArray ProfileText::toBytes() const
{
    QByteArray bytes;
    for (const Line& line : lines_)
        bytes += line.text + line.end;
    return bytes;
}

std::size_t ProfileText::findSection(const QString& section) const
{
    // Linear scan with the first match winning, the same section that index() maps its name to.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = sectionName(lines_[i].text);
        if (name && winfs::sameTextAscii(winfs::decode1252(*name), section))
            return i;
    }
    return noLine;
}

std::size_t ProfileText::findKey(std::size_t from, const QString& key) const
{
    for (std::size_t i = from; i < lines_.size(); ++i) {
        // The search ends at the next header, so only the first matching section's own lines are
        // searched.
        if (sectionName(lines_[i].text))
            return noLine;
        if (isKeyLine(lines_[i].text, key))
            return i;
    }
    return noLine;
}

const ProfileText::Index& ProfileText::index() const
{
    // index_ is mutable, so a const lookup can build the index once and later lookups reuse it.
    if (index_)
        return *index_;
    auto built = std::make_shared<Index>();
    // noLine stands for "no section yet", the same value that valueOutsideSections looks up.
    std::size_t header = noLine;   // lines before the first section
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const QByteArray& text = lines_[i].text;
        if (const auto name = sectionName(text)) {
            header = i;
            // The first section of a name wins.
            built->sections.try_emplace(winfs::upperCaseAscii(winfs::decode1252(*name)), i);
            continue;
        }
        const qsizetype equals = text.indexOf('=');
        if (equals < 0)
            continue;
        // And its first key of a name.
        built->keys.try_emplace({header, winfs::upperCaseAscii(winfs::decode1252(trimBlanks(text.left(equals))))},
                                i);
    }
    index_ = std::move(built);
    return *index_;
}

std::optional<QString> ProfileText::lookUp(std::size_t header, const QString& key) const
{
    const Index& lookups = index();
    // The key is folded the same way the index folded its keys, so "user" finds "USER=".
    const auto line = lookups.keys.find({header, winfs::upperCaseAscii(key)});
    if (line == lookups.keys.end())
        return std::nullopt;
    return valueOf(lines_[line->second].text);
}

std::optional<QString> ProfileText::value(const QString& section, const QString& key) const
{
    const Index& lookups = index();
    const auto header = lookups.sections.find(winfs::upperCaseAscii(section));
    if (header == lookups.sections.end())
        return std::nullopt;
    return lookUp(header->second, key);
}

std::optional<QString> ProfileText::valueOutsideSections(const QString& key) const
{
    return lookUp(noLine, key);
}

void ProfileText::insertLine(std::size_t at, const QByteArray& text)
{
    // Line numbers shift after an insert, so the index is dropped before anything moves.
    index_.reset();
    // The line before gets an end if it had none (a last line).
    if (at > 0 && lines_[at - 1].end.isEmpty())
        lines_[at - 1].end = "\r\n";
    lines_.insert(lines_.begin() + std::ptrdiff_t(at), Line{text, "\r\n"});
}

void ProfileText::setValue(const QString& section, const QString& key, const QString& value)
{
    index_.reset();
    const QByteArray encodedValue = winfs::encode1252(value);
    const std::size_t header = findSection(section);
    if (header == noLine) {
        std::size_t at = lines_.size();
        // A blank line goes before the new header unless the text is empty or already ends with a
        // blank line.
        if (at > 0 && !trimBlanks(lines_[at - 1].text).isEmpty())
            insertLine(at++, {});
        insertLine(at++, '[' + winfs::encode1252(section) + ']');
        insertLine(at, winfs::encode1252(key) + '=' + encodedValue);
        return;
    }
    const std::size_t line = findKey(header + 1, key);
    if (line != noLine) {
        // Everything up to the old value stays as written.
        QByteArray& text = lines_[line].text;
        // "Key = old" becomes "Key = new", keeping the key and the blanks after '='. Everything
        // after them is replaced, surrounding quotes included, and the new value is written
        // unquoted.
        qsizetype valueStart = text.indexOf('=') + 1;
        while (valueStart < text.size() && (text[valueStart] == ' ' || text[valueStart] == '\t'))
            ++valueStart;
        text = text.left(valueStart) + encodedValue;
        return;
    }
    // After the section's last line that is not blank.
    std::size_t at = header + 1;
    // at stays at header + 1 when the section has only blank lines. Blank lines ending the section
    // stay below the new key.
    for (std::size_t i = header + 1; i < lines_.size() && !sectionName(lines_[i].text); ++i) {
        if (!trimBlanks(lines_[i].text).isEmpty())
            at = i + 1;
    }
    insertLine(at, winfs::encode1252(key) + '=' + encodedValue);
}

} // namespace profile
