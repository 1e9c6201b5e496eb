/*
 * Keeps a control's persisted properties as an ordered list of name/value pairs, looked up by name
 * without regard to case, and converts them to and from a text form of one line per key. read and
 * write find keys through indexOf. write removes a key whose new value equals the default, so only
 * values that differ from the default are kept. Fonts pass through ownCopy going in and out.
 * valueText tags each value with its kind, and parseValue reads that tag back, giving nullopt for
 * text it cannot read; readText applies it line by line and fromText turns the first unreadable
 * line into an error.
 */
#include "PropertyBag.h"

#include "RuntimeError.h"

#include <QRegularExpression>

#include <cmath>

namespace crt {

namespace {

// Gives a font value its own clone, so the caller and the bag hold different font objects; a null
// FontRef stays null and every other kind is returned unchanged.
QVariant ownCopy(const QVariant& v)
{
    if (v.typeId() == qMetaTypeId<FontRef>()) {
        const FontRef f = v.value<FontRef>();
        return QVariant::fromValue(f ? f->clone() : FontRef());
    }
    return v;
}

// Inverse of unquoted: the text a"b becomes "a\"b", with backslash, newline, carriage return and
// tab escaped the same way.
QString quoted(const QString& s)
{
    QString out = "\"";
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out + '"';
}

std::optional<QString> unquoted(QStringView s)
{
    if (s.size() < 2 || !s.startsWith('"') || !s.endsWith('"'))
        return std::nullopt;
    QString out;
    for (int i = 1; i < s.size() - 1; ++i) {
        QChar c = s[i];
        if (c == '\\') {
            if (++i >= s.size() - 1)
                return std::nullopt;
            switch (s[i].unicode()) {
            case 'n': c = '\n'; break;
            case 'r': c = '\r'; break;
            case 't': c = '\t'; break;
            default: c = s[i];
            }
        } else if (c == '"') {
            return std::nullopt;
        }
        out += c;
    }
    return out;
}

// Reads the text inside Font(...): group 1 is the quoted name, 2 the size, 3 and 4 are weight and
// charset as signed integers, 5 the trailing flag words; "Arial", 8.25, 700, 0, Italic gives an
// italic Arial 8.25 of weight 700. An unknown flag word or a size StdFont::takesSize refuses
// rejects the whole font.
std::optional<QVariant> parseFont(QStringView inner)
{
    // "Name", size, weight, charset[, flags]
    static const QRegularExpression form(R"(^("(?:[^"\\]|\\.)*")\s*,\s*([^,]+),\s*(-?\d+)\s*,\s*(-?\d+)((?:\s*,\s*\w+)*)$)");
    const auto m = form.match(inner.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const auto name = unquoted(m.capturedView(1));
    bool sizeOk = false;
    const double size = m.capturedView(2).trimmed().toDouble(&sizeOk);
    if (!name || !sizeOk || !StdFont::takesSize(size))
        return std::nullopt;
    FontRef f = StdFont::create(*name, size);
    f->setWeight(qint16(m.capturedView(3).toInt()));
    f->setCharset(qint16(m.capturedView(4).toInt()));
    for (const QStringView flag : m.capturedView(5).split(u',', Qt::SkipEmptyParts)) {
        const QStringView t = flag.trimmed();
        if (t == u"Italic") f->setItalic(true);
        else if (t == u"Underline") f->setUnderline(true);
        else if (t == u"Strikethrough") f->setStrikethrough(true);
        else return std::nullopt;
    }
    return QVariant::fromValue(f);
}

}

// Linear search, -1 when missing; because set uses it, "Caption" and "CAPTION" share one entry
// that keeps the spelling of its first write.
int PropertyBag::indexOf(const QString& name) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// An existing key is updated in place and keeps its position; a new key goes to the end.
void PropertyBag::set(const QString& name, const QVariant& value)
{
    const int i = indexOf(name);
    if (i >= 0)
        m_entries[i].second = value;
    else
        m_entries.append({name, value});
}

// The default's kind picks the conversion: a Variant default returns the stored value as is, any
// other kind goes through coerce, and a missing key gives a copy of the default.
QVariant PropertyBag::read(const QString& name, const QVariant& defaultValue) const
{
    const int i = indexOf(name);
    if (i < 0)
        return ownCopy(defaultValue);
    const VarType type = varTypeOf(defaultValue);
    if (type == VarType::Variant)
        return ownCopy(m_entries[i].second);
    return ownCopy(coerce(m_entries[i].second, type));
}

// Removing the key on a default value keeps keys() and toText to non-default values, and a later
// read falls back to the default.
void PropertyBag::write(const QString& name, const QVariant& value, const QVariant& defaultValue)
{
    if (sameValue(value, defaultValue)) {
        const int i = indexOf(name);
        if (i >= 0)
            m_entries.removeAt(i);
        return;
    }
    set(name, ownCopy(value));
}

// Unlike read, no conversion and no ownCopy here.
QVariant PropertyBag::stored(const QString& name) const
{
    const int i = indexOf(name);
    return i < 0 ? QVariant() : m_entries[i].second;
}

QStringList PropertyBag::keys() const
{
    QStringList out;
    for (const auto& e : m_entries)
        out << e.first;
    return out;
}

// Needs the same keys in the same order with the same spelling (compared with case here, unlike
// lookups), each value of the same kind and sameValue.
bool PropertyBag::operator==(const PropertyBag& other) const
{
    if (m_entries.size() != other.m_entries.size())
        return false;
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].first != other.m_entries[i].first
            || varTypeOf(m_entries[i].second) != varTypeOf(other.m_entries[i].second)
            || !sameValue(m_entries[i].second, other.m_entries[i].second))
            return false;
    }
    return true;
}

// The suffix carries the kind: 5 as qint16 gives "5%", 1.5 as double gives "1.5#". Single and
// double use 9 and 17 significant digits so the number reads back unchanged; Variant and unlisted
// kinds fall back to a quoted string.
QString PropertyBag::valueText(const QVariant& v)
{
    switch (varTypeOf(v)) {
    case VarType::Bool: return v.toBool() ? "True" : "False";
    case VarType::Int16: return QString::number(v.value<qint16>()) + '%';
    case VarType::Int32: return QString::number(v.value<qint32>()) + '&';
    case VarType::Single: return QString::number(v.toFloat(), 'g', 9) + '!';
    case VarType::Double: return QString::number(v.toDouble(), 'g', 17) + '#';
    case VarType::Color: return oleColorText(v.value<OleColor>());
    case VarType::String: return quoted(v.toString());
    case VarType::Font: {
        const FontRef f = v.value<FontRef>();
        if (!f)
            return "Nothing";
        QString text = QString("Font(%1, %2, %3, %4").arg(quoted(f->name())).arg(f->size())
                           .arg(f->weight()).arg(f->charset());
        if (f->italic()) text += ", Italic";
        if (f->underline()) text += ", Underline";
        if (f->strikethrough()) text += ", Strikethrough";
        return text + ')';
    }
    case VarType::Picture: {
        const PictureRef p = v.value<PictureRef>();
        return p ? "Picture(" + QString::fromLatin1(p->toPng().toBase64()) + ')' : "Nothing";
    }
    case VarType::Variant:
        break;
    }
    return quoted(v.toString());
}

// Checks run in order; a quoted string that unquoted rejects falls through to the suffix checks
// and, ending in a quote, gives nullopt.
std::optional<QVariant> PropertyBag::parseValue(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t == u"True" || t == u"False")
        return QVariant::fromValue(t == u"True");
    if (t == u"Nothing")
        return QVariant();
    if (t.startsWith(u'"'))
        if (const auto s = unquoted(t))
            return QVariant::fromValue(*s);
    // Tested before the '&' suffix, so &HFF& is read as a colour and never as a 32-bit integer.
    if (t.startsWith(u"&H") && t.endsWith(u'&')) {
        if (const auto c = parseOleColor(t.toString()))
            return QVariant::fromValue(*c);
        return std::nullopt;
    }
    if (t.startsWith(u"Font(") && t.endsWith(u')'))
        return parseFont(t.mid(5, t.size() - 6));
    if (t.startsWith(u"Picture(") && t.endsWith(u')')) {
        const PictureRef p = StdPicture::fromPng(QByteArray::fromBase64(t.mid(8, t.size() - 9).toLatin1()));
        if (!p)
            return std::nullopt;
        return QVariant::fromValue(p);
    }
    // The number is all but the last character; '%' refuses values outside qint16, so 40000% fails
    // because qint16(40000) differs from 40000.
    if (t.size() >= 2) {
        const QStringView number = t.left(t.size() - 1);
        bool ok = false;
        switch (t.back().unicode()) {
        case '%': { const int v = number.toInt(&ok); if (ok && v == qint16(v)) return QVariant::fromValue(qint16(v)); break; }
        case '&': { const int v = number.toInt(&ok); if (ok) return QVariant::fromValue(qint32(v)); break; }
        // Only finite numbers: no nan, inf or overflow.
        case '!': { const float v = number.toFloat(&ok); if (ok && std::isfinite(v)) return QVariant::fromValue(v); break; }
        case '#': { const double v = number.toDouble(&ok); if (ok && std::isfinite(v)) return QVariant::fromValue(v); break; }
        }
    }
    return std::nullopt;
}

QStringList PropertyBag::toText() const
{
    QStringList lines;
    for (const auto& e : m_entries)
        lines << e.first + " = " + valueText(e.second);
    return lines;
}

PropertyBag PropertyBag::readText(const QStringList& lines, QList<qsizetype>* unread)
{
    return readText(QList<QStringView>(lines.begin(), lines.end()), unread);
}

// The key must be an identifier followed by '='. Blank lines are skipped and never reported; a
// line that does not match or whose value does not parse is dropped and its index goes to unread
// when given. A repeated key keeps the later value.
PropertyBag PropertyBag::readText(const QList<QStringView>& lines, QList<qsizetype>* unread)
{
    static const QRegularExpression form(R"(^\s*([A-Za-z_][A-Za-z0-9_]*)\s*=\s*(.*)$)");
    PropertyBag bag;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        const auto m = form.match(lines[i]);
        const auto value = m.hasMatch() ? parseValue(m.capturedView(2)) : std::nullopt;
        if (value)
            bag.set(m.captured(1), *value);
        else if (unread)
            unread->append(i);
    }
    return bag;
}

// All or nothing: any unreadable line gives nullopt, and the message names only the first one.
std::optional<PropertyBag> PropertyBag::fromText(const QStringList& lines, QString* error)
{
    QList<qsizetype> unread;
    PropertyBag bag = readText(lines, &unread);
    if (unread.isEmpty())
        return bag;
    if (error)
        *error = "bad property line: " + lines[unread.first()].trimmed();
    return std::nullopt;
}

}
