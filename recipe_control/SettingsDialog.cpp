/*
 * Builds the Settings dialog in twips, fills its inputs from the thread's shared variables, and
 * writes them back on Apply. The constructor lays out three frames and a button panel, connects
 * the control events to the handlers, and then runs Form_Load. Form_Load wraps each assignment in
 * step, so a control that throws RuntimeError leaves its input as it was and the next one still
 * runs. GetDataGrid keeps the caller's grid so the column combo can show captions, and every close
 * drops that pointer again. In this file only cmdApply_Click writes the ThreadVariables.
 */
#include "SettingsDialog.h"

#include "CheckBox.h"
#include "ComboBox.h"
#include "DataGrid.h"
#include "ErrorBoundary.h"
#include "Frame.h"
#include "HScrollBar.h"
#include "OptionButton.h"
#include "PictureBox.h"
#include "RptModule1.h"
#include "RuntimeError.h"
#include "StdFont.h"
#include "TextBox.h"
#include "Twips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

using namespace crt;

namespace {

// Each step of load, apply and the column pick that fails leaves its input
// or variable as it was and lets the next one run.
template <class F>
void step(F f)
{
    // Only RuntimeError is swallowed; any other exception leaves step and reaches its caller.
    try {
        f();
    } catch (const RuntimeError&) {
    }
}

// A label placed in twips like the other constituents, inside its parent's
// contents (below a frame's caption).
class PlacedLabel : public QLabel, public TwipsPlacement {
public:
    // TwipsPlacement gets the label itself, so moveTwips positions this QLabel.
    explicit PlacedLabel(QWidget* parent) : QLabel(parent), TwipsPlacement(this) {}
};

QLabel* label(QWidget* parent, const char* text, double left, double top, double width)
{
    auto* l = new PlacedLabel(parent);
    l->setText(QString::fromLatin1(text));
    // Every label made here is 285 twips high; only its left, top and width vary.
    l->moveTwips(left, top, width, 285);
    return l;
}

} // namespace

frmSettings::frmSettings(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Settings"));
    setFont(StdFont::create()->qfont());
    // The dialog cannot be resized; its 4800 by 3675 twips are converted to pixels once, here.
    setFixedSize(toPixels(4800), toPixels(3675));

    Frame1[0] = new Frame(this, QStringLiteral("Column Options"));
    Frame1[0]->moveTwips(120, 60, 4560, 1020);
    Label1[0] = label(Frame1[0], "Name:", 120, 45, 780);
    cboColumnList = new ComboBox(Frame1[0]);
    cboColumnList->moveTwips(960, 15, 3480, 345);
    Label1[1] = label(Frame1[0], "Caption:", 120, 420, 780);
    txtColCaption = new TextBox(Frame1[0]);
    txtColCaption->moveTwips(960, 405, 3480, 315);

    Frame1[1] = new Frame(this, QStringLiteral("Page Options"));
    Frame1[1]->moveTwips(120, 1110, 4560, 1140);
    optPrintOrientation[0] = new OptionButton(Frame1[1], QStringLiteral("Portrait"));
    optPrintOrientation[0]->moveTwips(120, 30, 1500, 255);
    optPrintOrientation[1] = new OptionButton(Frame1[1], QStringLiteral("Landscape"));
    optPrintOrientation[1]->moveTwips(1980, 30, 1500, 255);
    // Portrait is the starting choice; Form_Load then selects Landscape for any stored orientation
    // other than 1.
    optPrintOrientation[0]->setValue(true);
    chkShowPage = new CheckBox(Frame1[1], QStringLiteral("Show page number"));
    chkShowPage->moveTwips(120, 315, 4320, 255);
    // Show page number starts checked until Form_Load copies the stored value over it.
    chkShowPage->setValue(1);
    chkHeader = new CheckBox(Frame1[1], QStringLiteral("Repeat header on each page"));
    chkHeader->moveTwips(120, 585, 4320, 255);

    Frame1[2] = new Frame(this, QStringLiteral("Data Refresh"));
    Frame1[2]->moveTwips(120, 2280, 4560, 600);
    chkAutoRefresh = new CheckBox(Frame1[2], QStringLiteral("Auto refresh data at (Sec)"));
    chkAutoRefresh->moveTwips(120, 30, 2460, 255);
    HSrlTimerSec = new HScrollBar(Frame1[2]);
    // The scroll bar covers 0 to 60 seconds. It and its label start hidden, and
    // chkAutoRefresh_Click is what shows them.
    HSrlTimerSec->setMin(0);
    HSrlTimerSec->setMax(60);
    HSrlTimerSec->setValue(0);
    HSrlTimerSec->moveTwips(2640, 30, 1320, 255);
    HSrlTimerSec->hide();
    lblTimerSec = label(Frame1[2], "", 4020, 15, 420);
    lblTimerSec->hide();

    picCmdPanel = new PictureBox(this);
    picCmdPanel->setBorderStyle(0);
    picCmdPanel->moveTwips(0, 2940, 4800, 735);
    cmdApply = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("Apply"), picCmdPanel);
    cmdApply->setGeometry(toPixelRect(2400, 60, 1095, 600));
    cmdClose = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Close"), picCmdPanel);
    cmdClose->setToolTip(QStringLiteral("Exit program."));
    cmdClose->setGeometry(toPixelRect(3600, 60, 1095, 600));
    // Neither button becomes the dialog's default, so Enter in a field presses neither Apply nor
    // Close.
    for (QPushButton* b : {cmdApply, cmdClose})
        b->setAutoDefault(false);

    connect(cboColumnList, &ComboBox::Click, this, &frmSettings::cboColumnList_Click);
    connect(chkAutoRefresh, &CheckBox::Click, this, &frmSettings::chkAutoRefresh_Click);
    connect(HSrlTimerSec, &HScrollBar::Change, this, &frmSettings::HSrlTimerSec_Change);
    // Change and Scroll go to the same handler, so the seconds label follows the thumb while it is
    // dragged and not only when it is released.
    connect(HSrlTimerSec, &HScrollBar::Scroll, this, &frmSettings::HSrlTimerSec_Change);
    connectDroppingErrors(cmdApply, &QPushButton::clicked, this, &frmSettings::cmdApply_Click);
    // Close goes through QDialog::close, so closeEvent runs and the grid pointer is cleared, the
    // same as closing from the frame.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    // Form_Load runs last, once every control it writes to exists.
    Form_Load();
}

void frmSettings::Form_Load()
{
    const RptModule1::ThreadVariables& shared = RptModule1::threadVariables();
    // A stored PrintOrientation of 1 selects Portrait (index 0); every other value, 2 or 0
    // included, selects Landscape.
    step([&] { optPrintOrientation[shared.PrintOrientation == 1 ? 0 : 1]->setValue(true); });
    step([&] { chkShowPage->setValue(shared.ShowPageNumber); });
    step([&] { chkHeader->setValue(shared.RepeatHeader); });
    step([&] { chkAutoRefresh->setValue(shared.AutoRefreshOn); });
    step([&] { HSrlTimerSec->setValue(shared.AutoRefreshSeconds); });
    // The label shows the stored seconds as plain digits, for example 15 becomes "15".
    step([&] { lblTimerSec->setText(QString::number(shared.AutoRefreshSeconds)); });
}

// A null grid is accepted and only stored. The caption of column 0 is shown only when the grid has
// columns; otherwise the caption box keeps its text.
void frmSettings::GetDataGrid(ado::DataGrid* grid)
{
    m_grid = grid;
    if (m_grid && m_grid->columnCount() > 0)
        txtColCaption->setText(m_grid->columnCaption(0));
}

void frmSettings::cboColumnList_Click()
{
    const int index = cboColumnList->listIndex();
    // Indices outside the grid's columns are ignored. For example, index 5 with a 3-column grid,
    // or a negative index, leaves the caption box unchanged.
    if (m_grid && index >= 0 && index < m_grid->columnCount())
        txtColCaption->setText(m_grid->columnCaption(index));
}

void frmSettings::chkAutoRefresh_Click()
{
    // Only the value 1 counts as checked; any other value hides both the scroll bar and its label.
    const bool on = chkAutoRefresh->value() == 1;
    lblTimerSec->setVisible(on);
    HSrlTimerSec->setVisible(on);
}

void frmSettings::HSrlTimerSec_Change()
{
    lblTimerSec->setText(QString::number(HSrlTimerSec->value()));
}

void frmSettings::cmdApply_Click()
{
    RptModule1::ThreadVariables& shared = RptModule1::threadVariables();
    shared.ShowPageNumber = chkShowPage->value();
    shared.RepeatHeader = chkHeader->value();
    // Portrait is stored as 1 and Landscape as 2, the values Form_Load maps back.
    shared.PrintOrientation = optPrintOrientation[0]->value() ? 1 : 2;
    shared.AutoRefreshOn = chkAutoRefresh->value();
    // The scroll bar's 0..60 range fits the 16-bit field.
    shared.AutoRefreshSeconds = qint16(HSrlTimerSec->value());
}

void frmSettings::Form_Unload()
{
    m_grid = nullptr;
}

// Every close, from the Close button or the window frame, clears m_grid before the base class
// handles the event.
void frmSettings::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    QDialog::closeEvent(event);
}
