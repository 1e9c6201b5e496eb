#pragma once
// The calendar editor: the names of the day types and the day type of every
// date of a month, kept in the files of DayTypes. Main thread only.

#include "DayTypes.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <array>

// A day type of the month shown was changed and not saved.
extern bool CalendarModified;
// MonthComboBox index (0 = January) of the month whose day types are shown.
extern qint32 ShownMonthIndex;

class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTimer;
class TSpinButton;
class Tcal;

// The calendar editor: names of day types 2..20 beside their colour samples,
// and one month in a Tcal whose days are painted in their day types' colours.
// A double click on a day pops up the menu of the day types in use. Created at
// start-up and kept; the month and year shown stay from one opening to the next.
class TCalenderForm : public QDialog {
    Q_OBJECT
public:
    TCalenderForm();

    QPushButton* ButtonSave;
    QPushButton* Button2;
    QGroupBox* GroupBox2;
    Tcal* Calendar1;
    QComboBox* MonthComboBox;
    TSpinButton* RxSpinButton1;
    QSpinBox* YearSpin;
    QScrollArea* ScrollBox1;
    std::array<QLineEdit*, 21> Edit{};    // [1..20]
    std::array<QFrame*, 21> Panel{};      // [1..20]
    QMenu* PopupMenu;
    std::array<QAction*, 21> N{};         // [1..20]: menu items N11 .. N201
    QTimer* TimerSaveCal;

    // The date of creation.
    QDate Today;
    quint16 TodayYear = 0;
    quint16 TodayMonth = 0;
    quint16 TodayDay = 0;

    void FormCreate();
    void FormShow();
    void Button2Click();
    void ButtonSaveClick();
    void TimerSaveCalTimer();
    void MonthComboBoxChange();
    void YearSpinChange();
    void SpinButton1UpClick();
    void SpinButton1DownClick();
    void Calendar1Change();
    void Edit10Exit();
    // N11Click .. N201Click: the day type of the calendar's day := item.
    void DayTypeItemClick(int dayType);

    // Where the day-type menu pops up for the calendar's day (screen point).
    QPoint dayTypeMenuPoint() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMonth(int index);
};

extern TCalenderForm* CalenderForm;

// The routines of the editor's window.
// DayTypeNames from the name edits, refusing equal names; jour.lst; then
// RemoveDayType for every day type without a name.
void SaveDayList(TCalenderForm& form);
// The day type set back to 1 in every month definition of the scheduler folder
// that holds it. False when a file could not be read or rewritten: the files
// after it are left as they were.
bool RemoveDayType(TCalenderForm& form, int dayType);
void LoadMonthDefinition(TCalenderForm& form);
// False when the file was not written.
bool SaveMonthDefinition(TCalenderForm& form);
// Before the month shown changes: offers to save it. False when the save was
// wanted but not written: the month and its edits stay.
bool ConfirmMonthSave(TCalenderForm& form);
void UpdateCalendarCaption(TCalenderForm& form);
void UpdateDayTypeMenu(TCalenderForm& form);
void ShowDayTypeNames(TCalenderForm& form);
void FillMonthList(TCalenderForm& form);
