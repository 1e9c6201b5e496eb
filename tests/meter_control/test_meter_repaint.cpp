// What the window shows after value changes (the partial repaints the event
// loop does) against a full paint of the same state. Built twice: on the
// offscreen platform and on xcb under Xvfb, where a scroll moves the pixels
// on the X server only.

#include "MeterFixture.h"
#include "ShownPixels.h"

#include <Image.h>
#include <PictureBox.h>
#include <TextBox.h>

#include <QCoreApplication>
#include <QFrame>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

#include <functional>

namespace {

// Every value change repaints all it touched: the old needle, the new one and
// the reading over it, also when the needle passes under the reading.
TEST_F(MeterFixture, ShownContentsFollowEachValueChange)
{
    showAt(3000, 2600);
    meter->letValueFormat(1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(meter.get()));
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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(meter.get()));
    QCoreApplication::processEvents();
    for (const auto &c : cases)
        for (const float value : {2.f, 95.f, 5.f, 90.f}) {
            c.before(*meter);
            meter->letValue(value);
            EXPECT_EQ(staleShownPixels(*meter), 0) << c.name << ", then " << value;
        }
}

// The fixture's meter in a page of a scroll area, 3000 x 2600 twips, its
// reading with one decimal.
class MeterInPage : public MeterFixture
{
protected:
    Dialvo::RuroVizur *intoPage(QSize areaSize, QSize pageSize)
    {
        area.resize(areaSize);
        auto *page = new QWidget;
        page->resize(pageSize);
        area.setWidget(page);
        meter->setParent(page);
        return sized(meter.release());
    }
    static Dialvo::RuroVizur *sized(Dialvo::RuroVizur *m)
    {
        m->setSizeTwips(3000, 2600);
        m->letValueFormat(1);
        return m;
    }

    QScrollArea area;
};

// A meter in a page of a scroll area, with a frame beside it in the page
// that can lie over its dial.
struct Scene
{
    QScrollArea &area;
    Dialvo::RuroVizur &meter;
    QFrame &cover;
    int step;  // which value of the sequence comes next

    QScrollBar &bar() const { return *area.verticalScrollBar(); }
    // Over the dial above the pivot, a little further along at each step.
    QPoint coverPlace(int at) const { return meter.pos() + QPoint(95 + 4 * at, 40 + 3 * at); }
};
using SceneStep = std::function<void(Scene &)>;

void wheelDown(Scene &s)
{
    QWidget *viewport = s.area.viewport();
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    const int before = s.bar().value();
    QCoreApplication::sendEvent(viewport, &wheel);
    EXPECT_GT(s.bar().value(), before);
}

void clickDownArrow(Scene &s)
{
    QScrollBar &bar = s.bar();
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.subControls = QStyle::SC_All;
    const QRect arrow = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, &bar);
    ASSERT_FALSE(arrow.isEmpty());
    const int before = bar.value();
    QTest::mouseClick(&bar, Qt::LeftButton, {}, arrow.center());
    EXPECT_GT(bar.value(), before);
}

// Lets the window paint all a change asked for. Some changes ask from an
// event they post (a widget shown, for one): two rounds.
void letWindowRepaint()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// A value change with something else that reaches the dial: before it (the
// window repaints in between) or after it in the same turn. The window then
// shows what a full paint shows.
struct ThenCase
{
    const char *name;
    SceneStep before;  // then the window repaints, then the value
    SceneStep then;    // right after the value, before the repaint
};

class ValueChangeThen : public MeterInPage, public testing::WithParamInterface<ThenCase>
{
};

TEST_P(ValueChangeThen, LeavesNoStalePixels)
{
    Dialvo::RuroVizur *inPage = intoPage({300, 260}, {280, 600});
    inPage->move(10, 40);
    auto *cover = new QFrame(inPage->parentWidget());
    cover->setFrameStyle(QFrame::Box | QFrame::Plain);
    cover->setAutoFillBackground(true);
    QPalette green = cover->palette();
    green.setColor(QPalette::Window, QColor(0x2e, 0x8b, 0x57));
    cover->setPalette(green);
    cover->resize(30, 22);
    cover->hide();
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    QCoreApplication::processEvents();
    Scene scene{area, *inPage, *cover, 0};
    for (const float value : {2.f, 20.f, 75.f, 95.f, 40.f, 60.f}) {
        if (GetParam().before) {
            GetParam().before(scene);
            letWindowRepaint();
        }
        inPage->letValue(value);
        if (GetParam().then)
            GetParam().then(scene);
        EXPECT_EQ(staleShownPixels(area), 0) << "at " << value;
        ++scene.step;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Touches, ValueChangeThen,
    testing::Values(
        ThenCase{"scrolled", {}, [](Scene &s) { s.bar().setValue(s.bar().value() + 9); }},
        ThenCase{"window_grown", {}, [](Scene &s) { s.area.resize(s.area.width() + 5, s.area.height() + 7); }},
        ThenCase{"alarm_icon", {}, [](Scene &s) { s.meter.imgAlarm().setVisible(!s.meter.imgAlarm().isVisible()); }},
        ThenCase{"unit_label", {}, [](Scene &s) { s.meter.letEngUnit(s.meter.EngUnit() == "bar" ? "mbar" : "bar"); }},
        ThenCase{"new_scale", {}, [](Scene &s) { s.meter.letNumMajorDiv(s.meter.NumMajorDiv() == 5 ? 4 : 5); }},
        ThenCase{"grabbed_in_part", {},
                 [](Scene &s) {
                     const QRect part(130, 60, 30, 30);
                     const QImage grabbed = s.meter.grab(part).toImage().convertToFormat(QImage::Format_RGB32);
                     EXPECT_TRUE(grabbed == fullPaint(s.meter).copy(part));
                 }},
        ThenCase{"second_value", {}, [](Scene &s) { s.meter.letValue(s.meter.Value() + 30); }},
        // Scrolled, the window repainted, then a value.
        ThenCase{"after_wheel", wheelDown, {}},
        ThenCase{"after_arrow_click", clickDownArrow, {}},
        ThenCase{"after_set_scroll", [](Scene &s) { s.bar().setValue(s.bar().value() + 23); }, {}},
        // From out of view (above the viewport) into it, a few rows a step.
        ThenCase{"scrolling_into_view", [](Scene &s) { s.bar().setValue(219 - 12 * s.step); }, {}},
        // A frame over the dial hidden, shown or moved in the value's turn.
        ThenCase{"cover_hidden",
                 [](Scene &s) {
                     s.cover.move(s.coverPlace(s.step));
                     s.cover.show();
                 },
                 [](Scene &s) { s.cover.hide(); }},
        ThenCase{"cover_shown", [](Scene &s) { s.cover.hide(); },
                 [](Scene &s) {
                     s.cover.move(s.coverPlace(s.step));
                     s.cover.show();
                 }},
        ThenCase{"cover_moved",
                 [](Scene &s) {
                     s.cover.move(s.coverPlace(s.step));
                     s.cover.show();
                 },
                 [](Scene &s) { s.cover.move(s.coverPlace(s.step) + QPoint(-26, 17)); }}),
    [](const testing::TestParamInfo<ThenCase> &info) { return std::string(info.param.name); });

// Values changed while the meter is scrolled out of view raise Change once
// per new text; scrolled into view, the meter shows what a meter given the
// last value in view shows, and the window what a full paint shows. The
// reading still takes the focus and a selection.
TEST_F(MeterInPage, ValuesChangedOutOfViewShowWhenScrolledIn)
{
    Dialvo::RuroVizur *inPage = intoPage({400, 450}, {380, 1600});
    auto *reference = sized(new Dialvo::RuroVizur(inPage->parentWidget()));
    inPage->move(20, 900);
    reference->move(20, 1100);
    inPage->letValue(5);
    area.show();
    area.activateWindow();  // no window manager does it under Xvfb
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
