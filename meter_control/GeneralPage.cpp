/*
 * Builds the General page's inputs and labels at twip positions and moves values between them and
 * the selected meters by property name. Text and list inputs mark the page changed through
 * MeterPage, while the two check boxes are wired here. SelectionChanged fills the three lists and
 * loads each input from the first selected meter under IsLoading. ApplyChanges writes Caption to
 * the first meter and the rest to every selected meter.
 */
#include "GeneralPage.h"

#include <CheckBox.h>
#include <ComboBox.h>
#include <Label.h>
#include <TextBox.h>

namespace Dialvo {

General::General(QWidget *parent) : MeterPage(parent, "General")
{
    txtCaption = addTextBox(0, 840, 5400, 330, "Caption");
    txtCaption->setToolTipText("Gauge title");
    cboAlignment = addComboBox(3840, 1440, 1600, 315, "CaptionAlignment");
    cboAlignment->setToolTip("Title alignment");
    chkCaptionVisible = addCheckBox("Caption Visible", 0, 1425, 1335, 315, "CaptionVisible");
    chkCaptionVisible->setToolTip("Title visibility");
    txtEngUnit = addTextBox(0, 2145, 3735, 330, "EngUnit");
    cboEngUnitPos = addComboBox(3840, 2160, 1600, 315, "EngUnitPosition");
    cboEngUnitPos->setToolTip("Unit position on panel");
    cboBorderStyle = addComboBox(3840, 2880, 1600, 315, "BorderStyle");
    txtToolTip = addTextBox(0, 2880, 3735, 330, "MeterTipText");
    // The help property is empty, so F1 on this box has no help context.
    chkCaptionBorder = addCheckBox("Caption Border", 1860, 1425, 1455, 315, {});

    lblCaption = addLabel("Caption:", 0, 600, 585, 330);
    Label1[0] = addLabel("Caption Alignment:", 3840, 1200, 1320, 195);
    Label1[1] = addLabel("Engineering Unit Label:", 0, 1920, 1815, 255);
    Label1[2] = addLabel("Position:", 3840, 1920, 1095, 255);
    Label1[3] = addLabel("Border Style:", 3840, 2640, 1095, 255);
    lblToolTip = addLabel("Tool Tip Text:", 0, 2640, 990, 195);

    connect(chkCaptionVisible, &crt::CheckBox::Click, this, &General::inputChanged);
    connect(chkCaptionBorder, &crt::CheckBox::Click, this, &General::inputChanged);
}

void General::SelectionChanged()
{
    loadSelection([this] {
        // Each item's leading number equals its list index, which is the value stored in
        // CaptionAlignment.
        fillList(cboAlignment, {QString::number(0) + " - LeftJustify", QString::number(1) + " - RightJustify",
                                QString::number(2) + " - Center"});
        fillList(cboBorderStyle, {"0 - None", "1 - Fixed Single"});
        fillList(cboEngUnitPos, {"0 - TopLeft", "1 - TopRight", "2 - Center", "3 - BottomLeft", "4 - BottomRight"});

        crt::Control &first = firstSelected();
        auto get = [&first](const char *name) { return crt::getPropertyOrThrow(first, QString(name)); };
        // CaptionBorder moves as a raw integer check value, both here and when applying, while
        // CaptionVisible is turned into and from a boolean.
        chkCaptionBorder->setValue(qint16(get("CaptionBorder").toInt()));
        chkCaptionVisible->setValue(get("CaptionVisible").toBool() ? 1 : 0);
        txtCaption->setText(get("Caption").toString());
        txtToolTip->setText(get("MeterTipText").toString());
        // The lists were filled just above, so these indices select the item whose number matches
        // the property.
        cboAlignment->setListIndex(get("CaptionAlignment").toInt());
        cboEngUnitPos->setListIndex(get("EngUnitPosition").toInt());
        cboBorderStyle->setListIndex(get("BorderStyle").toInt());
        txtEngUnit->setText(get("EngUnit").toString());
    });
}

void General::ApplyChanges()
{
    // Caption is the only property written to the first selected meter alone.
    applyToSelection([this](crt::Control &first) { assign(first, "Caption", txtCaption->text()); },
                     [this](crt::Control &c) {
                         assign(c, "CaptionAlignment", cboAlignment->listIndex());
                         assign(c, "EngUnit", txtEngUnit->text());
                         assign(c, "EngUnitPosition", cboEngUnitPos->listIndex());
                         // The check value is passed unchanged, as it was read.
                         assign(c, "CaptionBorder", chkCaptionBorder->value());
                         assign(c, "CaptionVisible", chkCaptionVisible->value() == 1);
                         assign(c, "MeterTipText", txtToolTip->text());
                         assign(c, "BorderStyle", cboBorderStyle->listIndex());
                     });
}

} // namespace Dialvo
