/*
 * The calendar editor: a month calendar that colours each day by its day type, month and year
 * controls to move between months, twenty day-type name edits, and a popup menu that assigns a
 * type to the picked day. Two globals carry state: CalendarModified, set when a day's type may
 * have changed, and ShownMonthIndex, the month whose day types are on screen. Any move to another
 * month first goes through ConfirmMonthSave. Save defers the write to a 100 ms timer tick, which
 * writes the month and the day list and then reloads the month. SaveDayList writes the names
 * whenever a name edit is left.
 */
#include "CalendarEditor.h"

#include "CalendarGrid.h"
#include "DesignedFont.h"
#include "FileAndTextHelpers.h"
#include "FocusMark.h"
#include "LanguageTexts.h"
#include "MessageSeam.h"
#include "RunState.h"
#include "ScheduleFiles.h"
#include "TimeEdit.h"
#include "UnwritableCharacterFilter.h"

#include <clockseam.h>
#include <desktop.h>

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QValidator>

#include <algorithm>

bool CalendarModified = false;
qint32 ShownMonthIndex = 0;

namespace {

using ScheduleFiles::DayTypeNameLength;

// The designed colours of the day-type samples, day types 1..20.
const QColor DayTypeColor[21] = {
    {},
    {255, 255, 255}, {255, 0, 0}, {0, 128, 0}, {255, 255, 0}, {0, 0, 128},
    {255, 0, 255}, {0, 0, 255}, {128, 128, 128}, {0, 255, 0}, {0, 255, 255},
    {255, 0, 0}, {0, 128, 0}, {255, 255, 0}, {0, 0, 128}, {255, 0, 255},
    {0, 0, 255}, {128, 128, 128}, {0, 255, 0}, {0, 255, 255}, {128, 0, 0},
};

// Limits what the user types or pastes to a length, after the edit's own
// validator had its say; text set by code is never cut, so a longer name
// loaded or suffixed by the program stays whole and can only shrink.
class TypedLengthLimit : public QValidator {
public:
    // Takes over the validator the edit holds at construction, if any, and asks it first. m_before
    // follows every text change, from code or from the user, so it holds the text as it was before
    // the edit being checked.
    TypedLengthLimit(QLineEdit* edit, int maxLength)
        : QValidator(edit)
        , m_edit(edit)
        , m_inner(edit->validator())
        , m_maxLength(maxLength)
        , m_before(edit->text())
    {
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { m_before = text; });
    }

    State validate(QString& input, int& pos) const override
    {
        // The inner verdict stands as it is when the input is within the limit or no longer than
        // before, such as after a deletion or an equal-length replacement.
        const State inner = m_inner ? m_inner->validate(input, pos) : Acceptable;
        // Setting the text from code empties the undo history; a user's edit adds to it.
        if (!m_edit->isUndoAvailable() || inner == Invalid || input.size() <= m_maxLength
            || input.size() <= m_before.size())
            return inner;
        // Keep as much of the inserted part as fits.
        const qsizetype shortest = std::min(input.size(), m_before.size());
        // head counts the unchanged characters at the start and tail those at the end, never
        // overlapping; what lies between them is the inserted text.
        qsizetype head = 0;
        while (head < shortest && input[head] == m_before[head])
            ++head;
        qsizetype tail = 0;
        while (tail < shortest - head && input[input.size() - 1 - tail] == m_before[m_before.size() - 1 - tail])
            ++tail;
        const qsizetype inserted = input.size() - head - tail;
        // E.g. with a limit of 10, before "Pompe", and "abcdefgh" pasted at the end: head 5, tail
        // 0, inserted 8, room 10 − 5 = 5, so "Pompeabcde" is kept and the cursor goes to 10 at
        // most.
        const qsizetype room = std::max<qsizetype>(0, m_maxLength - (input.size() - inserted));
        // A full edit rejects the keystroke rather than keep none of it.
        if (room == 0)
            return Invalid;
        input.remove(head + room, inserted - room);
        pos = int(std::min<qsizetype>(pos, head + room));
        return inner;
    }

private:
    const QLineEdit* m_edit;
    const QValidator* m_inner;
    int m_maxLength;
    QString m_before;
};

// A spin edit whose text can only be stepped, never typed.
class SteppedSpinBox : public QSpinBox {
public:
    explicit SteppedSpinBox(QWidget* parent)
        : QSpinBox(parent)
    {
        lineEdit()->setReadOnly(true);
    }
};

} // namespace

// --- the window ----------------------------------------------------------------

TCalenderForm* CalenderForm = nullptr;

TCalenderForm::TCalenderForm()
    : ButtonSave(new QPushButton(this))
    , Button2(new QPushButton(this))
    , GroupBox2(new QGroupBox(this))
    , Calendar1(new Tcal(GroupBox2))
    , MonthComboBox(new QComboBox(GroupBox2))
    , RxSpinButton1(new TSpinButton(GroupBox2))
    , YearSpin(new SteppedSpinBox(GroupBox2))
    , ScrollBox1(new QScrollArea(this))
    , PopupMenu(new QMenu(this))
    , TimerSaveCal(new QTimer(this))
{
    setObjectName(QStringLiteral("CalenderForm"));
    setFont(designedFont(8));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(587, 313);

    GroupBox2->setGeometry(8, 4, 353, 270);
    MonthComboBox->setGeometry(10, 22, 150, 24);
    RxSpinButton1->setGeometry(162, 22, 16, 24);
    YearSpin->setGeometry(192, 22, 90, 24);
    YearSpin->setRange(1980, 100000);
    Calendar1->setGeometry(10, 64, 334, 188);
    Calendar1->setStartOfWeek(0);
    Calendar1->setUseCurrentDate(false);

    // One row per day type, 26 pixels apart. Row k's top is 4 + (k−1)·26, so row 20 sits at
    // 498..518 inside the content's 526-pixel height.
    auto* rows = new QWidget;
    rows->resize(190, 20 * 26 + 6);
    for (int k = 1; k <= 20; ++k) {
        const int top = 4 + (k - 1) * 26;
        Panel[k] = new QFrame(rows);
        Panel[k]->setObjectName(QStringLiteral("Panel%1").arg(k));
        Panel[k]->setGeometry(4, top, 25, 20);
        Panel[k]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        Panel[k]->setLineWidth(2);
        Panel[k]->setAutoFillBackground(true);
        QPalette sample = Panel[k]->palette();
        sample.setColor(QPalette::Window, DayTypeColor[k]);
        Panel[k]->setPalette(sample);
        Edit[k] = new QLineEdit(rows);
        Edit[k]->setObjectName(QStringLiteral("Edit%1").arg(k));
        Edit[k]->setGeometry(34, top, 150, 21);
        // A line break would add or shift lines of jour.lst.
        DropUnwritableCharacters(Edit[k]);
        Edit[k]->setValidator(new TypedLengthLimit(Edit[k], DayTypeNameLength));
        // Only edits 2..20 are watched for the focus leaving.
        if (k > 1)
            Edit[k]->installEventFilter(this);
    }
    // Day type 1, the type every day starts as when a month is loaded, keeps a fixed name on a
    // silver field.
    Edit[1]->setReadOnly(true);
    QPalette silver = Edit[1]->palette();
    silver.setColor(QPalette::Base, QColor(192, 192, 192));
    Edit[1]->setPalette(silver);
    ScrollBox1->setGeometry(368, 10, 211, 264);
    ScrollBox1->setWidget(rows);
    // The box is no stop of its own; Tab goes on to the names it holds.
    ScrollBox1->setFocusPolicy(Qt::NoFocus);

    for (int k = 1; k <= 20; ++k) {
        // Entry k assigns day type k. Its object name is N followed by k·10+1, e.g. N11, N21,
        // N201.
        N[k] = PopupMenu->addAction(QString::number(k) + u'.');
        N[k]->setObjectName(QStringLiteral("N%1").arg(k * 10 + 1));
        connect(N[k], &QAction::triggered, this, [this, k] { DayTypeItemClick(k); });
    }

    ButtonSave->setGeometry(388, 282, 92, 25);
    ButtonSave->setDefault(true);
    Button2->setGeometry(487, 282, 92, 25);
    // The default button's outline shows whatever has the focus.
    ShowFocusMark(ButtonSave);
    ShowFocusMark(Button2);
    TimerSaveCal->setInterval(100);

    // Runs before the signals below are connected, so the year it sets does not run
    // YearSpinChange.
    FormCreate();

    connect(ButtonSave, &QPushButton::clicked, this, &TCalenderForm::ButtonSaveClick);
    connect(Button2, &QPushButton::clicked, this, &TCalenderForm::Button2Click);
    connect(TimerSaveCal, &QTimer::timeout, this, &TCalenderForm::TimerSaveCalTimer);
    // The user's choice only: code that sets the index does not run it again.
    connect(MonthComboBox, &QComboBox::activated, this, &TCalenderForm::MonthComboBoxChange);
    connect(YearSpin, &QSpinBox::valueChanged, this, &TCalenderForm::YearSpinChange);
    connect(RxSpinButton1, &TSpinButton::upClick, this, &TCalenderForm::SpinButton1UpClick);
    connect(RxSpinButton1, &TSpinButton::downClick, this, &TCalenderForm::SpinButton1DownClick);
    Calendar1->OnDblClick = [this](QObject*) { Calendar1Change(); };
    Calendar1->installEventFilter(this);
}

void TCalenderForm::FormCreate()
{
    setWindowTitle(FRM_CALENDAR_TITEL);
    GroupBox2->setTitle(FRM_CALENDAR_CAPTION);
    ButtonSave->setText(FRM_CALENDAR_BTN_SAVE);
    Button2->setText(FRM_CALENDAR_BTN_CLOSE);

    Calendar1->ShowDayTypes = true;
    for (int i = 1; i <= 7; ++i) {
        QString name;
        WeekdayName(i, name);
        Calendar1->DayNames[i] = name.left(3);
    }
    for (int k = 1; k <= 20; ++k)
        Calendar1->DayTypeColors[k] = Panel[k]->palette().color(QPalette::Window);

    Today = seams::now().date();
    TodayYear = quint16(Today.year());
    TodayMonth = quint16(Today.month());
    TodayDay = quint16(Today.day());
    FillMonthList(*this);
    MonthComboBox->setCurrentIndex(TodayMonth - 1);
    ShownMonthIndex = MonthComboBox->currentIndex();
    YearSpin->setValue(TodayYear);
    UpdateCalendarCaption(*this);
}

void TCalenderForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A show from the window system, such as a restore from minimised, is spontaneous and does not
    // reload the month or the names.
    if (!event->spontaneous())
        FormShow();
}

void TCalenderForm::FormShow()
{
    if (y() < 0 || x() < 0)
        move(std::max(0, x()), std::max(0, y()));
    CalendarModified = false;
    LoadMonthDefinition(*this);
    ShowDayTypeNames(*this);
    UpdateDayTypeMenu(*this);
    for (int k = 1; k <= 20; ++k)
        Edit[k]->setReadOnly(k == 1 || ReadOnlyMode);
    ButtonSave->setVisible(!ReadOnlyMode);
}

void TCalenderForm::Button2Click()
{
    reject();
}

void TCalenderForm::ButtonSaveClick()
{
    CalendarModified = false;
    // The write runs on the timer's tick 100 ms later, with the button disabled meanwhile so that
    // it cannot start twice.
    ButtonSave->setEnabled(false);
    TimerSaveCal->start();
}

void TCalenderForm::TimerSaveCalTimer()
{
    TimerSaveCal->stop();
    repaint();
    // The month is written before the day list; SaveDayList may stop early on a duplicate name
    // without changing the month's result.
    const bool written = SaveMonthDefinition(*this);
    SaveDayList(*this);
    Delay(100);
    // A month that was not written keeps its edits on screen.
    if (written)
        LoadMonthDefinition(*this);
    else
        CalendarModified = true;
    ButtonSave->setEnabled(true);
}

void TCalenderForm::showMonth(int index)
{
    // The day is set to 1 first, a day every month has, before the month changes. The month shown
    // is then read from its file, which drops what was on screen.
    Calendar1->setDay(1);
    Calendar1->setMonth(index + 1);
    ShownMonthIndex = index;
    UpdateCalendarCaption(*this);
    LoadMonthDefinition(*this);
}

void TCalenderForm::MonthComboBoxChange()
{
    // The combo box already shows the picked month. If the shown month's save fails,
    // ConfirmMonthSave has set the combo box back and the pick is dropped.
    if (!ConfirmMonthSave(*this))
        return;
    showMonth(MonthComboBox->currentIndex());
}

void TCalenderForm::SpinButton1DownClick()
{
    if (!ConfirmMonthSave(*this))
        return;
    const int index = MonthComboBox->currentIndex();
    // Stops at January, as the up button stops at December; the year never steps with them.
    if (index <= 0)
        return;
    MonthComboBox->setCurrentIndex(index - 1);
    showMonth(index - 1);
}

void TCalenderForm::SpinButton1UpClick()
{
    if (!ConfirmMonthSave(*this))
        return;
    const int index = MonthComboBox->currentIndex();
    if (index >= 11)
        return;
    MonthComboBox->setCurrentIndex(index + 1);
    showMonth(index + 1);
}

void TCalenderForm::YearSpinChange()
{
    Calendar1->setDay(1);
    // A year the calendar refuses is reported, and the days on screen are not reloaded.
    if (!Calendar1->setYear(YearSpin->value())) {
        ShowApplicationError(Tcal::DateErrorText);
        return;
    }
    UpdateCalendarCaption(*this);
    LoadMonthDefinition(*this);
}

QPoint TCalenderForm::dayTypeMenuPoint() const
{
    // cell counts calendar cells from 1, row by row, seven per row. E.g. if WeekdayOf gives 3 for
    // the first of the month and the day is 10, cell is 12. That is column 4 and row 1, an offset
    // of (215, 42) from the calendar's top-left.
    const int cell = WeekdayOf(Calendar1->Year(), Calendar1->Month(), 1) + Calendar1->Day() - 1;
    const QPoint origin = Calendar1->mapToGlobal(Calendar1->contentsRect().topLeft());
    return origin + QPoint(43 + ((cell - 1) % 7) * 43, 21 + ((cell - 1) / 7) * 21);
}

void TCalenderForm::Calendar1Change()
{
    if (ReadOnlyMode)
        return;
    Calendar1->RepaintDays();
    PopupMenu->popup(dayTypeMenuPoint());
    // The menu opens without blocking, and the day is marked modified on opening, whether or not a
    // type is then picked.
    CalendarModified = true;
}

void TCalenderForm::DayTypeItemClick(int dayType)
{
    // DayTypes is indexed by the day of the month from 1. The change shows at once but is written
    // only by Save or ConfirmMonthSave.
    Calendar1->DayTypes[Calendar1->Day()] = dayType;
    Calendar1->RepaintDays();
}

void TCalenderForm::Edit10Exit()
{
    if (ReadOnlyMode)
        return;
    // Each name edit that is left writes the whole day list at once, apart from the month's own
    // save.
    SaveDayList(*this);
}

bool TCalenderForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Calendar1) {
        // The day-type menu opens from the keyboard as from a double-click:
        // the menu key or Shift+F10 on the focused day. The calendar has no
        // context menu of its own, so the platform's context-menu event (a
        // right-click, or the menu key again) opens nothing.
        if (event->type() == QEvent::ContextMenu)
            return true;
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
            if ((key->key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
                || (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
                Calendar1Change();
                return true;
            }
        }
        return QDialog::eventFilter(watched, event);
    }
    // Leaving a name edit for another control of this window; losing the
    // activation to another window (a message box, a menu) is no exit.
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible())
            Edit10Exit();
    }
    return QDialog::eventFilter(watched, event);
}

// --- the routines ----------------------------------------------------------------

void SaveDayList(TCalenderForm& form)
{
    for (int k = 1; k <= 20; ++k)
        DayTypeNames[k] = form.Edit[k]->text();
    // The first pair with the same non-empty name, as SameTextNotEmpty judges it, stops the save:
    // the lower-numbered name gets "~1" appended and nothing is written. E.g. "Fête" in edits 3
    // and 7 makes edit 3 read "Fête~1".
    for (int i = 1; i <= 20; ++i) {
        for (int j = 1; j <= 20; ++j) {
            if (j == i || !SameTextNotEmpty(DayTypeNames[i], DayTypeNames[j]))
                continue;
            const QString name = DayTypeNames[i];
            DayTypeNames[i] += QStringLiteral("~1");
            form.Edit[i]->setText(DayTypeNames[i]);
            form.Edit[i]->setCursorPosition(0);
            ShowTimedMessage(name + u' ' + TUSEREXIST1 + QStringLiteral(" !"));
            return;
        }
    }
    // A day list that cannot be written stops here; the month files and the menu stay as they
    // were.
    if (!writeDayList())
        return;

    // The guard restores the cursor on every exit from the block, including the break.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    {
        const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        for (int k = 1; k <= 20; ++k) {
            // Every empty name, old or new, is reset in the month files on each save; the first
            // reset that fails stops the rest.
            if (DayTypeNames[k].isEmpty() && !RemoveDayType(form, k))
                break;
        }
    }
    UpdateDayTypeMenu(form);
}

bool RemoveDayType(TCalenderForm&, int dayType)
{
    return resetDayTypeInMonths(dayType);
}

void LoadMonthDefinition(TCalenderForm& form)
{
    Tcal& calendar = *form.Calendar1;
    // Index 0 is filled too but is never copied to or from the file; the days start at index 1.
    calendar.DayTypes.fill(1);
    // A month without its file shows every day as the normal day.
    const auto repaint = qScopeGuard([&calendar] { calendar.RepaintDays(); });
    const std::optional<MonthDayTypes> dayTypes = readMonthDefinition(calendar.Year(), calendar.Month());
    if (dayTypes)
        std::copy(dayTypes->begin(), dayTypes->end(), calendar.DayTypes.begin() + 1);
}

bool SaveMonthDefinition(TCalenderForm& form)
{
    const Tcal& calendar = *form.Calendar1;
    MonthDayTypes dayTypes;
    std::copy(calendar.DayTypes.begin() + 1, calendar.DayTypes.end(), dayTypes.begin());
    return writeMonthDefinition(calendar.Year(), calendar.Month(), dayTypes);
}

bool ConfirmMonthSave(TCalenderForm& form)
{
    if (!CalendarModified)
        return true;
    // Cleared before asking, so answering No drops the edits and the move goes on.
    CalendarModified = false;
    const QString question =
        FRM_CALENDAR_BTN_SAVE + u' ' + form.MonthComboBox->itemText(ShownMonthIndex) + u'?';
    if (!AskYesNo(FRM_CALENDAR_BTN_SAVE, question))
        return true;
    // The combo box may already show the newly picked month; both it and the calendar are set back
    // to the shown month before the save.
    form.Calendar1->setMonth(ShownMonthIndex + 1);
    form.MonthComboBox->setCurrentIndex(ShownMonthIndex);
    SaveDayList(form);
    if (SaveMonthDefinition(form))
        return true;
    // A failed month write keeps the edits marked and stops the move.
    CalendarModified = true;
    return false;
}

void UpdateCalendarCaption(TCalenderForm& form)
{
    form.GroupBox2->setTitle(FRM_CALENDAR_CAPTION + QStringLiteral(": ") + form.MonthComboBox->currentText()
                             + u' ' + QString::number(form.YearSpin->value()));
}

void UpdateDayTypeMenu(TCalenderForm& form)
{
    for (int k = 1; k <= 20; ++k) {
        const QString& name = DayTypeNames[k];
        // An empty name, or one starting with "#", hides its menu entry; a hidden entry keeps its
        // last text.
        const bool used = !name.isEmpty() && !name.startsWith(u'#');
        if (used)
            form.N[k]->setText(name);
        form.N[k]->setVisible(used);
    }
}

void ShowDayTypeNames(TCalenderForm& form)
{
    for (int k = 1; k <= 20; ++k) {
        form.Edit[k]->setText(DayTypeNames[k]);
        // A name longer than the edit shows its start.
        form.Edit[k]->setCursorPosition(0);
    }
}

void FillMonthList(TCalenderForm& form)
{
    form.MonthComboBox->clear();
    // Index i is month i + 1, as showMonth and FormCreate use it.
    form.MonthComboBox->addItems({MONTH_JAN, MONTH_FEB, MONTH_MAR, MONTH_APR, MONTH_MAI, MONTH_JUN,
                                  MONTH_JUL, MONTH_AUG, MONTH_SEP, MONTH_OCT, MONTH_NOV, MONTH_DEC});
}
