#pragma once
// The program picker: the open project's programs by title, with a start time
// for the day editor.

#include "ProgramTitles.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class TTimeEdit;

// The program picker: MSG_NONE, then the program titles in the order of the
// main window's program list (entry i >= 1 is the file liblist1[i - 1]); with
// a start-time edit for the day editor. Created once and reused; centred on
// the main form.
class TPrglistForm : public QDialog {
    Q_OBJECT
public:
    TPrglistForm();

    QPushButton* Button1;
    QPushButton* Button2;
    QListWidget* ComboBox1;
    QLabel* Label1;
    TTimeEdit* TimeEdit;

    // SchedulerDir of the open project, copied by the main window.
    QString schedulerDir;

    void FormCreate();
    void FormShow();
    void FormActivate();
    void ComboBox1DblClick();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
};

extern TPrglistForm* PrglistForm;

// The picked program's file (empty for MSG_NONE), its title and the start
// time. Without any program nothing opens and the values stay as they came;
// Cancel empties file and title and keeps the time.
void PickProgramAndTime(QString& fileName, QString& title, QString& time);
// The same without the time, the window placed beside the main window's left.
void PickProgram(QString& fileName, QString& title);
