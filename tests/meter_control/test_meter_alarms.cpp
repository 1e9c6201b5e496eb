/*
 * Drives a RuroVizur meter's alarm properties through the dispatch layer, as a page does. The
 * tests check the title colour, the flash timer and the alarm icon. The fixture drives the timer
 * by hand, and the tests expect one colour swap per 1000 advanced. A double click on the alarm
 * icon goes to the meter's picture box through QTest. Some tests call SetUp again inside their
 * case loop, so each case starts from a new meter.
 */
#include "MeterFixture.h"

#include <Image.h>
#include <PictureBox.h>
#include <Timer.h>

#include <QTest>

namespace {

// Default rest and flash colours of the title, as the tests that set no colours show.
constexpr crt::OleColor Rest = 0xFF0000;
constexpr crt::OleColor Flash = 0xFFFF;

} // namespace

class MeterAlarms : public MeterFixture
{
protected:
    void SetUp() override
    {
        MeterFixture::SetUp();
        showAt(2160, 1860);
    }

    void tick() { crt::Timer::advance(1000); }

    void doubleClickIcon()
    {
        // The double click is sent to picRuroVizur at the centre of the icon's pixel rectangle.
        const crt::Image &icon = meter->imgAlarm();
        const QPoint centre = icon.pixelRect().center();
        QTest::mouseDClick(&meter->picRuroVizur(), Qt::LeftButton, {}, centre);
    }
};

TEST_F(MeterAlarms, StateTableThroughTheProperties)
{
    struct Case {
        bool enabled;
        bool high;
        bool ack;
        crt::OleColor title;
        bool timer;
        bool icon;
    };
    const Case cases[] = {
        {false, false, false, Rest, false, false},
        {false, true, false, Rest, false, false},
        {false, true, true, Rest, false, false},
        {true, false, false, Rest, false, true},
        {true, false, true, Rest, false, true},
        {true, true, false, Rest, true, true},  // the first swap comes with the first tick
        {true, true, true, Flash, false, true},
    };
    // A new meter for each row. The flash switch is written last, so its write sees the row's ack
    // and flag already in place.
    for (const Case &c : cases) {
        MeterAlarms::SetUp();
        ASSERT_TRUE(put("AlarmAck", c.ack).ok());
        ASSERT_TRUE(put("AlarmHigh", c.high).ok());
        ASSERT_TRUE(put("AlarmFlashEnabled", c.enabled).ok());
        SCOPED_TRACE(testing::Message() << c.enabled << c.high << c.ack);
        EXPECT_EQ(meter->titleBackColor(), c.title);
        EXPECT_EQ(meter->flashTimerOn(), c.timer);
        EXPECT_EQ(meter->alarmIconVisible(), c.icon);
    }
}

TEST_F(MeterAlarms, FlashingSwapsColoursOnEachTick)
{
    ASSERT_TRUE(put("AlarmLow", true).ok());
    ASSERT_TRUE(put("AlarmFlashEnabled", true).ok());
    EXPECT_TRUE(meter->alarmIconVisible());
    EXPECT_EQ(meter->titleBackColor(), Rest);
    const crt::OleColor expected[] = {Flash, Rest, Flash, Rest};
    for (crt::OleColor colour : expected) {
        // Each tick swaps the title colour, starting from Rest.
        tick();
        EXPECT_EQ(meter->titleBackColor(), colour);
    }
    // A new flash colour shows from the next tick; the rest colour at once.
    tick();
    ASSERT_TRUE(put("AlarmFlashColor", 0x00FF00u).ok());
    EXPECT_EQ(meter->titleBackColor(), Flash);
    tick();
    tick();
    EXPECT_EQ(meter->titleBackColor(), 0x00FF00u);
    // A new rest colour shows at once, even while the flash colour is on show; the next tick goes
    // back to the flash colour.
    ASSERT_TRUE(put("CaptionBackColor", 0x808080u).ok());
    EXPECT_EQ(meter->titleBackColor(), 0x808080u);
    tick();
    EXPECT_EQ(meter->titleBackColor(), 0x00FF00u);
}

TEST_F(MeterAlarms, DoubleClickOnIconAcknowledgesOnce)
{
    ASSERT_TRUE(put("AlarmFlashEnabled", true).ok());
    ASSERT_TRUE(put("AlarmHighHigh", true).ok());
    tick();
    tick();
    clearLogs();
    int acknowledged = 0;
    QObject::connect(meter.get(), &Dialvo::RuroVizur::Acknowledge, [&] { ++acknowledged; });
    doubleClickIcon();
    EXPECT_EQ(acknowledged, 1);
    EXPECT_EQ(events, QStringList{"Acknowledge"});
    // The click raises the event and sets AlarmAck without notifying the site of any property
    // change.
    EXPECT_TRUE(site.changed.isEmpty());
    EXPECT_TRUE(get("AlarmAck").toBool());
    // Once acknowledged, the timer stops and the title holds the flash colour steady.
    EXPECT_FALSE(meter->flashTimerOn());
    EXPECT_EQ(meter->titleBackColor(), Flash);

    // Clearing the flags rests; a new flag without a cleared ack is steady.
    ASSERT_TRUE(put("AlarmHighHigh", false).ok());
    EXPECT_EQ(meter->titleBackColor(), Rest);
    // AlarmAck is still set, so the new flag shows the flash colour steadily without starting the
    // timer.
    ASSERT_TRUE(put("AlarmLow", true).ok());
    EXPECT_EQ(meter->titleBackColor(), Flash);
    EXPECT_FALSE(meter->flashTimerOn());
    // The page clearing the ack starts the flashing again.
    ASSERT_TRUE(put("AlarmAck", false).ok());
    EXPECT_TRUE(meter->flashTimerOn());
}

TEST_F(MeterAlarms, DoubleClickWithoutAlarmStillAcknowledges)
{
    ASSERT_TRUE(put("AlarmFlashEnabled", true).ok());
    clearLogs();
    doubleClickIcon();
    EXPECT_EQ(events, QStringList{"Acknowledge"});
    // With no flag set, the click still sets the ack, and the title stays at rest.
    EXPECT_TRUE(get("AlarmAck").toBool());
    EXPECT_EQ(meter->titleBackColor(), Rest);
}

TEST_F(MeterAlarms, SwitchingFlashOffRestsAtOnce)
{
    ASSERT_TRUE(put("AlarmFlashEnabled", true).ok());
    ASSERT_TRUE(put("AlarmHigh", true).ok());
    tick();
    ASSERT_EQ(meter->titleBackColor(), Flash);
    ASSERT_TRUE(put("AlarmFlashEnabled", false).ok());
    // Switching flashing off rests the title, stops the timer and hides the icon in one step.
    EXPECT_EQ(meter->titleBackColor(), Rest);
    EXPECT_FALSE(meter->flashTimerOn());
    EXPECT_FALSE(meter->alarmIconVisible());
}

TEST_F(MeterAlarms, EqualColoursFlashInvisibly)
{
    // The flash colour equals the rest colour: the timer runs, but no tick changes what is shown.
    ASSERT_TRUE(put("AlarmFlashColor", Rest).ok());
    ASSERT_TRUE(put("AlarmFlashEnabled", true).ok());
    ASSERT_TRUE(put("AlarmHigh", true).ok());
    EXPECT_TRUE(meter->flashTimerOn());
    for (int i = 0; i < 3; ++i) {
        tick();
        EXPECT_EQ(meter->titleBackColor(), Rest);
    }
}

TEST_F(MeterAlarms, BoundariesChangeNothingOnTheFace)
{
    // Setting boundaries must leave the painted face identical, pixel for pixel.
    const QImage before = meter->grab().toImage();
    ASSERT_TRUE(put("AlarmLowerBoundary", -5).ok());
    ASSERT_TRUE(put("AlarmUpperBoundary", 5).ok());
    EXPECT_EQ(meter->grab().toImage(), before);
    EXPECT_FALSE(meter->alarmIconVisible());
}

TEST_F(MeterAlarms, FlashColourTheTitleRefusesIsSkippedOutsideTheLets)
{
    // The value is beyond 24 bits; the property stores it, but the title refuses it as a colour.
    constexpr crt::OleColor NoColour = 0x1000000;
    ASSERT_TRUE(put("AlarmFlashColor", NoColour).ok());  // the member takes any value
    ASSERT_TRUE(put("AlarmFlashEnabled", true).ok());
    ASSERT_TRUE(put("AlarmHigh", true).ok());
    ASSERT_TRUE(meter->flashTimerOn());

    // Ticks: the title keeps its colour.
    for (int i = 0; i < 3; ++i) {
        // Ticks that would show the refused colour must not throw, and the title keeps Rest.
        EXPECT_NO_THROW(tick());
        EXPECT_EQ(meter->titleBackColor(), Rest);
    }

    // The double click still acknowledges, once.
    clearLogs();
    EXPECT_NO_THROW(doubleClickIcon());
    EXPECT_EQ(events, QStringList{"Acknowledge"});
    EXPECT_TRUE(get("AlarmAck").toBool());
    EXPECT_FALSE(meter->flashTimerOn());
    EXPECT_EQ(meter->titleBackColor(), Rest);

    // Inside a let the refusal is returned: member stored, nothing notified.
    clearLogs();
    // AlarmAck is set, so this flag makes the title want the refused flash colour steadily. The
    // put returns that refusal, yet the flag is stored and nothing is notified.
    const crt::DispResult r = put("AlarmHighHigh", true);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error->number(), crt::err::InvalidPropertyValue);
    EXPECT_TRUE(get("AlarmHighHigh").toBool());
    EXPECT_TRUE(site.changed.isEmpty());
}

TEST_F(MeterAlarms, WritingAFlagAgainKeepsTheFlashing)
{
    // Pages write the bindable flags from tags, again and again.
    struct Case {
        const char *property;
        bool value;
    };
    // Each of these writes repeats a value that is already set.
    const Case cases[] = {{"AlarmHigh", true}, {"AlarmAck", false}, {"AlarmFlashEnabled", true}};
    for (const Case &c : cases) {
        MeterAlarms::SetUp();
        ASSERT_TRUE(put("AlarmFlashEnabled", true).ok());
        ASSERT_TRUE(put("AlarmHigh", true).ok());
        QList<crt::OleColor> shown;
        // Each write comes every 500, half the swap period. Rewriting a value must not restart the
        // timer, so the title shows Rest at 500, Flash at 1000 and 1500, and Rest at 2000.
        for (int i = 0; i < 4; ++i) {
            crt::Timer::advance(500);
            ASSERT_TRUE(put(c.property, c.value).ok());
            shown << meter->titleBackColor();
        }
        EXPECT_EQ(shown, (QList<crt::OleColor>{Rest, Flash, Flash, Rest})) << c.property;
    }
}
