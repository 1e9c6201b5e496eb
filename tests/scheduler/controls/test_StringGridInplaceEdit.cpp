/*
 * Tests the grid's in-place editor. The fixture gives 4 rows, a pick list on column 1 (alpha, abc,
 * beta, abd, cab), an ellipsis button on column 2, and a grid shown at (50, 50). edit() opens the
 * editor the way a user does, by clicking the current cell, and clickButton presses the editor's
 * button, which opens or closes the list. The checks cover editor style per column, list size,
 * placement and toggling, picking by click and by drag, incremental search timed by a test clock,
 * the drop-down and ellipsis handlers, the read-only state, Escape, and keys inside a dialog.
 */
#include "GridFixture.h"

#include "clockseam.h"
#include "StringGridInplaceEdit.h"

#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QTest>

namespace {

class ImpGridInplaceEdit : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        grid->setRowCount(4);
        grid->Columns()[1]->setButtonStyle(cbsPicklist);
        grid->Columns()[1]->setPickList({"alpha", "abc", "beta", "abd", "cab"});
        grid->Columns()[2]->setButtonStyle(cbsEllipsis);
        // A fixed spot keeps list placement against the screen predictable;
        // ListOpensAboveWhereTheScreenEnds moves the grid again.
        grid->move(50, 50);
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    }

    // Makes a cell current and opens its editor by a click on the current cell.
    TImpGridInplaceEdit* edit(int col, int row)
    {
        grid->GotoCell(col, row);
        // Rows passed in are 1-based while the model index is 0-based, so row 1 is model row 0.
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, col));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        TImpGridInplaceEdit* editor = grid->InplaceEditor();
        EXPECT_TRUE(editor->isVisible());
        return editor;
    }

    void clickButton(TImpGridInplaceEdit* editor)
    {
        QTest::mouseClick(editor, Qt::LeftButton, {}, editor->ButtonRect().center());
    }
};

} // namespace

TEST_F(ImpGridInplaceEdit, ButtonStyleFollowsTheColumn)
{
    struct Case { int col; TImpGridInplaceEdit::TEditStyle style; bool button; };
    const Case cases[] = {
        {0, TImpGridInplaceEdit::esSimple, false},
        {1, TImpGridInplaceEdit::esPickList, true},
        {2, TImpGridInplaceEdit::esEllipsis, true},
    };
    for (const Case& c : cases) {
        TImpGridInplaceEdit* editor = edit(c.col, 1);
        EXPECT_EQ(editor->EditStyle(), c.style) << c.col;
        // Only the styles with a button have a non-empty button rectangle.
        EXPECT_EQ(!editor->ButtonRect().isEmpty(), c.button) << c.col;
        // The plain style edits over the full width.
        EXPECT_EQ(editor->textMargins().right(), c.button ? editor->ButtonWidth() : 0) << c.col;
    }
}

TEST_F(ImpGridInplaceEdit, PickListSizeAndToggle)
{
    struct Case { QStringList items; uint dropDownRows; int rows; };
    // The list shows min(items, dropDownRows) rows: 3 of 3, 7 of 10, 4 of 6. Its height is rows ×
    // itemHeight + 4, so 3 rows of 16 pixels give 52.
    const Case cases[] = {
        {{"a", "b", "c"}, 7, 3},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, 7, 7},
        {{"1", "2", "3", "4", "5", "6"}, 4, 4},
    };
    for (const Case& c : cases) {
        grid->Columns()[1]->setPickList(c.items);
        grid->Columns()[1]->setDropDownRows(c.dropDownRows);
        grid->setCells(1, 2, "kept");
        TImpGridInplaceEdit* editor = edit(1, 2);
        clickButton(editor);
        TPopupListbox* list = editor->ActiveList();
        ASSERT_TRUE(list);
        EXPECT_TRUE(list->isVisible());
        EXPECT_EQ(list->height(), c.rows * list->itemHeight() + 4);
        EXPECT_GE(list->width(), editor->width());
        // The list opens right under the editor with no row selected; the second click closes it
        // and the cell keeps "kept".
        EXPECT_EQ(list->geometry().top(), editor->mapToGlobal(QPoint(0, 0)).y() + editor->height());
        EXPECT_EQ(list->currentRow(), -1);
        clickButton(editor);
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(grid->Cells(1, 2), "kept");
        // The editor is hidden so that the next case opens it again.
        grid->HideEditor();
    }
}

TEST_F(ImpGridInplaceEdit, ListOpensAboveWhereTheScreenEnds)
{
    const int screenHeight = grid->screen()->geometry().height();
    // Placed near the screen's bottom, the list would run past the screen's end; the assert
    // confirms this, and the list must then end exactly at the editor's top.
    grid->move(50, screenHeight - 120);   // row 3 ends a few pixels above the screen's end
    TImpGridInplaceEdit* editor = edit(1, 3);
    clickButton(editor);
    TPopupListbox* list = editor->ActiveList();
    ASSERT_GT(editor->mapToGlobal(QPoint(0, editor->height())).y() + list->height(), screenHeight);
    EXPECT_EQ(list->geometry().bottom() + 1, editor->mapToGlobal(QPoint(0, 0)).y());
}

TEST_F(ImpGridInplaceEdit, ClickingAnItemWritesItIntoTheCell)
{
    TImpGridInplaceEdit* editor = edit(1, 1);
    clickButton(editor);
    TPopupListbox* list = editor->ActiveList();
    // item(2) of the fixture list is "beta".
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(editor->text(), "beta");
    EXPECT_EQ(grid->Cells(1, 1), "beta");
}

TEST_F(ImpGridInplaceEdit, DragFromTheButtonSelectsAndReleasingOutsideChangesNothing)
{
    struct Case { bool releaseInside; QString expected; };
    // The press on the button opens the list and the pointer moves over item(1), "abc". Releasing
    // there selects it; releasing 40 pixels right of the list leaves "old".
    for (const Case& c : {Case{true, "abc"}, Case{false, "old"}}) {
        grid->setCells(1, 1, "old");
        TImpGridInplaceEdit* editor = edit(1, 1);
        QTest::mousePress(editor, Qt::LeftButton, {}, editor->ButtonRect().center());
        TPopupListbox* list = editor->ActiveList();
        ASSERT_TRUE(list->isVisible());
        const QPoint overItem = list->viewport()->mapToGlobal(list->visualItemRect(list->item(1)).center());
        QTest::mouseMove(editor, editor->mapFromGlobal(overItem));
        const QPoint release = c.releaseInside ? overItem : list->mapToGlobal(QPoint(list->width() + 40, 0));
        QTest::mouseRelease(editor, Qt::LeftButton, {}, editor->mapFromGlobal(release));
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(grid->Cells(1, 1), c.expected);
        grid->HideEditor();
    }
}

TEST_F(ImpGridInplaceEdit, IncrementalSearchRestartsAfterTwoSeconds)
{
    // The clock moves only when advance is called, so each pause between keys is exact.
    seams::TestClock clock(QDateTime(QDate(2026, 3, 1), QTime(8, 0)), 10000);
    TImpGridInplaceEdit* editor = edit(1, 1);
    clickButton(editor);
    TPopupListbox* list = editor->ActiveList();
    struct Step { const char* key; qint64 pauseMs; const char* selected; const char* search; };
    // The search text grows while each pause is at most 2000 ms, and 2001 ms starts it again from
    // the new key. "cx" matches no item, so "cab" stays selected.
    const Step steps[] = {
        {"a", 0, "alpha", "a"},
        {"b", 500, "abc", "ab"},
        {"d", 2000, "abd", "abd"},     // exactly two seconds still continues
        {"c", 2001, "cab", "c"},       // a longer pause starts again
        {"x", 100, "cab", "cx"},       // no match keeps the selection
    };
    for (const Step& s : steps) {
        clock.advance(s.pauseMs);
        QTest::keyClicks(editor, s.key);
        ASSERT_TRUE(list->currentItem()) << s.key;
        EXPECT_EQ(list->currentItem()->text(), s.selected) << s.key;
        EXPECT_EQ(list->SearchText(), s.search) << s.key;
    }
    // Backspace clears the search text; the cell stays empty because no key reached it.
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_TRUE(list->SearchText().isEmpty());
    EXPECT_EQ(grid->Cells(1, 1), "");   // the keys went to the list, not into the cell
}

TEST_F(ImpGridInplaceEdit, DropdownHandlerRewritesTheList)
{
    QObject* sender = nullptr;
    int col = -1;
    int row = -1;
    // The handler gets the editor as sender, then column and row, and may change the list it gets
    // by reference; clearing it leaves 0 items and a list 4 pixels high.
    grid->OnPicklistDropdown = [&](QObject* s, int c, int r, QStringList& picklist) {
        sender = s;
        col = c;
        row = r;
        picklist.clear();
    };
    TImpGridInplaceEdit* editor = edit(1, 2);
    clickButton(editor);
    EXPECT_EQ(sender, editor);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(editor->ActiveList()->count(), 0);
    EXPECT_EQ(editor->ActiveList()->height(), 4);
}

TEST_F(ImpGridInplaceEdit, EllipsisByMouseAndByControlEnter)
{
    std::vector<std::tuple<QObject*, int, int>> calls;
    // Here the sender is the grid, not the editor as in the drop-down handler. The two calls come
    // from the button click and from Control+Return, and the cell text must not change.
    grid->OnElippsisclicked = [&](QObject* sender, int col, int row) { calls.emplace_back(sender, col, row); };
    grid->setCells(2, 3, "text");
    TImpGridInplaceEdit* editor = edit(2, 3);
    clickButton(editor);
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);   // not Control alone
    ASSERT_EQ(calls.size(), 2u);
    for (const auto& call : calls)
        EXPECT_EQ(call, std::make_tuple(static_cast<QObject*>(grid.get()), 2, 3));
    EXPECT_EQ(grid->Cells(2, 3), "text");
}

TEST_F(ImpGridInplaceEdit, ReadOnlyStaysWhileTheStyleStaysTheSame)
{
    // Column 3's pick list is not read-only itself, but the editor stays read-only because its
    // style did not change; column 0's plain style refreshes it.
    grid->Columns()[1]->setReadOnly(true);
    grid->Columns()[3]->setButtonStyle(cbsPicklist);
    TImpGridInplaceEdit* editor = edit(1, 1);
    EXPECT_TRUE(editor->isReadOnly());
    grid->HideEditor();
    editor = edit(3, 1);
    EXPECT_TRUE(editor->isReadOnly());
    grid->HideEditor();
    editor = edit(0, 1);   // another style refreshes it
    EXPECT_FALSE(editor->isReadOnly());
}

TEST_F(ImpGridInplaceEdit, TypingEditsTheCellAndEscapeBringsItBack)
{
    grid->setCells(0, 1, "before");
    TImpGridInplaceEdit* editor = edit(0, 1);
    // Typing writes into the cell at once; Escape puts back the text from before and hides the
    // editor.
    QTest::keyClicks(editor, "new");
    EXPECT_EQ(grid->Cells(0, 1), "new");
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(grid->Cells(0, 1), "before");
    EXPECT_FALSE(editor->isVisible());

    // Typing into the grid opens the editor with the typed character.
    grid->setFocus();
    // The keys go to the grid, which opens the editor on the current cell (0, 1) and passes the
    // typed characters on.
    QTest::keyClicks(grid.get(), "xy");
    EXPECT_EQ(grid->Cells(0, 1), "xy");
    // Tab in the last cell goes from the editor to the grid, which grows.
    grid->GotoCell(4, 3);
    grid->ShowEditor();
    QTest::keyClick(grid->InplaceEditor(), Qt::Key_Tab);
    EXPECT_EQ(grid->RowCount(), 5);
    EXPECT_EQ(grid->Row(), 4);
}

// Inside a dialog with default and cancel buttons, Escape and Enter with the
// list open belong to the list: the dialog stays, the list stays open, the cell
// keeps its text and Escape clears the search text.
TEST(ImpGridInplaceEditInDialog, EscapeAndEnterStayWithTheOpenList)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* grid = new TImpStringgrid(&dialog);
    grid->setFixedCols(0);
    grid->setOptions(goEditing);
    grid->setRowCount(3);
    grid->Columns()[1]->setButtonStyle(cbsPicklist);
    grid->Columns()[1]->setPickList({"alpha", "beta", "gamma"});
    grid->setCells(1, 1, "kept");
    auto* ok = new QPushButton("OK", &dialog);
    ok->setDefault(true);
    layout->addWidget(grid);
    layout->addWidget(ok);
    // OK is the dialog's default button and accepts it, so a Return or Enter that leaked to the
    // dialog would end it and count in finished.
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    int finished = 0;
    QObject::connect(&dialog, &QDialog::finished, [&finished] { ++finished; });
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    grid->GotoCell(1, 1);
    grid->ShowEditor();
    TImpGridInplaceEdit* editor = grid->InplaceEditor();
    QTest::mouseClick(editor, Qt::LeftButton, {}, editor->ButtonRect().center());
    TPopupListbox* list = editor->ActiveList();
    ASSERT_TRUE(list && list->isVisible());

    // Each round types "be" into the search, presses the key and checks that the dialog is still
    // running, the list is open and the cell is unchanged. Only Escape clears the search;
    // Backspace then clears it before the next round.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClicks(editor, "be");
        EXPECT_EQ(list->SearchText(), "be");
        QTest::keyClick(editor, key);
        EXPECT_EQ(finished, 0) << key;
        EXPECT_TRUE(dialog.isVisible()) << key;
        EXPECT_TRUE(list->isVisible()) << key;
        EXPECT_EQ(list->SearchText(), key == Qt::Key_Escape ? "" : "be") << key;
        EXPECT_EQ(grid->Cells(1, 1), "kept") << key;
        QTest::keyClick(editor, Qt::Key_Backspace);
    }
}

// A list that scrolls is wider by its scroll bar, so no entry is cut.
TEST_F(ImpGridInplaceEdit, EntriesOfAScrollingListAreNotCut)
{
    struct Case { int items; bool scrolls; };
    for (const Case& c : {Case{3, false}, Case{12, true}}) {
        QStringList items;
        for (int i = 0; i < c.items; ++i)
            items << QString("gamma delta epsilon zeta eta theta %1").arg(i + 10);   // equally wide
        grid->Columns()[1]->setPickList(items);
        grid->Columns()[1]->setDropDownRows(7);
        TImpGridInplaceEdit* editor = edit(1, 1);
        clickButton(editor);
        TPopupListbox* list = editor->ActiveList();
        QApplication::processEvents();
        EXPECT_EQ(list->verticalScrollBar()->isVisible(), c.scrolls);
        // The text must be wider than the editor, so the list has to grow past it; the viewport
        // must give 10 pixels more than the text whether or not the scroll bar shows (12 items in
        // 7 rows scroll).
        const int textWidth = QFontMetrics(list->font()).horizontalAdvance(items.last());
        ASSERT_GT(textWidth, editor->width());
        EXPECT_GE(list->viewport()->width(), textWidth + 10) << c.items;
        clickButton(editor);
        grid->HideEditor();
    }
}
