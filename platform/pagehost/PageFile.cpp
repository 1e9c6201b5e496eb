#include "PageFile.h"

#include "ControlName.h"
#include "Numeric.h"
#include "RuntimeError.h"
#include "winfs.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <variant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pagehost {

namespace {
const char* const Header = "VexoraPage 1";

// As the value reads back: 17 digits where 15 do not do, "nan" for NaN.
QString number(double v)
{
    if (std::isnan(v))
        return QStringLiteral("nan");
    const QString text = crt::formatGeneral(v, crt::DoubleDigits, QLocale::c());
    return text.toDouble() == v ? text : crt::formatGeneral(v, 17, QLocale::c());
}
}

QStringList pageText(const QList<PageEntry>& entries)
{
    QStringList lines{Header};
    for (const PageEntry& e : entries) {
        lines << QString("Begin %1 %2").arg(e.progId, e.name)
              << "   Left = " + number(e.left) << "   Top = " + number(e.top)
              << "   Width = " + number(e.width) << "   Height = " + number(e.height)
              << QString("   Visible = ") + (e.visible ? "True" : "False") << "   BeginProperty";
        for (const QString& line : e.bag.toText())
            lines << "      " + line;
        lines << "   EndProperty" << "End";
    }
    return lines;
}

QString LoadReport::toString() const
{
    QString out = QString("line %1: ").arg(line);
    if (!name.isEmpty())
        out += readableText(name, 40) + ": ";
    out += readableText(reason, 120);
    if (!text.isEmpty())
        out += ": " + readableText(text, 60);
    return out;
}

namespace {

// What a report keeps of a line: its start, as much as it shows.
constexpr qsizetype QuotedLength = 200;

QString startOf(QStringView line)
{
    return line.left(QuotedLength).toString();
}

bool startsBlock(QStringView trimmed);

// The file's lines, trimmed (a CR of a CR LF line end with them), as the
// whole file decodes from UTF-8 (a byte-order mark skipped at its start
// only), read from its bytes in turn. Runs of short lines are decoded at
// once. A long line outside any property section (a stray line, or a line of
// a block that does not read) is kept by its start alone, what a report
// quotes of it, unless it starts with a keyword of a block; others are kept
// whole.
class Lines {
public:
    explicit Lines(qsizetype fileSize) : m_fileSize(fileSize) {}
    explicit Lines(const QStringList& lines);

    void read(QByteArrayView bytes);   // the file's next bytes
    void finish();                     // at the end of the file

    qsizetype size() const { return m_lines.size(); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    // The trimmed line; of a long line kept by its start, that start: longer
    // than any keyword, its first QuotedLength characters the line's.
    QStringView operator[](qsizetype i) const { return m_lines[i]; }
    QStringView first() const { return m_lines.first(); }

private:
    void endLine();
    void decideLong();
    void flushRun();
    void add(QStringView line);
    QStringView keep(QString text);

    QList<QStringView> m_lines;
    QList<QString> m_text;   // what the views show
    QByteArray m_run;        // short lines not yet decoded, LF apart
    qsizetype m_runAt = 0;
    qsizetype m_runLines = 0;
    QByteArray m_line;   // the line being read
    qsizetype m_lineAt = 0;
    enum { Short, Whole, Skipped } m_kind = Short;
    qsizetype m_offset = 0;   // of the next byte read
    qsizetype m_fileSize = 0;   // as the file said before it was read
    bool m_inSection = false;   // after a BeginProperty line: every line a bag may read is kept whole
};

// Above this many bytes a line is long.
constexpr qsizetype LongLine = 4096;
constexpr qsizetype StartBytes = 4 * QuotedLength + 64;
constexpr qsizetype MostReserved = qsizetype(64) << 20;
// What the lines of a block start with.
const char16_t* const Keywords[] = {u"Begin", u"End", u"Left", u"Top", u"Width", u"Height", u"Visible"};

// Bytes of the file from `at` as the whole file decodes them: only the file's
// start has its byte-order mark skipped.
QString decoded(QByteArrayView bytes, qsizetype at)
{
    if (at == 0)
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

Lines::Lines(const QStringList& lines)
{
    m_lines.reserve(lines.size());
    for (const QString& l : lines)
        m_lines << QStringView(l).trimmed();
}

void Lines::read(QByteArrayView bytes)
{
    qsizetype i = 0;
    while (i < bytes.size()) {
        const char* const from = bytes.data() + i;
        const auto* const newline = static_cast<const char*>(std::memchr(from, '\n', size_t(bytes.size() - i)));
        const qsizetype length = newline ? newline - from : bytes.size() - i;
        if (m_kind == Short && m_line.isEmpty() && newline && length <= LongLine) {
            // A short line read whole: straight into the run.
            if (m_runLines++ == 0)
                m_runAt = m_lineAt;
            else
                m_run += '\n';
            m_run.append(from, length);
        } else {
            if (m_kind != Skipped)
                m_line.append(from, length);
            if (m_kind == Short && m_line.size() > LongLine)
                decideLong();
            if (newline)
                endLine();
        }
        i += length;
        if (newline) {
            ++i;
            m_lineAt = m_offset + i;
        }
    }
    m_offset += bytes.size();
}

void Lines::finish()
{
    endLine();
    flushRun();
}

void Lines::endLine()
{
    if (m_kind == Whole) {
        flushRun();
        add(keep(decoded(m_line, m_lineAt)).trimmed());
    } else if (m_kind == Short) {
        if (m_runLines++ == 0)
            m_runAt = m_lineAt;
        else
            m_run += '\n';
        m_run += m_line;
    }
    m_line.clear();
    m_kind = Short;
}

// The line read so far is long: kept whole, or by its start.
void Lines::decideLong()
{
    flushRun();
    const QStringView head = keep(decoded(QByteArrayView(m_line).first(StartBytes), m_lineAt)).trimmed();
    // Its start stands for it when the line goes on past what a report
    // quotes (the last characters of the start may be cut mid-character),
    // it is no line of a property section and starts with no keyword.
    bool more = false;
    for (qsizetype k = QuotedLength; k < head.size() - 3 && !more; ++k)
        more = !head[k].isSpace();
    const bool keyword = std::any_of(std::begin(Keywords), std::end(Keywords),
                                     [head](const char16_t* k) { return head.startsWith(k); });
    if (more && !keyword && !m_inSection) {
        m_lines << head.left(QuotedLength + 1);
        m_line.clear();
        m_kind = Skipped;
    } else {
        m_text.removeLast();
        m_kind = Whole;
        // Room for the rest of the file, as far as is sensible, so that the
        // line is not copied as it grows.
        m_line.reserve(std::clamp(m_fileSize - m_lineAt, m_line.size(), std::max(m_line.size(), MostReserved)));
    }
}

void Lines::flushRun()
{
    if (m_runLines == 0)
        return;
    const QStringView text = keep(decoded(m_run, m_runAt));
    qsizetype start = 0;
    for (qsizetype k = 0; k < m_runLines; ++k) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        add(text.sliced(start, end - start).trimmed());
        start = std::min(end + 1, text.size());
    }
    m_run.clear();
    m_runLines = 0;
}

void Lines::add(QStringView line)
{
    m_lines << line;
    if (line == u"BeginProperty")
        m_inSection = true;
    else if (line == u"EndProperty" || line == u"End" || startsBlock(line))
        m_inSection = false;
}

QStringView Lines::keep(QString text)
{
    m_text << std::move(text);
    return m_text.last();
}

// "Begin" as the first word, and not as the key of a property line
// ("Begin = 5"): the line starts a control block, whether or not the rest of
// it reads. No other line of a block starts so.
bool startsBlock(QStringView trimmed)
{
    static const QRegularExpression begin(R"(^Begin(\s|$))");
    static const QRegularExpression property(R"(^Begin\s*=)");
    return trimmed.startsWith(u"Begin") && begin.match(trimmed).hasMatch() && !property.match(trimmed).hasMatch();
}

struct BlockError {
    int line;   // 0-based
    QString reason;
    QString text;
};

// Reads the control block of lines [begin, end), its Begin line first and
// its End line at `end`. A property line the bag cannot read is left out of
// the bag and reported in `unread`; any other fault leaves the block out.
std::variant<PageEntry, BlockError> readBlock(const Lines& lines, int begin, int end, QList<LoadReport>& unread)
{
    static const QRegularExpression beginLine(R"(^Begin\s+(\S+)\s+(\S+)$)");
    static const QRegularExpression field(R"(^(Left|Top|Width|Height|Visible)\s*=\s*(\S+)$)");
    const auto b = beginLine.match(lines[begin]);
    PageEntry e;
    e.progId = b.captured(1);
    e.name = b.captured(2);
    e.line = begin + 1;
    QList<QStringView> bagLines;   // of every BeginProperty section, read as one bag
    QList<int> bagLineNumbers;
    for (int i = begin + 1; i < end; ++i) {
        const QStringView l = lines[i];
        if (l.isEmpty())
            continue;
        if (l == u"BeginProperty") {
            const int properties = i;
            for (++i; i < end && lines[i] != u"EndProperty"; ++i) {
                bagLines << lines[i];
                bagLineNumbers << i;
            }
            if (i == end)
                return BlockError{properties, "BeginProperty without EndProperty", QString()};
            continue;
        }
        const auto f = field.match(l);
        if (!f.hasMatch())
            return BlockError{i, "unexpected line", startOf(l)};
        bool ok = true;
        const QStringView key = f.capturedView(1), value = f.capturedView(2);
        if (key == u"Visible") {
            ok = value == u"True" || value == u"False";
            e.visible = value == u"True";
        } else {
            const double v = value.toDouble(&ok);
            (key == u"Left" ? e.left : key == u"Top" ? e.top : key == u"Width" ? e.width : e.height) = v;
        }
        if (!ok)
            return BlockError{i, "bad value", startOf(l)};
    }
    QList<qsizetype> bad;
    e.bag = crt::PropertyBag::readText(bagLines, &bad);
    for (const qsizetype k : bad)
        unread << LoadReport{bagLineNumbers[k] + 1, 0, e.name, "bad property line", startOf(bagLines[k])};
    return e;
}

std::optional<PageRead> parseLines(const Lines& lines, QString* error)
{
    static const QRegularExpression beginLine(R"(^Begin\s+\S+\s+(\S+)$)");
    if (lines.isEmpty() || lines.first() != QLatin1String(Header)) {
        if (error)
            *error = "line 1: not a page file";
        return std::nullopt;
    }
    PageRead page;
    bool outside = false;   // within a run of lines outside any block
    const int count = int(lines.size());
    int i = 1;
    while (i < count) {
        const QStringView l = lines[i];
        const bool begins = startsBlock(l);
        const auto b = begins ? beginLine.match(l) : QRegularExpressionMatch();
        if (!b.hasMatch()) {
            // Blank lines belong to no run; a Begin line that does not
            // read starts a run of its own, and leaves its control out.
            if (!l.isEmpty() && (!outside || begins)) {
                page.skipped << LoadReport{i + 1, begins ? i + 1 : 0, QString(), "expected Begin PROGID NAME",
                                           startOf(l)};
                outside = true;
            }
            ++i;
            continue;
        }
        outside = false;
        int end = i + 1;
        while (end < count && lines[end] != u"End" && !startsBlock(lines[end]))
            ++end;
        if (end == count || lines[end] != u"End") {
            page.skipped << LoadReport{i + 1, i + 1, b.captured(1), "Begin without End", QString()};
            i = end;
            continue;
        }
        const auto block = readBlock(lines, i, end, page.skipped);
        if (const auto* e = std::get_if<PageEntry>(&block)) {
            page.entries << *e;
        } else {
            const auto& fault = std::get<BlockError>(block);
            page.skipped << LoadReport{fault.line + 1, i + 1, b.captured(1), fault.reason, fault.text};
        }
        i = end + 1;
    }
    return page;
}

}

std::optional<PageRead> parsePage(const QStringList& lines, QString* error)
{
    return parseLines(Lines(lines), error);
}

std::optional<PageRead> readPage(const QByteArray& bytes, QString* error)
{
    Lines lines(bytes.size());
    lines.read(bytes);
    lines.finish();
    return parseLines(lines, error);
}

namespace {

// 0 and the file's lines, or the runtime error and the reason. What is no
// regular file is refused before it is opened (opening a device may act) and
// again once open, without waiting on a FIFO.
int readRegularFile(const QString& path, std::optional<Lines>& lines, QString& reason)
{
    const QByteArray name = QFile::encodeName(path);
    const auto failed = [&reason](int error) {
        reason = QString::fromLocal8Bit(std::strerror(error));
        return error == ENOENT || error == ENOTDIR ? crt::err::FileNotFound : crt::err::PathFileAccess;
    };
    const auto notRegular = [&reason] {
        reason = QStringLiteral("not a regular file");
        return crt::err::PathFileAccess;
    };
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return failed(errno);
    if (!S_ISREG(st.st_mode))
        return notRegular();
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return failed(errno);
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    if (::fstat(fd, &st) != 0)
        return failed(errno);
    if (!S_ISREG(st.st_mode))
        return notRegular();
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return failed(EIO);
    lines.emplace(qsizetype(st.st_size));
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(chunk.data(), chunk.size());
        if (n < 0 || file.error() != QFileDevice::NoError) {
            reason = file.errorString();
            return crt::err::PathFileAccess;
        }
        if (n == 0)
            break;
        lines->read(QByteArrayView(chunk.constData(), n));
    }
    lines->finish();
    return 0;
}

}

std::optional<PageRead> readPageFile(const QString& path, QString* error, int* errorNumber)
{
    QString reason;
    std::optional<Lines> lines;
    int number = readRegularFile(path, lines, reason);
    std::optional<PageRead> page;
    if (!number) {
        page = parseLines(*lines, &reason);
        if (!page)
            number = crt::err::FileNotFound;
    }
    if (error)
        *error = reason;
    if (errorNumber)
        *errorNumber = number;
    return page;
}

QByteArray pageBytes(const QList<PageEntry>& entries)
{
    return (pageText(entries).join('\n') + '\n').toUtf8();
}

int writePageFile(const QString& path, const QList<PageEntry>& entries, QString* reason)
{
    const winfs::SaveResult saved = winfs::saveFileAtomically(path, pageBytes(entries));
    if (saved.ok())
        return 0;
    if (reason) {
        const QFileInfo target(path);
        *reason = target.exists() && !target.isDir() && !target.isFile() ? QStringLiteral("not a regular file")
                                                                         : QString::fromLocal8Bit(std::strerror(saved.osError));
    }
    return saved.osError == ENOSPC || saved.osError == EFBIG || saved.osError == EDQUOT
            ? crt::err::DiskFull
            : crt::err::PathFileAccess;
}

}
