#include "pagefile_fuzz.h"

#include "PageFile.h"
#include "fuzzing.h"

#include <QRegularExpression>

#include <cmath>

namespace {

bool sameNumber(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool sameEntry(const pagehost::PageEntry& a, const pagehost::PageEntry& b)
{
    return a.progId == b.progId && a.name == b.name && sameNumber(a.left, b.left) && sameNumber(a.top, b.top)
        && sameNumber(a.width, b.width) && sameNumber(a.height, b.height) && a.visible == b.visible
        && a.bag.toText() == b.bag.toText();
}

// Every report names a line of the file.
bool namesALine(const QString& report, qsizetype lineCount)
{
    static const QRegularExpression form(QStringLiteral("^line (\\d+): "));
    const auto m = form.match(report);
    return m.hasMatch() && m.captured(1).toLongLong() >= 1 && m.captured(1).toLongLong() <= lineCount;
}

} // namespace

int fuzzPageFile(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const auto first = pagehost::readPage(bytes, &error);
    if (!first) {
        VX_FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    const qsizetype lineCount = bytes.count('\n') + 1;
    for (const QString& report : first->skipped)
        VX_FUZZ_CHECK(namesALine(report, lineCount));
    for (const pagehost::PageEntry& e : first->entries)
        VX_FUZZ_CHECK(e.line >= 2 && e.line <= lineCount);

    const QByteArray printed = pagehost::pageBytes(first->entries);
    const auto second = pagehost::readPage(printed, nullptr);
    VX_FUZZ_CHECK(second);
    VX_FUZZ_CHECK(second->skipped.isEmpty());
    VX_FUZZ_CHECK(second->entries.size() == first->entries.size());
    for (qsizetype i = 0; i < first->entries.size(); ++i)
        VX_FUZZ_CHECK(sameEntry(first->entries[i], second->entries[i]));
    VX_FUZZ_CHECK(pagehost::pageBytes(second->entries) == printed);
    return 0;
}
