/*
 * Tests TTimeEdit, an "HH:MM" line edit that has hour and minute spin buttons, by driving it with
 * real Qt Test clicks, keys and events. press turns each Step into a click on one of the buttons'
 * arrows or an Up/Down key on the edit. controls::TestBeeps counts beeps while it exists, so each
 * test creates it just before the actions it checks. The tests cover wrapping within the hour
 * bounds and the increments, value setters, the typing-off and read-only locks, correction on
 * focus out, and the geometry of the buttons.
 */
#include "MessageBeep.h"
#include "TimeEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

enum class Step { HourUp, HourDown, MinUp, MinDown, KeyUp, KeyDown };

// Hour and minute steps click the arrows of the matching button, while key steps go to the edit
// itself.
void press(TTimeEdit& edit, Step step)
{
    switch (step) {
    case Step::HourUp: QTest::mouseClick(edit.hourButton()->upButton(), Qt::LeftButton); break;
    case Step::HourDown: QTest::mouseClick(edit.hourButton()->downButton(), Qt::LeftButton); break;
    case Step::MinUp: QTest::mouseClick(edit.minuteButton()->upButton(), Qt::LeftButton); break;
    case Step::MinDown: QTest::mouseClick(edit.minuteButton()->downButton(), Qt::LeftButton); break;
    case Step::KeyUp: QTest::keyClick(&edit, Qt::Key_Up); break;
    case Step::KeyDown: QTest::keyClick(&edit, Qt::Key_Down); break;
    }
}

TEST(TTimeEdit, StartsAtMidnightWithTypingOff)
{
    TTimeEdit edit;
    EXPECT_EQ(edit.text(), QStringLiteral("00:00"));
    EXPECT_FALSE(edit.EditorEnabled());
    EXPECT_EQ(edit.ValueHour(), 0);
    EXPECT_EQ(edit.ValueMin(), 0);
}

// Worked examples from the table. "00:50" plus a 15-minute increment is 65, which wraps to 05
// without carrying into the hour. "22:00" plus 5 hours is 27, which becomes 03. Within the range
// 8–17, 17 up gives 08 and 08 down gives 17. An hour of "xx" reads as 0, so one step up gives 01.
// When read-only, every step beeps once and leaves the text as it was.
TEST(TTimeEdit, StepsWrapsAndBeepsAsTheTableSays)
{
    const struct {
        const char* start;
        Step step;
        int minHour, maxHour, incHour, incMin;
        bool readOnly;
        const char* result;
        int beeps;
    } cases[] = {
        {"00:00", Step::HourUp, 0, 23, 1, 1, false, "01:00", 0},
        {"00:00", Step::HourDown, 0, 23, 1, 1, false, "23:00", 0},
        {"00:59", Step::MinUp, 0, 23, 1, 1, false, "00:00", 0},
        {"00:00", Step::MinDown, 0, 23, 1, 1, false, "00:59", 0},
        {"00:50", Step::MinUp, 0, 23, 1, 15, false, "00:05", 0},
        {"08:00", Step::HourDown, 8, 17, 1, 1, false, "17:00", 0},
        {"17:00", Step::HourUp, 8, 17, 1, 1, false, "08:00", 0},
        {"23:00", Step::HourUp, 23, 23, 1, 1, false, "24:00", 0},
        {"22:00", Step::HourUp, 0, 23, 5, 1, false, "03:00", 0},
        {"10:30", Step::KeyUp, 0, 23, 1, 1, false, "11:30", 0},
        {"10:30", Step::KeyDown, 0, 23, 1, 1, false, "09:30", 0},
        {"10:30", Step::HourUp, 0, 23, 1, 1, true, "10:30", 1},
        {"10:30", Step::HourDown, 0, 23, 1, 1, true, "10:30", 1},
        {"10:30", Step::MinUp, 0, 23, 1, 1, true, "10:30", 1},
        {"10:30", Step::MinDown, 0, 23, 1, 1, true, "10:30", 1},
        {"10:30", Step::KeyUp, 0, 23, 1, 1, true, "10:30", 1},
        {"10:30", Step::KeyDown, 0, 23, 1, 1, true, "10:30", 1},
        {"xx:30", Step::HourUp, 0, 23, 1, 1, false, "01:30", 0},
    };
    for (const auto& c : cases) {
        TTimeEdit edit;
        edit.setMinValueHour(c.minHour);
        edit.setMaxValueHour(c.maxHour);
        edit.setIncrementHour(c.incHour);
        edit.setIncrementMin(c.incMin);
        edit.setText(QString::fromLatin1(c.start));
        edit.setReadOnlyTime(c.readOnly);
        // Created after the setup calls, so only beeps caused by press are counted.
        controls::TestBeeps beeps;
        press(edit, c.step);
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.result)) << c.start << " step " << int(c.step);
        EXPECT_EQ(beeps.count, c.beeps) << c.start << " step " << int(c.step);
    }
}

TEST(TTimeEdit, ValueSettersApplyTheBoundsOnceAndNeverCarry)
{
    TTimeEdit edit;
    // 75 minutes is 75 − 60 = 15. 130 − 60 is 70, which stays because only one correction is made.
    // An hour of -1 becomes 23. Neither setter touches the other field.
    edit.setValueMin(75);
    EXPECT_EQ(edit.text(), QStringLiteral("00:15"));
    edit.setValueMin(130);   // one correction only
    EXPECT_EQ(edit.text(), QStringLiteral("00:70"));
    edit.setValueHour(-1);
    EXPECT_EQ(edit.text(), QStringLiteral("23:70"));
    edit.setValueHour(7);
    EXPECT_EQ(edit.text(), QStringLiteral("07:70"));
    edit.setText(QStringLiteral("ab:cd"));
    edit.setMinValueHour(3);
    edit.setMinValueMin(4);
    // The text "ab:cd" does not parse, so ValueHour and ValueMin report the minimums just set, 3
    // and 4.
    EXPECT_EQ(edit.ValueHour(), 3);
    EXPECT_EQ(edit.ValueMin(), 4);
}

// With typing off only the buttons, arrows and value setters may change the
// text: every editing road of the line edit is shut.
TEST(TTimeEdit, TypingOffLetsNoKeyCutPasteUndoDropOrMenuChangeTheText)
{
    TTimeEdit edit;
    edit.show();
    edit.setFocus();
    edit.setValueHour(12);
    edit.setValueMin(34);
    QApplication::clipboard()->setText(QStringLiteral("99:99"));

    controls::TestBeeps beeps;
    // Each of the four keys is refused with one beep.
    QTest::keyClick(&edit, Qt::Key_5);
    QTest::keyClick(&edit, Qt::Key_Plus);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Period);
    EXPECT_EQ(beeps.count, 4);

    edit.setCursorPosition(0);
    QTest::keyClick(&edit, Qt::Key_Delete);
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(&edit, Qt::Key_Delete, Qt::ShiftModifier);
    QTest::keyClick(&edit, Qt::Key_Backspace, Qt::ControlModifier);
    // Middle-click paste is tried only where the platform has a selection clipboard.
    if (QApplication::clipboard()->supportsSelection()) {
        QApplication::clipboard()->setText(QStringLiteral("88:88"), QClipboard::Selection);
        QTest::mouseClick(&edit, Qt::MiddleButton);
    }
    EXPECT_EQ(edit.text(), QStringLiteral("12:34"));

    QMimeData mime;
    mime.setText(QStringLiteral("77:77"));
    const QPoint at(5, edit.height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &enter);
    // The drag is refused at enter, and the drop that follows still changes nothing.
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &drop);
    EXPECT_EQ(edit.text(), QStringLiteral("12:34"));

    // Every action of the context menu that would edit is switched off.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    // Triggers every action that is left enabled; none of them may change the text.
    for (QAction* action : menu->actions()) {
        if (action->isEnabled())
            action->trigger();
    }
    EXPECT_EQ(edit.text(), QStringLiteral("12:34"));

    // The steppers still work.
    QTest::keyClick(&edit, Qt::Key_Up);
    QTest::mouseClick(edit.minuteButton()->upButton(), Qt::LeftButton);
    // The Up key steps the hour from 12 to 13, and the minute button steps the minute from 34 to
    // 35.
    EXPECT_EQ(edit.text(), QStringLiteral("13:35"));
}

TEST(TTimeEdit, TypingOnTakesDigitsButBeepsOnTheColon)
{
    TTimeEdit edit;
    edit.setEditorEnabled(true);
    edit.show();
    edit.setFocus();
    edit.setCursorPosition(5);
    controls::TestBeeps beeps;
    // The cursor is at the end. The colon beeps, but Backspace and a digit do not, so "00:0" plus
    // "7" gives "00:07" while the count stays 1.
    QTest::keyClick(&edit, Qt::Key_Colon);
    EXPECT_EQ(beeps.count, 1);
    EXPECT_EQ(edit.text(), QStringLiteral("00:00"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_7);
    EXPECT_EQ(edit.text(), QStringLiteral("00:07"));
    EXPECT_EQ(beeps.count, 1);

    // Read-only shuts typing again, also with the editor enabled.
    edit.setReadOnlyTime(true);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QApplication::clipboard()->setText(QStringLiteral("1"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("00:07"));
}

TEST(TTimeEdit, LeavingCorrectsTheHoursButNotTheMinutes)
{
    QWidget window;
    TTimeEdit edit(&window);
    QLineEdit other(&window);
    window.show();
    edit.setEditorEnabled(true);
    edit.setText(QStringLiteral("25:99"));
    edit.setFocus();
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    // Sending FocusOut directly starts the correction: hour 25 becomes 25 − 24 = 01, and minute 99
    // is kept.
    QApplication::sendEvent(&edit, &out);
    EXPECT_EQ(edit.text(), QStringLiteral("01:99"));
}

TEST(TTimeEdit, GrowsBackToItsMinimumHeightAndKeepsButtonsAtTheRight)
{
    TTimeEdit edit;
    QFont font = edit.font();
    font.setPixelSize(19);
    edit.setFont(font);
    edit.resize(120, 4);
    edit.show();
    // A height of 4 is grown back to minimumTimeHeight, while a height of 40 is kept.
    EXPECT_EQ(edit.height(), edit.minimumTimeHeight());
    edit.resize(120, 40);
    EXPECT_EQ(edit.height(), 40);
    // Each button is 15 wide and sits 5 px from the right edge with a height of 40 − 5 = 35. The
    // minute button is at x 100 and the hour button at x 85.
    EXPECT_EQ(edit.minuteButton()->geometry(), QRect(120 - 15 - 5, 0, 15, 35));
    EXPECT_EQ(edit.hourButton()->geometry(), QRect(120 - 30 - 5, 0, 15, 35));
}

// Placed in a dialog before its font grows and before it is shown, as a form
// does: the buttons still end up at the right edge of the grown edit and step
// the value under a real click.
TEST(TTimeEdit, ButtonsSitAtTheRightWhenShownInsideAForm)
{
    struct Case { bool hiddenFirst; int height; };
    // Covers the edit hidden before the form is shown and shown afterwards, at a height below and
    // above the minimum.
    for (const Case& c : {Case{false, 28}, Case{true, 28}, Case{false, 60}, Case{true, 60}}) {
        QWidget form;
        form.resize(326, 277);
        auto* edit = new TTimeEdit(&form);
        edit->setGeometry(234, 26, 84, c.height);
        QFont font = edit->font();
        font.setPixelSize(19);
        edit->setFont(font);
        if (c.hiddenFirst)
            edit->hide();
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        if (c.hiddenFirst)
            edit->show();
        QApplication::processEvents();
        // On an 84-wide edit the hour button sits at x 49 and the minute button at x 64.
        const int height = std::max(c.height, edit->minimumTimeHeight());
        EXPECT_EQ(edit->height(), height) << c.height;
        EXPECT_EQ(edit->hourButton()->geometry(), QRect(84 - 30 - 5, 0, 15, height - 5)) << c.height;
        EXPECT_EQ(edit->minuteButton()->geometry(), QRect(84 - 15 - 5, 0, 15, height - 5)) << c.height;
        edit->setText(QStringLiteral("10:30"));
        // A real click at the place of the hour button's upper arrow.
        const QToolButton* hourUp = edit->hourButton()->upButton();
        // The click goes to the window at the arrow's mapped position, not to the button itself,
        // so it only steps the hour if the button really sits at that place.
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, hourUp->mapTo(&form, hourUp->rect().center()));
        EXPECT_EQ(edit->text(), QStringLiteral("11:30")) << c.height;
    }
}

} // namespace
