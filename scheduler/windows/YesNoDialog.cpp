#include "YesNoDialog.h"

#include "application.h"
#include "DesignedFont.h"
#include "FocusMark.h"
#include "MessageLabelFit.h"
#include "MessageSeam.h"

#include <QEventLoop>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

// The window besides its label.
constexpr QSize kAroundLabel(40, 95);

TYesNoDialog* YesNoDialog = nullptr;

TYesNoDialog::TYesNoDialog()
    : OKBtn(new QPushButton(QStringLiteral("&Yes"), this))
    , Label1(new QLabel(this))
    , CancelBtn(new QPushButton(QStringLiteral("&Cancel"), this))
    , ProgressBar1(new QProgressBar(this))
    , Timer1(new QTimer(this))
{
    setObjectName(QStringLiteral("YesNoDialog"));
    setFont(designedFont(8.25));
    setWindowTitle(QStringLiteral("Dialogue"));
    resize(278, 129);
    OKBtn->setDefault(true);
    ShowFocusMark(OKBtn);
    ShowFocusMark(CancelBtn);
    OKBtn->resize(65, 20);
    CancelBtn->resize(65, 20);
    Label1->move(17, 21);
    Label1->setFont(designedFont(8));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->installEventFilter(this);
    Timer1->setInterval(200);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(Timer1, &QTimer::timeout, this, &TYesNoDialog::Timer1Timer);
}

bool TYesNoDialog::ask(const QString& caption, const QString& message, int seconds,
                       int defaultButton, const QString& noCaption, const QString& yesCaption)
{
    if (!YesNoDialog)
        desktop::application().createForm(YesNoDialog);
    TYesNoDialog* dialog = YesNoDialog;
    // Once the run ends no loop waits any more, and the open question stays shown.
    while (dialog->isVisible() && !desktop::application().terminated()) {
        QEventLoop turn;
        connect(dialog, &QDialog::finished, &turn, &QEventLoop::quit);
        turn.exec();
    }

    dialog->setWindowTitle(caption);
    FitMessageLabel(dialog->Label1, DisplayLines(message), kAroundLabel);
    dialog->TotalTicks = seconds * 5;
    dialog->ProgressBar1->setMaximum(qMax(dialog->TotalTicks, 1));   // a range of 0 would animate
    dialog->ProgressBar1->setValue(dialog->TotalTicks);
    dialog->DefaultButton = defaultButton;
    dialog->OKBtn->setText(yesCaption);
    dialog->CancelBtn->setText(noCaption);
    (defaultButton == 1 ? dialog->OKBtn : dialog->CancelBtn)->setFocus();

    // A modal loop of our own instead of exec(), which refuses to nest in the
    // loop of the question before; the result is taken when this question
    // closes, as a question that waited may reuse the window before we return.
    int result = QDialog::Rejected;
    QEventLoop modal;
    connect(dialog, &QDialog::finished, &modal, [&result, &modal](int r) {
        result = r;
        modal.quit();
    }, Qt::SingleShotConnection);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    modal.exec(QEventLoop::DialogExec);
    return result == QDialog::Accepted;
}

void TYesNoDialog::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

// Width and Height are the window's outer size, frame and title bar included;
// the buttons stand by them, in the client area, never lower than just above
// the bar.
void TYesNoDialog::layOut()
{
    m_frame = FrameExtra(this);
    const int width = qMax(Label1->width() + kAroundLabel.width(), 180);
    const int height = Label1->height() + kAroundLabel.height();
    const int w = width - m_frame.width();
    const int h = height - m_frame.height();
    resize(w, h);
    const int top = qMin(height - 62, h - 6 - 4 - OKBtn->height());
    OKBtn->move(width / 2 - OKBtn->width() / 2 - 42, top);
    CancelBtn->move(width / 2 - OKBtn->width() / 2 + 42, top);
    ProgressBar1->setGeometry(0, h - 6, w, 6);
}

void TYesNoDialog::FormShow()
{
    layOut();
    Timer1->stop();
    ProgressBar1->setVisible(TotalTicks >= 1);
    if (TotalTicks > 0) {
        Timer1->start();
        ElapsedTicks = 0;
    }
    desktop::centreOnMainForm(this);
    KeepOnScreen(this);
}

bool TYesNoDialog::event(QEvent* event)
{
    // A window manager frames the window once it is shown.
    if (event->type() == QEvent::WindowActivate && FrameExtra(this) != m_frame) {
        layOut();
        desktop::centreOnMainForm(this);
        KeepOnScreen(this);
    }
    return QDialog::event(event);
}

void TYesNoDialog::Timer1Timer()
{
    ++ElapsedTicks;
    ProgressBar1->setValue(TotalTicks - ElapsedTicks);
    if (ElapsedTicks > TotalTicks) {
        Timer1->stop();
        accept();
    }
}

void TYesNoDialog::ProgressBar1MouseDown()
{
    Timer1->stop();
    ProgressBar1->hide();
}

bool TYesNoDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ProgressBar1 && event->type() == QEvent::MouseButtonPress)
        ProgressBar1MouseDown();
    return QDialog::eventFilter(watched, event);
}
