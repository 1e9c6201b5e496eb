// The property bag of the meter: 49 keys, read in one order and written in
// another. Both walks are forgiving: a step that fails is skipped and the
// property keeps the value it had.

#include "RuroVizur.h"

#include <Image.h>
#include <Label.h>
#include <Line.h>
#include <Numeric.h>
#include <PictureBox.h>
#include <PropertyBag.h>
#include <RuntimeError.h>
#include <Shape.h>
#include <TextBox.h>

namespace Dialvo {

namespace {

// Runs one step and swallows a crt::RuntimeError from it, so a bad key costs only that step; other
// exception types still propagate. Statements after the throwing one in the same step are skipped,
// so statements that must run together share one lambda.
template <class F>
void forgiving(F step)
{
    try {
        step();
    } catch (const crt::RuntimeError &) {
    }
}

// Reads key from the bag, handing it defaultValue as the fallback. The explicit T picks the stored
// type, e.g. readKey<qint16> for CaptionAlignment.
template <class T>
T readKey(const crt::PropertyBag &bag, const QString &key, const T &defaultValue)
{
    return bag.read<T>(key, defaultValue);
}

} // namespace

// Each property is its own forgiving step, so one failing key leaves its member at the value it
// held and loading continues with the next. The steps assign fields and constituents directly
// rather than calling the let functions, so those range checks and errors do not apply to stored
// values.
void RuroVizur::ReadProperties(crt::PropertyBag &bag)
{
    using crt::OleColor;
    // The ambient font is fetched once and serves as the default for all four font keys, matching
    // the defaults WriteProperties writes beside them.
    const crt::FontRef ambient = AmbientFont();
    forgiving([&] {
        m_enabled = readKey(bag, "Enabled", true);
        QWidget::setEnabled(m_enabled);
    });
    forgiving([&] {
        m_captionVisible = readKey(bag, "CaptionVisible", true);
        m_title->setVisible(m_captionVisible);
    });
    forgiving([&] { m_title->setAlignment(readKey<qint16>(bag, "CaptionAlignment", 2)); });
    forgiving([&] { m_title->setBorderStyle(readKey<qint16>(bag, "CaptionBorder", 1)); });
    forgiving([&] { m_title->setText(readKey<QString>(bag, "Caption", "Title")); });
    forgiving([&] { m_title->setFont(readKey(bag, "CaptionFont", ambient)); });
    forgiving([&] { m_reading->setFont(readKey(bag, "ReadingFont", ambient)); });
    forgiving([&] { m_pic->setFont(readKey(bag, "LabelFont", ambient)); });
    forgiving([&] { m_engUnit->setFont(readKey(bag, "EngUnitFont", ambient)); });
    forgiving([&] { m_scale.labelOutside = readKey(bag, "LabelOutside", false); });
    forgiving([&] { m_scale.labelOffset = readKey<qint16>(bag, "LabelOffset", 20); });
    forgiving([&] { m_manualAdjustment = readKey(bag, "ManualAdjustment", false); });
    forgiving([&] { m_scale.pivot.xmid = readKey(bag, "Xmid", m_defaultXmid); });
    forgiving([&] { m_scale.pivot.ymid = readKey(bag, "Ymid", m_defaultYmid); });
    forgiving([&] { m_title->setForeColor(readKey<OleColor>(bag, "CaptionForeColor", 0xFFFFFF)); });
    // The rest color is read back from the title after setting it, so m_captionRestColor holds
    // what the title accepted. WriteProperties saves this field rather than the title's current
    // back color, which a flash can change.
    forgiving([&] {
        m_title->setBackColor(readKey<OleColor>(bag, "CaptionBackColor", 0xFF0000));
        m_captionRestColor = m_title->backColor();
    });
    forgiving([&] { m_pic->setBackColor(readKey<OleColor>(bag, "BackColor", 0xFFFFFF)); });
    forgiving([&] { m_scaleColor = readKey<OleColor>(bag, "ScaleColor", 0); });
    forgiving([&] { m_pic->setForeColor(readKey<OleColor>(bag, "ForeColor", 0)); });
    forgiving([&] { m_majorDivColor = readKey<OleColor>(bag, "MajorDivColor", 0); });
    forgiving([&] { m_minorDivColor = readKey<OleColor>(bag, "MinorDivColor", 0); });
    forgiving([&] { m_scale.numMajorDiv = readKey<qint16>(bag, "NumMajorDiv", 5); });
    forgiving([&] { m_scale.numMinorDiv = readKey<qint16>(bag, "NumMinorDiv", 5); });
    // The needle head's fill follows the needle's colour; if setBorderColor throws, neither of
    // them changes.
    forgiving([&] {
        m_needle->setBorderColor(readKey<OleColor>(bag, "NeedleColor", 0xFF0000));
        m_needleHead->setFillColor(m_needle->borderColor());
    });
    forgiving([&] { m_needle->setBorderWidth(readKey<qint16>(bag, "NeedleWidth", 2)); });
    // Read as a double that defaults to m_defaultXmid. If crt::toInt32 raises a crt::RuntimeError,
    // the step is dropped and m_needleLength keeps its value.
    forgiving([&] { m_needleLength = crt::toInt32(readKey(bag, "NeedleLength", double(m_defaultXmid))); });
    forgiving([&] { m_scale.maxValue = readKey<qint32>(bag, "MaxValue", 100); });
    forgiving([&] { m_scale.minValue = readKey<qint32>(bag, "MinValue", 0); });
    forgiving([&] { m_value = readKey(bag, "Value", 0.0f); });
    // Runs after Value has been read, so SetValueFormat and showReading work with both the loaded
    // value and the loaded format.
    forgiving([&] {
        m_valueFormat = readKey<qint32>(bag, "ValueFormat", 0);
        SetValueFormat();
        showReading();
    });
    forgiving([&] { m_pic->setBorderStyle(readKey<qint16>(bag, "BorderStyle", 1)); });
    forgiving([&] {
        m_meterTipText = readKey<QString>(bag, "MeterTipText", {});
        applyMeterTipText();
    });
    // The unit label is visible only when its caption is non-empty, so an empty or missing EngUnit
    // hides it.
    forgiving([&] {
        m_engUnit->setCaption(readKey<QString>(bag, "EngUnit", {}));
        m_engUnit->setVisible(!m_engUnit->caption().isEmpty());
    });
    forgiving([&] { m_engUnitPosition = readKey<qint16>(bag, "EngUnitPosition", 0); });
    forgiving([&] { m_engUnit->setForeColor(readKey<OleColor>(bag, "EngUnitColor", 0)); });
    forgiving([&] { setMouseIconProperty(readKey(bag, "MouseIcon", crt::PictureRef())); });
    forgiving([&] { setMousePointer(readKey<qint16>(bag, "MousePointer", 0)); });
    forgiving([&] { m_alarmFlashEnabled = readKey(bag, "AlarmFlashEnabled", false); });
    forgiving([&] { m_alarmLowerBoundary = readKey<qint32>(bag, "AlarmLowerBoundary", 0); });
    forgiving([&] { m_alarmUpperBoundary = readKey<qint32>(bag, "AlarmUpperBoundary", 0); });
    forgiving([&] { m_alarmFlashColor = readKey<OleColor>(bag, "AlarmFlashColor", 0xFFFF); });
    forgiving([&] { m_alarmHighHigh = readKey(bag, "AlarmHighHigh", false); });
    forgiving([&] { m_alarmHigh = readKey(bag, "AlarmHigh", false); });
    forgiving([&] { m_alarmLow = readKey(bag, "AlarmLow", false); });
    // UpdateAlarmDisplay runs once the flash switch, the boundaries, the flash color and all four
    // flags are loaded. If reading AlarmLowLow throws, the call is skipped with it.
    forgiving([&] {
        m_alarmLowLow = readKey(bag, "AlarmLowLow", false);
        UpdateAlarmDisplay();
    });
    // Both angles are stored as read, 100 and 1700 by default, and are the same numbers that
    // degreeStartTenths() and degreeEndTenths() return.
    forgiving([&] { m_scale.degreeStart = readKey<qint16>(bag, "DegreeStart", 100); });
    forgiving([&] { m_scale.degreeEnd = readKey<qint16>(bag, "DegreeEnd", 1700); });
    forgiving([&] { m_scale.rotateDirection = readKey<qint32>(bag, "RotateDirection", 0); });
    forgiving([&] { m_rotateCenter = readKey<qint32>(bag, "RotateCenter", 6); });
}

// Writes every key with its default beside it, each in its own forgiving step, so a failing write
// skips only that key. The defaults mirror the fallbacks in ReadProperties, so when one of a pair
// changes, change the other with it.
void RuroVizur::WriteProperties(crt::PropertyBag &bag)
{
    using crt::OleColor;
    const crt::FontRef ambient = AmbientFont();
    // The generic lambda wraps value and default in QVariant::fromValue, so each keeps the C++
    // type written at the call, e.g. qint16(0) for MousePointer.
    auto put = [&bag](const QString &key, const auto &value, const auto &defaultValue) {
        forgiving([&] { bag.write(key, QVariant::fromValue(value), QVariant::fromValue(defaultValue)); });
    };
    put("Enabled", m_enabled, true);
    put("MouseIcon", mouseIcon(), crt::PictureRef());
    put("MousePointer", mousePointer(), qint16(0));
    put("ForeColor", m_pic->foreColor(), OleColor(0));
    put("BackColor", m_pic->backColor(), OleColor(0xFFFFFF));
    put("ScaleColor", m_scaleColor, OleColor(0));
    put("MajorDivColor", m_majorDivColor, OleColor(0));
    put("MinorDivColor", m_minorDivColor, OleColor(0));
    put("NeedleColor", m_needle->borderColor(), OleColor(0xFF0000));
    put("EngUnitColor", m_engUnit->foreColor(), OleColor(0));
    put("NeedleWidth", m_needle->borderWidth(), qint16(2));
    put("NeedleLength", m_needleLength, m_defaultXmid);
    put("MaxValue", m_scale.maxValue, qint32(100));
    put("MinValue", m_scale.minValue, qint32(0));
    put("MeterTipText", m_meterTipText, QString());
    put("Value", m_value, 0.0f);
    put("ValueFormat", m_valueFormat, qint32(0));
    put("BorderStyle", m_pic->borderStyle(), qint16(1));
    put("CaptionVisible", m_captionVisible, true);
    put("CaptionAlignment", m_title->alignment(), qint16(2));
    put("CaptionBorder", m_title->borderStyle(), qint16(1));
    put("Caption", m_title->text(), QStringLiteral("Title"));
    put("CaptionFont", m_title->font(), ambient);
    put("CaptionForeColor", m_title->foreColor(), OleColor(0xFFFFFF));
    put("CaptionBackColor", m_captionRestColor, OleColor(0xFF0000));
    put("LabelFont", m_pic->font(), ambient);
    put("LabelOutside", m_scale.labelOutside, false);
    put("ReadingFont", m_reading->font(), ambient);
    put("NumMajorDiv", m_scale.numMajorDiv, qint16(5));
    put("NumMinorDiv", m_scale.numMinorDiv, qint16(5));
    put("EngUnit", m_engUnit->caption(), QString());
    put("EngUnitPosition", m_engUnitPosition, qint16(0));
    put("EngUnitFont", m_engUnit->font(), ambient);
    put("LabelOffset", m_scale.labelOffset, qint16(20));
    put("DegreeStart", m_scale.degreeStart, qint16(100));
    put("DegreeEnd", m_scale.degreeEnd, qint16(1700));
    put("Xmid", m_scale.pivot.xmid, m_defaultXmid);
    put("Ymid", m_scale.pivot.ymid, m_defaultYmid);
    put("RotateDirection", m_scale.rotateDirection, qint32(0));
    put("RotateCenter", m_rotateCenter, qint32(6));
    put("ManualAdjustment", m_manualAdjustment, false);
    put("AlarmFlashEnabled", m_alarmFlashEnabled, false);
    put("AlarmLowerBoundary", m_alarmLowerBoundary, qint32(0));
    put("AlarmUpperBoundary", m_alarmUpperBoundary, qint32(0));
    put("AlarmFlashColor", m_alarmFlashColor, OleColor(0xFFFF));
    put("AlarmHighHigh", m_alarmHighHigh, false);
    put("AlarmHigh", m_alarmHigh, false);
    put("AlarmLow", m_alarmLow, false);
    put("AlarmLowLow", m_alarmLowLow, false);
}

} // namespace Dialvo
