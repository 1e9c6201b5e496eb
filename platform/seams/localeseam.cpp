/*
 * Hands out the short date and long time formats, from the innermost living TestLocale or else the
 * system locale, and formats and parses with them. Month and AM/PM names come from the
 * TestLocale's names locale, or the system one. Parsing loosens each two-digit field to accept one
 * digit and moves early two-digit years into the next century.
 */
#include "localeseam.h"

#include <QRegularExpression>

namespace seams {

namespace {

TestLocale* activeLocale = nullptr;

QLocale namesLocale()
{
    return activeLocale ? activeLocale->names() : QLocale::system();
}

bool isCLocale(const QLocale& locale)
{
    return locale.language() == QLocale::C;
}

// Qt's long time format ends in a time-zone field ("t"); the system's long
// time does not.
QString withoutTimeZone(QString format)
{
    // Takes any run of "t" with its surrounding spaces, so "HH:mm:ss t" becomes "HH:mm:ss" after
    // trimming.
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b\\s*"));
    return format.replace(zone, QStringLiteral(" ")).trimmed();
}

// Two-digit numeric fields accept one digit when reading ("1/2/2026").
QString relaxedForParsing(QString format)
{
    // Only an exact pair of day, month, hour, minute or second letters shrinks: "dd/MM/yyyy"
    // becomes "d/M/yyyy", and "yyyy" is untouched because "y" is not in the set.
    static const QRegularExpression twoDigits(QStringLiteral("(?<![dMHhms])([dMHhms])\\1(?![dMHhms])"));
    return format.replace(twoDigits, QStringLiteral("\\1"));
}

} // namespace

QString shortDateFormat()
{
    if (activeLocale)
        return activeLocale->shortDate();
    const QLocale system = QLocale::system();
    if (isCLocale(system))
        return QStringLiteral("dd/MM/yyyy");
    return system.dateFormat(QLocale::ShortFormat);
}

QString longTimeFormat()
{
    if (activeLocale)
        return activeLocale->longTime();
    const QLocale system = QLocale::system();
    if (isCLocale(system))
        return QStringLiteral("HH:mm:ss");
    return withoutTimeZone(system.timeFormat(QLocale::LongFormat));
}

QString formatShortDate(const QDate& date)
{
    return namesLocale().toString(date, shortDateFormat());
}

QString formatLongTime(const QTime& time)
{
    return namesLocale().toString(time, longTimeFormat());
}

QDate parseShortDate(const QString& text)
{
    const QString format = shortDateFormat();
    QDate date = namesLocale().toDate(text, relaxedForParsing(format));
    // With "yy", a year read below 1930 moves on a century, so 1905 becomes 2005 and 1945 stays.
    const bool twoDigitYear = format.contains(QLatin1String("yy")) && !format.contains(QLatin1String("yyyy"));
    if (date.isValid() && twoDigitYear && date.year() < 1930)
        date = date.addYears(100);
    return date;
}

QTime parseLongTime(const QString& text)
{
    return namesLocale().toTime(text, relaxedForParsing(longTimeFormat()));
}

TestLocale::TestLocale(const QString& shortDate, const QString& longTime, const QLocale& names)
    : m_shortDate(shortDate), m_longTime(longTime), m_names(names), m_previous(activeLocale)
{
    activeLocale = this;
}

TestLocale::~TestLocale()
{
    activeLocale = m_previous;
}

} // namespace seams
