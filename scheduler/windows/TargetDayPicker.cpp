#include "TargetDayPicker.h"

#include "DesignedFont.h"
#include "FocusMark.h"
#include "LanguageTexts.h"
#include "ModalWindow.h"
#include "RunState.h"

#include <application.h>
#include <desktop.h>

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

TEnregsousForm* EnregsousForm = nullptr;

TEnregsousForm::TEnregsousForm()
    : ComboBox1(new QComboBox(this))
    , Label1(new QLabel(this))
    , Button1(new QPushButton(this))
    , Button2(new QPushButton(this))
{
    setObjectName(QStringLiteral("EnregsousForm"));
    setFont(designedFont(8.25));
    setWindowTitle(QStringLiteral("Enregistrer sous ..."));
    ComboBox1->setEditable(true);
    // Typed text is never taken into the list.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    Label1->setWordWrap(true);
    Button1->setDefault(true);
    ShowFocusMark(Button1);
    placeControls();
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

// The prompt names the day being copied, so it is longer than the room
// beside the list: it stands above the list, wrapped, and the window grows
// to hold it.
void TEnregsousForm::placeControls()
{
    constexpr int Margin = 8;
    const int width = 282 - 2 * Margin;
    const int promptHeight = std::max(16, Label1->heightForWidth(width));
    Label1->setGeometry(Margin, Margin, width, promptHeight);
    const int listTop = Label1->geometry().bottom() + 5;
    ComboBox1->setGeometry(Margin, listTop, width, 24);
    const int buttonTop = ComboBox1->geometry().bottom() + 13;
    Button1->setGeometry(60, buttonTop, 75, 25);
    Button2->setGeometry(148, buttonTop, 75, 25);
    setFixedSize(282, Button1->geometry().bottom() + 12);
}

void TEnregsousForm::showEvent(QShowEvent* event)
{
    placeControls();
    desktop::centreOnMainForm(this);
    QDialog::showEvent(event);
}

void TEnregsousForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    QDialog::changeEvent(event);
}

void PickTargetDay(const QString& prompt, int& index, QString& name)
{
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
    name = form->ComboBox1->itemText(index);
}
