/*
 * Parses a filter text and a sort text against a list of fields, and tests rows against a parsed
 * filter. FilterParser reads the filter by recursive descent: OR over AND over either a
 * parenthesised group or one clause "field op literal". Each literal is converted to its field's
 * kind once, at parse time, so evaluate() only compares. RecordFilter holds the tree through a
 * shared pointer to a const node, so its copies share one tree. matches() walks that tree with a
 * callback that gives a row's value by field index. Failures come back as a bad-arguments or
 * item-not-found error.
 */
#include "RecordCriteria.h"

#include <QDateTime>
#include <QLocale>

namespace ado {

namespace {

Error badArguments()
{
    // Any text the grammar cannot read gives this error, and so does a literal that will not
    // convert to its field's kind.
    return {err::BadArguments,
            QStringLiteral("Arguments are of the wrong type, are out of acceptable range, "
                           "or are in conflict with one another.")};
}

Error itemNotFound()
{
    // A field name gives this error when findField finds no field, or several that match only
    // without regard to case.
    return {err::ItemNotFound,
            QStringLiteral("Item cannot be found in the collection corresponding to the "
                           "requested name or ordinal.")};
}

enum class Op { Eq, Ne, Lt, Gt, Le, Ge, Like };

} // namespace

// A clause uses field, op and either literal or like. And and Or nodes use only children.
struct RecordFilter::Node {
    enum class Kind { Clause, And, Or } kind = Kind::Clause;
    int field = 0;
    ValueKind valueKind = ValueKind::Text;
    Op op = Op::Eq;
    QVariant literal;
    // Compiled once when parsed, so each row's test only matches.
    QRegularExpression like;
    std::vector<Node> children;
};

namespace {

using Node = RecordFilter::Node;

class FilterParser {
public:
    FilterParser(const QString& text, const std::vector<Field>& fields)
        : m_text(text), m_fields(fields)
    {
    }

    std::variant<Node, Error> run()
    {
        auto node = parseOr();
        if (std::holds_alternative<Node>(node)) {
            skipSpace();
            // Text left over after a whole expression, such as "a = 1 b", makes the filter bad
            // arguments.
            if (m_pos != m_text.size())
                return badArguments();
        }
        return node;
    }

private:
    const QString& m_text;
    const std::vector<Field>& m_fields;
    qsizetype m_pos = 0;

    void skipSpace()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    bool takeWord(QLatin1String word)
    {
        skipSpace();
        // The word is compared without regard to case.
        if (m_text.mid(m_pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        const qsizetype end = m_pos + word.size();
        // The word must end there, so "ORDER" does not yield "OR". On failure only the skipped
        // spaces are consumed.
        if (end < m_text.size() && (m_text[end].isLetterOrNumber() || m_text[end] == u'_'))
            return false;
        m_pos = end;
        return true;
    }

    std::variant<Node, Error> parseOr()
    {
        return parseList(Node::Kind::Or, QLatin1String("OR"), &FilterParser::parseAnd);
    }
    std::variant<Node, Error> parseAnd()
    {
        return parseList(Node::Kind::And, QLatin1String("AND"), &FilterParser::parsePrimary);
    }

    std::variant<Node, Error> parseList(Node::Kind kind, QLatin1String word,
                                        std::variant<Node, Error> (FilterParser::*next)())
    {
        // parseOr's items are parseAnd lists, so AND binds tighter: "a=1 OR b=2 AND c=3" becomes
        // Or[a=1, And[b=2, c=3]].
        auto first = (this->*next)();
        if (std::holds_alternative<Error>(first))
            return first;
        Node list;
        list.kind = kind;
        list.children.push_back(std::get<Node>(std::move(first)));
        while (takeWord(word)) {
            auto more = (this->*next)();
            if (std::holds_alternative<Error>(more))
                return more;
            list.children.push_back(std::get<Node>(std::move(more)));
        }
        // A single item is returned unwrapped, with no one-child list around it.
        if (list.children.size() == 1)
            return std::move(list.children.front());
        return list;
    }

    std::variant<Node, Error> parsePrimary()
    {
        skipSpace();
        if (m_pos < m_text.size() && m_text[m_pos] == u'(') {
            ++m_pos;
            auto inner = parseOr();
            skipSpace();
            if (std::holds_alternative<Error>(inner))
                return inner;
            // A group with no closing ')' is bad arguments.
            if (m_pos >= m_text.size() || m_text[m_pos] != u')')
                return badArguments();
            ++m_pos;
            return inner;
        }
        return parseClause();
    }

    std::optional<QString> fieldName()
    {
        skipSpace();
        if (m_pos >= m_text.size())
            return std::nullopt;
        // A bracketed name may hold spaces or any character but ']'. A bare name is letters,
        // digits and underscores.
        if (m_text[m_pos] == u'[') {
            const qsizetype close = m_text.indexOf(u']', m_pos);
            if (close < 0)
                return std::nullopt;
            const QString name = m_text.mid(m_pos + 1, close - m_pos - 1);
            m_pos = close + 1;
            return name;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == u'_'))
            ++m_pos;
        if (m_pos == start)
            return std::nullopt;
        return m_text.mid(start, m_pos - start);
    }

    std::optional<Op> op()
    {
        skipSpace();
        // The two-character operators come first, so "<=" is not read as "<" followed by "=".
        static const std::pair<const char*, Op> ops[] = {
            {"<>", Op::Ne}, {"<=", Op::Le}, {">=", Op::Ge}, {"=", Op::Eq}, {"<", Op::Lt}, {">", Op::Gt}};
        for (const auto& [text, value] : ops) {
            const QLatin1String t(text);
            if (m_text.mid(m_pos, t.size()) == t) {
                m_pos += t.size();
                return value;
            }
        }
        if (takeWord(QLatin1String("LIKE")))
            return Op::Like;
        return std::nullopt;
    }

    enum class LiteralForm { Quoted, Hashed, Bare };

    std::optional<std::pair<QString, LiteralForm>> literal()
    {
        skipSpace();
        if (m_pos >= m_text.size())
            return std::nullopt;
        const QChar first = m_text[m_pos];
        if (first == u'\'') {
            QString value;
            qsizetype i = m_pos + 1;
            while (i < m_text.size()) {
                if (m_text[i] == u'\'') {
                    if (i + 1 < m_text.size() && m_text[i + 1] == u'\'') {
                        value += u'\'';
                        i += 2;
                        continue;
                    }
                    m_pos = i + 1;
                    return std::make_pair(value, LiteralForm::Quoted);
                }
                value += m_text[i++];
            }
            return std::nullopt;   // unpaired quote
        }
        if (first == u'#') {
            const qsizetype close = m_text.indexOf(u'#', m_pos + 1);
            if (close < 0)
                return std::nullopt;
            const QString value = m_text.mid(m_pos + 1, close - m_pos - 1);
            m_pos = close + 1;
            return std::make_pair(value, LiteralForm::Hashed);
        }
        const qsizetype start = m_pos;
        // A bare literal runs to a space or ')' and may be empty, as in "a = )". It is then judged
        // by the field's kind.
        while (m_pos < m_text.size() && !m_text[m_pos].isSpace() && m_text[m_pos] != u')')
            ++m_pos;
        return std::make_pair(m_text.mid(start, m_pos - start), LiteralForm::Bare);
    }

    std::variant<Node, Error> parseClause()
    {
        const auto name = fieldName();
        if (!name)
            return badArguments();
        const int field = findField(m_fields, *name);
        if (field < 0)
            return itemNotFound();
        const auto oper = op();
        if (!oper)
            return badArguments();
        const auto lit = literal();
        if (!lit)
            return badArguments();
        const auto& [text, form] = *lit;

        Node node;
        node.field = field;
        node.op = *oper;
        node.valueKind = kindOf(m_fields[field]);
        // A field of Other kind is compared as text.
        if (node.valueKind == ValueKind::Other)
            node.valueKind = ValueKind::Text;

        if (node.op == Op::Like) {
            // LIKE applies only to text or any-kind fields, and never takes a #..# literal.
            if ((node.valueKind != ValueKind::Text && node.valueKind != ValueKind::Any) || form == LiteralForm::Hashed)
                return badArguments();
            QString pattern;
            for (const QChar c : text) {
                // Both '*' and '%' match any run of characters, and every other character matches
                // itself. Anchored and case-insensitive, 'ab*' matches "ABC" but not "xabc".
                if (c == u'*' || c == u'%')
                    pattern += QStringLiteral(".*");
                else
                    pattern += QRegularExpression::escape(QString(c));
            }
            node.like = QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
            return node;
        }
        bool ok = true;
        switch (node.valueKind) {
        case ValueKind::Number:
        case ValueKind::Boolean: {
            if (form == LiteralForm::Hashed)
                return badArguments();
            // "true" and "false" become 1 and 0; any other text must be a number in the C locale,
            // so "1.5" converts and "1,5" does not.
            if (node.valueKind == ValueKind::Boolean
                && text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                node.literal = 1.0;
            else if (node.valueKind == ValueKind::Boolean
                     && text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                node.literal = 0.0;
            else
                node.literal = QLocale::c().toDouble(text.trimmed(), &ok);
            break;
        }
        case ValueKind::Date:
        case ValueKind::DateTime: {
            // A quoted, hashed or bare literal is accepted; a Date field keeps only the date part.
            const auto dt = parseDateTime(text);
            ok = dt.has_value();
            if (ok)
                node.literal = node.valueKind == ValueKind::Date ? QVariant(dt->date()) : QVariant(*dt);
            break;
        }
        case ValueKind::Time: {
            // "9:05:00" converts, while "09:05" does not and is bad arguments.
            const QTime t = QTime::fromString(text.trimmed(), QStringLiteral("H:mm:ss"));
            ok = t.isValid();
            node.literal = t;
            break;
        }
        case ValueKind::Any: {
            // A bare number is a number; anything else, as SQLite takes it, text.
            bool number = false;
            const double value = QLocale::c().toDouble(text.trimmed(), &number);
            // A bare 5 becomes the number 5, while the quoted '5' stays the text "5".
            node.literal = number && form == LiteralForm::Bare ? QVariant(value) : QVariant(text);
            break;
        }
        default:
            node.literal = text;
            break;
        }
        if (!ok)
            return badArguments();
        return node;
    }
};

bool evaluate(const Node& node, const RecordFilter::ValueAt& valueAt)
{
    switch (node.kind) {
    case Node::Kind::And:
        // AND stops at the first false child, OR at the first true one.
        for (const Node& c : node.children)
            if (!evaluate(c, valueAt))
                return false;
        return true;
    case Node::Kind::Or:
        for (const Node& c : node.children)
            if (evaluate(c, valueAt))
                return true;
        return false;
    case Node::Kind::Clause:
        break;
    }
    const QVariant& value = valueAt(node.field);
    // A NULL value fails every clause, <> included.
    if (value.isNull())
        return false;
    if (node.op == Op::Like)
        return node.like.match(displayText(value)).hasMatch();
    const int c = compareValues(value, node.literal, node.valueKind);
    switch (node.op) {
    case Op::Eq: return c == 0;
    case Op::Ne: return c != 0;
    case Op::Lt: return c < 0;
    case Op::Gt: return c > 0;
    case Op::Le: return c <= 0;
    case Op::Ge: return c >= 0;
    case Op::Like: break;
    }
    return false;
}

} // namespace

std::variant<RecordFilter, Error> RecordFilter::parse(const QString& text,
                                                      const std::vector<Field>& fields)
{
    FilterParser parser(text, fields);
    auto result = parser.run();
    if (std::holds_alternative<Error>(result))
        return std::get<Error>(result);
    RecordFilter filter;
    filter.m_root = std::make_shared<const Node>(std::get<Node>(std::move(result)));
    return filter;
}

bool RecordFilter::matches(const ValueAt& valueAt) const
{
    // A filter with no tree, such as a default-constructed one, matches every row.
    return !m_root || evaluate(*m_root, valueAt);
}

std::variant<std::vector<SortKey>, Error> parseSort(const QString& text,
                                                     const std::vector<Field>& fields)
{
    std::vector<SortKey> keys;
    // Items split on every comma. Each is a [bracketed] name or the text before its first space,
    // then nothing, ASC or DESC: "[Last Name] DESC, id" gives two keys.
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
        QString item = part.trimmed();
        // An item of spaces only, as in "a, ,b", is skipped.
        if (item.isEmpty())
            continue;
        SortKey key;
        QString name;
        QString rest;
        if (item.startsWith(u'[')) {
            const qsizetype close = item.indexOf(u']');
            if (close < 0)
                return badArguments();
            name = item.mid(1, close - 1);
            rest = item.mid(close + 1).trimmed();
        } else {
            const qsizetype space = item.indexOf(u' ');
            name = space < 0 ? item : item.left(space);
            rest = space < 0 ? QString() : item.mid(space + 1).trimmed();
        }
        if (rest.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0)
            key.descending = true;
        else if (!rest.isEmpty() && rest.compare(QLatin1String("ASC"), Qt::CaseInsensitive) != 0)
            return badArguments();
        key.field = findField(fields, name);
        if (key.field < 0)
            return itemNotFound();
        keys.push_back(key);
    }
    return keys;
}

} // namespace ado
