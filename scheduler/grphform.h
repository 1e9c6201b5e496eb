#pragma once
// The tag usage graph: the values the schedule gives one tag over a day. In
// search mode it is the main form and follows the SCADA display window with
// its one-second timer.

#include <QDialog>

class QTimer;

class TGraphForm : public QDialog {
    Q_OBJECT
public:
    TGraphForm();

    QTimer* Timer1;

    void FormCreate();
    // Every second, in every run mode; acts in search mode only.
    void Timer1Timer();
};

extern TGraphForm* GraphForm;
