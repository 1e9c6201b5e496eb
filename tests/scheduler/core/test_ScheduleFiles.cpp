/*
 * Checks the text layouts of the scheduler's files through ScheduleFiles: program files whose
 * title line marker gives the kind, weekday and special-day task files, the day list, month
 * definitions, override lists, the program list and the daily log names and lines. Each layout has
 * a writer that builds lines and a parser that reads them back, and the tests fix both directions,
 * including how short, long or malformed input is cut or padded. The fixture tests then push the
 * lines through winfs to check the exact bytes on disk and that LoadDayList fills DayTypeNames.
 */
#include "SchedulerFolderFixture.h"
#include "text_helpers.h"

#include "DayTypes.h"
#include "LanguageTexts.h"
#include "ScheduleFiles.h"

#include <winfs.h>

#include <gtest/gtest.h>

using namespace ScheduleFiles;

namespace {

// Turns literals into a QStringList through s, so the tables below can list cells inline.
QStringList lines(std::initializer_list<const char*> texts)
{
    QStringList result;
    for (const char* text : texts)
        result.append(s(text));
    return result;
}

// A one-character value title gets a trailing ~ ("X" becomes "X~"), an empty one stays empty and a
// longer one is written as is; the expression and sequence kinds prefix %% or $$, and an unknown
// kind writes an empty line.
TEST(ProgramFileLayout, TitleLineCarriesTheKindMarkerAndAtLeastTwoCharacters)
{
    const struct {
        int kind;
        const char* title;
        const char* line;
    } cases[] = {
        {pkVal, "X", "X~"},           {pkVal, "", ""},
        {pkVal, "Pompe", "Pompe"},    {pkVarExpr, "Mix", "%%Mix"},
        {pkVarExpr, "", "%%"},        {pkSeq, "Morning", "$$Morning"},
        {pkSeq, "M", "$$M"},          {-1, "Pompe", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(programTitleLine(c.kind, s(c.title)), s(c.line)) << c.kind << ' ' << c.title;
}

// Only a full %% or $$ marker picks a kind; any other line of two or more characters is a value
// program ("%Mix" included), and a shorter line keeps current ("X" with pkSeq stays pkSeq).
TEST(ProgramFileLayout, KindComesFromTheFirstTwoCharacters)
{
    const struct {
        const char* line;
        int current;
        int kind;
    } cases[] = {
        {"%%Mix", pkVal, pkVarExpr}, {"$$Morning", pkVal, pkSeq}, {"%Mix", pkSeq, pkVal},
        {"$Morning", pkVarExpr, pkVal}, {"Pompe", pkSeq, pkVal}, {"X", pkSeq, pkSeq},
        {"", pkVarExpr, pkVarExpr}, {"$$", pkVal, pkSeq},
    };
    for (const auto& c : cases)
        EXPECT_EQ(programKindOf(s(c.line), c.current), c.kind) << c.line;
}

// The first cell must be at least two characters for value and expression rows and three for
// sequence rows, or an empty line is written. Missing cells become empty fields: the value row
// with only "PUMP1" still gets its TAB, and the expression row with three cells gets five fields.
TEST(ProgramFileLayout, RowsAreWrittenOnlyWithALongEnoughFirstCell)
{
    const struct {
        int kind;
        QStringList cells;
        const char* line;
    } cases[] = {
        {pkVal, lines({"A", "1"}), ""},
        {pkVal, lines({"AB", "1"}), "AB\t1"},
        {pkVal, lines({"TEMP_SP", ""}), "TEMP_SP\t"},
        {pkVal, lines({"PUMP1"}), "PUMP1\t"},
        {pkVarExpr, lines({"T", "1", "a", "+", "b"}), ""},
        {pkVarExpr, lines({"T1", "2", "A", "+", "B"}), "T1\t2\tA\t+\tB"},
        {pkVarExpr, lines({"T1", "3", "A"}), "T1\t3\tA\t\t"},
        {pkSeq, lines({"AB", "ab.prg"}), ""},
        {pkSeq, lines({"ABC", "abc.prg"}), "ABC\tabc.prg"},
        {-1, lines({"ABC", "1"}), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(programRowLine(c.kind, c.cells), s(c.line)) << c.cells.join(u'|').toStdString();
}

TEST(ProgramFileLayout, ReadingSplitsRowsAsTheEditorShowsThem)
{
    // Value rows split at the last TAB with the tag in upper case; an empty line
    // is an empty row that keeps the rows below it one further down.
    ProgramFile value = parseProgramFile(lines({"Pompe", "pump1\t12\t3", "", "temp_sp\t21.5", "lonely"}), -1);
    EXPECT_EQ(value.kind, pkVal);
    EXPECT_EQ(value.title, s("Pompe"));
    ASSERT_EQ(value.rows.size(), 4);
    EXPECT_EQ(value.rows[0], lines({"PUMP1\t12", "3"}));
    EXPECT_EQ(value.rows[1], lines({"", ""}));
    EXPECT_EQ(value.rows[2], lines({"TEMP_SP", "21.5"}));
    EXPECT_EQ(value.rows[3], lines({"lonely", ""}));

    // Expression rows take the first five TAB fields, drop the rest and pad short lines with empty
    // cells; the tag keeps its case here.
    ProgramFile expression = parseProgramFile(lines({"%%Mix", "t1\t7\ta\t\tb\textra", "t2"}), pkVal);
    EXPECT_EQ(expression.kind, pkVarExpr);
    EXPECT_EQ(expression.title, s("Mix"));
    EXPECT_EQ(expression.rows[0], lines({"t1", "7", "a", "", "b"}));
    EXPECT_EQ(expression.rows[1], lines({"t2", "", "", "", ""}));

    // Sequence rows upper-case the name but keep the file name's case.
    ProgramFile sequence = parseProgramFile(lines({"$$Morning", "start pumps\tpumpst.prg"}), pkVal);
    EXPECT_EQ(sequence.kind, pkSeq);
    EXPECT_EQ(sequence.rows[0], lines({"START PUMPS", "pumpst.prg"}));

    // A one-character first line leaves the kind chosen before.
    EXPECT_EQ(parseProgramFile(lines({"X", "a\tb\tc\td\te"}), pkVarExpr).rows[0],
              lines({"a", "b", "c", "d", "e"}));
}

TEST(ProgramFileLayout, RowsPastTheGridAreDropped)
{
    // Three hundred rows are read but only ProgramRowCount are kept, and writing a list with one
    // row too many still gives the title line plus ProgramRowCount lines.
    QStringList file{s("Big")};
    for (int i = 0; i < 300; ++i)
        file.append(QStringLiteral("TAG%1\t%1").arg(i));
    ProgramFile program = parseProgramFile(file, pkVal);
    EXPECT_EQ(program.rows.size(), ProgramRowCount);
    program.rows.append(lines({"EXTRA", "1"}));
    EXPECT_EQ(programFileLines(program).size(), 1 + ProgramRowCount);
}

TEST(TaskFileLayout, NamesAndLines)
{
    // Weekday files are numbered 1 to 7 before Normal.Tsk, special-day files by their type number
    // before Special.Tsk.
    EXPECT_EQ(weekdayTaskFileName(1), s("1Normal.Tsk"));
    EXPECT_EQ(weekdayTaskFileName(7), s("7Normal.Tsk"));
    EXPECT_EQ(specialTaskFileName(2), s("2Special.Tsk"));
    EXPECT_EQ(specialTaskFileName(20), s("20Special.Tsk"));
    EXPECT_EQ(taskLine({s("08:30"), s("p.prg")}), s("08:30\tp.prg"));

    // The line splits at the last TAB into an upper-cased time and the file name after it
    // ("ab:cd\tx\tq.prg" gives "AB:CD\tX" and "q.prg"). A line without a TAB is all time, and a
    // TAB at the very start does not split.
    const struct {
        const char* line;
        const char* time;
        const char* fileName;
    } cases[] = {
        {"08:30\tp.prg", "08:30", "p.prg"}, {"08:30\t", "08:30", ""},
        {"08:30", "08:30", ""},             {"", "", ""},
        {"\tp.prg", "\tp.prg", ""},          {"ab:cd\tx\tq.prg", "AB:CD\tX", "q.prg"},
    };
    for (const auto& c : cases) {
        const TaskEntry task = parseTaskLine(s(c.line));
        EXPECT_EQ(task.time, s(c.time)) << c.line;
        EXPECT_EQ(task.fileName, s(c.fileName)) << c.line;
    }
}

// Only HH:MM with ASCII digits, hours 00 to 23 and minutes 00 to 59 counts; a missing leading
// zero, signs, spaces and other digit scripts are refused.
TEST(TaskFileLayout, OnlyTwoDigitHoursAndMinutesAreTimes)
{
    const struct {
        const char* time;
        bool valid;
    } cases[] = {
        {"00:00", true},  {"23:59", true},  {"08:30", true},  {"12:75", false},
        {"24:00", false}, {"8:30", false},  {"08:3", false},  {"08-30", false},
        {"0a:30", false}, {"+1:30", false}, {" 8:30", false}, {"08:30 ", false},
        {"", false},      {"٠٨:٣٠", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isTaskTime(s(c.time)), c.valid) << c.time;
}

// A plain name is not empty and has no folder part, drive prefix or "..", wherever the ".." sits
// ("x..prg" is refused too).
TEST(TaskFileLayout, ProgramFileNamesStayInTheSchedulerFolder)
{
    const struct {
        const char* name;
        bool plain;
    } cases[] = {
        {"pumpst.prg", true},      {"PUMPST.PRG", true},     {"a b.prg", true},
        {"", false},               {"..\\x.prg", false},      {"../x.prg", false},
        {"sub\\x.prg", false},     {"sub/x.prg", false},      {"c:x.prg", false},
        {"C:\\windows\\win.ini", false}, {"x..prg", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPlainProgramFileName(s(c.name)), c.plain) << c.name;
}

// Reading always yields DayListLineCount names: longer input is cut after the first 19, shorter
// input padded with empty names, and entries such as "#Old" kept as they are. Writing also cuts
// each name to 28 characters.
TEST(DayListLayout, NineteenNamesOfSpecialDayTypes)
{
    QStringList many;
    for (int i = 1; i <= 25; ++i)
        many.append(QStringLiteral("Type%1").arg(i));
    const QStringList first19 = parseDayList(many);
    ASSERT_EQ(first19.size(), DayListLineCount);
    EXPECT_EQ(first19.last(), s("Type19"));

    const QStringList three = parseDayList(lines({"Férié", "", "#Old"}));
    ASSERT_EQ(three.size(), DayListLineCount);
    EXPECT_EQ(three[0], s("Férié"));
    EXPECT_EQ(three[2], s("#Old"));
    EXPECT_TRUE(three[3].isEmpty());

    const QStringList written = dayListLines(lines({"Noël", "", "A name far longer than twenty-eight"}));
    ASSERT_EQ(written.size(), DayListLineCount);
    EXPECT_EQ(written[2], s("A name far longer than twent"));
    EXPECT_TRUE(written[18].isEmpty());
}

TEST(MonthDefinitionLayout, OneLinePerDayOfTheMonth)
{
    // Month definition names are year_month with no zero padding.
    EXPECT_EQ(monthDefinitionFileName(2026, 3), s("2026_3.def"));
    EXPECT_EQ(monthDefinitionFileName(2026, 12), s("2026_12.def"));

    const struct {
        int year;
        int month;
        int days;
    } cases[] = {
        {2028, 2, 29}, {2026, 2, 28}, {2000, 2, 29}, {2100, 2, 28},
        {2026, 1, 31}, {2026, 4, 30}, {2026, 12, 31},
    };
    // Day d (from 0) holds d % 20 + 1, so the last line of a 28-day February is 27 % 20 + 1 = 8.
    std::array<int, MonthDefinitionDays> types;
    for (int d = 0; d < MonthDefinitionDays; ++d)
        types[d] = d % 20 + 1;
    for (const auto& c : cases) {
        EXPECT_EQ(MonthDayCount(c.year, c.month), c.days) << c.year << '-' << c.month;
        // Only MonthDayCount lines are written, so February has 29 in 2028 and 2000 but 28 in
        // 2100.
        const QStringList written = monthDefinitionLines(types, MonthDayCount(c.year, c.month));
        ASSERT_EQ(written.size(), c.days);
        EXPECT_EQ(written.first(), s("1"));
        EXPECT_EQ(written.last(), QString::number((c.days - 1) % 20 + 1));
    }
}

TEST(MonthDefinitionLayout, ReadingFillsDaysOneToThirtyOne)
{
    QStringList forty;
    for (int i = 0; i < 40; ++i)
        forty.append(s("3"));
    // Lines past the 31st are ignored; full[30] is day 31.
    const auto full = parseMonthDefinition(forty);
    EXPECT_EQ(full[30], 3);

    // Each line is read by its leading number as in the StrToIntZero table (" 7x" is 7, "$A" is
    // 10), and days with no line at all get 1, not 0.
    const auto odd = parseMonthDefinition(lines({"5", "", " 7x", "x", "25", "-3", "$A"}));
    const int expected[] = {5, 0, 7, 0, 25, -3, 10, 1, 1};
    for (int d = 0; d < 9; ++d)
        EXPECT_EQ(odd[d], expected[d]) << "day " << d + 1;
    EXPECT_EQ(odd[30], 1);
    // Whatever integer a day holds is written back unchanged.
    EXPECT_EQ(monthDefinitionLines(odd, 7), lines({"5", "0", "7", "0", "25", "-3", "10"}));
}

TEST(OverrideListLayout, ThreeFieldsPerFilledRow)
{
    // Fields past the third are dropped and missing ones left empty; an empty line is still a row,
    // so four lines give four entries.
    const QList<OverrideEntry> read =
        parseOverrideList(lines({"PUMP1\t03/07/2026\t09:00:00\textra", "", "VALVE\t04/07/2026", "A\t\t\t"}));
    ASSERT_EQ(read.size(), 4);
    EXPECT_EQ(read[0].name, s("PUMP1"));
    EXPECT_EQ(read[0].time, s("09:00:00"));
    EXPECT_TRUE(read[1].name.isEmpty());
    EXPECT_EQ(read[2].date, s("04/07/2026"));
    EXPECT_TRUE(read[2].time.isEmpty());

    // Writing skips every row with an empty name, including row 4 that has a date and time, and a
    // row with only a name still gets three fields.
    QList<OverrideEntry> rows(7);
    rows[2] = {s("PUMP1"), s("03/07/2026"), s("09:00:00")};
    rows[4] = {QString(), s("05/07/2026"), s("10:00:00")};
    rows[6] = {s("Morning run"), QString(), QString()};
    EXPECT_EQ(overrideListLines(rows), lines({"PUMP1\t03/07/2026\t09:00:00", "Morning run\t\t"}));

    QStringList many;
    for (int i = 0; i < 250; ++i)
        many.append(QStringLiteral("T%1\td\tt").arg(i));
    // Reading and writing both stop at OverrideRowCount rows.
    EXPECT_EQ(parseOverrideList(many).size(), OverrideRowCount);
    QList<OverrideEntry> tooMany(250, OverrideEntry{s("T"), s("d"), s("t")});
    EXPECT_EQ(overrideListLines(tooMany).size(), OverrideRowCount);
}

TEST(ProgramListLayout, SortedByTitleWithoutRegardToAsciiCase)
{
    // Case is ignored only for ASCII letters; other characters sort by their code-page byte, which
    // puts "€uro" and "Été" after "zed".
    QList<ProgramListEntry> list{{s("beta.prg"), s("beta")},
                                 {s("alpha.prg"), s("Alpha")},
                                 {s("alpha2.prg"), s("alpha2")},
                                 {s("ete.prg"), s("Été")},
                                 {s("zed.prg"), s("zed")},
                                 {s("euro.prg"), s("€uro")}};
    sortProgramList(list);
    QStringList titles;
    for (const ProgramListEntry& entry : list)
        titles.append(entry.Title);
    // Windows-1252 byte order beyond ASCII: "€" is 0x80, "É" is 0xC9.
    EXPECT_EQ(titles, lines({"Alpha", "alpha2", "beta", "zed", "€uro", "Été"}));
    // Each list line is the file name, a TAB, then the title.
    EXPECT_EQ(programListLines(list).first(), s("alpha.prg\tAlpha"));
}

TEST(DailyLogLayout, FileNameAndLine)
{
    // File names use day_month_year without padding, whereas log lines pad day and month to two
    // digits and end the stamp with ": " even for an empty message.
    EXPECT_EQ(logFileName(QDate(2026, 7, 3)), s("3_7_2026_KalvoLog.txt"));
    EXPECT_EQ(logFileName(QDate(2026, 12, 25)), s("25_12_2026_KalvoLog.txt"));
    EXPECT_EQ(logLine(QDateTime(QDate(2026, 7, 3), QTime(9, 5, 7)), s("Save day list:")),
              s("03/07/2026 09:05:07: Save day list:"));
    EXPECT_EQ(logLine(QDateTime(QDate(2026, 11, 30), QTime(23, 59, 59)), QString()),
              s("30/11/2026 23:59:59: "));
}

// Files on disk: every layout as bytes, CR LF after every line, Windows-1252.
class ScheduleFileBytes : public SchedulerFolderFixture {};

TEST_F(ScheduleFileBytes, EveryLayoutIsWrittenByteForByte)
{
    // The É and € check that titles and cells become single code-page bytes; the one-character
    // title "É" also gets its ~.
    ProgramFile program{pkVal, s("É"), {lines({"TEMPÉ", "21,5 €"}), lines({"X", "1"})}};
    std::array<int, MonthDefinitionDays> types;
    types.fill(1);
    types[1] = 12;
    const struct {
        const char* file;
        QStringList lines;
        QByteArray bytes;
    } cases[] = {
        {"a.prg", programFileLines(program), QByteArray("\xC9~\r\nTEMP\xC9\t21,5 \x80\r\n")},
        {"b.prg", programFileLines({pkVarExpr, s("Mix"), {lines({"T1", "2", "A", "+", "B"})}}),
         QByteArray("%%Mix\r\nT1\t2\tA\t+\tB\r\n")},
        {"c.prg", programFileLines({pkSeq, s("Morning"), {lines({"START PUMPS", "pumpst.prg"})}}),
         QByteArray("$$Morning\r\nSTART PUMPS\tpumpst.prg\r\n")},
        {"1Normal.Tsk", {taskLine({s("00:00"), s("a.prg")}), taskLine({s("23:59"), s("b.prg")})},
         QByteArray("00:00\ta.prg\r\n23:59\tb.prg\r\n")},
        {"jour.lst", dayListLines(lines({"Férié"})),
         QByteArray("F\xE9ri\xE9\r\n") + QByteArray("\r\n").repeated(18)},
        {"2026_2.def", monthDefinitionLines(types, 28),
         QByteArray("1\r\n12\r\n") + QByteArray("1\r\n").repeated(26)},
        {"OverridesVar.lst", overrideListLines({{s("PUMP1"), s("03/07/2026"), s("09:00:00")}}),
         QByteArray("PUMP1\t03/07/2026\t09:00:00\r\n")},
        {"KalvoPrg.lst", programListLines({{s("a.prg"), s("É~")}}), QByteArray("a.prg\t\xC9~\r\n")},
        {"empty.lst", QStringList(), QByteArray()},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.file);
        // Each case is written with winfs, compared byte by byte and then read back.
        ASSERT_EQ(winfs::writeTextLines(SchedulerDir + name, c.lines), winfs::WriteStatus::Ok);
        EXPECT_EQ(readBytes(QStringLiteral("Plant/Kalvo/") + name), c.bytes) << c.file;
        // And read back to the same lines.
        EXPECT_EQ(winfs::readTextLines(SchedulerDir + name).lines, c.lines) << c.file;
    }
    // One file per case and nothing else: no leftovers, and even an empty list creates its file.
    EXPECT_EQ(entries(QStringLiteral("Plant/Kalvo")).size(), std::size(cases));
}

TEST_F(ScheduleFileBytes, ProgramRoundTripsKeepWhatTheEditorShows)
{
    // What a hand-made file holds comes back as the editor would save it.
    writeBytes(QStringLiteral("Plant/Kalvo/hand.prg"),
               QByteArray("X\nAB\t1\r\na\tb\tc\r\n\r\nT\t5\r\ntemp_sp\t21.5"));
    // "X" is one character, so the kind stays the -1 passed in; the bare LF after it still ends
    // the line.
    const ProgramFile read = parseProgramFile(winfs::readTextLines(SchedulerDir + "hand.prg").lines, -1);
    EXPECT_EQ(read.kind, -1);   // one-character title line: kind unchanged
    // Read as a value program: "a\tb\tc" splits into tag "A\tB" and value "c", the empty row is
    // not written back, "T\t5" is dropped for its one-character tag, and the last line without CR
    // LF is kept.
    ProgramFile asValue = parseProgramFile(winfs::readTextLines(SchedulerDir + "hand.prg").lines, pkVal);
    asValue.title = s("X");
    EXPECT_EQ(winfs::joinTextLines(programFileLines(asValue)),
              QByteArray("X~\r\nAB\t1\r\nA\tB\tc\r\nTEMP_SP\t21.5\r\n"));
}

TEST_F(ScheduleFileBytes, DayListIsReadIntoDayTypeNames)
{
    // With no day list file, type 1 gets the default calendar name and types 2 to 20 stay empty.
    LoadDayList();
    EXPECT_EQ(DayTypeNames[1], FRM_CALENDAR_DAYTYPE);
    for (int t = 2; t <= 20; ++t)
        EXPECT_TRUE(DayTypeNames[t].isEmpty()) << t;

    // File line k fills type k + 1; the upper-case JOUR.LST is still found, and the LF-only break
    // still ends a line.
    writeBytes(QStringLiteral("Plant/Kalvo/JOUR.LST"), QByteArray("F\xE9ri\xE9\r\n\n#Old"));
    LoadDayList();
    EXPECT_EQ(DayTypeNames[2], s("Férié"));
    EXPECT_TRUE(DayTypeNames[3].isEmpty());
    EXPECT_EQ(DayTypeNames[4], s("#Old"));
    for (int t = 5; t <= 20; ++t)
        EXPECT_TRUE(DayTypeNames[t].isEmpty()) << t;
}

} // namespace
