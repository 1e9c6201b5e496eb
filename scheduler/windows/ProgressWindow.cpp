/*
 * Builds a fixed-layout dialog of a label, a progress bar and a button captioned with the cancel
 * text; the button only closes the window, and nothing here sets the label or the bar.
 */
#include "ProgressWindow.h"

#include "DesignedFont.h"
#include "LanguageTexts.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

TGaugeForm* GaugeForm = nullptr;

TGaugeForm::TGaugeForm()
    : Label1(new QLabel(this))
    , ProgressBar1(new QProgressBar(this))
    , Button1(new QPushButton(this))
{
    setObjectName(QStringLiteral("GaugeForm"));
    setFont(designedFont(8.25));
    resize(300, 100);
    Label1->move(12, 10);
    ProgressBar1->setGeometry(12, 32, 276, 18);
    Button1->setGeometry(113, 62, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &TGaugeForm::Button1Click);
    FormCreate();
}

void TGaugeForm::FormCreate()
{
    Button1->setText(FRM_BTN_CANCEL);
}

void TGaugeForm::Button1Click()
{
    close();
}
