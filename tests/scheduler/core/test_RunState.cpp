/*
 * Pins down the run-state helpers: the lenient integer reader StrToIntZero, two-digit padding, the
 * clock-based time text, the timed message box and Delay. The clock and message tests build a
 * seams::TestClock or ScriptedMessageSeam before the call they check, so NowTimeText and Delay
 * read the fake time and ShowTimedMessage is recorded in boxes.asked instead of shown.
 */
#include "clockseam.h"
#include "LanguageTexts.h"
#include "RunState.h"
#include "ScriptedMessageSeam.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Unreadable text gives 0 rather than an error. A decimal that would pass the 32-bit range stops
// before the overflowing digit ("2147483648" gives 214748364), while hex wraps ("$FFFFFFFF" gives
// -1) and a ninth hex digit is dropped.
TEST(StrToIntZero, ReadsTheLeadingNumberAndNeverFails)
{
    const struct {
        const char* text;
        qint32 value;
    } cases[] = {
        {"12", 12}, {" 7x", 7}, {"x", 0}, {"$1F", 31}, {"", 0}, {"  ", 0},
        {"-15", -15}, {"+8", 8}, {"-", 0}, {"x1f", 31}, {"X1F", 31}, {"0x1f", 31},
        {"0X1F", 0}, {"012", 12}, {"1 2", 1}, {"\t5", 0}, {"20", 20},
        {"2147483647", 2147483647}, {"2147483648", 214748364},
        {"-2147483648", -2147483647 - 1}, {"$FFFFFFFF", -1}, {"$100000000", 0x10000000},
        {"-$10", -16},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToIntZero(QString::fromLatin1(c.text)), c.value) << '"' << c.text << '"';
}

TEST(Format2Digits, PadsToTwoDigits)
{
    EXPECT_EQ(Format2Digits(0), QStringLiteral("00"));
    EXPECT_EQ(Format2Digits(7), QStringLiteral("07"));
    EXPECT_EQ(Format2Digits(12), QStringLiteral("12"));
    EXPECT_EQ(Format2Digits(123), QStringLiteral("123"));
    EXPECT_EQ(Format2Digits(2026), QStringLiteral("2026"));
}

TEST(NowTimeText, IsTheClocksTimeWithSeconds)
{
    seams::TestClock clock(QDateTime(QDate(2026, 1, 5), QTime(9, 3, 7, 999)));
    // The 999 milliseconds are cut off, not rounded up to 08.
    EXPECT_EQ(NowTimeText(), QStringLiteral("09:03:07"));
}

TEST(ShowTimedMessage, ShowsTheSchedulerTitleFor60Seconds)
{
    SetDefaultTexts();
    ScriptedMessageSeam boxes;
    ShowTimedMessage(QStringLiteral("Fichier absent"));
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(boxes.asked[0].kind, AskedBox::Message);
    EXPECT_EQ(boxes.asked[0].caption, QStringLiteral("Gestion calendaire Vexora"));
    EXPECT_EQ(boxes.asked[0].message, QStringLiteral("Fichier absent"));
    EXPECT_EQ(boxes.asked[0].seconds, 60);
}

TEST(Delay, ZeroRunsTheMessageLoopOnce)
{
    seams::TestClock clock(QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
    bool ran = false;
    // A zero delay must still let posted events, such as this zero-timeout timer, run before Delay
    // returns.
    QTimer::singleShot(0, [&] { ran = true; });
    Delay(0);
    EXPECT_TRUE(ran);
}

TEST(Delay, ReturnsWhenTheClockHasMovedOnAndKeepsTheLoopRunning)
{
    const QDateTime start(QDate(2026, 1, 5), QTime(9, 0));
    seams::TestClock clock(start);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        clock.advance(100);
    });
    // Each tick moves the fake clock 100 ms, so after four ticks 400 ms is still short of 450 and
    // Delay returns after the fifth, at 500 ms.
    ticker.start(0);
    Delay(450);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(seams::now(), start.addMSecs(500));
}

} // namespace
