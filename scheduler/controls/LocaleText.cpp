/*
 * Reads numbers, dates and times typed in the system's formats. The date and time separators come
 * from the first non-field character of the formats supplied by the locale seam; the decimal
 * separator comes from QLocale. Each parser trims the text and returns nullopt when it fails.
 * textToDateTime builds on textToDate and textToTime, and textToTime tries plain digit fields
 * before the seam's long time format.
 */
#include "LocaleText.h"

#include "localeseam.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace {

// The first character of a format that is not a field letter.
QChar separatorOf(const QString& format, QChar fallback)
{
    for (const QChar c : format) {
        // Quote characters are skipped along with letters. "dd.MM.yyyy" gives '.', "HH:mm:ss"
        // gives ':', and a format made only of letters gives the fallback.
        if (!c.isLetter() && c != QLatin1Char('\''))
            return c;
    }
    return fallback;
}

bool allDigits(const QString& text)
{
    // A field must be one or two ASCII digits. A field such as "007" fails here, so that text goes
    // on to the seam's parser.
    if (text.isEmpty() || text.size() > 2)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

QChar decimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.at(0);
}

QChar dateSeparator()
{
    return separatorOf(seams::shortDateFormat(), QLatin1Char('/'));
}

QChar timeSeparator()
{
    return separatorOf(seams::longTimeFormat(), QLatin1Char(':'));
}

std::optional<double> textToFloat(const QString& text)
{
    QString number = text.trimmed();
    const QChar separator = decimalSeparator();
    if (number.isEmpty())
        return std::nullopt;
    // When the locale's separator is ',', a '.' is refused rather than read as the decimal point,
    // and "1,5" becomes "1.5", which gives 1.5. When the separator is '.', a ',' stays in the text
    // and is rejected as a group separator.
    if (separator != QLatin1Char('.')) {
        if (number.contains(QLatin1Char('.')))
            return std::nullopt;
        number.replace(separator, QLatin1Char('.'));
    }
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(number, &ok);
    // The finiteness check turns "inf" and "nan", which the C locale accepts, into no value.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<QDate> textToDate(const QString& text)
{
    const QDate date = seams::parseShortDate(text.trimmed());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QTime> textToTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    const QStringList fields = trimmed.split(timeSeparator());
    // "9:05" gives 09:05:00 and "9:05:30" gives 09:05:30. Empty text splits into one field and
    // goes to the seam's parser.
    if (fields.size() == 2 || fields.size() == 3) {
        bool digits = true;
        for (const QString& field : fields)
            digits = digits && allDigits(field);
        if (digits) {
            const QTime time(fields[0].toInt(), fields[1].toInt(), fields.size() == 3 ? fields[2].toInt() : 0);
            if (time.isValid())
                return time;
            // Digit fields that form no valid time, such as "25:00", give no value, and the seam's
            // format is not tried.
            return std::nullopt;
        }
    }
    const QTime time = seams::parseLongTime(trimmed);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

std::optional<QDateTime> textToDateTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    // The text is split at its first blank. Text without a blank is tried as a date alone, at
    // midnight.
    const int blank = trimmed.indexOf(QLatin1Char(' '));
    const QString datePart = blank < 0 ? trimmed : trimmed.left(blank);
    const QString timePart = blank < 0 ? QString() : trimmed.mid(blank + 1);
    if (const auto date = textToDate(datePart)) {
        if (timePart.trimmed().isEmpty())
            return QDateTime(*date, QTime(0, 0));
        if (const auto time = textToTime(timePart))
            return QDateTime(*date, *time);
    }
    // When the date fails, or the part after the blank is not a time, the whole text is tried as a
    // time, so "9:30" alone gives that time on day zero.
    if (const auto time = textToTime(trimmed))
        return QDateTime(QDate(1899, 12, 30), *time);
    return std::nullopt;
}
