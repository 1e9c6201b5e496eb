#pragma once
// The date and time picker of the overrides editor: a month calendar and a
// time edit with seconds. Created at start-up and reused: it keeps the date
// and time it last had from one opening to the next.

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QPushButton;
class TEditN;

class TDateTimePickForm : public QDialog {
    Q_OBJECT
public:
    TDateTimePickForm();

    QCalendarWidget* MonthCalendar1;
    QPushButton* Button1;   // OK
    QPushButton* Button2;   // Cancel
    TEditN* DateTimePicker1;

    // The calendar date and the time "HH:MM:SS" taken from the clock.
    void FormCreate();
};

extern TDateTimePickForm* DateTimePickForm;

// A date in the system's short date format; a two-digit year is placed in the
// hundred years from 50 before the clock's year to 49 after it. Invalid when
// the text cannot be read.
QDate ReadShortDate(const QString& text);
