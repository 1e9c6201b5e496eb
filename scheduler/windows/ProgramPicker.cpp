/*
 * Runs a dialog for choosing a program from a list, with an optional start-time edit. The
 * constructor fixes the layout and wires OK, Cancel and double-click to accept or reject, then
 * FormCreate sets the texts. PickProgramAndTime and PickProgram create the single picker on first
 * use, show or hide the time parts, and run it modal. On OK, takePick turns the chosen row into a
 * title and a file from the main window's liblist1. Neither opens when the main window links are
 * missing or liblist1 is empty.
 */
#include "ProgramPicker.h"

#include "DesignedFont.h"
#include "FocusMark.h"
#include "MainWindowLinks.h"
#include "ModalWindow.h"
#include "ScheduleFiles.h"
#include "ScheduleFolder.h"

#include "LanguageTexts.h"
#include "RunState.h"
#include "TimeEdit.h"

#include <application.h>
#include <clockseam.h>
#include <desktop.h>
#include <localeseam.h>
#include <winfs.h>

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <optional>

TPrglistForm* PrglistForm = nullptr;

TPrglistForm::TPrglistForm()
    : Button1(new QPushButton(this))
    , Button2(new QPushButton(this))
    , ComboBox1(new QListWidget(this))
    , Label1(new QLabel(this))
    , TimeEdit(new TTimeEdit(this))
{
    setObjectName(QStringLiteral("PrglistForm"));
    setFont(designedFont(8.25));
    setWindowTitle(QStringLiteral("Sélection séquence"));
    setFixedSize(326, 277);
    ComboBox1->setGeometry(8, 8, 217, 261);
    Label1->setGeometry(234, 8, 84, 16);
    TimeEdit->setGeometry(234, 26, 84, 28);
    QFont timeFont(QStringLiteral("MS Sans Serif"));
    timeFont.setPixelSize(19);
    TimeEdit->setFont(timeFont);
    TimeEdit->setText(QStringLiteral("00:00"));
    Button1->setGeometry(240, 204, 75, 25);
    Button1->setDefault(true);
    ShowFocusMark(Button1);
    ShowFocusMark(ComboBox1);
    Button2->setGeometry(240, 240, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ComboBox1, &QListWidget::itemDoubleClicked, this, &TPrglistForm::ComboBox1DblClick);
    FormCreate();
}

void TPrglistForm::FormCreate()
{
    setWindowTitle(FRM_PROGR_SELECT);
    Button1->setText(FRM_BTN_OK);
    Button2->setText(FRM_BTN_CANCEL);
    Label1->setText(FRM_TASKGRID1);
    // This current time is only the initial text; PickProgramAndTime replaces it with the caller's
    // time before every showing.
    TimeEdit->setText(seams::formatLongTime(seams::now().time()));
}

void TPrglistForm::FormShow()
{
    // Pulls the window back onto non-negative coordinates; a picker left at (-20, 40) moves to (0,
    // 40).
    move(std::max(x(), 0), std::max(y(), 0));
}

void TPrglistForm::FormActivate()
{
    // Each activation selects the first row again, so a choice from an earlier showing is not
    // kept.
    ComboBox1->setCurrentRow(0);
    ComboBox1->setFocus();
}

void TPrglistForm::ComboBox1DblClick()
{
    accept();
}

void TPrglistForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TPrglistForm::changeEvent(QEvent* event)
{
    // A window that is being hidden may be activated once more on its way out.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        FormActivate();
    QDialog::changeEvent(event);
}

namespace {

TPrglistForm* programPicker()
{
    // Created on the first call and reused afterwards, so the list and time edit keep their state
    // between picks.
    if (!PrglistForm)
        desktop::application().createForm(PrglistForm);
    return PrglistForm;
}

// The picked entry's title and file; entry 0 (MSG_NONE) has no file.
void takePick(const TPrglistForm* form, QString& fileName, QString& title)
{
    const int index = form->ComboBox1->currentRow();
    const QListWidgetItem* item = form->ComboBox1->currentItem();
    title = item ? item->text() : QString();
    // Row i from 1 up maps to liblist1[i - 1]; row 3 gives liblist1[2]. Row 0, no selection (-1)
    // or a row past the list's end gives an empty file name.
    fileName = index >= 1 ? mainWindowLinks()->liblist1.value(index - 1) : QString();
}

} // namespace

void PickProgramAndTime(QString& fileName, QString& title, QString& time)
{
    if (!mainWindowLinks() || mainWindowLinks()->liblist1.isEmpty()) {
        ShowTimedMessage(MSG_NOPRGDEFINED);
        return;
    }
    TPrglistForm* form = programPicker();
    desktop::centreOnMainForm(form);
    form->TimeEdit->show();
    form->Label1->show();
    // The caller's time is shown; on Cancel time is left unchanged and only file and title are
    // emptied.
    form->TimeEdit->setText(time);
    if (showModal(form)) {
        takePick(form, fileName, title);
        time = form->TimeEdit->text();
    } else {
        title.clear();
        fileName.clear();
    }
}

void PickProgram(QString& fileName, QString& title)
{
    if (!mainWindowLinks() || mainWindowLinks()->liblist1.isEmpty()) {
        ShowTimedMessage(MSG_NOPRGDEFINED);
        return;
    }
    TPrglistForm* form = programPicker();
    form->TimeEdit->hide();
    form->Label1->hide();
    const QWidget* main = mainWindowLinks()->mainForm();
    // Placed at a fixed offset of 175 px right and 12 px down from the main form instead of
    // centred.
    form->move(main->x() + 175, main->y() + 12);
    if (showModal(form)) {
        takePick(form, fileName, title);
    } else {
        title.clear();
        fileName.clear();
    }
}
