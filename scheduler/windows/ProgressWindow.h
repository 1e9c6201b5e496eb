#pragma once
// A progress window: label, progress bar and a button that closes it.
// Created at start-up; nothing shows it.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class TGaugeForm : public QDialog {
    Q_OBJECT
public:
    TGaugeForm();

    QLabel* Label1;
    QProgressBar* ProgressBar1;
    QPushButton* Button1;

    void FormCreate();
    void Button1Click();
};

extern TGaugeForm* GaugeForm;
