// Dispatch by name and DISPID, errors through dispatch, notifications and events.
#include "Dispatch.h"
#include "TestControl.h"

#include <QEvent>

#include <gtest/gtest.h>

using namespace crt;

namespace {

// A site that records the names of changed properties and supplies its own ambient font.
struct RecordingSite : ControlSite {
    QStringList changes;
    FontRef font = StdFont::create("DejaVu Sans", 12);
    void propertyChanged(Control&, const QString& name) override { changes << name; }
    FontRef ambientFont() const override { return font; }
};

// 0 stands for success, so results compare directly with error numbers.
int errorOf(const DispResult& r) { return r.error ? r.error->number() : 0; }

}

TEST(Dispatch, GetsAndPutsByNameAndDispid)
{
    TestControl c;
    EXPECT_EQ(putProperty(c, u"caption", "Hello").ok(), true);
    EXPECT_EQ(getProperty(c, -518).value.toString(), "Hello");
    EXPECT_TRUE(putProperty(c, 0x10, 3.5).ok());  // halves to even
    // Names are matched without regard to case.
    EXPECT_EQ(getProperty(c, u"COUNT").value.value<qint16>(), 4);
    EXPECT_TRUE(putProperty(c, u"Flag", "False").ok());
    EXPECT_FALSE(c.flag);
    // The "&H" hex string is parsed into the colour.
    EXPECT_TRUE(putProperty(c, u"BackColor", "&H80000018").ok());
    EXPECT_EQ(c.color, 0x80000018u);
    // -1 is stored as its bit pattern, 0xFFFFFFFF.
    EXPECT_TRUE(putProperty(c, u"BackColor", -1).ok());
    EXPECT_EQ(c.color, 0xFFFFFFFFu);

    c.items[49] = "fifty";
    // Item050 reads items[49], so the names are one-based with three digits. By DISPID that item
    // is 0x100 - 50 = 206.
    EXPECT_EQ(getProperty(c, u"Item050").value.toString(), "fifty");
    EXPECT_EQ(getProperty(c, 0x100 - 50).value.toString(), "fifty");
    ASSERT_NE(c.dispatchTable().find(u"item100"), nullptr);
    EXPECT_EQ(c.dispatchTable().find(u"item100")->dispid, 0x100 - 100);
}

TEST(Dispatch, ErrorsComeBackAsResults)
{
    TestControl c;
    struct Case { const char* what; DispResult result; int error; };
    // All cases run at once, in order, on the same control, and none of them changes it, as the
    // Count of 5 checked later shows.
    const Case cases[] = {
        {"overflow", putProperty(c, u"Count", 40000), 6},
        {"overflow by dispid", putProperty(c, 0x10, -32768.5 - 1), 6},
        {"type mismatch", putProperty(c, u"Count", "many"), 13},
        {"invalid value", putProperty(c, u"BorderStyle", 2), 380},
        {"invalid value by dispid", putProperty(c, -502, -1), 380},
        {"unknown name", getProperty(c, u"NoSuch"), 438},
        {"unknown dispid", getProperty(c, 0x7777), 438},
        {"read-only", putProperty(c, u"Item001", "x"), 383},
        {"method overflow", invokeMethod(c, u"add", {30000, 30000}), 6},
        {"method by dispid", invokeMethod(c, 0x60030001, {"x", 1}), 13},
        {"missing argument", invokeMethod(c, u"Add", {1}), 449},
        {"too many arguments", invokeMethod(c, u"Add", {1, 2, 3}), 450},
    };
    for (const Case& k : cases)
        EXPECT_EQ(errorOf(k.result), k.error) << k.what;
    EXPECT_EQ(putProperty(c, u"BorderStyle", 2).error->description(), "Invalid property value");
    EXPECT_EQ(getProperty(c, u"Count").value.value<qint16>(), 5);
    EXPECT_EQ(c.borderStyle(), 0);
    // 2.5 rounds half to even, to 2, and 2 + 4 = 6.
    EXPECT_EQ(invokeMethod(c, u"Add", {2.5, 4}).value.value<qint16>(), 6);
}

TEST(ControlBase, NotifiesTheSiteOnlyWhenSited)
{
    TestControl c;
    EXPECT_TRUE(putProperty(c, u"Caption", "before").ok());  // unsited: goes nowhere
    RecordingSite site;
    c.setSite(&site);
    putProperty(c, u"Caption", "after");
    // setCount keeps only 1..10, so 0 changes nothing and no notification is sent.
    putProperty(c, u"Count", 0);              // ignored by the control: no notification
    putProperty(c, u"BorderStyle", 7);        // fails: no notification
    putProperty(c, u"BorderStyle", 1);
    EXPECT_EQ(site.changes, QStringList({"Caption", "BorderStyle"}));

    // The ambient font equals the site's font in its attributes but is a separate object.
    const FontRef ambient = c.AmbientFont();
    EXPECT_TRUE(ambient->sameAs(*site.font));
    EXPECT_NE(ambient, site.font);
    c.setSite(nullptr);
    // Without a site the control falls back to "MS Sans Serif".
    EXPECT_EQ(c.AmbientFont()->name(), "MS Sans Serif");
}

TEST(ControlBase, KeepsGeometryInTwips)
{
    TestControl c;
    // At 15 twips per pixel: 2160 / 15 = 144 and 1860 / 15 = 124.
    c.setSizeTwips(2160, 1860);
    EXPECT_EQ(c.size(), QSize(144, 124));
    // 100 / 15 = 6.67 rounds to 7 and 1000 / 15 = 66.67 rounds to 67. The twips read back exactly
    // as set.
    c.setSizeTwips(100, 1000);
    EXPECT_EQ(c.size(), QSize(7, 67));
    EXPECT_EQ(c.widthTwips(), 100);
    EXPECT_EQ(c.heightTwips(), 1000);
    c.setBorderStyle(1);
    // Border style 1 takes 15 twips from each side, so 100 - 30 = 70.
    EXPECT_EQ(c.scaleWidth(), 70);
    c.resize(20, 67);  // the window system's resize: pixels decide
    // 20 pixels give 300 twips. The height did not change in pixels, so 1000 twips are kept.
    EXPECT_EQ(c.widthTwips(), 300);
    EXPECT_EQ(c.heightTwips(), 1000);
}

namespace {
struct ResizeCounter : QObject {
    int resizes = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Counts Resize events and returns false, so every event still reaches the control.
        resizes += e->type() == QEvent::Resize;
        return false;
    }
};
}

TEST(ControlBase, ATwipsChangeWithinOnePixelStillResizes)
{
    TestControl c;
    c.setSizeTwips(1000, 1000);
    ResizeCounter counter;
    c.installEventFilter(&counter);
    // 1001 twips round to the same 67 pixels as 1000, yet the control still gets a Resize event.
    c.setSizeTwips(1001, 1000);  // rounds to the same pixels
    EXPECT_EQ(counter.resizes, 1);
    EXPECT_EQ(c.widthTwips(), 1001);
    c.setSizeTwips(1001, 1000);  // nothing changed
    EXPECT_EQ(counter.resizes, 1);
}

TEST(Events, HandlersChangeByReferenceArguments)
{
    TestControl c;
    QStringList seen;
    // The generic signal carries the event's name, number and arguments. Values a handler writes
    // into the arguments go back to the caller.
    QObject::connect(&c, &Control::eventRaised, [&](ControlEvent& e) {
        seen << QString("%1 %2 %3").arg(e.name).arg(e.number).arg(e.args.size());
        if (e.name == "Alert")
            e.args[0] = 42;
        if (e.name == "MouseDown")
            e.args[3] = 9.5f;
    });
    qint16 level = 1;
    c.fireAlert(level);
    EXPECT_EQ(level, 42);

    QObject::connect(&c, &Control::MouseDown, [](qint16& button, qint16&, float& x, float&) {
        button = 2;
        x = 100;
    });
    qint16 button = 1, shift = 0;
    float x = 1, y = 2;
    c.raiseMouseDown(button, shift, x, y);
    EXPECT_EQ(button, 2);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 9.5f);
    c.raiseClick();
    // Alert is number 1 with one argument, MouseDown is 5 with four, and Click is 2 with none.
    EXPECT_EQ(seen, QStringList({"Alert 1 1", "MouseDown 5 4", "Click 2 0"}));
}
