/*
 * Tests how the meter saves its properties to a property bag and loads them back. The fixture
 * helpers build a bag from text lines, load a newly built meter from a bag and then lay it out,
 * and write the current meter into an empty bag. Tests join these with put() calls, which change
 * properties between a load and a save. The checks cover the values an empty bag yields, stored
 * values that skip range checks, angles kept in tenths of a degree, defaults left out of a save, a
 * fixed key order, and the alarm and reading state after a load.
 */
#include "MeterFixture.h"

#include <Image.h>
#include <Label.h>
#include <Line.h>
#include <PictureBox.h>
#include <PropertyBag.h>
#include <Shape.h>
#include <TextBox.h>
#include <Timer.h>

class MeterPersistence : public MeterFixture
{
protected:
    // Parses "Key = value" lines, each with a type suffix, into a bag. value() is called without a
    // check, so every line passed in must parse.
    crt::PropertyBag bagOf(const QStringList &lines)
    {
        return crt::PropertyBag::fromText(lines).value();
    }

    // Loads a fresh meter from `bag` and shows it, as a page opens.
    void loadAndShow(crt::PropertyBag bag)
    {
        // Calling SetUp again replaces any earlier meter, so one test can load several bags in
        // turn. ReadProperties runs before showAt, so the layout at 2160 by 1860 already uses the
        // loaded values.
        MeterFixture::SetUp();
        meter->ReadProperties(bag);
        showAt(2160, 1860);
    }

    // Starts from an empty bag, so the result holds only the keys that WriteProperties chose to
    // write, which is what SaveSkipsDefaults checks.
    crt::PropertyBag saved()
    {
        crt::PropertyBag bag;
        meter->WriteProperties(bag);
        return bag;
    }
};

TEST_F(MeterPersistence, EmptyBagGivesTheDefaults)
{
    // With no keys stored, every property takes its default, and the four fonts follow the site's
    // ambient font.
    loadAndShow({});
    const crt::TextBox &title = meter->txtTitle();
    EXPECT_EQ(title.text(), "Title");
    EXPECT_EQ(title.foreColor(), 0xFFFFFFu);
    EXPECT_EQ(title.backColor(), 0xFF0000u);
    EXPECT_EQ(title.alignment(), 2);
    EXPECT_EQ(title.borderStyle(), 1);
    for (const crt::FontRef &f : {meter->CaptionFont(), meter->ReadingFont(), meter->LabelFont(), meter->EngUnitFont()})
        EXPECT_TRUE(crt::sameFont(f, site.font));
    EXPECT_EQ(meter->BackColor(), 0xFFFFFFu);
    for (crt::OleColor c : {meter->LabelColor(), meter->ScaleColor(), meter->MajorDivColor(), meter->MinorDivColor()})
        EXPECT_EQ(c, 0u);
    EXPECT_EQ(meter->NumMajorDiv(), 5);
    EXPECT_EQ(meter->NumMinorDiv(), 5);
    EXPECT_FALSE(meter->LabelOutside());
    EXPECT_EQ(meter->LabelOffset(), 20);
    EXPECT_EQ(meter->MinValue(), 0);
    EXPECT_EQ(meter->MaxValue(), 100);
    EXPECT_EQ(meter->Value(), 0.0f);
    EXPECT_EQ(meter->readingText(), "0");
    EXPECT_EQ(meter->DegreeStart(), 10);
    EXPECT_EQ(meter->DegreeEnd(), 170);
    EXPECT_EQ(meter->RotateDirection(), 0);
    EXPECT_EQ(meter->RotateCenter(), 6);
    EXPECT_EQ(meter->NeedleColor(), 0xFF0000u);
    EXPECT_EQ(meter->NeedleWidth(), 2);
    EXPECT_EQ(meter->NeedleLength(), 1080);
    EXPECT_FALSE(meter->alarmIconVisible());
    EXPECT_FALSE(meter->flashTimerOn());
    EXPECT_EQ(meter->AlarmFlashColor(), 0xFFFFu);
    EXPECT_EQ(meter->MeterTipText(), "");
    EXPECT_EQ(meter->EngUnit(), "");
    // An empty EngUnit keeps the unit label hidden.
    EXPECT_FALSE(meter->lblEngUnit().isVisible());
}

// A put() would ignore a division count of 0 and a start angle above the end angle, but loading
// takes both as they are. Only the alignment is refused, and the title box refuses it, not the
// meter.
TEST_F(MeterPersistence, LoadTakesStoredValuesWithoutRangeChecks)
{
    loadAndShow(bagOf({"CaptionAlignment = 7%", "Caption = \"Boiler\"", "NumMajorDiv = 0%",
                       "DegreeStart = 100%", "DegreeEnd = 50%", "NeedleWidth = 9%"}));
    EXPECT_EQ(meter->CaptionAlignment(), 2);  // the title refuses 7 and keeps its own
    EXPECT_EQ(meter->Caption(), "Boiler");
    EXPECT_EQ(meter->NumMajorDiv(), 0);
    // The bag holds angles in tenths, so the stored 50 is 5 degrees, now below the 10-degree
    // start.
    EXPECT_EQ(meter->degreeEndTenths(), 50);
    EXPECT_EQ(meter->NeedleWidth(), 9);
    EXPECT_EQ(meter->scaleDrawCount(), 0);  // a division count of 0 draws nothing
}

// 105 tenths reads back as 10 whole degrees, while the needle geometry still uses the full 10.5.
TEST_F(MeterPersistence, AnglesKeepTheirTenths)
{
    loadAndShow(bagOf({"DegreeStart = 105%"}));
    EXPECT_EQ(meter->degreeStartTenths(), 105);
    EXPECT_EQ(meter->DegreeStart(), 10);
    // The needle of the minimum sits on the exact end, the maximum on 10.5 degrees.
    ASSERT_TRUE(put("Value", 100.0f).ok());
    // Screen y grows downward, so Ymid - y2 gives the upward rise, and atan2 measures the angle
    // counterclockwise from the positive x axis. At Value = MaxValue (100) this must be 10.5
    // degrees.
    const double angle = std::atan2(meter->Ymid() - meter->Needle().y2(), meter->Needle().x2() - meter->Xmid());
    EXPECT_NEAR(angle * 180 / M_PI, 10.5, 1e-4);
}

// Each case loads a fresh meter and changes one property, then checks whether its key was written.
// A key is stored only when its value differs from the default, except that Enabled = false is
// stored.
TEST_F(MeterPersistence, SaveSkipsDefaults)
{
    struct Case {
        const char *property;
        QVariant value;
        const char *key;
        bool stored;
    };
    // LabelColor is saved under the ForeColor key.
    const Case cases[] = {
        {"LabelColor", 0u, "ForeColor", false},
        {"LabelColor", 0xFFFFFFu, "ForeColor", true},
        {"BackColor", 0xFFFFFFu, "BackColor", false},
        {"BackColor", 0xFF00u, "BackColor", true},
        {"Caption", "Title", "Caption", false},
        {"Caption", "Pump", "Caption", true},
        {"DegreeStart", 10, "DegreeStart", false},
        {"DegreeStart", 20, "DegreeStart", true},
        {"NeedleWidth", 2, "NeedleWidth", false},
        {"Enabled", false, "Enabled", true},
    };
    for (const Case &c : cases) {
        loadAndShow({});
        ASSERT_TRUE(put(c.property, c.value).ok());
        const crt::PropertyBag bag = saved();
        EXPECT_EQ(bag.contains(c.key), c.stored) << c.property << " " << c.value.toString().toStdString();
    }
    loadAndShow({});
    ASSERT_TRUE(put("DegreeStart", 20).ok());
    // 20 degrees is written as 200 tenths.
    EXPECT_EQ(saved().stored("DegreeStart").toInt(), 200);
}

// Every property is moved off its default so that each key is written. The changes are listed
// roughly in reverse, so the check shows the key order comes from the save and not from the order
// of the puts.
TEST_F(MeterPersistence, SaveWritesKeysInSaveOrder)
{
    loadAndShow({});
    const crt::FontRef font = crt::StdFont::create("Courier", 12);
    const QList<QPair<QString, QVariant>> changes = {
        {"AlarmLowLow", true},          {"AlarmLow", true},           {"AlarmHigh", true},
        {"AlarmHighHigh", true},        {"AlarmFlashColor", 1u},      {"AlarmUpperBoundary", 3},
        {"AlarmLowerBoundary", 2},      {"AlarmFlashEnabled", true},  {"ManualAdjustment", true},
        {"Xmid", 700.0f},               {"Ymid", 800.0f},             {"RotateDirection", 1},
        {"DegreeEnd", 160},             {"DegreeStart", 20},          {"LabelOffset", 30},
        {"EngUnitFont", QVariant::fromValue(font)},                   {"EngUnitPosition", 2},
        {"EngUnit", "bar"},             {"NumMinorDiv", 4},           {"NumMajorDiv", 4},
        {"ReadingFont", QVariant::fromValue(font)},                   {"LabelOutside", true},
        {"LabelFont", QVariant::fromValue(font)},                     {"CaptionBackColor", 2u},
        {"CaptionForeColor", 3u},       {"CaptionFont", QVariant::fromValue(font)},
        {"Caption", "Pump"},            {"CaptionBorder", 0},         {"CaptionAlignment", 0},
        {"CaptionVisible", false},      {"BorderStyle", 0},           {"ValueFormat", 2},
        {"Value", 5.0f},                {"MeterTipText", "tip"},      {"MinValue", -10},
        {"MaxValue", 90},               {"NeedleLength", 900},        {"NeedleWidth", 3},
        {"EngUnitColor", 4u},           {"NeedleColor", 5u},          {"MinorDivColor", 6u},
        {"MajorDivColor", 7u},          {"ScaleColor", 8u},           {"BackColor", 9u},
        {"LabelColor", 10u},            {"MousePointer", 2},          {"Enabled", false},
    };
    for (const auto &[name, value] : changes)
        ASSERT_TRUE(put(name, value).ok()) << name.toStdString();
    // MouseIcon has no put case here, so it is set directly with a 16 by 16 picture.
    meter->setMouseIconProperty(crt::StdPicture::fromImage(QImage(16, 16, QImage::Format_RGB32)));
    // To store a RotateCenter other than the default 6, the test leaves manual mode, sets it, and
    // turns manual mode back on, so that ManualAdjustment is still true in the bag.
    ASSERT_TRUE(put("RotateCenter", 0).ok());  // ignored in manual mode
    ASSERT_TRUE(put("ManualAdjustment", false).ok());
    ASSERT_TRUE(put("RotateCenter", 0).ok());
    ASSERT_TRUE(put("ManualAdjustment", true).ok());

    // AlarmAck and ForeColor are absent, because neither is ever written.
    const QStringList saveOrder = {
        "Enabled", "MouseIcon", "MousePointer", "ForeColor", "BackColor", "ScaleColor", "MajorDivColor",
        "MinorDivColor", "NeedleColor", "EngUnitColor", "NeedleWidth", "NeedleLength", "MaxValue",
        "MinValue", "MeterTipText", "Value", "ValueFormat", "BorderStyle", "CaptionVisible",
        "CaptionAlignment", "CaptionBorder", "Caption", "CaptionFont", "CaptionForeColor",
        "CaptionBackColor", "LabelFont", "LabelOutside", "ReadingFont", "NumMajorDiv", "NumMinorDiv",
        "EngUnit", "EngUnitPosition", "EngUnitFont", "LabelOffset", "DegreeStart", "DegreeEnd", "Xmid",
        "Ymid", "RotateDirection", "RotateCenter", "ManualAdjustment", "AlarmFlashEnabled",
        "AlarmLowerBoundary", "AlarmUpperBoundary", "AlarmFlashColor", "AlarmHighHigh", "AlarmHigh",
        "AlarmLow", "AlarmLowLow"};
    const crt::PropertyBag bag = saved();
    EXPECT_EQ(bag.keys(), saveOrder);

    // Everything comes back, bar the two that are never stored.
    MeterFixture::SetUp();
    // ReadProperties reads from a copy, so the bag compared below is never the one handed to the
    // load.
    crt::PropertyBag copy = bag;
    meter->ReadProperties(copy);
    // A load followed by a save gives back an equal bag, keys and values alike.
    EXPECT_EQ(saved(), bag);
    EXPECT_FALSE(meter->AlarmAck());
    // ForeColor stays at its default, since the ForeColor key restores only the label colour.
    EXPECT_EQ(meter->ForeColor(), 0u);
}

TEST_F(MeterPersistence, ForeColorIsNotStoredButItsFiveColoursAre)
{
    loadAndShow({});
    // One ForeColor put sets the needle, label, scale and both division colours, as the loop below
    // shows.
    ASSERT_TRUE(put("ForeColor", 0xFFu).ok());
    const crt::PropertyBag bag = saved();
    // This key holds the label colour, which here equals the ForeColor that was put.
    EXPECT_EQ(bag.stored("ForeColor").toUInt(), 0xFFu);  // the label colour
    loadAndShow(bag);
    EXPECT_EQ(meter->ForeColor(), 0u);
    for (crt::OleColor c : {meter->NeedleColor(), meter->LabelColor(), meter->ScaleColor(), meter->MajorDivColor(),
                            meter->MinorDivColor()})
        EXPECT_EQ(c, 0xFFu);
}

TEST_F(MeterPersistence, SaveWhileFlashingStoresTheRestingColour)
{
    loadAndShow({});
    ASSERT_TRUE(put("CaptionBackColor", 0x123456u).ok());
    ASSERT_TRUE(put("AlarmFlashEnabled", true).ok());
    ASSERT_TRUE(put("AlarmHigh", true).ok());
    crt::Timer::advance(1000);
    // After 1000 timer milliseconds the title background shows the flash colour, which is the
    // default AlarmFlashColor.
    ASSERT_EQ(meter->titleBackColor(), 0xFFFFu);
    // The save writes the colour set through CaptionBackColor, not the colour shown at that
    // moment.
    EXPECT_EQ(saved().stored("CaptionBackColor").toUInt(), 0x123456u);
    // Acknowledged: steady alarm colour, still the resting colour stored.
    ASSERT_TRUE(put("AlarmAck", true).ok());
    EXPECT_EQ(saved().stored("CaptionBackColor").toUInt(), 0x123456u);
}

TEST_F(MeterPersistence, StoredAlarmStartsFlashingOnLoad)
{
    // The alarm state is read during the load, which starts the flash timer and shows the alarm
    // icon. AlarmAck is never stored, so it begins false.
    loadAndShow(bagOf({"AlarmHigh = True", "AlarmFlashEnabled = True"}));
    EXPECT_TRUE(meter->flashTimerOn());
    EXPECT_TRUE(meter->alarmIconVisible());
    EXPECT_FALSE(meter->AlarmAck());
}

TEST_F(MeterPersistence, LoadShowsTheStoredValueInTheStoredFormat)
{
    // No showAt here, so every event and notification checked below comes from ReadProperties
    // alone.
    MeterFixture::SetUp();
    clearLogs();
    crt::PropertyBag bag = bagOf({"Value = 12.345!", "ValueFormat = 1&"});
    meter->ReadProperties(bag);
    // ValueFormat 1 keeps one decimal, so 12.345 shows as "12.3".
    EXPECT_EQ(meter->readingText(), "12.3");
    EXPECT_EQ(events, QStringList{"Change"});
    // During the load, MouseIcon is the only property that sends a change notification to the
    // site.
    EXPECT_EQ(site.changed, QStringList{"MouseIcon"});
}
