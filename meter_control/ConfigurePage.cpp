/*
 * Builds the Configure page's inputs at fixed twip positions, limits which keys its text boxes
 * accept, and moves values between the inputs and the selected meters by property name. The
 * constructor creates the inputs, then the labels, then disables the manual-adjust boxes, attaches
 * key filters and wires the check boxes. Text and list changes are wired by the MeterPage helpers.
 * SelectionChanged refills the three lists and loads every input from the first selected meter
 * under IsLoading, so filling never marks the page changed. ApplyChanges writes the inputs back,
 * and chkManualAdjustClick keeps the enabled state of the needle length, centre boxes and centre
 * list in step with its check box.
 */
#include "ConfigurePage.h"

#include <CheckBox.h>
#include <ComboBox.h>
#include <Label.h>
#include <ModalForm.h>
#include <TextBox.h>

namespace Dialvo {

Configure::Configure(QWidget *parent) : MeterPage(parent, "Configure")
{
    // Arguments are left, top, width and height in twips. For example, the end-degree box starts
    // at 1080, which leaves 80 twips after the 1000-wide start box.
    txtDegree[0] = addTextBox(0, 585, 1000, 330, "DegreeStart");
    txtDegree[1] = addTextBox(1080, 585, 1000, 330, "DegreeEnd");
    cboDirection = addComboBox(2160, 585, 1600, 315, "RotateDirection");
    cboCenter = addComboBox(3840, 585, 1605, 315, "RotateCenter");
    txtValue[0] = addTextBox(0, 1185, 1000, 330, "MinValue");
    txtValue[1] = addTextBox(1080, 1185, 1000, 330, "Value");
    txtValue[2] = addTextBox(2160, 1185, 1000, 330, "MaxValue");
    cboValueFormat = addComboBox(3240, 1185, 1400, 315, "ValueFormat");
    txtLabelOffset = addTextBox(0, 1785, 1000, 330, "LabelOffset");
    txtDivisions[0] = addTextBox(1080, 1770, 1000, 330, "NumMinorDiv");
    txtDivisions[1] = addTextBox(2160, 1770, 1000, 330, "NumMajorDiv");
    // addCheckBox connects no signal, unlike the text and combo helpers, so each check box's Click
    // is wired at the end of the constructor.
    chkLabelOutside = addCheckBox("Outside Label", 3240, 1755, 1300, 375, "LabelOutside");
    txtNeedleWidth = addTextBox(0, 2505, 1000, 330, "NeedleWidth");
    txtNeedleLength = addTextBox(1080, 2505, 1000, 330, "NeedleLength");
    txtCenter[0] = addTextBox(2160, 2505, 1000, 330, "Xmid");
    txtCenter[1] = addTextBox(3240, 2505, 1000, 330, "Ymid");
    chkManualAdjust = addCheckBox("Manual Adjust", 4320, 2490, 1300, 375, "ManualAdjustment");
    chkAlarmFlashEnabled = addCheckBox("Enable Alarm Flashing", 0, 3000, 2415, 375, "AlarmFlashEnabled");

    // Labels stand above their inputs; their widths reach the next label.
    addLabel("Start Degree:", 0, 345, 1080, 195);
    addLabel("End Degree:", 1080, 345, 1080, 195);
    addLabel("Rotation Direction:", 2160, 345, 1600, 195);
    addLabel("Rotation Center:", 3840, 345, 1600, 195);
    addLabel("Min Value:", 0, 945, 1080, 195);
    addLabel("Current Value:", 1080, 945, 1080, 195);
    addLabel("Max Value:", 2160, 945, 1080, 195);
    addLabel("Value Format:", 3240, 945, 1400, 195);
    addLabel("Label Offset:", 0, 1545, 1200, 195);
    addLabel("Minor Div:", 1200, 1530, 900, 195);
    addLabel("Major Div:", 2160, 1530, 1000, 195);
    addLabel("Needle Width:", 0, 2265, 1080, 195);
    addLabel("Needle Length:", 1080, 2265, 1320, 195);
    addLabel("Center X:", 2400, 2265, 1000, 195);
    addLabel("Center Y:", 3400, 2265, 1000, 195);

    // Designed for an unchecked "Manual Adjust".
    for (crt::TextBox *box : {txtNeedleLength, txtCenter[0], txtCenter[1]})
        box->setEnabled(false);

    // The angle boxes also take a minus sign, so the start and end degrees may be negative.
    for (crt::TextBox *box : txtDegree)
        filterKeys(box, "-");
    // The value boxes take both a minus sign and a decimal point, so minimum, current and maximum
    // may be negative fractions.
    for (crt::TextBox *box : txtValue)
        filterKeys(box, "-.");
    // An empty extraKeys leaves only digits and Backspace for these boxes.
    for (crt::TextBox *box : {txtLabelOffset, txtDivisions[0], txtDivisions[1], txtNeedleWidth, txtNeedleLength,
                              txtCenter[0], txtCenter[1]})
        filterKeys(box, {});

    // Manual Adjust goes through its own handler, which updates which inputs are enabled before
    // marking the page changed.
    connect(chkLabelOutside, &crt::CheckBox::Click, this, &Configure::inputChanged);
    connect(chkAlarmFlashEnabled, &crt::CheckBox::Click, this, &Configure::inputChanged);
    connect(chkManualAdjust, &crt::CheckBox::Click, this, &Configure::chkManualAdjustClick);
}

// The handler receives the key code by reference, and a code set to 0 is swallowed.
void Configure::filterKeys(crt::TextBox *box, const QString &extraKeys)
{
    connect(box, &crt::TextBox::KeyPress, this, [extraKeys](qint16 &keyAscii) {
        // Code 8 is Backspace. Extras are looked up only below 128. For example, '-' (45) passes
        // in the angle boxes, while ',' (44) beeps in every box.
        const bool accepted = (keyAscii >= '0' && keyAscii <= '9') || keyAscii == 8
                              || (keyAscii < 128 && extraKeys.contains(QChar(keyAscii)));
        if (!accepted) {
            crt::Beep();
            keyAscii = 0;
        }
    });
}

void Configure::chkManualAdjustClick()
{
    // Only the value 1 counts as manual; any other check value leaves automatic mode.
    const bool manual = chkManualAdjust->value() == 1;
    txtNeedleLength->setEnabled(manual);
    txtCenter[0]->setEnabled(manual);
    txtCenter[1]->setEnabled(manual);
    // The centre list is enabled exactly when the manual centre boxes are not, so one way of
    // placing the pivot is editable at a time.
    cboCenter->setEnabled(!manual);
    inputChanged();
}

void Configure::SelectionChanged()
{
    // The lists are refilled on each selection change before their indices are set below, so the
    // indices have items to point at.
    loadSelection([this] {
        fillList(cboDirection, {"0 - Clockwise", "1 - Anti-Clockwise"});
        fillList(cboCenter, {"0 - Top Left", "1 - Top Right", "2 - Center", "3 - Bottom Left", "4 - Bottom Right",
                             "5 - Top Center", "6 - Bottom Center", "7 - Left Middle", "8 - Right Middle"});
        fillList(cboValueFormat, {"#", "#.#", "#.##", "#.###", "#.#%"});

        // Without a selection this throws, which ends the load before any input is touched.
        crt::Control &first = firstSelected();
        // A property that cannot be read throws from get, so the inputs after it keep their
        // previous contents.
        auto get = [&first](const char *name) { return crt::getPropertyOrThrow(first, QString(name)); };
        // Booleans become check values 1 or 0, matching the "== 1" test used when applying.
        auto check = [](crt::CheckBox *box, const QVariant &v) { box->setValue(v.toBool() ? 1 : 0); };
        check(chkAlarmFlashEnabled, get("AlarmFlashEnabled"));
        check(chkManualAdjust, get("ManualAdjustment"));
        txtNeedleWidth->setText(numberText(get("NeedleWidth")));
        txtNeedleLength->setText(numberText(get("NeedleLength")));
        // The lists' item numbers equal their indices, so for example a RotateCenter of 2 selects
        // "2 - Center".
        cboDirection->setListIndex(get("RotateDirection").toInt());
        cboCenter->setListIndex(get("RotateCenter").toInt());
        cboValueFormat->setListIndex(get("ValueFormat").toInt());
        txtValue[0]->setText(numberText(get("MinValue")));
        txtValue[1]->setText(numberText(get("Value")));
        txtValue[2]->setText(numberText(get("MaxValue")));
        txtDivisions[0]->setText(numberText(get("NumMinorDiv")));
        txtDivisions[1]->setText(numberText(get("NumMajorDiv")));
        check(chkLabelOutside, get("LabelOutside"));
        txtDegree[0]->setText(numberText(get("DegreeStart")));
        txtDegree[1]->setText(numberText(get("DegreeEnd")));
        txtCenter[0]->setText(numberText(get("Xmid")));
        txtCenter[1]->setText(numberText(get("Ymid")));
        txtLabelOffset->setText(numberText(get("LabelOffset")));
    });
}

void Configure::ApplyChanges()
{
    // NeedleWidth goes to the first selected meter only. Every other property goes to each
    // selected meter, the first one included.
    applyToSelection([this](crt::Control &first) { assign(first, "NeedleWidth", txtNeedleWidth->text()); },
                     [this](crt::Control &c) {
                         // Check boxes are written as booleans by comparing their value with 1.
                         // The text boxes are passed as text, so converting to numbers is left to
                         // the meter's property.
                         assign(c, "ManualAdjustment", chkManualAdjust->value() == 1);
                         assign(c, "RotateDirection", cboDirection->listIndex());
                         assign(c, "RotateCenter", cboCenter->listIndex());
                         assign(c, "ValueFormat", cboValueFormat->listIndex());
                         assign(c, "NeedleLength", txtNeedleLength->text());
                         assign(c, "MinValue", txtValue[0]->text());
                         assign(c, "Value", txtValue[1]->text());
                         assign(c, "MaxValue", txtValue[2]->text());
                         assign(c, "AlarmFlashEnabled", chkAlarmFlashEnabled->value() == 1);
                         assign(c, "NumMinorDiv", txtDivisions[0]->text());
                         assign(c, "NumMajorDiv", txtDivisions[1]->text());
                         assign(c, "LabelOutside", chkLabelOutside->value() == 1);
                         assign(c, "DegreeStart", txtDegree[0]->text());
                         assign(c, "DegreeEnd", txtDegree[1]->text());
                         assign(c, "Xmid", txtCenter[0]->text());
                         assign(c, "Ymid", txtCenter[1]->text());
                         assign(c, "LabelOffset", txtLabelOffset->text());
                     });
}

} // namespace Dialvo
