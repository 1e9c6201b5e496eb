#include "PageFile.h"

#include "Numeric.h"
#include "RuntimeError.h"
#include "winfs.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <variant>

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

namespace {

QString lineReport(int line, const QString& what)   // line 0-based
{
    return QString("line %1: %2").arg(line + 1).arg(what);
}

// "Begin" as the first word, and not as the key of a property line
// ("Begin = 5"): the line starts a control block, whether or not the rest of
// it reads. No other line of a block starts so.
bool startsBlock(const QString& trimmed)
{
    static const QRegularExpression begin(R"(^Begin(\s|$))");
    static const QRegularExpression property(R"(^Begin\s*=)");
    return trimmed.startsWith(QLatin1String("Begin")) && begin.match(trimmed).hasMatch()
        && !property.match(trimmed).hasMatch();
}

struct BlockError {
    int line;   // 0-based
    QString what;
};

// Reads the control block of lines [begin, end), its Begin line first and
// its End line at `end`. A property line the bag cannot read is left out of
// the bag and reported in `unread`; any other fault leaves the block out.
std::variant<PageEntry, BlockError> readBlock(const QStringList& lines, int begin, int end, QStringList& unread)
{
    static const QRegularExpression beginLine(R"(^Begin\s+(\S+)\s+(\S+)$)");
    static const QRegularExpression field(R"(^(Left|Top|Width|Height|Visible)\s*=\s*(\S+)$)");
    const auto b = beginLine.match(lines[begin].trimmed());
    PageEntry e;
    e.progId = b.captured(1);
    e.name = b.captured(2);
    e.line = begin + 1;
    QStringList bagLines;   // of every BeginProperty section, read as one bag
    QList<int> bagLineNumbers;
    for (int i = begin + 1; i < end; ++i) {
        const QString l = lines[i].trimmed();
        if (l.isEmpty())
            continue;
        if (l == "BeginProperty") {
            const int properties = i;
            for (++i; i < end && lines[i].trimmed() != "EndProperty"; ++i) {
                bagLines << lines[i];
                bagLineNumbers << i;
            }
            if (i == end)
                return BlockError{properties, "BeginProperty without EndProperty"};
            continue;
        }
        const auto f = field.match(l);
        if (!f.hasMatch())
            return BlockError{i, "unexpected " + l};
        bool ok = true;
        const QString key = f.captured(1), value = f.captured(2);
        if (key == "Visible") {
            ok = value == "True" || value == "False";
            e.visible = value == "True";
        } else {
            const double v = value.toDouble(&ok);
            (key == "Left" ? e.left : key == "Top" ? e.top : key == "Width" ? e.width : e.height) = v;
        }
        if (!ok)
            return BlockError{i, "bad value " + value};
    }
    QList<qsizetype> bad;
    e.bag = crt::PropertyBag::readText(bagLines, &bad);
    for (const qsizetype k : bad)
        unread << lineReport(bagLineNumbers[k], "bad property line: " + bagLines[k].trimmed());
    return e;
}

}

std::optional<PageRead> parsePage(const QStringList& lines, QString* error)
{
    static const QRegularExpression beginLine(R"(^Begin\s+\S+\s+\S+$)");
    if (lines.isEmpty() || lines.first().trimmed() != Header) {
        if (error)
            *error = "line 1: not a page file";
        return std::nullopt;
    }
    PageRead page;
    bool outside = false;   // within a run of lines outside any block
    const int count = int(lines.size());
    int i = 1;
    while (i < count) {
        const QString l = lines[i].trimmed();
        const bool begins = startsBlock(l);
        if (!begins || !beginLine.match(l).hasMatch()) {
            // Blank lines belong to no run; a Begin line that does not
            // read starts a run of its own.
            if (!l.isEmpty() && (!outside || begins)) {
                page.skipped << lineReport(i, "expected Begin PROGID NAME");
                outside = true;
            }
            ++i;
            continue;
        }
        outside = false;
        int end = i + 1;
        for (; end < count; ++end) {
            const QString t = lines[end].trimmed();
            if (t == "End" || startsBlock(t))
                break;
        }
        if (end == count || lines[end].trimmed() != "End") {
            page.skipped << lineReport(i, "Begin without End");
            i = end;
            continue;
        }
        const auto block = readBlock(lines, i, end, page.skipped);
        if (const auto* e = std::get_if<PageEntry>(&block))
            page.entries << *e;
        else
            page.skipped << lineReport(std::get<BlockError>(block).line, std::get<BlockError>(block).what);
        i = end + 1;
    }
    return page;
}

std::optional<PageRead> readPage(const QByteArray& bytes, QString* error)
{
    QStringList lines = QString::fromUtf8(bytes).split('\n');
    for (QString& l : lines) {
        if (l.endsWith('\r'))
            l.chop(1);
    }
    return parsePage(lines, error);
}

std::optional<PageRead> readPageFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return readPage(file.readAll(), error);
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
