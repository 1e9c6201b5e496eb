/*
 * A modal dialog with an editable combo box, a prompt label and OK/Cancel buttons, and
 * PickTargetDay, which creates the dialog on first use, shows it with the caller's prompt and
 * hands back the chosen entry's index and text. The constructor lays out the widgets and runs
 * FormCreate for the localised texts. Each activation moves the focus into the combo box, and each
 * show centres the dialog on the main form.
 */
#include "enregs.h"

#include "Quvo_glob.h"
#include "localise.h"

#include <application.h>
#include <desktop.h>

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

TEnregsousForm* EnregsousForm = nullptr;

TEnregsousForm::TEnregsousForm()
    : ComboBox1(new QComboBox(this))
    , Label1(new QLabel(this))
    , Button1(new QPushButton(this))
    , Button2(new QPushButton(this))
{
    setObjectName(QStringLiteral("EnregsousForm"));
    setWindowTitle(QStringLiteral("Enregistrer sous ..."));
    setFixedSize(282, 88);
    ComboBox1->setEditable(true);
    // Typed text is never taken into the list.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    Label1->setGeometry(8, 12, 112, 16);
    ComboBox1->setGeometry(120, 8, 153, 24);
    Button1->setGeometry(60, 52, 75, 25);
    Button1->setDefault(true);
    Button2->setGeometry(148, 52, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

void TEnregsousForm::FormCreate()
{
    setWindowTitle(FRM_SAVEAS_TITEL);
    Button1->setText(FRM_BTN_OK);
    Button2->setText(FRM_BTN_CANCEL);
    Label1->setText(FRM_SAVEAS_CAPTION1);
}

void TEnregsousForm::FormActivate()
{
    ComboBox1->setFocus();
}

void TEnregsousForm::showEvent(QShowEvent* event)
{
    desktop::centreOnMainForm(this);
    QDialog::showEvent(event);
}

void TEnregsousForm::changeEvent(QEvent* event)
{
    // Fires when the window gains or loses activation; only gaining it refocuses the combo box.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    QDialog::changeEvent(event);
}

void PickTargetDay(const QString& prompt, int& index, QString& name)
{
    // A cancelled pick leaves index 0 and an empty name.
    name.clear();
    index = 0;
    if (!EnregsousForm)
        desktop::application().createForm(EnregsousForm);
    TEnregsousForm* form = EnregsousForm;
    form->Label1->setText(prompt);
    if (!showModal(form))
        return;
    // The selected entry counts, not a text typed into the box: a box whose
    // text is not exactly its selected entry's has no entry selected.
    index = form->ComboBox1->currentIndex();
    if (index >= 0 && form->ComboBox1->currentText() != form->ComboBox1->itemText(index))
        index = -1;
    // For index -1 the name comes out empty.
    name = form->ComboBox1->itemText(index);
}
