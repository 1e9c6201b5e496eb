/*
 * Tests reading dBase tables. DbfTable parses bytes built by demogen::dbfBytes, or a file found
 * through Windows-style paths under the PrefixFixture drive, into field names, live records and
 * trimmed, code-page-decoded text. Missing or damaged tables are reported as NotFound or Corrupt
 * rather than read. DbfDataSet opens a table from DatabaseName and TableName and presents it as a
 * model. Once filtering is on, its rows are the records an OnFilterRecord callback accepts, and
 * its columns are chosen by field name. Each test builds its table content in memory, so every
 * expected value follows from the rows given.
 */
#include "DbfDataSet.h"
#include "DbfTable.h"
#include "DbfWriter.h"
#include "prefix_fixture.h"
#include "winfs.h"

using dbase::DbfTable;
using dbase::TableStatus;
using demogen::DbfContent;

namespace {

// Four rows over four fields, with the second marked deleted, so readers see three records. The
// third has blanks on both sides and non-ASCII text, and the fourth has an empty comment.
DbfContent tags()
{
    DbfContent content;
    content.fields = {{"NAME", 'C', 20}, {"COMMENT", 'C', 30}, {"TYPE", 'C', 8}, {"SCALE", 'N', 6}};
    content.rows = {
        {"PUMP1", QString::fromUtf8("Pompe été"), "DIGITAL", "1"},
        {"GONE", "deleted", "INT", "2"},
        {"  LEADING  ", QString::fromUtf8("Œuvre € ‰"), "REAL", "33"},
        {"LAST", "", "STRING", "0"},
    };
    // An index into rows: the GONE row is written with the deleted mark.
    content.deletedRows = {1};
    return content;
}

TEST(DbfTableRead, FieldsByNameRecordsInOrderDeletedSkippedTrailingBlanksTrimmed)
{
    const DbfTable table = DbfTable::fromBytes(demogen::dbfBytes(tags()));
    ASSERT_TRUE(table.isOpen()) << table.errorText().toStdString();
    EXPECT_EQ(table.fieldNames(), QStringList({"NAME", "COMMENT", "TYPE", "SCALE"}));
    // Lookup by name ignores case, so "comment" finds COMMENT at index 1. An unknown name gives
    // -1.
    EXPECT_EQ(table.fieldIndex("comment"), 1);
    EXPECT_EQ(table.fieldIndex("ENG_UNITS"), -1);
    ASSERT_EQ(table.recordCount(), 3);
    // Only trailing blanks are dropped: "  LEADING  " reads back as "  LEADING", with its leading
    // blanks kept.
    const QStringList expected[] = {
        {"PUMP1", QString::fromUtf8("Pompe été"), "DIGITAL", "1"},
        {"  LEADING", QString::fromUtf8("Œuvre € ‰"), "REAL", "33"},
        {"LAST", "", "STRING", "0"},
    };
    for (int record = 0; record < 3; ++record) {
        for (int field = 0; field < 4; ++field)
            EXPECT_EQ(table.text(record, field), expected[record][field]) << record << "/" << field;
    }
    // Lookups out of range give empty text. Record 3 is past the three live records, because the
    // deleted one does not count, and -1 is before the first.
    EXPECT_EQ(table.text(0, "Name"), "PUMP1");
    EXPECT_EQ(table.text(0, "NOPE"), "");
    EXPECT_EQ(table.text(3, 0), "");
    EXPECT_EQ(table.text(-1, 0), "");
}

TEST(DbfTableRead, FieldBytesAreTheTrimmedTextOfEveryLength)
{
    DbfContent content;
    content.fields = {{"NAME", 'C', 20}, {"SCALE", 'N', 10}};
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    // Lengths 0 to 20 fill the 20-byte NAME field from empty to full, so record n holds the first
    // n letters.
    for (int length = 0; length <= 20; ++length)
        content.rows.push_back({letters.left(length), QString::number(length)});
    // Record 21 gets a marker that is patched to a NUL after writing, because the writer takes
    // text, not raw bytes.
    content.rows.push_back({QStringLiteral("AB  NULCD  "), QStringLiteral("7")});
    QByteArray bytes = demogen::dbfBytes(content);
    const qsizetype nul = bytes.indexOf("NUL");
    ASSERT_GT(nul, 0);
    bytes[nul] = '\0';   // a NUL ends the text; the blanks before it go too
    const DbfTable table = DbfTable::fromBytes(bytes);
    ASSERT_EQ(table.recordCount(), 22);
    for (int record = 0; record <= 20; ++record) {
        // fieldBytes gives the stored bytes without padding, for the text field and for the
        // numeric SCALE field alike.
        EXPECT_EQ(table.fieldBytes(record, 0), letters.left(record).toLatin1()) << record;
        EXPECT_EQ(table.text(record, 0), letters.left(record)) << record;
        EXPECT_EQ(table.fieldBytes(record, 1), QByteArray::number(record)) << record;
    }
    // The stored bytes are "AB  \0CD  ". The NUL at offset 4 ends the text, and the two blanks
    // before it go too, leaving "AB".
    EXPECT_EQ(table.fieldBytes(21, 0), QByteArrayView("AB"));
    EXPECT_EQ(table.text(21, 0), QStringLiteral("AB"));
    // Record 22 is one past the last record, so fieldBytes gives empty bytes.
    EXPECT_TRUE(table.fieldBytes(22, 0).isEmpty());
}

// Text fields are trimmed eight bytes at a time: every width around a word,
// every length, a NUL at every place.
TEST(DbfTableRead, TextEndsAtItsFirstNulWithoutTheBlanksBeforeIt)
{
    // Widths 1 and 5 are under one 8-byte step, 8 and 16 fall exactly on a step, 9 and 17 are just
    // past one, 15 is just short of one, and 33 is past four.
    for (const int width : {1, 5, 8, 9, 15, 16, 17, 33}) {
        QList<QByteArray> cells;
        // Cells of every length from 0 to width, blank-padded to width. The source has inner
        // blanks, so only the trailing ones may be cut.
        for (int length = 0; length <= width; ++length) {
            QByteArray cell = QByteArray("AB CDEFGHIJKLMNOPQRSTUVWXYZ abcdefgh").left(length);
            cells.append(cell.leftJustified(width, ' '));
        }
        // For each NUL place there are two cells: one with a single NUL and one with two NULs side
        // by side. When the NUL is the last byte, the two cells are alike.
        for (int nul = 0; nul < width; ++nul) {
            QByteArray cell = QByteArray("A  BC  DEFGHIJKLMNOPQ RSTUVWXYZ abc").left(width).leftJustified(width, ' ');
            cell[nul] = '\0';
            cells.append(cell);
            if (nul + 1 < width)
                cell[nul + 1] = '\0';
            cells.append(cell);
        }
        DbfContent content;
        content.fields = {{"FLAG", 'C', 1}, {"TEXT", 'C', width}, {"AFTER", 'C', 3}};
        // The writer fills TEXT with placeholder x's. The real cells are patched into the bytes
        // afterwards.
        for (qsizetype i = 0; i < cells.size(); ++i)
            content.rows.push_back({"F", QString(width, u'x'), "END"});
        QByteArray bytes = demogen::dbfBytes(content);
        // Both lengths are read little-endian from the header. Each cell then sits at headerLength
        // + i * recordLength + 2: one byte for the record's deleted mark, and one for the 1-wide
        // FLAG field.
        const int headerLength = static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8;
        const int recordLength = static_cast<unsigned char>(bytes[10]) | static_cast<unsigned char>(bytes[11]) << 8;
        for (qsizetype i = 0; i < cells.size(); ++i)
            bytes.replace(headerLength + i * recordLength + 2, width, cells[i]);
        const DbfTable table = DbfTable::fromBytes(bytes);
        ASSERT_EQ(table.recordCount(), cells.size()) << width;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            // The expected value is cut at the first NUL if there is one, else kept at full width,
            // and then trailing blanks are dropped. For example, "AB   " at width 5 gives "AB".
            QByteArray expected = cells[i].left(cells[i].indexOf('\0') < 0 ? width : cells[i].indexOf('\0'));
            while (expected.endsWith(' '))
                expected.chop(1);
            EXPECT_EQ(table.fieldBytes(int(i), 1), expected) << "width " << width << ", cell " << cells[i].toPercentEncoding().constData();
            // AFTER must stay intact, which shows that trimming TEXT never reaches past its own
            // width into the next field.
            EXPECT_EQ(table.fieldBytes(int(i), 2), QByteArrayView("END")) << width;
        }
    }
}

TEST(DbfTableRead, TextIsDecodedByTheCodePageMark)
{
    // driver is the language-driver mark written into the header; codePage is the page the table
    // must report for it.
    const struct {
        unsigned char driver;
        int codePage;
        QString stored;    // encoded as Windows-1252 by the writer
        QString read;
    } cases[] = {
        {0x57, 1252, QString::fromUtf8("é‚"), QString::fromUtf8("é‚")},
        {0x00, 1252, QString::fromUtf8("é‚"), QString::fromUtf8("é‚")},
        {0x03, 1252, QString(QChar(0x81)), QString(QChar(0x81))},   // undefined byte kept
        {0x02, 850, QString::fromUtf8("‚"), QString::fromUtf8("é")},  // byte 0x82
        {0xC8, 1250, QString::fromUtf8("Š"), QString::fromUtf8("Š")},
        {0xEE, 1252, QString::fromUtf8("é"), QString::fromUtf8("é")},  // unknown mark
        // A lone lead byte at the end of a multi-byte text is a replacement character.
        {0x13, 932, QString("ab ") + QChar(0x81), QString("ab ") + QChar(0xFFFD)},
        {0x4D, 936, QString("ab ") + QChar(0x81), QString("ab ") + QChar(0xFFFD)},
        {0x4E, 949, QString("ab ") + QChar(0x81), QString("ab ") + QChar(0xFFFD)},
        {0x4F, 950, QString("ab ") + QChar(0x81), QString("ab ") + QChar(0xFFFD)},
    };
    // The writer always stores Windows-1252 bytes, so each row shows how its mark reinterprets the
    // same bytes. In the 850 row, the byte written for "‚" reads back as "é".
    for (const auto& c : cases) {
        DbfContent content;
        content.fields = {{"NAME", 'C', 10}};
        content.rows = {{c.stored}};
        content.languageDriver = c.driver;
        const DbfTable table = DbfTable::fromBytes(demogen::dbfBytes(content));
        ASSERT_TRUE(table.isOpen()) << int(c.driver);
        EXPECT_EQ(table.codePage(), c.codePage) << int(c.driver);
        EXPECT_EQ(table.text(0, 0), c.read) << int(c.driver);
    }
}

// Adds nothing to PrefixFixture, which supplies driveC, put and entries used below.
class DbfTableFile : public PrefixFixture {};

TEST_F(DbfTableFile, OpensByWindowsFolderAndNameWithoutRegardToCase)
{
    ASSERT_TRUE(winfs::createDir("c:\\Plant"));
    ASSERT_TRUE(demogen::writeDbf("c:\\Plant\\INCLUDE.DBF", tags()));
    EXPECT_EQ(entries("Plant"), QStringList({"INCLUDE.DBF"}));
    // The folder is spelled in other cases and with one or two trailing backslashes, and the
    // name's case differs from INCLUDE.DBF; all of them must open.
    for (const char* dir : {"c:\\plant\\", "C:\\PLANT", "c:\\plant\\\\"}) {
        const DbfTable table = DbfTable::open(dir, "include.dbf");
        EXPECT_TRUE(table.isOpen()) << dir;
        EXPECT_EQ(table.recordCount(), 3) << dir;
    }
    const DbfTable missing = DbfTable::open("c:\\plant", "Master.dbf");
    EXPECT_EQ(missing.status(), TableStatus::NotFound);
    EXPECT_FALSE(missing.errorText().isEmpty());
    // A folder named Master.dbf is not a table, so open reports NotFound, not Corrupt.
    QDir().mkpath(driveC + "/plant2/Master.dbf");
    EXPECT_EQ(DbfTable::open("c:\\plant2", "master.dbf").status(), TableStatus::NotFound);
    // A regular file that is not a table gives Corrupt, and the error names the file as it was
    // asked for.
    put("plant3/Master.dbf", "junk");
    const DbfTable junk = DbfTable::open("c:\\plant3", "master.dbf");
    EXPECT_EQ(junk.status(), TableStatus::Corrupt);
    EXPECT_TRUE(junk.errorText().contains("master.dbf"));
}

TEST(DbfTableRead, TruncatedOrCorruptTablesAreErrorsNotCrashes)
{
    const QByteArray good = demogen::dbfBytes(tags());
    ASSERT_TRUE(DbfTable::fromBytes(good).isOpen());
    // Overwrites bytes at an offset in a copy of the good image, so each case breaks one header
    // value and leaves the rest valid.
    const auto patched = [&](int at, QByteArray bytes) {
        QByteArray copy = good;
        copy.replace(at, bytes.size(), bytes);
        return copy;
    };
    // Read little-endian from bytes 8 and 9. The "header only" case cuts the file right there,
    // leaving the counted records absent. Offset 32 + 16 is the width byte of the first field
    // descriptor, and 0x0D at 32 ends the descriptors before any field.
    const int headerLength = int(uchar(good[8])) | int(uchar(good[9])) << 8;
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"ten bytes", good.left(10)},
        {"header only", good.left(headerLength)},
        {"last record cut", good.left(good.size() - 8)},
        {"header longer than the file", patched(8, QByteArray("\xFF\xFF", 2))},
        {"header shorter than one field", patched(8, QByteArray("\x20\x00", 2))},
        {"record count too big", patched(4, QByteArray("\x00\x00\x01\x00", 4))},
        {"record count negative", patched(4, QByteArray("\xFF\xFF\xFF\xFF", 4))},
        {"record length zero", patched(10, QByteArray("\x00\x00", 2))},
        {"first field width zero", patched(32 + 16, QByteArray("\x00", 1))},
        {"field wider than the record", patched(32 + 16, QByteArray("\xFF", 1))},
        {"no fields", patched(32, QByteArray("\x0D", 1))},
        {"binary junk", QByteArray(300, '\xA5')},
    };
    // Every case must give Corrupt, a non-empty error and zero records, so callers never index
    // into a half-read table.
    for (const auto& c : cases) {
        const DbfTable table = DbfTable::fromBytes(c.bytes);
        EXPECT_EQ(table.status(), TableStatus::Corrupt) << c.name;
        EXPECT_FALSE(table.errorText().isEmpty()) << c.name;
        EXPECT_EQ(table.recordCount(), 0) << c.name;
    }
}

} // namespace

namespace {

class DbfDataSetFile : public PrefixFixture {};

TEST_F(DbfDataSetFile, ShowsTheRecordsTheFilterAcceptsInFileOrder)
{
    put("Proj/VARIABLE.DBF", demogen::dbfBytes(tags()));
    dbase::DbfDataSet set;
    set.DatabaseName = "c:\\PROJ\\";
    set.TableName = "variable.dbf";
    // mask is captured by reference, so changing it and calling Refresh runs the filter again with
    // the new prefix.
    QString mask = "L";
    set.OnFilterRecord = [&mask](const DbfTable& table, int record) {
        // trimmed() drops the leading blanks of "  LEADING", so that record matches "L" too.
        return table.text(record, "NAME").trimmed().startsWith(mask);
    };
    ASSERT_TRUE(set.Open());
    // Filtering starts off, so all three records are rows until setFiltered(true).
    EXPECT_EQ(set.rowCount(), 3);   // not filtered yet
    set.setFiltered(true);
    ASSERT_EQ(set.rowCount(), 2);
    // recordAt maps a row to its record: rows 0 and 1 are records 1 ("  LEADING") and 2 ("LAST"),
    // and PUMP1 at record 0 is filtered out.
    EXPECT_EQ(set.recordAt(0), 1);
    EXPECT_EQ(set.recordAt(1), 2);
    // setColumns picks fields by name and in the order given, so column 0 is NAME and column 1 is
    // COMMENT.
    set.setColumns({"NAME", "COMMENT"});
    EXPECT_EQ(set.columnCount(), 2);
    EXPECT_EQ(set.headerData(1, Qt::Horizontal).toString(), "COMMENT");
    EXPECT_EQ(set.data(set.index(1, 0)).toString(), "LAST");

    // With mask "P" only PUMP1 passes, and its COMMENT shows in column 1.
    mask = "P";
    set.Refresh();
    ASSERT_EQ(set.rowCount(), 1);
    EXPECT_EQ(set.data(set.index(0, 1)).toString(), QString::fromUtf8("Pompe été"));

    set.Close();
    EXPECT_FALSE(set.Active());
    EXPECT_EQ(set.rowCount(), 0);
}

TEST_F(DbfDataSetFile, AMissingOrCorruptTableLeavesItClosed)
{
    // The table is cut to its first 40 bytes, so the first name opens as corrupt and the second is
    // missing altogether.
    put("Proj/VARIABLE.DBF", demogen::dbfBytes(tags()).left(40));
    dbase::DbfDataSet set;
    set.DatabaseName = "c:\\proj";
    // Both failures leave Open false and the set inactive, with no rows.
    for (const char* name : {"variable.dbf", "missing.dbf"}) {
        set.TableName = name;
        EXPECT_FALSE(set.Open()) << name;
        EXPECT_FALSE(set.Active());
        EXPECT_EQ(set.rowCount(), 0);
    }
}

} // namespace
