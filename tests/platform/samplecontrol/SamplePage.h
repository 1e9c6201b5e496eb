#pragma once
// SampleCtl.General: the sample's own property page, following the page
// protocol the real pages follow: SelectionChanged fills the inputs from the
// first selected control with IsLoading set, every input's handler sets
// Changed unless IsLoading, ApplyChanges writes Caption to the first control
// and ValueFormat and ShowBorder to every selected control. Caption and
// ValueFormat carry help contexts.

#include "PropertyPage.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class SamplePage : public crt::PropertyPage {
    Q_OBJECT
public:
    explicit SamplePage(QWidget* parent = nullptr);

    void SelectionChanged() override;
    void ApplyChanges() override;

    bool IsLoading = false;
    QLineEdit* txtCaption;
    QComboBox* cboValueFormat;
    QCheckBox* chkShowBorder;

private:
    void inputChanged();
};
