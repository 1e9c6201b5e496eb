// The meter's property pages General and Configure on a property sheet:
// reading the first meter, Changed, the key filter, the manual-adjustment
// enabling, applying through the meter's own lets, failures and help.

#include "ConfigurePage.h"
#include "GeneralPage.h"
#include "MeterFixture.h"

#include <CheckBox.h>
#include <ComboBox.h>
#include <Help.h>
#include <Line.h>
#include <MessageBox.h>
#include <ModalForm.h>
#include <PropertySheet.h>
#include <TextBox.h>

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <functional>

using Dialvo::Configure;
using Dialvo::General;

// Holds two meters, both shown at 2160 by 1860: the fixture's own and a second one used for
// selections of both.
class MeterPages : public MeterFixture
{
protected:
    void SetUp() override
    {
        MeterFixture::SetUp();
        // The second meter is made after the fixture's setup, so calling SetUp again replaces both
        // meters.
        second = std::make_unique<Dialvo::RuroVizur>();
        showAt(2160, 1860);
        second->setSizeTwips(2160, 1860);
        second->show();
    }

    void TearDown() override
    {
        // The sheet is destroyed first, while the meters it was opened on still exist.
        sheet.reset();
        MeterFixture::TearDown();
    }

    // Opens the sheet on the selected meters (the fixture's first, then the second).
    void open(bool both = false)
    {
        // The fixture's meter comes first in the selection, and it is the one the pages read.
        QList<crt::Control *> selection{meter.get()};
        if (both)
            selection << second.get();
        // Each open builds new pages and a new sheet, and assigning the sheet drops any earlier
        // one, so every open starts from a fresh load.
        general = new General;
        configure = new Configure;
        sheet = std::make_unique<crt::PropertySheet>(selection, QList<crt::PropertyPage *>{general, configure});
    }

    bool apply() { return sheet->apply(); }
    // Reads a property of the second meter by name.
    QVariant get2(const QString &name) { return crt::getProperty(*second, name).value; }

    std::unique_ptr<Dialvo::RuroVizur> second;
    std::unique_ptr<crt::PropertySheet> sheet;
    General *general = nullptr;
    Configure *configure = nullptr;
};

TEST_F(MeterPages, OpeningReadsTheFirstMeterAndMarksNothingChanged)
{
    struct Setting {
        const char *property;
        QVariant value;
    };
    const Setting settings[] = {
        {"Caption", "Tank 1"},     {"CaptionAlignment", 1}, {"CaptionVisible", false}, {"CaptionBorder", 0},
        {"EngUnit", "bar"},        {"EngUnitPosition", 3},  {"BorderStyle", 0},         {"MeterTipText", "Level"},
        {"ManualAdjustment", true}, {"Xmid", 1000.5},       {"Ymid", 900},              {"NeedleLength", 800},
        {"NeedleWidth", 3},        {"RotateDirection", 1},  {"ValueFormat", 2},         {"MinValue", -20},
        {"Value", 12.5},           {"MaxValue", 80},        {"NumMinorDiv", 4},         {"NumMajorDiv", 8},
        {"LabelOutside", true},    {"DegreeStart", -10},    {"DegreeEnd", 190},         {"LabelOffset", 30},
        {"AlarmFlashEnabled", true},
    };
    // Every setting is put before open, so the pages can only see it through their load.
    for (const Setting &s : settings)
        ASSERT_TRUE(put(s.property, s.value).ok()) << s.property;
    open();

    struct Shown {
        const char *input;
        QString shown;
        QString actual;
    };
    // RotateCenter was never set, so cboCenter shows 6. ValueFormat 2 shows as its pattern #.##
    // rather than as a code.
    const Shown shown[] = {
        {"txtCaption", "Tank 1", general->txtCaption->text()},
        {"cboAlignment", "1 - RightJustify", general->cboAlignment->text()},
        {"chkCaptionVisible", "0", QString::number(general->chkCaptionVisible->value())},
        {"chkCaptionBorder", "0", QString::number(general->chkCaptionBorder->value())},
        {"txtEngUnit", "bar", general->txtEngUnit->text()},
        {"cboEngUnitPos", "3 - BottomLeft", general->cboEngUnitPos->text()},
        {"cboBorderStyle", "0 - None", general->cboBorderStyle->text()},
        {"txtToolTip", "Level", general->txtToolTip->text()},
        {"chkManualAdjust", "1", QString::number(configure->chkManualAdjust->value())},
        {"txtCenter(0)", "1000.5", configure->txtCenter[0]->text()},
        {"txtCenter(1)", "900", configure->txtCenter[1]->text()},
        {"txtNeedleLength", "800", configure->txtNeedleLength->text()},
        {"txtNeedleWidth", "3", configure->txtNeedleWidth->text()},
        {"cboDirection", "1 - Anti-Clockwise", configure->cboDirection->text()},
        {"cboCenter", "6 - Bottom Center", configure->cboCenter->text()},
        {"cboValueFormat", "#.##", configure->cboValueFormat->text()},
        {"txtValue(0)", "-20", configure->txtValue[0]->text()},
        {"txtValue(1)", "12.5", configure->txtValue[1]->text()},
        {"txtValue(2)", "80", configure->txtValue[2]->text()},
        {"txtDivisions(0)", "4", configure->txtDivisions[0]->text()},
        {"txtDivisions(1)", "8", configure->txtDivisions[1]->text()},
        {"chkLabelOutside", "1", QString::number(configure->chkLabelOutside->value())},
        {"txtDegree(0)", "-10", configure->txtDegree[0]->text()},
        {"txtDegree(1)", "190", configure->txtDegree[1]->text()},
        {"txtLabelOffset", "30", configure->txtLabelOffset->text()},
        {"chkAlarmFlashEnabled", "1", QString::number(configure->chkAlarmFlashEnabled->value())},
    };
    for (const Shown &s : shown)
        EXPECT_EQ(s.actual, s.shown) << s.input;
    // Loading fills every box yet leaves both pages unchanged and out of the loading state.
    EXPECT_FALSE(general->Changed());
    EXPECT_FALSE(configure->Changed());
    EXPECT_FALSE(general->IsLoading);
    EXPECT_FALSE(configure->IsLoading);
    // Reading a manual meter enabled its boxes.
    EXPECT_TRUE(configure->txtCenter[0]->isEnabled());
    // While the meter is manual, the centre choice list is disabled and the centre boxes take its
    // place.
    EXPECT_FALSE(configure->cboCenter->isEnabled());
}

TEST_F(MeterPages, EachInputMarksItsPageChanged)
{
    struct Edit {
        const char *input;
        bool onGeneral;
        std::function<void(General &, Configure &)> act;
    };
    // onGeneral says which page an edit must mark, with the General inputs first and the Configure
    // inputs after.
    const Edit edits[] = {
        {"txtCaption", true, [](General &g, Configure &) { g.txtCaption->setText("x"); }},
        {"cboAlignment", true, [](General &g, Configure &) { g.cboAlignment->setListIndex(0); }},
        {"chkCaptionVisible", true, [](General &g, Configure &) { g.chkCaptionVisible->setValue(0); }},
        {"txtEngUnit", true, [](General &g, Configure &) { g.txtEngUnit->setText("x"); }},
        {"cboEngUnitPos", true, [](General &g, Configure &) { g.cboEngUnitPos->setListIndex(4); }},
        {"cboBorderStyle", true, [](General &g, Configure &) { g.cboBorderStyle->setListIndex(0); }},
        {"txtToolTip", true, [](General &g, Configure &) { g.txtToolTip->setText("x"); }},
        {"chkCaptionBorder", true, [](General &g, Configure &) { g.chkCaptionBorder->setValue(0); }},
        {"txtDegree(0)", false, [](General &, Configure &c) { c.txtDegree[0]->setText("5"); }},
        {"txtDegree(1)", false, [](General &, Configure &c) { c.txtDegree[1]->setText("5"); }},
        {"cboDirection", false, [](General &, Configure &c) { c.cboDirection->setListIndex(1); }},
        {"cboCenter", false, [](General &, Configure &c) { c.cboCenter->setListIndex(1); }},
        {"txtValue(0)", false, [](General &, Configure &c) { c.txtValue[0]->setText("5"); }},
        {"txtValue(1)", false, [](General &, Configure &c) { c.txtValue[1]->setText("5"); }},
        {"txtValue(2)", false, [](General &, Configure &c) { c.txtValue[2]->setText("5"); }},
        {"cboValueFormat", false, [](General &, Configure &c) { c.cboValueFormat->setListIndex(1); }},
        {"txtLabelOffset", false, [](General &, Configure &c) { c.txtLabelOffset->setText("5"); }},
        {"txtDivisions(0)", false, [](General &, Configure &c) { c.txtDivisions[0]->setText("3"); }},
        {"txtDivisions(1)", false, [](General &, Configure &c) { c.txtDivisions[1]->setText("7"); }},
        {"chkLabelOutside", false, [](General &, Configure &c) { c.chkLabelOutside->setValue(1); }},
        {"txtNeedleWidth", false, [](General &, Configure &c) { c.txtNeedleWidth->setText("3"); }},
        {"txtNeedleLength", false, [](General &, Configure &c) { c.txtNeedleLength->setText("5"); }},
        {"txtCenter(0)", false, [](General &, Configure &c) { c.txtCenter[0]->setText("5"); }},
        {"txtCenter(1)", false, [](General &, Configure &c) { c.txtCenter[1]->setText("5"); }},
        {"chkManualAdjust", false, [](General &, Configure &c) { c.chkManualAdjust->setValue(1); }},
        {"chkAlarmFlashEnabled", false, [](General &, Configure &c) { c.chkAlarmFlashEnabled->setValue(1); }},
    };
    // open rebuilds the sheet for each edit, so every check sees a single edit on fresh pages.
    // That edit must mark its own page only and enable Apply.
    for (const Edit &e : edits) {
        open();
        e.act(*general, *configure);
        EXPECT_EQ(general->Changed(), e.onGeneral) << e.input;
        EXPECT_EQ(configure->Changed(), !e.onGeneral) << e.input;
        EXPECT_TRUE(sheet->applyButton()->isEnabled()) << e.input;
    }
}

TEST_F(MeterPages, ApplyWritesEachInputByPropertyName)
{
    open();
    general->txtCaption->setText("Pump");
    general->cboAlignment->setListIndex(0);
    general->chkCaptionVisible->setValue(0);
    general->txtEngUnit->setText("rpm");
    general->cboEngUnitPos->setListIndex(2);
    general->cboBorderStyle->setListIndex(0);
    general->txtToolTip->setText("Speed");
    general->chkCaptionBorder->setValue(0);
    configure->txtDegree[0]->setText("20");
    configure->txtDegree[1]->setText("160");
    configure->cboDirection->setListIndex(1);
    configure->cboCenter->setListIndex(2);
    configure->txtValue[0]->setText("-10");
    configure->txtValue[1]->setText("42.5");
    configure->txtValue[2]->setText("90");
    configure->cboValueFormat->setListIndex(1);
    configure->txtLabelOffset->setText("10");
    configure->txtDivisions[0]->setText("3");
    configure->txtDivisions[1]->setText("4");
    configure->chkLabelOutside->setValue(1);
    configure->txtNeedleWidth->setText("4");
    configure->chkAlarmFlashEnabled->setValue(1);
    // Apply writes through the meter's lets. ManualAdjustment was never ticked, so it is expected
    // to be false.
    ASSERT_TRUE(apply());

    struct Expected {
        const char *property;
        QVariant value;
    };
    const Expected expected[] = {
        {"Caption", "Pump"},  {"CaptionAlignment", 0}, {"CaptionVisible", false}, {"EngUnit", "rpm"},
        {"EngUnitPosition", 2}, {"BorderStyle", 0},    {"MeterTipText", "Speed"},  {"CaptionBorder", 0},
        {"DegreeStart", 20},  {"DegreeEnd", 160},      {"RotateDirection", 1},     {"RotateCenter", 2},
        {"MinValue", -10},    {"Value", 42.5},         {"MaxValue", 90},           {"ValueFormat", 1},
        {"LabelOffset", 10},  {"NumMinorDiv", 3},      {"NumMajorDiv", 4},         {"LabelOutside", true},
        {"NeedleWidth", 4},   {"AlarmFlashEnabled", true}, {"ManualAdjustment", false},
    };
    for (const Expected &e : expected)
        EXPECT_EQ(get(e.property).toString(), e.value.toString()) << e.property;
    // ValueFormat 1 is #.#, so 42.5 reads back unchanged.
    EXPECT_EQ(meter->readingText(), "42.5");
    // A successful Apply clears Changed on both pages.
    EXPECT_FALSE(general->Changed());
    EXPECT_FALSE(configure->Changed());
}

TEST_F(MeterPages, TwoMetersTakeEverythingButCaptionAndNeedleWidth)
{
    open(true);
    general->txtCaption->setText("First only");
    general->txtEngUnit->setText("bar");
    configure->txtNeedleWidth->setText("4");
    configure->txtDivisions[1]->setText("10");
    ASSERT_TRUE(apply());
    EXPECT_EQ(get("Caption").toString(), "First only");
    // The second meter keeps its Title caption and NeedleWidth 2, because those two go to the
    // first meter only. EngUnit and NumMajorDiv reach both meters.
    EXPECT_EQ(get2("Caption").toString(), "Title");
    EXPECT_EQ(get("NeedleWidth").toInt(), 4);
    EXPECT_EQ(get2("NeedleWidth").toInt(), 2);
    for (const QVariant &v : {get("EngUnit"), get2("EngUnit")})
        EXPECT_EQ(v.toString(), "bar");
    EXPECT_EQ(get2("NumMajorDiv").toInt(), 10);
}

TEST_F(MeterPages, ManualAdjustEnablesCentreAndLengthAndApplyTakesThemFirst)
{
    open();
    Configure &c = *configure;
    EXPECT_FALSE(c.txtNeedleLength->isEnabled());
    EXPECT_TRUE(c.cboCenter->isEnabled());
    // A real click, 5 pixels in at mid-height, must enable the boxes through the page's own
    // handler.
    QTest::mouseClick(c.chkManualAdjust, Qt::LeftButton, {}, QPoint(5, c.chkManualAdjust->height() / 2));
    for (crt::TextBox *box : {c.txtNeedleLength, c.txtCenter[0], c.txtCenter[1]})
        EXPECT_TRUE(box->isEnabled());
    EXPECT_FALSE(c.cboCenter->isEnabled());
    // Ticking the box alone marks Configure as changed.
    EXPECT_TRUE(c.Changed());

    c.txtCenter[0]->setText("700");
    c.txtCenter[1]->setText("1000");
    c.txtNeedleLength->setText("600");
    c.cboCenter->setListIndex(0);  // written after ManualAdjustment: ignored
    ASSERT_TRUE(apply());
    EXPECT_TRUE(get("ManualAdjustment").toBool());
    EXPECT_EQ(get("Xmid").toFloat(), 700.0f);
    EXPECT_EQ(get("Ymid").toFloat(), 1000.0f);
    EXPECT_EQ(get("NeedleLength").toInt(), 600);
    // 540 is 0.9 of the 600 NeedleLength, as 1800 is of 2000 in the face tests.
    EXPECT_EQ(meter->dialRadius(), 540.0f);
    // RotateCenter keeps 6 because the list's 0 was ignored.
    EXPECT_EQ(get("RotateCenter").toInt(), 6);

    // A new selection of an automatic meter disables them again.
    sheet->setSelection({second.get()});
    EXPECT_FALSE(c.txtNeedleLength->isEnabled());
    EXPECT_TRUE(c.cboCenter->isEnabled());
}

TEST_F(MeterPages, ApplyOrderDecidesWhatTheLetsSee)
{
    struct Case {
        const char *what;
        std::function<void()> prepare;
        QStringList inputs;   // min, value, max, start, end
        QList<int> afterFirst;  // MinValue, MaxValue, DegreeStart, DegreeEnd
        QList<int> afterSecond;
        float value;
    };
    // In case one, MaxValue is 100 and Value 50, so the first Apply leaves MinValue at 50 rather
    // than 200; the second, with MaxValue already 300, takes 200. In case two, DegreeStart 200
    // lies past the held end of 170 and is refused the first time, then taken once DegreeEnd is
    // 300.
    const Case cases[] = {
        {"range past the held value", [&] { put("Value", 50); },
         {"200", "250", "300", "10", "170"}, {50, 300, 10, 170}, {200, 300, 10, 170}, 250},
        {"angles past the held end", [&] { put("DegreeStart", 10); put("DegreeEnd", 170); },
         {"0", "0", "100", "200", "300"}, {0, 100, 10, 300}, {0, 100, 200, 300}, 0},
    };
    // Both cases run under C and German locales, and the results must not depend on the decimal
    // separator.
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        for (const Case &k : cases) {
            // SetUp runs again for each case so it starts from new meters, and the locale is set
            // after that.
            MeterPages::SetUp();
            QLocale::setDefault(locale);
            k.prepare();
            open();
            Configure &c = *configure;
            const QList<crt::TextBox *> boxes{c.txtValue[0], c.txtValue[1], c.txtValue[2], c.txtDegree[0], c.txtDegree[1]};
            for (int i = 0; i < boxes.size(); ++i)
                boxes[i]->setText(k.inputs[i]);
            auto shown = [&] {
                return QList<int>{get("MinValue").toInt(), get("MaxValue").toInt(), get("DegreeStart").toInt(),
                                  get("DegreeEnd").toInt()};
            };
            ASSERT_TRUE(apply());
            EXPECT_EQ(shown(), k.afterFirst) << k.what << " " << locale.name().toStdString();
            EXPECT_EQ(get("Value").toFloat(), k.value) << k.what;
            c.txtValue[0]->setText(k.inputs[0] + " ");  // an edit, so that Apply runs again
            // Restoring the text leaves the inputs identical for the second Apply.
            c.txtValue[0]->setText(k.inputs[0]);
            ASSERT_TRUE(apply());
            EXPECT_EQ(shown(), k.afterSecond) << k.what << " " << locale.name().toStdString();
        }
    }
}

TEST_F(MeterPages, KeyFilterBeepsAndSwallowsWhatABoxDoesNotTake)
{
    open();
    // The sheet is shown so the editors can take focus for real key events.
    sheet->show();
    int beeps = 0;
    // Beeps are counted through a replaced handler, which is restored at the end.
    const auto previous = crt::setBeepHandler([&] { ++beeps; });
    Configure &c = *configure;
    struct Case {
        const char *box;
        crt::TextBox *input;
        const char *typed;
        QString text;
        int beeps;
    };
    // Refused keys beep and are dropped. Value boxes take a minus and a point, degree boxes a
    // minus only, and the label offset, divisions and needle width take digits only. For example,
    // -2.5 typed into the offset box leaves 25 with two beeps.
    const Case cases[] = {
        {"txtValue(0)", c.txtValue[0], "-1.5a,", "-1.5", 2},
        {"txtValue(1)", c.txtValue[1], "x2.25", "2.25", 1},
        {"txtValue(2)", c.txtValue[2], "-90", "-90", 0},
        {"txtDegree(0)", c.txtDegree[0], "-1.0", "-10", 1},
        {"txtDegree(1)", c.txtDegree[1], "18e0", "180", 1},
        {"txtLabelOffset", c.txtLabelOffset, "-2.5", "25", 2},
        {"txtDivisions(0)", c.txtDivisions[0], "3 ", "3", 1},
        {"txtDivisions(1)", c.txtDivisions[1], "q4", "4", 1},
        {"txtNeedleWidth", c.txtNeedleWidth, "3-", "3", 1},
    };
    for (const Case &k : cases) {
        beeps = 0;
        // Each box is emptied first, so the expected text is exactly what the filter let through.
        k.input->setText("");
        k.input->editor()->setFocus();
        QTest::keyClicks(k.input->editor(), k.typed);
        EXPECT_EQ(k.input->text(), k.text) << k.box;
        EXPECT_EQ(beeps, k.beeps) << k.box;
    }
    // Backspace and Delete edit without a beep.
    beeps = 0;
    // Backspace and Delete are editing keys that pass without a beep, and Delete on 12 removes the
    // 1.
    QTest::keyClick(c.txtNeedleWidth->editor(), Qt::Key_Backspace);
    c.txtNeedleWidth->setText("12");
    QTest::keyClick(c.txtNeedleWidth->editor(), Qt::Key_Delete);
    EXPECT_EQ(c.txtNeedleWidth->text(), "2");
    EXPECT_EQ(beeps, 0);
    crt::setBeepHandler(previous);
}

TEST_F(MeterPages, AFailingAssignmentIsSilentAndTheOthersStillApply)
{
    // Records any message box that would appear, so the test can check that none did.
    crt::AnsweringMessageBoxes boxes;
    open();
    Configure &c = *configure;
    struct Case {
        crt::TextBox *box;
        QString text;
        const char *property;
        QVariant kept;
    };
    // An empty text and a lone minus cannot be converted, and 21 is out of range. Each of these
    // properties keeps its earlier value.
    const Case cases[] = {
        {c.txtValue[2], "", "MaxValue", 100},
        {c.txtValue[0], "-", "MinValue", 0},
        {c.txtDivisions[1], "21", "NumMajorDiv", 5},  // out of range: ignored by the let
    };
    for (const Case &k : cases)
        k.box->setText(k.text);
    c.txtDivisions[0]->setText("2");
    c.txtValue[1]->setText("7");
    // Apply still reports success, and the two inputs that do convert are written.
    ASSERT_TRUE(apply());
    for (const Case &k : cases)
        EXPECT_EQ(get(k.property).toString(), k.kept.toString()) << k.property;
    EXPECT_EQ(get("NumMinorDiv").toInt(), 2);
    EXPECT_EQ(get("Value").toFloat(), 7.0f);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(MeterPages, AlignmentListShowsAndWritesTheCode)
{
    // Code 2 appears at list index 2 with its text, because the list index is the code.
    ASSERT_TRUE(put("CaptionAlignment", 2).ok());
    open();
    EXPECT_EQ(general->cboAlignment->listIndex(), 2);
    EXPECT_EQ(general->cboAlignment->text(), "2 - Center");
    general->cboAlignment->setListIndex(0);
    ASSERT_TRUE(apply());
    EXPECT_EQ(get("CaptionAlignment").toInt(), 0);
}

TEST_F(MeterPages, CodeBeyondTheListStopsLoadingSilently)
{
    crt::AnsweringMessageBoxes boxes;
    ASSERT_TRUE(put("EngUnit", "bar").ok());
    // 5 has no entry in the unit position list.
    ASSERT_TRUE(put("EngUnitPosition", 5).ok());
    ASSERT_TRUE(put("MeterTipText", "tip").ok());
    open();
    EXPECT_EQ(general->txtToolTip->text(), "tip");          // read before the list
    EXPECT_EQ(general->cboEngUnitPos->listIndex(), -1);
    EXPECT_EQ(general->cboBorderStyle->listIndex(), -1);    // not reached
    // The unit text stays empty although it was set, so its box is not reached either.
    EXPECT_EQ(general->txtEngUnit->text(), "");
    // The page stays in its loading state, so later edits do not mark it changed.
    EXPECT_TRUE(general->IsLoading);
    general->txtCaption->setText("edited");
    EXPECT_FALSE(general->Changed());
    EXPECT_TRUE(boxes.shown().isEmpty());
    // Configure loads separately and is not stopped.
    EXPECT_FALSE(configure->IsLoading);

    // RotateDirection 3 lies past the direction list, so reloading the selection stops Configure
    // at that list in the same way.
    ASSERT_TRUE(put("RotateDirection", 3).ok());
    sheet->setSelection({meter.get()});
    EXPECT_TRUE(configure->IsLoading);
    EXPECT_EQ(configure->cboDirection->listIndex(), -1);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(MeterPages, NumbersKeepTheirPointUnderADecimalCommaLocale)
{
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        MeterPages::SetUp();
        QLocale::setDefault(locale);
        // The values are set under the locale being tested, then read back into the boxes.
        ASSERT_TRUE(put("Value", 12.5).ok());
        ASSERT_TRUE(put("ManualAdjustment", true).ok());
        ASSERT_TRUE(put("Xmid", 1000.5).ok());
        open();
        Configure &c = *configure;
        // Both locales must show a point, not a comma.
        EXPECT_EQ(c.txtValue[1]->text(), "12.5") << locale.name().toStdString();
        EXPECT_EQ(c.txtCenter[0]->text(), "1000.5") << locale.name().toStdString();
        c.txtValue[1]->setText("7.25");
        c.txtValue[0]->setText("2.5");   // a whole-number property rounds halves to even
        ASSERT_TRUE(apply());
        EXPECT_EQ(get("Value").toFloat(), 7.25f) << locale.name().toStdString();
        EXPECT_EQ(get("MinValue").toInt(), 2) << locale.name().toStdString();
        // Xmid passes through Apply with its half intact.
        EXPECT_EQ(get("Xmid").toFloat(), 1000.5f) << locale.name().toStdString();
    }
}

TEST_F(MeterPages, F1AsksForTheHelpOfTheFocusedInput)
{
    open();
    sheet->show();
    QStringList asked;
    // The help handler records the file and context instead of opening help.
    const auto previous = crt::setHelpHandler([&](const QString &file, int context) {
        asked << QString("%1 %2").arg(file).arg(context);
    });
    struct Case {
        QWidget *input;
        QString expected;
    };
    // chkCaptionBorder asks for no help, so its expected joined text is empty.
    const Case cases[] = {
        {general->txtCaption->editor(), "Dialvo.HLP 80"},
        {general->cboEngUnitPos->box(), "Dialvo.HLP 140"},
        {general->chkCaptionVisible, "Dialvo.HLP 105"},
        {general->chkCaptionBorder, ""},
        {configure->txtDegree[1]->editor(), "Dialvo.HLP 110"},
        {configure->txtCenter[1]->editor(), "Dialvo.HLP 255"},
        {configure->cboValueFormat->box(), "Dialvo.HLP 245"},
        {configure->chkAlarmFlashEnabled, "Dialvo.HLP 50"},
    };
    configure->chkManualAdjust->setValue(1);  // enables the centre boxes
    for (const Case &k : cases) {
        asked.clear();
        k.input->setFocus();
        // F1 goes to the focused widget, and the page maps that widget to its help context.
        QTest::keyClick(k.input, Qt::Key_F1);
        EXPECT_EQ(asked.join(','), k.expected) << k.input->metaObject()->className() << " " << k.expected.toStdString();
    }
    crt::setHelpHandler(previous);
}

TEST_F(MeterPages, KeysTypedIntoTheSheetAndItsApplyButtonReachTheMeter)
{
    open();
    sheet->show();
    int beeps = 0;
    const auto previous = crt::setBeepHandler([&] { ++beeps; });
    struct Typing {
        crt::TextBox *box;
        const char *keys;
    };
    Configure &c = *configure;
    const Typing typing[] = {
        {c.txtValue[0], "-50"}, {c.txtValue[2], "150x"}, {c.txtDegree[0], "0"}, {c.txtDegree[1], "180"},
        {c.txtDivisions[1], "4"},
    };
    for (const Typing &t : typing) {
        t.box->editor()->setFocus();
        // Ctrl+A selects all, so the typed keys replace the loaded text.
        QTest::keyClick(t.box->editor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(t.box->editor(), t.keys);
    }
    // Only the x in 150x is refused.
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(sheet->applyButton()->isEnabled());
    QTest::mouseClick(sheet->applyButton(), Qt::LeftButton);
    // Clicking Apply disables the button again until the next edit.
    EXPECT_FALSE(sheet->applyButton()->isEnabled());
    EXPECT_EQ(get("MinValue").toInt(), -50);
    EXPECT_EQ(get("MaxValue").toInt(), 150);
    EXPECT_EQ(get("DegreeStart").toInt(), 0);
    EXPECT_EQ(get("DegreeEnd").toInt(), 180);
    EXPECT_EQ(get("NumMajorDiv").toInt(), 4);
    // Value 0 on -50..150 clockwise over 0..180 degrees: the needle at 135 degrees.
    const double tipAngle = std::atan2(meter->Needle().y1() - meter->Needle().y2(),
                                       meter->Needle().x2() - meter->Needle().x1()) * 180 / M_PI;
    EXPECT_NEAR(tipAngle, 135, 0.01);
    // When VX_GRAB_DIR is set, pictures of the meter and both tabs are saved for inspection. This
    // asserts nothing.
    if (const QString out = qEnvironmentVariable("VX_GRAB_DIR"); !out.isEmpty()) {
        meter->grab().save(out + "/meter.png");
        sheet->findChild<QTabWidget *>()->setCurrentIndex(1);
        sheet->grab().save(out + "/configure.png");
        sheet->findChild<QTabWidget *>()->setCurrentIndex(0);
        sheet->grab().save(out + "/general.png");
    }
    crt::setBeepHandler(previous);
}

TEST_F(MeterPages, InputsFollowThePartsFocusOrder)
{
    open();
    // The widget that takes the focus for an input (its editor or its list).
    auto focusOf = [](QWidget *input) { return input->focusProxy() ? input->focusProxy() : input; };
    // Walks the focus chain from the first input, keeping widgets that take Tab focus and lie
    // inside the page. It stops once count widgets are found or the chain wraps back to its start.
    auto chain = [&](crt::PropertyPage *page, QWidget *from, int count) {
        QList<QWidget *> order;
        QWidget *w = from;
        while (order.size() < count) {
            if (w->focusPolicy() & Qt::TabFocus && page->isAncestorOf(w))
                order << w;
            w = w->nextInFocusChain();
            if (w == from)
                break;
        }
        return order;
    };
    General &g = *general;
    const QList<QWidget *> generalOrder{g.txtCaption->editor(),  focusOf(g.cboAlignment), g.chkCaptionVisible,
                                        g.txtEngUnit->editor(),  focusOf(g.cboEngUnitPos), focusOf(g.cboBorderStyle),
                                        g.txtToolTip->editor(),  g.chkCaptionBorder};
    // The chain must match the listed order exactly, so an input moved within the focus order
    // fails.
    EXPECT_EQ(chain(general, generalOrder.first(), generalOrder.size()), generalOrder);
    Configure &c = *configure;
    const QList<QWidget *> configureOrder{
        c.txtDegree[0]->editor(), c.txtDegree[1]->editor(), focusOf(c.cboDirection), focusOf(c.cboCenter),
        c.txtValue[0]->editor(), c.txtValue[1]->editor(), c.txtValue[2]->editor(), focusOf(c.cboValueFormat),
        c.txtLabelOffset->editor(), c.txtDivisions[0]->editor(), c.txtDivisions[1]->editor(), c.chkLabelOutside,
        c.txtNeedleWidth->editor(), c.txtNeedleLength->editor(), c.txtCenter[0]->editor(), c.txtCenter[1]->editor(),
        c.chkManualAdjust, c.chkAlarmFlashEnabled};
    EXPECT_EQ(chain(configure, configureOrder.first(), configureOrder.size()), configureOrder);
}
