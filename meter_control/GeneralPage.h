#pragma once
// The meter's property page "General": title ribbon (text, alignment,
// visibility, border), unit label (text, position), tool tip and the dial's
// border. Caption is applied to the first selected meter only, the rest to
// every selected meter in turn.

#include "MeterPage.h"

#include <array>

namespace Dialvo {

class General : public MeterPage
{
    Q_OBJECT
public:
    explicit General(QWidget *parent = nullptr);

    void SelectionChanged() override;
    void ApplyChanges() override;

    // Inputs in focus order.
    crt::TextBox *txtCaption;
    crt::ComboBox *cboAlignment;
    crt::CheckBox *chkCaptionVisible;
    crt::TextBox *txtEngUnit;
    crt::ComboBox *cboEngUnitPos;
    crt::ComboBox *cboBorderStyle;
    crt::TextBox *txtToolTip;
    crt::CheckBox *chkCaptionBorder;

    crt::Label *lblCaption;
    std::array<crt::Label *, 4> Label1;
    crt::Label *lblToolTip;
};

} // namespace Dialvo
