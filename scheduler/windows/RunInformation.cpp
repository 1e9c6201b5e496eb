/*
 * Shows the run information dialog: six read-only rows of caption and line edit inside a sunken
 * frame, with OK accepting and Cancel rejecting. Each show rereads Pri and Stby from the Kalvo
 * section of the configuration file before the dialog is centred on the main form, so the values
 * are current whenever it opens.
 */
#include "RunInformation.h"

#include "application.h"
#include "DesignedFont.h"
#include "FileAndTextHelpers.h"
#include "FocusMark.h"
#include "LanguageTexts.h"
#include "profile.h"
#include "RunState.h"
#include "winfs.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TInfoDlg* InfoDlg = nullptr;

TInfoDlg::TInfoDlg()
    : OKBtn(new QPushButton(this))
    , CancelBtn(new QPushButton(this))
    , Edit1(new QLineEdit(this))
    , EditPri(new QLineEdit(this))
    , EditStby(new QLineEdit(this))
    , Edit4(new QLineEdit(this))
    , Edit5(new QLineEdit(this))
    , Edit6(new QLineEdit(this))
{
    setObjectName(QStringLiteral("InfoDlg"));
    setFont(designedFont(8.25));
    setWindowTitle(QStringLiteral("Info"));
    resize(384, 158);
    OKBtn->setGeometry(300, 8, 75, 25);
    OKBtn->setDefault(true);
    ShowFocusMark(OKBtn);
    CancelBtn->setGeometry(300, 38, 75, 25);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::Box);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(6, 10, 287, 140);
    // Lowered so the frame draws behind the captions and edits, which are created after it.
    bevel->lower();
    const char* captions[] = {"Params:", "Pri:", "Stby:", "KALVO:", "Vexora User:", "Vexora.ini"};
    const int tops[] = {21, 40, 60, 79, 99, 118};
    QLineEdit* edits[] = {Edit1, EditPri, EditStby, Edit4, Edit5, Edit6};
    for (int i = 0; i < 6; ++i) {
        auto* label = new QLabel(QString::fromLatin1(captions[i]), this);
        label->move(17, tops[i]);
        // Each edit sits 3 pixels above its caption's top: the Pri caption is at 40 and its edit
        // at 37.
        edits[i]->setGeometry(91, tops[i] - 3, 190, 19);
        edits[i]->setReadOnly(true);
        edits[i]->setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); }"));
    }
    FormCreate();
}

void TInfoDlg::FormCreate()
{
    OKBtn->setText(FRM_BTN_OK);
    CancelBtn->setText(FRM_BTN_CANCEL);
}

void TInfoDlg::FormShow()
{
    // The file is the first argument, else vexora.ini. A name that does not exist as given is
    // looked for under the Windows directory, with no further check that it exists there.
    QString name = ParamCount() >= 1 ? ParamStr(1) : QStringLiteral("vexora.ini");
    if (!winfs::fileExists(name))
        name = WindowsDirSlash() + name;
    EditPri->setText(profile::readProfileString(QStringLiteral("Kalvo"), QStringLiteral("Pri"), QString(), name));
    EditStby->setText(profile::readProfileString(QStringLiteral("Kalvo"), QStringLiteral("Stby"), QString(), name));
}

void TInfoDlg::showEvent(QShowEvent* event)
{
    FormShow();
    desktop::centreOnMainForm(this);
    QDialog::showEvent(event);
}
