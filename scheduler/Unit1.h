#pragma once
// Day types of the calendar: the names of the day list and the month lengths.
// (The calendar editor's window joins this unit.)

#include <QString>

#include <array>

// [1] the normal day's name, [2..20] the special day types' names; an empty
// name, or one starting with "#", is a type not in use. [0] is not used.
extern std::array<QString, 21> DayTypeNames;

// DayTypeNames from jour.lst in the scheduler folder: [1] the text of
// FRM_CALENDAR_DAYTYPE, [2..20] lines 1..19 of the file, empty without it.
void LoadDayList();

bool LeapYear(int year);
int MonthDayCount(int year, int month);   // 28..31; 0 for a month outside 1..12

// The calendar editor. Created at start-up and kept hidden until needed.
// (A plain window until the editor itself is built.)
#include <QDialog>

class TCalenderForm : public QDialog {
    Q_OBJECT
public:
    TCalenderForm();
};

extern TCalenderForm* CalenderForm;
