// The meter in pagehost, driven by a script as a page drives it: values,
// refused and ignored properties, notifications and grabs of the face.

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "pagehost_run.h"

#include <cmath>

namespace {

using pagehostrun::bin;

class MeterInPageHost : public testing::Test
{
protected:
    // Each test starts with libDialvo.so registered in its own temporary directory, so
    // controls.reg is the file this registration wrote.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(pagehost({"register", bin("libDialvo.so")}), 0) << err.toStdString();
    }

    int pagehost(const QStringList &args, const QString &input = {})
    {
        // Every run uses LC_ALL=C so that numbers print with a point, and out and err keep only
        // the last run's output.
        const pagehostrun::HostRun r = pagehostrun::run(dir, args, input, {{"LC_ALL", "C"}});
        out = r.out;
        err = r.err;
        return r.code;
    }

    // The needle is red; the point at `fraction` of its length towards angle
    // `degrees` from the pivot (1080, 1345) must be red in the grab.
    bool needleThrough(const QImage &grab, double degrees, double fraction) const
    {
        // 972 is the dial radius at the 2160 by 1860 size the scripts create.
        const double r = 972 * fraction;
        const double a = degrees * M_PI / 180;
        // The dial's border takes one pixel.
        const QPoint at(int(std::lround(1 + (1080 + r * std::cos(a)) / 15)),
                        int(std::lround(1 + (1345 - r * std::sin(a)) / 15)));
        // A 3×3 neighbourhood absorbs rounding and anti-aliasing at the needle's edge, and any
        // strongly red pixel in it counts.
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const QColor c = grab.pixelColor(at + QPoint(dx, dy));
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                    return true;
            }
        }
        return false;
    }

    QTemporaryDir dir;
    QStringList out;
    QString err;
};

} // namespace

TEST_F(MeterInPageHost, ScriptSetsValuesAndGrabsTheNeedleWhereTheValueSays)
{
    // NumMajorDiv 0 is dropped with no error line and reads back as 5. BorderStyle 2 and
    // DegreeStart 3277 fail with errors 380 and 6, and CaptionAlignment is reported as Alignment.
    // AlarmAck prints nothing, while each Value set, even 0, prints a Change event and then a
    // changed line.
    const QString script = "new m1 Dialvo.RuroVizur 0 0 2160 1860\n"
                           "get m1.Xmid\n"
                           "get m1.Ymid\n"
                           "set m1.NeedleColor &H0000FF\n"
                           "set m1.NumMajorDiv 0\n"
                           "get m1.NumMajorDiv\n"
                           "set m1.BorderStyle 2\n"
                           "set m1.DegreeStart 3277\n"
                           "set m1.CaptionAlignment 1\n"
                           "set m1.AlarmAck True\n"
                           "set m1.ValueFormat 1\n"
                           "set m1.Value 0\n"
                           "grab m1 v0.png\n"
                           "set m1.Value 50\n"
                           "get m1.Value\n"
                           "grab m1 v50.png\n"
                           "set m1.Value 100\n"
                           "grab m1 v100.png\n"
                           "set m1.Value 150\n"
                           "grab m1 v150.png\n"
                           "set m1.Value -25\n"
                           "grab m1 vminus25.png\n"
                           "quit\n";
    // Two commands fail: the script ends with status 1.
    ASSERT_EQ(pagehost({"--script", "-"}, script), 1) << err.toStdString();
    const QStringList expected = {
        "m1.Xmid = 1080",
        "m1.Ymid = 1345",
        "changed m1.NeedleColor",
        "m1.NumMajorDiv = 5",
        "error m1.BorderStyle 380 Invalid property value",
        "error m1.DegreeStart 6 Overflow",
        "changed m1.Alignment",
        "changed m1.ValueFormat",
        "event m1.Change",
        "changed m1.Value",
        "event m1.Change",
        "changed m1.Value",
        "m1.Value = 50",
        "event m1.Change",
        "changed m1.Value",
        "event m1.Change",
        "changed m1.Value",
        "event m1.Change",
        "changed m1.Value",
    };
    EXPECT_EQ(out.join('\n').toStdString(), expected.join('\n').toStdString());

    // Past the range the needle turns on past the scale's ends; near the
    // pivot there, as the reading box covers the rest.
    struct Grab {
        const char *file;
        double degrees;
        double wrongDegrees;
        double fraction;
    };
    // On a 0..100 scale running clockwise from 170 to 10 degrees, each unit is 1.6 degrees. So 50
    // gives 90, 150 gives 170 − 240 = −70 and −25 gives 170 + 40 = 210, and wrongDegrees is where
    // the needle must not be.
    for (const Grab g : {Grab{"v0.png", 170, 10, 0.5}, Grab{"v50.png", 90, 170, 0.5},
                         Grab{"v100.png", 10, 170, 0.5}, Grab{"v150.png", -70, 90, 0.1},
                         Grab{"vminus25.png", 210, 170, 0.5}}) {
        const QImage grab(dir.filePath(g.file));
        ASSERT_FALSE(grab.isNull()) << g.file;
        // 144 by 124 pixels is 2160 by 1860 twips at 15 twips per pixel.
        EXPECT_EQ(grab.size(), QSize(144, 124)) << g.file;
        EXPECT_TRUE(needleThrough(grab, g.degrees, g.fraction)) << g.file;
        EXPECT_FALSE(needleThrough(grab, g.wrongDegrees, g.fraction)) << g.file;
    }
}

TEST_F(MeterInPageHost, ListsTheEnumerationsOfItsTypeLibrary)
{
    ASSERT_EQ(pagehost({"--script", "-"}, "new M Dialvo.RuroVizur 0 0 2400 2400\nenums M\nquit\n"), 0);
    const QStringList wanted{
        "enum M.BorderSettings None=0 | Fixed Single=1",
        "enum M.ObjectLocation Top Left=0 | Top Right=1 | Center=2 | Bottom Left=3 | Bottom Right=4 | "
        "Top Center=5 | Bottom Center=6 | Left Middle=7 | Right Middle=8",
        "enum M.Rotation Clockwise=0 | Anti-Clockwise=1",
        "enum M.DisplayFormat #=0 | #.#=1 | #.##=2 | #.###=3 | #.#%=4",
    };
    QStringList enums;
    // Only lines starting with enum are kept, in the order printed, so the test checks both which
    // enumerations appear and their order.
    for (const QString &line : out)
        if (line.startsWith("enum "))
            enums << line;
    EXPECT_EQ(enums, wanted);
}

TEST_F(MeterInPageHost, PageWithAFlashColourTheTitleRefusesStillOpensAndRuns)
{
    // The title refuses the colour &H1000000, yet the build run still ends with status 0 and saves
    // the page.
    const QString build = "new m1 Dialvo.RuroVizur 0 0 2160 1860\n"
                          "set m1.AlarmFlashColor &H1000000\n"
                          "set m1.AlarmFlashEnabled True\n"
                          "set m1.AlarmHigh True\n"
                          "save alarm.page\n"
                          "quit\n";
    ASSERT_EQ(pagehost({"--script", "-"}, build), 0) << err.toStdString();
    ASSERT_TRUE(QFile::exists(dir.filePath("alarm.page")));

    // Ticks, then a double click on the alarm icon (centred on the panel strip).
    const QString run = "wait 3000\n"
                        "dblclick m1 1080 1695\n"
                        "get m1.AlarmAck\n"
                        "wait 2000\n"
                        "set m1.AlarmAck False\n"
                        "quit\n";
    // The saved page is opened in a second run. The waits give it time before the double click and
    // after it.
    ASSERT_EQ(pagehost({"--page", "alarm.page", "--script", "-"}, run), 0) << err.toStdString();
    // Only event, m1. and error lines are compared, so the changed line from setting AlarmAck
    // False is filtered out. What remains is the Acknowledge event and the read-back.
    const QStringList seen = out.filter(QRegularExpression("^(event|m1\\.|error)"));
    EXPECT_EQ(seen.join('\n').toStdString(), "event m1.Acknowledge\nm1.AlarmAck = True") << err.toStdString();
}

TEST_F(MeterInPageHost, RegistersItsPagesAndOpensThemOnAMeterWithACodeBeyondTheList)
{
    QFile registry(dir.filePath("controls.reg"));
    ASSERT_TRUE(registry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(registry.readAll());
    // The registration in SetUp must have written both property-page sections.
    for (const char *section : {"[Dialvo.General]", "[Dialvo.Configure]"})
        EXPECT_TRUE(text.contains(section)) << section;

    // EngUnitPosition 5 is a code the General page's list does not hold. Listing the pages must
    // still name all four, with no message box.
    const QString script = "new M1 Dialvo.RuroVizur 0 0 2160 1860\n"
                           "new M2 Dialvo.RuroVizur 2300 0 2160 1860\n"
                           "set M1.EngUnitPosition 5\n"
                           "pages M1\n"
                           "quit\n";
    ASSERT_EQ(pagehost({"--script", "-"}, script), 0) << err.toStdString();
    EXPECT_TRUE(out.contains("pages M1: General | Configure | Font | Color")) << out.join('\n').toStdString();
    EXPECT_TRUE(out.filter("msgbox").isEmpty()) << out.join('\n').toStdString();
}

// What a meter notifies while a page loads it is no news and is not printed;
// what it notifies once it is on the page is.
TEST_F(MeterInPageHost, ALoadedMeterReportsOnlyWhatChangesAfterItsLoad)
{
    // The first run creates a meter with no size and saves it. The second opens that page, loads
    // it again and changes two properties.
    ASSERT_EQ(pagehost({"--script", "-"}, "new m1 Dialvo.RuroVizur 0 0\nsave one.page\nquit\n"), 0)
        << err.toStdString();
    ASSERT_EQ(pagehost({"--page", "one.page", "--script", "-"},
                       "load one.page\nset m1.Caption Pump\nset m1.MouseIcon Nothing\nquit\n"),
              0)
        << err.toStdString();
    // Loading prints nothing, so only the two later sets appear.
    EXPECT_EQ(out.join('\n').toStdString(), "changed m1.Caption\nchanged m1.MouseIcon");
}
