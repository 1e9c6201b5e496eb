#pragma once
// Numeric helpers of the runtime: the rounding and range checks of its
// integer conversions, and number formatting with the patterns the controls
// use.
//
// Conversions to 16- and 32-bit integers round halves to the even neighbour
// (2.5 -> 2, 3.5 -> 4) and throw RuntimeError 6 ("Overflow") when the rounded
// value does not fit; a NaN overflows too.
//
// formatNumber knows the digit-placeholder patterns "0", "0.0", "0.00",
// "0.000" (any number of decimals) and "0.0%" (value times 100, a percent
// sign appended). The value is rounded to the shown decimals from its exact
// binary value, halves away from zero; the decimal separator is the locale's
// (QLocale() by default: the user's regional settings, which tests set with
// QLocale::setDefault). An empty or unknown pattern gives the general number
// form: up to `significantDigits` significant digits (15 for a double, 7 for a
// single), no trailing zeros, exponent form ("1.5E+20", "1E-05") from the
// digits' width up and below 0.0001.

#include <QLocale>
#include <QString>

#include <cstdint>

namespace crt {

double roundHalfEven(double value);
qint16 toInt16(double value);
qint32 toInt32(double value);
float toSingle(double value);  // error 6 beyond the single range

constexpr int SingleDigits = 7;
constexpr int DoubleDigits = 15;

QString formatNumber(double value, const QString& pattern, int significantDigits = DoubleDigits,
                     const QLocale& locale = QLocale());
QString formatGeneral(double value, int significantDigits = DoubleDigits,
                      const QLocale& locale = QLocale());

}
