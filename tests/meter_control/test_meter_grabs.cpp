// What a meter shows, pixel for pixel: the full paint against reference
// grabs, and the window's contents after value changes (the partial repaints
// the event loop does) against a full paint of the same state.
// VX_WRITE_GRABS=1 rewrites the references.

#include "MeterFixture.h"

#include <Image.h>
#include <PictureBox.h>
#include <TextBox.h>

#include <QCoreApplication>
#include <functional>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

namespace {

QImage fullPaint(QWidget &w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The window system's copy of the window: what the partial repaints left there.
QImage shownContents(QWidget &w)
{
    QCoreApplication::processEvents();
    return w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Pixels that differ between what is shown and a full paint; -1 for another size.
int staleShownPixels(QWidget &w)
{
    const QImage shown = shownContents(w);
    const QImage full = fullPaint(w);
    if (shown.size() != full.size())
        return -1;
    int stale = 0;
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x)
            stale += (shown.pixel(x, y) & 0xFFFFFF) != (full.pixel(x, y) & 0xFFFFFF);
    if (stale && qEnvironmentVariableIsSet("VX_DUMP_GRABS")) {
        shown.save("/tmp/shown.png");
        full.save("/tmp/full.png");
    }
    return stale;
}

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
        ASSERT_EQ(meter->titleBackColor(), meter->AlarmFlashColor());
    }
    meter->letValue(c.value);
    const QImage shot = fullPaint(*meter);
    const QString file = QStringLiteral(VX_GRABS_DIR "/%1.png").arg(c.name);
    if (qEnvironmentVariableIntValue("VX_WRITE_GRABS")) {
        ASSERT_TRUE(shot.save(file));
        GTEST_SKIP() << "wrote " << file.toStdString();
    }
    const QImage reference = QImage(file).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(reference.isNull()) << file.toStdString();
    EXPECT_TRUE(shot == reference) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Faces, MeterGrabs,
                         testing::Values(GrabCase{"designed_value_37", 2160, 1860, 37.5f, false},
                                         GrabCase{"designed_value_0", 2160, 1860, 0.f, false},
                                         GrabCase{"under_reading_100", 2160, 1860, 100.f, false},
                                         GrabCase{"past_end_150", 2160, 1860, 150.f, false},
                                         GrabCase{"flash_title_62", 2160, 1860, 62.f, true},
                                         GrabCase{"large_value_80", 8000, 6000, 80.f, false}),
                         [](const testing::TestParamInfo<GrabCase> &info) { return std::string(info.param.name); });

// Every value change repaints all it touched: the old needle, the new one and
// the reading over it, also when the needle passes under the reading.
TEST_F(MeterFixture, ShownContentsFollowEachValueChange)
{
    showAt(3000, 2600);
    meter->letValueFormat(1);
    ASSERT_EQ(staleShownPixels(*meter), 0);
    for (const float value : {10.f, 95.f, 100.f, 150.f, 99.5f, 37.f, -20.f, 0.f, 88.8f}) {
        meter->letValue(value);
        EXPECT_EQ(staleShownPixels(*meter), 0) << "after Value " << value;
    }
    // The scale redrawn under a standing needle.
    meter->letNumMajorDiv(7);
    EXPECT_EQ(staleShownPixels(*meter), 0) << "after a new scale";
    meter->letAlarmFlashEnabled(true);
    meter->letAlarmHigh(true);
    meter->letValue(61);
    EXPECT_EQ(staleShownPixels(*meter), 0) << "flashing title";
}

// Something that reaches the dial, then a value change before the window
// repaints (a script or a page load sets both at once): the repaint paints
// all of it.
TEST_F(MeterFixture, AChangeThenAValueBeforeTheRepaintLeavesNoStalePixels)
{
    const struct {
        const char *name;
        std::function<void(Dialvo::RuroVizur &)> before;
    } cases[] = {
        {"unit at the centre", [](Dialvo::RuroVizur &m) { m.letEngUnit(m.EngUnit() == "bar" ? "mbar" : "bar"); }},
        {"alarm icon", [](Dialvo::RuroVizur &m) { m.imgAlarm().setVisible(!m.imgAlarm().isVisible()); }},
        {"a first value", [](Dialvo::RuroVizur &m) { m.letValue(m.Value() + 45); }},
    };
    showAt(3000, 2600);
    meter->letValueFormat(1);
    meter->letEngUnitPosition(2);
    meter->imgAlarm().move(1400, 900);
    QCoreApplication::processEvents();
    for (const auto &c : cases)
        for (const float value : {2.f, 95.f, 5.f, 90.f}) {
            c.before(*meter);
            meter->letValue(value);
            EXPECT_EQ(staleShownPixels(*meter), 0) << c.name << ", then " << value;
        }
}

// A value change and, before the window repaints, something else that
// reaches the dial: the repaint paints all of it.
struct ThenCase
{
    const char *name;
    std::function<void(QScrollArea &, Dialvo::RuroVizur &)> then;
};

class ValueChangeThen : public MeterFixture, public testing::WithParamInterface<ThenCase>
{
};

TEST_P(ValueChangeThen, LeavesNoStalePixels)
{
    QScrollArea area;
    area.resize(300, 260);
    auto *page = new QWidget;
    page->resize(280, 600);
    meter->setParent(page);
    Dialvo::RuroVizur *inPage = meter.release();
    inPage->setSizeTwips(3000, 2600);
    inPage->move(10, 40);
    inPage->letValueFormat(1);
    area.setWidget(page);
    area.show();
    QCoreApplication::processEvents();
    for (const float value : {2.f, 20.f, 75.f, 95.f}) {
        inPage->letValue(value);
        GetParam().then(area, *inPage);
        EXPECT_EQ(staleShownPixels(area), 0) << "at " << value;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Touches, ValueChangeThen,
    testing::Values(
        ThenCase{"scrolled", [](QScrollArea &a, Dialvo::RuroVizur &) { a.verticalScrollBar()->setValue(a.verticalScrollBar()->value() + 9); }},
        ThenCase{"window_grown", [](QScrollArea &a, Dialvo::RuroVizur &) { a.resize(a.width() + 5, a.height() + 7); }},
        ThenCase{"alarm_icon", [](QScrollArea &, Dialvo::RuroVizur &m) { m.imgAlarm().setVisible(!m.imgAlarm().isVisible()); }},
        ThenCase{"unit_label", [](QScrollArea &, Dialvo::RuroVizur &m) { m.letEngUnit(m.EngUnit() == "bar" ? "mbar" : "bar"); }},
        ThenCase{"new_scale", [](QScrollArea &, Dialvo::RuroVizur &m) { m.letNumMajorDiv(m.NumMajorDiv() == 5 ? 4 : 5); }},
        ThenCase{"grabbed_in_part",
                 [](QScrollArea &, Dialvo::RuroVizur &m) {
                     const QRect part(130, 60, 30, 30);
                     const QImage grabbed = m.grab(part).toImage().convertToFormat(QImage::Format_RGB32);
                     EXPECT_TRUE(grabbed == fullPaint(m).copy(part));
                 }},
        ThenCase{"second_value", [](QScrollArea &, Dialvo::RuroVizur &m) { m.letValue(m.Value() + 30); }}),
    [](const testing::TestParamInfo<ThenCase> &info) { return std::string(info.param.name); });

// Values changed while the meter is scrolled out of view raise Change once
// per new text; scrolled into view, the meter shows what a meter given the
// last value in view shows, and the window what a full paint shows. The
// reading still takes the focus and a selection.
TEST_F(MeterFixture, ValuesChangedOutOfViewShowWhenScrolledIn)
{
    QScrollArea area;
    area.resize(400, 450);
    auto *page = new QWidget;
    page->resize(380, 1600);
    meter->setParent(page);
    Dialvo::RuroVizur *inPage = meter.release();
    auto *reference = new Dialvo::RuroVizur(page);
    for (Dialvo::RuroVizur *m : {inPage, reference}) {
        m->setSizeTwips(3000, 2600);
        m->letValueFormat(1);
    }
    inPage->move(20, 900);
    reference->move(20, 1100);
    inPage->letValue(5);
    area.setWidget(page);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    ASSERT_EQ(area.verticalScrollBar()->value(), 0);

    events.clear();
    for (const float value : {12.5f, 12.5f, 47.f, 88.8f, 0.04f, 0.f, 150.f, 61.3f})
        inPage->letValue(value);
    EXPECT_EQ(events, QStringList({"Change", "Change", "Change", "Change", "Change", "Change"}));
    EXPECT_EQ(inPage->readingText(), "61.3");
    QCoreApplication::processEvents();

    reference->letValue(61.3f);
    area.ensureWidgetVisible(reference);
    area.ensureWidgetVisible(inPage);
    ASSERT_EQ(staleShownPixels(area), 0);
    // The dial and its reading (the focus may sit in either title).
    EXPECT_TRUE(fullPaint(inPage->picRuroVizur()) == fullPaint(reference->picRuroVizur()));
    inPage->letValue(62);
    EXPECT_EQ(inPage->readingText(), "62.0");
    EXPECT_EQ(staleShownPixels(area), 0);

    auto *reading = qobject_cast<QLineEdit *>(inPage->txtReading().editor());
    ASSERT_NE(reading, nullptr);
    QTest::mouseClick(reading, Qt::LeftButton);
    QTest::keyClick(reading, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(reading->hasFocus());
    EXPECT_EQ(reading->selectedText(), "62.0");
    inPage->letValue(63);
    EXPECT_EQ(reading->text(), "63.0");
    EXPECT_EQ(events.count("Change"), 8);
}

} // namespace
