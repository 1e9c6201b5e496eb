#include "MessageBox.h"

#include "application.h"
#include "DesignedFont.h"
#include "FocusMark.h"
#include "MessageLabelFit.h"
#include "MessageSeam.h"

#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

// The window besides its label.
constexpr QSize kAroundLabel(40, 104);

TMsgBoxDialog* MsgBoxDialog = nullptr;

TMsgBoxDialog::TMsgBoxDialog()
    : OKBtn(new QPushButton(QStringLiteral("OK"), this))
    , Label1(new QLabel(this))
    , Timer1(new QTimer(this))
    , MsgBoxProgressBar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("MsgBoxDialog"));
    setFont(designedFont(8.25));
    setWindowTitle(QStringLiteral("Dialogue"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(312, 136);
    OKBtn->setDefault(true);
    ShowFocusMark(OKBtn);
    OKBtn->resize(65, 22);
    Label1->move(17, 21);
    Label1->setFont(designedFont(8));
    Timer1->setInterval(200);
    MsgBoxProgressBar->setTextVisible(false);
    MsgBoxProgressBar->setMaximum(100);
    MsgBoxProgressBar->setValue(100);
    MsgBoxProgressBar->setStyleSheet(QStringLiteral(
        "QProgressBar { border: 1px solid black; background: white; }"
        "QProgressBar::chunk { background: navy; }"));
    MsgBoxProgressBar->installEventFilter(this);
    connect(OKBtn, &QPushButton::clicked, this, &TMsgBoxDialog::OKBtnClick);
    connect(Timer1, &QTimer::timeout, this, &TMsgBoxDialog::Timer1Timer);
}

void TMsgBoxDialog::showMessage(const QString& caption, const QString& message, int seconds)
{
    if (!MsgBoxDialog)
        desktop::application().createForm(MsgBoxDialog);
    TMsgBoxDialog* box = MsgBoxDialog;
    box->setWindowTitle(caption);
    FitMessageLabel(box->Label1, DisplayLines(message), kAroundLabel);
    box->TotalTicks = seconds * 5;
    box->MsgBoxProgressBar->setMaximum(qMax(box->TotalTicks, 1));   // a range of 0 would animate
    box->MsgBoxProgressBar->setValue(box->TotalTicks);
    if (box->isVisible()) {
        box->Timer1->stop();
        // Without a countdown the new text waits for OK: a restarted timer
        // would close the box before anyone could read it.
        if (box->TotalTicks > 0)
            box->Timer1->start();
        return;
    }
    box->exec();
}

void TMsgBoxDialog::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TMsgBoxDialog::hideEvent(QHideEvent* event)
{
    // However the box closes, its countdown ends with it: a timer left running
    // would close the next box, one without a countdown too.
    Timer1->stop();
    QDialog::hideEvent(event);
}

void TMsgBoxDialog::FormShow()
{
    if (TotalTicks > 0) {
        Timer1->start();
        ElapsedTicks = 0;
    }
    layOut();
    desktop::centreOnMainForm(this);
    KeepOnScreen(this);
}

// Width and Height are the window's outer size, frame and title bar included;
// the button stands by them, in the client area, never lower than just above
// the bar.
void TMsgBoxDialog::layOut()
{
    m_frame = FrameExtra(this);
    const int width = Label1->width() + kAroundLabel.width();
    const int height = Label1->height() + kAroundLabel.height();
    const int w = width - m_frame.width();
    const int h = height - m_frame.height();
    resize(w, h);
    OKBtn->move(width / 2 - OKBtn->width() / 2, qMin(height - 70, h - 10 - 4 - OKBtn->height()));
    MsgBoxProgressBar->setGeometry(0, h - 10, w, 10);
}

bool TMsgBoxDialog::event(QEvent* event)
{
    // A window manager frames the window once it is shown.
    if (event->type() == QEvent::WindowActivate && FrameExtra(this) != m_frame) {
        layOut();
        desktop::centreOnMainForm(this);
        KeepOnScreen(this);
    }
    return QDialog::event(event);
}

void TMsgBoxDialog::Timer1Timer()
{
    ++ElapsedTicks;
    MsgBoxProgressBar->setValue(TotalTicks - ElapsedTicks);
    MsgBoxProgressBar->repaint();
    if (ElapsedTicks > TotalTicks) {
        Timer1->stop();
        accept();
    }
}

void TMsgBoxDialog::MsgBoxProgressBarMouseDown()
{
    Timer1->stop();
    MsgBoxProgressBar->hide();
}

void TMsgBoxDialog::OKBtnClick()
{
    close();
}

bool TMsgBoxDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MsgBoxProgressBar && event->type() == QEvent::MouseButtonPress)
        MsgBoxProgressBarMouseDown();
    return QDialog::eventFilter(watched, event);
}
