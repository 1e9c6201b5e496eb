/*
 * A reused modal dialog that asks for one line of text. ask() creates the single form on first
 * use, sets its caption, prompt, length limit and default text, and then shows it modally; the
 * text comes back only when the dialog was accepted. OK accepts as it stands, while Cancel clears
 * the edit before it rejects. Each time the dialog becomes active the edit takes the focus with
 * all its text selected, so typing replaces the default.
 */
#include "InputBox.h"

#include "application.h"
#include "DesignedFont.h"
#include "desktop.h"
#include "FocusMark.h"
#include "LanguageTexts.h"
#include "ModalWindow.h"
#include "RunState.h"
#include "UnwritableCharacterFilter.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

TInputForm* InputForm = nullptr;

namespace {

// QLineEdit's own limit, which stands for "none".
constexpr int unlimitedLength = 32767;

} // namespace

TInputForm::TInputForm()
    : InputLabel(new QLabel(this))
    , InputEdit(new QLineEdit(this))
    , Button1(new QPushButton(this))
    , Button2(new QPushButton(this))
{
    setObjectName(QStringLiteral("InputForm"));
    setFont(designedFont(8));
    resize(276, 96);
    InputLabel->move(20, 14);
    InputEdit->setGeometry(20, 32, 229, InputEdit->sizeHint().height());
    // What is typed here is a program title, written to its program file.
    DropUnwritableCharacters(InputEdit);
    Button1->setGeometry(57, 61, 75, 25);
    Button1->setDefault(true);
    ShowFocusMark(Button1);
    Button2->setGeometry(145, 61, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &TInputForm::Button2Click);
    FormCreate();
}

void TInputForm::FormCreate()
{
    Button1->setText(FRM_BTN_OK);
    Button2->setText(FRM_BTN_CANCEL);
}

QString TInputForm::ask(const QString& caption, const QString& prompt,
                        const QString& defaultText, int maxLength)
{
    if (!InputForm)
        desktop::application().createForm(InputForm);
    TInputForm* form = InputForm;
    form->setWindowTitle(caption);
    form->InputLabel->setText(prompt);
    form->InputLabel->adjustSize();
    // The maximum limits typing only: a longer default text stays whole (the
    // edit's own maximum would cut it), and typing cannot make it longer.
    const int limit = maxLength > 0 ? std::max(maxLength, int(defaultText.size())) : unlimitedLength;
    // Example: maxLength 8 with a 12-character default gives a limit of 12, and maxLength 0 gives
    // 32767.
    form->InputEdit->setMaxLength(limit);
    form->InputEdit->setText(defaultText);
    // Any way of closing other than accepting, Cancel or the window's close button, yields an
    // empty string.
    if (showModal(form))
        return form->InputEdit->text();
    return QString();
}

void TInputForm::showEvent(QShowEvent* event)
{
    desktop::centreOnMainForm(this);
    QDialog::showEvent(event);
}

void TInputForm::changeEvent(QEvent* event)
{
    // Runs only when the dialog gains activation, so every showing of the reused form selects the
    // text again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    QDialog::changeEvent(event);
}

void TInputForm::FormActivate()
{
    InputEdit->setFocus();
    InputEdit->selectAll();
}

void TInputForm::Button2Click()
{
    // The edit is cleared before rejecting, so the cancelled text does not show the next time the
    // form opens.
    InputEdit->clear();
    reject();
}
