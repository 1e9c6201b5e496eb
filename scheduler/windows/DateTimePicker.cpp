/*
 * Builds the date and time picker dialog and reads short dates. The dialog has a time edit with
 * seconds above a month calendar drawn flat in the button face colour, plus OK and Cancel buttons
 * that accept or reject it. The constructor sets a fixed layout, then calls FormCreate to load the
 * clock's date and time and the language captions. ReadShortDate reads the system short date
 * format and moves a two-digit year into a hundred-year window around the clock's year.
 */
#include "DateTimePicker.h"

#include "DesignedFont.h"
#include "FocusMark.h"
#include "LanguageTexts.h"
#include "RunState.h"
#include "TypedEdit.h"

#include <clockseam.h>
#include <localeseam.h>

#include <QCalendarWidget>
#include <QPushButton>
#include <QTextCharFormat>

TDateTimePickForm* DateTimePickForm = nullptr;

TDateTimePickForm::TDateTimePickForm()
    : MonthCalendar1(new QCalendarWidget(this))
    , Button1(new QPushButton(this))
    , Button2(new QPushButton(this))
    , DateTimePicker1(new TEditN(this))
{
    setObjectName(QStringLiteral("DateTimePickForm"));
    setFont(designedFont(8.25));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(213, 220);

    MonthCalendar1->setGeometry(4, 29, 210, 154);
    MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    MonthCalendar1->setGridVisible(false);
    MonthCalendar1->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    // No mark on today nor on weekends; background, title and month in the button face.
    MonthCalendar1->setDateTextFormat(QDate(), QTextCharFormat());
    QTextCharFormat weekday;
    weekday.setForeground(palette().color(QPalette::Text));
    // Saturday and Sunday take the plain text colour instead of the calendar's own weekend colour.
    for (Qt::DayOfWeek day : {Qt::Saturday, Qt::Sunday})
        MonthCalendar1->setWeekdayTextFormat(day, weekday);
    QPalette face = MonthCalendar1->palette();
    const QColor buttonFace = face.color(QPalette::Button);
    face.setColor(QPalette::Base, buttonFace);
    face.setColor(QPalette::Window, buttonFace);
    face.setColor(QPalette::AlternateBase, buttonFace);
    MonthCalendar1->setPalette(face);
    // The title bar is found by the calendar's internal child name; when it is not found, the
    // title keeps its default colours.
    if (auto* title = MonthCalendar1->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"))) {
        QPalette bar = title->palette();
        bar.setColor(QPalette::Highlight, buttonFace);
        bar.setColor(QPalette::HighlightedText, face.color(QPalette::ButtonText));
        title->setPalette(bar);
    }

    Button1->setGeometry(86, 195, 60, 20);
    Button1->setDefault(true);
    ShowFocusMark(Button1);
    Button2->setGeometry(148, 195, 60, 20);
    // The dialog only closes; the caller reads the chosen date and time from MonthCalendar1 and
    // DateTimePicker1.
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    DateTimePicker1->setGeometry(9, 5, 197, 21);
    DateTimePicker1->setEditType(etTime);
    DateTimePicker1->setTimeSeconds(true);
    DateTimePicker1->setEditKeyByTab(QChar(13));
    DateTimePicker1->setColor(palette().color(QPalette::Base));
    DateTimePicker1->setFontColor(Qt::blue);
    DateTimePicker1->setText(QStringLiteral("00:00:00"));

    FormCreate();
}

void TDateTimePickForm::FormCreate()
{
    // Runs once, from the constructor, so the clock values are those of start-up; later openings
    // show whatever the widgets last held.
    MonthCalendar1->setSelectedDate(seams::now().date());
    DateTimePicker1->setText(NowTimeText());
    setWindowTitle(FRM_DATETIME);
    Button1->setText(FRM_BTN_OK);
    Button2->setText(FRM_BTN_CANCEL);
}

QDate ReadShortDate(const QString& text)
{
    QDate date = seams::parseShortDate(text);
    const QString format = seams::shortDateFormat();
    // Returns the date as read when it is invalid, when the format has no "yy", or when it already
    // uses a four-digit "yyyy".
    if (!date.isValid() || !format.contains(QLatin1String("yy")) || format.contains(QLatin1String("yyyy")))
        return date;
    const int first = seams::now().date().year() - 50;
    // The double modulo keeps the offset in 0..99 even when the parsed year is before first. With
    // a clock year of 2024, first is 1974: a year read as 1930 gives (−44 % 100 + 100) % 100 = 56,
    // so 2030; a year of 2080 gives 6, so 1980.
    const int year = first + ((date.year() - first) % 100 + 100) % 100;
    // addYears keeps the month and day; if 29 February lands in a year that is not a leap year, it
    // becomes 28 February.
    return date.addYears(year - date.year());
}
