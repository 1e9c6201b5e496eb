#include "PageFile.h"

#include "Numeric.h"
#include "RuntimeError.h"
#include "winfs.h"

#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <variant>

namespace pagehost {

namespace {
const char* const Header = "VexoraPage 1";

QString number(double v)
{
    return crt::formatGeneral(v, crt::DoubleDigits, QLocale::c());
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

struct BlockError {
    int line;   // 0-based
    QString what;
};

// Reads the control block of lines [begin, end), end being its End line (or
// the end of the file when it has none).
std::variant<PageEntry, BlockError> readBlock(const QStringList& lines, int begin, int end)
{
    static const QRegularExpression beginLine(R"(^Begin\s+(\S+)\s+(\S+)$)");
    static const QRegularExpression field(R"(^(Left|Top|Width|Height|Visible)\s*=\s*(\S+)$)");
    const auto b = beginLine.match(lines[begin].trimmed());
    if (!b.hasMatch())
        return BlockError{begin, "expected Begin PROGID NAME"};
    if (end == lines.size())
        return BlockError{begin, "Begin without End"};
    PageEntry e;
    e.progId = b.captured(1);
    e.name = b.captured(2);
    for (int i = begin + 1; i < end; ++i) {
        const QString l = lines[i].trimmed();
        if (l.isEmpty())
            continue;
        if (l == "BeginProperty") {
            const int properties = i;
            QStringList bagLines;
            for (++i; i < end && lines[i].trimmed() != "EndProperty"; ++i)
                bagLines << lines[i];
            if (i == end)
                return BlockError{properties, "BeginProperty without EndProperty"};
            QString bagError;
            const auto bag = crt::PropertyBag::fromText(bagLines, &bagError);
            if (!bag)
                return BlockError{properties, bagError};
            e.bag = *bag;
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
    return e;
}

}

std::optional<PageRead> parsePage(const QStringList& lines, QString* error)
{
    if (lines.isEmpty() || lines.first().trimmed() != Header) {
        if (error)
            *error = "line 1: not a page file";
        return std::nullopt;
    }
    PageRead page;
    int i = 1;
    while (i < lines.size()) {
        if (lines[i].trimmed().isEmpty()) {
            ++i;
            continue;
        }
        int end = i;
        while (end < lines.size() && lines[end].trimmed() != "End")
            ++end;
        const auto block = readBlock(lines, i, end);
        if (const auto* e = std::get_if<PageEntry>(&block))
            page.entries << *e;
        else {
            const auto& fault = std::get<BlockError>(block);
            page.skipped << QString("line %1: %2").arg(fault.line + 1).arg(fault.what);
        }
        i = end + 1;
    }
    return page;
}

std::optional<PageRead> readPageFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    for (QString& l : lines) {
        if (l.endsWith('\r'))
            l.chop(1);
    }
    return parsePage(lines, error);
}

int writePageFile(const QString& path, const QList<PageEntry>& entries)
{
    const QByteArray bytes = (pageText(entries).join('\n') + '\n').toUtf8();
    const winfs::SaveResult saved = winfs::saveFileAtomically(path, bytes);
    if (saved.ok())
        return 0;
    return saved.osError == ENOSPC || saved.osError == EFBIG || saved.osError == EDQUOT
            ? crt::err::DiskFull
            : crt::err::PathFileAccess;
}

}
