/*
 * Tests the day editor window through a fixture: its layout, the program picker opened by
 * double-click, the add button or the keyboard, Save and Save as onto task files, the save
 * question asked by each way of closing, writes that fail, read-only mode and the delayed print
 * preview. Each test starts from SetUp, which shows the editor scrolled to 08:00. Dialogs are
 * answered through whenReady. It is armed before the step that opens a dialog, with a predicate
 * for when that dialog is up and the action that answers it. Results are read from the fixture's
 * row data, the grid model, files on disk and the boxes recorder of messages and questions.
 */
#include "day_editor_fixture.h"
#include "MainWindow.h"

#include "DayEditor.h"
#include "DayPrintPreview.h"
#include "DayReport.h"
#include "FileAndTextHelpers.h"
#include "ProgramPicker.h"
#include "TargetDayPicker.h"
#include "TimeEdit.h"
#include "tab_walk.h"

#include <Report.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Fixture for every test below: it shows the loaded day's editor and adds helpers that answer the
// program picker and the target-day picker and check which grid rows are in view.
class DayEditor : public DayEditorFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first, and editor is taken from PrgEditForm only after it.
        DayEditorFixture::SetUp();
        editor = PrgEditForm;
        // The loaded day has Alpha at 08:00, so this row is put at the top where tests that use
        // the shown rows can reach it.
        editor->showRowAtTop(TimeToRow(QStringLiteral("08:00")));
        editor->show();
        // Clicks later aim at visualRect positions, which only mean something once the window is
        // on screen; the ASSERT ends the test here if it never is.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    }

    // Double-clicks the grid row of that time and answers the program picker:
    // the entry (0 = MSG_NONE) and start time, or Cancel for a negative entry.
    void pickAt(const QString& rowTime, int entry, const QString& time)
    {
        // Scrolling the row to the top first keeps its cell inside the viewport, so the clicks
        // below land on it rather than on a rect outside the view.
        editor->showRowAtTop(TimeToRow(rowTime));
        // The answer is armed before the double-click that opens the picker, and it runs only once
        // the picker is the active window.
        whenReady([] { return PrglistForm && PrglistForm->isActiveWindow(); }, [entry, time] {
            if (entry < 0) {
                PrglistForm->Button2->click();
                return;
            }
            // Row 0 of the picker list is MSG_NONE, and rows 1 and 2 are Alpha and Beta in the
            // fixture's program list.
            PrglistForm->ComboBox1->setCurrentRow(entry);
            PrglistForm->TimeEdit->setText(time);
            PrglistForm->Button1->click();
        });
        QTableView* grid = editor->PrgEditStringGrid;
        // TimeToRow values are used one higher than model rows, so the cell is at model row
        // TimeToRow(rowTime) - 1; for example, 08:01 gives the model row just under 08:00's.
        // Column 1 holds the task title.
        const QRect cell = grid->visualRect(grid->model()->index(TimeToRow(rowTime) - 1, 1));
        // A widget's double-click comes after a click: press, release, double-click, release.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Answers the target-day picker with an entry (-1: none selected), or Cancel.
    void answerTargetDay(int entry, bool ok, QString* prompt = nullptr)
    {
        // This waits for plain visibility rather than for the active window as pickAt does; the
        // prompt is read before any choice is made.
        whenReady([] { return EnregsousForm && EnregsousForm->isVisible(); }, [entry, ok, prompt] {
            if (prompt)
                *prompt = EnregsousForm->Label1->text();
            // QComboBox takes -1 as no current item, which is the "none selected" answer.
            EnregsousForm->ComboBox1->setCurrentIndex(entry);
            (ok ? EnregsousForm->Button1 : EnregsousForm->Button2)->click();
        });
    }

    // A row counts as shown when the centre of its first cell lies inside the viewport; a row
    // scrolled away has its rect outside.
    bool rowShown(int row) const
    {
        QTableView* grid = editor->PrgEditStringGrid;
        const QRect rect = grid->visualRect(grid->model()->index(row - 1, 0));
        return grid->viewport()->rect().contains(rect.center());
    }

    // Caption expected on the save question: the save button's text constant put through
    // StripAmpersands.
    QString saveCaption() const { return StripAmpersands(FRM_PRG_BTN_SAVE); }

    // Set in SetUp, so it is valid in every test.
    TPrgEditForm* editor = nullptr;
};

TEST_F(DayEditor, ShowsTheDesignedWindowOverTheLoadedDay)
{
    // A fixed window size of 456 by 431 and one grid row per minute, 24 × 60 = 1440.
    EXPECT_EQ(editor->size(), QSize(456, 431));
    EXPECT_FALSE(editor->PrgEditStringGrid->isHidden());
    EXPECT_EQ(editor->Label2->text(), FRM_PROG + QStringLiteral(": Vendredi"));
    const QAbstractItemModel* grid = editor->PrgEditStringGrid->model();
    EXPECT_EQ(grid->rowCount(), 1440);
    EXPECT_EQ(grid->headerData(1, Qt::Horizontal).toString(), FRM_TASKGRID2);
    EXPECT_EQ(grid->index(TimeToRow(QStringLiteral("08:00")) - 1, 1).data().toString(), QStringLiteral("Alpha"));
    EXPECT_EQ(editor->PrgEditStringGrid->columnWidth(1), 341);
    EXPECT_EQ(editor->Annuler->text(), FRM_BTN_CLOSE);
    // Being the default button, Close is what Enter triggers in the grid, as the closing tests
    // rely on.
    EXPECT_TRUE(editor->Annuler->isDefault());
    EXPECT_EQ(editor->ButtonSave->text(), MENU_PROJECT_3);
    EXPECT_EQ(editor->ButtonSaveAs->text(), MENU_PROJECT_4);
    EXPECT_EQ(editor->AddButton->text(), FRM_PROGR_SELECT);
    // The preview timer is idle until the print button starts it, with a 500 ms interval.
    EXPECT_FALSE(editor->TimerPreview->isActive());
    EXPECT_EQ(editor->TimerPreview->interval(), 500);
}

TEST_F(DayEditor, DoubleClickPicksAddsReplacesAndRemovesTasks)
{
    // Each case double-clicks the 08:00 row of the freshly reloaded day, which has only Alpha at
    // 08:00, and gives the row titles and the current row expected afterwards.
    const struct {
        const char* name;
        int entry;              // 0 MSG_NONE, 1 Alpha, 2 Beta, -1 Cancel
        const char* time;       // picked start time
        const char* at0800;     // title of 08:00 afterwards
        const char* at0900;
        const char* current;    // the grid's current row
    } cases[] = {
        {"replace at the same time", 2, "08:00", "Beta", "", "08:00"},
        {"another time adds there", 2, "09:00", "Alpha", "Beta", "09:00"},
        {"none removes the task", 0, "08:00", "", "", "08:00"},
        {"none at another time removes there", 0, "09:00", "Alpha", "", "09:00"},
        {"cancel keeps every row", -1, "09:00", "Alpha", "", "08:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloading the day undoes the previous case's edits, so every case starts from the same
        // rows.
        TimeSchedulerForm->ComboBox1Change();
        DayEditorModified = false;
        // Starting scrolled to midnight means the later rowShown check proves that the editor
        // brought the current row into view.
        editor->showRowAtTop(TimeToRow(QStringLiteral("00:00")));
        pickAt(QStringLiteral("08:00"), c.entry, QString::fromLatin1(c.time));
        // The flag is expected even in the cancel case, so any completed double-click marks the
        // day as modified.
        EXPECT_TRUE(DayEditorModified);
        EXPECT_EQ(row(QStringLiteral("08:00")).title, QString::fromUtf8(c.at0800));
        EXPECT_EQ(row(QStringLiteral("09:00")).title, QString::fromUtf8(c.at0900));
        // Maps an expected title to its program file: empty to empty, Alpha to a.prg, any other
        // title to b.prg.
        const auto fileOf = [](const QString& title) {
            return title.isEmpty() ? QString() : title == QStringLiteral("Alpha") ? QStringLiteral("a.prg")
                                                                                   : QStringLiteral("b.prg");
        };
        for (const QString& time : {QStringLiteral("08:00"), QStringLiteral("09:00")})
            EXPECT_EQ(row(time).fileName, fileOf(row(time).title)) << time.toStdString();
        // The current row follows the picked start time, for example 09:00 in the "another time
        // adds there" case, while Cancel leaves it on the double-clicked 08:00.
        const int current = TimeToRow(QString::fromLatin1(c.current));
        EXPECT_EQ(editor->selectedRow(), current);
        EXPECT_TRUE(rowShown(current));
    }
    // None of the cases may raise a message box.
    EXPECT_TRUE(boxes.asked.empty());
}

// Without a mouse: Tab leaves the grid for the buttons, Space on the add
// button opens the picker for the grid's current row.
TEST_F(DayEditor, KeyboardAloneReachesTheAddButtonAndPicks)
{
    // Key clicks go to the focus widget only in the active window, so the editor is made active
    // first.
    QApplication::setActiveWindow(editor);
    QTableView* grid = editor->PrgEditStringGrid;
    grid->setFocus();
    // The grid opens on 08:00, so one Down moves the current row to 08:01.
    QTest::keyClick(grid, Qt::Key_Down);
    ASSERT_EQ(editor->selectedRow(), TimeToRow(QStringLiteral("08:01")));
    // The loop is bounded at ten presses, and each press must move the focus, so a control that
    // traps Tab fails here instead of ending the loop early.
    for (int i = 0; i < 10 && QApplication::focusWidget() != editor->AddButton; ++i) {
        QWidget* before = QApplication::focusWidget();
        QTest::keyClick(before, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), before);
    }
    ASSERT_EQ(QApplication::focusWidget(), editor->AddButton);
    // End selects the last picker entry, Beta, and Return accepts it.
    whenReady([] { return PrglistForm && PrglistForm->isActiveWindow(); }, [] {
        QTest::keyClick(PrglistForm->ComboBox1, Qt::Key_End);
        QTest::keyClick(PrglistForm->ComboBox1, Qt::Key_Return);
    });
    // Space on the focused button opens the picker for the current row, 08:01, not for the row at
    // the top.
    QTest::keyClick(editor->AddButton, Qt::Key_Space);
    EXPECT_EQ(row(QStringLiteral("08:01")).title, QStringLiteral("Beta"));
    EXPECT_EQ(grid->model()->index(TimeToRow(QStringLiteral("08:01")) - 1, 1).data().toString(), QStringLiteral("Beta"));
}

// Tab goes through the controls as they stand on the screen, the day's grid
// before the row of buttons under it, each showing the focus.
TEST_F(DayEditor, TabVisitsTheControlsInScreenOrderAndEachShowsTheFocus)
{
    QApplication::setActiveWindow(editor);
    // The listed controls must be reached in this order.
    expectTabOrder({{"day grid", editor->PrgEditStringGrid},
                    {"Add", editor->AddButton},
                    {"Save", editor->ButtonSave},
                    {"Save as", editor->ButtonSaveAs},
                    {"print", editor->SpeedButton1},
                    {"Close", editor->Annuler}});
}

TEST_F(DayEditor, AddButtonAndNoProgramDefined)
{
    // The add button runs the same pick.
    editor->showRowAtTop(TimeToRow(QStringLiteral("10:30")));
    // The picker's time field is expected to start at the row just brought to the top, 10:30.
    whenReady([] { return PrglistForm && PrglistForm->isActiveWindow(); }, [] {
        EXPECT_EQ(PrglistForm->TimeEdit->text(), QStringLiteral("10:30"));
        PrglistForm->ComboBox1->setCurrentRow(1);
        PrglistForm->Button1->click();
    });
    editor->AddButton->click();
    EXPECT_EQ(row(QStringLiteral("10:30")).fileName, QStringLiteral("a.prg"));

    // Without any program: the picker's message, the row as it was, the flag set.
    TimeSchedulerForm->ComboBox1Change();
    DayEditorModified = false;
    // With the program list emptied, the picker only shows MSG_NOPRGDEFINED. Its armed answer
    // never applies, so 08:00 keeps Alpha even though the modified flag is set.
    TimeSchedulerForm->liblist1.clear();
    pickAt(QStringLiteral("08:00"), 2, QStringLiteral("08:00"));
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(boxes.asked[0].message, MSG_NOPRGDEFINED);
    EXPECT_EQ(row(QStringLiteral("08:00")).title, QStringLiteral("Alpha"));
    EXPECT_TRUE(DayEditorModified);
    EXPECT_FALSE(PrglistForm && PrglistForm->isVisible());
}

TEST_F(DayEditor, ReadOnlyHidesTheEditingButtonsAndIgnoresDoubleClicks)
{
    // Hiding and showing again applies the read-only flag as the window opens.
    editor->hide();
    ReadOnlyMode = true;
    editor->show();
    EXPECT_TRUE(editor->ButtonSave->isHidden());
    EXPECT_TRUE(editor->ButtonSaveAs->isHidden());
    EXPECT_TRUE(editor->AddButton->isHidden());
    // The handler is called directly, so the check covers the handler itself and not only what the
    // hidden buttons allow.
    editor->PrgEditStringGridDblClick();
    EXPECT_FALSE(DayEditorModified);
    EXPECT_FALSE(PrglistForm && PrglistForm->isVisible());
}

TEST_F(DayEditor, SaveWritesTheDayAndKeepsTheWindowOpen)
{
    // DayEditorRows is indexed by the TimeToRow value itself, unlike the grid model, which uses
    // that value minus one.
    DayEditorRows[std::size_t(TimeToRow(QStringLiteral("06:15")))] = {QStringLiteral("06:15"), QStringLiteral("Beta"),
                                                                       QStringLiteral("b.prg")};
    DayEditorModified = true;
    editor->ButtonSave->click();
    EXPECT_FALSE(DayEditorModified);
    EXPECT_TRUE(editor->isVisible());
    // The file holds one "time<TAB>file" line per filled row with CRLF endings, in time order, so
    // 06:15 comes before 08:00.
    EXPECT_EQ(readBytes(fridayFile), crlf({QStringLiteral("06:15\tb.prg"), QStringLiteral("08:00\ta.prg")}));
    editor->Annuler->click();
    // The save cleared the flag, so closing afterwards asks nothing.
    EXPECT_TRUE(questions().empty());
    EXPECT_FALSE(editor->isVisible());

    // No project open: nothing saved, the flag stays.
    editor->show();
    // Without an open project, the save does nothing and the flag stays set.
    ProjectOpen = false;
    DayEditorModified = true;
    // Removing the file first lets the exists check show that nothing was written.
    QFile::remove(disk(fridayFile));
    editor->ButtonSaveClick();
    EXPECT_TRUE(DayEditorModified);
    EXPECT_FALSE(exists(fridayFile));
}

TEST_F(DayEditor, SaveAsWritesOnlyAnotherDayAndAsksNothingAfterwards)
{
    // Both the primary and the standby directory are set and valid, so a Save as that writes
    // produces the same file in each.
    PriDir = SchedulerDir;
    StbyDir = QStringLiteral("C:\\Standby\\Kalvo\\");
    ASSERT_TRUE(QDir().mkpath(disk(QStringLiteral("Standby/Kalvo"))));
    PriDirValid = true;
    StbyDirValid = true;
    const QByteArray friday = readBytes(fridayFile);
    const QByteArray expected = crlf({QStringLiteral("08:00\ta.prg"), QStringLiteral("10:00\tb.prg")});
    const struct {
        const char* name;
        int entry;
        bool ok;
        const char* written;   // the task file written, or none
    } cases[] = {
        {"onto the day being edited", Friday, true, nullptr},
        {"onto Monday", 1, true, "2Normal.Tsk"},
        {"no entry selected", -1, true, nullptr},
        {"cancelled", 3, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every task file except Friday's own 6Normal.Tsk is removed, so the written list holds
        // only this case's output.
        for (const QString& file : entries(QStringLiteral("Plant/Kalvo"))) {
            if (file != QStringLiteral("6Normal.Tsk") && file.endsWith(QStringLiteral(".Tsk")))
                QFile::remove(disk(QStringLiteral("Plant/Kalvo/") + file));
        }
        // The standby directory is emptied and made again for the same reason.
        QDir(disk(QStringLiteral("Standby/Kalvo"))).removeRecursively();
        QDir().mkpath(disk(QStringLiteral("Standby/Kalvo")));
        editor->show();
        DayEditorRows[std::size_t(TimeToRow(QStringLiteral("10:00")))] = {
            QStringLiteral("10:00"), QStringLiteral("Beta"), QStringLiteral("b.prg")};
        DayEditorModified = true;
        boxes.asked.clear();
        QString prompt;
        answerTargetDay(c.entry, c.ok, &prompt);
        editor->ButtonSaveAs->click();
        // The prompt names the day being edited, not the target day.
        EXPECT_EQ(prompt, MSG_SAVE_AS1 + QStringLiteral(" Vendredi ") + MSG_SAVE_AS2 + QStringLiteral(" :"));
        // The flag is cleared in every case, even cancelled or with no entry selected.
        EXPECT_FALSE(DayEditorModified);
        // Friday's file is unchanged even when Friday itself is the target.
        EXPECT_EQ(readBytes(fridayFile), friday);
        QStringList written = entries(QStringLiteral("Plant/Kalvo")).filter(QStringLiteral(".Tsk"));
        written.removeAll(QStringLiteral("6Normal.Tsk"));
        if (c.written) {
            const QString name = QString::fromLatin1(c.written);
            EXPECT_EQ(written, QStringList{name});
            EXPECT_EQ(readBytes(QStringLiteral("Plant/Kalvo/") + name), expected);
            EXPECT_EQ(readBytes(QStringLiteral("Standby/Kalvo/") + name), expected);
        } else {
            EXPECT_TRUE(written.isEmpty()) << written.join(u' ').toStdString();
        }
        editor->Annuler->click();
        // The flag was cleared, so closing after Save as asks nothing.
        EXPECT_TRUE(questions().empty());
    }
}

TEST_F(DayEditor, EveryWayOfClosingAsksOnceAndReloadsTheTaskList)
{
    // Each way of closing is run twice, once answering yes to the save question and once no.
    const struct {
        const char* name;
        std::function<void(TPrgEditForm*)> close;
    } ways[] = {
        {"close button", [](TPrgEditForm* e) { e->Annuler->click(); }},
        {"Esc", [](TPrgEditForm* e) { QTest::keyClick(e->PrgEditStringGrid, Qt::Key_Escape); }},
        {"Enter", [](TPrgEditForm* e) { QTest::keyClick(e->PrgEditStringGrid, Qt::Key_Return); }},
        {"close box", [](TPrgEditForm* e) { e->close(); }},
    };
    const QByteArray original = readBytes(fridayFile);
    for (const auto& way : ways) {
        for (const bool yes : {true, false}) {
            SCOPED_TRACE(std::string(way.name) + (yes ? " yes" : " no"));
            // Friday's file is restored and reloaded each round, so a yes from the round before
            // does not carry over.
            writeBytes(fridayFile, original);
            TimeSchedulerForm->ComboBox1Change();
            editor->show();
            editor->PrgEditStringGrid->setFocus();
            DayEditorRows[std::size_t(TimeToRow(QStringLiteral("12:00")))] = {
                QStringLiteral("12:00"), QStringLiteral("Beta"), QStringLiteral("b.prg")};
            DayEditorModified = true;
            ::ClearTaskGrid();
            boxes.asked.clear();
            // One yes/no answer is queued; a second question would find none and fail the count
            // below.
            boxes.yesNoAnswers = {yes};
            way.close(editor);
            EXPECT_FALSE(editor->isVisible());
            const auto asked = questions();
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].caption, saveCaption());
            EXPECT_EQ(asked[0].message, saveCaption() + QStringLiteral(": Vendredi ?"));
            EXPECT_FALSE(DayEditorModified);
            // Row 1 of the task list is the file's 08:00 Alpha. Row 2 shows the 12:00 Beta only
            // when the answer saved it.
            EXPECT_EQ(TaskGridRows[1].title, QStringLiteral("Alpha"));
            EXPECT_EQ(TaskGridRows[2].title, yes ? QStringLiteral("Beta") : QString());
        }
    }
    // Unmodified: no question, the task list still reloaded.
    editor->show();
    ::ClearTaskGrid();
    boxes.asked.clear();
    // Unmodified, the close asks nothing, yet the task list is still reloaded.
    editor->close();
    EXPECT_TRUE(questions().empty());
    EXPECT_EQ(TaskGridRows[1].title, QStringLiteral("Alpha"));
}

// A save that cannot be written is reported: the editor keeps its edits and
// its modified state, and a close that asked for the save leaves it open.
TEST_F(DayEditor, ASaveThatCannotBeWrittenKeepsTheWindowAndItsEdits)
{
    const QString monday = QStringLiteral("Plant/Kalvo/2Normal.Tsk");
    writeBytes(monday, "old\r\n");
    for (const QString& file : {fridayFile, monday})
        ASSERT_TRUE(QFile::setPermissions(disk(file), QFile::ReadOwner));
    const QByteArray friday = readBytes(fridayFile);
    const auto click = [](QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); };
    const struct {
        const char* way;
        std::function<void()> act;
        const char* file;   // the file the box names
        bool asks;
    } ways[] = {
        {"save button", [&] { click(editor->ButtonSave); }, "6Normal.Tsk", false},
        {"save as onto Monday", [&] { answerTargetDay(1, true); click(editor->ButtonSaveAs); }, "2Normal.Tsk", false},
        {"close button", [&] { click(editor->Annuler); }, "6Normal.Tsk", true},
        {"Esc", [&] { QTest::keyClick(editor->PrgEditStringGrid, Qt::Key_Escape); }, "6Normal.Tsk", true},
        {"close box", [&] { editor->close(); }, "6Normal.Tsk", true},
        {"print button", [&] { click(editor->SpeedButton1); }, "6Normal.Tsk", true},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        DayEditorRows[std::size_t(TimeToRow(QStringLiteral("12:00")))] = {
            QStringLiteral("12:00"), QStringLiteral("Beta"), QStringLiteral("b.prg")};
        DayEditorModified = true;
        boxes.asked.clear();
        boxes.yesNoAnswers = {true};
        w.act();
        // Ways that close or print ask the save question before the error box, so two boxes; the
        // save buttons give only the error.
        ASSERT_EQ(boxes.asked.size(), w.asks ? 2u : 1u);
        EXPECT_EQ(boxes.asked.back().kind, AskedBox::Message);
        // The error names the target file's Windows path under C:\Plant\Kalvo.
        EXPECT_EQ(boxes.asked.back().message, QStringLiteral("I/O error: C:\\Plant\\Kalvo\\") + s(w.file));
        EXPECT_TRUE(editor->isVisible());
        EXPECT_TRUE(DayEditorModified);
        EXPECT_EQ(row(QStringLiteral("12:00")).title, QStringLiteral("Beta"));
        // A failed save before printing leaves the preview timer idle.
        EXPECT_FALSE(editor->TimerPreview->isActive());
        EXPECT_EQ(readBytes(fridayFile), friday);
        EXPECT_EQ(readBytes(monday), QByteArray("old\r\n"));
    }
    // Declined, the close goes on and the edits go.
    boxes.yesNoAnswers = {false};
    click(editor->Annuler);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(DayEditorModified);
    EXPECT_TRUE(row(QStringLiteral("12:00")).title.isEmpty());
}

// A day outside the day list has no file: its save writes nothing, which is
// no failure, so the save and the close go through without a box.
TEST_F(DayEditor, ADayWithoutAFileClosesAfterItsSaveWithoutABox)
{
    const QByteArray friday = readBytes(fridayFile);
    const auto click = [](QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); };
    const struct {
        const char* way;
        std::function<void()> act;
        bool closes;
    } ways[] = {
        {"save button", [&] { click(editor->ButtonSave); }, false},
        {"close box", [&] { editor->close(); }, true},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        editor->show();
        // One past the last index of DayListItems selects a day with no file.
        SelectedDay = int(DayListItems.size());
        DayEditorRows[std::size_t(TimeToRow(QStringLiteral("12:00")))] = {
            QStringLiteral("12:00"), QStringLiteral("Beta"), QStringLiteral("b.prg")};
        DayEditorModified = true;
        boxes.asked.clear();
        boxes.yesNoAnswers = {true};
        w.act();
        EXPECT_EQ(editor->isVisible(), !w.closes);
        EXPECT_FALSE(DayEditorModified);
        // Only the close box asks the save question. Neither way shows an error, since writing
        // nothing counts as success.
        EXPECT_EQ(questions().size(), w.closes ? 1u : 0u);
        EXPECT_EQ(boxes.asked.size(), questions().size());
        EXPECT_EQ(readBytes(fridayFile), friday);
        // Friday is selected again so the next way starts from the usual day.
        SelectedDay = Friday;
    }
}

TEST_F(DayEditor, OpensWithTheFocusInItsGridOnTheRowItWasOpenedFor)
{
    editor->hide();
    // Focus is left on Close while hidden, so the test shows that opening moves it to the grid.
    editor->Annuler->setFocus();   // where an earlier opening may have left it
    // Selecting the main grid's first row makes the editor open at 08:00.
    TimeSchedulerForm->StringGrid1->setCurrentIndex(TimeSchedulerForm->StringGrid1->model()->index(0, 0));
    QWidget* focus = nullptr;
    int opened = 0;
    int afterDown = 0;
    // The window's focus widget takes the keys once the window is active.
    whenReady([this] { return editor->isVisible(); }, [&] {
        focus = editor->focusWidget();
        opened = editor->selectedRow();
        QTest::keyClick(editor->focusWidget(), Qt::Key_Down);
        afterDown = editor->selectedRow();
        // The grid does not use Return itself, so it reaches the default Close button, which
        // closes without a question because nothing changed.
        QTest::keyClick(editor->focusWidget(), Qt::Key_Return);   // the default button closes
    });
    // This click opens the editor; the armed action runs while it is shown.
    TimeSchedulerForm->StringGrid1Click();
    EXPECT_EQ(focus, editor->PrgEditStringGrid);
    EXPECT_EQ(opened, TimeToRow(QStringLiteral("08:00")));
    EXPECT_EQ(afterDown, opened + 1);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(questions().empty());
}

TEST_F(DayEditor, AfterClosingTheGridShowsTheDaysFileAgain)
{
    const auto click = [](QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); };
    // Each case puts Beta at 12:00, clears 08:00, closes one way and reopens; the grid must show
    // the day's file, with the edits only when the answer saved them.
    const struct {
        const char* name;
        bool answer;   // to the save question, when asked
        std::function<void()> close;
        const char* at1200;   // title of 12:00 in the grid afterwards
    } cases[] = {
        {"Esc, save refused", false, [this] { QTest::keyClick(editor->PrgEditStringGrid, Qt::Key_Escape); }, ""},
        {"close button, saved", true, [&] { click(editor->Annuler); }, "Beta"},
        {"close box, save refused", false, [this] { editor->close(); }, ""},
        {"after Save as", false,
         [&] {
             // Save as onto Monday clears the flag, so the following close asks nothing and
             // Friday's file keeps its rows.
             answerTargetDay(1, true);
             click(editor->ButtonSaveAs);
             click(editor->Annuler);
         },
         ""},
        {"print button, save refused", false, [&] { click(editor->SpeedButton1); }, ""},
    };
    const QByteArray original = readBytes(fridayFile);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(fridayFile, original);
        TimeSchedulerForm->ComboBox1Change();
        editor->show();
        pickAt(QStringLiteral("12:00"), 2, QStringLiteral("12:00"));
        pickAt(QStringLiteral("08:00"), 0, QStringLiteral("08:00"));
        boxes.yesNoAnswers = {c.answer};
        c.close();
        EXPECT_FALSE(editor->isVisible());
        // Stopping the timer keeps a preview from opening during the checks after reopening.
        editor->TimerPreview->stop();
        editor->show();
        const QAbstractItemModel* grid = editor->PrgEditStringGrid->model();
        const auto shown = [grid](const char* time) {
            return grid->index(TimeToRow(QString::fromLatin1(time)) - 1, 1).data().toString();
        };
        EXPECT_EQ(shown("12:00"), QString::fromLatin1(c.at1200));
        // A saved close cleared 08:00 in the file; otherwise the reopened grid shows the original
        // Alpha.
        EXPECT_EQ(shown("08:00"), c.answer ? QString() : QStringLiteral("Alpha"));
        EXPECT_FALSE(DayEditorModified);
        boxes.asked.clear();
        editor->close();
        EXPECT_TRUE(questions().empty());
    }
}

TEST_F(DayEditor, PrintButtonPreviewsHalfASecondAfterClosingUnlessThereAreChanges)
{
    // Unsaved changes: the save question, the window closes, no preview follows.
    DayEditorModified = true;
    // With unsaved changes, the answer no closes the window without a save, and no preview is
    // scheduled.
    boxes.yesNoAnswers = {false};
    editor->SpeedButton1->click();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(questions().size(), 1u);
    EXPECT_FALSE(editor->TimerPreview->isActive());

    // No changes: the window closes and the timer runs.
    for (const bool letItFire : {false, true}) {
        SCOPED_TRACE(letItFire);
        editor->show();
        boxes.asked.clear();
        // PrintMode is reset and any earlier preview hidden, so the checks below show what this
        // click did.
        PrintMode = 0;
        if (TDGPrevForm)
            TDGPrevForm->hide();
        editor->SpeedButton1->click();
        EXPECT_FALSE(editor->isVisible());
        EXPECT_TRUE(boxes.asked.empty());
        ASSERT_TRUE(editor->TimerPreview->isActive());
        EXPECT_EQ(editor->TimerPreview->interval(), 500);
        // The preview either comes from the real 500 ms timer, waited for up to ten seconds, or
        // from calling the timer's slot directly. Both paths must leave the timer stopped.
        if (letItFire)
            EXPECT_TRUE(QTest::qWaitFor([] { return TDGPrevForm && TDGPrevForm->isVisible(); }, 10000));
        else
            editor->TimerPreviewTimer();
        EXPECT_FALSE(editor->TimerPreview->isActive());
        // Previewing sets PrintMode to 3 and titles the preview, the report and its label with the
        // day's name, Vendredi, on a single page.
        EXPECT_EQ(PrintMode, 3);
        ASSERT_TRUE(TDGPrevForm);
        EXPECT_TRUE(TDGPrevForm->isVisible());
        EXPECT_EQ(TDGPrevForm->windowTitle(), QStringLiteral("Vendredi"));
        EXPECT_EQ(PrgPrntListForm->QuickRep->reportTitle(), QStringLiteral("Vendredi"));
        EXPECT_EQ(PrgPrntListForm->PrintLabel->caption, QStringLiteral("Vendredi"));
        EXPECT_EQ(TDGPrevForm->pageCount(), 1);
    }
}

TEST_F(DayEditor, WithoutAPrinterThePrintButtonOnlyTellsSo)
{
    // Runs only where no default printer exists, so that PrinterReady is false.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default printer";
    printing::setPdfOutput(QString());
    EXPECT_FALSE(PrinterReady());
    editor->SpeedButton1->click();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->TimerPreview->isActive());
    // Two identical message boxes appear, each with the printer message and FRM_KALVO_TITEL as
    // caption; the window stays open and no preview is scheduled.
    ASSERT_EQ(boxes.asked.size(), 2u);
    for (const AskedBox& box : boxes.asked) {
        EXPECT_EQ(box.kind, AskedBox::Message);
        EXPECT_EQ(box.message, QStringLiteral("Printer is not correctly installed\ror network printer is not available."));
        EXPECT_EQ(box.caption, FRM_KALVO_TITEL);
    }
}

} // namespace
