// The dispatch interface _RuroVizur and the event interface __RuroVizur.

#include "RuroVizur.h"

namespace Dialvo {

namespace {

using crt::VarType;
using M = RuroVizur;

// Registers the _RuroVizur properties and its one method in interface order. Each entry gives a
// name, a dispatch id and a wire type. Its get and put are lambdas that call the control's own
// accessors, so every put goes through the matching let or set function and its range rules and
// errors. An entry with no put, such as hDC and hWnd, can only be read.
void addProperties(crt::DispatchTable &t)
{
    // Dispatch ids count down by one from 0x6803002E here to 0x68030000 for MousePointer. Caption,
    // CaptionFont, BorderStyle, BackColor, ForeColor and Value carry the fixed ids written with
    // them instead, and Refresh sits at 0x6003002F, so a new entry needs an id that none of these
    // use.
    t.property<M>("Enabled", 0x6803002E, VarType::Bool)
        .get([](M &c) { return c.Enabled(); })
        .put([](M &c, bool v) { c.letEnabled(v); })
        .help({}, 120);
    t.property<M>("AlarmFlashEnabled", 0x6803002D, VarType::Bool)
        .get([](M &c) { return c.AlarmFlashEnabled(); })
        .put([](M &c, bool v) { c.letAlarmFlashEnabled(v); })
        .help("Enable title ribbon flashing when the meter value falling in the range given in "
              "lower/upper bounday propertis.", 50);
    // AlarmAck and the four alarm flags after it are marked bindable, as is Value; no other entry
    // is.
    t.property<M>("AlarmAck", 0x6803002C, VarType::Bool)
        .get([](M &c) { return c.AlarmAck(); })
        .put([](M &c, bool v) { c.letAlarmAck(v); })
        .help("Alarm acknowledge flag", 45)
        .bindable();
    t.property<M>("AlarmHighHigh", 0x6803002B, VarType::Bool)
        .get([](M &c) { return c.AlarmHighHigh(); })
        .put([](M &c, bool v) { c.letAlarmHighHigh(v); })
        .help("High High alarm triggered", 61)
        .bindable();
    t.property<M>("AlarmHigh", 0x6803002A, VarType::Bool)
        .get([](M &c) { return c.AlarmHigh(); })
        .put([](M &c, bool v) { c.letAlarmHigh(v); })
        .help("High alarm triggered", 62)
        .bindable();
    t.property<M>("AlarmLow", 0x68030029, VarType::Bool)
        .get([](M &c) { return c.AlarmLow(); })
        .put([](M &c, bool v) { c.letAlarmLow(v); })
        .help("Low alarm triggered", 63)
        .bindable();
    t.property<M>("AlarmLowLow", 0x68030028, VarType::Bool)
        .get([](M &c) { return c.AlarmLowLow(); })
        .put([](M &c, bool v) { c.letAlarmLowLow(v); })
        .help("Low Low alarm triggered", 64)
        .bindable();
    // Both boundaries are marked hidden, yet they keep a getter and a put like the visible Int32
    // properties.
    t.property<M>("AlarmLowerBoundary", 0x68030027, VarType::Int32)
        .get([](M &c) { return c.AlarmLowerBoundary(); })
        .put([](M &c, qint32 v) { c.letAlarmLowerBoundary(v); })
        .help("Alarm lower boundary", 60)
        .hidden();
    t.property<M>("AlarmUpperBoundary", 0x68030026, VarType::Int32)
        .get([](M &c) { return c.AlarmUpperBoundary(); })
        .put([](M &c, qint32 v) { c.letAlarmUpperBoundary(v); })
        .help("Alarm upper boundary", 65)
        .hidden();
    t.property<M>("AlarmFlashColor", 0x68030025, VarType::Color)
        .get([](M &c) { return c.AlarmFlashColor(); })
        .put([](M &c, crt::OleColor v) { c.letAlarmFlashColor(v); })
        .help("Alarm flashing color", 55);
    // CaptionAlignment, CaptionBorder and EngUnitPosition travel as Int32 here, while
    // ReadProperties reads and WriteProperties writes them as qint16.
    t.property<M>("CaptionAlignment", 0x68030024, VarType::Int32)
        .get([](M &c) { return c.CaptionAlignment(); })
        .put([](M &c, qint32 v) { c.letCaptionAlignment(v); })
        .help("Caption alignment", 85);
    t.property<M>("CaptionBorder", 0x68030023, VarType::Int32)
        .get([](M &c) { return c.CaptionBorder(); })
        .put([](M &c, qint32 v) { c.letCaptionBorder(v); })
        .help("Caption border", 91);
    t.property<M>("CaptionVisible", 0x68030022, VarType::Bool)
        .get([](M &c) { return c.CaptionVisible(); })
        .put([](M &c, bool v) { c.letCaptionVisible(v); })
        .help("Caption visibility", 105);
    t.property<M>("Caption", -518, VarType::String)
        .get([](M &c) { return c.Caption(); })
        .put([](M &c, QString v) { c.letCaption(v); })
        .help("Meter's title", 80);
    t.property<M>("MeterTipText", 0x68030021, VarType::String)
        .get([](M &c) { return c.MeterTipText(); })
        .put([](M &c, QString v) { c.letMeterTipText(v); })
        .help("Meter object tool tip", 185);
    // An empty EngUnit is how the unit label stays hidden on load: ReadProperties shows m_engUnit
    // only when its caption is non-empty.
    t.property<M>("EngUnit", 0x68030020, VarType::String)
        .get([](M &c) { return c.EngUnit(); })
        .put([](M &c, QString v) { c.letEngUnit(v); })
        .help("Display engineering unit, eg, RPM x100", 125);
    t.property<M>("EngUnitPosition", 0x6803001F, VarType::Int32)
        .get([](M &c) { return c.EngUnitPosition(); })
        .put([](M &c, qint32 v) { c.letEngUnitPosition(v); })
        .help("Unit label position on the meter panel", 140);
    t.property<M>("EngUnitColor", 0x6803001E, VarType::Color)
        .get([](M &c) { return c.EngUnitColor(); })
        .put([](M &c, crt::OleColor v) { c.letEngUnitColor(v); })
        .help("Engineering unit label's color", 130);
    // EngUnitFont is the one font put through a let function; CaptionFont, ReadingFont and
    // LabelFont go through set functions, which set the font object by reference.
    t.property<M>("EngUnitFont", 0x6803001D, VarType::Font)
        .get([](M &c) { return c.EngUnitFont(); })
        .put([](M &c, crt::FontRef v) { c.letEngUnitFont(v); })
        .help("Engineering unit label's font", 135);
    t.property<M>("CaptionFont", -512, VarType::Font)
        .get([](M &c) { return c.CaptionFont(); })
        .put([](M &c, crt::FontRef v) { c.setCaptionFont(v); })
        .help("Meter's title font", 100);
    t.property<M>("ReadingFont", 0x6803001C, VarType::Font)
        .get([](M &c) { return c.ReadingFont(); })
        .put([](M &c, crt::FontRef v) { c.setReadingFont(v); })
        .help("Reading field font", 225);
    t.property<M>("LabelFont", 0x6803001B, VarType::Font)
        .get([](M &c) { return c.LabelFont(); })
        .put([](M &c, crt::FontRef v) { c.setLabelFont(v); })
        .help("Scale label font", 155);
    t.property<M>("LabelOutside", 0x6803001A, VarType::Bool)
        .get([](M &c) { return c.LabelOutside(); })
        .put([](M &c, bool v) { c.letLabelOutside(v); })
        .help("Determine if scale labels are located outside or inside of circle", 165);
    t.property<M>("LabelOffset", 0x68030019, VarType::Int16)
        .get([](M &c) { return c.LabelOffset(); })
        .put([](M &c, qint16 v) { c.letLabelOffset(v); })
        .help("Used to adjust scale label position from the panel circle", 160);
    t.property<M>("CaptionForeColor", 0x68030018, VarType::Color)
        .get([](M &c) { return c.CaptionForeColor(); })
        .put([](M &c, crt::OleColor v) { c.letCaptionForeColor(v); })
        .help("Color of Meter's title", 95);
    t.property<M>("CaptionBackColor", 0x68030017, VarType::Color)
        .get([](M &c) { return c.CaptionBackColor(); })
        .put([](M &c, crt::OleColor v) { c.letCaptionBackColor(v); })
        .help("Background color of Meter's title", 90);
    // The header gives BorderStyle as the let that refuses with error 380; the put lambda does not
    // catch that crt::RuntimeError.
    t.property<M>("BorderStyle", -502, VarType::Int32)
        .get([](M &c) { return c.BorderStyle(); })
        .put([](M &c, qint32 v) { c.letBorderStyle(v); })
        .help("Meter's border style", 70);
    t.property<M>("BackColor", -501, VarType::Color)
        .get([](M &c) { return c.BackColor(); })
        .put([](M &c, crt::OleColor v) { c.letBackColor(v); })
        .help("Background color of meter panel", 75);
    t.property<M>("LabelColor", 0x68030016, VarType::Color)
        .get([](M &c) { return c.LabelColor(); })
        .put([](M &c, crt::OleColor v) { c.letLabelColor(v); })
        .help("Label Color", 150);
    t.property<M>("ForeColor", -513, VarType::Color)
        .get([](M &c) { return c.ForeColor(); })
        .put([](M &c, crt::OleColor v) { c.letForeColor(v); })
        .help("Fore ground color of meter panel. Overwrite all needle, tic and lable colors", 145);
    // The help texts of NumMajorDiv and NumMinorDiv say Maximum 10, but nothing here checks it.
    // Any limit lives in letNumMajorDiv and letNumMinorDiv, and ReadProperties assigns stored
    // counts without calling them.
    t.property<M>("NumMajorDiv", 0x68030015, VarType::Int16)
        .get([](M &c) { return c.NumMajorDiv(); })
        .put([](M &c, qint16 v) { c.letNumMajorDiv(v); })
        .help("Number of major divisions. Maximum 10", 215);
    t.property<M>("NumMinorDiv", 0x68030014, VarType::Int16)
        .get([](M &c) { return c.NumMinorDiv(); })
        .put([](M &c, qint16 v) { c.letNumMinorDiv(v); })
        .help("Number of minor divisions. Maximum 10", 220);
    t.property<M>("ScaleColor", 0x68030013, VarType::Color)
        .get([](M &c) { return c.ScaleColor(); })
        .put([](M &c, crt::OleColor v) { c.letScaleColor(v); })
        .help("Scale color", 235);
    t.property<M>("MinorDivColor", 0x68030012, VarType::Color)
        .get([](M &c) { return c.MinorDivColor(); })
        .put([](M &c, crt::OleColor v) { c.letMinorDivColor(v); })
        .help("Minor division color", 190);
    t.property<M>("MajorDivColor", 0x68030011, VarType::Color)
        .get([](M &c) { return c.MajorDivColor(); })
        .put([](M &c, crt::OleColor v) { c.letMajorDivColor(v); })
        .help("Major division color", 170);
    t.property<M>("NeedleColor", 0x68030010, VarType::Color)
        .get([](M &c) { return c.NeedleColor(); })
        .put([](M &c, crt::OleColor v) { c.letNeedleColor(v); })
        .help("Neddle color", 200);
    t.property<M>("NeedleWidth", 0x6803000F, VarType::Int16)
        .get([](M &c) { return c.NeedleWidth(); })
        .put([](M &c, qint16 v) { c.letNeedleWidth(v); })
        .help("Needle width", 210);
    // ManualAdjustment works with Xmid and Ymid, the needle pivot held in m_scale.pivot. Both
    // coordinates are flagged nonBrowsable and are loaded from the bag with m_defaultXmid and
    // m_defaultYmid as fallbacks.
    t.property<M>("ManualAdjustment", 0x6803000E, VarType::Bool)
        .get([](M &c) { return c.ManualAdjustment(); })
        .put([](M &c, bool v) { c.letManualAdjustment(v); })
        .help("Manually set up the rotating center of needle", 175);
    t.property<M>("Xmid", 0x6803000D, VarType::Single)
        .get([](M &c) { return c.Xmid(); })
        .put([](M &c, float v) { c.letXmid(v); })
        .help("Coordinate X for  the rotating center of needle", 250)
        .nonBrowsable();
    t.property<M>("Ymid", 0x6803000C, VarType::Single)
        .get([](M &c) { return c.Ymid(); })
        .put([](M &c, float v) { c.letYmid(v); })
        .help("Coordinate Y for  the rotating center of needle", 255)
        .nonBrowsable();
    // NeedleLength is an Int32 here, while ReadProperties reads the stored value as a double and
    // converts it with crt::toInt32.
    t.property<M>("NeedleLength", 0x6803000B, VarType::Int32)
        .get([](M &c) { return c.NeedleLength(); })
        .put([](M &c, qint32 v) { c.letNeedleLength(v); })
        .help("Needle length, also used to determine the circle radius", 205);
    // RotateDirection takes the Rotation codes from addEnums, 0 for clockwise and 1 for
    // anti-clockwise.
    t.property<M>("RotateDirection", 0x6803000A, VarType::Int32)
        .get([](M &c) { return c.RotateDirection(); })
        .put([](M &c, qint32 v) { c.letRotateDirection(v); })
        .help("Needle's rotating direction, clockwise or anti-clockwise", 230);
    // RotateCenter takes the nine ObjectLocation codes 0 to 8; its load default of 6 is Bottom
    // Center.
    t.property<M>("RotateCenter", 0x68030009, VarType::Int32)
        .get([](M &c) { return c.RotateCenter(); })
        .put([](M &c, qint32 v) { c.letRotateCenter(v); })
        .help("Needle's rotating centern, 9 possible locations", 229);
    t.property<M>("MaxValue", 0x68030008, VarType::Int32)
        .get([](M &c) { return c.MaxValue(); })
        .put([](M &c, qint32 v) { c.letMaxValue(v); })
        .help("Maximum value of meter range", 180);
    t.property<M>("MinValue", 0x68030007, VarType::Int32)
        .get([](M &c) { return c.MinValue(); })
        .put([](M &c, qint32 v) { c.letMinValue(v); })
        .help("Minimum value of meter range", 195);
    // Value, Xmid and Ymid are the Single properties. The put goes to letValue, which, as the
    // header describes, formats the reading and moves the needle, or only sets the reading text
    // while the control is out of view.
    t.property<M>("Value", 0, VarType::Single)
        .get([](M &c) { return c.Value(); })
        .put([](M &c, float v) { c.letValue(v); })
        .help("Meter's current value", 240)
        .bindable();
    t.property<M>("DegreeStart", 0x68030006, VarType::Int16)
        .get([](M &c) { return c.DegreeStart(); })
        .put([](M &c, qint16 v) { c.letDegreeStart(v); })
        .help("Starting degree of panel circle", 115);
    t.property<M>("DegreeEnd", 0x68030005, VarType::Int16)
        .get([](M &c) { return c.DegreeEnd(); })
        .put([](M &c, qint16 v) { c.letDegreeEnd(v); })
        .help("Ending degree of panel circle", 110);
    // ValueFormat takes the DisplayFormat codes 0 to 4 from addEnums.
    t.property<M>("ValueFormat", 0x68030004, VarType::Int32)
        .get([](M &c) { return c.ValueFormat(); })
        .put([](M &c, qint32 v) { c.letValueFormat(v); })
        .help("Display format of reading field", 245)
        .nonBrowsable();
    // Refresh takes no arguments, and the invoke lambda ignores whatever list it is handed.
    t.method<M>("Refresh", 0x6003002F)
        .invoke([](M &c, const QVariantList &) { c.Refresh(); })
        .help("Refresh object", 260);
    // hDC and hWnd come from crt::Control and are registered with a getter only.
    t.property<M>("hDC", 0x68030003, VarType::Int32)
        .get([](M &c) { return c.hDC(); })
        .nonBrowsable();
    t.property<M>("hWnd", 0x68030002, VarType::Int32)
        .get([](M &c) { return c.hWnd(); })
        .nonBrowsable();
    // MouseIcon is stored through setMouseIconProperty, the same function ReadProperties calls for
    // the MouseIcon key.
    t.property<M>("MouseIcon", 0x68030001, VarType::Picture)
        .get([](M &c) { return c.MouseIcon(); })
        .put([](M &c, crt::PictureRef v) { c.setMouseIconProperty(v); });
    t.property<M>("MousePointer", 0x68030000, VarType::Int32)
        .get([](M &c) { return c.MousePointer(); })
        .put([](M &c, qint32 v) { c.letMousePointer(v); })
        .nonBrowsable();
}

// Named value lists for the Int32 properties; each pair is a display name and the code the
// property stores.
void addEnums(crt::DispatchTable &t)
{
    // BorderSettings gives the BorderStyle codes, whose load and save default of 1 is Fixed
    // Single.
    t.addEnum("BorderSettings", {{"None", 0}, {"Fixed Single", 1}});
    // The codes do not follow screen order. Center is 2 and the edge midpoints come last as 5 to
    // 8, so a position must be looked up by its code, not computed from it.
    t.addEnum("ObjectLocation", {{"Top Left", 0}, {"Top Right", 1}, {"Center", 2}, {"Bottom Left", 3},
                                 {"Bottom Right", 4}, {"Top Center", 5}, {"Bottom Center", 6},
                                 {"Left Middle", 7}, {"Right Middle", 8}});
    t.addEnum("Rotation", {{"Clockwise", 0}, {"Anti-Clockwise", 1}});
    // Codes 0 to 3 show that many decimals, and 4 shows one decimal with a percent sign.
    // ReadProperties calls SetValueFormat right after it loads the code.
    t.addEnum("DisplayFormat", {{"#", 0}, {"#.#", 1}, {"#.##", 2}, {"#.###", 3}, {"#.#%", 4}});
}

// Events of __RuroVizur. Acknowledge comes first, with id 1 and no parameters. The standard click,
// change and mouse events follow, built by crt::stdevent::make from a description and a number;
// Click and DblClick are given no description.
void addEvents(crt::DispatchTable &t)
{
    // Shares its name with the control's Qt signal Acknowledge(), which also takes no arguments.
    t.addEvent({"Acknowledge", 1, {}, "Event raised when the alarm is acknowledged.", 46});
    t.addEvent(crt::stdevent::make(crt::stdevent::Click, {}, 265));
    t.addEvent(crt::stdevent::make(crt::stdevent::DblClick, {}, 270));
    t.addEvent(crt::stdevent::make(crt::stdevent::Change, "Change event (when the mater value changes)", 264));
    t.addEvent(crt::stdevent::make(crt::stdevent::MouseDown, "Mouse down event", 275));
    t.addEvent(crt::stdevent::make(crt::stdevent::MouseMove, "mouse move event", 280));
    t.addEvent(crt::stdevent::make(crt::stdevent::MouseUp, "Mouse up event", 285));
}

} // namespace

// Builds the table once and hands the same object to every instance through dispatchTable().
const crt::DispatchTable &RuroVizur::interfaceTable()
{
    // A function-local static: C++ initializes it exactly once, on the first call, and concurrent
    // first callers wait for that one initialization.
    static const crt::DispatchTable table = [] {
        crt::DispatchTable t;
        // Properties are added first, then events, then enums.
        addProperties(t);
        addEvents(t);
        addEnums(t);
        return t;
    }();
    return table;
}

} // namespace Dialvo
