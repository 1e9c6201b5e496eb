// pagehost's scripts and page files over a bounded, seeded set of mutations.
#include "fuzzing.h"
#include "pagefile_fuzz.h"
#include "pagehost_fuzz.h"

#include "PageFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Loads every file of the named corpus folder under the source tree, in name order so that runs
// repeat. Files that fail to open are skipped silently, and a missing folder yields an empty list,
// which each test rejects with ASSERT_FALSE.
std::vector<QByteArray> seeds(const QString& target)
{
    std::vector<QByteArray> result;
    const QDir corpus(QStringLiteral(VX_SOURCE_DIR "/tests/fuzz/corpus/") + target);
    for (const QString& name : corpus.entryList(QDir::Files, QDir::Name)) {
        QFile file(corpus.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            result.push_back(file.readAll());
    }
    return result;
}

TEST(FuzzPagehost, ScriptsAndPagesSurviveMutation)
{
    const std::vector<QByteArray> inputs = seeds(QStringLiteral("fuzz_pagehost"));
    ASSERT_FALSE(inputs.empty());
    // The third argument bounds the run: 150 mutations here for the script-or-page target, against
    // 1000 for the page-file target below.
    vxfuzz::runMutated(fuzzPagehost, inputs, 150);
}

TEST(FuzzPagehost, PageFilesReadBackWholeAfterMutation)
{
    const std::vector<QByteArray> inputs = seeds(QStringLiteral("fuzz_pagefile"));
    ASSERT_FALSE(inputs.empty());
    vxfuzz::runMutated(fuzzPageFile, inputs, 1000);
}

// Long lines are read by their start where that is all that is read of them:
// each page reads as its whole text does, whatever sits at the cut.
TEST(FuzzPagehost, LongLinesReadAsTheirWholeText)
{
    const auto times = [](const QByteArray& part, int n) { return part.repeated(n); };
    const QByteArray block = "Begin SampleCtl.Gauge M1\n   BeginProperty\n";
    const QByteArray end = "   EndProperty\nEnd\n";
    // Each case puts a run of thousands of bytes somewhere different: a stray line, multibyte
    // characters, invalid UTF-8, a byte-order mark after the start, trailing blanks, an End among
    // blanks, a long header, caption, Begin or geometry line, or a last line without a line end.
    // The last case is over 100000 bytes with long lines mixed in.
    const struct {
        const char* what;
        QByteArray page;
    } cases[] = {
        {"a stray line", "VexoraPage 1\n" + times("x", 5000) + "\nBegin SampleCtl.Gauge M1\nEnd\n"},
        {"characters of 2, 3 and 4 bytes", "VexoraPage 1\n" + times("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 700)},
        {"bytes that are no UTF-8", "VexoraPage 1\n" + times("\xFF\xC0\xED\xA0\x80\xF0\x9F", 900) + "\n"},
        {"a byte-order mark past the file's start", "VexoraPage 1\n\xEF\xBB\xBF" + times("y", 5000) + "\n"},
        {"a stray line of one word and many blanks", "VexoraPage 1\n# note" + times(" ", 5000) + "\r\n"},
        {"an End among many blanks", "VexoraPage 1\nBegin SampleCtl.Gauge M1\n" + times(" ", 5000) + "End" +
                                         times(" ", 5000) + "\n"},
        {"an End after wide spaces", "VexoraPage 1\nBegin SampleCtl.Gauge M1\n" +
                                         times("\xE3\x80\x80", 2000) + "End\n"},
        {"a long header line", "\xEF\xBB\xBFVexoraPage 1" + times(" ", 5000) + "\nBegin SampleCtl.Gauge M1\nEnd"},
        {"a long caption", "VexoraPage 1\n" + block + "      Caption = \"" + times("c\xC3\xA9", 3000) + "\"\n" + end},
        {"a long caption not closed", "VexoraPage 1\n" + block + "      Caption = \"" + times("c", 5000) + "\n" + end},
        {"a long Begin line", "VexoraPage 1\nBegin SampleCtl.Gauge " + times("n", 5000) + "\nEnd\n"},
        {"a long geometry line", "VexoraPage 1\nBegin SampleCtl.Gauge M1\n   Left = " + times("0", 5000) + "1\nEnd\n"},
        {"long lines last, without a line end", "VexoraPage 1\n" + times("z", 5000) + "\n" + times("w", 5000)},
        {"lines across the file's reads", "VexoraPage 1\n" + times("Begin SampleCtl.Gauge M1\nEnd\n", 2400) +
                                             times("\xE2\x82\xAC", 3000) + "\n" + block + "      Caption = \"" +
                                             times("\xF0\x9F\x98\x80", 20000) + "\"\n" + end + times("q", 70000)},
    };
    // A file is read in parts: its lines read as the same bytes read at once.
    const auto lines = [](const pagehost::PageRead& page) {
        // Flattens a parsed page into comparable strings: each entry as its line number, name and
        // property text, then each skipped line as its report and text. Both the entries and the
        // diagnostics must therefore agree.
        QStringList out;
        for (const pagehost::PageEntry& e : page.entries)
            out << QString::number(e.line) + ' ' + e.name + ' ' + e.bag.toText().join(' ');
        for (const pagehost::LoadReport& r : page.skipped)
            out << r.toString() + ' ' + r.text;
        return out;
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The in-memory fuzz target is run on every case as well, so its own checks also apply to
        // these inputs.
        fuzzPageFile(reinterpret_cast<const uint8_t*>(c.page.constData()), size_t(c.page.size()));
        QFile file(dir.filePath("long.page"));
        // Truncate makes each case replace the previous file, and the write must store every byte.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(c.page) == c.page.size());
        file.close();
        QString error;
        // The page is read twice: once from disk by readPageFile, once from the whole buffer by
        // readPage. Both must succeed or fail together, and when they succeed they must give the
        // same lines.
        const auto read = pagehost::readPageFile(file.fileName(), &error);
        const auto atOnce = pagehost::readPage(c.page, nullptr);
        ASSERT_EQ(read.has_value(), atOnce.has_value()) << error.toStdString();
        if (read)
            EXPECT_EQ(lines(*read), lines(*atOnce));
    }
}

} // namespace
