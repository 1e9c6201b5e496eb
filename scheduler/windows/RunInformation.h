#pragma once
// The run information dialog opened by the about box: the command line, the
// primary and standby directories, the scheduler and user directories and
// the configuration file. Created at start-up and reused.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TInfoDlg : public QDialog {
    Q_OBJECT
public:
    TInfoDlg();

    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QLineEdit* Edit1;
    QLineEdit* EditPri;
    QLineEdit* EditStby;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QLineEdit* Edit6;

    void FormCreate();
    // Shows Pri and Stby as the configuration file holds them now.
    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TInfoDlg* InfoDlg;
