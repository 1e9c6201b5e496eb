/*
 * Checks the TEditN line edit from the outside: how it completes dates and times, pads and aligns
 * text, filters keys by edit type, derives integer and float values from its text, reports input
 * out of range, changes colours, width and overwrite mode with focus, and drives the shared hint
 * controller. Each test works on a window that holds the edit under test and a second edit.
 * enter() and leave() move the focus between the two, and leaving is the step at which the edit
 * rewrites its text. The clock and locale members pin the current time and the date and time
 * formats, so each completion has one expected answer. TearDown resets the insert-key state and
 * the default locale, since both are shared beyond one edit.
 */
#include "TypedEdit.h"

#include "../ScriptedMessageSeam.h"
#include "clockseam.h"
#include "localeseam.h"

#include <QLocale>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace {

// A window with the edit under test and a second edit to take the focus.
class TypedEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The C locale makes the decimal separator '.', which every float expectation below
        // assumes.
        QLocale::setDefault(QLocale::c());
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        edit = new TEditN(window.get());
        other = new TEditN(window.get());
        layout->addWidget(edit);
        layout->addWidget(other);
        window->show();
        window->activateWindow();
        // Key and focus events only reach an active window, so a window that never activates stops
        // the test here rather than failing later in a confusing way.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // Starting with the other edit focused makes each test's first enter() a real focus
        // change, with its entry and colour handling.
        other->setFocus();
    }

    void TearDown() override
    {
        // The insert-key state is set through the class, not one edit, so an overwrite toggle left
        // on here would carry into the next test.
        TEditN::setInsertKeyState(false);
        QLocale::setDefault(QLocale::system());
    }

    void enter() { edit->setFocus(); }
    void leave() { other->setFocus(); }

    // Enters the edit, replaces its text and leaves it.
    QString leftWith(const QString& text)
    {
        enter();
        edit->setText(text);
        // The edit rewrites its text only when it loses the focus, so the text is read after
        // leave() has moved it.
        leave();
        return edit->text();
    }

    // Pins now at 14:07:09, the time that an empty or unreadable time completes to, and the day
    // that an empty date completes to.
    const seams::TestClock clock{QDateTime(QDate(2026, 3, 15), QTime(14, 7, 9))};
    // Day/month/year order and a 24-hour clock with seconds, matching every shown string in the
    // completion tables.
    const seams::TestLocale locale{"dd/MM/yyyy", "HH:mm:ss"};
    // Records each message box the edit asks for; ValuesFollowTheText reads and clears its asked
    // list.
    ScriptedMessageSeam messages;
    std::unique_ptr<QWidget> window;
    // Both edits are children of window, which deletes them with itself.
    TEditN* edit = nullptr;
    TEditN* other = nullptr;
};

} // namespace

TEST_F(TypedEdit, DateCompletion)
{
    struct Case { QString typed; QString shown; QDate value; };
    const QDate today(2026, 3, 15);
    // Digits fill day, then month, then year, and any part not typed comes from today. Examples:
    // "135" gives day 13, month 5 and the current year. For a short year, the missing leading
    // digits come from the current year: "2" gives 2022, "99" gives 2099 and "198" gives 2198.
    // Digits past the eighth are dropped. "3102" would be day 31 of month 2, so the text is kept
    // as typed and the value falls back to today.
    const Case cases[] = {
        {"", "15/03/2026", today},
        {"5", "05/03/2026", QDate(2026, 3, 5)},
        {"13", "13/03/2026", QDate(2026, 3, 13)},
        {"135", "13/05/2026", QDate(2026, 5, 13)},
        {"1305", "13/05/2026", QDate(2026, 5, 13)},
        {"13/5", "13/05/2026", QDate(2026, 5, 13)},
        {"13052", "13/05/2022", QDate(2022, 5, 13)},
        {"130526", "13/05/2026", QDate(2026, 5, 13)},
        {"130599", "13/05/2099", QDate(2099, 5, 13)},
        {"1305198", "13/05/2198", QDate(2198, 5, 13)},
        {"13051998", "13/05/1998", QDate(1998, 5, 13)},
        {"1305199812", "13/05/1998", QDate(1998, 5, 13)},
        // no date: the text stays, the value is today
        {"3102", "3102", today},
    };
    edit->setEditType(etDate);
    for (const Case& c : cases) {
        EXPECT_EQ(leftWith(c.typed), c.shown) << c.typed.toStdString();
        EXPECT_EQ(edit->ValueDate().date(), c.value) << c.typed.toStdString();
        // ValueInteger counts days from the base day built in the expectation, and ValueFloat
        // equals it, so a date value carries no fraction of a day.
        EXPECT_EQ(edit->ValueInteger(), QDate(1899, 12, 30).daysTo(c.value));
        EXPECT_DOUBLE_EQ(edit->ValueFloat(), edit->ValueInteger());
    }
    // After a date has been entered, the length limit is the ten characters of dd/MM/yyyy.
    EXPECT_EQ(edit->lengthLimit(), 10);
}

TEST_F(TypedEdit, TimeCompletion)
{
    struct Case { bool seconds; QString typed; QString shown; };
    // Digits fill hours, minutes and seconds in pairs: "9" is hour 9, "123" is 12:03, "12345" is
    // 12:34:05, and digits past the sixth are dropped. Text that is no valid time, such as "2561"
    // or "99:99", becomes the clock's time, shown with or without seconds according to the flag.
    const Case cases[] = {
        {false, "", "14:07"},
        {false, "9", "09:00"},
        {false, "12", "12:00"},
        {false, "123", "12:03"},
        {false, "12:34", "12:34"},
        {false, "2561", "14:07"},     // not a time: the current one
        {true, "", "14:07:09"},
        {true, "9", "09:00:00"},
        {true, "123", "12:03:00"},
        {true, "12345", "12:34:05"},
        {true, "12:34:56", "12:34:56"},
        {true, "1234567", "12:34:56"},
        {true, "99:99", "14:07:09"},
    };
    edit->setEditType(etTime);
    for (const Case& c : cases) {
        // The seconds flag changes from case to case, so it is set before the text is entered.
        edit->setTimeSeconds(c.seconds);
        EXPECT_EQ(leftWith(c.typed), c.shown) << c.seconds << " " << c.typed.toStdString();
        const QTime value = edit->ValueTime().time();
        EXPECT_EQ(value.toString(c.seconds ? "HH:mm:ss" : "HH:mm"), c.shown);
        // ValueFloat is the fraction of a day: 12:00 gives 43200000 ms / 86400000 = 0.5.
        EXPECT_DOUBLE_EQ(edit->ValueFloat(), value.msecsSinceStartOfDay() / 86400000.0);
    }
}

TEST_F(TypedEdit, TextOnLeaving)
{
    struct Case {
        const char* name;
        TEditTypes type;
        TEditAlign align;
        int length;
        int precision;
        QString text;
        QString shown;
    };
    // Precision fixes the decimals ("3" becomes "3.00") and gives "0.00" for empty text. A
    // trailing minus moves to the front. Value alignment pads numbers with zeros to the length but
    // leaves strings alone. Centring puts the smaller half of the spare room on the left: "abc" in
    // 6 leaves 3 spaces, 1 on the left plus… in fact 2 on the left and 1 on the right, while "a"
    // leaves 5, so 2 on the left and 3 on the right. Left alignment also drops leading spaces, and
    // text already as long as the length is unchanged.
    const Case cases[] = {
        {"precision fills", etFloat, etAlignNone, 0, 2, "3", "3.00"},
        {"precision cuts", etFloat, etAlignNone, 0, 2, "3.14159", "3.14"},
        {"precision of nothing", etFloat, etAlignNone, 0, 2, "", "0.00"},
        {"float minus to the front", etFloat, etAlignNone, 0, 1, "3.1-", "-3.1"},
        {"float zeros in front", etFloat, etAlignValue, 6, 1, "2.5", "0002.5"},
        {"integer zeros in front", etInteger, etAlignValue, 5, 0, "42", "00042"},
        {"integer minus to the front", etInteger, etAlignNone, 0, 0, "12-", "-12"},
        {"centre, even", etString, etAlignCenter, 6, 0, "ab", "  ab  "},
        {"centre, half to even", etString, etAlignCenter, 6, 0, "abc", "  abc "},
        {"centre, half down to even", etString, etAlignCenter, 6, 0, "a", "  a   "},
        {"right", etString, etAlignRight, 6, 0, "ab", "    ab"},
        {"left", etString, etAlignLeft, 6, 0, " ab", "ab    "},
        {"value leaves strings alone", etString, etAlignValue, 6, 0, "ab", "ab"},
        {"long enough", etString, etAlignRight, 2, 0, "abc", "abc"},
    };
    // One edit serves every case, so all four settings are set each time, or a previous case's
    // alignment or precision would remain.
    for (const Case& c : cases) {
        edit->setEditType(c.type);
        edit->setEditAlign(c.align);
        edit->setEditLengthAlign(c.length);
        edit->setEditPrecision(c.precision);
        EXPECT_EQ(leftWith(c.text), c.shown) << c.name;
    }
}

TEST_F(TypedEdit, FirstCharUpper)
{
    edit->setFirstCharUpper(true);
    enter();
    // Typed letters are upper-cased at the start of the text and after a space or '(', as each key
    // arrives.
    QTest::keyClicks(edit, "a b(c");
    EXPECT_EQ(edit->text(), "A B(C");
    // Text set directly is checked only after leaving, with a first letter outside ASCII.
    edit->setText("élan");
    leave();
    EXPECT_EQ(edit->text(), "Élan");
}

TEST_F(TypedEdit, KeysByEditType)
{
    struct Case { TEditTypes type; const char* keys; QString text; };
    // Integers drop letters and a second minus. Floats turn ',' into '.', drop a second point and
    // drop letters. Dates take digits and '/'; times take digits and ':', up to five characters
    // when seconds are off. Floats stop at sixteen characters, and strings take anything.
    const Case cases[] = {
        {etInteger, "1x2", "12"},
        {etInteger, "1-2-", "1-2"},
        {etFloat, "1,5", "1.5"},
        {etFloat, "1.5.2", "1.52"},
        {etFloat, "-a3", "-3"},
        {etDate, "1/3a.", "1/3"},
        {etTime, "12:3x", "12:3"},
        {etTime, "12:345", "12:34"},                            // five characters without seconds
        {etFloat, "12345678901234567", "1234567890123456"},     // sixteen for a float
        {etString, "any text", "any text"},
    };
    for (const Case& c : cases) {
        edit->setEditType(c.type);
        // Clears any length limit left by an earlier case, so a cut seen here comes from the edit
        // type alone.
        edit->setLengthLimit(0);
        enter();
        // The edit is cleared while focused, so the keys below type into empty text.
        edit->clear();
        QTest::keyClicks(edit, c.keys);
        EXPECT_EQ(edit->text(), c.text) << c.keys;
        leave();
    }
}

TEST_F(TypedEdit, ValuesFollowTheText)
{
    struct Case { TEditTypes type; QString text; int integer; double number; size_t messages; };
    // A minus anywhere makes an integer negative, so "4-2" gives -42. An integer too long for int
    // gives 0 with no box, while "+" alone gives 0 and one info box. A float beyond the int range
    // clamps ValueInteger to INT_MAX or INT_MIN but keeps the full ValueFloat. A float beyond
    // double range ("1" then 400 zeros), or one with two separators, gives 0 and the info box.
    const Case cases[] = {
        {etInteger, "42", 42, 42.0, 0},
        {etInteger, "4-2", -42, -42.0, 0},
        {etInteger, "99999999999", 0, 0.0, 0},
        {etInteger, "+", 0, 0.0, 1},
        {etFloat, "12.9", 12, 12.9, 0},
        {etFloat, "-12.9", -12, -12.9, 0},
        // a float past the integer range clamps instead of overflowing
        {etFloat, "3000000000", INT_MAX, 3e9, 0},
        {etFloat, "-5000000000.5", INT_MIN, -5000000000.5, 0},
        {etFloat, "1" + QString(400, '0'), 0, 0.0, 1},
        {etFloat, "1.2,3", 0, 0.0, 1},
    };
    for (const Case& c : cases) {
        edit->setEditType(c.type);
        // The text is emptied first and the recorded boxes are cleared after it, so only boxes
        // caused by the case's own text are counted.
        edit->setText(QString());
        messages.asked.clear();
        edit->setText(c.text);
        EXPECT_EQ(edit->ValueInteger(), c.integer) << c.text.toStdString();
        EXPECT_DOUBLE_EQ(edit->ValueFloat(), c.number) << c.text.toStdString();
        // ASSERT rather than EXPECT, so asked[0] below is never read from an empty list.
        ASSERT_EQ(messages.asked.size(), c.messages) << c.text.toStdString();
        if (c.messages) {
            EXPECT_EQ(messages.asked[0].kind, AskedBox::Info);
            EXPECT_EQ(messages.asked[0].message,
                      "Range Max. :\r - Integer : -2147483647 <-> 2147483647\r - Float   : 5.0e-324 <-> 1.7e+308");
        }
    }
}

TEST_F(TypedEdit, MinusAloneFiresNoChange)
{
    int changes = 0;
    // OnChange receives the edit as sender and counts each change notification.
    edit->OnChange = [&](QObject* sender) {
        EXPECT_EQ(sender, edit);
        ++changes;
    };
    edit->setEditType(etInteger);
    enter();
    // A lone minus is not yet a number, so no change fires; the following digit gives -5 and
    // exactly one change.
    QTest::keyClick(edit, Qt::Key_Minus);
    EXPECT_EQ(changes, 0);
    QTest::keyClick(edit, Qt::Key_5);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(edit->ValueInteger(), -5);
}

TEST_F(TypedEdit, EscapeBringsBackTheTextOfEntry)
{
    edit->setText("before");
    // The edit remembers its text when it takes the focus, and Escape brings that text back over
    // whatever was typed.
    edit->setReadOnly(true);   // taking the focus makes it writable
    enter();
    QTest::keyClicks(edit, "xyz");
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), "before");
}

TEST_F(TypedEdit, ColoursWidthAndOverwrite)
{
    // Sets a known width of 100 before focus, so the restore on leaving can be checked against it.
    edit->resize(100, edit->height());
    edit->setWidthOnFocus(180);
    int entered = 0;
    int exited = 0;
    edit->OnEnter = [&](QObject*) { ++entered; };
    edit->OnExit = [&](QObject*) { ++exited; };
    // Unfocused, the edit is light grey. Focused, it is white with red text, or blue text while
    // overwrite mode is on.
    EXPECT_EQ(edit->Color(), QColor(Qt::lightGray));
    enter();
    EXPECT_EQ(edit->Color(), QColor(Qt::white));
    EXPECT_EQ(edit->FontColor(), QColor(Qt::red));
    EXPECT_EQ(edit->width(), 180);
    edit->setText("abcd");
    edit->setCursorPosition(1);
    // Insert switches to overwrite mode, so "XY" typed from cursor position 1 replaces "bc"; a
    // second Insert returns to inserting.
    QTest::keyClick(edit, Qt::Key_Insert);
    QTest::keyClicks(edit, "XY");
    EXPECT_EQ(edit->text(), "aXYd");
    EXPECT_EQ(edit->FontColor(), QColor(Qt::blue));
    QTest::keyClick(edit, Qt::Key_Insert);
    QTest::keyClicks(edit, "Z");
    EXPECT_EQ(edit->text(), "aXYZd");
    EXPECT_EQ(edit->FontColor(), QColor(Qt::red));
    leave();
    EXPECT_EQ(edit->Color(), QColor(Qt::lightGray));
    EXPECT_EQ(edit->FontColor(), QColor(Qt::black));
    EXPECT_EQ(edit->width(), 100);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(exited, 1);
}

TEST_F(TypedEdit, EditKeyByTabMovesOn)
{
    // Character 13 is carriage return, so Return acts as Tab: the focus moves to the next edit and
    // the typed text stays.
    edit->setEditKeyByTab(QChar(13));
    enter();
    QTest::keyClicks(edit, "ab");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(edit->text(), "ab");
}

TEST_F(TypedEdit, SetIntegerTextOnlyForIntegers)
{
    // On an edit not set to etInteger, SetIntegerText leaves the text empty.
    edit->SetIntegerText(7);
    EXPECT_EQ(edit->text(), "");
    edit->setEditType(etInteger);
    edit->SetIntegerText(-7);
    EXPECT_EQ(edit->text(), "-7");
    EXPECT_EQ(edit->ValueInteger(), -7);
}

TEST_F(TypedEdit, HintShowsOnTheSecondTickWhenTheTextDoesNotFit)
{
    // One hint controller serves every edit, so its state carries across the steps below.
    THintController& hint = HintController();
    struct Case { QString text; bool shown; int x; };
    for (const Case& c : {Case{"a rather long text that cannot fit", true, 10}, Case{"ab", false, 20}}) {
        // A fixed width of 50 makes the long text overflow while "ab" fits.
        edit->setFixedWidth(50);
        edit->setText(c.text);
        // Moving over an unfocused edit puts the controller in Waiting with this edit current. The
        // ticks are called directly, so each step happens on demand rather than on the timer.
        QTest::mouseMove(edit, QPoint(c.x, 5));
        EXPECT_EQ(hint.HintState(), THintController::Waiting);
        EXPECT_EQ(hint.CurrentControl(), edit);
        hint.TimerTick();
        EXPECT_EQ(hint.HintState(), THintController::Waiting);
        hint.TimerTick();
        // The second tick shows the hint only when the text is wider than the edit, and otherwise
        // returns to Idle.
        EXPECT_EQ(hint.HintState(), c.shown ? THintController::Shown : THintController::Idle);
        EXPECT_EQ(hint.isVisible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(hint.Caption(), c.text);
            const QPoint origin = edit->mapToGlobal(QPoint(0, 0));
            EXPECT_EQ(hint.geometry().topLeft(), origin - QPoint(1, 1));
            // The hint sits 1 pixel up and left of the edit's corner, and its width is the text's
            // advance plus 6.
            EXPECT_EQ(hint.width(), edit->fontMetrics().horizontalAdvance(c.text) + 6);
            // A click on the edit hides the hint and returns the controller to Idle.
            QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(c.x, 5));
            EXPECT_EQ(hint.HintState(), THintController::Idle);
            EXPECT_FALSE(hint.isVisible());
        }
        leave();
    }
    // No hint for the edit that has the focus.
    edit->setText("a rather long text that cannot fit");
    enter();
    // An edit with the focus gets no hint, even when its text overflows.
    QTest::mouseMove(edit, QPoint(12, 5));
    EXPECT_EQ(hint.HintState(), THintController::Idle);
}

// The hint appears under the resting pointer: the pointer now lies over the
// hint window, which the edit hears as a leave and the hint as a move to the
// same spot. Neither hides it; a real move does, over the hint or away from it.
TEST_F(TypedEdit, HintStaysUnderARestingPointerUntilItMovesOrLeaves)
{
    THintController& hint = HintController();
    enum class Then { MoveOverHint, MoveAway };
    for (Then then : {Then::MoveOverHint, Then::MoveAway}) {
        edit->setFixedWidth(50);
        edit->setText("a rather long text that cannot fit");
        const QPoint rest(10, 5);
        // Putting the pointer on the other edit first makes the next move an entry into the edit,
        // so each round starts the hint sequence afresh.
        QTest::mouseMove(other, other->rect().center());
        QTest::mouseMove(edit, rest);
        hint.TimerTick();
        hint.TimerTick();
        ASSERT_EQ(hint.HintState(), THintController::Shown);
        // The hint window must be exposed before a mouse move can be sent to it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&hint));
        const QPoint global = edit->mapToGlobal(rest);
        ASSERT_TRUE(hint.geometry().contains(global));
        // This is the move to the same global spot that the hint hears when it appears under the
        // pointer; the state must stay Shown.
        QTest::mouseMove(hint.windowHandle(), hint.mapFromGlobal(global));
        EXPECT_EQ(hint.HintState(), THintController::Shown);
        EXPECT_TRUE(hint.isVisible());
        if (then == Then::MoveOverHint)
            QTest::mouseMove(hint.windowHandle(), hint.mapFromGlobal(global) + QPoint(3, 0));
        else
            QTest::mouseMove(other, other->rect().center());
        EXPECT_EQ(hint.HintState(), THintController::Idle) << int(then);
        EXPECT_FALSE(hint.isVisible()) << int(then);
    }
}

TEST_F(TypedEdit, HintControllerHidesForAnotherControlAndOnUnregister)
{
    THintController& hint = HintController();
    // Counted before the extra edit is made, so the count is compared relative to what other tests
    // have already registered.
    const int registered = hint.RegisteredCount();
    {
        // Constructing an edit registers it with the controller, and its destruction at the end of
        // the block unregisters it.
        TEditN extra(window.get());
        EXPECT_EQ(hint.RegisteredCount(), registered + 1);
        hint.Request(edit);
        // A later request replaces the current control and uses a 300 ms timer interval.
        hint.Request(&extra);
        EXPECT_EQ(hint.CurrentControl(), &extra);
        EXPECT_EQ(hint.Timer().interval(), 300);
    }
    // Unregistering the current control clears it and returns the controller to Idle.
    EXPECT_EQ(hint.RegisteredCount(), registered);
    EXPECT_EQ(hint.HintState(), THintController::Idle);
    EXPECT_EQ(hint.CurrentControl(), nullptr);
}
