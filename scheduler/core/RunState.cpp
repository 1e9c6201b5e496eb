/*
 * Defines the run-state globals and the helpers built on them: argument access, a timed message
 * box, a wait that keeps the message loop running, clock text from seams::now, and a lenient
 * number reader.
 */
#include "RunState.h"

#include "clockseam.h"
#include "LanguageTexts.h"
#include "MessageSeam.h"

#include <QCoreApplication>
#include <QTimer>

#include <climits>

quint8 RunMode = 0;
bool ReadOnlyMode = false;
QString IniFileName;
WindowHandle CurrentParentWindow = 0;
WindowHandle InitialParentWindow = 0;
QStringList ProgramArguments;
QString SearchModeDir;
QString SearchModeTag;
bool SearchModeActive = false;

QString ParamStr(int index)
{
    // ParamStr(1) is ProgramArguments[0], and value() gives an empty text for an index past the
    // end or below 0.
    if (index == 0)
        return QCoreApplication::applicationFilePath();
    return ProgramArguments.value(index - 1);
}

int ParamCount()
{
    return ProgramArguments.size();
}

void ShowTimedMessage(const QString& text)
{
    ShowMessageDialog(FRM_KALVO_TITEL, text, 60);
}

void Delay(double milliseconds)
{
    // The end is fixed before the first processEvents, so time spent there counts toward the wait;
    // 2.6 ms rounds to 3.
    const QDateTime end = seams::now().addMSecs(qRound64(milliseconds));
    QCoreApplication::processEvents();
    // Sleeps in the message loop instead of spinning: each pass waits for the
    // next message, and a timer wakes it when the time is up.
    QTimer wake;
    wake.setSingleShot(true);
    while (seams::now() < end) {
        // The timer is restarted only after it has fired, for the time still left, bounded to
        // 1..INT_MAX ms so the int cast cannot wrap.
        if (!wake.isActive())
            wake.start(static_cast<int>(qBound(qint64(1), seams::now().msecsTo(end), qint64(INT_MAX))));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

QString Format2Digits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString NowTimeText()
{
    const QTime time = seams::now().time();
    return Format2Digits(time.hour()) + QLatin1Char(':') + Format2Digits(time.minute())
        + QLatin1Char(':') + Format2Digits(time.second());
}

namespace {

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int value = -1;
    if (u >= '0' && u <= '9')
        value = u - '0';
    else if (u >= 'a' && u <= 'f')
        value = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F')
        value = u - 'A' + 10;
    return value < base ? value : -1;
}

} // namespace

qint32 StrToIntZero(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    // A lone "$", "x" or "X" selects hexadecimal, so "x1F" reads as 31; "0x" needs both
    // characters, so a lone "0" stays decimal.
    if (i < n && (text[i] == QLatin1Char('$') || text[i] == QLatin1Char('x') || text[i] == QLatin1Char('X'))) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == QLatin1Char('0') && text[i + 1] == QLatin1Char('x')) {
        base = 16;
        i += 2;
    }
    // Hexadecimal fills all 32 bits; decimal stays within the signed range.
    const quint64 limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    quint64 value = 0;
    for (; i < n; ++i) {
        const int digit = digitValue(text[i], base);
        // Reading stops before the digit that would pass the limit and keeps what was read:
        // "2147483648" gives 214748364.
        if (digit < 0 || value * base + digit > limit)
            break;
        value = value * base + digit;
    }
    const quint32 bits = static_cast<quint32>(value);
    // Negating in unsigned arithmetic lets "-2147483648" become INT_MIN without overflow; a hex
    // value above 0x7FFFFFFF comes back negative, so "$FFFFFFFF" gives -1.
    return static_cast<qint32>(negative ? 0u - bits : bits);
}
