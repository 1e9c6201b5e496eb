/*
 * Tests how the meter lays out and draws its face, using MeterFixture to show a meter at a twip
 * size and read back what it computed. Showing and resizing set the pivot, dial radius, needle and
 * the strip widths. Mouse input on the dial, title, reading, label and logo is checked against the
 * container events each one raises. Values far beyond the float range must leave the needle where
 * it was. The last test checks that a shared scale-drawing cache hands an earlier image only to a
 * meter that would draw the same one.
 */
#include "MeterFixture.h"
#include "ScaleDrawCache.h"

#include <Image.h>
#include <Label.h>
#include <Line.h>
#include <PictureBox.h>
#include <Shape.h>
#include <TextBox.h>
#include <Twips.h>

#include <QLineEdit>
#include <QTest>

#include <functional>

class MeterFace : public MeterFixture
{
protected:
    // Converts a twip position into the widget pixels a synthetic mouse event needs, rounding each
    // axis through crt::toPixels.
    QPoint pixelOf(double xTwips, double yTwips) { return QPoint(crt::toPixels(xTwips), crt::toPixels(yTwips)); }
};

TEST_F(MeterFace, ShowComputesPivotScaleAndNeedle)
{
    // The meter starts unshown, and showAt is what sets off the layout checked below.
    EXPECT_FALSE(meter->isShownFlag());
    showAt(2160, 1860);
    EXPECT_TRUE(meter->isShownFlag());
    // The pivot sits at half of the 2160 width, and the radius of 972 is 0.45 of that width, as
    // 1800 is of 4000 after the resize test's resize.
    EXPECT_EQ(meter->Xmid(), 1080.0f);
    EXPECT_EQ(meter->Ymid(), 1345.0f);
    EXPECT_EQ(meter->dialRadius(), 972.0f);
    // A single show draws the scale exactly once.
    EXPECT_EQ(meter->scaleDrawCount(), 1);
    // Value 0, clockwise: the needle lies on the end angle, 170 degrees.
    EXPECT_EQ(meter->Needle().x1(), 1080.0);
    EXPECT_EQ(meter->Needle().y1(), 1345.0);
    // With length 972 at 170 degrees, x2 = 1080 + 972·cos 170° ≈ 122.767 and y2 = 1345 − 972·sin
    // 170° ≈ 1176.214. The sine is subtracted because twip y grows downwards.
    EXPECT_NEAR(meter->Needle().x2(), 122.767, 0.01);
    EXPECT_NEAR(meter->Needle().y2(), 1176.214, 0.01);
    // The head's corner lies 65 twips left of the pivot and 65 twips above it.
    EXPECT_EQ(meter->NeedleHead().left(), 1080.0 - 65);
    EXPECT_EQ(meter->NeedleHead().top(), 1345.0 - 65);
}

TEST_F(MeterFace, ResizeLaysOutAndRecomputesOnceShown)
{
    showAt(2160, 1860);
    // A resize after the first show recomputes the pivot, the radius and the strips in one step.
    meter->setSizeTwips(4000, 3000);
    EXPECT_EQ(meter->picRuroVizur().heightTwips(), 3000);
    EXPECT_EQ(meter->NeedleLength(), 2000);
    EXPECT_EQ(meter->Xmid(), 2000.0f);
    // Ymid stays 515 twips above the bottom edge, as 1345 does at height 1860, and the radius of
    // 1800 is 0.9 of the NeedleLength of 2000.
    EXPECT_EQ(meter->Ymid(), 2485.0f);
    EXPECT_EQ(meter->dialRadius(), 1800.0f);
    EXPECT_EQ(meter->shpPannel().top(), 3000 - 360);
    EXPECT_EQ(meter->txtReading().widthTwips(), 1000);
    // Setting RotateCenter alone moves the pivot up and shrinks the radius, with no further
    // resize.
    ASSERT_TRUE(put("RotateCenter", 2).ok());
    EXPECT_EQ(meter->Ymid(), 1542.5f);
    EXPECT_EQ(meter->dialRadius(), 1208.25f);
}

TEST_F(MeterFace, NarrowControlIsWidenedTo1000)
{
    showAt(2160, 1860);
    meter->setSizeTwips(900, 1860);
    // A width under 1000 is raised to 1000 rather than refused.
    EXPECT_EQ(meter->widthTwips(), 1000);
    // Twips that round to the same pixels bring no resize of their own.
    meter->setSizeTwips(1200, 1860);
    // The reading fills what is left after a 1095-twip offset and a 40-twip margin. At 1200 wide
    // that is 1200 − 30 − 1095 − 40 = 35.
    EXPECT_EQ(meter->txtReading().widthTwips(), meter->picRuroVizur().scaleWidth() - 1095 - 40);
}

TEST_F(MeterFace, UnitLabelIsPlacedByItsPosition)
{
    showAt(2160, 1860);
    ASSERT_TRUE(put("EngUnit", "bar").ok());
    ASSERT_TRUE(put("EngUnitPosition", 4).ok());
    const double s = meter->picRuroVizur().scaleWidth();
    // Code 4 puts the label 420 twips in from the dial's inner right edge and 195 twips above
    // 1500, right-aligned. Code 6 then gives it the same left edge.
    EXPECT_EQ(meter->lblEngUnit().left(), s - 420);
    EXPECT_EQ(meter->lblEngUnit().top(), 1500 - 195);
    EXPECT_EQ(meter->lblEngUnit().alignment(), 1);
    ASSERT_TRUE(put("EngUnitPosition", 6).ok());
    EXPECT_EQ(meter->lblEngUnit().left(), s - 420);
}

TEST_F(MeterFace, ClicksReachTheContainerOnlyFromDialAndTitle)
{
    showAt(2160, 1860);
    ASSERT_TRUE(put("EngUnit", "bar").ok());
    ASSERT_TRUE(put("EngUnitPosition", 0).ok());
    crt::PictureBox &pic = meter->picRuroVizur();
    struct Case {
        const char *where;
        QWidget *widget;
        QPoint at;
        QStringList events;
    };
    const QPoint dial = pixelOf(1800, 700);
    const std::vector<Case> cases = {
        {"bare dial", &pic, dial, {"MouseDown", "MouseUp", "Click"}},
        {"title", meter->txtTitle().editor(), QPoint(5, 5), {"Click"}},
        {"reading", meter->txtReading().editor(), QPoint(5, 5), {}},
        {"unit label", &pic, meter->lblEngUnit().pixelRect().center(), {}},
        {"logo", &pic, meter->imgVexoraLogo().pixelRect().center(), {}},
    };
    // The logs are cleared for each case, so each expected list holds only the events of its own
    // click. An empty list means the click raised no container event.
    for (const Case &c : cases) {
        clearLogs();
        QTest::mouseClick(c.widget, Qt::LeftButton, {}, c.at);
        EXPECT_EQ(events, c.events) << c.where;
    }
}

TEST_F(MeterFace, MouseEventsCarryDialTwips)
{
    showAt(2160, 1860);
    float x = 0;
    float y = 0;
    qint16 button = 0;
    // MouseDown passes its arguments by reference, and the lambda copies them out for the checks.
    QObject::connect(meter.get(), &crt::Control::MouseDown, [&](qint16 &b, qint16 &, float &px, float &py) {
        button = b;
        x = px;
        y = py;
    });
    QTest::mousePress(&meter->picRuroVizur(), Qt::LeftButton, {}, QPoint(40, 30));
    const QPointF origin = QPointF(meter->picRuroVizur().contentsRect().topLeft());
    EXPECT_EQ(button, 1);
    // Each pixel counts as 15 twips, measured from the dial's content origin, so a frame does not
    // shift the zero.
    EXPECT_FLOAT_EQ(x, float((40 - origin.x()) * 15));
    EXPECT_FLOAT_EQ(y, float((30 - origin.y()) * 15));
}

TEST_F(MeterFace, DoubleClickOnDialRaisesDblClick)
{
    showAt(2160, 1860);
    clearLogs();
    QTest::mouseDClick(&meter->picRuroVizur(), Qt::LeftButton, {}, pixelOf(1800, 700));
    EXPECT_TRUE(events.contains("DblClick"));
    // Acknowledge comes from a double click on the alarm icon, as in the pagehost test, so the
    // bare dial must raise only DblClick.
    EXPECT_FALSE(events.contains("Acknowledge"));
}

TEST_F(MeterFace, ReadingKeepsItsWidthWhereTheLayoutGivesANegativeOne)
{
    struct Case {
        double width;
        double readingWidth;
    };
    // Below 1165 the room right of the logo is negative: the box refuses it.
    const Case cases[] = {{1050, 915}, {1150, 915}, {1200, 1200 - 30 - 1095 - 40}};
    for (const Case &c : cases) {
        MeterFixture::SetUp();
        showAt(c.width, 1860);
        const crt::TextBox &reading = meter->txtReading();
        EXPECT_EQ(reading.widthTwips(), c.readingWidth) << c.width;
        // Whatever width the box keeps, its right edge stays on scaleWidth. At 1050 its left is
        // therefore scaleWidth − 915.
        EXPECT_EQ(reading.leftTwips() + reading.widthTwips(), meter->picRuroVizur().scaleWidth()) << c.width;
        EXPECT_GT(reading.width(), 0) << c.width;
    }
}

TEST_F(MeterFace, DialFollowsTheWidthOfAControlCreatedTooNarrow)
{
    // A control created below the minimum has both itself and its dial widened to 1000, with the
    // pivot at 500.
    showAt(900, 1860);
    EXPECT_EQ(meter->widthTwips(), 1000);
    EXPECT_EQ(meter->picRuroVizur().widthTwips(), 1000);
    EXPECT_EQ(meter->Xmid(), 500.0f);
    // Every showing docks the dial again.
    meter->hide();
    // Shrinking the dial by hand while hidden is undone when the meter shows again.
    meter->picRuroVizur().moveTwips(0, 0, 700, 1500);
    meter->show();
    EXPECT_EQ(meter->picRuroVizur().widthTwips(), 1000);
    EXPECT_EQ(meter->Xmid(), 500.0f);
}

TEST_F(MeterFace, ValueWhoseAngleOverflowsLeavesTheNeedle)
{
    showAt(2160, 1860);
    ASSERT_TRUE(put("Value", 50).ok());
    const double x2 = meter->Needle().x2(), y2 = meter->Needle().y2();
    // Floats near their limit push the needle's angle past what can be computed. The end point set
    // by Value 50 must stay exactly where it was.
    for (const float value : {3.4e38f, -3.4e38f}) {
        ASSERT_TRUE(put("Value", value).ok());
        EXPECT_EQ(meter->Needle().x2(), x2) << value;
        EXPECT_EQ(meter->Needle().y2(), y2) << value;
    }
}

TEST_F(MeterFace, LongReadingIsShownFromItsStart)
{
    showAt(2160, 1860);
    ASSERT_TRUE(put("ReadingFont", QVariant::fromValue(crt::StdFont::create("DejaVu Sans", 14))).ok());
    ASSERT_TRUE(put("Value", 1.073742e9f).ok());
    EXPECT_EQ(meter->readingText(), "1.073742E+09");
    auto *line = static_cast<QLineEdit *>(meter->txtReading().editor());
    // With the cursor at 0, the first characters stay in view when the text is longer than the
    // box.
    EXPECT_EQ(line->cursorPosition(), 0);
}

// A meter whose scale was drawn before, for a meter shaped the same, takes
// that drawing and shares its image; every setting that shapes the drawing
// keeps the drawings apart: a meter always shows the face it would draw.
TEST(MeterScaleDrawings, AMeterTakesAnEarlierDrawingOnlyWhereItsOwnWouldBeTheSame)
{
    using Shape = std::function<void(Dialvo::RuroVizur &)>;
    // Each face comes from a new meter sized 2160 by 1860. It is shaped before its first show, so
    // the setting reaches the first drawing.
    const auto faceOf = [](const Shape &shape) {
        Dialvo::RuroVizur meter;
        meter.setSizeTwips(2160, 1860);
        shape(meter);
        meter.show();
        return meter.picRuroVizur().drawing();
    };
    const Shape asDesigned = [](Dialvo::RuroVizur &) {};
    Dialvo::ScaleDrawCache::clear();
    const QImage first = faceOf(asDesigned);
    const QImage second = faceOf(asDesigned);
    EXPECT_EQ(second, first);
    // The bits pointer matches, so the second meter shares the first image rather than holding a
    // copy with equal pixels.
    EXPECT_EQ(second.constBits(), first.constBits());

    const std::pair<const char *, Shape> cases[] = {
        {"BackColor", [](Dialvo::RuroVizur &m) { m.letBackColor(0xC0FFC0); }},
        {"LabelColor", [](Dialvo::RuroVizur &m) { m.letLabelColor(0xFF); }},
        {"ScaleColor", [](Dialvo::RuroVizur &m) { m.letScaleColor(0xFF0000); }},
        {"MajorDivColor", [](Dialvo::RuroVizur &m) { m.letMajorDivColor(0xFF00); }},
        {"MinorDivColor", [](Dialvo::RuroVizur &m) { m.letMinorDivColor(0xFF); }},
        {"LabelFont", [](Dialvo::RuroVizur &m) { m.setLabelFont(crt::StdFont::create("DejaVu Serif", 9)); }},
        {"MaxValue", [](Dialvo::RuroVizur &m) { m.letMaxValue(250); }},
        {"MinValue", [](Dialvo::RuroVizur &m) { m.letMinValue(-40); }},
        {"NumMajorDiv", [](Dialvo::RuroVizur &m) { m.letNumMajorDiv(4); }},
        {"NumMinorDiv", [](Dialvo::RuroVizur &m) { m.letNumMinorDiv(2); }},
        {"DegreeStart", [](Dialvo::RuroVizur &m) { m.letDegreeStart(30); }},
        {"DegreeEnd", [](Dialvo::RuroVizur &m) { m.letDegreeEnd(150); }},
        {"LabelOutside", [](Dialvo::RuroVizur &m) { m.letLabelOutside(true); }},
        {"LabelOffset", [](Dialvo::RuroVizur &m) { m.letLabelOffset(35); }},
        {"RotateDirection", [](Dialvo::RuroVizur &m) { m.letRotateDirection(1); }},
        {"RotateCenter", [](Dialvo::RuroVizur &m) { m.letRotateCenter(2); }},
        {"Width", [](Dialvo::RuroVizur &m) { m.setSizeTwips(3000, 1860); }},
    };
    for (const auto &[name, shape] : cases) {
        // own is drawn with an empty cache. The cache is then primed with the designed face before
        // the same shape is drawn again.
        Dialvo::ScaleDrawCache::clear();
        const QImage own = faceOf(shape);
        Dialvo::ScaleDrawCache::clear();
        faceOf(asDesigned);
        const QImage taken = faceOf(shape);
        // Each setting must change the face, or matching it would prove nothing.
        EXPECT_NE(own, first) << name;
        EXPECT_EQ(taken, own) << name;
    }
}
