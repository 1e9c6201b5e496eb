// The meter's full paint, pixel for pixel, against reference grabs.
// VX_WRITE_GRABS=1 rewrites the references.

#include "MeterFixture.h"
#include "ShownPixels.h"

#include <QImage>

namespace {

// Each case has one reference image. name is both the PNG's file name and the test's suffix, width
// and height are in twips, and flash turns on the alarm flash before the value is set.
struct GrabCase
{
    const char *name;
    double width;
    double height;
    float value;
    bool flash;
};

class MeterGrabs : public MeterFixture, public testing::WithParamInterface<GrabCase>
{
};

TEST_P(MeterGrabs, FullPaintMatchesReference)
{
    const GrabCase c = GetParam();
    showAt(c.width, c.height);
    if (c.flash) {
        meter->letAlarmFlashEnabled(true);
        meter->letAlarmHigh(true);
        meter->letAlarmAck(true);
        // The title must already carry the flash colour, or the grab would not show the flashing
        // state.
        ASSERT_EQ(meter->titleBackColor(), meter->AlarmFlashColor());
    }
    meter->letValue(c.value);
    const QImage shot = fullPaint(*meter);
    const QString file = QStringLiteral(VX_GRABS_DIR "/%1.png").arg(c.name);
    // With VX_WRITE_GRABS set, the shot is written as the new reference and the comparison is
    // skipped.
    if (qEnvironmentVariableIntValue("VX_WRITE_GRABS")) {
        ASSERT_TRUE(shot.save(file));
        GTEST_SKIP() << "wrote " << file.toStdString();
    }
    // Converted so that the comparison sees pixels rather than the format the PNG was stored in.
    const QImage reference = QImage(file).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(reference.isNull()) << file.toStdString();
    EXPECT_TRUE(shot == reference) << c.name;
}

// The name lambda turns each case's name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(Faces, MeterGrabs,
                         testing::Values(GrabCase{"designed_value_37", 2160, 1860, 37.5f, false},
                                         GrabCase{"designed_value_0", 2160, 1860, 0.f, false},
                                         GrabCase{"under_reading_100", 2160, 1860, 100.f, false},
                                         GrabCase{"past_end_150", 2160, 1860, 150.f, false},
                                         GrabCase{"flash_title_62", 2160, 1860, 62.f, true},
                                         GrabCase{"large_value_80", 8000, 6000, 80.f, false}),
                         [](const testing::TestParamInfo<GrabCase> &info) { return std::string(info.param.name); });

} // namespace
