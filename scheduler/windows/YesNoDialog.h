#pragma once
// The yes/no question: two buttons and an optional countdown that answers
// Yes by itself when it runs out (5 ticks of 200 ms per second, n x 5 + 1
// ticks in all). Created at first use, owned by the application object and
// kept for the rest of the run; no parent window, centred on the main form.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class TYesNoDialog : public QDialog {
    Q_OBJECT
public:
    TYesNoDialog();

    // The real dialog behind ShowYesNoDialog. A question asked while the
    // dialog is open (from a timer of another window) waits until the open
    // one is answered, then takes the window for itself.
    static bool ask(const QString& caption, const QString& message, int seconds,
                    int defaultButton, const QString& noCaption, const QString& yesCaption);

    QPushButton* OKBtn;
    QLabel* Label1;
    QPushButton* CancelBtn;
    QProgressBar* ProgressBar1;
    QTimer* Timer1;

    int ElapsedTicks = 0;
    int TotalTicks = 0;
    int DefaultButton = 0;

    void FormShow();
    void Timer1Timer();
    void ProgressBar1MouseDown();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();

    QSize m_frame;   // the frame the layout was made for
};

extern TYesNoDialog* YesNoDialog;
