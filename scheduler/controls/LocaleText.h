#pragma once
// Reading numbers, dates and times out of texts the user typed, by the system's
// formats (the locale seam) as the grid's sorting and the typed edit need them.
// A text that does not convert gives no value; "nan" and "inf" are not numbers.

#include <QChar>
#include <QDateTime>
#include <QString>

#include <optional>

QChar decimalSeparator();
QChar dateSeparator();
QChar timeSeparator();

std::optional<double> textToFloat(const QString& text);
// A date in the short date format.
std::optional<QDate> textToDate(const QString& text);
// Hours and minutes, with or without seconds, or the long time format.
std::optional<QTime> textToTime(const QString& text);
// A date with an optional time after a blank, or a time alone (on day zero, 30/12/1899).
std::optional<QDateTime> textToDateTime(const QString& text);
