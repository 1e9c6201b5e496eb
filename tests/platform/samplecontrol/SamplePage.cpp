/*
 * SamplePage is the gauge's property page. The constructor builds a caption box, a format combo
 * and a border check box and routes each of their change signals to inputChanged. SelectionChanged
 * fills the inputs from the first selected control, and ApplyChanges writes them back by property
 * name.
 */
#include "SamplePage.h"

#include "Dispatch.h"
#include "Help.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

using namespace crt;

SamplePage::SamplePage(QWidget* parent)
    : PropertyPage(parent), txtCaption(new QLineEdit(this)), cboValueFormat(new QComboBox(this)),
      chkShowBorder(new QCheckBox("Show border", this))
{
    setCaption("General");
    setHelpFile("SAMPLE.HLP");
    setHelpContextID(txtCaption, 80);
    setHelpContextID(cboValueFormat, 245);  // chkShowBorder has none
    auto* form = new QFormLayout(this);
    form->addRow("Caption:", txtCaption);
    form->addRow("Value Format:", cboValueFormat);
    form->addRow(chkShowBorder);
    connect(txtCaption, &QLineEdit::textChanged, this, &SamplePage::inputChanged);
    connect(cboValueFormat, &QComboBox::currentIndexChanged, this, &SamplePage::inputChanged);
    connect(chkShowBorder, &QCheckBox::toggled, this, &SamplePage::inputChanged);
}

void SamplePage::inputChanged()
{
    // Filling the inputs emits textChanged, currentIndexChanged and toggled as well; IsLoading
    // keeps those signals from marking the page changed.
    if (!IsLoading)
        setChanged(true);
}

void SamplePage::SelectionChanged()
{
    IsLoading = true;
    cboValueFormat->clear();
    // The combo is cleared and refilled on every selection change, so indexes 0..4 line up with
    // the gauge's ValueFormat patterns in order.
    cboValueFormat->addItems({"#", "#.#", "#.##", "#.###", "#.#%"});
    Control* first = SelectedControls().value(0);
    if (first) {
        txtCaption->setText(getPropertyOrThrow(*first, u"Caption").toString());
        cboValueFormat->setCurrentIndex(getPropertyOrThrow(*first, u"ValueFormat").toInt());
        chkShowBorder->setChecked(getPropertyOrThrow(*first, u"ShowBorder").toBool());
    }
    IsLoading = false;
}

void SamplePage::ApplyChanges()
{
    const QList<Control*> controls = SelectedControls();
    if (controls.isEmpty())
        return;
    putPropertyOrThrow(*controls.first(), u"Caption", txtCaption->text());
    for (Control* c : controls) {
        putPropertyOrThrow(*c, u"ValueFormat", cboValueFormat->currentIndex());
        putPropertyOrThrow(*c, u"ShowBorder", chkShowBorder->isChecked());
    }
}
