#include "PageFile.h"

#include "Numeric.h"
#include "RuntimeError.h"
#include "winfs.h"

#include <QFile>
#include <QRegularExpression>

#include <cerrno>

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

std::optional<QList<PageEntry>> parsePage(const QStringList& lines, QString* error)
{
    auto fail = [&](int index, const QString& what) {
        if (error)
            *error = QString("line %1: %2").arg(index + 1).arg(what);
        return std::nullopt;
    };
    if (lines.isEmpty() || lines.first().trimmed() != Header)
        return fail(0, "not a page file");
    static const QRegularExpression begin(R"(^Begin\s+(\S+)\s+(\S+)$)");
    static const QRegularExpression field(R"(^(Left|Top|Width|Height|Visible)\s*=\s*(\S+)$)");
    QList<PageEntry> entries;
    int i = 1;
    while (i < lines.size()) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty()) {
            ++i;
            continue;
        }
        const auto b = begin.match(line);
        if (!b.hasMatch())
            return fail(i, "expected Begin PROGID NAME");
        PageEntry e;
        e.progId = b.captured(1);
        e.name = b.captured(2);
        bool ended = false;
        for (++i; i < lines.size() && !ended; ++i) {
            const QString l = lines[i].trimmed();
            if (l.isEmpty())
                continue;
            if (l == "End") {
                ended = true;
                continue;
            }
            if (l == "BeginProperty") {
                QStringList bagLines;
                for (++i; i < lines.size() && lines[i].trimmed() != "EndProperty"; ++i)
                    bagLines << lines[i];
                if (i >= lines.size())
                    return fail(i - 1, "BeginProperty without EndProperty");
                QString bagError;
                const auto bag = crt::PropertyBag::fromText(bagLines, &bagError);
                if (!bag)
                    return fail(i, bagError);
                e.bag = *bag;
                continue;
            }
            const auto f = field.match(l);
            if (!f.hasMatch())
                return fail(i, "unexpected " + l);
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
                return fail(i, "bad value " + value);
        }
        if (!ended)
            return fail(int(lines.size()) - 1, "Begin without End");
        entries << e;
    }
    return entries;
}

std::optional<QList<PageEntry>> readPageFile(const QString& path, QString* error)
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
