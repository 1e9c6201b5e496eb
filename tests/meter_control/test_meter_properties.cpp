/*
 * Tests property puts on the meter through the fixture's put/get dispatch calls. Each test checks
 * the value read back, the order of the site's change notifications, error numbers, scale redraw
 * counts and the Change event. Most cases sit in tables run in loops, and each loop pass calls
 * SetUp and showAt so no case inherits another's state. clearLogs runs just before the put under
 * test, so only that put's notifications are compared. The last test reads the static dispatch
 * table for dispids, help data, flags and event parameters.
 */
#include "MeterFixture.h"

#include <Label.h>
#include <Line.h>
#include <RuntimeError.h>

using Dialvo::RuroVizur;

namespace {

// One put case: the property, the value put, the value read back afterwards, and the notifications
// expected.
struct LetCase {
    const char *property;
    QVariant value;
    QVariant expected;     // what the property reads afterwards
    QStringList notified;  // notifications, in order
};

} // namespace

class MeterProperties : public MeterFixture
{
};

// A value out of range is ignored without an error: the put still succeeds, the old value stays,
// and nothing is notified. A new value inside the range is taken and notified once. Some
// properties notify even when the value is unchanged: NeedleWidth, NeedleColor, and
// CaptionAlignment, which is notified as "Alignment".
TEST_F(MeterProperties, RangeRulesIgnoreOrTake)
{
    const std::vector<LetCase> cases = {
        {"NumMajorDiv", 0, 5, {}},
        {"NumMajorDiv", 21, 5, {}},
        {"NumMajorDiv", 20, 20, {"NumMajorDiv"}},
        {"NumMajorDiv", 5, 5, {}},  // equal: nothing
        {"NumMinorDiv", 11, 5, {}},
        {"NumMinorDiv", 0, 5, {}},
        {"NumMinorDiv", 10, 10, {"NumMinorDiv"}},
        {"LabelOffset", 50, 20, {}},
        {"LabelOffset", -1, 20, {}},
        {"LabelOffset", 49, 49, {"LabelOffset"}},
        {"NeedleWidth", 5, 2, {}},
        {"NeedleWidth", 0, 2, {}},
        {"NeedleWidth", 4, 4, {"NeedleWidth"}},
        {"NeedleWidth", 2, 2, {"NeedleWidth"}},  // acts even for an equal value
        {"DegreeStart", 170, 10, {}},
        {"DegreeStart", 361, 10, {}},
        {"DegreeStart", -91, 10, {}},
        {"DegreeStart", -90, -90, {"DegreeStart"}},
        {"DegreeEnd", 10, 170, {}},
        {"DegreeEnd", -1, 170, {}},
        {"DegreeEnd", 361, 170, {}},
        {"DegreeEnd", 11, 11, {"DegreeEnd"}},
        {"Enabled", true, true, {}},
        {"Enabled", false, false, {"Enabled"}},
        {"CaptionVisible", true, true, {}},
        {"CaptionVisible", false, false, {"CaptionVisible"}},
        {"LabelOutside", false, false, {}},
        {"LabelOutside", true, true, {"LabelOutside"}},
        {"RotateDirection", 0, 0, {}},
        {"RotateDirection", 1, 1, {"RotateDirection"}},
        {"RotateCenter", 6, 6, {}},
        {"RotateCenter", 9, 9, {"RotateCenter"}},
        {"Xmid", 500.0f, 1080.0f, {}},  // only in manual mode
        {"NeedleLength", 700, 1080, {}},
        {"MaxValue", 100, 100, {}},
        {"MaxValue", 150, 150, {"MaxValue"}},
        {"MinValue", -20, -20, {"MinValue"}},
        {"BackColor", 0xFFFFFFu, 0xFFFFFFu, {}},
        {"BackColor", 0xFF00u, 0xFF00u, {"BackColor"}},
        {"ScaleColor", 0u, 0u, {}},
        {"ScaleColor", 0xFFu, 0xFFu, {"ScaleColor"}},
        {"NeedleColor", 0xFF0000u, 0xFF0000u, {"NeedleColor"}},
        {"CaptionAlignment", 0, 0, {"Alignment"}},
        {"AlarmAck", true, true, {}},
        {"AlarmLowerBoundary", 7, 7, {"AlarmLowerBoundary"}},
        {"ManualAdjustment", true, true, {"ManualAdjustment"}},
        {"ValueFormat", 9, 9, {"ValueFormat"}},
        {"EngUnitPosition", 8, 8, {"EngUnitPosition"}},
    };
    for (const LetCase &c : cases) {
        // SetUp resets the meter for each case, and clearLogs comes after showAt, so notifications
        // from the layout are not counted.
        SetUp();
        showAt(2160, 1860);
        clearLogs();
        const crt::DispResult r = put(c.property, c.value);
        SCOPED_TRACE(testing::Message() << c.property << " = " << c.value.toString().toStdString());
        EXPECT_TRUE(r.ok());
        EXPECT_EQ(get(c.property), c.expected);
        EXPECT_EQ(site.changed, c.notified);
    }
}

// A refused put returns an error instead of being ignored. In that case the value and the
// notification list stay untouched.
TEST_F(MeterProperties, RefusalsRaiseErrorsAndChangeNothing)
{
    struct Case {
        const char *property;
        QVariant value;
        int error;
        QVariant unchanged;
    };
    // Error 6 goes with the far-out values here (thousands and tens of thousands). Error 380 goes
    // with values the property's own check refuses, such as border style 2 or a colour of
    // 0x1000000.
    const Case cases[] = {
        {"BorderStyle", 2, 380, 1},
        {"BorderStyle", -1, 380, 1},
        {"DegreeStart", 3277, 6, 10},
        {"DegreeStart", -3277, 6, 10},
        {"DegreeEnd", 3277, 6, 170},
        {"CaptionAlignment", 40000, 6, 2},
        {"CaptionAlignment", 7, 380, 2},
        {"CaptionBorder", -40000, 6, 1},
        {"EngUnitPosition", 70000, 6, 0},
        {"MousePointer", 70000, 6, 0},
        {"NumMajorDiv", 40000, 6, 5},
        {"ForeColor", 0x1000000u, 380, 0u},
        {"NeedleColor", 0x1000000u, 380, 0u},
    };
    // Only one showAt, with no SetUp per case: a refusal that left any state behind would show up
    // in the cases after it.
    showAt(2160, 1860);
    for (const Case &c : cases) {
        clearLogs();
        const crt::DispResult r = put(c.property, c.value);
        ASSERT_FALSE(r.ok()) << c.property;
        EXPECT_EQ(r.error->number(), c.error) << c.property;
        EXPECT_EQ(get(c.property), c.unchanged) << c.property;
        EXPECT_TRUE(site.changed.isEmpty()) << c.property;
    }
    EXPECT_EQ(put("BorderStyle", 2).error->description(), "Invalid property value");
}

// Once Value is set, MaxValue cannot go below the value and MinValue cannot go above it, and the
// limit is the value rounded half to even: 57.5 gives 58, 56.5 gives 56 and -2.5 gives -2.
TEST_F(MeterProperties, RangeClampingFollowsTheValue)
{
    struct Case {
        float value;
        const char *property;
        int let;
        int expected;
    };
    const Case cases[] = {
        {57.5f, "MaxValue", 40, 58},
        {56.5f, "MaxValue", 40, 56},
        {57.5f, "MaxValue", 57, 58},
        {40.0f, "MaxValue", 40, 40},
        {-3.0f, "MinValue", 0, -3},
        {-2.5f, "MinValue", 0, -2},
        {5.0f, "MinValue", 5, 5},
        // Nothing keeps the maximum above the minimum.
        {0.0f, "MaxValue", 0, 0},
    };
    for (const Case &c : cases) {
        SetUp();
        showAt(2160, 1860);
        // Lowering the minimum to -10 first puts the negative test values inside the range.
        ASSERT_TRUE(put("MinValue", -10).ok());
        ASSERT_TRUE(put("Value", c.value).ok());
        ASSERT_TRUE(put(c.property, c.let).ok());
        EXPECT_EQ(get(c.property).toInt(), c.expected) << c.value << " " << c.property << " " << c.let;
    }
}

TEST_F(MeterProperties, ManualAdjustmentGatesPivotProperties)
{
    showAt(2160, 1860);
    const int draws = meter->scaleDrawCount();
    clearLogs();
    ASSERT_TRUE(put("ManualAdjustment", true).ok());
    // Switching the mode alone moves and redraws nothing.
    EXPECT_EQ(meter->scaleDrawCount(), draws);
    // Before any change the pivot is where the layout placed it, at 1080 across in a control 2160
    // wide.
    EXPECT_EQ(get("Xmid").toFloat(), 1080.0f);
    EXPECT_EQ(get("Ymid").toFloat(), 1345.0f);

    // In manual mode, RotateCenter is ignored, while NeedleLength and the pivot take their values.
    // A needle length of 1000 leaves a dial radius of 900.
    ASSERT_TRUE(put("RotateCenter", 0).ok());
    EXPECT_EQ(get("RotateCenter").toInt(), 6);
    ASSERT_TRUE(put("NeedleLength", 1000).ok());
    EXPECT_EQ(meter->dialRadius(), 900.0f);
    ASSERT_TRUE(put("Xmid", 700.0f).ok());
    ASSERT_TRUE(put("Ymid", 800.0f).ok());
    EXPECT_EQ(meter->Needle().x1(), 700.0);
    EXPECT_EQ(meter->Needle().y1(), 800.0);
    // The ignored RotateCenter put sends no notification.
    EXPECT_EQ(site.changed, (QStringList{"ManualAdjustment", "NeedleLength", "Xmid", "Ymid"}));

    ASSERT_TRUE(put("ManualAdjustment", false).ok());
    // Out of manual mode Xmid is ignored again, but RotateCenter 0 places the pivot again, at 200
    // by 515.
    ASSERT_TRUE(put("Xmid", 100.0f).ok());
    EXPECT_EQ(get("Xmid").toFloat(), 700.0f);
    ASSERT_TRUE(put("RotateCenter", 0).ok());
    EXPECT_EQ(get("Xmid").toFloat(), 200.0f);
    EXPECT_EQ(get("Ymid").toFloat(), 515.0f);
}

TEST_F(MeterProperties, ForeColorFansOutToTheFiveColours)
{
    showAt(2160, 1860);
    clearLogs();
    const int draws = meter->scaleDrawCount();
    const crt::OleColor red = 0x0000FF;
    // Each of the five colours is notified, and ForeColor last. The scale is redrawn four times,
    // not six.
    ASSERT_TRUE(put("ForeColor", red).ok());
    for (const char *p : {"ForeColor", "NeedleColor", "LabelColor", "ScaleColor", "MajorDivColor", "MinorDivColor"})
        EXPECT_EQ(get(p).toUInt(), red) << p;
    EXPECT_EQ(site.changed, (QStringList{"NeedleColor", "LabelColor", "ScaleColor", "MajorDivColor",
                                         "MinorDivColor", "ForeColor"}));
    EXPECT_EQ(meter->scaleDrawCount(), draws + 4);

    // Equal again: nothing at all.
    clearLogs();
    // All six colours already equal the value put, so nothing is notified.
    ASSERT_TRUE(put("ForeColor", red).ok());
    EXPECT_TRUE(site.changed.isEmpty());
}

TEST_F(MeterProperties, ReadingTextPerValueFormat)
{
    struct Case {
        // Format 0 rounds to a whole number, with 12.5 giving 13, and format 4 shows a percentage
        // with one decimal. Left unset, the number is shown in general form, including "1E+20" for
        // large values.
        int format;  // -1: never set, the general number form
        float value;
        const char *text;
    };
    const Case cases[] = {
        {-1, 12.345f, "12.345"}, {-1, 0.0f, "0"},       {-1, 1e20f, "1E+20"},
        {0, 12.345f, "12"},      {0, 12.5f, "13"},      {1, 12.345f, "12.3"},
        {2, 12.345f, "12.35"},   {3, 12.345f, "12.345"}, {4, 0.5f, "50.0%"},
        {4, 0.1234f, "12.3%"},   {0, 1234567.0f, "1234567"},
    };
    for (const Case &c : cases) {
        SetUp();
        showAt(2160, 1860);
        if (c.format >= 0) {
            ASSERT_TRUE(put("ValueFormat", c.format).ok());
        }
        ASSERT_TRUE(put("Value", c.value).ok());
        EXPECT_EQ(meter->readingText(), c.text) << c.format << " " << c.value;
    }
}

TEST_F(MeterProperties, ReadingUsesTheRegionalDecimalSeparator)
{
    // The reading follows the default locale, so under German settings the decimal point becomes a
    // comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    showAt(2160, 1860);
    ASSERT_TRUE(put("ValueFormat", 1).ok());
    ASSERT_TRUE(put("Value", 12.345f).ok());
    EXPECT_EQ(meter->readingText(), "12,3");
}

TEST_F(MeterProperties, ValueFormatChangesOnlyThePattern)
{
    showAt(2160, 1860);
    ASSERT_TRUE(put("ValueFormat", 1).ok());
    ASSERT_TRUE(put("Value", 12.345f).ok());
    EXPECT_EQ(meter->readingText(), "12.3");
    // A new format changes only the pattern. The text shown changes only with the next Value put.
    ASSERT_TRUE(put("ValueFormat", 3).ok());
    EXPECT_EQ(meter->readingText(), "12.3");
    ASSERT_TRUE(put("Value", 12.345f).ok());
    EXPECT_EQ(meter->readingText(), "12.345");
    // An unknown code keeps the pattern in use.
    ASSERT_TRUE(put("ValueFormat", 7).ok());
    ASSERT_TRUE(put("Value", 1.5f).ok());
    EXPECT_EQ(meter->readingText(), "1.500");
}

// Change fires only when the reading text changes. Under format 0, 2.0001 still reads "2", so no
// event fires, but Value is still notified and the needle still moves.
TEST_F(MeterProperties, ValueRaisesChangeOnlyForANewTextButAlwaysNotifiesAndMoves)
{
    showAt(2160, 1860);
    ASSERT_TRUE(put("ValueFormat", 0).ok());
    ASSERT_TRUE(put("Value", 1.0f).ok());
    clearLogs();
    ASSERT_TRUE(put("Value", 2.0f).ok());
    EXPECT_EQ(events, QStringList{"Change"});
    EXPECT_EQ(site.changed, QStringList{"Value"});

    const double tipX = meter->Needle().x2();
    clearLogs();
    ASSERT_TRUE(put("Value", 2.0001f).ok());
    EXPECT_EQ(meter->readingText(), "2");
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(site.changed, QStringList{"Value"});
    EXPECT_NE(meter->Needle().x2(), tipX);
}

TEST_F(MeterProperties, ValueChangeDoesNotRedrawTheScale)
{
    showAt(2160, 1860);
    const int draws = meter->scaleDrawCount();
    // Value puts move only the needle, even for 150 and -5 outside 0..100, and never redraw the
    // scale.
    for (float v : {10.0f, 20.0f, 150.0f, -5.0f})
        ASSERT_TRUE(put("Value", v).ok());
    EXPECT_EQ(meter->scaleDrawCount(), draws);
}

TEST_F(MeterProperties, EngUnitShowsAndHidesWithoutMoving)
{
    showAt(2160, 1860);
    const double left = meter->lblEngUnit().left();
    const double top = meter->lblEngUnit().top();
    // Showing or clearing the unit toggles only the label's visibility, never its position.
    ASSERT_TRUE(put("EngUnit", "RPM x100").ok());
    EXPECT_TRUE(meter->lblEngUnit().isVisible());
    EXPECT_EQ(meter->lblEngUnit().left(), left);
    EXPECT_EQ(meter->lblEngUnit().top(), top);
    ASSERT_TRUE(put("EngUnit", "").ok());
    EXPECT_FALSE(meter->lblEngUnit().isVisible());
}

TEST_F(MeterProperties, InterfaceCarriesDispidsAndHelp)
{
    const crt::DispatchTable &t = RuroVizur::interfaceTable();
    struct Case {
        const char *name;
        qint32 dispid;
        int helpContext;
    };
    for (const Case c : {Case{"Value", 0, 240}, Case{"Caption", -518, 80}, Case{"CaptionFont", -512, 100},
                         Case{"BorderStyle", -502, 70}, Case{"BackColor", -501, 75},
                         Case{"ForeColor", -513, 145}, Case{"Refresh", 0x6003002F, 260},
                         Case{"NumMajorDiv", 0x68030015, 215}, Case{"MousePointer", 0x68030000, 0}}) {
        const crt::Member *m = t.find(QString::fromLatin1(c.name));
        ASSERT_NE(m, nullptr) << c.name;
        EXPECT_EQ(m->dispid, c.dispid) << c.name;
        EXPECT_EQ(m->helpContext, c.helpContext) << c.name;
    }
    // Name lookup ignores letter case.
    EXPECT_EQ(t.find(u"numMAJORdiv")->helpString, "Number of major divisions. Maximum 10");
    EXPECT_TRUE(t.find(u"AlarmLowerBoundary")->hidden);
    EXPECT_TRUE(t.find(u"Xmid")->nonBrowsable);
    EXPECT_TRUE(t.find(u"Value")->bindable);
    // hWnd can only be read.
    EXPECT_FALSE(t.find(u"hWnd")->canPut());
    // Event lookup works by number as well as by name.
    const crt::EventInfo *ack = t.findEvent(1);
    ASSERT_NE(ack, nullptr);
    EXPECT_EQ(ack->name, "Acknowledge");
    EXPECT_EQ(t.findEvent(u"MouseDown")->params.size(), 4);
    EXPECT_TRUE(t.findEvent(u"MouseDown")->params[0].byRef);
}
