/*
 * Reads, checks, rewrites and masks ";"-separated key=value connection strings. splitPairs is the
 * single tokenizer beneath all of them. connectionPairs returns its lenient result.
 * isValidConnectionString runs it strictly, then checks the provider and the numeric keys.
 * parseConnectionString maps the pairs onto ConnectionSettings through setProvider. maskPasswords
 * and unmaskPasswords share one regular expression, so each masked value can be matched back, by
 * position, to the real text it hid.
 */
#include "ConnectionString.h"

#include <QRegularExpression>

#include <optional>

namespace ado {
namespace {

// Splits at ";" outside quotes; a quoted value loses its quotes and keeps
// its inner text verbatim. Values are quoted with ' or " (a doubled quote
// stands for one) or with braces, {...} (a doubled "}" stands for one).
// With `valid`, says whether the text keeps the grammar strictly: every
// non-blank part has a key and "=", every quote is closed and followed by
// nothing but blanks.
QList<ConnectionPair> splitPairs(const QString& text, bool* valid = nullptr)
{
    QList<ConnectionPair> pairs;
    bool ok = true;
    int i = 0;
    const int n = int(text.size());
    // Each pass consumes one part and leaves i just past its ";", or at or beyond n when none is
    // left.
    while (i < n) {
        const int eq = int(text.indexOf(u'=', i));
        const int semi = int(text.indexOf(u';', i));
        // A part has no key when no "=" remains, or when a ";" comes before the next "=". For
        // "a;b=1" at i=0, eq=3 and semi=1, so "a" is skipped and only its non-blankness marks the
        // text invalid.
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            const int end = semi < 0 ? n : semi;
            if (!text.mid(i, end - i).trimmed().isEmpty())
                ok = false;
            if (semi < 0)
                break;
            i = semi + 1;   // a part without "=" is skipped
            continue;
        }
        ConnectionPair p;
        p.key = text.mid(i, eq - i).trimmed();
        // A part such as "=1" is flagged invalid and is also dropped by the check at the end of
        // the loop.
        if (p.key.isEmpty())
            ok = false;
        // Blanks after "=" are skipped, so "Pwd = 'x'" is still read as a quoted value.
        int j = eq + 1;
        while (j < n && text[j].isSpace())
            ++j;
        if (j < n && (text[j] == u'\'' || text[j] == u'"' || text[j] == u'{')) {
            // A brace value closes only at "}"; a "{" inside it is ordinary text.
            const QChar quote = text[j] == u'{' ? QChar(u'}') : text[j];
            ++j;
            QString value;
            bool closed = false;
            while (j < n) {
                if (text[j] == quote) {
                    // A doubled closing character stands for one: 'it''s' reads as it's and {a}}b}
                    // reads as a}b. An unclosed quote runs to the end of the text, swallowing any
                    // ";".
                    if (j + 1 < n && text[j + 1] == quote) {
                        value += quote;
                        j += 2;
                        continue;
                    }
                    ++j;
                    closed = true;
                    break;
                }
                value += text[j++];
            }
            p.value = value;
            const int next = int(text.indexOf(u';', j));
            // Text between the closing quote and the next ";" is discarded, and if it is not blank
            // the text is invalid, e.g. "K='a'b;".
            if (!closed || !text.mid(j, (next < 0 ? n : next) - j).trimmed().isEmpty())
                ok = false;
            i = next < 0 ? n : next + 1;
        } else {
            const int next = int(text.indexOf(u';', j));
            const int end = next < 0 ? n : next;
            // Unquoted values are trimmed, which is why joinConnectionPairs quotes a value that
            // has outer blanks.
            p.value = text.mid(j, end - j).trimmed();
            i = end + 1;
        }
        // Repeated keys are all kept, in order; parseConnectionString assigns them in turn, so the
        // last one wins.
        if (!p.key.isEmpty())
            pairs.append(p);
    }
    if (valid)
        *valid = ok;
    return pairs;
}

// A password key and its value: a quoted value may hold ";", an unquoted
// one ends at ";" or the end.
QString maskPattern()
{
    // Group 1 is the key, group 2 the "=" with its blanks, group 3 the value. A quoted value may
    // lack its closing quote and then runs on. The pattern ignores the pair grammar, so it also
    // finds a password inside another key's quoted value. \b keeps keys such as "xpwd" out.
    return QStringLiteral(R"(\b(password|pwd)(\s*=\s*)('(?:[^']|'')*'?|"(?:[^"]|"")*"?|\{(?:[^}]|\}\})*\}?|[^;]*))");
}

bool keyIs(const QString& key, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The text as given stays in provider for messages. Friendly names and Qt driver names both map
// case-insensitively, e.g. "qpsql" gives QPSQL and "PostgreSQL". An unknown name clears qtDriver,
// which isValidConnectionString rejects, and becomes providerName as written.
void setProvider(ConnectionSettings& params, const QString& value)
{
    params.provider = value;
    struct Known {
        const char* name;
        const char* driver;
        const char* canonical;
    };
    static const Known known[] = {
        {"SQLite", "QSQLITE", "SQLite"},         {"QSQLITE", "QSQLITE", "SQLite"},
        {"PostgreSQL", "QPSQL", "PostgreSQL"},   {"QPSQL", "QPSQL", "PostgreSQL"},
        {"ODBC", "QODBC", "ODBC"},               {"QODBC", "QODBC", "ODBC"},
    };
    for (const Known& k : known) {
        if (value.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0) {
            params.qtDriver = QLatin1String(k.driver);
            params.providerName = QLatin1String(k.canonical);
            return;
        }
    }
    params.qtDriver.clear();
    params.providerName = value;
}

} // namespace

QList<ConnectionPair> connectionPairs(const QString& text)
{
    return splitPairs(text);
}

// Every Provider, Driver, Port and timeout pair is checked, not only the last of each. "Port=abc"
// or "Provider=Foo" fails. "Connect Timeout=-5" passes here, though parseConnectionString then
// treats it as not given.
bool isValidConnectionString(const QString& text)
{
    bool valid = true;
    const QList<ConnectionPair> pairs = splitPairs(text, &valid);
    if (!valid)
        return false;
    for (const ConnectionPair& p : pairs) {
        if (keyIs(p.key, {"Provider", "Driver"})) {
            ConnectionSettings settings;
            setProvider(settings, p.value);
            if (settings.qtDriver.isEmpty())
                return false;
        } else if (keyIs(p.key, {"Port", "Connect Timeout", "Connection Timeout"})) {
            bool ok = false;
            p.value.trimmed().toInt(&ok);
            if (!ok)
                return false;
        }
    }
    return true;
}

// Quoting uses double quotes with inner ones doubled. For a value of a;b"c the pair is written as
// "a;b""c". A value starting with "{" is quoted so that it is not read as a brace value. Keys are
// written as they stand.
QString joinConnectionPairs(const QList<ConnectionPair>& pairs)
{
    QStringList parts;
    for (const ConnectionPair& p : pairs) {
        QString value = p.value;
        const bool quote = value.contains(u';') || value.contains(u'"') || value.contains(u'\'')
            || value.startsWith(u'{') || value != value.trimmed();
        if (quote)
            value = u'"' + value.replace(u'"', QLatin1String("\"\"")) + u'"';
        parts << p.key + u'=' + value;
    }
    return parts.join(u';');
}

// Tries three ways in turn. If shown is exactly the masked real text, the real text returns with
// its own quoting. Otherwise each Password/PWD pair still reading "****" gets the real password,
// and the text is rejoined in joinConnectionPairs' quoting. A password the operator retyped is
// kept.
QString unmaskPasswords(const QString& shown, const QString& real)
{
    if (shown == maskPasswords(real))
        return real;
    // This is the password parseConnectionString keeps, i.e. the last Password/PWD pair of the
    // real text.
    const QString password = parseConnectionString(real).password;
    QList<ConnectionPair> pairs = splitPairs(shown);
    bool replaced = false;
    for (ConnectionPair& p : pairs)
        if (keyIs(p.key, {"Password", "PWD"}) && p.value == QLatin1String("****")) {
            p.value = password;
            replaced = true;
        }
    if (replaced)
        return joinConnectionPairs(pairs);
    // A password inside a quoted value (Data Source="DSN=x;PWD=y"): each
    // "****" takes back, in order, the text it masks in the real string.
    static const QRegularExpression re(maskPattern(), QRegularExpression::CaseInsensitiveOption);
    QStringList masked;
    for (const QRegularExpressionMatch& m : re.globalMatch(real))
        masked << m.captured(3);
    QList<QRegularExpressionMatch> spots;
    for (const QRegularExpressionMatch& m : re.globalMatch(shown))
        spots << m;
    // The n-th match in shown is paired with the n-th match in real. A differing count means that
    // pairing cannot hold, so shown comes back unchanged.
    if (spots.size() != masked.size())
        return shown;
    QString result = shown;
    // Replacing from the last match to the first leaves the start offsets of the earlier matches
    // valid.
    for (qsizetype i = spots.size() - 1; i >= 0; --i)
        if (spots[i].captured(3) == QLatin1String("****"))
            result.replace(spots[i].capturedStart(3), spots[i].capturedLength(3), masked[i]);
    return result;
}

ConnectionSettings parseConnectionString(const QString& text)
{
    // Without a Provider the SQLite driver applies, but provider stays empty so that messages can
    // tell that none was given.
    ConnectionSettings params;
    setProvider(params, QStringLiteral("SQLite"));
    params.provider.clear();
    std::optional<QString> dsn;
    for (const ConnectionPair& p : splitPairs(text)) {
        if (keyIs(p.key, {"Provider", "Driver"}))
            setProvider(params, p.value);
        else if (keyIs(p.key, {"Data Source", "Database"}))
            params.database = p.value;
        else if (keyIs(p.key, {"DSN"}))
            dsn = p.value;
        else if (keyIs(p.key, {"Server", "Host"}))
            params.host = p.value;
        else if (keyIs(p.key, {"Port"})) {
            bool ok = false;
            const int port = p.value.toInt(&ok);
            // A non-numeric port becomes -1, the same as not given.
            params.port = ok ? port : -1;
        } else if (keyIs(p.key, {"User ID", "UID"}))
            params.user = p.value;
        else if (keyIs(p.key, {"Password", "PWD"}))
            params.password = p.value;
        else if (keyIs(p.key, {"Options"}))
            params.options = p.value;
        else if (keyIs(p.key, {"Connect Timeout", "Connection Timeout"})) {
            bool ok = false;
            const int seconds = p.value.toInt(&ok);
            // A negative or non-numeric value becomes -1 (not given), while 0 stays 0, which means
            // no limit.
            params.connectTimeout = ok && seconds >= 0 ? seconds : -1;
        }
    }
    // ODBC names its data source by DSN=, before any other key.
    if (dsn && params.qtDriver == QLatin1String("QODBC"))
        params.database = *dsn;
    return params;
}

// Groups 1 and 2 keep the key and its spacing, and the whole value, quotes included, becomes ****:
// PWD='a;b' gives PWD=****.
QString maskPasswords(const QString& text)
{
    static const QRegularExpression re(maskPattern(), QRegularExpression::CaseInsensitiveOption);
    QString result = text;
    result.replace(re, QStringLiteral("\\1\\2****"));
    return result;
}

} // namespace ado
