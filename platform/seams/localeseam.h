#pragma once
// The system's date and time formats, in one place so that tests can set them.
//
// Formats use Qt's date/time format syntax (QDate::toString): "d"/"dd" day,
// "M"/"MM" month, "yy"/"yyyy" year, "H"/"HH" hour 0..23, "h"/"hh" hour with
// "AP", "m"/"mm" minutes, "s"/"ss" seconds.
//   shortDateFormat(): the short date, as dates are shown and as the override
//                      lists store them ("dd/MM/yyyy" in France);
//   longTimeFormat():  the long time with seconds ("HH:mm:ss"), without the
//                      time zone that Qt's long format carries.
// By default they are the system locale's; the C locale, which has no numeric
// short date, gets "dd/MM/yyyy" and "HH:mm:ss". While a TestLocale lives they
// are its formats. Main thread only.

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

namespace seams {

QString shortDateFormat();
QString longTimeFormat();

QString formatShortDate(const QDate& date);
QString formatLongTime(const QTime& time);

// Read a date or time written in the formats above. Day, month, hour, minute
// and second fields take one or two digits whatever the format's width; a
// two-digit year means 1930..2029. Invalid when the text does not fit.
QDate parseShortDate(const QString& text);
QTime parseLongTime(const QString& text);

// Sets the formats (and the locale that names months and AM/PM) while it
// lives; restores the previous ones when it dies (guards nest).
class TestLocale {
public:
    TestLocale(const QString& shortDate, const QString& longTime,
               const QLocale& names = QLocale::c());
    ~TestLocale();
    TestLocale(const TestLocale&) = delete;
    TestLocale& operator=(const TestLocale&) = delete;

    QString shortDate() const { return m_shortDate; }
    QString longTime() const { return m_longTime; }
    QLocale names() const { return m_names; }

private:
    QString m_shortDate;
    QString m_longTime;
    QLocale m_names;
    TestLocale* m_previous;
};

} // namespace seams
