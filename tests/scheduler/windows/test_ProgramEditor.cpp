/*
 * Tests the program editor window and the helpers it uses to load, save, name, create, copy and
 * delete program files in the project folder. The ProgramEditor fixture resets the scheduler's
 * globals and creates the main window, the editor and the program picker. Its helpers write
 * program files as CRLF lines and load one by title through the main window's list and
 * LoadProgram. ProgramEditorWindow adds three programs and an open() step that shows the editor
 * and runs its delayed load. ProgramEditorTags adds a tag table and a running clock for the modal
 * tag picker. The tests answer dialogs ahead of time through boxes' queued answers, or through
 * whenReady, and then read back boxes.asked.
 */
#include "MainWindow.h"
#include "SchedulerFolderFixture.h"
#include "text_helpers.h"

#include "DbfDataSet.h"
#include "DemoProject.h"
#include "FileAndTextHelpers.h"
#include "LanguageTexts.h"
#include "modal_driver.h"
#include "ProgramEditor.h"
#include "ProgramPicker.h"
#include "StringGrid.h"
#include "StringGridInplaceEdit.h"
#include "tab_walk.h"
#include "TagPicker.h"

#include <application.h>
#include <winfs.h>

#include <QClipboard>
#include <QComboBox>
#include <QScrollBar>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include "TimeEdit.h"
#include "TypedEdit.h"

namespace {



// The project C:\Plant with the main window, the program editor and the
// program picker created on it.
class ProgramEditor : public SchedulerFolderFixture {
protected:
    // The editor's globals are reset before the three forms are created, so every test starts with
    // no modified program, program index 0 and a FilterMask of "0". A later tag test shows that
    // "0" is the value that lets a double click in the value grid open the tag picker.
    void SetUp() override
    {
        SchedulerFolderFixture::SetUp();
        SetDefaultTexts();
        RunMode = 0;
        ProgramArguments = {QStringLiteral("vexora.ini")};
        FilterMaskValue = QStringLiteral("0");
        ProgramModified = false;
        CurrentProgramIndex = 0;
        desktop::application().createForm(TimeSchedulerForm);
        form = desktop::application().createForm(PRGForm);
        desktop::application().createForm(PrglistForm);
        // Cleared after the forms exist so that every check on boxes.asked counts only the boxes
        // the test itself raised.
        boxes.asked.clear();
    }
    void TearDown() override
    {
        // Forms go before the base fixture's teardown, the reverse of SetUp.
        desktop::application().destroyForms();
        SchedulerFolderFixture::TearDown();
    }

    // Writes the lines joined with CRLF into the project's program folder. The first line is the
    // title line with any kind mark, as in "%%Mix".
    void program(const QString& fileName, const QStringList& lines)
    {
        writeBytes(QStringLiteral("Plant/Kalvo/") + fileName, crlf(lines));
    }
    // Raw bytes, so that comparisons also check the line endings and the trailing tabs of empty
    // cells.
    QByteArray programBytes(const QString& fileName) const
    {
        return readBytes(QStringLiteral("Plant/Kalvo/") + fileName);
    }

    // Rebuilds the lists and loads the program of the given title.
    void load(const QString& title)
    {
        // The list is rebuilt first, so that files written by the test since the last load are
        // found.
        TimeSchedulerForm->LoadProgramList();
        // MatchFixedString matches the whole text without regard to case, so "Pompe" also finds an
        // item shown as "POMPE".
        const auto found = form->ListBoxPRG->findItems(title, Qt::MatchFixedString);
        // An ASSERT inside a helper only leaves the helper, so the calling test runs on after a
        // title is not found and reports its own failures too.
        ASSERT_FALSE(found.isEmpty()) << title.toStdString();
        form->ListBoxPRG->setCurrentItem(found.first());
        LoadProgram(form);
    }

    // Today's log lines without their time stamps.
    QStringList log() const
    {
        // Reads the log file from its fixed path. Splitting on CRLF with SkipEmptyParts keeps the
        // final line break from adding an empty entry.
        const QString text = QString::fromLatin1(readBytes(QStringLiteral("Vexora/data/3_7_2026_KalvoLog.txt")));
        QStringList lines;
        // Each line loses its first 21 characters, the width of the time stamp, so expectations
        // can compare only the message text.
        for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            lines.append(line.mid(21));
        return lines;
    }

    // Returns the item texts in list order. The parallel-list check and the New and Delete tests
    // compare these lists.
    static QStringList items(const QListWidget* list)
    {
        QStringList result;
        for (int i = 0; i < list->count(); ++i)
            result.append(list->item(i)->text());
        return result;
    }

    // The four program lists agree: editor, main window titles and files, picker.
    void expectParallelLists() const
    {
        // The editor's titles are the reference. The main window's title list must equal them, and
        // its file list must have the same length.
        const QStringList titles = items(form->ListBoxPRG);
        EXPECT_EQ(TimeSchedulerForm->Liblist2, titles);
        EXPECT_EQ(TimeSchedulerForm->liblist1.size(), titles.size());
        // The picker lists MSG_NONE first and then every title in the editor's order.
        EXPECT_EQ(items(PrglistForm->ComboBox1), QStringList{MSG_NONE} + titles);
        // Each entry of liblist1 must read back, through the file's title line, as the title at
        // the same index.
        for (int i = 0; i < titles.size(); ++i)
            EXPECT_EQ(ReadProgramTitle(TimeSchedulerForm->liblist1[i]), titles[i]);
    }

    // Set in SetUp to the editor created there; every test reaches the grids and buttons through
    // it.
    TPRGForm* form = nullptr;
};

// --- loading ----------------------------------------------------------------

TEST_F(ProgramEditor, LoadShowsEachKindInItsGrid)
{
    // Each case gives the file lines, the expected kind, the title as listed and the cells of grid
    // rows 1 and up. For the value kind, "temp_sp\t21.5" shows as TEMP_SP, so tags are
    // upper-cased. "a\tb\tc" splits at its last tab into the tag "A\tB" and the value "c". A line
    // without a tab becomes a tag with an empty value. The single-mark titles "%Odd" and "$Even"
    // load as value programs listed without their mark.
    const struct {
        QStringList file;
        int kind;
        QString title;
        QList<QStringList> rows;   // cells of grid rows 1.., in the grid of the kind
    } cases[] = {
        {{"Pompe", "temp_sp\t21.5", "a\tb\tc", "solo", "\tlead"}, pkVal, "Pompe",
         {{"TEMP_SP", "21.5"}, {"A\tB", "c"}, {"solo", ""}, {"\tlead", ""}}},
        {{"%%Mix", "out\t7\tx\t+\ty", "t2\t\ta\t\tb", "t3\tabc", "t4\t2\tp\t-\tq", "t5\t3\tp\t*\t4"}, pkVarExpr, "Mix",
         {{"out", SEQ_SELTYPE1, "x", "+", "y"}, {"t2", SEQ_SELTYPE1, "a", "", "b"}, {"t3", SEQ_SELTYPE1, "", "", ""},
          {"t4", SEQ_SELTYPE2, "p", "-", "q"}, {"t5", SEQ_SELTYPE3, "p", "*", "4"}}},
        {{"$$Morning", "pompe\tpompe.prg", "", "Mix\tmix.prg"}, pkSeq, "Morning",
         {{"POMPE", "pompe.prg"}, {"", ""}, {"MIX", "mix.prg"}}},
        {{"%Odd", "x\t1"}, pkVal, "Odd", {{"X", "1"}}},
        {{"$Even", "y\t2"}, pkVal, "Even", {{"Y", "2"}}},
    };
    // Every case overwrites the same p.prg, so the list holds one program and each load replaces
    // the one before.
    for (const auto& c : cases) {
        program(QStringLiteral("p.prg"), c.file);
        load(c.title);
        // The kind also selects the page of the same index, which holds that kind's grid.
        EXPECT_EQ(form->kind(), c.kind) << c.title.toStdString();
        EXPECT_EQ(form->PageControl1->currentIndex(), c.kind);
        EXPECT_FALSE(form->PageControl1->isHidden());
        EXPECT_FALSE(form->ComboBoxTaskType->isHidden());
        EXPECT_FALSE(form->SaveButton->isHidden());
        // The tag button stays hidden after a load, whatever the kind.
        EXPECT_TRUE(form->selecttagButton->isHidden());
        for (int r = 0; r < c.rows.size(); ++r) {
            for (int col = 0; col < c.rows[r].size(); ++col)
                EXPECT_EQ(form->cell(c.kind, col, r + 1), c.rows[r][col])
                    << c.title.toStdString() << " row " << r + 1 << " col " << col;
        }
        // The row after the last expected one must be empty, so nothing carries over from the
        // previous case.
        EXPECT_EQ(form->cell(c.kind, 0, int(c.rows.size()) + 1), QString());
    }
}

TEST_F(ProgramEditor, LoadEmptiesWhatTheProgramBeforeLeftEvenInRowsNotShown)
{
    // 150 expression rows grow the expression grid to 151 rows, one more than the program rows.
    // Loading the two-row program must shrink it back to its designed size.
    QStringList longExpr{QStringLiteral("%%Long")};
    for (int r = 1; r <= 150; ++r)
        longExpr.append(QStringLiteral("tag%1\t3\tv\t+\t1").arg(r));
    program(QStringLiteral("long.prg"), longExpr);
    program(QStringLiteral("short.prg"), {QStringLiteral("%%Short"), QStringLiteral("only\t1\t1\t+\t2")});
    load(QStringLiteral("Long"));
    EXPECT_EQ(form->ParamStringgrid->RowCount(), 151);
    EXPECT_EQ(form->cell(pkVarExpr, 0, 150), QStringLiteral("tag150"));
    load(QStringLiteral("Short"));
    EXPECT_EQ(form->ParamStringgrid->RowCount(), ParamGridDesignedRows);
    EXPECT_EQ(form->cell(pkVarExpr, 0, 1), QStringLiteral("only"));
    // Rows 120 to 199 are outside the shrunk grid, yet cell() must still read them as empty. The
    // old program's rows may not reappear when the grid grows again.
    for (int r : {2, 16, 120, 150, 199})
        EXPECT_EQ(form->cell(pkVarExpr, 0, r), QString()) << r;
    // The value and sequence grids keep a fixed row count. The expression grid may grow to one
    // more than that count.
    EXPECT_EQ(form->StringGrid1->rowCount(), ProgramGridRows);
    EXPECT_EQ(form->SeqStringGrid->rowCount(), ProgramGridRows);
    EXPECT_EQ(form->ParamStringgrid->maxRowCount(), ProgramGridRows + 1);
}

TEST_F(ProgramEditor, LoadOfAMissingOrOddFileNeverFails)
{
    // "many" has 250 value rows, but only 199 are kept, so the row at ProgramGridRows holds T199
    // upper-cased. "long" has a 100000-character tag, and "junk" holds NUL, 0xFF, empty fields and
    // a stray CR. All three must load as value programs.
    QStringList many{QStringLiteral("Many")};
    for (int r = 1; r <= 250; ++r)
        many.append(QStringLiteral("t%1\t%1").arg(r));
    const struct {
        const char* name;
        QByteArray bytes;
        int kind;
        const char* lastRowTag;   // tag of row 199 (value kind)
    } cases[] = {
        {"many", crlf(many), pkVal, "T199"},
        {"long", "Long\r\n" + QByteArray(100000, 'x') + "\tv\r\n", pkVal, ""},
        {"junk", QByteArray("J\x00\x01\xff\r\n\t\t\t\r\n\r", 12), pkVal, ""},
    };
    for (const auto& c : cases) {
        writeBytes(QStringLiteral("Plant/Kalvo/odd.prg"), c.bytes);
        TimeSchedulerForm->LoadProgramList();
        // Row 0 is used instead of load() because the title differs in each case and odd.prg is
        // the only program.
        form->ListBoxPRG->setCurrentRow(0);
        LoadProgram(form);
        EXPECT_EQ(form->kind(), c.kind) << c.name;
        EXPECT_EQ(form->cell(pkVal, 0, ProgramGridRows), QString::fromLatin1(c.lastRowTag)) << c.name;
    }

    // The file is removed without rebuilding the list, so LoadProgram finds a listed program with
    // no file. The page and the Save button are hidden, the grid is emptied, and no box is shown.
    QFile::remove(disk(QStringLiteral("Plant/Kalvo/odd.prg")));
    LoadProgram(form);
    EXPECT_TRUE(form->PageControl1->isHidden());
    EXPECT_TRUE(form->SaveButton->isHidden());
    EXPECT_EQ(form->cell(pkVal, 0, 1), QString());
    EXPECT_TRUE(boxes.asked.empty());
}

TEST_F(ProgramEditor, OneCharacterFirstLineKeepsTheKindSelected)
{
    // "Z" carries no kind mark and is too short to hold one, so the kind of the program loaded
    // before, expressions, stays. The row "cd\t3\ty\t-\t2" is then read as an expression row.
    program(QStringLiteral("e.prg"), {QStringLiteral("%%Expr"), QStringLiteral("ab\t3\tx\t+\t1")});
    program(QStringLiteral("z.prg"), {QStringLiteral("Z"), QStringLiteral("cd\t3\ty\t-\t2")});
    load(QStringLiteral("Expr"));
    load(QStringLiteral("Z"));
    EXPECT_EQ(form->kind(), pkVarExpr);
    EXPECT_EQ(form->cell(pkVarExpr, 0, 1), QStringLiteral("cd"));
}

// --- saving -------------------------------------------------------------------

TEST_F(ProgramEditor, SaveWritesTheRowsOfTheSelectedKindAndLogsThem)
{
    // The expected files show which rows are saved. Rows with an empty or one-character tag ("T",
    // "", "o", "x") are left out. An unknown kind text ("free text") is saved as code 2, and a
    // lower-cased SEQ_SELTYPE3 as 3. In the sequence case only the ABC row is written. The title
    // line gets "%%" for expressions, "$$" for sequences and no mark for values.
    const struct {
        int kind;
        QList<QStringList> rows;
        QStringList file;
    } cases[] = {
        {pkVal, {{"T", "1"}, {"TA", "2"}, {"", "3"}, {"TEMP_SP", "21.5"}}, {"Prog", "TA\t2", "TEMP_SP\t21.5"}},
        {pkVarExpr,
         {{"o", SEQ_SELTYPE1, "1", "+", "2"}, {"out", SEQ_SELTYPE1, "1", "+", "2"}, {"x", "", "", "", ""},
          {"ab", "free text", "a", "", "b"}, {"cd", SEQ_SELTYPE3.toLower(), "c", "*", "3"}},
         {"%%Prog", "out\t1\t1\t+\t2", "ab\t2\ta\t\tb", "cd\t3\tc\t*\t3"}},
        {pkSeq, {{"AB", "ab.prg"}, {"ABC", "abc.prg"}}, {"$$Prog", "ABC\tabc.prg"}},
    };
    // One file holds only a title. Every case loads it, switches the kind with the combo box,
    // clears the grids and fills in the case's rows, so the saved rows come only from the case.
    program(QStringLiteral("prog.prg"), {QStringLiteral("Prog")});
    for (const auto& c : cases) {
        // The log file is deleted before every case, so log() returns only this save's lines.
        QFile::remove(disk(QStringLiteral("Vexora/data/3_7_2026_KalvoLog.txt")));
        load(QStringLiteral("Prog"));
        form->ComboBoxTaskType->setCurrentIndex(c.kind);
        form->clearGrids();
        for (int r = 0; r < c.rows.size(); ++r) {
            for (int col = 0; col < c.rows[r].size(); ++col)
                form->setCell(c.kind, col, r + 1, c.rows[r][col]);
        }
        ASSERT_TRUE(SaveProgram(form));
        EXPECT_EQ(programBytes(QStringLiteral("prog.prg")), crlf(c.file)) << c.kind;
        // The log starts with "Save program " and the saved title line, followed by each saved row
        // indented by three spaces.
        QStringList expectedLog{QStringLiteral("Save program ") + c.file.first()};
        for (const QString& line : c.file.mid(1))
            expectedLog.append(QStringLiteral("   ") + line);
        EXPECT_EQ(log(), expectedLog) << c.kind;
    }
}

TEST_F(ProgramEditor, SaveButtonWritesReloadsAndCopiesToTheStandby)
{
    // With the primary and standby folders set and valid, a save writes a copy of the file into
    // the standby folder.
    ASSERT_TRUE(QDir().mkpath(disk(QStringLiteral("Standby/Kalvo"))));
    PriDir = SchedulerDir;
    StbyDir = QStringLiteral("C:\\Standby\\Kalvo\\");
    PriDirValid = StbyDirValid = true;
    // With NiceNames set, the title POMPE is expected back as Pompe.
    NiceNames = true;
    program(QStringLiteral("pompe.prg"), {QStringLiteral("POMPE"), QStringLiteral("p1\t0")});
    load(QStringLiteral("Pompe"));
    form->setCell(pkVal, 0, 2, QStringLiteral("p2"));
    form->setCell(pkVal, 1, 2, QStringLiteral("1"));
    ProgramModified = true;
    QTest::mouseClick(form->SaveButton, Qt::LeftButton);
    EXPECT_FALSE(ProgramModified);
    // The new row's tag is written as typed ("p2") but shown as "P2" after the reload that follows
    // the save. The loaded row "p1" was shown upper-cased and is saved as P1.
    const QByteArray saved = crlf({QStringLiteral("Pompe"), QStringLiteral("P1\t0"), QStringLiteral("p2\t1")});
    EXPECT_EQ(programBytes(QStringLiteral("pompe.prg")), saved);
    EXPECT_EQ(readBytes(QStringLiteral("Standby/Kalvo/pompe.prg")), saved);
    EXPECT_EQ(form->cell(pkVal, 0, 2), QStringLiteral("P2"));   // shown as reloaded
    EXPECT_EQ(form->ListBoxPRG->currentItem()->text(), QStringLiteral("Pompe"));
}

TEST_F(ProgramEditor, SaveThatCannotWriteKeepsTheEditsAndWritesNothing)
{
    program(QStringLiteral("pompe.prg"), {QStringLiteral("Pompe"), QStringLiteral("P1\t0")});
    load(QStringLiteral("Pompe"));
    form->setCell(pkVal, 0, 2, QStringLiteral("new"));
    ProgramModified = true;
    // A folder now sits at the program's path, so opening the file for writing fails.
    QFile::remove(disk(QStringLiteral("Plant/Kalvo/pompe.prg")));
    ASSERT_TRUE(QDir().mkpath(disk(QStringLiteral("Plant/Kalvo/pompe.prg"))));
    form->SaveButtonClick();
    // A failed save keeps the flag, the typed row and the page. It writes no log line and shows
    // exactly one message with the Windows form of the path.
    EXPECT_TRUE(ProgramModified);
    EXPECT_EQ(form->cell(pkVal, 0, 2), QStringLiteral("new"));
    EXPECT_FALSE(form->PageControl1->isHidden());
    EXPECT_TRUE(log().isEmpty());
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(boxes.asked[0].message, QStringLiteral("I/O error: C:\\Plant\\Kalvo\\pompe.prg"));
}

// --- file names and typed titles --------------------------------------------------

TEST_F(ProgramEditor, MakeProgramFileNameFindsAFreeNumberedName)
{
    // An empty title gives an empty name. Otherwise the first six allowed characters are
    // lower-cased and ".prg" is added ("Pumpstation1" gives "pumpst.prg"). Characters outside the
    // allowed set are dropped, so "!!" and "é" leave only ".prg".
    EXPECT_EQ(MakeProgramFileName(QString()).fileName, QString());
    const ProgramFileName plain = MakeProgramFileName(QStringLiteral("Pumpstation1"));
    EXPECT_EQ(plain.fileName, QStringLiteral("pumpst.prg"));
    EXPECT_EQ(plain.suffix, QString());
    EXPECT_EQ(MakeProgramFileName(QStringLiteral("!!")).fileName, QStringLiteral(".prg"));
    EXPECT_EQ(MakeProgramFileName(s("é")).fileName, QStringLiteral(".prg"));

    // PUMPST.PRG counts as taken even though its case differs, and so does Pumpst1.prg. The search
    // goes on to 2 and returns "pumpst2.prg" with the title suffix "_2".
    program(QStringLiteral("PUMPST.PRG"), {QStringLiteral("A")});
    program(QStringLiteral("Pumpst1.prg"), {QStringLiteral("B")});
    const ProgramFileName second = MakeProgramFileName(QStringLiteral("Pumpstation1"));
    EXPECT_EQ(second.fileName, QStringLiteral("pumpst2.prg"));
    EXPECT_EQ(second.suffix, QStringLiteral("_2"));

    // With 1 to 99 all taken there is no free number. The plain name comes back with no suffix,
    // even though that file exists.
    for (int n = 2; n <= 99; ++n)
        program(QStringLiteral("pumpst%1.prg").arg(n), {QStringLiteral("C")});
    const ProgramFileName taken = MakeProgramFileName(QStringLiteral("Pumpstation1"));
    EXPECT_EQ(taken.fileName, QStringLiteral("pumpst.prg"));
    EXPECT_EQ(taken.suffix, QString());
}

TEST_F(ProgramEditor, TypedTitlesLoseBlanksBreaksAndLeadingKindMarks)
{
    // Blanks, tabs and line breaks are removed wherever they stand. Leading runs of "%" and "$"
    // are stripped, so "%$%" becomes empty and " % a" becomes "a". Marks inside or at the end stay
    // ("Pompe$", "10%"). In the last case Ω, U+0096 and the emoji are dropped, while €, é and "?"
    // stay.
    const struct {
        const char* typed;
        const char* title;
    } cases[] = {
        {"Pump station 1", "Pumpstation1"}, {"%%x", "x"},     {"$$Morning", "Morning"}, {"%$%", ""},
        {" % a", "a"},                      {"a\tb\r\nc", "abc"}, {"Pompe$", "Pompe$"},     {"10%", "10%"},
        {"Ω€\u0096é😀?", "€é?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanTypedTitle(s(c.typed)), s(c.title)) << c.typed;
    // RemoveSpaces removes only space characters; the tab stays.
    EXPECT_EQ(RemoveSpaces(QStringLiteral(" a b\tc ")), QStringLiteral("ab\tc"));
}

TEST_F(ProgramEditor, OperandKindTextAndCode)
{
    // The codes "1", "2" and "3" map to their texts. Any other code, including "7", an empty one
    // and "x", falls back to SEQ_SELTYPE1.
    const struct {
        const char* code;
        const QString& text;
    } texts[] = {{"1", SEQ_SELTYPE1}, {"2", SEQ_SELTYPE2}, {"3", SEQ_SELTYPE3},
                 {"7", SEQ_SELTYPE1}, {"", SEQ_SELTYPE1},  {"x", SEQ_SELTYPE1}};
    for (const auto& t : texts)
        EXPECT_EQ(OperandKindText(QString::fromLatin1(t.code)), t.text) << t.code;
    // The text match ignores case. An unknown or empty text gives 2, not 1 as in the other
    // direction.
    EXPECT_EQ(OperandKindCode(SEQ_SELTYPE1.toUpper()), 1);
    EXPECT_EQ(OperandKindCode(SEQ_SELTYPE2), 2);
    EXPECT_EQ(OperandKindCode(SEQ_SELTYPE3), 3);
    EXPECT_EQ(OperandKindCode(QStringLiteral("other")), 2);
    EXPECT_EQ(OperandKindCode(QString()), 2);
}

// --- New --------------------------------------------------------------------------

TEST_F(ProgramEditor, NewCreatesAnEmptyValueProgramAtTheEndOfTheLists)
{
    ASSERT_TRUE(QDir().mkpath(disk(QStringLiteral("Standby/Kalvo"))));
    PriDir = SchedulerDir;
    StbyDir = QStringLiteral("C:\\Standby\\Kalvo\\");
    PriDirValid = StbyDirValid = true;
    // pumpst.prg already exists, so the first New needs a numbered file. Zeta is loaded so the
    // test can check that the selection stays on it.
    program(QStringLiteral("zeta.prg"), {QStringLiteral("Zeta")});
    program(QStringLiteral("pumpst.prg"), {QStringLiteral("Pumpstation1")});
    load(QStringLiteral("Zeta"));
    // "Pump station 1" becomes "Pumpstation1". Its file name is taken, so it gets pumpst1.prg and
    // the title suffix "_1". The one-character titles "A" and "x" (after "%%" is stripped) get a
    // "~" added. "Al\tpha" loses its tab.
    const struct {
        const char* typed;
        const char* title;
        const char* file;
    } cases[] = {
        {"Pump station 1", "Pumpstation1_1", "pumpst1.prg"},
        {"A", "A~", "a.prg"},
        {"%%x", "x~", "x.prg"},
        {"Al\tpha", "Alpha", "alpha.prg"},
    };
    QStringList expectedTitles = items(form->ListBoxPRG);
    for (const auto& c : cases) {
        // One queued answer is used for every click, so each click asks exactly one input box.
        boxes.inputAnswers = {s(c.typed)};
        QTest::mouseClick(form->NewButton, Qt::LeftButton);
        // The input box is checked for its caption, its default text and a limit of 32 characters.
        EXPECT_EQ(boxes.asked.back().caption, FRM_PRG_NEWPRG1);
        EXPECT_EQ(boxes.asked.back().defaultText, FRM_PRG_NEWPRG3);
        EXPECT_EQ(boxes.asked.back().maxLength, 32);
        const QString file = QString::fromLatin1(c.file);
        // A new program file holds only its title line, in the primary folder and as a standby
        // copy.
        EXPECT_EQ(programBytes(file), crlf({s(c.title)})) << c.typed;
        EXPECT_EQ(readBytes(QStringLiteral("Standby/Kalvo/") + file), crlf({s(c.title)})) << c.typed;
        expectedTitles.append(s(c.title));
    }
    // New titles are added at the end of the list in creation order. The current item stays Zeta,
    // and CurrentProgramIndex follows its row. New writes no log line.
    EXPECT_EQ(items(form->ListBoxPRG), expectedTitles);
    EXPECT_EQ(form->ListBoxPRG->currentItem()->text(), QStringLiteral("Zeta"));
    EXPECT_EQ(CurrentProgramIndex, form->ListBoxPRG->currentRow());
    expectParallelLists();
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(ProgramEditor, NewRefusesEmptyTitlesAndAsksBeforeReplacing)
{
    program(QStringLiteral("a.prg"), {QStringLiteral("Alpha"), QStringLiteral("T1\t1")});
    program(QStringLiteral("pompe.prg"), {QStringLiteral("Old"), QStringLiteral("T1\t1")});
    // pompe1 to pompe99 are taken, so a new "Pompe" falls back to pompe.prg, which exists, and the
    // editor asks before replacing it.
    for (int n = 1; n <= 99; ++n)
        program(QStringLiteral("pompe%1.prg").arg(n), {QStringLiteral("Taken")});
    load(QStringLiteral("Alpha"));
    // An empty answer, blanks only, or marks only are all cleaned to an empty title. The box after
    // the input box must be the "Name cannot be empty" message.
    for (const char* typed : {"", "   ", "%$"}) {
        boxes.asked.clear();
        boxes.inputAnswers = {s(typed)};
        form->NewButtonClick();
        ASSERT_EQ(boxes.asked.size(), 2u) << typed;
        EXPECT_EQ(boxes.asked[1].kind, AskedBox::Message);
        EXPECT_EQ(boxes.asked[1].message, QStringLiteral("Name cannot be empty"));
    }

    boxes.asked.clear();
    boxes.inputAnswers = {QStringLiteral("Pompe")};
    // No to replacing leaves the old file as it was and the flag unset.
    boxes.yesNoAnswers = {false};
    form->NewButtonClick();
    EXPECT_EQ(boxes.asked.back().message, MSG_FILEEXIST1 + QStringLiteral(" Pompe ") + MSG_FILEEXIST2);
    EXPECT_EQ(programBytes(QStringLiteral("pompe.prg")), crlf({QStringLiteral("Old"), QStringLiteral("T1\t1")}));
    EXPECT_FALSE(ProgramModified);

    boxes.inputAnswers = {QStringLiteral("Pompe")};
    // Yes replaces the file with just the title line, selects the new program and sets
    // ProgramModified.
    boxes.yesNoAnswers = {true};
    form->NewButtonClick();
    EXPECT_EQ(programBytes(QStringLiteral("pompe.prg")), crlf({QStringLiteral("Pompe")}));
    EXPECT_TRUE(ProgramModified);
    EXPECT_EQ(form->ListBoxPRG->currentItem()->text(), QStringLiteral("Pompe"));
    EXPECT_EQ(CurrentProgramIndex, form->ListBoxPRG->currentRow());
    expectParallelLists();
}

TEST_F(ProgramEditor, NewDoesNothingWith198ProgramsOrAnUncreatableFile)
{
    // 198 programs is the limit tested here. New then asks nothing and writes nothing; the queued
    // answer stays unused. The padded titles P000 and up keep the names distinct.
    for (int i = 0; i < 198; ++i)
        program(QStringLiteral("p%1.prg").arg(i), {QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'))});
    TimeSchedulerForm->LoadProgramList();
    boxes.inputAnswers = {QStringLiteral("More")};
    form->NewButtonClick();
    EXPECT_TRUE(boxes.asked.empty());
    EXPECT_FALSE(exists(QStringLiteral("Plant/Kalvo/more.prg")));

    // With one program removed, 197 remain and New asks for a name. A folder at more.prg then
    // makes the create fail with an I/O message, and the list keeps 197 entries.
    QFile::remove(disk(QStringLiteral("Plant/Kalvo/p0.prg")));
    TimeSchedulerForm->LoadProgramList();
    ASSERT_TRUE(QDir().mkpath(disk(QStringLiteral("Plant/Kalvo/more.prg"))));
    boxes.asked.clear();
    form->NewButtonClick();
    EXPECT_EQ(form->ListBoxPRG->count(), 197);
    ASSERT_EQ(boxes.asked.size(), 2u);
    EXPECT_EQ(boxes.asked[0].kind, AskedBox::Input);
    EXPECT_EQ(boxes.asked[1].message, QStringLiteral("I/O error: C:\\Plant\\Kalvo\\more.prg"));
}

// --- Save as ---------------------------------------------------------------------

TEST_F(ProgramEditor, SaveAsProposesAndWritesUnderANewName)
{
    // No input answer is queued, so SaveProgramAs only proposes a name and returns the current
    // title. The test expects "Pompe1" to be proposed as "Pompe$" and the one-character "A" to be
    // proposed unchanged.
    const struct {
        const char* title;
        const char* proposal;
    } proposals[] = {{"Pompe1", "Pompe$"}, {"A", "A"}};
    for (const auto& p : proposals) {
        program(QStringLiteral("src.prg"), {s(p.title)});
        load(s(p.title));
        boxes.inputAnswers = {};
        EXPECT_EQ(SaveProgramAs(form), s(p.title));
        EXPECT_EQ(boxes.asked.back().caption, MSG_SAVEAS_PRG1);
        EXPECT_EQ(boxes.asked.back().defaultText, s(p.proposal));
    }

    ASSERT_TRUE(QDir().mkpath(disk(QStringLiteral("Standby/Kalvo"))));
    PriDir = SchedulerDir;
    StbyDir = QStringLiteral("C:\\Standby\\Kalvo\\");
    PriDirValid = StbyDirValid = true;
    // "Mix copy" becomes the title "Mixcopy", saved with its "%%" mark in the six-character file
    // mixcop.prg and in a standby copy. It is logged as "Save program as", selected and loaded.
    program(QStringLiteral("src.prg"), {QStringLiteral("%%Mix"), QStringLiteral("out\t3\ta\t+\t1")});
    load(QStringLiteral("Mix"));
    boxes.inputAnswers = {QStringLiteral("Mix copy")};
    QTest::mouseClick(form->SavesousButton, Qt::LeftButton);
    const QByteArray copy = crlf({QStringLiteral("%%Mixcopy"), QStringLiteral("out\t3\ta\t+\t1")});
    EXPECT_EQ(programBytes(QStringLiteral("mixcop.prg")), copy);
    EXPECT_EQ(readBytes(QStringLiteral("Standby/Kalvo/mixcop.prg")), copy);
    EXPECT_EQ(log(), (QStringList{QStringLiteral("Save program as %%Mixcopy"), QStringLiteral("   out\t3\ta\t+\t1")}));
    EXPECT_EQ(form->ListBoxPRG->currentItem()->text(), QStringLiteral("Mixcopy"));
    EXPECT_EQ(form->cell(pkVarExpr, 0, 1), QStringLiteral("out"));
    expectParallelLists();

    // The title taken: the suffix of the numbered file.
    boxes.inputAnswers = {QStringLiteral("Mixcopy")};
    // The title Mixcopy is now taken, so the copy goes to mixcop1.prg under the title "Mixcopy_1",
    // the suffix of the numbered file.
    form->SavesousButtonClick();
    EXPECT_EQ(programBytes(QStringLiteral("mixcop1.prg")),
              crlf({QStringLiteral("%%Mixcopy_1"), QStringLiteral("out\t3\ta\t+\t1")}));
    EXPECT_EQ(form->ListBoxPRG->currentItem()->text(), QStringLiteral("Mixcopy_1"));
    expectParallelLists();
}

TEST_F(ProgramEditor, SaveAsThatWritesNothingKeepsTheEdits)
{
    program(QStringLiteral("pompe.prg"), {QStringLiteral("Pompe"), QStringLiteral("P1\t0")});
    program(QStringLiteral("other.prg"), {QStringLiteral("Other")});
    // other1 to other99 are taken, so "Other" maps to other.prg and the editor asks before
    // overwriting it. The list holds Pompe, Other and the 99 "Taken" programs, which the count of
    // 101 checks.
    for (int n = 1; n <= 99; ++n)
        program(QStringLiteral("other%1.prg").arg(n), {QStringLiteral("Taken")});
    load(QStringLiteral("Pompe"));
    // Each case must write nothing and keep the edit: an empty answer, marks only, No to
    // overwriting, and a fresh name whose path is blocked by a folder.
    const struct {
        const char* typed;
        std::deque<bool> answers;
        bool blockFile;
    } cases[] = {
        {"", {}, false},
        {"$%", {}, false},
        {"Other", {false}, false},
        {"Fresh", {}, true},
    };
    for (const auto& c : cases) {
        form->setCell(pkVal, 0, 2, QStringLiteral("EDIT"));
        ProgramModified = true;
        if (c.blockFile) {
            ASSERT_TRUE(QDir().mkpath(disk(QStringLiteral("Plant/Kalvo/fresh.prg"))));
        }
        boxes.inputAnswers = {s(c.typed)};
        boxes.yesNoAnswers = c.answers;
        form->SavesousButtonClick();
        EXPECT_TRUE(ProgramModified) << c.typed;
        EXPECT_EQ(form->cell(pkVal, 0, 2), QStringLiteral("EDIT")) << c.typed;
        EXPECT_EQ(programBytes(QStringLiteral("other.prg")), crlf({QStringLiteral("Other")}));
    }
    EXPECT_TRUE(log().isEmpty());
    EXPECT_EQ(form->ListBoxPRG->count(), 101);

    // Yes to overwriting: written, and the selected program shown again.
    boxes.inputAnswers = {QStringLiteral("Other")};
    // Yes writes Pompe's rows under the title Other. The new row has an empty value, so it ends in
    // a tab. Pompe stays selected and is reloaded, which drops the unsaved row and clears the
    // flag.
    boxes.yesNoAnswers = {true};
    form->SavesousButtonClick();
    EXPECT_FALSE(ProgramModified);
    EXPECT_EQ(programBytes(QStringLiteral("other.prg")),
              crlf({QStringLiteral("Other"), QStringLiteral("P1\t0"), QStringLiteral("EDIT\t")}));
    EXPECT_EQ(form->ListBoxPRG->currentItem()->text(), QStringLiteral("Pompe"));
    EXPECT_EQ(form->cell(pkVal, 0, 2), QString());
}

// --- Delete and the purge --------------------------------------------------------

TEST_F(ProgramEditor, DeleteAsksRemovesTheFileItsTasksAndTheStandbyCopy)
{
    ASSERT_TRUE(QDir().mkpath(disk(QStringLiteral("Standby/Kalvo"))));
    PriDir = SchedulerDir;
    StbyDir = QStringLiteral("C:\\Standby\\Kalvo\\");
    PriDirValid = StbyDirValid = true;
    program(QStringLiteral("pompe.prg"), {QStringLiteral("Pompe"), QStringLiteral("P1\t0")});
    program(QStringLiteral("keep.prg"), {QStringLiteral("Keep")});
    // The standby copy and two task files refer to pompe.prg. The Normal task file also holds a
    // row for keep.prg and one for gone.prg, a program with no file.
    writeBytes(QStringLiteral("Standby/Kalvo/pompe.prg"), crlf({QStringLiteral("Pompe")}));
    writeBytes(QStringLiteral("Plant/Kalvo/2Normal.Tsk"),
               crlf({QStringLiteral("08:00\tpompe.prg"), QStringLiteral("09:00\tkeep.prg"),
                     QStringLiteral("10:00\tgone.prg")}));
    // A special day type past index 18 of the day list.
    for (int t = 2; t <= 20; ++t) {
        // Day types "Special 2" to "Special 20" are added with DayIndexMap entries, so the purge
        // also reads the task file of a day type far down the list.
        DayListItems.append(QStringLiteral("Special %1").arg(t));
        DayIndexMap.append(t + 5);
    }
    writeBytes(QStringLiteral("Plant/Kalvo/20Special.Tsk"), crlf({QStringLiteral("12:00\tpompe.prg")}));

    load(QStringLiteral("Pompe"));
    boxes.yesNoAnswers = {false};
    // No to the confirmation changes nothing; the program stays loaded and shown.
    QTest::mouseClick(form->SupprimerButton, Qt::LeftButton);
    EXPECT_EQ(boxes.asked.back().caption, MSG_DELETE);
    EXPECT_EQ(boxes.asked.back().message, MSG_DELETE + QStringLiteral(" Pompe ?"));
    EXPECT_TRUE(exists(QStringLiteral("Plant/Kalvo/pompe.prg")));
    EXPECT_FALSE(form->PageControl1->isHidden());
    EXPECT_EQ(form->cell(pkVal, 0, 1), QStringLiteral("P1"));

    boxes.yesNoAnswers = {true};
    form->SupprimerButtonClick();
    // Yes removes the file and its standby copy and hides the page. The purge drops every task row
    // that names pompe.prg or a program with no file, leaving the special day's file empty. The
    // purged Normal file is also written to the standby folder. Each dropped row is logged after
    // the delete line.
    EXPECT_FALSE(exists(QStringLiteral("Plant/Kalvo/pompe.prg")));
    EXPECT_FALSE(exists(QStringLiteral("Standby/Kalvo/pompe.prg")));
    EXPECT_TRUE(form->PageControl1->isHidden());
    EXPECT_EQ(readBytes(QStringLiteral("Plant/Kalvo/2Normal.Tsk")), crlf({QStringLiteral("09:00\tkeep.prg")}));
    EXPECT_EQ(readBytes(QStringLiteral("Plant/Kalvo/20Special.Tsk")), QByteArray());
    EXPECT_EQ(readBytes(QStringLiteral("Standby/Kalvo/2Normal.Tsk")), crlf({QStringLiteral("09:00\tkeep.prg")}));
    EXPECT_EQ(log(), (QStringList{QStringLiteral("Delete program Pompe"),
                                  QStringLiteral("Task: Lundi Program: pompe.prg at 08:00 has been deleted."),
                                  QStringLiteral("Task: Lundi Program: gone.prg at 10:00 has been deleted."),
                                  QStringLiteral("Task: Special 20 Program: pompe.prg at 12:00 has been deleted.")}));
    EXPECT_EQ(items(form->ListBoxPRG), QStringList{QStringLiteral("Keep")});
    expectParallelLists();
    // No override cursor may remain after the delete.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ProgramEditor, DeleteLeavesAReadOnlyFileAndItsTasks)
{
    ASSERT_TRUE(QDir().mkpath(disk(QStringLiteral("Standby/Kalvo"))));
    PriDir = SchedulerDir;
    StbyDir = QStringLiteral("C:\\Standby\\Kalvo\\");
    PriDirValid = StbyDirValid = true;
    const QString primary = QStringLiteral("Plant/Kalvo/pompe.prg");
    const QString standby = QStringLiteral("Standby/Kalvo/pompe.prg");
    const struct {
        const char* name;
        bool primaryReadOnly;
        bool standbyReadOnly;
    } cases[] = {
        {"read-only program file", true, false},
        {"read-only standby copy", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Write permission is restored before removing, so a file made read-only in the previous
        // case can be replaced.
        for (const QString& file : {primary, standby}) {
            QFile::setPermissions(disk(file), QFile::ReadOwner | QFile::WriteOwner);
            QFile::remove(disk(file));
        }
        QFile::remove(disk(QStringLiteral("Vexora/data/3_7_2026_KalvoLog.txt")));
        program(QStringLiteral("pompe.prg"), {QStringLiteral("Pompe"), QStringLiteral("P1\t0")});
        writeBytes(standby, crlf({QStringLiteral("Pompe")}));
        writeBytes(QStringLiteral("Plant/Kalvo/2Normal.Tsk"),
                   crlf({QStringLiteral("08:00\tpompe.prg"), QStringLiteral("10:00\tgone.prg")}));
        // A read-only primary file is not deleted, so its own task row stays; the row of gone.prg
        // is purged in every case. A read-only standby copy stays, but the primary file and its
        // task row go.
        if (c.primaryReadOnly)
            QFile::setPermissions(disk(primary), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        if (c.standbyReadOnly)
            QFile::setPermissions(disk(standby), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        load(QStringLiteral("Pompe"));
        boxes.yesNoAnswers = {true};
        QTest::mouseClick(form->SupprimerButton, Qt::LeftButton);
        EXPECT_EQ(exists(primary), c.primaryReadOnly);
        EXPECT_EQ(exists(standby), c.standbyReadOnly);
        QStringList expectedLog = {QStringLiteral("Delete program Pompe")};
        if (!c.primaryReadOnly)
            expectedLog.append(QStringLiteral("Task: Lundi Program: pompe.prg at 08:00 has been deleted."));
        expectedLog.append(QStringLiteral("Task: Lundi Program: gone.prg at 10:00 has been deleted."));
        EXPECT_EQ(log(), expectedLog);
        EXPECT_EQ(readBytes(QStringLiteral("Plant/Kalvo/2Normal.Tsk")),
                  c.primaryReadOnly ? crlf({QStringLiteral("08:00\tpompe.prg")}) : QByteArray());
        EXPECT_EQ(items(form->ListBoxPRG),
                  c.primaryReadOnly ? QStringList{QStringLiteral("Pompe")} : QStringList());
    }
}

TEST_F(ProgramEditor, DeleteOfAFileAlreadyGoneOnlyHidesThePage)
{
    // The file is removed after loading. Delete then asks nothing, hides the page, empties the
    // grid and logs nothing.
    program(QStringLiteral("pompe.prg"), {QStringLiteral("Pompe"), QStringLiteral("P1\t0")});
    load(QStringLiteral("Pompe"));
    QFile::remove(disk(QStringLiteral("Plant/Kalvo/pompe.prg")));
    form->SupprimerButtonClick();
    EXPECT_TRUE(boxes.asked.empty());
    EXPECT_TRUE(form->PageControl1->isHidden());
    EXPECT_EQ(form->cell(pkVal, 0, 1), QString());
    EXPECT_TRUE(log().isEmpty());
}

// --- the window ----------------------------------------------------------------

class ProgramEditorWindow : public ProgramEditor {
protected:
    void SetUp() override
    {
        ProgramEditor::SetUp();
        // Two value programs and one sequence that refers to a.prg; the list is rebuilt so the
        // window opens on them.
        program(QStringLiteral("a.prg"), {QStringLiteral("Alpha"), QStringLiteral("A1\t1")});
        program(QStringLiteral("b.prg"), {QStringLiteral("Beta"), QStringLiteral("B1\t2")});
        program(QStringLiteral("s.prg"), {QStringLiteral("$$Seq"), QStringLiteral("ALPHA\ta.prg")});
        TimeSchedulerForm->LoadProgramList();
    }

    // Shows the editor as the main window would, runs the delayed load, and
    // leaves it open.
    void open()
    {
        // The grids are cleared first, so a cell the test reads later can only come from the
        // delayed load.
        form->clearGrids();
        form->show();
        // Activation starts Timer1. The test checks its interval and then calls the timer handler
        // directly instead of waiting.
        QApplication::setActiveWindow(form);
        QCoreApplication::processEvents();
        ASSERT_TRUE(form->Timer1->isActive());
        EXPECT_EQ(form->Timer1->interval(), 900);
        form->Timer1Timer();
    }
};

TEST_F(ProgramEditorWindow, ShowingLoadsTheFirstProgramOnceAfterActivation)
{
    // The load clears ProgramModified. The expected column widths are set when the window is
    // shown.
    ProgramModified = true;
    open();
    EXPECT_FALSE(ProgramModified);
    EXPECT_EQ(form->cell(pkVal, 0, 1), QStringLiteral("A1"));
    EXPECT_EQ(form->StringGrid1->columnWidth(0), 284);
    EXPECT_EQ(form->ParamStringgrid->columnWidth(0), 237);
    EXPECT_EQ(form->ParamStringgrid->columnWidth(4), 150);
    form->setCell(pkVal, 0, 2, QStringLiteral("PICKED"));
    // A change of activation stops the timer, so the cell typed after the load is not overwritten
    // by a second load.
    QEvent deactivate(QEvent::ActivationChange);
    QCoreApplication::sendEvent(form, &deactivate);
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_EQ(form->cell(pkVal, 0, 2), QStringLiteral("PICKED"));
    form->hide();
}

TEST_F(ProgramEditorWindow, KeysInTheGridsMarkEditsAndTheListOffersToSave)
{
    open();
    form->StringGrid1->setFocus();
    form->StringGrid1->setCurrentCell(1, 0);
    // The letter opens the cell's editor, which then holds the focus, so the next keys go to
    // QApplication::focusWidget(). Return commits "X2" to grid row 1, which is program row 2.
    QTest::keyClick(form->StringGrid1, 'X');
    QTest::keyClick(QApplication::focusWidget(), '2');
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ProgramModified);
    EXPECT_EQ(form->cell(pkVal, 0, 2), QStringLiteral("X2"));

    // A letter key loads the selected program without asking.
    form->ListBoxPRG->setFocus();
    // A letter key moves to Beta and loads it without a box, even though the edit before it left
    // ProgramModified set.
    QTest::keyClick(form->ListBoxPRG, Qt::Key_B);
    EXPECT_TRUE(boxes.asked.empty());
    EXPECT_EQ(form->ListBoxPRG->currentItem()->text(), QStringLiteral("Beta"));
    EXPECT_EQ(form->cell(pkVal, 0, 1), QStringLiteral("B1"));
    EXPECT_EQ(CurrentProgramIndex, 1);

    // An arrow key asks, saves the edited program and shows it again.
    form->setCell(pkVal, 0, 2, QStringLiteral("B2"));
    // With an edit pending, Down first asks "Save: Beta ?". After Yes it saves b.prg, stays on
    // Beta instead of moving down, and clears the flag.
    ProgramModified = true;
    boxes.yesNoAnswers = {true};
    QTest::keyClick(form->ListBoxPRG, Qt::Key_Down);
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(boxes.asked[0].message, StripAmpersands(FRM_PRG_BTN_SAVE) + QStringLiteral(": Beta ?"));
    EXPECT_EQ(programBytes(QStringLiteral("b.prg")),
              crlf({QStringLiteral("Beta"), QStringLiteral("B1\t2"), QStringLiteral("B2\t")}));
    EXPECT_EQ(form->ListBoxPRG->currentItem()->text(), QStringLiteral("Beta"));
    EXPECT_FALSE(ProgramModified);

    // Keys in the expression grid leave ProgramModified alone.
    form->ComboBoxTaskType->setCurrentIndex(pkVarExpr);
    // The combo change alone does not switch the page; ComboBoxTaskTypeChange must be called too.
    form->ComboBoxTaskTypeChange();
    EXPECT_EQ(form->PageControl1->currentIndex(), pkVarExpr);
    form->ParamStringgrid->setFocus();
    QTest::keyClicks(form->ParamStringgrid, QStringLiteral("tg"));
    EXPECT_FALSE(ProgramModified);
    form->hide();
}

TEST_F(ProgramEditorWindow, EachProgramIsShownFromItsFirstRow)
{
    // One long and one short program of each kind, with the kind's mark and row layout.
    const struct {
        int kind;
        const char* marker;
        const char* row;
    } kinds[] = {{pkVal, "", "TAG%1\t1"}, {pkVarExpr, "%%", "TAG%1\t1\t1\t+\t2"}, {pkSeq, "$$", "TITLE%1\tb.prg"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        QStringList lines{s(k.marker) + QStringLiteral("Long")};
        for (int r = 1; r <= 150; ++r)
            lines.append(s(k.row).arg(r));
        program(QStringLiteral("long.prg"), lines);
        program(QStringLiteral("short.prg"), {s(k.marker) + QStringLiteral("Short"), s(k.row).arg(1)});
        TimeSchedulerForm->LoadProgramList();
        open();
        // The value and sequence grids count rows from 0, so 1 is added to compare with the
        // expression grid's TopRow.
        const auto topRow = [&] {
            if (k.kind == pkVarExpr)
                return form->ParamStringgrid->TopRow();
            const QTableWidget* grid = k.kind == pkSeq ? form->SeqStringGrid : form->StringGrid1;
            return grid->rowAt(0) + 1;
        };
        load(QStringLiteral("Long"));
        QAbstractScrollArea* grid = k.kind == pkVarExpr ? static_cast<QAbstractScrollArea*>(form->ParamStringgrid)
                                    : k.kind == pkSeq   ? static_cast<QAbstractScrollArea*>(form->SeqStringGrid)
                                                        : static_cast<QAbstractScrollArea*>(form->StringGrid1);
        // Scrolled to the bottom, the top row must be past 100 before the click, so that a return
        // to row 1 is seen.
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        ASSERT_GT(topRow(), 100);
        const QRect shortItem = form->ListBoxPRG->visualItemRect(form->ListBoxPRG->findItems(
            QStringLiteral("Short"), Qt::MatchFixedString).first());
        // A real click on Short must load it shown from its first row, whatever kind it has.
        QTest::mouseClick(form->ListBoxPRG->viewport(), Qt::LeftButton, {}, shortItem.center());
        EXPECT_EQ(form->ListBoxPRG->currentItem()->text(), QStringLiteral("Short"));
        EXPECT_EQ(topRow(), 1);
        form->hide();
    }
}

TEST_F(ProgramEditorWindow, PastedTabsBreaksAndUnwritableCharactersNeverReachACell)
{
    open();
    // The clipboard holds a tab, a CRLF break and the characters Ω, U+0096 and an emoji.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("a\tb\r\nΩ\u0096😀c"));
    form->StringGrid1->setFocus();
    form->StringGrid1->setCurrentCell(1, 0);
    QTest::keyClick(form->StringGrid1, 'X');
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    // Pasted into the value cell's editor after "X", only "abc" is kept, giving "Xabc".
    EXPECT_EQ(form->cell(pkVal, 0, 2), QStringLiteral("Xabc"));

    form->ComboBoxTaskType->setCurrentIndex(pkVarExpr);
    form->ComboBoxTaskTypeChange();
    form->ParamStringgrid->setFocus();
    form->ParamStringgrid->setCol(0);
    form->ParamStringgrid->setRow(1);
    // The expression grid's editor gets the same paste. The test checks only that no tab remains
    // and that the text ends in "abc".
    form->ParamStringgrid->ShowEditor();
    QTest::keyClick(form->ParamStringgrid->InplaceEditor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form->ParamStringgrid->InplaceEditor()->text().contains(u'\t'), false);
    EXPECT_TRUE(form->ParamStringgrid->InplaceEditor()->text().endsWith(QStringLiteral("abc")));
    form->hide();
}

TEST_F(ProgramEditorWindow, AClickMakesAnyExpressionCellCurrentWhileItsEditorShows)
{
    open();
    form->ComboBoxTaskType->setCurrentIndex(pkVarExpr);
    form->ComboBoxTaskTypeChange();
    TImpStringgrid* grid = form->ParamStringgrid;
    grid->setFocus();
    // Columns are visited out of order so that moves both left and right are clicked. Model row 2
    // is Row() 3 in the grid's own count.
    for (int col : {0, 4, 2, 0, 1, 3}) {
        grid->scrollTo(grid->model()->index(2, col));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(2, col)).center());
        EXPECT_EQ(grid->Col(), col);
        EXPECT_EQ(grid->Row(), 3);
        EXPECT_TRUE(grid->InplaceEditor()->isVisible()) << col;
    }
    form->hide();
}

TEST_F(ProgramEditorWindow, TabGrowsTheExpressionGridTo199RowsAndAllOfThemAreSaved)
{
    QStringList lines{QStringLiteral("%%Big")};
    // 198 rows fill the expression grid to 199 rows with its extra row.
    for (int r = 1; r <= 198; ++r)
        lines.append(QStringLiteral("t%1\t1\t1\t+\t2").arg(r));
    program(QStringLiteral("big.prg"), lines);
    open();
    load(QStringLiteral("Big"));
    TImpStringgrid* grid = form->ParamStringgrid;
    ASSERT_EQ(grid->RowCount(), 199);
    grid->setFocus();
    // Tab from the last column of the last row adds one row up to 200. The second Tab must not
    // grow it past 200.
    for (int expected : {200, 200}) {
        grid->setRow(grid->RowCount() - 1);
        grid->setCol(4);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(grid->RowCount(), expected);
    }
    form->setCell(pkVarExpr, 0, 199, QStringLiteral("last"));
    ASSERT_TRUE(SaveProgram(form));
    const QByteArray saved = programBytes(QStringLiteral("big.prg"));
    // Row 199 is saved with an empty kind written as code 2 and its empty operands as tabs.
    EXPECT_TRUE(saved.endsWith("t198\t1\t1\t+\t2\r\nlast\t2\t\t\t\r\n"));
    form->hide();
}

// The value and sequence grids give Tab and Shift+Tab back to the window, from
// the grid and from an open cell editor, whose text the cell keeps. The
// expression grid keeps Tab for its cells and gives Ctrl+Tab and
// Ctrl+Shift+Tab back, also from its editor, which is always shown.
// Tab goes through the controls as they stand on the screen, top to bottom
// and left to right, the left column before the right one above the row of
// buttons, and each control shows the focus while it has it.
TEST_F(ProgramEditorWindow, TabVisitsTheControlsInScreenOrderAndEachShowsTheFocus)
{
    // The list must have the focus as soon as the window opens, and focusDots must find the focus
    // shown on it.
    open();
    ASSERT_EQ(QApplication::focusWidget(), form->ListBoxPRG);
    EXPECT_GT(focusDots(form->ListBoxPRG), 10) << "the list has the focus from the start";
    expectTabOrder({{"New", form->NewButton},
                    {"program list", form->ListBoxPRG},
                    {"kind", form->ComboBoxTaskType},
                    {"value grid", form->StringGrid1},
                    {"Delete", form->SupprimerButton},
                    {"Save", form->SaveButton},
                    {"Save as", form->SavesousButton},
                    {"Close", form->Button1}});
    form->hide();
}

// The program picker opens with the focus shown on its list's first entry,
// and every control Tab reaches shows the focus.
TEST_F(ProgramEditorWindow, TheProgramPickerShowsWhereTheFocusIs)
{
    // The picker is shown and activated on its own; its first focus must be on the program list.
    TPrglistForm* picker = PrglistForm;
    picker->show();
    picker->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(picker));
    ASSERT_EQ(QApplication::focusWidget(), picker->ComboBox1);
    EXPECT_GT(focusDots(picker->ComboBox1), 10);
    expectTabOrder({{"OK", picker->Button1},
                    {"Cancel", picker->Button2},
                    {"programs", picker->ComboBox1},
                    {"time", picker->TimeEdit}});
    picker->hide();
}

TEST_F(ProgramEditorWindow, TabKeysLeaveEachGridForTheNextOrPreviousControl)
{
    program(QStringLiteral("e.prg"), {QStringLiteral("%%Expr"), QStringLiteral("E1\t1\t1\t+\t2")});
    open();
    // Forward keys must move the focus to the Delete button and backward keys to the kind combo.
    // This holds from the grid and from an open cell editor. Value and sequence grids use Tab and
    // Shift+Tab; the expression grid uses them with Ctrl.
    const struct {
        const char* program;
        int kind;
        const char* typed;   // "" leaves the cell closed and gives the key to the grid
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool forward;
    } cases[] = {
        {"Alpha", pkVal, "", Qt::Key_Tab, Qt::NoModifier, true},
        {"Alpha", pkVal, "", Qt::Key_Backtab, Qt::ShiftModifier, false},
        {"Alpha", pkVal, "X", Qt::Key_Tab, Qt::NoModifier, true},
        {"Alpha", pkVal, "Y", Qt::Key_Backtab, Qt::ShiftModifier, false},
        {"Seq", pkSeq, "", Qt::Key_Tab, Qt::NoModifier, true},
        {"Seq", pkSeq, "", Qt::Key_Backtab, Qt::ShiftModifier, false},
        {"Seq", pkSeq, "X", Qt::Key_Tab, Qt::NoModifier, true},
        {"Seq", pkSeq, "Y", Qt::Key_Backtab, Qt::ShiftModifier, false},
        {"Expr", pkVarExpr, "", Qt::Key_Tab, Qt::ControlModifier, true},
        {"Expr", pkVarExpr, "", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, false},
        {"Expr", pkVarExpr, "Z", Qt::Key_Tab, Qt::ControlModifier, true},
        {"Expr", pkVarExpr, "W", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.program << " typed '" << c.typed << "' key " << c.key << " "
                                        << c.modifiers.toInt());
        load(QString::fromLatin1(c.program));
        QAbstractItemView* grid = c.kind == pkVarExpr ? static_cast<QAbstractItemView*>(form->ParamStringgrid)
                                  : c.kind == pkSeq   ? static_cast<QAbstractItemView*>(form->SeqStringGrid)
                                                      : static_cast<QAbstractItemView*>(form->StringGrid1);
        ASSERT_TRUE(grid->isVisible());
        grid->setFocus();
        // Model row 1 is program row 2 in every grid, which is where the typed text is checked.
        grid->setCurrentIndex(grid->model()->index(1, 0));   // row 2
        QWidget* receiver = grid;
        // A typed character opens the cell's editor, which must lie inside the grid. The Tab key
        // then goes to that editor, not to the grid.
        if (*c.typed) {
            QTest::keyClick(QApplication::focusWidget(), *c.typed);
            receiver = QApplication::focusWidget();
            ASSERT_TRUE(grid->isAncestorOf(receiver)) << "the cell's editor is open";
        }
        QTest::keyClick(receiver, c.key, c.modifiers);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), c.forward ? static_cast<QWidget*>(form->SupprimerButton)
                                                         : static_cast<QWidget*>(form->ComboBoxTaskType));
        // The typed text stays in the cell after the focus leaves. With nothing typed, row 2 of
        // these programs stays empty.
        EXPECT_EQ(form->cell(c.kind, 0, 2), QString::fromLatin1(c.typed));
    }

    // Tab moves on between the expression grid's cells, from its editor.
    load(QStringLiteral("Expr"));
    TImpStringgrid* grid = form->ParamStringgrid;
    grid->setFocus();
    grid->setCol(0);
    grid->setRow(1);
    // Setting the expression grid's cell opens its editor at once, which takes the focus. Plain
    // Tab and Shift+Tab then move between columns and keep the focus in the editor.
    ASSERT_EQ(QApplication::focusWidget(), grid->InplaceEditor());
    QTest::keyClick(grid->InplaceEditor(), Qt::Key_Tab);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(QApplication::focusWidget(), grid->InplaceEditor());
    QTest::keyClick(grid->InplaceEditor(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(grid->Col(), 0);
    EXPECT_EQ(QApplication::focusWidget(), grid->InplaceEditor());
    form->hide();
}

TEST_F(ProgramEditorWindow, SequencePickerSkipsSequencesAndItselfAndNoneEmptiesTheRow)
{
    open();
    const auto found = form->ListBoxPRG->findItems(QStringLiteral("Seq"), Qt::MatchFixedString);
    form->ListBoxPRG->setCurrentItem(found.first());
    LoadProgram(form);
    ASSERT_EQ(form->kind(), pkSeq);
    form->SeqStringGrid->setCurrentCell(0, 0);
    // Picking the sequence Seq leaves the row as ALPHA/a.prg. Beta fills in its title and file.
    // Cancel leaves Beta. MSG_NONE empties both cells.
    const struct {
        const char* pick;
        const char* title;
        const char* file;
    } cases[] = {
        {"Seq", "ALPHA", "a.prg"},   // a sequence, and the sequence itself
        {"Beta", "Beta", "b.prg"},
        {nullptr, "Beta", "b.prg"},  // Cancel
        {"", "", ""},                // MSG_NONE
    };
    for (const auto& c : cases) {
        // F5 opens the picker as a modal dialog, so the answer is set up before the key and runs
        // once the picker shows.
        whenReady([] { return PrglistForm->isVisible(); }, [&c] {
            if (!c.pick) {
                PrglistForm->reject();
                return;
            }
            const QString pick = *c.pick ? QString::fromLatin1(c.pick) : MSG_NONE;
            PrglistForm->ComboBox1->setCurrentItem(PrglistForm->ComboBox1->findItems(pick, Qt::MatchFixedString).first());
            PrglistForm->accept();
        });
        QTest::keyClick(form->SeqStringGrid, Qt::Key_F5);
        EXPECT_EQ(form->cell(pkSeq, 0, 1), QString::fromLatin1(c.title)) << c.pick;
        EXPECT_EQ(form->cell(pkSeq, 1, 1), QString::fromLatin1(c.file)) << c.pick;
    }
    form->hide();
}

TEST_F(ProgramEditorWindow, ReadOnlyModeShowsProgramsButOffersNoEdits)
{
    // In read-only mode the editing buttons are hidden and the kind combo and all three grids are
    // disabled. The list can still load programs.
    ReadOnlyMode = true;
    open();
    for (QWidget* hidden : {form->NewButton, form->SupprimerButton, form->SaveButton, form->SavesousButton,
                            form->selecttagButton})
        EXPECT_TRUE(hidden->isHidden());
    for (QWidget* disabled : {static_cast<QWidget*>(form->ComboBoxTaskType), static_cast<QWidget*>(form->StringGrid1),
                              static_cast<QWidget*>(form->ParamStringgrid),
                              static_cast<QWidget*>(form->SeqStringGrid)})
        EXPECT_FALSE(disabled->isEnabled());
    QTest::mouseClick(form->ListBoxPRG->viewport(), Qt::LeftButton, {},
                      form->ListBoxPRG->visualItemRect(form->ListBoxPRG->item(1)).center());
    EXPECT_EQ(form->cell(pkVal, 0, 1), QStringLiteral("B1"));
    EXPECT_FALSE(form->PageControl1->isHidden());
    EXPECT_TRUE(form->SaveButton->isHidden());
    // A double click on the sequence grid opens no picker and asks nothing.
    form->SeqStringGridDblClick();
    EXPECT_TRUE(boxes.asked.empty());
    form->hide();
}

// A save that cannot be written is reported, and the close or the change of
// program that asked for it keeps the program and its edits on screen.
TEST_F(ProgramEditorWindow, ASaveThatCannotBeWrittenKeepsTheWindowTheProgramAndItsEdits)
{
    ProgramArguments = {QStringLiteral("vexora.ini"), QStringLiteral("PLANT"), QStringLiteral("PrgSelect")};
    open();
    const QString file = QStringLiteral("Plant/Kalvo/a.prg");
    const QByteArray old = programBytes(QStringLiteral("a.prg"));
    // a.prg is made read-only to its owner, so a save after Yes fails.
    ASSERT_TRUE(QFile::setPermissions(disk(file), QFile::ReadOwner));
    const QRect beta = form->ListBoxPRG->visualItemRect(form->ListBoxPRG->item(1));
    const struct {
        const char* way;
        std::function<void()> leave;
    } ways[] = {
        {"close button", [this] { QTest::mouseClick(form->Button1, Qt::LeftButton); }},
        {"Esc", [this] { QTest::keyClick(form, Qt::Key_Escape); }},
        {"close box", [this] { form->close(); }},
        {"click on another program",
         [&] { QTest::mouseClick(form->ListBoxPRG->viewport(), Qt::LeftButton, {}, beta.center()); }},
        {"arrow key", [this] { QTest::keyClick(form->ListBoxPRG, Qt::Key_Down); }},
    };
    // Each way of leaving with an edit pending asks a Yes/No first. After Yes the write fails and
    // an I/O message follows. The window, the selected program, its rows and the file stay as they
    // were, and no program list file is written.
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        form->setCell(pkVal, 0, 2, QStringLiteral("A2"));
        ProgramModified = true;
        boxes.asked.clear();
        boxes.yesNoAnswers = {true};
        w.leave();
        ASSERT_EQ(boxes.asked.size(), 2u);
        EXPECT_EQ(boxes.asked[0].kind, AskedBox::YesNo);
        EXPECT_EQ(boxes.asked[1].message, QStringLiteral("I/O error: C:\\Plant\\Kalvo\\a.prg"));
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(ProgramModified);
        EXPECT_EQ(form->ListBoxPRG->currentItem()->text(), QStringLiteral("Alpha"));
        EXPECT_EQ(form->cell(pkVal, 0, 1), QStringLiteral("A1"));
        EXPECT_EQ(form->cell(pkVal, 0, 2), QStringLiteral("A2"));
        EXPECT_EQ(programBytes(QStringLiteral("a.prg")), old);
        EXPECT_FALSE(exists(QStringLiteral("Plant/Kalvo/KalvoPrg.lst")));
    }
    // Declined, the close goes on; a program list that cannot be written is
    // reported once and the close goes on too.
    writeBytes(QStringLiteral("Plant/Kalvo/KalvoPrg.lst"), "old\r\n");
    // After the five cases the program list file is made read-only. Declining the save lets the
    // close go on; writing the list then fails once, with one I/O message, and the old content
    // stays.
    ASSERT_TRUE(QFile::setPermissions(disk(QStringLiteral("Plant/Kalvo/KalvoPrg.lst")), QFile::ReadOwner));
    boxes.asked.clear();
    boxes.yesNoAnswers = {false};
    form->close();
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(boxes.asked.size(), 2u);
    EXPECT_EQ(boxes.asked[1].message, QStringLiteral("I/O error: C:\\Plant\\Kalvo\\KalvoPrg.lst"));
    EXPECT_EQ(readBytes(QStringLiteral("Plant/Kalvo/KalvoPrg.lst")), QByteArray("old\r\n"));
}

TEST_F(ProgramEditorWindow, ClosingInProgramSelectModeAsksThenWritesTheProgramList)
{
    // With PrgSelect as the third argument, closing after a confirmed save writes KalvoPrg.lst. It
    // holds one "file\ttitle" line per program, in list order.
    ProgramArguments = {QStringLiteral("vexora.ini"), QStringLiteral("PLANT"), QStringLiteral("PrgSelect")};
    open();
    form->setCell(pkVal, 0, 2, QStringLiteral("A2"));
    ProgramModified = true;
    boxes.yesNoAnswers = {true};
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(programBytes(QStringLiteral("a.prg")),
              crlf({QStringLiteral("Alpha"), QStringLiteral("A1\t1"), QStringLiteral("A2\t")}));
    EXPECT_EQ(readBytes(QStringLiteral("Plant/Kalvo/KalvoPrg.lst")),
              crlf({QStringLiteral("a.prg\tAlpha"), QStringLiteral("b.prg\tBeta"), QStringLiteral("s.prg\tSeq")}));

    // Without the exact word no program list is written.
    QFile::remove(disk(QStringLiteral("Plant/Kalvo/KalvoPrg.lst")));
    // The lower-cased word must write no list, so the match is case-sensitive. open() shows the
    // window again for this close.
    ProgramArguments[2] = QStringLiteral("prgselect");
    open();
    form->close();
    EXPECT_FALSE(exists(QStringLiteral("Plant/Kalvo/KalvoPrg.lst")));
}

// --- the tag picker --------------------------------------------------------------

TEST_F(ProgramEditor, MultipleTagsKeepTheirRowsAndFillGapsAfterTheLastUsedRow)
{
    // Row 1 holds T1, and row 3 holds TAG_B with "old". SelectedTags is filled from index 1, with
    // three names and the value "5".
    form->setCell(pkVal, 0, 1, QStringLiteral("T1"));
    form->setCell(pkVal, 0, 3, QStringLiteral("TAG_B"));
    form->setCell(pkVal, 1, 3, QStringLiteral("old"));
    SelectedTags[1].Name = QStringLiteral("TAG_A");
    SelectedTags[2].Name = QStringLiteral("tag_b");
    SelectedTags[3].Name = QStringLiteral("TAG_C");
    SelectedTagCount = 3;
    SelectedTagValue = QStringLiteral("5");
    PutMultipleTags(form);
    // T1 keeps its row and its empty value, and TAG_A fills the free row 2. tag_b matches TAG_B
    // without regard to case, so it takes row 3 with its own spelling and the new value. TAG_C
    // goes to row 4, and row 5 stays empty.
    const QStringList expected[] = {{"T1", ""}, {"TAG_A", "5"}, {"tag_b", "5"}, {"TAG_C", "5"}, {"", ""}};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(form->cell(pkVal, 0, r + 1), expected[r][0]) << r + 1;
        EXPECT_EQ(form->cell(pkVal, 1, r + 1), expected[r][1]) << r + 1;
    }

    // A full grid takes no new tag, and an empty tag goes nowhere.
    for (int r = 1; r <= ProgramGridRows; ++r)
        form->setCell(pkVal, 0, r, QStringLiteral("R%1").arg(r));
    // Every row is filled, so neither a new tag nor an empty tag name may change any row.
    PutTagInValueGrid(form, 1, QStringLiteral("NEW"), QStringLiteral("1"));
    PutTagInValueGrid(form, 1, QString(), QStringLiteral("1"));
    for (int r = 1; r <= ProgramGridRows; ++r)
        EXPECT_EQ(form->cell(pkVal, 0, r), QStringLiteral("R%1").arg(r));
}

// A table entry with only a name and the type "REAL" set.
demogen::Tag tag(const char* name)
{
    return {QString::fromLatin1(name), QString(), QString(), QStringLiteral("REAL"), QString()};
}

// The editor open on the value program Alpha, the tags D1, D2, S1 in the
// project's tag table, and a clock that moves on while the message loop runs.
class ProgramEditorTags : public ProgramEditorWindow {
protected:
    void SetUp() override
    {
        ProgramEditorWindow::SetUp();
        // Only the first include slot is set, to the project under the alias PLANT. Clearing the
        // name mask and the I/O device filter lets the picker list all three tags.
        IncludePaths.fill(QString());
        IncludeAliases.fill(QString());
        IncludePaths[0] = ProjectPath;
        IncludeAliases[0] = QStringLiteral("PLANT");
        FillIncludeCombo();
        TagNameMask.clear();
        FilterIODeviceValue.clear();
        ASSERT_TRUE(demogen::writeVariableTable(QStringLiteral("C:\\Plant\\VARIABLE.DBF"),
                                                {tag("D1"), tag("D2"), tag("S1")}));
        // The zero-interval timer advances the fixture's clock by 20 each time the message loop
        // runs, including while a modal picker waits.
        QObject::connect(&ticker, &QTimer::timeout, [this] { clock.advance(20); });
        ticker.start(0);
        open();
    }
    void TearDown() override
    {
        // The ticker is stopped before the forms are destroyed, so its callback, which captures
        // this, does not run during the teardown.
        ticker.stop();
        form->hide();
        ProgramEditorWindow::TearDown();
    }

    // Once the picker shows: selects the named tags (none: leaves the current
    // one), enters the value and closes it with its button for the mode.
    void answerPicker(QStringList names, const QString& value, bool cancel = false)
    {
        // Waits until the picker is the active modal widget, because clicks sent earlier would be
        // lost. The arguments are captured by value because the action runs after answerPicker has
        // returned.
        whenReady([] { return SearchTagForm->isVisible() && QApplication::activeModalWidget() == SearchTagForm; },
                  [names, value, cancel] {
                      TSearchTagForm* picker = SearchTagForm;
                      if (cancel) {
                          picker->closeButton->click();
                          return;
                      }
                      QAbstractItemModel* model = picker->DBGrid1->model();
                      for (int row = 0; row < model->rowCount(); ++row) {
                          if (!names.contains(model->index(row, 0).data().toString()))
                              continue;
                          QItemSelectionModel* selection = picker->DBGrid1->selectionModel();
                          // Each matching row becomes current without being selected. With several
                          // names the whole row is also added to the selection, which the
                          // several-tag path needs.
                          selection->setCurrentIndex(model->index(row, 0), QItemSelectionModel::NoUpdate);
                          if (names.size() > 1)
                              selection->select(model->index(row, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
                      }
                      // The click goes to Button_one when the picker shows it, otherwise to
                      // OKButton.
                      picker->EditValueText->setText(value);
                      (picker->Button_one->isVisible() ? picker->Button_one : picker->OKButton)->click();
                  });
    }

    QTimer ticker;
};

TEST_F(ProgramEditorTags, ValueGridTakesOneOrSeveralPickedTags)
{
    // A row that holds a tag keeps it and takes the value entered.
    form->StringGrid1->setCurrentCell(0, 0);
    // Double-clicking row 1, which holds A1, keeps A1 and takes the value 42; the picked D2 is not
    // used there. The variable table is closed again afterwards.
    answerPicker({QStringLiteral("D2")}, QStringLiteral("42"));
    // A widget's double-click comes after a click: press, release, double-click, release.
    const QPoint cell = form->StringGrid1->visualItemRect(form->StringGrid1->item(0, 0)).center();
    QTest::mouseClick(form->StringGrid1->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(form->StringGrid1->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseRelease(form->StringGrid1->viewport(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(form->cell(pkVal, 0, 1), QStringLiteral("A1"));
    EXPECT_EQ(form->cell(pkVal, 1, 1), QStringLiteral("42"));
    EXPECT_TRUE(ProgramModified);
    EXPECT_FALSE(TimeSchedulerForm->Table1->Active());

    // On an empty row the picked tag goes to the first empty row.
    form->StringGrid1->setCurrentCell(5, 0);
    // From the empty row 6 the picked S1 goes to row 2, the first empty row, with its value 1.
    answerPicker({QStringLiteral("S1")}, QStringLiteral("1"));
    QTest::keyClick(form->StringGrid1, Qt::Key_F5);
    EXPECT_EQ(form->cell(pkVal, 0, 2), QStringLiteral("S1"));
    EXPECT_EQ(form->cell(pkVal, 1, 2), QStringLiteral("1"));

    // Several tags: each after the last used row, all with the same value.
    answerPicker({QStringLiteral("D1"), QStringLiteral("D2")}, QStringLiteral("0"));
    // Two tags picked from the button go to rows 3 and 4, after the last used row, each with the
    // value 0.
    form->selecttagButtonClick();
    EXPECT_EQ(form->cell(pkVal, 0, 3), QStringLiteral("D1"));
    EXPECT_EQ(form->cell(pkVal, 0, 4), QStringLiteral("D2"));
    EXPECT_EQ(form->cell(pkVal, 1, 4), QStringLiteral("0"));

    // Cancel changes nothing; without FilterMask "0" a double click opens nothing.
    answerPicker({}, QString(), true);
    // Cancel leaves row 5 empty. With FilterMask "1" a double click does not show the picker.
    form->StringGrid1DblClick();
    EXPECT_EQ(form->cell(pkVal, 0, 5), QString());
    FilterMaskValue = QStringLiteral("1");
    form->StringGrid1DblClick();
    EXPECT_FALSE(SearchTagForm->isVisible());
}

TEST_F(ProgramEditorTags, ExpressionGridPicksATagOnlyWhereTheKindTakesOne)
{
    // The kind is placed in column 1 of row 1. F5 must pick in column 0 for SEQ_SELTYPE1, in
    // column 2 only for SEQ_SELTYPE3 and in column 4 only for SEQ_SELTYPE2. It never picks in
    // column 1 or 3.
    const struct {
        int col;
        const QString& kind;
        bool picks;
    } cases[] = {
        {0, SEQ_SELTYPE1, true},  {1, SEQ_SELTYPE2, false}, {2, SEQ_SELTYPE1, false}, {2, SEQ_SELTYPE3, true},
        {3, SEQ_SELTYPE2, false}, {4, SEQ_SELTYPE3, false}, {4, SEQ_SELTYPE1, false}, {4, SEQ_SELTYPE2, true},
    };
    form->ComboBoxTaskType->setCurrentIndex(pkVarExpr);
    form->ComboBoxTaskTypeChange();
    for (const auto& c : cases) {
        form->clearGrids();
        form->ParamStringgrid->setCells(1, 1, c.kind);
        form->ParamStringgrid->setCol(c.col);
        form->ParamStringgrid->setRow(1);
        bool opened = false;
        if (c.picks) {
            answerPicker({QStringLiteral("S1")}, QString());
        } else {
            // In cases that must not pick, a zero-delay check rejects a picker that did show. This
            // keeps a wrong modal from blocking the test, and the check records that it opened.
            QTimer::singleShot(0, [&opened] {
                if (SearchTagForm->isVisible()) {
                    opened = true;
                    SearchTagForm->reject();
                }
            });
        }
        QTest::keyClick(form->ParamStringgrid, Qt::Key_F5);
        QCoreApplication::processEvents();
        // Without a pick the cell keeps what setCells put there: the kind text in column 1 and
        // nothing elsewhere.
        const QString expected = c.picks ? QStringLiteral("S1") : c.col == 1 ? c.kind : QString();
        EXPECT_EQ(form->ParamStringgrid->Cells(c.col, 1), expected) << c.col;
        if (!c.picks) {
            EXPECT_FALSE(opened) << c.col;
        }
    }
    // Picks in the expression grid leave ProgramModified unset.
    EXPECT_FALSE(ProgramModified);
}

} // namespace
