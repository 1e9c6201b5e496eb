/*
 * Provides a time edit that holds an "HH:MM" text with one pair of spin buttons for the hours and
 * one for the minutes. The text is the only store of the value: each setter reads the other part
 * back from the text, wraps the new part into its range and writes both parts again. Typed keys
 * are filtered character by character. The two buttons sit at the right edge and are placed again
 * on every resize and show.
 */
#include "TimeEdit.h"

#include "MessageBeep.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QToolButton>

namespace {

constexpr int SpinButtonWidth = 15;
constexpr int SpinButtonHeight = 17;
constexpr int BorderHeight = 1;   // the platform's SM_CYBORDER

QString twoDigits(int value)
{
    // Pads single digits, so 7 becomes "07".
    return (value < 10 ? QStringLiteral("0") : QString()) + QString::number(value);
}

// The bounds rule of both parts: one correction by the width of the range,
// none at all when the range is a single value.
int wrapped(int value, int minimum, int maximum)
{
    // Minutes in 0..59: 65 becomes 5 and -5 becomes 55.
    if (minimum == maximum)
        return value;
    const int width = maximum - minimum + 1;
    if (value < minimum)
        return value + width;
    if (value > maximum)
        return value - width;
    return value;
}

// The character a key press would type, 0 for keys that type nothing (Delete,
// arrows, function keys): only those reach the character test.
QChar typedChar(const QKeyEvent* event)
{
    const QString text = event->text();
    // Some platforms give Delete as the DEL character, 0x7F, which must not count as typed.
    if (text.size() != 1 || event->key() == Qt::Key_Delete || text.at(0).unicode() == 0x7F)
        return QChar();
    return text.at(0);
}

} // namespace

TSpinButton::TSpinButton(QWidget* parent)
    : QWidget(parent)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
{
    for (QToolButton* button : {m_up, m_down}) {
        // Holding a button repeats its click; NoFocus keeps the keyboard focus on the time edit.
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(false);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    connect(m_up, &QToolButton::clicked, this, &TSpinButton::upClick);
    connect(m_down, &QToolButton::clicked, this, &TSpinButton::downClick);
    setCursor(Qt::ArrowCursor);
}

void TSpinButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The lower button takes the odd pixel: a height of 17 gives 8 for up and 9 for down.
    const int upper = height() / 2;
    m_up->setGeometry(0, 0, width(), upper);
    m_down->setGeometry(0, upper, width(), height() - upper);
}

TTimeEdit::TTimeEdit(QWidget* parent)
    : QLineEdit(parent)
    , m_hourButton(new TSpinButton(this))
    , m_minuteButton(new TSpinButton(this))
{
    for (TSpinButton* button : {m_hourButton, m_minuteButton}) {
        button->resize(SpinButtonWidth, SpinButtonHeight);
        // Focus aimed at a spin button goes to the edit instead.
        button->setFocusProxy(this);
    }
    connect(m_hourButton, &TSpinButton::upClick, this, [this] { UpClickHour(); });
    connect(m_hourButton, &TSpinButton::downClick, this, [this] { DownClickHour(); });
    connect(m_minuteButton, &TSpinButton::upClick, this, [this] { UpClickMin(); });
    connect(m_minuteButton, &TSpinButton::downClick, this, [this] { DownClickMin(); });
    // Both parts are read from the text, so it has to hold a valid time from the start.
    setText(QStringLiteral("00:00"));
    applyEditable();
}

TTimeEdit::~TTimeEdit() = default;

int TTimeEdit::CheckValueHour(int value) const
{
    return wrapped(value, m_minValueHour, m_maxValueHour);
}

int TTimeEdit::CheckValueMin(int value) const
{
    return wrapped(value, m_minValueMin, m_maxValueMin);
}

int TTimeEdit::ValueHour() const
{
    bool ok = false;
    // The hours are characters 0-1 and the minutes characters 3-4. A part that does not parse
    // reads as its minimum.
    const int value = text().mid(0, 2).toInt(&ok);
    return ok ? value : m_minValueHour;
}

int TTimeEdit::ValueMin() const
{
    bool ok = false;
    const int value = text().mid(3, 2).toInt(&ok);
    return ok ? value : m_minValueMin;
}

void TTimeEdit::setValueHour(int value)
{
    // Only the changed part is wrapped; the other is written back as read.
    setParts(CheckValueHour(value), ValueMin());
}

void TTimeEdit::setValueMin(int value)
{
    setParts(ValueHour(), CheckValueMin(value));
}

void TTimeEdit::setParts(int hour, int minute)
{
    setText(twoDigits(hour) + QLatin1Char(':') + twoDigits(minute));
}

void TTimeEdit::setEditorEnabled(bool value)
{
    m_editorEnabled = value;
    applyEditable();
}

void TTimeEdit::setReadOnlyTime(bool value)
{
    m_readOnly = value;
    applyEditable();
}

// The line edit's own read-only state shuts every editing road at once (keys,
// undo, cut, paste, drop, context menu); the value setters still write.
void TTimeEdit::applyEditable()
{
    setReadOnly(m_readOnly || !m_editorEnabled);
}

bool TTimeEdit::IsValidTimeChar(QChar key) const
{
    const char16_t code = key.unicode();
    const QString decimal = QLocale().decimalPoint();
    // Signs, digits, the locale's decimal point and control characters other than CR pass.
    bool valid = key == QLatin1Char('+') || key == QLatin1Char('-')
        || (key >= QLatin1Char('0') && key <= QLatin1Char('9'))
        || (decimal.size() == 1 && key == decimal.at(0))
        || (code < 0x20 && code != 13);
    // With the editor disabled, only control characters other than backspace stay valid.
    if (valid && !m_editorEnabled && (code >= 0x20 || code == 8 || code == 46))
        valid = false;
    return valid;
}

void TTimeEdit::UpClickHour()
{
    // Only ReadOnlyTime blocks stepping; with the editor merely disabled, the buttons and arrow
    // keys still change the value.
    if (m_readOnly)
        controls::MessageBeep();
    else
        setValueHour(ValueHour() + m_incrementHour);
}

void TTimeEdit::DownClickHour()
{
    if (m_readOnly)
        controls::MessageBeep();
    else
        setValueHour(ValueHour() - m_incrementHour);
}

void TTimeEdit::UpClickMin()
{
    if (m_readOnly)
        controls::MessageBeep();
    else
        setValueMin(ValueMin() + m_incrementMin);
}

void TTimeEdit::DownClickMin()
{
    if (m_readOnly)
        controls::MessageBeep();
    else
        setValueMin(ValueMin() - m_incrementMin);
}

void TTimeEdit::keyPressEvent(QKeyEvent* event)
{
    // Arrow keys step the hours and type no character, so they go on to the base handler as well.
    if (event->key() == Qt::Key_Up)
        UpClickHour();
    else if (event->key() == Qt::Key_Down)
        DownClickHour();
    const QChar key = typedChar(event);
    if (!key.isNull() && !IsValidTimeChar(key)) {
        // A rejected character is consumed here and never reaches the text.
        event->accept();
        controls::MessageBeep();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

int TTimeEdit::minimumTimeHeight() const
{
    const int fontHeight = fontMetrics().height();
    const int systemHeight = QFontMetrics(QApplication::font()).height();
    // A font height of 16 with a system height of 13 gives 16 + 3 + 4 + 2 = 25.
    return fontHeight + std::min(systemHeight, fontHeight) / 4 + 4 * BorderHeight + 2;
}

void TTimeEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    const int minimum = minimumTimeHeight();
    // The nested resize sends another event, but that one already has the minimum height, so it
    // stops there.
    if (height() < minimum)
        resize(width(), minimum);
    // A resize made while the edit is hidden or being shown may never come
    // back as an event of its own: the buttons follow the size at hand.
    placeButtons();
}

void TTimeEdit::showEvent(QShowEvent* event)
{
    QLineEdit::showEvent(event);
    placeButtons();
}

void TTimeEdit::placeButtons()
{
    const int hourWidth = m_hourButton->width();
    const int minuteWidth = m_minuteButton->width();
    // The buttons stand side by side 5 pixels from the right edge: with a width of 100 and buttons
    // 15 wide, the hour button starts at 65 and the minute button at 80.
    m_hourButton->setGeometry(width() - hourWidth - minuteWidth - 5, 0, hourWidth, height() - 5);
    m_minuteButton->setGeometry(width() - minuteWidth - 5, 0, minuteWidth, height() - 5);
    // The text stops short of the buttons.
    setTextMargins(0, 0, hourWidth + minuteWidth + 2, 0);
}

void TTimeEdit::focusInEvent(QFocusEvent* event)
{
    // A left click is placing the caret itself, so select-all is skipped then.
    if (m_autoSelect && !(QApplication::mouseButtons() & Qt::LeftButton))
        selectAll();
    QLineEdit::focusInEvent(event);
}

void TTimeEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // An hour typed out of range is wrapped on leaving: 25 with 0..23 becomes 1.
    const int hour = ValueHour();
    if (CheckValueHour(hour) != hour)
        setValueHour(hour);
}
