/*
 * Integer conversions round through nearbyint and then check the range, throwing Overflow on
 * failure. formatNumber matches the pattern with a regular expression and falls back to
 * formatGeneral. formatGeneral rounds to the significant digits through the exponent form, then
 * picks plain or exponent notation by the exponent.
 */
#include "Numeric.h"

#include "RuntimeError.h"

#include <QRegularExpression>

#include <cfloat>
#include <cmath>
#include <limits>

namespace crt {

double roundHalfEven(double value)
{
    // The result depends on the floating-point rounding mode staying at its default.
    return std::nearbyint(value);  // the default rounding mode is to nearest, ties to even
}

namespace {

template <class T>
T toInteger(double value)
{
    const double r = roundHalfEven(value);
    // The check runs on the rounded value: 32767.5 rounds to the even 32768, which exceeds qint16
    // and throws, while 32766.5 gives 32766.
    if (std::isnan(r) || r < std::numeric_limits<T>::min() || r > std::numeric_limits<T>::max())
        throw RuntimeError(err::Overflow);
    return static_cast<T>(r);
}

}

qint16 toInt16(double value) { return toInteger<qint16>(value); }
qint32 toInt32(double value) { return toInteger<qint32>(value); }

float toSingle(double value)
{
    // Infinity also has a magnitude above FLT_MAX, so it overflows like NaN.
    if (std::isnan(value) || std::fabs(value) > FLT_MAX)
        throw RuntimeError(err::Overflow);
    return static_cast<float>(value);
}

QString formatGeneral(double value, int significantDigits, const QLocale& locale)
{
    if (value == 0 || std::isnan(value))
        return "0";
    // Round to the significant digits first, then decide between plain and exponent form.
    const QString e = QString::number(value, 'e', significantDigits - 1);
    // For 123456 with 15 digits, e is "1.23456000000000e+05", so the exponent is 5; for 1.5e20 it
    // is 20, which reaches 15 and gives "1.5E+20".
    const int exponent = e.mid(e.indexOf('e') + 1).toInt();
    if (exponent >= significantDigits || exponent < -4) {
        QString mantissa = e.left(e.indexOf('e'));
        if (mantissa.contains('.')) {
            while (mantissa.endsWith('0'))
                mantissa.chop(1);
            if (mantissa.endsWith('.'))
                mantissa.chop(1);
        }
        mantissa.replace('.', locale.decimalPoint());
        return QString("%1E%2%3").arg(mantissa, exponent < 0 ? "-" : "+")
            .arg(std::abs(exponent), 2, 10, QChar('0'));
    }
    // For 123456: 15 - 1 - 5 = 9 decimals, and trailing zeros are then stripped to give "123456".
    const int decimals = std::max(0, significantDigits - 1 - exponent);
    QString text = QString::number(e.toDouble(), 'f', decimals);
    if (text.contains('.')) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    if (text == "-0")
        text = "0";
    text.replace('.', locale.decimalPoint());
    return text;
}

QString formatNumber(double value, const QString& pattern, int significantDigits, const QLocale& locale)
{
    // Matches "0", "0." followed by one or more zeros, and either one with a trailing "%"; "0."
    // alone falls to formatGeneral.
    static const QRegularExpression digits(R"(^0(\.(0+))?(%?)$)");
    const auto match = digits.match(pattern);
    if (!match.hasMatch())
        return formatGeneral(value, significantDigits, locale);
    const int decimals = match.capturedLength(2);
    const bool percent = !match.captured(3).isEmpty();
    if (percent)
        value *= 100;
    // The 'f' form rounds the exact binary value; a true half goes away from zero.
    QString text = QString::number(value, 'f', decimals);
    // -0.001 with "0.00" formats as "-0.00"; with no nonzero digit the sign is dropped, giving
    // "0.00".
    if (text.startsWith('-') && text.indexOf(QRegularExpression("[1-9]")) < 0)
        text.remove(0, 1);
    text.replace('.', locale.decimalPoint());
    if (percent)
        text += '%';
    return text;
}

}
