// One window with a grid and one typed edit of each kind, used only through
// keys and the mouse, as a user would.
#include "StringGrid.h"
#include "StringGridInplaceEdit.h"
#include "TypedEdit.h"

#include "clockseam.h"
#include "localeseam.h"

#include <QApplication>
#include <QLocale>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Fixture building one shown and active window with a three-column grid and one TEditN per type.
// The edits are stored in etString..etTime order, so edits[type] picks the right one only while
// these enumerators are 0 to 4 in that order.
class ControlsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The C locale keeps the default number format the same on every machine; TearDown puts
        // the system locale back.
        QLocale::setDefault(QLocale::c());
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        grid = new TImpStringgrid(window.get());
        grid->setFixedCols(0);
        grid->setColCount(3);
        grid->setRowCount(3);
        // goEditing lets typing open the cell editor, and goTabs makes Tab move between cells;
        // both tests depend on this.
        grid->setOptions(goEditing | goTabs);
        grid->Columns()[0]->Title().setCaption("Tag");
        grid->Columns()[1]->Title().setCaption("Operator");
        grid->Columns()[1]->setButtonStyle(cbsPicklist);
        grid->Columns()[1]->setPickList({"", "+", "-", "*", "/"});
        grid->OnNewRow = [this](QObject*) { ++newRows; };
        layout->addWidget(grid);
        for (TEditTypes type : {etString, etInteger, etFloat, etDate, etTime}) {
            auto* edit = new TEditN(window.get());
            edit->setEditType(type);
            layout->addWidget(edit);
            edits.push_back(edit);
        }
        edits[etString]->setFirstCharUpper(true);
        edits[etFloat]->setEditPrecision(2);
        window->resize(360, 420);
        window->show();
        window->activateWindow();
        // Key and mouse events need a window that is exposed and active; the asserts stop setup if
        // it is not.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    void clickCell(int col, int row)
    {
        // Rows here are 1-based while the model index is 0-based, so row 1 is model row 0.
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, col));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // A point near the top-left corner lies inside the edit, so the click gives it focus.
    void clickInto(TEditN* edit) { QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, 5)); }

    QWidget* focused() const { return QApplication::focusWidget(); }

    // Both seams are members, so they last for the whole test: the clock fixes the current time,
    // and the locale gives the date and time patterns.
    const seams::TestClock clock{QDateTime(QDate(2026, 3, 15), QTime(14, 7, 9))};
    const seams::TestLocale locale{"dd/MM/yyyy", "HH:mm:ss"};
    std::unique_ptr<QWidget> window;
    TImpStringgrid* grid = nullptr;
    std::vector<TEditN*> edits;
    int newRows = 0;
};

} // namespace

TEST_F(ControlsWindow, GridIsFilledByKeysAndMouse)
{
    clickCell(0, 1);
    QTest::keyClicks(focused(), "TAG_1");          // typing opens the editor
    EXPECT_EQ(grid->Cells(0, 1), "TAG_1");
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(grid->Col(), 1);

    // The operator from the pick list, by the mouse.
    QTest::keyClick(focused(), Qt::Key_F2);
    TImpGridInplaceEdit* editor = grid->InplaceEditor();
    ASSERT_TRUE(editor->isVisible());
    QTest::mouseClick(editor, Qt::LeftButton, {}, editor->ButtonRect().center());
    TPopupListbox* list = editor->ActiveList();
    ASSERT_TRUE(list && list->isVisible());
    // item(3) is "*", because index 0 of the pick list is the empty entry.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(3)).center());
    EXPECT_EQ(grid->Cells(1, 1), "*");

    // Tab on to the last cell of the last row, then once more: a new row.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(focused(), Qt::Key_Tab);
    // Four Tabs from (1, 1) pass (2, 1), (0, 2) and (1, 2) and end at (2, 2), the last cell of the
    // three-row grid.
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 2);
    QTest::keyClick(focused(), Qt::Key_Tab);
    // One more Tab appends row 3, fires OnNewRow once and moves to its first column.
    EXPECT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(newRows, 1);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 0);
}

TEST_F(ControlsWindow, EditsAreTypedIntoAndCompletedOnTab)
{
    clickInto(edits[etString]);
    ASSERT_EQ(focused(), edits[etString]);
    QTest::keyClicks(focused(), "a b");
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(focused(), edits[etInteger]);
    // First-character-upper is expected to raise the first letter of each word, not only of the
    // text.
    EXPECT_EQ(edits[etString]->text(), "A B");

    QTest::keyClicks(focused(), "12x-");
    QTest::keyClick(focused(), Qt::Key_Tab);
    // The x is dropped and the trailing minus moves to the front, giving -12.
    EXPECT_EQ(edits[etInteger]->text(), "-12");
    EXPECT_EQ(edits[etInteger]->ValueInteger(), -12);

    QTest::keyClicks(focused(), "3,14159");
    QTest::keyClick(focused(), Qt::Key_Tab);
    // The comma is taken as the decimal sign and the value is cut to the edit's precision of 2.
    EXPECT_EQ(edits[etFloat]->text(), "3.14");
    EXPECT_DOUBLE_EQ(edits[etFloat]->ValueFloat(), 3.14);

    QTest::keyClicks(focused(), "1305");
    QTest::keyClick(focused(), Qt::Key_Tab);
    // "1305" is read as day 13 and month 05 in the dd/MM/yyyy pattern; the year comes from the
    // test clock.
    EXPECT_EQ(edits[etDate]->text(), "13/05/2026");

    QTest::keyClicks(focused(), "9");
    clickCell(0, 1);   // leaving by the mouse completes too
    // The typed hour 9 is completed to "09:00".
    EXPECT_EQ(edits[etTime]->text(), "09:00");

    // Escape in an edit brings back what it held on entry.
    clickInto(edits[etInteger]);
    QTest::keyClicks(focused(), "55");
    QTest::keyClick(focused(), Qt::Key_Escape);
    // Escape puts back "-12", the text the edit held when it got focus, not the typed "55".
    EXPECT_EQ(edits[etInteger]->text(), "-12");
}
