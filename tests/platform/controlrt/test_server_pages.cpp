// The library entry points and registry, and the page protocol on a sheet,
// driven through the sample control library.
#include "ControlLoader.h"
#include "Help.h"
#include "MessageBox.h"
#include "PropertySheet.h"
#include "ServerModule.h"
#include "StandardColorPage.h"
#include "StandardFontPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLibrary>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace crt;

namespace {

QString sampleLibrary()
{
    // The library is looked up in the directory named by VX_TEST_BIN, and the first test compares
    // this same path, made absolute, with the path the registration stored.
    return qEnvironmentVariable("VX_TEST_BIN") + "/libSampleCtl.so";
}

// Records, in call order, the name of each property the control reports as changed, so the sheet
// test can check which controls an apply wrote to and in what order.
struct RecordingSite : ControlSite {
    QStringList changes;
    void propertyChanged(Control&, const QString& name) override { changes << name; }
    FontRef ambientFont() const override { return StdFont::create("DejaVu Sans", 9); }
};

// Each test gets its own registry file in a fresh temporary directory, and the sample library is
// loaded and registered again before every test.
class SampleLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This must be set before DllRegisterServer runs so that the registration lands in this
        // test's file inside dir, which QTemporaryDir deletes when the fixture is destroyed.
        qputenv("VX_CONTROL_REGISTRY", dir.filePath("controls.reg").toUtf8());
        library.setFileName(sampleLibrary());
        ASSERT_TRUE(library.load()) << library.errorString().toStdString();
        ASSERT_EQ(call("DllRegisterServer"), hr::Ok);
    }
    void TearDown() override { qunsetenv("VX_CONTROL_REGISTRY"); }
    // Resolves an exported entry that takes no arguments and returns an int; a missing export
    // gives -1, so the comparing assertion fails instead of a null pointer being called.
    int call(const char* entry)
    {
        auto f = reinterpret_cast<int (*)()>(library.resolve(entry));
        return f ? f() : -1;
    }

    // Declared before library, so it is destroyed after library.
    QTemporaryDir dir;
    QLibrary library;
};

}

// Registration writes entries that a registry reads back; a live control keeps the library from
// unloading; after unregistration nothing can be created, and the error is 429.
TEST_F(SampleLibrary, RegisterCreateUnregisterAndUnload)
{
    ControlRegistry registry;
    ASSERT_TRUE(registry.load());
    // The lower-case name finds the entry that is created below as SampleCtl.Gauge, so the lookup
    // ignores case.
    const RegistryEntry* gauge = registry.find("samplectl.gauge");
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->library, QFileInfo(sampleLibrary()).absoluteFilePath());
    // The control's own page comes first, then the two standard pages; the sheet test expects its
    // tabs in this same order.
    EXPECT_EQ(gauge->pages, QStringList({"SampleCtl.General", "StandardColor", "StandardFont"}));
    EXPECT_EQ(registry.find("SampleCtl.General")->kind, ClassKind::Page);
    // SampleCtl.General is registered as a page and is found above, yet only one entry counts as a
    // control.
    EXPECT_EQ(registry.controls().size(), 1);

    {
        ControlLoader loader;
        std::unique_ptr<Control> control(loader.createControl("SampleCtl.Gauge"));
        ASSERT_TRUE(control);
        EXPECT_EQ(getProperty(*control, u"Caption").value.toString(), "Gauge");
        // While the control lives, both the library's export and the loader answer that the
        // library cannot unload; once it is destroyed, both say it can.
        EXPECT_EQ(call("DllCanUnloadNow"), hr::False);
        EXPECT_FALSE(loader.canUnloadNow("SampleCtl.Gauge"));
        control.reset();
        EXPECT_EQ(call("DllCanUnloadNow"), hr::Ok);
        EXPECT_TRUE(loader.canUnloadNow("SampleCtl.Gauge"));
        try {
            loader.createControl("SampleCtl.General");  // a page is no control
            ADD_FAILURE();
        } catch (const RuntimeError& e) {
            // A page class asked for as a control fails with the same number as an unregistered
            // class does below.
            EXPECT_EQ(e.number(), 429);
        }
    }

    ASSERT_EQ(call("DllUnregisterServer"), hr::Ok);
    ControlLoader after;
    // A loader made after unregistration finds no entries at all, so the page entry was removed as
    // well as the control.
    EXPECT_TRUE(after.registry().entries().isEmpty());
    try {
        after.createControl("SampleCtl.Gauge");
        ADD_FAILURE();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 429);
        EXPECT_TRUE(e.description().contains("not registered")) << e.description().toStdString();
    }
}

TEST_F(SampleLibrary, EntryPointsRefuseUnknownClasses)
{
    auto get = reinterpret_cast<int (*)(const char*, ClassFactory**)>(library.resolve("DllGetClassObject"));
    ASSERT_TRUE(get);
    ClassFactory* factory = nullptr;
    // An unknown class id returns ClassNotAvailable and leaves the out pointer null, while the
    // program name is accepted in place of a brace id.
    EXPECT_EQ(get("{00000000-0000-0000-0000-000000000001}", &factory), hr::ClassNotAvailable);
    EXPECT_EQ(factory, nullptr);
    EXPECT_EQ(get("SampleCtl.Gauge", &factory), hr::Ok);
    ASSERT_NE(factory, nullptr);
    // The factory reports the class name without the library prefix.
    EXPECT_EQ(factory->info().name, "Gauge");
}

TEST_F(SampleLibrary, SheetFollowsThePageProtocolWithTwoControls)
{
    ControlLoader loader;
    RecordingSite siteA, siteB;
    std::unique_ptr<Control> a(loader.createControl("SampleCtl.Gauge"));
    std::unique_ptr<Control> b(loader.createControl("SampleCtl.Gauge"));
    a->setSite(&siteA);
    b->setSite(&siteB);
    putProperty(*a, u"Caption", "First");
    putProperty(*a, u"ValueFormat", 1);
    // Cleared so that siteA.changes holds only the writes made by the apply below.
    siteA.changes.clear();

    // Both controls are selected; the pages load their inputs from the first one, which is why the
    // caption input shows "First".
    PropertySheet sheet({a.get(), b.get()}, loader.createPagesFor("SampleCtl.Gauge"));
    ASSERT_EQ(sheet.pages().size(), 3);
    QStringList captions;
    for (PropertyPage* p : sheet.pages())
        captions << p->caption();
    EXPECT_EQ(captions, QStringList({"General", "Color", "Font"}));

    // Filling the inputs while loading does not mark the page changed.
    PropertyPage* general = sheet.pages()[0];
    // Loading fills the inputs without marking the page changed.
    EXPECT_FALSE(general->Changed());
    EXPECT_FALSE(sheet.applyButton()->isEnabled());
    auto* caption = general->findChild<QLineEdit*>();
    auto* format = general->findChild<QComboBox*>();
    auto* border = general->findChild<QCheckBox*>();
    EXPECT_EQ(caption->text(), "First");
    EXPECT_EQ(format->currentIndex(), 1);

    caption->setText("Renamed");
    EXPECT_TRUE(general->Changed());
    EXPECT_TRUE(sheet.applyButton()->isEnabled());
    format->setCurrentIndex(3);
    border->setChecked(true);
    EXPECT_TRUE(sheet.apply());
    EXPECT_FALSE(general->Changed());
    EXPECT_FALSE(sheet.applyButton()->isEnabled());

    EXPECT_EQ(getProperty(*a, u"Caption").value.toString(), "Renamed");
    // The General page writes Caption only to the first selected control, but it writes
    // ValueFormat and ShowBorder to every selected control.
    EXPECT_EQ(getProperty(*b, u"Caption").value.toString(), "Gauge");  // only the first
    for (Control* c : {a.get(), b.get()}) {
        EXPECT_EQ(getProperty(*c, u"ValueFormat").value.toInt(), 3);
        EXPECT_TRUE(getProperty(*c, u"ShowBorder").value.toBool());
    }
    // Each site sees its changes in the order Caption, ValueFormat, ShowBorder; siteB gets no
    // Caption because its control was not written.
    EXPECT_EQ(siteA.changes, QStringList({"Caption", "ValueFormat", "ShowBorder"}));
    EXPECT_EQ(siteB.changes, QStringList({"ValueFormat", "ShowBorder"}));

    // A new selection reloads the pages from the new first control.
    sheet.setSelection({b.get()});
    EXPECT_EQ(caption->text(), "Gauge");
    // The reload leaves the page unchanged.
    EXPECT_FALSE(general->Changed());
}

TEST_F(SampleLibrary, StandardPagesEditEverySelectedControl)
{
    ControlLoader loader;
    std::unique_ptr<Control> a(loader.createControl("SampleCtl.Gauge"));
    std::unique_ptr<Control> b(loader.createControl("SampleCtl.Gauge"));
    PropertySheet sheet({a.get(), b.get()}, loader.createPagesFor("SampleCtl.Gauge"));
    auto* colors = qobject_cast<StandardColorPage*>(sheet.pages()[1]);
    auto* fonts = qobject_cast<StandardFontPage*>(sheet.pages()[2]);
    ASSERT_TRUE(colors && fonts);
    // Each standard page lists the control's properties of its own kind: the colour page lists the
    // colour properties and the font page lists the font properties.
    EXPECT_EQ(colors->properties(), QStringList({"BackColor", "ForeColor"}));
    EXPECT_EQ(fonts->properties(), QStringList({"Font", "LabelFont"}));
    EXPECT_FALSE(colors->Changed());
    EXPECT_FALSE(fonts->Changed());

    colors->selectProperty("ForeColor");
    colors->setColor(0x0000FF);
    fonts->selectProperty("LabelFont");
    fonts->boldBox()->setChecked(true);
    fonts->sizeBox()->setValue(12);
    EXPECT_TRUE(sheet.apply());
    for (Control* c : {a.get(), b.get()}) {
        EXPECT_EQ(getProperty(*c, u"ForeColor").value.value<OleColor>(), 0x0000FFu);
        // BackColor was never selected on the page, so the apply leaves the control's value as it
        // was.
        EXPECT_EQ(getProperty(*c, u"BackColor").value.value<OleColor>(), 0xFFFFFFu);
        const FontRef f = getProperty(*c, u"LabelFont").value.value<FontRef>();
        EXPECT_TRUE(f->bold());
        EXPECT_EQ(f->size(), 12);
        EXPECT_FALSE(getProperty(*c, u"Font").value.value<FontRef>()->bold());
    }
    // After the apply the two controls hold different LabelFont objects rather than one shared
    // object.
    EXPECT_NE(getProperty(*a, u"LabelFont").value.value<FontRef>(),
              getProperty(*b, u"LabelFont").value.value<FontRef>());

    // A value the control refuses stops the apply with a critical message box.
    AnsweringMessageBoxes boxes;
    colors->selectProperty("BackColor");
    // 0x01000000 is not a valid colour (test_values checks that isValidOleColor rejects it). The
    // apply returns false, shows one critical box, and leaves the page marked changed.
    colors->setColor(0x01000000);
    EXPECT_FALSE(sheet.apply());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt, "Invalid property value");
    EXPECT_EQ(boxes.shown()[0].icon(), mb::Critical);
    EXPECT_TRUE(colors->Changed());
}

// F1 on a focused input passes the page's help file and that input's context to the help handler;
// an input without a context, Shift+F1, and a page without a help file call nothing.
TEST_F(SampleLibrary, F1OnAFocusedInputAsksForItsHelpContext)
{
    ControlLoader loader;
    std::unique_ptr<Control> a(loader.createControl("SampleCtl.Gauge"));
    PropertySheet sheet({a.get()}, loader.createPagesFor("SampleCtl.Gauge"));
    sheet.show();
    PropertyPage* general = sheet.pages()[0];
    QStringList asked;
    // The previous handler is kept and restored at the end so that later tests get the original
    // back.
    const HelpHandler previous = setHelpHandler(
        [&](const QString& file, int context) { asked << QString("%1 %2").arg(file).arg(context); });

    struct Case {
        QWidget* input;
        Qt::KeyboardModifiers modifiers;
        QStringList expected;
    };
    const Case cases[] = {
        {general->findChild<QLineEdit*>(), Qt::NoModifier, {"SAMPLE.HLP 80"}},
        {general->findChild<QComboBox*>(), Qt::NoModifier, {"SAMPLE.HLP 245"}},
        {general->findChild<QCheckBox*>(), Qt::NoModifier, {}},   // no context: nothing
        {general->findChild<QLineEdit*>(), Qt::ShiftModifier, {}},
    };
    for (const Case& c : cases) {
        asked.clear();
        c.input->setFocus();
        QTest::keyClick(c.input, Qt::Key_F1, c.modifiers);
        EXPECT_EQ(asked, c.expected) << c.input->metaObject()->className();
    }

    // A page without a help file asks for nothing.
    general->setHelpFile(QString());
    asked.clear();
    general->findChild<QLineEdit*>()->setFocus();
    QTest::keyClick(general->findChild<QLineEdit*>(), Qt::Key_F1);
    EXPECT_TRUE(asked.isEmpty());
    setHelpHandler(previous);
}

// Ctrl with PageDown, PageUp, Tab or Shift+Tab switches the tab even when the focus is in an
// input, and the input's contents stay as they were; Alt+A applies the edits.
TEST_F(SampleLibrary, SheetKeysSwitchPagesBeforeTheInputAndAltAApplies)
{
    ControlLoader loader;
    std::unique_ptr<Control> a(loader.createControl("SampleCtl.Gauge"));
    PropertySheet sheet({a.get()}, loader.createPagesFor("SampleCtl.Gauge"));
    sheet.show();
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    auto* tabs = sheet.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    PropertyPage* general = sheet.pages()[0];
    auto* caption = general->findChild<QLineEdit*>();
    // Combo boxes give their current text; every other input is treated as a QLineEdit, which
    // covers all the cases below.
    const auto contents = [](QWidget* w) {
        if (auto* combo = qobject_cast<QComboBox*>(w))
            return combo->currentText().toStdString();
        return static_cast<QLineEdit*>(w)->text().toStdString();
    };

    struct Case {
        QWidget* input;
        int page;
    };
    // The cases are a combo and the caption line on page 0 and a combo on page 1, because each of
    // these inputs could otherwise take the keys itself.
    const Case cases[] = {
        {general->findChild<QComboBox*>(), 0},
        {caption, 0},
        {sheet.pages()[1]->findChild<QComboBox*>(), 1},
    };
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int step;
    } keys[] = {
        {Qt::Key_PageDown, Qt::ControlModifier, 1},
        {Qt::Key_PageUp, Qt::ControlModifier, -1},
        {Qt::Key_Tab, Qt::ControlModifier, 1},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input->metaObject()->className());
        for (const auto& k : keys) {
            tabs->setCurrentIndex(c.page);
            c.input->setFocus();
            const std::string before = contents(c.input);
            QTest::keyClick(c.input, k.key, k.modifiers);
            // The index wraps across three pages: from page 0 with step -1, (0 - 1 + 3) % 3 = 2,
            // which is the last page.
            EXPECT_EQ(tabs->currentIndex(), (c.page + k.step + 3) % 3) << k.key;
            EXPECT_EQ(contents(c.input), before);
        }
    }
    // None of the key presses edited a page.
    for (PropertyPage* p : sheet.pages())
        EXPECT_FALSE(p->Changed()) << p->caption().toStdString();

    tabs->setCurrentIndex(0);
    caption->setFocus();
    QTest::keyClicks(caption, "X");
    EXPECT_TRUE(general->Changed());
    QTest::keyClick(&sheet, Qt::Key_A, Qt::AltModifier);
    // The apply from Alt+A is awaited for up to 2000 ms before the test checks that the page is
    // clean and the caption was written.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !general->Changed(); }, 2000));
    EXPECT_EQ(getProperty(*a, u"Caption").value.toString(), caption->text());
}
