/*
 * Implements TEditN's typed editing and the one hint window that all edits share. On focus-in,
 * DoEnter sets the colours, records the text for Escape and sets a length limit by type. Each key
 * goes through keyPressEvent, then FilterKey and the limit, before QLineEdit sees it. Every text
 * change runs Change, which strips the text and recomputes ValueInteger and ValueFloat. On
 * focus-out, DoExit pads, aligns and completes the text. Hovering asks the shared controller for a
 * hint; after its timer it calls back the edit's registered CheckHint, which measures the text and
 * places the window.
 */
#include "TypedEdit.h"

#include "clockseam.h"
#include "LocaleText.h"
#include "MessageSeam.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

#include <cmath>
#include <limits>

namespace {

// The null char that FilterKey returns to drop a key; keyPressEvent tests it with isNull.
const QChar noKey(0);
// Shown by Change when the stripped text cannot be read as a number.
const QString rangeMessage = QStringLiteral("Range Max. :\r - Integer : -2147483647 <-> 2147483647\r"
                                            " - Float   : 5.0e-324 <-> 1.7e+308");
// One flag for the whole process: the Insert key in any edit flips it, and every edit's
// keyPressEvent reads it.
bool insertKeyOn = false;

// Date and time values as the scheduler's numbers: days since 30/12/1899, the
// time of day as the fraction.
const QDate dayZero(1899, 12, 30);

// Example: 31/12/1899 at 12:00 gives 1 day plus 43200000/86400000, so 1.5.
double serial(const QDateTime& value)
{
    return double(dayZero.daysTo(value.date())) + value.time().msecsSinceStartOfDay() / 86400000.0;
}

// Keeps only ASCII digits, so "1.2/34" becomes "1234"; a text without digits gives an empty
// string.
QString digitsOf(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    return digits;
}

// Keeps digits plus the allowed characters, e.g. "1a,-2" with ",-" gives "1,-2".
QString keepOnly(const QString& text, const QString& allowed)
{
    QString kept;
    for (const QChar c : text) {
        if (allowed.contains(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            kept += c;
    }
    return kept;
}

// A minus sign after the first character goes to the front.
QString minusToFront(const QString& text)
{
    // The search starts at index 1, so a leading minus is not moved; only the first later minus
    // is. Example: "12-" becomes "-12".
    const qsizetype minus = text.indexOf(QLatin1Char('-'), 1);
    if (minus < 1)
        return text;
    QString moved = text;
    moved.remove(minus, 1);
    return QLatin1Char('-') + moved;
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int truncToInt(double value)
{
    // A float beyond the integer range gives the nearest integer, never an overflow.
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    // std::trunc cuts toward zero, so -2.7 gives -2 and 3e10 is first clamped to 2147483647.
    return int(std::trunc(std::clamp(value, low, high)));
}

} // namespace

// --- TEditN ---------------------------------------------------------------------

TEditN::TEditN(QWidget* parent)
    : QLineEdit(parent),
      m_colorOnFocus(Qt::white),
      m_colorOnNotFocus(Qt::lightGray),
      m_fontColorOnFocus(Qt::red),
      m_fontColorOnNotFocus(Qt::black),
      m_fontColorOnOverWrite(Qt::blue)
{
    // The date value is today at midnight; the time value puts the current clock time on dayZero,
    // so serial gives only the day fraction.
    const QDateTime now = seams::now();
    m_valueDate = QDateTime(now.date(), QTime(0, 0));
    m_valueTime = QDateTime(dayZero, now.time());
    // The separators are read once here; DoExit reads the decimal separator again before padding.
    m_decimalSeparator = decimalSeparator();
    m_dateSeparator = dateSeparator();
    m_timeSeparator = timeSeparator();
    setColor(m_colorOnNotFocus);
    setFontColor(m_fontColorOnNotFocus);
    setMouseTracking(true);
    // Fires for every change, including the setText calls made inside Change itself, which is why
    // Change guards with m_inChange.
    connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
    // Pairs this edit with its CheckHint; the destructor's Unregister removes the pair so the
    // controller never calls back a destroyed edit.
    HintController().Register(this, [this](const QPoint& cursorPos) { return CheckHint(cursorPos); });
}

TEditN::~TEditN()
{
    HintController().Unregister(this);
}

QColor TEditN::Color() const
{
    // Both colours live in the palette (Base for the background, Text for the font), so each
    // setter copies the palette, changes one role and sets it back.
    return palette().color(QPalette::Base);
}

void TEditN::setColor(const QColor& value)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Base, value);
    setPalette(colours);
}

QColor TEditN::FontColor() const
{
    return palette().color(QPalette::Text);
}

void TEditN::setFontColor(const QColor& value)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Text, value);
    setPalette(colours);
}

void TEditN::setEditAlign(TEditAlign value)
{
    m_editAlign = value;
    // etAlignNone and etAlignValue both fall to the default left alignment of the widget.
    switch (value) {
    case etAlignRight: setAlignment(Qt::AlignRight | Qt::AlignVCenter); break;
    case etAlignCenter: setAlignment(Qt::AlignHCenter | Qt::AlignVCenter); break;
    default: setAlignment(Qt::AlignLeft | Qt::AlignVCenter); break;
    }
}

bool TEditN::InsertKeyState()
{
    return insertKeyOn;
}

void TEditN::setInsertKeyState(bool on)
{
    insertKeyOn = on;
}

void TEditN::ShowValue()
{
    // repaint paints at once rather than scheduling an update.
    repaint();
}

void TEditN::SetIntegerText(int Value)
{
    // Does nothing for other types; setText raises textChanged, so Change recomputes the values.
    if (m_editType == etInteger)
        setText(QString::number(Value));
}

bool TEditN::noLengthLimit() const
{
    return m_lengthLimit == 0;
}

// --- entering and leaving ------------------------------------------------------------

void TEditN::focusInEvent(QFocusEvent* event)
{
    // Taking the focus makes the edit writable again.
    setReadOnly(false);
    QLineEdit::focusInEvent(event);
    DoEnter();
}

void TEditN::DoEnter()
{
    // A float edit without a limit gets 16 on its first entry; the limit then stays, since it is
    // no longer 0.
    if (m_editType == etFloat && noLengthLimit())
        setLengthLimit(16);
    setColor(m_colorOnFocus);
    setFontColor(m_fontColorOnFocus);
    // The text that Escape brings back.
    m_textAtEntry = text();
    if (m_widthOnFocus > 0) {
        m_widthBeforeFocus = width();
        resize(m_widthOnFocus, height());
    }
    // These limits replace any set before: 10 fits two-digit day and month, a four-digit year and
    // two separators; 5 and 8 fit hours and minutes, with or without seconds.
    if (m_editType == etDate)
        setLengthLimit(10);
    else if (m_editType == etTime)
        setLengthLimit(m_timeSeconds ? 8 : 5);
    if (OnEnter)
        OnEnter(this);
}

void TEditN::focusOutEvent(QFocusEvent* event)
{
    DoExit();
    QLineEdit::focusOutEvent(event);
}

void TEditN::DoExit()
{
    setColor(m_colorOnNotFocus);
    setFontColor(m_fontColorOnNotFocus);
    if (m_widthOnFocus > 0)
        resize(m_widthBeforeFocus, height());

    // EditLengthAlign of 0 turns padding off; a text already as long as it, or longer, is left
    // unchanged.
    const int length = m_editLengthAlign;
    if (m_editType == etString && !text().isEmpty()) {
        QString t = text();
        if (m_firstCharUpper)
            t = t.left(1).toUpper() + t.mid(1);
        if (m_editAlign != etAlignNone && length > 0 && t.size() < length) {
            const int missing = length - int(t.size());
            if (m_editAlign == etAlignRight) {
                t = QString(missing, QLatin1Char(' ')) + t;
            } else if (m_editAlign == etAlignLeft) {
                // Left alignment first strips leading spaces, then pads with spaces on the right
                // up to the length.
                while (t.startsWith(QLatin1Char(' ')))
                    t.remove(0, 1);
                t = t.leftJustified(length, QLatin1Char(' '));
            } else if (m_editAlign == etAlignCenter) {
                // Example: "ab" with length 7 leaves 5 missing; 2.5 rounds to 2 under the default
                // rounding mode, so two spaces go in front and three behind.
                const int front = int(std::nearbyint(missing / 2.0));
                t = (QString(front, QLatin1Char(' ')) + t).leftJustified(length, QLatin1Char(' '));
            }
        }
        setText(t);
    }
    // Zero padding comes before minusToFront, so "-42" with length 5 becomes "00-42" and then
    // "-0042".
    if (m_editType == etInteger && m_editAlign == etAlignValue && length >= 1 && text().size() < length)
        setText(text().rightJustified(length, QLatin1Char('0')));
    if (m_editType == etInteger || m_editType == etFloat)
        setText(minusToFront(text()));
    // Cuts or pads the decimals to EditPrecision: with 2, "3.14159" gives "3.14", "3.1" gives
    // "3.10", "3" gives "3.00" and an empty text "0.00".
    if (m_editType == etFloat && m_editPrecision >= 1) {
        QString t = text().isEmpty() ? QStringLiteral("0") : text();
        m_decimalSeparator = decimalSeparator();
        const qsizetype at = t.indexOf(m_decimalSeparator);
        if (at >= 0) {
            t = t.left(at + 1 + m_editPrecision);
            const qsizetype decimals = t.size() - at - 1;
            t += QString(m_editPrecision - decimals, QLatin1Char('0'));
        } else {
            t += m_decimalSeparator + QString(m_editPrecision, QLatin1Char('0'));
        }
        setText(t);
    }
    if (m_editType == etFloat && m_editAlign == etAlignValue && length >= 1 && text().size() < length)
        setText(text().rightJustified(length, QLatin1Char('0')));
    if (m_editType == etDate)
        CompleteDate();
    else if (m_editType == etTime)
        CompleteTime();
    hideOwnHint();
    if (OnExit)
        OnExit(this);
}

void TEditN::CompleteDate()
{
    // With a single-character separator, T holds today as day, month and year at fixed positions,
    // so M and Y can be cut at 3 and 6.
    const QString d = digitsOf(text());
    const QString S = m_dateSeparator;
    const QDate today = seams::now().date();
    const QString T = QStringLiteral("%1%2%3%4%5")
                          .arg(today.day(), 2, 10, QLatin1Char('0'))
                          .arg(S)
                          .arg(today.month(), 2, 10, QLatin1Char('0'))
                          .arg(S)
                          .arg(today.year(), 4, 10, QLatin1Char('0'));
    const QString M = T.mid(3, 2);
    const QString Y = T.mid(6, 4);
    QString result;
    // Missing parts come from today: "7" gives day 07 in the current month and year, and three
    // digits "152" give day 15, month 02. Six digits keep the century of the current year. Digits
    // past the eighth are dropped; more than ten are kept raw for textToDate to judge.
    switch (d.size()) {
    case 0: result = T; break;
    case 1: result = QLatin1Char('0') + d + S + M + S + Y; break;
    case 2: result = d + S + M + S + Y; break;
    case 3: result = d.left(2) + S + QLatin1Char('0') + d.mid(2, 1) + S + Y; break;
    case 4: result = d.left(2) + S + d.mid(2, 2) + S + Y; break;
    case 5: result = d.left(2) + S + d.mid(2, 2) + S + Y.left(3) + d.mid(4, 1); break;
    case 6: result = d.left(2) + S + d.mid(2, 2) + S + Y.left(2) + d.mid(4, 2); break;
    case 7: result = d.left(2) + S + d.mid(2, 2) + S + Y.left(1) + d.mid(4, 3); break;
    case 8:
    case 9:
    case 10: result = d.left(2) + S + d.mid(2, 2) + S + d.mid(4, 4); break;
    default: result = d; break;
    }
    // A valid date replaces the text; an invalid one leaves the text as typed but sets the value
    // to today.
    if (const auto date = textToDate(result)) {
        setText(result);
        m_valueDate = QDateTime(*date, QTime(0, 0));
    } else {
        m_valueDate = QDateTime(today, QTime(0, 0));
    }
    m_valueFloat = serial(m_valueDate);
    // The integer value is the whole number of days.
    m_valueInteger = int(std::trunc(m_valueFloat));
}

void TEditN::CompleteTime()
{
    const QString d = digitsOf(text());
    const QString P = m_timeSeparator;
    const QTime now = seams::now().time();
    const auto two = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    const QString N = two(now.hour()) + P + two(now.minute()) + P + two(now.second());
    const QString zero2 = QStringLiteral("00");
    QString hm;
    // Three digits take the first two as hours, so "123" gives "12:03". Four or more take the
    // first four.
    switch (d.size()) {
    case 0: break;
    case 1: hm = QLatin1Char('0') + d + P + zero2; break;
    case 2: hm = d + P + zero2; break;
    case 3: hm = d.left(2) + P + QLatin1Char('0') + d.mid(2, 1); break;
    default: hm = d.left(2) + P + d.mid(2, 2); break;
    }
    QString result;
    // Without seconds, six or more digits stay raw. With seconds, five digits "12345" give
    // "12:34:05", and digits past the eighth are dropped up to nine, where the raw digits are
    // kept.
    if (!m_timeSeconds) {
        if (d.isEmpty())
            result = N.left(5);
        else if (d.size() <= 5)
            result = hm;
        else
            result = d;
    } else {
        if (d.isEmpty())
            result = N;
        else if (d.size() <= 4)
            result = hm + P + zero2;
        else if (d.size() == 5)
            result = hm + P + QLatin1Char('0') + d.mid(4, 1);
        else if (d.size() <= 8)
            result = hm + P + d.mid(4, 2);
        else
            result = d;
    }
    // Unlike CompleteDate, a failed time sets both the text and the value to the current time.
    if (const auto time = textToTime(result)) {
        setText(result);
        m_valueTime = QDateTime(dayZero, *time);
    } else {
        setText(m_timeSeconds ? N : N.left(5));
        m_valueTime = QDateTime(dayZero, now);
    }
    // Only the day fraction results, because the time value sits on dayZero; ValueInteger is not
    // touched.
    m_valueFloat = serial(m_valueTime);
}

// --- typing ---------------------------------------------------------------------------

QChar TEditN::FilterKey(QChar key)
{
    const QString t = text();
    // A selection from the start lets any key through for numbers, since it replaces the old text;
    // Change strips what does not belong afterwards.
    const bool selectedFromStart = hasSelectedText() && selectionStart() == 0;
    const QChar backspace(8);
    const QChar enter(13);
    const QChar minus = QLatin1Char('-');
    switch (m_editType) {
    case etString:
        // The next character is made upper case when the text is empty, wholly selected, or ends
        // with a character of FirstCharUpList.
        if (m_firstCharUpper
            && (t.isEmpty() || selectedText() == t || m_firstCharUpList.contains(t.back())))
            return QString(key).toUpper().at(0);
        return key;
    case etInteger:
        if (selectedFromStart)
            return key;
        // Once a minus is present or typed, an unlimited integer edit gets 11, room for
        // "-2147483647".
        if (noLengthLimit() && (t.contains(minus) || key == minus))
            setLengthLimit(11);
        // Only one minus is accepted, in any position; DoExit moves it to the front.
        if (isDigit(key) || key == backspace || key == enter || (key == minus && !t.contains(minus)))
            return key;
        return noKey;
    case etFloat:
        if (selectedFromStart)
            return key;
        // Either ',' or '.' becomes the locale separator, and only one separator is allowed.
        if (key == QLatin1Char(',') || key == QLatin1Char('.')) {
            if (t.contains(QLatin1Char(',')) || t.contains(QLatin1Char('.')))
                return noKey;
            return m_decimalSeparator;
        }
        if (isDigit(key) || key == backspace || key == enter || (key == minus && !t.contains(minus)))
            return key;
        return noKey;
    case etDate:
    case etTime:
        // Date and time edits accept both separators.
        if (isDigit(key) || key == backspace || key == enter || key == m_dateSeparator || key == m_timeSeparator)
            return key;
        return noKey;
    }
    // Reached only for a value outside TEditTypes.
    return key;
}

void TEditN::keyPressEvent(QKeyEvent* event)
{
    hideOwnHint();
    if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
        insertKeyOn = !insertKeyOn;
        event->accept();
        return;
    }
    const QString typed = event->text();
    // Keys without text, such as arrows, go straight to QLineEdit, bypassing the filter and the
    // limit.
    if (typed.isEmpty()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QChar key = typed.at(0);
    // The chosen character moves the focus instead of being typed.
    if (key == m_editKeyByTab) {
        focusNextChild();
        event->accept();
        return;
    }
    // The character replaces the one after the caret in overwrite mode.
    if (insertKeyOn && !hasSelectedText() && cursorPosition() < text().size())
        setSelection(cursorPosition(), 1);
    // Escape restores the entry text and is ignored, so the parent still receives it.
    if (key == QChar(27)) {
        setText(m_textAtEntry);
        event->ignore();
        return;
    }
    // The font colour shows whether overwrite is on.
    setFontColor(insertKeyOn ? m_fontColorOnOverWrite : m_fontColorOnFocus);
    key = FilterKey(key);
    if (key.isNull())
        return;
    // Selected characters count as free because they will be replaced: with limit 5, "12345" with
    // one selected is not full. Control characters below space, such as backspace and enter, pass
    // even when full.
    const bool full = m_lengthLimit > 0 && text().size() - selectedText().size() >= m_lengthLimit;
    if (full && key >= QLatin1Char(' '))
        return;
    // A changed character (e.g. '.' made into ',' or a letter made upper case) is typed through a
    // new event carrying the new text.
    if (key == typed.at(0)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent changed(event->type(), event->key(), event->modifiers(), QString(key));
    QLineEdit::keyPressEvent(&changed);
}

// --- the values -------------------------------------------------------------------------

void TEditN::Change()
{
    if (m_inChange)
        return;
    m_inChange = true;
    const auto setQuietly = [this](const QString& value) {
        if (value != text())
            setText(value);
    };
    const auto done = [this] { m_inChange = false; };
    // The first pass drops letters but keeps '+'. If nothing is left, OnChange is reported and the
    // values keep their previous numbers. The second pass then drops '+'.
    if ((m_editType == etInteger || m_editType == etFloat) && !text().isEmpty()) {
        const bool integer = m_editType == etInteger;
        setQuietly(keepOnly(text(), integer ? QStringLiteral("+-") : QStringLiteral("+,-.")));
        if (text().isEmpty()) {
            if (OnChange)
                OnChange(this);
            return done();
        }
        m_valueFloat = 0;
        m_valueInteger = 0;
        setQuietly(keepOnly(text(), QStringLiteral(",-.")));
        // A lone minus leaves both values 0 and reports no OnChange.
        if (text() == QLatin1String("-"))
            return done();
        m_cleaned = minusToFront(text());
        bool failed = false;
        if (integer) {
            // Only digits and the sign are left, so a number read here is whole.
            if (const auto number = textToFloat(m_cleaned)) {
                // An integer outside this range leaves both values 0 without a message.
                if (*number >= -2147483647.0 && *number <= 2147483647.0) {
                    m_valueInteger = int(*number);
                    // ValueFloat is read from the text with a zero decimal appended; if that
                    // fails, it falls back to the integer.
                    m_valueFloat = textToFloat(m_cleaned + m_decimalSeparator + QLatin1Char('0')).value_or(*number);
                }
            } else {
                failed = true;
            }
        } else if (const auto value = textToFloat(m_cleaned)) {
            m_valueFloat = *value;
            m_valueInteger = truncToInt(*value);
        } else {
            failed = true;
        }
        if (failed) {
            messageSeam().info(rangeMessage);
            m_valueInteger = 0;
            m_valueFloat = 0;
        }
    }
    // Also runs for string, date and time edits on every change.
    if (OnChange)
        OnChange(this);
    done();
}

// --- the hint -----------------------------------------------------------------------------

void TEditN::hideOwnHint()
{
    // Hides only when this edit owns the hint, so another edit's hint is left alone.
    if (HintController().CurrentControl() == this)
        HintController().HideHint();
}

void TEditN::mousePressEvent(QMouseEvent* event)
{
    setReadOnly(false);
    hideOwnHint();
    QLineEdit::mousePressEvent(event);
}

void TEditN::mouseMoveEvent(QMouseEvent* event)
{
    const Qt::KeyboardModifiers shifts = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // A hint is asked for only when it is enabled, no button or modifier is held and the edit
    // lacks the focus.
    if (m_textHint && event->buttons() == Qt::NoButton && !(event->modifiers() & shifts) && !hasFocus())
        HintController().Request(this);
    QLineEdit::mouseMoveEvent(event);
}

void TEditN::leaveEvent(QEvent* event)
{
    // A hint that appears under the pointer takes it from the edit; that is no leave.
    if (!HintController().CoversPointer(this))
        hideOwnHint();
    QLineEdit::leaveEvent(event);
}

bool TEditN::CheckHint(const QPoint& cursorPos)
{
    Q_UNUSED(cursorPos);
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text());
    // With a frame, 6 pixels of the width are taken as margin: text 120 pixels wide in a framed
    // edit 100 wide overflows, since 120 > 94.
    const int margin = hasFrame() ? 6 : 0;
    if (textWidth <= width() - margin)
        return false;
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    int left = origin.x();
    int top = origin.y();
    int right = left + textWidth + 5;
    int bottom = top + height() - 4;
    if (hasFrame()) {
        --left;
        --top;
        bottom -= 3;
    } else {
        left -= 2;
        top -= 2;
        right -= 2;
    }
    // The QPoint corners of QRect are inclusive, hence the -1 on the right and bottom.
    HintController().ActivateHint(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), text());
    return true;
}

// --- THintController -------------------------------------------------------------------------

THintController::THintController()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    // A frameless tool-tip window that neither activates nor takes the focus, so showing it leaves
    // the edit's focus as it was.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::cyan);
    setPalette(colours);
    setAutoFillBackground(true);
    // Show runs on the second tick, so a hint appears about 600 ms after Request.
    m_timer.setInterval(300);
    connect(&m_timer, &QTimer::timeout, this, &THintController::TimerTick);
}

void THintController::Register(QWidget* control, THintProc callback)
{
    // Appends a pair; the same control registered twice gets two entries, and Unregister removes
    // only the first.
    m_controls.push_back(control);
    m_callbacks.push_back(std::move(callback));
}

void THintController::Unregister(QWidget* control)
{
    if (control == m_current)
        HideHint();
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (m_controls[i] == control) {
            m_controls.erase(m_controls.begin() + qsizetype(i));
            m_callbacks.erase(m_callbacks.begin() + qsizetype(i));
            return;
        }
    }
}

void THintController::Request(QWidget* control)
{
    // A request from another control cancels the pending or shown hint. A repeated request from
    // the waiting control does not restart the timer.
    if (control != m_current)
        HideHint();
    if (!m_current) {
        m_current = control;
        m_state = Waiting;
        m_timer.start();
    }
}

void THintController::TimerTick()
{
    // While a hint is shown the timer keeps running, but its ticks do nothing.
    if (m_state != Waiting)
        return;
    if (m_counter >= 1)
        Show();
    else
        ++m_counter;
}

void THintController::Show()
{
    m_counter = 0;
    // Recorded before the callback so mouseMoveEvent can tell the first move from a real one.
    m_shownAt = QCursor::pos();
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (m_controls[i] == m_current) {
            // A text that fits makes the callback return false, so the controller goes back to
            // Idle and the next mouse move can ask again.
            if (m_callbacks[i](m_shownAt))
                m_state = Shown;
            else
                HideHint();
            return;
        }
    }
    // A current control that is no longer registered gets no hint.
    HideHint();
}

void THintController::HideHint()
{
    m_timer.stop();
    m_timer.setInterval(300);
    m_counter = 0;
    // The window is hidden only when it was shown; a waiting request only stops the timer.
    if (m_state == Shown)
        hide();
    m_current = nullptr;
    m_state = Idle;
}

void THintController::ActivateHint(const QRect& rect, const QString& text)
{
    // Shows the window at once; Show sets the Shown state after the callback returns true.
    m_caption = text;
    setGeometry(rect);
    show();
    update();
}

void THintController::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // Draws the caption word-wrapped inside the one-pixel border.
    painter.drawText(rect().adjusted(1, 1, -1, -1), Qt::TextWordWrap, m_caption);
}

bool THintController::CoversPointer(const QWidget* control) const
{
    return m_state == Shown && m_current == control && geometry().contains(QCursor::pos());
}

void THintController::mouseMoveEvent(QMouseEvent* event)
{
    // Appearing under a resting pointer is no move.
    if (event->globalPosition().toPoint() != m_shownAt)
        HideHint();
}

void THintController::leaveEvent(QEvent*)
{
    // The pointer went from the hint straight to somewhere else.
    HideHint();
}

THintController& HintController()
{
    // Made with new and no parent, so it is never deleted.
    static THintController* controller = new THintController;
    return *controller;
}
