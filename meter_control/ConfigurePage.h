#pragma once
// The meter's property page "Configure": range and value, angles,
// divisions, pivot, needle, labels, reading format and alarm flashing.
// The text boxes take only the keys of their kind (digits and Backspace;
// "-" in the angle and value boxes, "." in the value boxes); other keys beep
// and are swallowed. "Manual Adjust" enables the needle length and centre
// boxes and disables the rotation centre list. NeedleWidth is applied to the
// first selected meter only, the rest to every selected meter in turn, in an
// order that the meter's lets depend on.

#include "MeterPage.h"

#include <array>

namespace Dialvo {

class Configure : public MeterPage
{
    Q_OBJECT
public:
    explicit Configure(QWidget *parent = nullptr);

    void SelectionChanged() override;
    void ApplyChanges() override;

    // Inputs in focus order.
    std::array<crt::TextBox *, 2> txtDegree;     // start, end
    crt::ComboBox *cboDirection;
    crt::ComboBox *cboCenter;
    std::array<crt::TextBox *, 3> txtValue;      // min, current, max
    crt::ComboBox *cboValueFormat;
    crt::TextBox *txtLabelOffset;
    std::array<crt::TextBox *, 2> txtDivisions;  // minor, major
    crt::CheckBox *chkLabelOutside;
    crt::TextBox *txtNeedleWidth;
    crt::TextBox *txtNeedleLength;
    std::array<crt::TextBox *, 2> txtCenter;     // x, y
    crt::CheckBox *chkManualAdjust;
    crt::CheckBox *chkAlarmFlashEnabled;

private:
    void filterKeys(crt::TextBox *box, const QString &extraKeys);
    void chkManualAdjustClick();
};

} // namespace Dialvo
