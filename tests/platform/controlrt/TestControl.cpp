/*
 * A test control that exposes typed properties, a method and events through a dispatch table, and
 * saves and loads its fields through a property bag. The puts for Caption, Count and BorderStyle
 * report the change by name through PropertyChanged; the other puts only store the value.
 * fireAlert raises Alert and then copies back whatever the handlers left in its argument.
 */
#include "TestControl.h"

#include "Numeric.h"

using namespace crt;

// The font starts as the ambient font, the same fallback ReadProperties uses.
TestControl::TestControl(QWidget* parent) : Control(parent)
{
    font = AmbientFont();
}

// Values outside 1..10 are dropped, and an unchanged value raises no PropertyChanged. setCount(0)
// or setCount(11) leaves count as it was.
void TestControl::setCount(qint16 v)
{
    if (v < 1 || v > 10 || v == count)
        return;
    count = v;
    PropertyChanged("Count");
}

// The value goes out in a variant list under event id 1, the id Alert is registered with. args[0]
// is read back afterwards, so a handler that changes that argument changes the caller's value.
void TestControl::fireAlert(qint16& value)
{
    QVariantList args{QVariant::fromValue(value)};
    raiseEvent(1, args);
    value = args[0].value<qint16>();
}

const DispatchTable& TestControl::dispatchTable() const
{
    // The table is built once, on the first call, by the immediately invoked lambda. The same
    // static is returned to every instance.
    static const DispatchTable table = [] {
        DispatchTable t;
        t.property<TestControl>("Caption", -518, VarType::String)
            .get([](TestControl& c) { return c.caption; })
            .put([](TestControl& c, QString v) { c.caption = v; c.PropertyChanged("Caption"); })
            .help("Caption", 80);
        // Count's put goes through setCount, so scripted values keep the 1..10 range and raise no
        // change when equal.
        t.property<TestControl>("Count", 0x10, VarType::Int16)
            .get([](TestControl& c) { return c.count; })
            .put([](TestControl& c, qint16 v) { c.setCount(v); });
        // The puts for Level, Ratio, Flag, BackColor and Font store the value without calling
        // PropertyChanged.
        t.property<TestControl>("Level", 0x11, VarType::Int32)
            .get([](TestControl& c) { return c.level; })
            .put([](TestControl& c, qint32 v) { c.level = v; });
        t.property<TestControl>("Ratio", 0x12, VarType::Single)
            .get([](TestControl& c) { return c.ratio; })
            .put([](TestControl& c, float v) { c.ratio = v; });
        t.property<TestControl>("Flag", 0x13, VarType::Bool)
            .get([](TestControl& c) { return c.flag; })
            .put([](TestControl& c, bool v) { c.flag = v; });
        t.property<TestControl>("BorderStyle", -502, VarType::Int16)
            .get([](TestControl& c) { return c.borderStyle(); })
            .put([](TestControl& c, qint16 v) { c.setBorderStyle(v); c.PropertyChanged("BorderStyle"); });
        t.property<TestControl>("BackColor", -501, VarType::Color)
            .get([](TestControl& c) { return c.color; })
            .put([](TestControl& c, OleColor v) { c.color = v; });
        t.property<TestControl>("Font", -512, VarType::Font)
            .get([](TestControl& c) { return c.font; })
            .put([](TestControl& c, FontRef v) { c.font = v; });
        // Adds one hundred read-only string properties named Item001 to Item100, zero-padded to
        // three digits. Item001 gets id 0xFF and Item100 gets 0x9C, and each returns items[i - 1].
        for (int i = 1; i <= 100; ++i) {
            t.property<TestControl>(QString("Item%1").arg(i, 3, 10, QChar('0')), 0x100 - i, VarType::String)
                .get([i](TestControl& c) { return c.items[i - 1]; });
        }
        t.method<TestControl>("Add", 0x60030001, VarType::Int16, {{"A", VarType::Int16}, {"B", VarType::Int16}})
            .invoke([](TestControl&, const QVariantList& a) {
                // The sum is taken in double, so 30000 + 30000 reaches toInt16 as 60000 instead of
                // wrapping in 16 bits first.
                return toInt16(double(a[0].value<qint16>()) + a[1].value<qint16>());
            });
        // Alert is registered with id 1, the id fireAlert raises, and has one Int16 parameter
        // named Level.
        t.addEvent({"Alert", 1, {{"Level", VarType::Int16, true}}, "Alert", 300});
        t.addEvent(stdevent::make(stdevent::Click));
        t.addEvent(stdevent::make(stdevent::MouseDown));
        return t;
    }();
    return table;
}

// Each read names the same key and default as WriteProperties. Fields are assigned directly, not
// through setCount, and raise no PropertyChanged. Big and Picture are kept in the bag although the
// dispatch table has no entry for them.
void TestControl::ReadProperties(PropertyBag& bag)
{
    caption = bag.read<QString>("Caption", "Test");
    count = bag.read<qint16>("Count", 5);
    level = bag.read<qint32>("Level", 0);
    ratio = bag.read<float>("Ratio", 0.5f);
    big = bag.read<double>("Big", 0.0);
    flag = bag.read<bool>("Flag", true);
    color = bag.read<OleColor>("BackColor", 0xFFFFFF);
    font = bag.read<FontRef>("Font", AmbientFont());
    picture = bag.read<PictureRef>("Picture", nullptr);
}

// Keys and defaults match ReadProperties one for one, in the same order.
void TestControl::WriteProperties(PropertyBag& bag)
{
    bag.write<QString>("Caption", caption, "Test");
    bag.write<qint16>("Count", count, 5);
    bag.write<qint32>("Level", level, 0);
    bag.write<float>("Ratio", ratio, 0.5f);
    bag.write<double>("Big", big, 0.0);
    bag.write<bool>("Flag", flag, true);
    bag.write<OleColor>("BackColor", color, 0xFFFFFF);
    bag.write<FontRef>("Font", font, AmbientFont());
    bag.write<PictureRef>("Picture", picture, nullptr);
}
