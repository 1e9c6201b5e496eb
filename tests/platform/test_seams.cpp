/*
 * Tests the clock and locale seams. A TestClock guard replaces the wall clock and the 32-bit tick
 * count with values that change only when advanced, and nested guards each restore what was in
 * force before them. A TestLocale guard sets the short date and long time formats that both the
 * format and the parse functions use.
 */
#include "clockseam.h"
#include "localeseam.h"

#include <gtest/gtest.h>

namespace {

const QDateTime kStart(QDate(2026, 3, 29), QTime(1, 59, 58));

TEST(ClockSeam, TestClockStandsStillUntilAdvanced)
{
    // The count starts 256 ticks below the 32-bit limit: 0xFFFFFF00 plus 1500 is 2^32 + 1244,
    // which wraps to 1244, that is 0x4DC.
    seams::TestClock clock(kStart, 0xFFFFFF00u);
    EXPECT_EQ(seams::now(), kStart);
    EXPECT_EQ(seams::tickCount(), 0xFFFFFF00u);
    clock.advance(1500);
    EXPECT_EQ(seams::now(), kStart.addMSecs(1500));
    EXPECT_EQ(seams::tickCount(), 0x000004DCu) << "the tick count wraps like a 32-bit count";
}

TEST(ClockSeam, GuardsNestAndRestore)
{
    // The system time is taken before any guard, so once both guards are gone now() must again be
    // at or after it.
    const QDateTime before = QDateTime::currentDateTime();
    {
        seams::TestClock outer(kStart);
        {
            seams::TestClock inner(kStart.addDays(1), 7);
            EXPECT_EQ(seams::now(), kStart.addDays(1));
            EXPECT_EQ(seams::tickCount(), 7u);
        }
        EXPECT_EQ(seams::now(), kStart);
    }
    EXPECT_GE(seams::now(), before) << "the system clock is back";
}

struct FormatCase {
    const char* shortDate;
    const char* longTime;
    QDate date;
    QTime time;
    const char* dateText;
    const char* timeText;
};

TEST(LocaleSeam, FormatsAndReadsBackWithTheSetFormats)
{
    // The yy rows expect 30 to read back as 1930 and 26 as 2026, which pins down the parser's
    // century choice.
    const FormatCase cases[] = {
        {"dd/MM/yyyy", "HH:mm:ss", QDate(2026, 2, 1), QTime(7, 5, 9), "01/02/2026", "07:05:09"},
        {"M/d/yy", "h:mm:ss AP", QDate(2026, 12, 31), QTime(23, 0, 1), "12/31/26", "11:00:01 PM"},
        {"dd.MM.yy", "HH:mm:ss", QDate(1930, 1, 2), QTime(0, 0, 0), "02.01.30", "00:00:00"},
        {"yyyy-MM-dd", "HH.mm.ss", QDate(2029, 12, 31), QTime(12, 30, 0), "2029-12-31", "12.30.00"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.shortDate);
        seams::TestLocale locale(QString::fromLatin1(c.shortDate), QString::fromLatin1(c.longTime));
        EXPECT_EQ(seams::shortDateFormat(), QLatin1String(c.shortDate));
        EXPECT_EQ(seams::formatShortDate(c.date), QLatin1String(c.dateText));
        EXPECT_EQ(seams::formatLongTime(c.time), QLatin1String(c.timeText));
        EXPECT_EQ(seams::parseShortDate(QLatin1String(c.dateText)), c.date);
        EXPECT_EQ(seams::parseLongTime(QLatin1String(c.timeText)), c.time);
    }
}

TEST(LocaleSeam, ReadsOneDigitFieldsAndRejectsJunk)
{
    // One-digit fields are accepted where the format has two letters. An impossible day, another
    // layout, an empty string and hour 24 all give an invalid result.
    seams::TestLocale locale(QStringLiteral("dd/MM/yyyy"), QStringLiteral("HH:mm:ss"));
    EXPECT_EQ(seams::parseShortDate(QStringLiteral("1/2/2026")), QDate(2026, 2, 1));
    EXPECT_EQ(seams::parseLongTime(QStringLiteral("7:5:9")), QTime(7, 5, 9));
    EXPECT_FALSE(seams::parseShortDate(QStringLiteral("31/02/2026")).isValid());
    EXPECT_FALSE(seams::parseShortDate(QStringLiteral("2026-02-01")).isValid());
    EXPECT_FALSE(seams::parseShortDate(QString()).isValid());
    EXPECT_FALSE(seams::parseLongTime(QStringLiteral("24:00:00")).isValid());
}

TEST(LocaleSeam, SystemFormatsAreNumericWithSecondsAndNoTimeZone)
{
    // No guard is active here, so the system formats are in force and only their shape and the
    // round trips are checked.
    const QString time = seams::longTimeFormat();
    EXPECT_TRUE(time.contains(QLatin1Char('s'))) << qPrintable(time);
    EXPECT_FALSE(time.contains(QLatin1Char('t'))) << qPrintable(time);
    const QDate date(2026, 11, 28);
    EXPECT_EQ(seams::parseShortDate(seams::formatShortDate(date)), date);
    const QTime t(21, 4, 5);
    EXPECT_EQ(seams::parseLongTime(seams::formatLongTime(t)), t);
}

} // namespace
