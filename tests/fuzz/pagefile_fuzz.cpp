#include "pagefile_fuzz.h"

#include "PageFile.h"
#include "fuzzing.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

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

bool sameReport(const pagehost::LoadReport& a, const pagehost::LoadReport& b)
{
    return a.line == b.line && a.block == b.block && a.name == b.name && a.reason == b.reason && a.text == b.text;
}

// The Begin lines of the input (from 1), each with its words: a line whose
// first word is "Begin" (parted by ASCII blanks, as a page file parts words)
// and that is no property line "Begin = ...".
QHash<int, QStringList> beginLines(const QByteArray& bytes)
{
    static const QRegularExpression blanks(QStringLiteral("[ \t\n\v\f\r]+"));
    QHash<int, QStringList> out;
    const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList words = lines[i].trimmed().split(blanks);
        if (words[0] == u"Begin" && !(words.size() > 1 && words[1].startsWith(u'=')))
            out.insert(int(i + 1), words);
    }
    return out;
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
    // The bytes read as the lines of their whole text.
    const auto whole = pagehost::parsePage(QString::fromUtf8(bytes).split(u'\n'), nullptr);
    VX_FUZZ_CHECK(whole);
    VX_FUZZ_CHECK(whole->entries.size() == first->entries.size() && whole->skipped.size() == first->skipped.size());
    for (qsizetype i = 0; i < first->entries.size(); ++i)
        VX_FUZZ_CHECK(sameEntry(first->entries[i], whole->entries[i]) && first->entries[i].line == whole->entries[i].line);
    for (qsizetype i = 0; i < first->skipped.size(); ++i)
        VX_FUZZ_CHECK(sameReport(first->skipped[i], whole->skipped[i]));
    // Every report names a line of the file; each Begin line of the input is
    // an entry read with its ProgID and name, or a report of a block left out.
    const qsizetype lineCount = bytes.count('\n') + 1;
    const QHash<int, QStringList> begins = beginLines(bytes);
    QSet<int> accounted;
    for (const pagehost::LoadReport& report : first->skipped) {
        VX_FUZZ_CHECK(report.line >= 2 && report.line <= lineCount);
        VX_FUZZ_CHECK(report.toString().startsWith(QStringLiteral("line %1: ").arg(report.line)));
        if (report.block) {
            VX_FUZZ_CHECK(begins.contains(report.block));
            VX_FUZZ_CHECK(!accounted.contains(report.block));
            accounted.insert(report.block);
        }
    }
    for (const pagehost::PageEntry& e : first->entries) {
        VX_FUZZ_CHECK(begins.contains(e.line));
        VX_FUZZ_CHECK(!accounted.contains(e.line));
        accounted.insert(e.line);
        const QStringList& words = begins[e.line];
        VX_FUZZ_CHECK(words.size() == 3 && words[1] == e.progId && words[2] == e.name);
    }
    VX_FUZZ_CHECK(accounted.size() == begins.size());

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
