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

// The file's lines, trimmed (a CR of a CR LF line end with them), as the
// whole file decodes from UTF-8 (a byte-order mark skipped at its start
// only). Runs of short lines are decoded at once; a long line is decoded
// only as far as it is read: a line that reads as no line of a block (its
// start is no keyword) is seen by its start alone, as a report quotes it,
// and decoded whole where it is read whole (as a property line).
class Lines {
public:
    explicit Lines(QByteArrayView bytes);
    explicit Lines(const QStringList& lines);

    qsizetype size() const { return m_lines.size(); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    // The trimmed line, or of a long line read by its start, the start of it:
    // longer than any keyword, and the line's first QuotedLength characters.
    QStringView operator[](qsizetype i) const { return m_lines[i].text; }
    QStringView first() const { return m_lines.first().text; }
    // The trimmed line, whole.
    QStringView whole(qsizetype i) const;

private:
    struct Line {
        QStringView text;
        QByteArrayView bytes;   // of a line seen by its start
        qsizetype at = 0;       // its offset in the file
    };
    void addRun(QByteArrayView file, qsizetype from, qsizetype to, qsizetype lineCount);
    void addLong(QByteArrayView line, qsizetype at);
    QStringView keep(QString text) const;

    QList<Line> m_lines;
    mutable QList<QString> m_text;   // what the views show
};

// Above this many bytes a line is decoded by its start first.
constexpr qsizetype LongLine = 4096;
constexpr qsizetype StartBytes = 4 * QuotedLength + 64;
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

Lines::Lines(QByteArrayView bytes)
{
    qsizetype runStart = 0, runLines = 0, at = 0;
    for (;;) {
        const char* const begin = bytes.data() + at;
        const auto* const newline =
                at < bytes.size() ? static_cast<const char*>(std::memchr(begin, '\n', size_t(bytes.size() - at)))
                                  : nullptr;
        const qsizetype length = newline ? newline - begin : bytes.size() - at;
        if (length > LongLine) {
            addRun(bytes, runStart, at - 1, runLines);
            addLong(bytes.sliced(at, length), at);
            runStart = at + length + 1;
            runLines = 0;
        } else {
            ++runLines;
        }
        if (!newline)
            break;
        at += length + 1;
    }
    addRun(bytes, runStart, bytes.size(), runLines);
}

Lines::Lines(const QStringList& lines)
{
    m_lines.reserve(lines.size());
    for (const QString& l : lines)
        m_lines << Line{QStringView(l).trimmed(), {}, 0};
}

// The file's bytes [from, to): `lineCount` lines, LF apart.
void Lines::addRun(QByteArrayView file, qsizetype from, qsizetype to, qsizetype lineCount)
{
    if (lineCount == 0)
        return;
    const QStringView text = keep(decoded(file.sliced(from, to - from), from));
    qsizetype start = 0;
    for (qsizetype k = 0; k < lineCount; ++k) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        m_lines << Line{text.sliced(start, end - start).trimmed(), {}, 0};
        start = std::min(end + 1, text.size());
    }
}

void Lines::addLong(QByteArrayView line, qsizetype at)
{
    const QStringView head = keep(decoded(line.first(StartBytes), at)).trimmed();
    // Its start stands for it when the line goes on past what a report
    // quotes (the last characters of the start may be cut mid-character)
    // and it starts with no keyword of a block.
    bool more = false;
    for (qsizetype k = QuotedLength; k < head.size() - 3 && !more; ++k)
        more = !head[k].isSpace();
    const bool keyword = std::any_of(std::begin(Keywords), std::end(Keywords),
                                     [head](const char16_t* k) { return head.startsWith(k); });
    if (more && !keyword)
        m_lines << Line{head.left(QuotedLength + 1), line, at};
    else
        m_lines << Line{keep(decoded(line, at)).trimmed(), {}, 0};
}

QStringView Lines::keep(QString text) const
{
    m_text << std::move(text);
    return m_text.last();
}

QStringView Lines::whole(qsizetype i) const
{
    const Line& l = m_lines[i];
    return l.bytes.isNull() ? l.text : keep(decoded(l.bytes, l.at)).trimmed();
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
                bagLines << lines.whole(i);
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
    return parseLines(Lines(bytes), error);
}

namespace {

// 0 and the file's bytes, or the runtime error and the reason. What is no
// regular file is refused before it is opened (opening a device may act) and
// again once open, without waiting on a FIFO.
int readRegularFile(const QString& path, QByteArray& bytes, QString& reason)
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
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        reason = file.errorString();
        return crt::err::PathFileAccess;
    }
    return 0;
}

}

std::optional<PageRead> readPageFile(const QString& path, QString* error, int* errorNumber)
{
    QByteArray bytes;
    QString reason;
    int number = readRegularFile(path, bytes, reason);
    std::optional<PageRead> page;
    if (!number) {
        page = readPage(bytes, &reason);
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
