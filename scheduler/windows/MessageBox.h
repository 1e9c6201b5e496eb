#pragma once
// The message box: a stay-on-top message with an OK button and an optional
// countdown that closes it (5 ticks of 200 ms per second, n x 5 + 1 ticks in
// all). Created at first use, owned by the application object and kept for
// the rest of the run; no parent window, centred on the main form.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class TMsgBoxDialog : public QDialog {
    Q_OBJECT
public:
    TMsgBoxDialog();

    // The real dialog behind ShowMessageDialog. A message that arrives while
    // the box is open replaces the text, restarts the timer (stops it for a
    // message without countdown), and returns at once.
    static void showMessage(const QString& caption, const QString& message, int seconds);

    QPushButton* OKBtn;
    QLabel* Label1;
    QTimer* Timer1;
    QProgressBar* MsgBoxProgressBar;

    int ElapsedTicks = 0;
    int TotalTicks = 0;

    void FormShow();
    void Timer1Timer();
    void MsgBoxProgressBarMouseDown();
    void OKBtnClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();

    QSize m_frame;   // the frame the layout was made for
};

extern TMsgBoxDialog* MsgBoxDialog;
