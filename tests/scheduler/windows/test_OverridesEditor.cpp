/*
 * Tests the overrides editor on a scheduler folder that the fixture fills with an ini file and two
 * program files, with the main window's program list loaded and the date picker created first. The
 * editor shows a tag override list and a program override list in two grids, one per page; the
 * tests load them from files, edit them by typing, pasting, clearing and picking, save them, and
 * check the bytes written, the log lines, the standby copies and any error boxes reported. Helpers
 * send real mouse and key events to grid cells given as a 1-based row, and answer each modal
 * picker by arming whenReady before the double click that opens it. Keyboard tests cover leaving
 * the grids, switching pages and the tab order.
 */
#include "MainWindow.h"
#include "ProgramPicker.h"
#include "SchedulerFolderFixture.h"

#include "DateTimePicker.h"
#include "DemoProject.h"
#include "LanguageTexts.h"
#include "localeseam.h"
#include "modal_driver.h"
#include "OverridesEditor.h"
#include "TagPicker.h"
#include "TypedEdit.h"
#include "tab_walk.h"

#include <application.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// Puts CR LF after every line, the last included; an empty list gives an empty array.
QByteArray crlf(const QList<QByteArray>& lines)
{
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// The overrides editor on a scheduler folder with two programs, and the main
// window whose program list the program picker shows. "Now" is 3 July 2026 09:05:07.
class OverridesEditor : public SchedulerFolderFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the files below are written into the folder it sets
        // up.
        SchedulerFolderFixture::SetUp();
        SetDefaultTexts();
        ProgramArguments = {QStringLiteral("vexora.ini")};
        writeBytes(QStringLiteral("windows/vexora.ini"), "USER=C:\\Vexora\\User\\\r\n[Kalvo]\r\nNiceStr=0\r\n");
        writeBytes(kalvo("pumps.prg"), "$$Pumps on\r\nP1.prg\tP1\r\n");
        writeBytes(kalvo("valves.prg"), "Valves\r\nV1\t1\r\n");
        // The main window is created and its program list loaded before the editor, so the program
        // picker has entries to offer.
        desktop::application().createForm(TimeSchedulerForm);
        ReadOnlyMode = false;
        TimeSchedulerForm->LoadProgramList();
        desktop::application().createForm(DateTimePickForm);
        form = desktop::application().createForm(DerogationForm);
    }
    void TearDown() override
    {
        // ReadOnlyMode is reset here because one test turns it on and the fixture's SetUp runs
        // only for the next test.
        ReadOnlyMode = false;
        desktop::application().destroyForms();
        SchedulerFolderFixture::TearDown();
    }

    // Path of a file in the scheduler folder the editor reads and writes.
    static QString kalvo(const char* name) { return QStringLiteral("Plant/Kalvo/") + QLatin1String(name); }

    void open()
    {
        // Both lists are loaded before showing, then the test waits until the window is active so
        // key events reach it; a failed wait returns from open only, not from the test.
        form->LoadOverrideVarList();
        form->LoadOverrideSeqList();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }

    // Columns are 0-based, rows 1-based: row 1 is the grid's first model row, as cellCentre's row
    // - 1 shows.
    QStringList rowOf(QTableWidget* grid, int row) const
    {
        return {form->cell(grid, 0, row), form->cell(grid, 1, row), form->cell(grid, 2, row)};
    }

    QStringList logLines() const
    {
        // Each log line loses its first 21 characters, so only the text after that prefix is
        // compared.
        QStringList lines = QString::fromLatin1(readBytes(QStringLiteral("Vexora/data/3_7_2026_KalvoLog.txt")))
                                .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        for (QString& line : lines)
            line = line.mid(21);
        return lines;
    }

    QPoint cellCentre(QTableWidget* grid, int col, int row) const
    {
        // The 1-based row is turned into the model's 0-based index.
        return grid->visualRect(grid->model()->index(row - 1, col)).center();
    }

    void clickCell(QTableWidget* grid, int col, int row)
    {
        // The cell is scrolled into view first, so its visual rectangle lies inside the viewport
        // that receives the click.
        grid->scrollTo(grid->model()->index(row - 1, col));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, col, row));
    }

    void doubleClickCell(QTableWidget* grid, int col, int row)
    {
        clickCell(grid, col, row);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, col, row));
        // The handler runs from the event loop, as after a real double click.
        QCoreApplication::processEvents();
    }

    // Freshly loaded lists, page `page` shown and its grid focused at row
    // `row`, first column; `typed` (when not "") opens the cell's editor.
    // Then `key` goes to the editor or, without one, to the grid.
    QTableWidget* pressInGrid(int page, int row, const char* typed, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        form->LoadOverrideVarList();
        form->LoadOverrideSeqList();
        form->PageControl1->setCurrentIndex(page);
        QTableWidget* grid = page == 0 ? form->StringGrid1 : form->StringGrid2;
        // setCurrentCell takes a 0-based row, so row 1 here is the grid's 1-based row 2, the row
        // the keyboard tests read back.
        grid->setCurrentCell(row, 0);
        grid->setFocus();
        QWidget* receiver = grid;
        if (*typed) {
            // A printable key on the grid opens the cell editor, which then holds the focus and
            // receives the key.
            QTest::keyClick(grid, *typed);
            receiver = QApplication::focusWidget();
            EXPECT_EQ(receiver, openCellEditor(grid));
        }
        QTest::keyClick(receiver, key, modifiers);
        QCoreApplication::processEvents();
        return grid;
    }

    // The grid's own cell editor while one is shown.
    static QLineEdit* openCellEditor(QTableWidget* grid)
    {
        // The editor is looked for among the viewport's line edits; a hidden one left over from an
        // earlier edit does not count.
        for (QLineEdit* edit : grid->viewport()->findChildren<QLineEdit*>())
            if (edit->isVisible())
                return edit;
        return nullptr;
    }

    // Types into the current cell as a user does: the first key opens the editor.
    void typeIntoCell(QTableWidget* grid, const QString& text)
    {
        grid->setFocus();
        for (QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    // Answers the date picker once it shows: the date and time to set (none:
    // keep), and whether it closes with OK. What it showed is kept.
    void answerDatePicker(std::optional<QDate> date, const QString& time, bool ok)
    {
        // Everything is captured by value because the handler runs later, once the picker shows;
        // shownDate and shownTime record what the picker showed before it was changed.
        whenReady([] { return DateTimePickForm && DateTimePickForm->isVisible(); }, [=, this] {
            shownDate = DateTimePickForm->MonthCalendar1->selectedDate();
            shownTime = DateTimePickForm->DateTimePicker1->text();
            if (date)
                DateTimePickForm->MonthCalendar1->setSelectedDate(*date);
            if (!time.isEmpty())
                DateTimePickForm->DateTimePicker1->setText(time);
            QTest::mouseClick(ok ? DateTimePickForm->Button1 : DateTimePickForm->Button2, Qt::LeftButton);
        });
    }

    // Answers the program picker with an entry (empty: Cancel).
    void answerProgramPicker(const QString& title)
    {
        whenReady([] { return PrglistForm && PrglistForm->isVisible(); }, [title] {
            if (title.isEmpty()) {
                PrglistForm->reject();
                return;
            }
            // findItems takes an exact match, and value(0) gives a null item when the title is not
            // listed.
            PrglistForm->ComboBox1->setCurrentItem(
                PrglistForm->ComboBox1->findItems(title, Qt::MatchExactly).value(0));
            QTest::mouseClick(PrglistForm->Button1, Qt::LeftButton);
        });
    }

    // The editor under test, and the date and time the date picker last showed.
    TDerogationForm* form = nullptr;
    QDate shownDate;
    QString shownTime;
};

TEST_F(OverridesEditor, LoadsBothListsIntoTheirPages)
{
    // The first line has two extra columns that are not shown, the third has two bytes that are
    // read as the euro sign and é, and the fourth has a 3000-character name.
    QList<QByteArray> var = {"PUMP1\t03/07/2026\t10:00:00\textra\tmore", "", "VALVE\x80\xE9",
                             QByteArray(3000, 'x') + "\t1/1/2027"};
    // Line index i holds TAG(i + 1), so row 200 shows TAG200 and the lines for TAG201 to TAG205
    // fall past the 200 rows the grid keeps.
    for (int i = 4; i < 205; ++i)
        var.append("TAG" + QByteArray::number(i + 1) + "\t\t");
    writeBytes(kalvo("OverridesVar.lst"), crlf(var));
    // The program list is written under a name cased differently from the one saved below, and it
    // is still loaded.
    writeBytes(kalvo("overridesseq.LST"), crlf({"Pumps on\t04/07/2026\t06:30:00"}));
    open();
    const struct {
        QTableWidget* grid;
        int row;
        QStringList cells;
    } cases[] = {
        {form->StringGrid1, 1, {"PUMP1", "03/07/2026", "10:00:00"}},
        {form->StringGrid1, 2, {"", "", ""}},
        {form->StringGrid1, 3, {QString::fromUtf8("VALVE\u20ac\u00e9"), "", ""}},
        {form->StringGrid1, 4, {QString(3000, u'x'), "1/1/2027", ""}},
        {form->StringGrid1, 200, {"TAG200", "", ""}},
        {form->StringGrid2, 1, {"Pumps on", "04/07/2026", "06:30:00"}},
        {form->StringGrid2, 2, {"", "", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rowOf(c.grid, c.row), c.cells) << c.row;
    EXPECT_EQ(form->StringGrid1->rowCount(), 200);
    EXPECT_EQ(form->StringGrid1->horizontalHeaderItem(0)->text(), OVRTAG);
    EXPECT_EQ(form->StringGrid2->horizontalHeaderItem(0)->text(), CBTASK3);
    EXPECT_EQ(form->StringGrid1->columnWidth(0), 273);
    EXPECT_EQ(form->PageControl1->tabText(0), FRM_SELECT_TAG_CAPTION1);

    // A missing file empties the grid.
    QFile::remove(disk(kalvo("OverridesVar.lst")));
    form->LoadOverrideVarList();
    EXPECT_EQ(rowOf(form->StringGrid1, 1), QStringList({"", "", ""}));
}

TEST_F(OverridesEditor, SaveWritesTheSequencesThenTheTagsAndLogsEveryLine)
{
    writeBytes(kalvo("OverridesVar.lst"), crlf({"OLD\t1/1/2020\t00:00:00\tx\ty"}));
    open();
    // Rows 3 and 7 hold tags, while row 9 has a date and time but no tag, so it is not written.
    form->setCell(form->StringGrid1, 0, 3, QString::fromUtf8("D\u00e9bit\u20ac"));
    form->setCell(form->StringGrid1, 1, 3, QStringLiteral("05/07/2026"));
    form->setCell(form->StringGrid1, 2, 3, QStringLiteral("12:00:00"));
    form->setCell(form->StringGrid1, 0, 7, QStringLiteral("LEVEL"));
    form->setCell(form->StringGrid1, 1, 9, QStringLiteral("06/07/2026"));   // no tag: left out
    form->setCell(form->StringGrid1, 2, 9, QStringLiteral("08:00:00"));
    form->setCell(form->StringGrid2, 0, 2, QStringLiteral("Pumps on"));
    form->SaveButtonClick();
    // The old line loses its two extra columns, the gap rows are closed up, and é and the euro
    // sign are written as one byte each.
    EXPECT_EQ(readBytes(kalvo("OverridesVar.lst")),
              crlf({"OLD\t1/1/2020\t00:00:00", "D\xE9" "bit\x80\t05/07/2026\t12:00:00", "LEVEL\t\t"}));
    EXPECT_EQ(readBytes(kalvo("OverridesSeq.lst")), crlf({"Pumps on\t\t"}));
    // The program list is saved and logged before the tag list, each under its header line, with
    // every written line logged after five spaces.
    EXPECT_EQ(logLines(), QStringList({"SaveDisabled Seq list", "     Pumps on\t\t", "SaveDisabled Var list",
                                       "     OLD\t1/1/2020\t00:00:00",
                                       QString::fromLatin1("     D\xE9" "bit\x80\t05/07/2026\t12:00:00"),
                                       "     LEVEL\t\t"}));
    EXPECT_TRUE(form->isVisible());
    // Rows 3 and 7 come back as rows 2 and 3: the gaps close.
    form->LoadOverrideVarList();
    EXPECT_EQ(rowOf(form->StringGrid1, 3), QStringList({"LEVEL", "", ""}));
    EXPECT_EQ(rowOf(form->StringGrid1, 9), QStringList({"", "", ""}));
    // A save that succeeds reports nothing in a box.
    EXPECT_TRUE(boxes.asked.empty());
}

TEST_F(OverridesEditor, AListThatCannotBeCreatedIsReportedAfterItsFirstLogLine)
{
    open();
    form->setCell(form->StringGrid1, 0, 1, QStringLiteral("TAG"));
    form->setCell(form->StringGrid2, 0, 1, QStringLiteral("Pumps on"));
    // The folder is changed after opening, so saving fails for both lists.
    SchedulerDir = QStringLiteral("/proc/");
    form->SaveButtonClick();
    // Each header line is still logged, and each failing list is then reported in its own I/O
    // error box naming its file.
    EXPECT_EQ(logLines(), QStringList({"SaveDisabled Seq list", "SaveDisabled Var list"}));
    ASSERT_EQ(boxes.asked.size(), 2u);
    EXPECT_EQ(boxes.asked[0].message, QStringLiteral("I/O error: /proc/OverridesSeq.lst"));
    EXPECT_EQ(boxes.asked[1].message, QStringLiteral("I/O error: /proc/OverridesVar.lst"));
    // The edits stay for another try.
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->cell(form->StringGrid1, 0, 1), QStringLiteral("TAG"));
    EXPECT_EQ(form->cell(form->StringGrid2, 0, 1), QStringLiteral("Pumps on"));
}

// With both the primary and the standby folders marked valid, each saved list is copied to the
// standby folder with the same bytes and the same modification time.
TEST_F(OverridesEditor, BothListsAreCopiedToTheStandbyFolderWithTheirDates)
{
    ASSERT_TRUE(QDir().mkpath(disk(QStringLiteral("Stby/Kalvo"))));
    PriDir = SchedulerDir;
    StbyDir = QStringLiteral("C:\\Stby\\Kalvo\\");
    PriDirValid = true;
    StbyDirValid = true;
    open();
    form->setCell(form->StringGrid1, 0, 1, QStringLiteral("TAG"));
    form->SaveButtonClick();
    for (const char* name : {"OverridesVar.lst", "OverridesSeq.lst"}) {
        const QString standby = QStringLiteral("Stby/Kalvo/") + QLatin1String(name);
        EXPECT_EQ(readBytes(standby), readBytes(kalvo(name))) << name;
        EXPECT_EQ(QFileInfo(disk(standby)).lastModified(), QFileInfo(disk(kalvo(name))).lastModified()) << name;
    }
}

TEST_F(OverridesEditor, TypedCellsAreSavedAndEnableTheClearButton)
{
    open();
    // The clear button is enabled only while the current row holds an entry: disabled at first,
    // enabled after typing, disabled on the empty row 5, enabled again back on row 2.
    EXPECT_FALSE(form->Buttondeleteline->isEnabled());
    clickCell(form->StringGrid1, 0, 2);
    typeIntoCell(form->StringGrid1, QStringLiteral("FLOW"));
    EXPECT_EQ(form->cell(form->StringGrid1, 0, 2), QStringLiteral("FLOW"));
    EXPECT_TRUE(form->Buttondeleteline->isEnabled());
    clickCell(form->StringGrid1, 0, 5);
    EXPECT_FALSE(form->Buttondeleteline->isEnabled());
    clickCell(form->StringGrid1, 0, 2);
    EXPECT_TRUE(form->Buttondeleteline->isEnabled());
    QTest::mouseClick(form->SaveButton, Qt::LeftButton);
    EXPECT_EQ(readBytes(kalvo("OverridesVar.lst")), crlf({"FLOW\t\t"}));
}

TEST_F(OverridesEditor, TabsBreaksAndUnwritableCharactersPastedIntoACellAreDropped)
{
    open();
    // P is typed and committed, then F2 reopens the editor and the pasted text is added after it.
    clickCell(form->StringGrid1, 0, 1);
    typeIntoCell(form->StringGrid1, QStringLiteral("P"));
    QTest::keyClick(form->StringGrid1, Qt::Key_F2);
    QGuiApplication::clipboard()->setText(QString::fromUtf8("UMP\t1\r\n2Ω\u0096€é😀?"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The tab, CR and LF are dropped along with the characters Windows-1252 lacks, leaving
    // "PUMP12" followed by the euro sign, é and ?.
    EXPECT_EQ(form->cell(form->StringGrid1, 0, 1), QString::fromUtf8("PUMP12€é?"));
    form->SaveVarList();
    EXPECT_EQ(readBytes(kalvo("OverridesVar.lst")), crlf({"PUMP12\x80\xE9?\t\t"}));
}

// Tab and Shift+Tab leave both grids for the window's next and previous
// control, from the grid and from an open cell editor, whose text the cell
// keeps. The clear button before the grid is a stop once the row holds a name.
TEST_F(OverridesEditor, TabAndShiftTabLeaveBothGridsAlsoFromAnOpenCell)
{
    open();
    QWidget* tabBar = form->PageControl1->tabBar();
    const struct {
        int page;
        const char* typed;   // "" leaves the cell closed and gives the key to the grid
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QWidget* reached;
    } cases[] = {
        // The clear button is enabled once the row has an entry.
        {0, "", Qt::Key_Tab, Qt::NoModifier, form->SaveButton},
        {0, "", Qt::Key_Backtab, Qt::ShiftModifier, tabBar},
        {0, "A", Qt::Key_Tab, Qt::NoModifier, form->Buttondeleteline},
        {0, "B", Qt::Key_Backtab, Qt::ShiftModifier, tabBar},
        {1, "", Qt::Key_Tab, Qt::NoModifier, form->SaveButton},
        {1, "", Qt::Key_Backtab, Qt::ShiftModifier, tabBar},
        {1, "C", Qt::Key_Tab, Qt::NoModifier, form->Buttondeleteline},
        {1, "D", Qt::Key_Backtab, Qt::ShiftModifier, tabBar},
    };
    // Each case reloads the lists first, so text typed in an earlier case is gone, and row 2 ends
    // empty or holding only this case's letter.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " typed '" << c.typed << "' key " << c.key);
        QTableWidget* grid = pressInGrid(c.page, 1, c.typed, c.key, c.modifiers);
        // With an empty row the clear button is disabled, so Tab skips it and reaches Save; once
        // the editor has put a letter in the row, the button is enabled and Tab stops on it.
        EXPECT_EQ(QApplication::focusWidget(), c.reached);
        // Leaving the grid must also close any open editor and keep its text in the cell.
        EXPECT_EQ(openCellEditor(grid), nullptr);
        EXPECT_EQ(form->cell(grid, 0, 2), QString::fromLatin1(c.typed));
        EXPECT_EQ(form->PageControl1->currentIndex(), c.page);
    }
}

// Tab goes through the controls as they stand on the screen, the pages
// before the row of buttons under them, each showing the focus: the grid
// shows its first cell as current from its first stop.
TEST_F(OverridesEditor, TabVisitsTheControlsInScreenOrderAndEachShowsTheFocus)
{
    // A row with a tag makes the clear button enabled, so it becomes a stop in the walk.
    writeBytes(kalvo("OverridesVar.lst"), "PUMP1\t01/07/2026\t08:00:00\r\n");
    open();
    expectTabOrder({{"pages", form->PageControl1->tabBar()},
                    {"tag grid", form->StringGrid1},
                    {"Clear", form->Buttondeleteline},
                    {"Save", form->SaveButton},
                    {"Close", form->Button1}});
    // The first stop on the grid makes its first cell current.
    EXPECT_EQ(form->StringGrid1->currentRow(), 0);
    EXPECT_EQ(form->StringGrid1->currentColumn(), 0);
}

// Ctrl+Tab and Ctrl+Page Down choose the next page, Ctrl+Shift+Tab and Ctrl+Page
// Up the previous one, from the grids and their open cell editors; the focus
// goes to the grid of the page chosen.
TEST_F(OverridesEditor, CtrlTabAndCtrlPageKeysSwitchPagesFromTheGridsAndTheirEditors)
{
    open();
    const struct {
        int from;
        const char* typed;   // "" leaves the cell closed and gives the key to the grid
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {0, "", Qt::Key_Tab, Qt::ControlModifier},
        {0, "", Qt::Key_PageDown, Qt::ControlModifier},
        {1, "", Qt::Key_PageUp, Qt::ControlModifier},
        {1, "", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
        {1, "", Qt::Key_PageDown, Qt::ControlModifier},
        {0, "E", Qt::Key_Tab, Qt::ControlModifier},
        {0, "F", Qt::Key_PageDown, Qt::ControlModifier},
        {1, "G", Qt::Key_PageUp, Qt::ControlModifier},
        {1, "H", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
    };
    // Each case starts on model row 2, which is 1-based row 3; the key must move to the other
    // page, focus its grid, keep any typed letter, and leave the current row unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.from << " typed '" << c.typed << "' key " << c.key);
        QTableWidget* grid = pressInGrid(c.from, 2, c.typed, c.key, c.modifiers);
        QTableWidget* other = c.from == 0 ? form->StringGrid2 : form->StringGrid1;
        EXPECT_EQ(form->PageControl1->currentIndex(), 1 - c.from);
        EXPECT_EQ(QApplication::focusWidget(), other);
        EXPECT_EQ(form->cell(grid, 0, 3), QString::fromLatin1(c.typed));
        EXPECT_EQ(grid->currentRow(), 2);
    }
}

// However far down the grids were left, the next opening shows the entries
// from the first row.
TEST_F(OverridesEditor, EachOpeningShowsTheListsFromTheirFirstRows)
{
    writeBytes(kalvo("OverridesVar.lst"), crlf({"A\t1/1/2027\t01:00:00", "B\t2/1/2027\t02:00:00"}));
    writeBytes(kalvo("OverridesSeq.lst"), crlf({"Pumps on\t1/1/2027\t01:00:00", "Valves\t\t"}));
    open();
    for (int page : {0, 1}) {
        form->PageControl1->setCurrentIndex(page);
        QTableWidget* grid = page == 0 ? form->StringGrid1 : form->StringGrid2;
        // A click on row 150 scrolls the grid well down, which the check on the top row confirms.
        clickCell(grid, 1, 150);
        ASSERT_GT(grid->rowAt(0), 100);
    }
    form->reject();
    // Each reopening reloads the lists and must show the first rows again, with row 2 also fully
    // in view; the pages are checked in reverse order.
    for (int page : {1, 0}) {
        SCOPED_TRACE(page);
        open();
        form->PageControl1->setCurrentIndex(page);
        QTableWidget* grid = page == 0 ? form->StringGrid1 : form->StringGrid2;
        EXPECT_EQ(grid->rowAt(0), 0);
        EXPECT_EQ(grid->item(0, 0)->text(), page == 0 ? QStringLiteral("A") : QStringLiteral("Pumps on"));
        EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualItemRect(grid->item(1, 0))));
        form->reject();
    }
}

TEST_F(OverridesEditor, ClearButtonEmptiesTheCurrentRowOfTheActivePage)
{
    writeBytes(kalvo("OverridesVar.lst"), crlf({"A\t1/1/2027\t01:00:00", "B\t2/1/2027\t02:00:00"}));
    writeBytes(kalvo("OverridesSeq.lst"), crlf({"Pumps on\t1/1/2027\t01:00:00", "Valves\t\t"}));
    open();
    // Clearing empties only the current row of the page shown; row 2 and the other page are left
    // as they were.
    clickCell(form->StringGrid1, 1, 1);
    ASSERT_TRUE(form->Buttondeleteline->isEnabled());
    QTest::mouseClick(form->Buttondeleteline, Qt::LeftButton);
    EXPECT_EQ(rowOf(form->StringGrid1, 1), QStringList({"", "", ""}));
    EXPECT_EQ(rowOf(form->StringGrid1, 2), QStringList({"B", "2/1/2027", "02:00:00"}));

    form->PageControl1->setCurrentIndex(1);
    EXPECT_TRUE(form->Buttondeleteline->isEnabled());   // the page's current row 1 holds a program
    clickCell(form->StringGrid2, 2, 2);
    QTest::mouseClick(form->Buttondeleteline, Qt::LeftButton);
    EXPECT_EQ(rowOf(form->StringGrid2, 2), QStringList({"", "", ""}));
    EXPECT_EQ(rowOf(form->StringGrid2, 1), QStringList({"Pumps on", "1/1/2027", "01:00:00"}));
    EXPECT_EQ(rowOf(form->StringGrid1, 2), QStringList({"B", "2/1/2027", "02:00:00"}));
}

TEST_F(OverridesEditor, TagDoubleClickTakesThePickedTagsName)
{
    ASSERT_TRUE(demogen::writeVariableTable(QStringLiteral("C:\\Plant\\VARIABLE.DBF"),
                                            {{"PUMP_1", "", "", "DIGITAL", ""}, {"LEVEL_2", "", "", "REAL", ""}}));
    includeOnlyTheProject();
    FillIncludeCombo();
    // The picker waits on the clock while it opens.
    QTimer ticker;
    // Each pass of the event loop moves the test clock on by 20, so the picker's wait on the clock
    // ends.
    QObject::connect(&ticker, &QTimer::timeout, [this] { clock.advance(20); });
    ticker.start(0);
    writeBytes(kalvo("OverridesVar.lst"), crlf({"OLD\t1/1/2027\t01:00:00"}));
    open();
    const auto answerTagPicker = [](int row) {
        // The handler waits until the picker is the active modal window, so it answers from inside
        // the picker's modal loop; a negative row answers Cancel.
        whenReady([] { return SearchTagForm->isVisible() && QApplication::activeModalWidget() == SearchTagForm; },
                  [row] {
                      if (row < 0) {
                          SearchTagForm->reject();
                          return;
                      }
                      QTableView* grid = SearchTagForm->DBGrid1;
                      grid->setCurrentIndex(grid->model()->index(row, 0));
                      SearchTagForm->OKButton->click();
                  });
    };
    // Row 1 of the picker gives LEVEL_2, which replaces the old name and keeps the row's date and
    // time; Cancel leaves the row as it was; picking on the empty row 4 fills only the name.
    answerTagPicker(1);
    doubleClickCell(form->StringGrid1, 0, 1);
    EXPECT_EQ(SearchTagForm->windowTitle(), FRM_SELECT_TAG_TITEL);
    EXPECT_EQ(rowOf(form->StringGrid1, 1), QStringList({"LEVEL_2", "1/1/2027", "01:00:00"}));
    answerTagPicker(-1);
    doubleClickCell(form->StringGrid1, 0, 1);
    EXPECT_EQ(rowOf(form->StringGrid1, 1), QStringList({"LEVEL_2", "1/1/2027", "01:00:00"}));
    answerTagPicker(0);
    doubleClickCell(form->StringGrid1, 0, 4);
    EXPECT_EQ(rowOf(form->StringGrid1, 4), QStringList({"PUMP_1", "", ""}));
}

TEST_F(OverridesEditor, ProgramDoubleClickPicksClearsOrKeeps)
{
    writeBytes(kalvo("OverridesSeq.lst"), crlf({"Valves\t1/1/2027\t01:00:00"}));
    open();
    form->PageControl1->setCurrentIndex(1);
    // A picked program fills the name of an empty row, Cancel keeps the row, and the MSG_NONE
    // entry clears the whole row, date and time included.
    answerProgramPicker(QStringLiteral("Pumps on"));
    doubleClickCell(form->StringGrid2, 0, 2);
    EXPECT_EQ(rowOf(form->StringGrid2, 2), QStringList({"Pumps on", "", ""}));
    answerProgramPicker(QString());
    doubleClickCell(form->StringGrid2, 0, 1);
    EXPECT_EQ(rowOf(form->StringGrid2, 1), QStringList({"Valves", "1/1/2027", "01:00:00"}));
    answerProgramPicker(MSG_NONE);
    doubleClickCell(form->StringGrid2, 0, 1);
    EXPECT_EQ(rowOf(form->StringGrid2, 1), QStringList({"", "", ""}));
}

TEST_F(OverridesEditor, WithoutProgramsThePickerSaysSo)
{
    // With no programs, the double click reports MSG_NOPRGDEFINED and opens no picker, so the row
    // stays empty.
    TimeSchedulerForm->liblist1.clear();
    open();
    form->PageControl1->setCurrentIndex(1);
    doubleClickCell(form->StringGrid2, 0, 1);
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(boxes.asked[0].message, MSG_NOPRGDEFINED);
    EXPECT_EQ(rowOf(form->StringGrid2, 1), QStringList({"", "", ""}));
}

TEST_F(OverridesEditor, TheDateFlowFillsTheRowWhicheverButtonClosesThePicker)
{
    const seams::TestLocale locale(QStringLiteral("dd/MM/yyyy"), QStringLiteral("HH:mm:ss"));
    writeBytes(kalvo("OverridesVar.lst"), crlf({"A\t24/12/2026\t18:30:00", "B\tsoon\t01:02:03"}));
    open();
    // A readable date: the picker shows the row's date and time.
    answerDatePicker(QDate(2026, 12, 25), QStringLiteral("07:00:00"), true);
    doubleClickCell(form->StringGrid1, 1, 1);
    EXPECT_EQ(shownDate, QDate(2026, 12, 24));
    EXPECT_EQ(shownTime, QStringLiteral("18:30:00"));
    EXPECT_EQ(rowOf(form->StringGrid1, 1), QStringList({"A", "25/12/2026", "07:00:00"}));
    // An unreadable date keeps what the picker last had; Cancel still fills the row.
    answerDatePicker(std::nullopt, QString(), false);
    doubleClickCell(form->StringGrid1, 2, 2);
    EXPECT_EQ(shownDate, QDate(2026, 12, 25));
    EXPECT_EQ(shownTime, QStringLiteral("07:00:00"));
    EXPECT_EQ(rowOf(form->StringGrid1, 2), QStringList({"B", "25/12/2026", "07:00:00"}));
    // An empty row on the program page.
    form->PageControl1->setCurrentIndex(1);
    answerDatePicker(std::nullopt, QString(), false);
    doubleClickCell(form->StringGrid2, 1, 4);
    EXPECT_EQ(rowOf(form->StringGrid2, 4), QStringList({"", "25/12/2026", "07:00:00"}));
    EXPECT_TRUE(boxes.asked.empty());
}

TEST_F(OverridesEditor, ADoubleClickOnTheCurrentCellOpensNoEditorThatWritesTheOldDateBack)
{
    const seams::TestLocale locale(QStringLiteral("dd/MM/yyyy"), QStringLiteral("HH:mm:ss"));
    writeBytes(kalvo("OverridesVar.lst"), crlf({"A\t24/12/2026\t18:30:00"}));
    open();
    // The double-click interval is shortened and restored at the end, so the pick, answered 150 ms
    // later, takes longer than the interval.
    const int interval = QApplication::doubleClickInterval();
    QApplication::setDoubleClickInterval(50);
    clickCell(form->StringGrid1, 1, 1);
    // The user takes longer than the double-click interval to pick.
    QTimer::singleShot(150, [] {
        ASSERT_TRUE(DateTimePickForm->isVisible());
        DateTimePickForm->MonthCalendar1->setSelectedDate(QDate(2026, 12, 31));
        DateTimePickForm->accept();
    });
    doubleClickCell(form->StringGrid1, 1, 1);   // its first click falls on the current cell
    QTest::qWait(100);
    // A click on another cell would commit any editor the double click had opened; the row keeps
    // the picked date, so none wrote the old date back.
    clickCell(form->StringGrid1, 0, 3);
    QApplication::setDoubleClickInterval(interval);
    EXPECT_EQ(rowOf(form->StringGrid1, 1), QStringList({"A", "31/12/2026", "18:30:00"}));
}

TEST_F(OverridesEditor, ARealDoubleClickOnTheSelectedCellLeavesNoCellEditorBehindThePicker)
{
    const seams::TestLocale locale(QStringLiteral("dd/MM/yyyy"), QStringLiteral("HH:mm:ss"));
    writeBytes(kalvo("OverridesVar.lst"), crlf({"A\t24/12/2026\t18:30:00"}));
    open();
    QTableWidget* grid = form->StringGrid1;
    clickCell(grid, 1, 1);
    ASSERT_TRUE(grid->selectionModel()->isSelected(grid->currentIndex()));
    const int interval = QApplication::doubleClickInterval();
    // A 10 ms interval with a 40 ms pick makes the pick outlast the double click, as in the test
    // above.
    QApplication::setDoubleClickInterval(10);
    whenReady([] { return DateTimePickForm->isVisible(); }, [] {
        // The user takes longer than the double-click interval to pick.
        QTest::qWait(40);
        DateTimePickForm->MonthCalendar1->setSelectedDate(QDate(2026, 12, 31));
        QTest::mouseClick(DateTimePickForm->Button1, Qt::LeftButton);
    });
    // Press, release, press with the double click, release, as the platform
    // delivers them to the window.
    QTest::mouseDClick(form->windowHandle(), Qt::LeftButton, {},
                       grid->viewport()->mapTo(form, cellCentre(grid, 1, 1)));
    QTest::qWait(40);
    QApplication::setDoubleClickInterval(interval);
    EXPECT_FALSE(DateTimePickForm->isVisible());
    EXPECT_EQ(openCellEditor(grid), nullptr);
    clickCell(grid, 0, 3);
    EXPECT_EQ(rowOf(grid, 1), QStringList({"A", "31/12/2026", "18:30:00"}));
}

// The clock is moved after opening, yet the empty row gets the date and time the fixture started
// with, in the short date format.
TEST_F(OverridesEditor, TheFirstPickOnAnEmptyRowOffersTheStartTime)
{
    open();
    clock.setNow(QDateTime(QDate(2026, 7, 4), QTime(23, 0)));
    answerDatePicker(std::nullopt, QString(), false);
    doubleClickCell(form->StringGrid1, 2, 1);
    EXPECT_EQ(rowOf(form->StringGrid1, 1), QStringList({"", seams::formatShortDate(QDate(2026, 7, 3)), "09:05:07"}));
    EXPECT_EQ(DateTimePickForm->windowTitle(), FRM_DATETIME);
    EXPECT_TRUE(DateTimePickForm->MonthCalendar1->verticalHeaderFormat() == QCalendarWidget::ISOWeekNumbers);
    EXPECT_EQ(DateTimePickForm->DateTimePicker1->EditType(), etTime);
    EXPECT_TRUE(DateTimePickForm->DateTimePicker1->TimeSeconds());
}

TEST_F(OverridesEditor, DatesAreWrittenInTheShortDateFormatAndReadBackToTheSameDate)
{
    // Dates are written in each locale's short date format; with two-digit years, 30 and 75 read
    // back in the 2000s and 76 in the 1900s.
    const struct {
        const char* format;
        QDate date;
        const char* text;
    } cases[] = {
        {"dd/MM/yyyy", QDate(2026, 7, 9), "09/07/2026"},
        {"M/d/yy", QDate(2026, 7, 9), "7/9/26"},
        {"M/d/yy", QDate(2030, 1, 2), "1/2/30"},
        {"M/d/yy", QDate(2075, 12, 31), "12/31/75"},
        {"M/d/yy", QDate(1976, 1, 1), "1/1/76"},
    };
    open();
    for (const auto& c : cases) {
        const seams::TestLocale locale(QLatin1String(c.format), QStringLiteral("HH:mm:ss"));
        answerDatePicker(c.date, QStringLiteral("10:00:00"), true);
        doubleClickCell(form->StringGrid1, 1, 1);
        EXPECT_EQ(form->cell(form->StringGrid1, 1, 1), QLatin1String(c.text)) << c.format;
        form->setCell(form->StringGrid1, 0, 1, QStringLiteral("T"));
        form->SaveVarList();
        EXPECT_EQ(readBytes(kalvo("OverridesVar.lst")), crlf({QByteArray("T\t") + c.text + "\t10:00:00"}));
        form->LoadOverrideVarList();
        // The calendar is reset first, so the date the picker shows can only come from the saved
        // text read back.
        DateTimePickForm->MonthCalendar1->setSelectedDate(QDate(2000, 1, 1));
        answerDatePicker(std::nullopt, QString(), false);
        doubleClickCell(form->StringGrid1, 1, 1);
        EXPECT_EQ(shownDate, c.date) << c.text;
    }
}

TEST_F(OverridesEditor, ReadOnlyModeShowsTheListsOnly)
{
    writeBytes(kalvo("OverridesVar.lst"), crlf({"A\t1/1/2027\t01:00:00"}));
    // Read-only mode hides the save and clear buttons and turns off editing in both grids; typing
    // and double clicks change no cell and open no picker.
    ReadOnlyMode = true;
    open();
    EXPECT_FALSE(form->SaveButton->isVisible());
    EXPECT_FALSE(form->Buttondeleteline->isVisible());
    EXPECT_EQ(form->StringGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(form->StringGrid2->editTriggers(), QAbstractItemView::NoEditTriggers);
    clickCell(form->StringGrid1, 0, 1);
    typeIntoCell(form->StringGrid1, QStringLiteral("X"));
    doubleClickCell(form->StringGrid1, 1, 1);
    form->PageControl1->setCurrentIndex(1);
    doubleClickCell(form->StringGrid2, 0, 1);
    // Several passes let any queued double-click handler run before the checks.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(DateTimePickForm && DateTimePickForm->isVisible());
    EXPECT_FALSE(PrglistForm->isVisible());
    EXPECT_EQ(rowOf(form->StringGrid1, 1), QStringList({"A", "1/1/2027", "01:00:00"}));
    EXPECT_EQ(rowOf(form->StringGrid2, 1), QStringList({"", "", ""}));
}

TEST_F(OverridesEditor, TheMainWindowLoadsBothListsBeforeShowingTheEditor)
{
    writeBytes(kalvo("OverridesVar.lst"), crlf({"FRESH\t\t"}));
    // Unsaved cells are set before the main window opens the editor; its handler reloads both
    // lists, so the tag grid shows the file's entry and the program grid, with no file, is empty.
    form->setCell(form->StringGrid1, 0, 1, QStringLiteral("unsaved"));
    form->setCell(form->StringGrid2, 0, 4, QStringLiteral("unsaved"));
    QStringList shown;
    whenReady([this] { return form->isVisible(); }, [this, &shown] {
        shown = {form->cell(form->StringGrid1, 0, 1), form->cell(form->StringGrid2, 0, 4)};
        form->reject();
    });
    TimeSchedulerForm->Drogation1Click();
    EXPECT_EQ(shown, QStringList({"FRESH", ""}));
}

} // namespace
