/*
 * SampleGauge builds one composite control out of runtime pieces and exposes it through a dispatch
 * table of properties, methods and events. The constructor gives the title box and the timer to
 * the control itself and every other piece to the dial picture, so the dial's scale coordinates
 * place them. resizeEvent and setShowBorder re-run layoutFace, and layoutFace, setValue and Draw
 * all use one needle pivot, 360 units above the dial's bottom. Each property setter changes the
 * child that holds the value, then calls PropertyChanged with the name the dispatch table uses;
 * setters that change the drawn scale call Draw. Child events are re-raised through the Control
 * raise methods or through raiseEvent, with ids that match the table's Alarm and Tick entries, and
 * ReadProperties and WriteProperties pair every saved property with one default.
 */
#include "SampleGauge.h"

#include "MessageBox.h"
#include "ModalForm.h"
#include "Numeric.h"
#include "Printer.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

using namespace crt;

namespace {
// Number patterns indexed by ValueFormat 0..4. SamplePage fills its combo in this same order, so a
// combo index is written straight into ValueFormat.
const char* const Patterns[] = {"0", "0.0", "0.00", "0.000", "0.0%"};
}

// The reading, unit label, logo, panel and needle are children of m_dial, not of the control, so
// their move and setPoints coordinates are in the dial's own scale; only the title and the timer
// belong to the control itself.
SampleGauge::SampleGauge(QWidget* parent)
    : Control(parent), m_title(new TextBox(this)), m_dial(new PictureBox(this)),
      m_reading(new TextBox(m_dial)), m_unit(new Label(m_dial)), m_logo(new Image(m_dial)),
      m_panel(new Shape(m_dial)), m_needle(new Line(m_dial)), m_timer(new Timer(this))
{
    setSizeTwips(2400, 1800);   // its designed size
    m_title->setText("Gauge");
    m_title->setAlignment(2);
    m_dial->setBackColor(0xFFFFFF);
    m_dial->setForeColor(0);
    m_reading->setText("0");
    m_reading->setAlignment(2);
    // Locked against typing, so only setValue and ReadProperties write the reading; its Change
    // signal is still forwarded below as the control's own Change.
    m_reading->setLocked(true);
    m_unit->setBackStyle(0);
    m_panel->setFillStyle(0);
    m_panel->setFillColor(0xC0C0C0);
    m_panel->setBorderStyle(0);
    m_panel->ZOrder(1);
    m_needle->setBorderColor(0xFF0000);
    m_needle->setBorderWidth(2);
    // The timer runs from construction on; each timeout reaches onTick, which counts it and raises
    // Tick.
    m_timer->setEnabled(true);
    connect(m_timer, &Timer::timeout, this, &SampleGauge::onTick);
    // Child events are re-raised as the control's standard events, so a host sees a click on the
    // dial or on the title as one Click of the gauge.
    connect(m_reading, &TextBox::Change, this, &Control::raiseChange);
    connect(m_dial, &PictureBox::Click, this, &Control::raiseClick);
    connect(m_dial, &PictureBox::DblClick, this, &Control::raiseDblClick);
    connect(m_title, &TextBox::Click, this, &Control::raiseClick);
    connect(m_dial, &PictureBox::MouseDown, this, &Control::raiseMouseDown);
    connect(m_dial, &PictureBox::MouseMove, this, &Control::raiseMouseMove);
    connect(m_dial, &PictureBox::MouseUp, this, &Control::raiseMouseUp);
    // The key code arrives by reference: setting it to 0 drops a typed '!' from the title, and
    // Beep sounds in its place; every other key passes unchanged.
    connect(m_title, &TextBox::KeyPress, this, [](qint16& key) {
        if (key == '!') {
            key = 0;
            Beep();
        }
    });
    // A double-click on the unit label raises event 1, the Alarm entry of the dispatch table,
    // whose Level argument is declared by reference.
    connect(m_unit, &WindowlessControl::DblClick, this, [this] {
        qint16 level = m_level;
        // The level goes out as a qint16, so its variant type matches the Int16 that Alarm
        // declares.
        QVariantList args{QVariant::fromValue(level)};
        // Whatever the handler leaves in args[0] is coerced to Int16 and stored through setLevel,
        // so a handler that sets 4 over a level of 3 leaves Level at 4 and raises PropertyChanged
        // for Level.
        raiseEvent(1, args);
        // The handler may raise or lower the level it was given.
        setLevel(coerce(args[0], VarType::Int16).value<qint16>());
    });
    setSizeTwips(2400, 1800);
}

// The base class handles the resize first, so scaleWidth and scaleHeight already hold the new size
// when layoutFace reads them.
void SampleGauge::resizeEvent(QResizeEvent* event)
{
    Control::resizeEvent(event);
    layoutFace();
}

// Places every piece: a title strip 315 units high on top, the dial below it, and a 360-unit panel
// along the dial's bottom with the logo at its left and the reading 15 units in from its right
// edge. With a dial of 2400 by 1485 the needle pivot sits at (1200, 1125), the point setValue and
// Draw also use.
void SampleGauge::layoutFace()
{
    const double w = scaleWidth(), h = scaleHeight();
    m_title->moveTwips(0, 0, w, 315);
    // std::max keeps the dial height at 0 when the control is shorter than the title strip, so no
    // negative height is passed.
    m_dial->moveTwips(0, 315, w, std::max(0.0, h - 315));
    const double dw = m_dial->scaleWidth(), dh = m_dial->scaleHeight();
    m_panel->move(0, dh - 360, dw, 360);
    m_reading->moveTwips(dw - 915, dh - 345, 900, 315);
    m_logo->move(30, dh - 330, 1095, 195);
    m_unit->move(120, 60, 900, 240);
    // Until setValue runs, the needle points straight up from the pivot to y = 120.
    m_needle->setPoints(dw / 2, dh - 360, dw / 2, 120);
}

void SampleGauge::setCaption(const QString& text)
{
    m_title->setText(text);
    PropertyChanged("Caption");
}

// Stores the value, shows it in the reading and swings the needle. The angle is π times
// value/MaxValue, clamped to 0..1: with MaxValue 100, a value of 25 gives π/4, and any value at or
// below 0 or above 100 pins the needle to an end. The tip lies dw/3 from the pivot, pointing left
// at 0, straight up at half scale and right at full scale.
void SampleGauge::setValue(float value)
{
    m_value = value;
    // A ValueFormat outside 0..4 formats with an empty pattern instead of indexing past Patterns.
    const QString pattern = m_valueFormat >= 0 && m_valueFormat <= 4 ? Patterns[m_valueFormat] : "";
    m_reading->setText(formatNumber(value, pattern, SingleDigits));
    const double dw = m_dial->scaleWidth(), dh = m_dial->scaleHeight();
    // std::max with 1 keeps the divisor at 1 or more, whatever MaxValue holds.
    const double angle = M_PI * std::clamp(value / std::max<double>(1, m_maxValue), 0.0, 1.0);
    m_needle->setPoints(dw / 2, dh - 360, dw / 2 - std::cos(angle) * dw / 3, dh - 360 - std::sin(angle) * dw / 3);
    PropertyChanged("Value");
}

// Only stores the index; the reading keeps its text until the next setValue or load formats it
// again.
void SampleGauge::setValueFormat(qint32 format)
{
    m_valueFormat = format;
    PropertyChanged("ValueFormat");
}

// Values outside 1..1000, and the current value, are ignored without an error or a
// PropertyChanged; an accepted value redraws the scale labels through Draw.
void SampleGauge::setMaxValue(qint16 value)
{
    if (value < 1 || value > 1000 || value == m_maxValue)
        return;
    m_maxValue = value;
    Draw();
    PropertyChanged("MaxValue");
}

// Level is held as a qint16; the wider argument goes through toInt16, which decides what becomes
// of a value beyond that range.
void SampleGauge::setLevel(qint32 value)
{
    m_level = toInt16(value);
    PropertyChanged("Level");
}

void SampleGauge::setDialBorder(qint16 style)
{
    m_dial->setBorderStyle(style);
    PropertyChanged("BorderStyle");
}

// The back colour lives on the dial; Draw clears the dial and repaints the arc and labels over the
// new colour.
void SampleGauge::setBackColor(OleColor color)
{
    m_dial->setBackColor(color);
    Draw();
    PropertyChanged("BackColor");
}

// The fore colour goes to the dial, where Draw uses it for the arc and the labels, and to the unit
// label.
void SampleGauge::setForeColor(OleColor color)
{
    m_dial->setForeColor(color);
    m_unit->setForeColor(color);
    Draw();
    PropertyChanged("ForeColor");
}

void SampleGauge::setFont(FontRef font)
{
    m_title->setFont(font);
    PropertyChanged("Font");
}

// The label font is set on the dial, whose Print draws the scale numbers, and on the unit label;
// Draw measures and places the labels again in that font.
void SampleGauge::setLabelFont(FontRef font)
{
    m_dial->setFont(font);
    m_unit->setFont(font);
    Draw();
    PropertyChanged("LabelFont");
}

void SampleGauge::setPicture(PictureRef picture)
{
    m_logo->setPicture(std::move(picture));
    PropertyChanged("Picture");
}

// An empty unit hides the label; any other text shows it.
void SampleGauge::setUnit(const QString& unit)
{
    m_unit->setCaption(unit);
    m_unit->setVisible(!unit.isEmpty());
    PropertyChanged("Unit");
}

void SampleGauge::setInterval(qint32 ms)
{
    m_timer->setInterval(ms);
    PropertyChanged("Interval");
}

// ShowBorder maps to the control's own border style 1 or 0, and showBorder() reads true only for
// style 1. The face is laid out again against the current scale size.
void SampleGauge::setShowBorder(bool on)
{
    setBorderStyle(on ? 1 : 0);
    layoutFace();
    PropertyChanged("ShowBorder");
}

// Clears the dial and draws a half circle around the needle pivot, with five ticks and labels at
// 0, 45, 90, 135 and 180 degrees, running from left to right over the top. Labels are MaxValue*i/4
// in integer arithmetic: MaxValue 10 gives 0, 2, 5, 7 and 10. On a 2400 by 1485 dial, cx = 1200,
// cy = 1125 and r = min(1200, 1125) - 60 = 1065.
void SampleGauge::Draw()
{
    m_dial->Cls();
    const double dw = m_dial->scaleWidth(), dh = m_dial->scaleHeight();
    const double cx = dw / 2, cy = dh - 360, r = std::min(dw / 2, dh - 360) - 60;
    m_dial->setDrawWidth(2);
    m_dial->Circle(cx, cy, r, m_dial->foreColor(), 0.0001, M_PI);
    for (int i = 0; i <= 4; ++i) {
        const double a = M_PI * i / 4;
        // Each tick runs 90 units inward from the arc. Its label is centred 150 units in, moved
        // left by half its TextWidth and up by half its TextHeight in the dial's current font.
        m_dial->Line(cx - std::cos(a) * r, cy - std::sin(a) * r, cx - std::cos(a) * (r - 90),
                     cy - std::sin(a) * (r - 90));
        const QString label = QString::number(m_maxValue * i / 4);
        m_dial->setCurrentX(cx - std::cos(a) * (r - 150) - m_dial->TextWidth(label) / 2);
        m_dial->setCurrentY(cy - std::sin(a) * (r - 150) - m_dial->TextHeight(label) / 2);
        m_dial->Print(label);
    }
}

// The MsgBox result is narrowed to qint16 to match the Int16 return type that Ask declares in the
// table.
qint16 SampleGauge::Ask(const QString& prompt)
{
    return qint16(MsgBox(prompt, mb::YesNo + mb::Question, "Sample Gauge"));
}

// Builds a dialog on the stack with the current unit filled in; the child widgets belong to it and
// go with it. Any result other than Accepted leaves Unit unchanged and returns false.
bool SampleGauge::ShowSettings()
{
    QDialog form(this);
    form.setWindowTitle("Gauge Settings");
    auto* unitBox = new QLineEdit(unit(), &form);
    // The object name lets code find the box with findChild and type into it.
    unitBox->setObjectName("txtUnit");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &form);
    connect(buttons, &QDialogButtonBox::accepted, &form, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &form, &QDialog::reject);
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(unitBox);
    layout->addWidget(buttons);
    if (showModal(form) != QDialog::Accepted)
        return false;
    setUnit(unitBox->text());
    return true;
}

// Prints the caption and then the reading's text on the shared printer, and ends the document.
void SampleGauge::PrintOut()
{
    Printer& printer = Printer::instance();
    printer.Print(caption());
    printer.Print(m_reading->text());
    printer.EndDoc();
}

// Counts every timer tick since construction and raises event 8, the Tick entry, with the new
// count; Ticks reads the same counter.
void SampleGauge::onTick()
{
    ++m_ticks;
    QVariantList args{QVariant::fromValue(m_ticks)};
    raiseEvent(8, args);
}

// Built on the first call and shared by every SampleGauge. The lambda registers each property with
// its id, type, getter and setter, then the methods and the events; properties with only a getter,
// such as Ticks and the Item family, are read-only.
const DispatchTable& SampleGauge::dispatchTable() const
{
    static const DispatchTable table = [] {
        using G = SampleGauge;
        DispatchTable t;
        // Caption's help context 80 is the one SamplePage gives its caption box.
        t.property<G>("Caption", -518, VarType::String)
            .get([](G& c) { return c.caption(); })
            .put([](G& c, QString v) { c.setCaption(v); })
            .help("Title of the gauge", 80);
        // Value alone is marked bindable.
        t.property<G>("Value", 0, VarType::Single)
            .get([](G& c) { return c.value(); })
            .put([](G& c, float v) { c.setValue(v); })
            .bindable();
        t.property<G>("ValueFormat", 0x68030004, VarType::Int32)
            .get([](G& c) { return c.valueFormat(); })
            .put([](G& c, qint32 v) { c.setValueFormat(v); });
        t.property<G>("MaxValue", 0x68030008, VarType::Int16)
            .get([](G& c) { return c.maxValue(); })
            .put([](G& c, qint16 v) { c.setMaxValue(v); });
        t.property<G>("Level", 0x68030009, VarType::Int32)
            .get([](G& c) { return qint32(c.level()); })
            .put([](G& c, qint32 v) { c.setLevel(v); });
        t.property<G>("BorderStyle", -502, VarType::Int16)
            .get([](G& c) { return c.dialBorder(); })
            .put([](G& c, qint16 v) { c.setDialBorder(v); });
        t.property<G>("BackColor", -501, VarType::Color)
            .get([](G& c) { return c.backColor(); })
            .put([](G& c, OleColor v) { c.setBackColor(v); });
        t.property<G>("ForeColor", -513, VarType::Color)
            .get([](G& c) { return c.foreColor(); })
            .put([](G& c, OleColor v) { c.setForeColor(v); });
        t.property<G>("Font", -512, VarType::Font)
            .get([](G& c) { return c.font(); })
            .put([](G& c, FontRef v) { c.setFont(v); });
        t.property<G>("LabelFont", 0x6803001B, VarType::Font)
            .get([](G& c) { return c.labelFont(); })
            .put([](G& c, FontRef v) { c.setLabelFont(v); });
        t.property<G>("Picture", 0x6803001A, VarType::Picture)
            .get([](G& c) { return c.picture(); })
            .put([](G& c, PictureRef v) { c.setPicture(v); });
        t.property<G>("Unit", 0x68030020, VarType::String)
            .get([](G& c) { return c.unit(); })
            .put([](G& c, QString v) { c.setUnit(v); });
        t.property<G>("Interval", 0x68030021, VarType::Int32)
            .get([](G& c) { return c.interval(); })
            .put([](G& c, qint32 v) { c.setInterval(v); });
        t.property<G>("ShowBorder", 0x68030022, VarType::Bool)
            .get([](G& c) { return c.showBorder(); })
            .put([](G& c, bool v) { c.setShowBorder(v); });
        t.property<G>("Ticks", 0x68030023, VarType::Int32).get([](G& c) { return c.ticks(); });
        // Fifty generated read-only properties, Item001 to Item050, their numbers zero-padded to
        // three digits; the ids count down from the base as i rises. Each getter captures its own
        // i, so Item007 returns "item 7 of Gauge" while the caption is Gauge.
        for (int i = 1; i <= 50; ++i) {
            t.property<G>(QString("Item%1").arg(i, 3, 10, QChar('0')), 0x68030100 - i, VarType::String)
                .get([i](G& c) { return QString("item %1 of %2").arg(i).arg(c.caption()); });
        }
        t.method<G>("Add", 0x60030001, VarType::Int16, {{"A", VarType::Int16}, {"B", VarType::Int16}})
            .invoke([](G&, const QVariantList& a) { return toInt16(double(a[0].value<qint16>()) + a[1].value<qint16>()); });
        t.method<G>("Ask", 0x60030002, VarType::Int16, {{"Prompt", VarType::String}})
            .invoke([](G& c, const QVariantList& a) { return c.Ask(a[0].toString()); });
        t.method<G>("PrintOut", 0x60030003).invoke([](G& c, const QVariantList&) { c.PrintOut(); });
        t.method<G>("ShowSettings", 0x60030005, VarType::Bool)
            .invoke([](G& c, const QVariantList&) { return c.ShowSettings(); });
        t.method<G>("Draw", 0x60030004).invoke([](G& c, const QVariantList&) { c.Draw(); });
        t.method<G>("Refresh", 0x6003002F).invoke([](G& c, const QVariantList&) { c.refresh(); });
        // Alarm's id 1 and Tick's id 8 are the ids that the constructor's lambda and onTick pass
        // to raiseEvent; the true marks Level as passed by reference.
        t.addEvent({"Alarm", 1, {{"Level", VarType::Int16, true}}, "Alarm on the unit label", 46});
        for (qint32 id : {stdevent::Click, stdevent::DblClick, stdevent::Change, stdevent::MouseDown,
                          stdevent::MouseMove, stdevent::MouseUp})
            t.addEvent(stdevent::make(id));
        t.addEvent({"Tick", 8, {{"Count", VarType::Int32}}, "Timer tick", 0});
        return t;
    }();
    return table;
}

// Each property is read in a step of its own. Fields are set directly rather than through the
// setters, so a load raises no PropertyChanged and MaxValue gets no range check. The reading is
// formatted once at the end, from the loaded Value.
void SampleGauge::ReadProperties(PropertyBag& bag)
{
    // Forgiving, as the real controls load: a value that does not fit is skipped.
    auto step = [](auto f) {
        // A RuntimeError from one read skips only that property: its field keeps what it held, and
        // the later properties still load.
        try {
            f();
        } catch (const RuntimeError&) {
        }
    };
    step([&] { m_title->setText(bag.read<QString>("Caption", "Gauge")); });
    step([&] { m_valueFormat = bag.read<qint32>("ValueFormat", 0); });
    step([&] { m_maxValue = bag.read<qint16>("MaxValue", 100); });
    step([&] { m_level = bag.read<qint16>("Level", 0); });
    step([&] { m_dial->setBorderStyle(bag.read<qint16>("BorderStyle", 1)); });
    step([&] { m_dial->setBackColor(bag.read<OleColor>("BackColor", 0xFFFFFF)); });
    step([&] { m_dial->setForeColor(bag.read<OleColor>("ForeColor", 0)); });
    step([&] { m_title->setFont(bag.read<FontRef>("Font", AmbientFont())); });
    step([&] { m_dial->setFont(bag.read<FontRef>("LabelFont", AmbientFont())); });
    step([&] { m_logo->setPicture(bag.read<PictureRef>("Picture", nullptr)); });
    // The unit label's visibility follows the loaded text, as it does in setUnit.
    step([&] { m_unit->setCaption(bag.read<QString>("Unit", "")); m_unit->setVisible(!unit().isEmpty()); });
    step([&] { m_timer->setInterval(bag.read<qint32>("Interval", 0)); });
    step([&] { setBorderStyle(bag.read<bool>("ShowBorder", false) ? 1 : 0); });
    step([&] { m_value = bag.read<float>("Value", 0.0f); });
    // Runs outside any step, so the reading is formatted even when ValueFormat or Value failed to
    // load; std::clamp turns a stored 7 into pattern 4.
    m_reading->setText(formatNumber(m_value, Patterns[std::clamp(m_valueFormat, 0, 4)], SingleDigits));
}

// Each property is written under the same name, type and default that ReadProperties reads it
// with, so the two lists must change together.
void SampleGauge::WriteProperties(PropertyBag& bag)
{
    bag.write<QString>("Caption", caption(), "Gauge");
    bag.write<qint32>("ValueFormat", m_valueFormat, 0);
    bag.write<qint16>("MaxValue", m_maxValue, 100);
    bag.write<qint16>("Level", m_level, 0);
    bag.write<qint16>("BorderStyle", m_dial->borderStyle(), 1);
    bag.write<OleColor>("BackColor", backColor(), 0xFFFFFF);
    bag.write<OleColor>("ForeColor", foreColor(), 0);
    bag.write<FontRef>("Font", font(), AmbientFont());
    bag.write<FontRef>("LabelFont", labelFont(), AmbientFont());
    bag.write<PictureRef>("Picture", picture(), nullptr);
    bag.write<QString>("Unit", unit(), "");
    bag.write<qint32>("Interval", interval(), 0);
    bag.write<bool>("ShowBorder", showBorder(), false);
    bag.write<float>("Value", m_value, 0.0f);
}
