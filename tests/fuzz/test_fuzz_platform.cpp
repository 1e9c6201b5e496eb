// The platform readers over a bounded, seeded set of mutated inputs.
#include "DbfTable.h"
#include "DbfWriter.h"
#include "fuzzing.h"
#include "platform_fuzz.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The bound passed to each runMutated call in this file.
constexpr int mutations = 400;

TEST(FuzzPlatform, DbfTableSurvivesMutatedTables)
{
    // The tags seed is built in memory. It has a character field with a non-ASCII value, a numeric
    // field with two decimals and row 1 marked deleted, so mutations start from deleted flags and
    // decimal numbers.
    demogen::DbfContent tags;
    tags.fields = {{"NAME", 'C', 20}, {"COMMENT", 'C', 30}, {"VALUE", 'N', 8, 2}};
    tags.rows = {{"PUMP1", QString::fromUtf8("Pompe été"), "1.5"}, {"GONE", "x", "2"}, {"P3", "", "-3"}};
    tags.deletedRows = {1};
    demogen::DbfContent master;
    master.fields = {{"NAME", 'C', 10}, {"PATH", 'C', 60}};
    master.rows = {{"PLANT", "c:\\Plant"}};
    master.languageDriver = 0;
    vxfuzz::runMutated(fuzzDbfTable, {demogen::dbfBytes(tags), demogen::dbfBytes(master)}, mutations);
}

// The fuzzer's seeds: tables in the code pages the reader knows, each of
// which opens and reads its text in its own code page.
TEST(FuzzPlatform, DbfSeedsOpenInTheirCodePages)
{
    const QDir corpus(QStringLiteral(VX_SOURCE_DIR "/tests/fuzz/corpus/fuzz_dbf_table"));
    // Expected text of record 0, field 0 for each corpus file. A file that is not in this map
    // fails the test, so every new corpus file needs an entry here.
    const QMap<QString, QString> firstNames = {
        {"master_1252.dbf", "Usine"},
        {"tags_850.dbf", QString::fromUtf8("T_Chaudi\u00e8re")},
        {"types_1250.dbf", QString::fromUtf8("\u0160koda \u017d\u0105")},
        {"names_866.dbf", QString::fromUtf8("\u041d\u0430\u0441\u043e\u0441")},
        {"names_932.dbf", QString::fromUtf8("\u30dd\u30f3\u30d7")},
        {"empty_437.dbf", QString()},
    };
    QSet<int> codePages;
    for (const QString& name : corpus.entryList(QDir::Files, QDir::Name)) {
        SCOPED_TRACE(name.toStdString());
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const dbase::DbfTable table = dbase::DbfTable::fromBytes(bytes);
        ASSERT_TRUE(table.isOpen()) << table.errorText().toStdString();
        ASSERT_TRUE(firstNames.contains(name));
        // A table without records is compared against an empty string, which is what empty_437.dbf
        // expects.
        EXPECT_EQ(table.recordCount() > 0 ? table.text(0, 0) : QString(), firstNames[name]);
        codePages.insert(table.codePage());
        // Each seed must also pass the fuzz target's own checks without any mutation.
        EXPECT_EQ(fuzzDbfTable(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())), 0);
    }
    // Taken together, the corpus must cover exactly these six code pages.
    EXPECT_EQ(codePages, QSet<int>({437, 850, 866, 932, 1250, 1252}));
}

TEST(FuzzPlatform, ProfileTextSurvivesMutatedFiles)
{
    // The seed has CRLF line ends, a key outside any section, an empty value, a blank line and
    // values ending in a backslash.
    const QByteArray ini = "USER=c:\\Vexora\\User\\\r\n[Kalvo]\r\nPath=c:\\Kalvo\r\nFilterMask=\r\n"
                           "\r\n[VXEDIT]\r\nDATA=c:\\data\\\r\n";
    // The other two seeds are a lowercase section without a final line end and an empty input.
    vxfuzz::runMutated(fuzzProfileText, {ini, "[kalvo]\nA=1", ""}, mutations);
}

TEST(FuzzPlatform, TextLinesSurviveMutatedFiles)
{
    const QByteArray tasks = "08:30\tpump.prg\r\n12:00\tvalve1.prg\r\n";
    // The seeds carry tab-separated fields, non-ASCII bytes, an empty line and a line starting
    // with '#'.
    const QByteArray names = "F\xE9ri\xE9\r\n\r\n#Old\r\n";
    vxfuzz::runMutated(fuzzTextLines, {tasks, names}, mutations);
}

} // namespace
