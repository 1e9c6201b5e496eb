/*
 * Drives the calendar editor window on a scheduler folder and checks what it shows, the files it
 * writes and the log lines it adds. A fresh form is made for each test. open() loads the day list,
 * shows the window and waits until it is active. Helpers rename a day type through its edit, give
 * a day a type through the double-click menu, step the month and save while a timer moves the
 * fixture clock. Names live in jour.lst and month definitions in year_month.def files under
 * Plant/Kalvo, written and compared as CR LF lines through crlf. Message boxes are recorded in the
 * fixture's boxes unless a test installs real ones.
 */
#include "CalendarEditor.h"
#include "MainWindow.h"
#include "SchedulerFolderFixture.h"
#include "text_helpers.h"

#include "CalendarGrid.h"
#include "DialogSeam.h"
#include "MessageBox.h"
#include "modal_driver.h"
#include "LanguageTexts.h"
#include "TimeEdit.h"

#include <QApplication>
#include <application.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {


// Builds one line per integer, as a month definition holds one day type per line.
QStringList numbers(std::initializer_list<int> values)
{
    QStringList lines;
    for (int v : values)
        lines.append(QString::number(v));
    return lines;
}

QStringList repeated(const QString& line, int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(line);
    return lines;
}

// The day list with names for day types 2..8 and the rest unnamed.
const QStringList DayList = {"Ferie", "Noel", "Paques", "Pont", "Greve", "Inventaire", "Fete",
                             "", "", "", "", "", "", "", "", "", "", "", ""};

// The calendar editor on a scheduler folder; "today" is 3 July 2026.
class CalendarEditor : public SchedulerFolderFixture {
protected:
    void SetUp() override
    {
        SchedulerFolderFixture::SetUp();
        SetDefaultTexts();
        // A new form for each test, created after the texts are reset so it takes the default
        // captions.
        form = std::make_unique<TCalenderForm>();
    }
    void TearDown() override
    {
        // The form goes before the fixture's teardown so it never outlives the folder and settings
        // it was made on.
        form.reset();
        SchedulerFolderFixture::TearDown();
    }

    void open()
    {
        // The day list is loaded before show so the names and menu items are filled when the
        // window appears.
        LoadDayList();
        form->show();
        form->activateWindow();
        // Waiting for activation makes sure the key and mouse events that follow reach the editor.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    QString kalvo(const QString& name) const { return QStringLiteral("Plant/Kalvo/") + name; }
    QByteArray file(const QString& name) const { return readBytes(kalvo(name)); }
    void putFile(const QString& name, const QStringList& lines) { writeBytes(kalvo(name), crlf(lines)); }

    QStringList logLines() const
    {
        // The current day's log file, read as Latin-1 bytes.
        const QByteArray bytes = readBytes(QStringLiteral("Vexora/data/3_7_2026_KalvoLog.txt"));
        QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
        // The last CR LF leaves an empty element after the split, which is dropped.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        for (QString& line : lines)
            line = line.mid(21);   // without "03/07/2026 09:05:07: "
        return lines;
    }

    // Types into a name edit and leaves it for the next control, as Tab does.
    void rename(int dayType, const QString& name)
    {
        QLineEdit* edit = form->Edit[dayType];
        // Selecting everything and pressing Delete also lets an empty name be typed. The Tab that
        // leaves the edit is what makes the editor take the name and save the day list, as the
        // file checks after rename show.
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, name);
        QTest::keyClick(edit, Qt::Key_Tab);
    }

    void doubleClickDay(int day)
    {
        Tcal* cal = form->Calendar1;
        // Row 0 holds the weekday names, so only rows 1 to 6 are searched for the cell that shows
        // the day number.
        for (int row = 1; row < 7; ++row) {
            for (int col = 0; col < 7; ++col) {
                if (cal->CellText(col, row) == QString::number(day)) {
                    const QPoint at = cal->CellRect(col, row).center();
                    // A single click first selects the cell; the double click then opens the
                    // day-type menu there.
                    QTest::mouseClick(cal, Qt::LeftButton, {}, at);
                    QTest::mouseDClick(cal, Qt::LeftButton, {}, at);
                    return;
                }
            }
        }
        // A day not found in the grid fails the test instead of clicking nowhere.
        ADD_FAILURE() << "no cell for day " << day;
    }

    // A double click on the day and the menu's item for the day type.
    void giveDayType(int day, int dayType)
    {
        doubleClickDay(day);
        // A failed ASSERT here ends only this helper; the test goes on with a failure already
        // recorded.
        ASSERT_TRUE(form->PopupMenu->isVisible());
        QTest::mouseClick(form->PopupMenu, Qt::LeftButton, {},
                          form->PopupMenu->actionGeometry(form->N[dayType]).center());
        EXPECT_FALSE(form->PopupMenu->isVisible());
    }

    // Save, then the timer's step with its wait: the clock moves on while the
    // message loop runs.
    void save(const std::function<void()>& press = {})
    {
        QTimer ticker;
        // Each one-millisecond tick moves the fixture clock on by 20, so the wait inside the save
        // ends while the message loop runs.
        QObject::connect(&ticker, &QTimer::timeout, [this] { clock.advance(20); });
        ticker.start(1);
        if (press)
            press();
        else
            QTest::mouseClick(form->ButtonSave, Qt::LeftButton);
        // The button is disabled while the save step runs; its return to enabled, within 5000 ms,
        // marks the end of the save.
        EXPECT_FALSE(form->ButtonSave->isEnabled());
        EXPECT_TRUE(QTest::qWaitFor([this] { return form->ButtonSave->isEnabled(); }, 5000));
        // The clock is set back to the fixed time, so the next save starts from the same moment
        // and logs go to the same file.
        clock.setNow(QDateTime(QDate(2026, 7, 3), QTime(9, 5, 7)));
    }

    void stepMonth(bool up)
    {
        QToolButton* button = up ? RxSpinButton()->upButton() : RxSpinButton()->downButton();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    TSpinButton* RxSpinButton() const { return form->RxSpinButton1; }

    std::unique_ptr<TCalenderForm> form;
};

TEST_F(CalendarEditor, OpensOnTodaysMonthWithTheNamesAndColoursOfTheDayTypes)
{
    // DayList line i names day type i+2, so "Noel" is type 3, and Edit[k] and N[k] belong to day
    // type k.
    putFile(QStringLiteral("jour.lst"), DayList);
    // A definition with four lines: days 1 to 4 get types 2, 3, 1 and 21, and later days, which
    // have no line, show type 1.
    putFile(QStringLiteral("2026_7.def"), numbers({2, 3, 1, 21}));
    open();
    EXPECT_EQ(form->windowTitle(), FRM_CALENDAR_TITEL);
    EXPECT_EQ(form->GroupBox2->title(), FRM_CALENDAR_CAPTION + QStringLiteral(": Juillet 2026"));
    EXPECT_EQ(form->MonthComboBox->count(), 12);
    // The month index counts from 0, so 6 is July.
    EXPECT_EQ(form->MonthComboBox->currentIndex(), 6);
    EXPECT_EQ(ShownMonthIndex, 6);
    EXPECT_EQ(form->YearSpin->value(), 2026);
    EXPECT_EQ(form->Calendar1->date(), QDate(2026, 7, 3));
    EXPECT_EQ(form->Calendar1->CellText(0, 0), QStringLiteral("Dim"));
    EXPECT_EQ(form->Calendar1->CellText(6, 0), QStringLiteral("Sam"));
    // Day type 1 is named by the fixed language text and cannot be edited.
    EXPECT_EQ(form->Edit[1]->text(), FRM_CALENDAR_DAYTYPE);
    EXPECT_TRUE(form->Edit[1]->isReadOnly());
    EXPECT_EQ(form->Edit[3]->text(), QStringLiteral("Noel"));
    EXPECT_EQ(form->Edit[12]->text(), QString());
    EXPECT_EQ(form->Calendar1->DayTypes[1], 2);
    EXPECT_EQ(form->Calendar1->DayTypes[4], 21);
    // Day 5 has no line in the file and so gets type 1.
    EXPECT_EQ(form->Calendar1->DayTypes[5], 1);
    EXPECT_EQ(form->Calendar1->cellColors(3, 1).brush, QColor(255, 0, 0));   // 1 July: type 2
    EXPECT_EQ(form->Calendar1->DayTypeColors[20], QColor(128, 0, 0));
    EXPECT_EQ(form->Panel[5]->palette().color(QPalette::Window), QColor(0, 0, 128));
    // The menu lists the day types in use under their names.
    EXPECT_TRUE(form->N[1]->isVisible());
    EXPECT_EQ(form->N[3]->text(), QStringLiteral("Noel"));
    EXPECT_TRUE(form->N[8]->isVisible());
    // Type 9 has an empty name in the day list, so its menu item is hidden.
    EXPECT_FALSE(form->N[9]->isVisible());
    EXPECT_EQ(form->N[20]->objectName(), QStringLiteral("N201"));
}

// The button with the focus shows a dotted frame, also the Save button the
// window opens on (its default-button outline shows whatever has the focus);
// the box that holds the names is no stop of its own: Tab goes from the year
// to the first name.
TEST_F(CalendarEditor, TheFocusShowsOnTheButtonsAndTabGoesFromTheYearToTheNames)
{
    open();
    ASSERT_EQ(QApplication::focusWidget(), form->ButtonSave);
    // Dark dots across the top of the face, where the face is light.
    const auto dots = [](QPushButton* button) {
        const QImage face = button->grab().toImage();
        int dark = 0;
        // The row four pixels from the top is scanned, eight pixels in from each side, counting
        // pixels darker than gray 100. More than ten of them means the dotted focus frame is
        // drawn.
        for (int x = 8; x < face.width() - 8; ++x)
            dark += qGray(face.pixel(x, 4)) < 100;
        return dark;
    };
    EXPECT_GT(dots(form->ButtonSave), 10);
    EXPECT_EQ(dots(form->Button2), 0);
    QTest::keyClick(form->ButtonSave, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->Button2);
    EXPECT_EQ(dots(form->ButtonSave), 0);
    EXPECT_GT(dots(form->Button2), 10);

    form->YearSpin->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Tab goes straight from the year to Edit[1], even though that edit is read-only.
    EXPECT_EQ(QApplication::focusWidget(), form->Edit[1]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), form->YearSpin);
}

TEST_F(CalendarEditor, ClearingANameResetsItsDayTypeInEveryMonthDefinition)
{
    putFile(QStringLiteral("jour.lst"), DayList);
    putFile(QStringLiteral("2026_7.def"), numbers({1, 7, 3, 7}));
    // " 7" and "7x" are read as type 7, and the rewrite below stores plain numbers, while the "2"
    // between them stays.
    putFile(QStringLiteral("2025_12.def"), {" 7", "2", "7x"});
    // This file holds no type 7 and is left byte for byte, leading space included.
    putFile(QStringLiteral("2026_1.def"), {" 2", "3"});
    open();
    rename(7, QString());
    QStringList expected = DayList;
    expected[5].clear();
    EXPECT_EQ(file(QStringLiteral("jour.lst")), crlf(expected));
    EXPECT_EQ(file(QStringLiteral("2026_7.def")), crlf(numbers({1, 1, 3, 1})));
    EXPECT_EQ(file(QStringLiteral("2025_12.def")), crlf(numbers({1, 2, 1})));
    EXPECT_EQ(file(QStringLiteral("2026_1.def")), crlf({" 2", "3"}));
    const QStringList log = logLines();
    // One header line, one line per day type 1 to 20, and one line for each of the four removed
    // entries.
    ASSERT_EQ(log.size(), 1 + 20 + 4);
    EXPECT_EQ(log[0], QStringLiteral("Save day list:"));
    EXPECT_EQ(log[1], QStringLiteral("   ") + FRM_CALENDAR_DAYTYPE);
    EXPECT_EQ(log[2], QStringLiteral("   Ferie"));
    // Type 7's line, now blank, keeps its indent.
    EXPECT_EQ(log[7], QStringLiteral("   "));
    QStringList removals = log.mid(21);
    // Sorted because the test fixes no order for the files being visited.
    removals.sort();
    EXPECT_EQ(removals, (QStringList{
                            "deleting calendar entry: 2025_12.def day: #1 (special day:7 does not exist anymore).",
                            "deleting calendar entry: 2025_12.def day: #3 (special day:7 does not exist anymore).",
                            "deleting calendar entry: 2026_7.def day: #2 (special day:7 does not exist anymore).",
                            "deleting calendar entry: 2026_7.def day: #4 (special day:7 does not exist anymore).",
                        }));
    // The menu item of the emptied type hides, while type 6, still named, keeps its item.
    EXPECT_FALSE(form->N[7]->isVisible());
    EXPECT_TRUE(form->N[6]->isVisible());
}

TEST_F(CalendarEditor, AnEqualNameGetsASuffixAndNothingIsWritten)
{
    QStringList names = DayList;
    names[1] = QStringLiteral("Toussaint");
    // The clash below is with this lower-case name, so equal names are found without regard to
    // case.
    names[7] = QStringLiteral("noel");   // day type 9
    putFile(QStringLiteral("jour.lst"), names);
    open();
    rename(5, QStringLiteral("Noel"));
    // The typed name gets "~1", while the existing name is left alone.
    EXPECT_EQ(form->Edit[5]->text(), QStringLiteral("Noel~1"));
    EXPECT_EQ(form->Edit[9]->text(), QStringLiteral("noel"));
    ASSERT_EQ(boxes.asked.size(), 1u);
    // The box uses the typed name and stays up to 60 seconds.
    EXPECT_EQ(boxes.asked[0].message, QStringLiteral("Noel ") + TUSEREXIST1 + QStringLiteral(" !"));
    EXPECT_EQ(boxes.asked[0].seconds, 60);
    // Nothing is written and nothing is logged, so the rename with a suffix is not saved.
    EXPECT_EQ(file(QStringLiteral("jour.lst")), crlf(names));
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(CalendarEditor, NamesAreTypedUpTo28CharactersAndWrittenCutTo28)
{
    const QString name27 = QStringLiteral("Fermeture annuelle de l'usi");
    ASSERT_EQ(name27.size(), 27);
    QStringList names = DayList;
    names[1] = name27;   // day type 3
    names[2] = name27;   // day type 4
    putFile(QStringLiteral("jour.lst"), names);
    open();
    // Typing stops after 28 of the 30 characters.
    rename(10, QStringLiteral("abcdefghijklmnopqrstuvwxyz0123"));
    EXPECT_EQ(form->Edit[10]->text(), QStringLiteral("abcdefghijklmnopqrstuvwxyz01"));
    // Of the two equal 27-character names loaded, type 3 gets the suffix and becomes 29 characters
    // long.
    ASSERT_EQ(form->Edit[3]->text(), name27 + QStringLiteral("~1"));
    // The 29 characters set by the program stay; typing cannot add to them.
    form->Edit[3]->setFocus();
    form->Edit[3]->end(false);
    QTest::keyClicks(form->Edit[3], QStringLiteral("z"));
    EXPECT_EQ(form->Edit[3]->text(), name27 + QStringLiteral("~1"));
    rename(4, QStringLiteral("Autre"));
    // On writing, the 29-character name is cut to 28, which keeps only the "~" of the suffix.
    names[1] = name27 + u'~';
    names[2] = QStringLiteral("Autre");
    names[8] = QStringLiteral("abcdefghijklmnopqrstuvwxyz01");
    EXPECT_EQ(file(QStringLiteral("jour.lst")), crlf(names));
    // The log shows the name as it was written, cut to 28 characters.
    EXPECT_TRUE(logLines().contains(QStringLiteral("   ") + name27 + u'~'));
}

TEST_F(CalendarEditor, LongDayTypeNamesShowTheirStart)
{
    QStringList names = DayList;
    // Twenty-eight characters for type 2, too wide for its edit.
    names[0] = QStringLiteral("Debut") + QString(23, u'W');
    putFile(QStringLiteral("jour.lst"), names);
    open();
    form->ButtonSave->setFocus();   // no text cursor in the pictures
    QLineEdit* edit = form->Edit[2];
    ASSERT_GT(edit->fontMetrics().horizontalAdvance(edit->text()), edit->width());
    // What is shown is the name from its first letter.
    const QImage shown = edit->grab().toImage();
    // Setting the text again with the cursor at 0 gives the view of the start; the cursor at the
    // end gives a different picture.
    edit->setText(edit->text());
    edit->setCursorPosition(0);
    EXPECT_EQ(shown, edit->grab().toImage());
    edit->end(false);
    EXPECT_NE(shown, edit->grab().toImage());
}

TEST_F(CalendarEditor, PastedTabsAndLineBreaksAreDroppedAndLongPastesCut)
{
    putFile(QStringLiteral("jour.lst"), DayList);
    open();
    const struct {
        int dayType;
        QString pasted;
        QString name;
    } cases[] = {
        {9, QStringLiteral("Jour\tde\r\nfete\n"), QStringLiteral("Jourdefete")},
        {10, QString(40, u'z'), QString(28, u'z')},
        {11, QStringLiteral("\t\r\n"), QString()},
        {12, QString::fromUtf8("Ω\u0096€é😀?"), QString::fromUtf8("€é?")},
    };
    for (const auto& c : cases) {
        QLineEdit* edit = form->Edit[c.dayType];
        edit->setFocus(Qt::TabFocusReason);
        QGuiApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), c.name) << c.dayType;
        // Tab leaves the edit so that each pasted name is saved before the next case.
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    QStringList expected = DayList;
    expected[7] = QStringLiteral("Jourdefete");
    expected[8] = QString(28, u'z');
    expected[10] = QString::fromUtf8("€é?");
    EXPECT_EQ(file(QStringLiteral("jour.lst")), crlf(expected));
}

TEST_F(CalendarEditor, SaveWritesTheMonthThenTheDayListAndShowsTheReloadedMonth)
{
    putFile(QStringLiteral("jour.lst"), DayList);
    open();
    giveDayType(14, 2);
    giveDayType(15, 8);
    EXPECT_TRUE(CalendarModified);
    // Day type 8 loses its name before the save: the reload shows day 15 as a normal day.
    form->Edit[8]->setText(QString());
    save();
    EXPECT_FALSE(CalendarModified);
    QStringList july = repeated(QStringLiteral("1"), 31);
    july[13] = QStringLiteral("2");
    // The month is written first with day 15 as type 8. The day-list save then removes type 8 from
    // it, so the file holds 1 for that day.
    EXPECT_EQ(file(QStringLiteral("2026_7.def")), crlf(july));
    EXPECT_EQ(form->Calendar1->DayTypes[14], 2);
    EXPECT_EQ(form->Calendar1->DayTypes[15], 1);
    const QStringList log = logLines();
    ASSERT_GE(log.size(), 3);
    EXPECT_EQ(log[0], QStringLiteral("Save month definition: 7/2026"));
    EXPECT_EQ(log[1], QStringLiteral("Save day list:"));
    // The removal comes last in the log, after the month and day-list entries.
    EXPECT_EQ(log.last(), QStringLiteral("deleting calendar entry: 2026_7.def day: #15 (special day:8 does not exist anymore)."));
}

TEST_F(CalendarEditor, FebruaryIsWrittenWith28Or29Lines)
{
    const struct {
        int year;
        int lines;
    } cases[] = {{2028, 29}, {2027, 28}, {2100, 28}, {2400, 29}};
    open();
    // Five steps down go from July to February.
    for (int i = 0; i < 5; ++i)
        stepMonth(false);
    ASSERT_EQ(form->Calendar1->Month(), 2);
    for (const auto& c : cases) {
        form->YearSpin->setValue(c.year);
        ASSERT_EQ(form->Calendar1->Year(), c.year);
        save();
        const QString name = QStringLiteral("%1_2.def").arg(c.year);
        // Each save writes one line per day of February, with type 1 for each day.
        EXPECT_EQ(file(name), crlf(repeated(QStringLiteral("1"), c.lines))) << c.year;
    }
}

TEST_F(CalendarEditor, TheArrowsStopAtDecemberAndJanuaryAndKeepTheYear)
{
    open();
    // Seven steps up from July go past December, where the arrows stop with the year unchanged.
    for (int i = 0; i < 7; ++i)
        stepMonth(true);
    EXPECT_EQ(form->MonthComboBox->currentIndex(), 11);
    EXPECT_EQ(form->Calendar1->date(), QDate(2026, 12, 1));
    EXPECT_EQ(form->GroupBox2->title(), FRM_CALENDAR_CAPTION + QStringLiteral(": ") + MONTH_DEC
                                            + QStringLiteral(" 2026"));
    // Fourteen steps down go past January, where the arrows also stop.
    for (int i = 0; i < 14; ++i)
        stepMonth(false);
    EXPECT_EQ(form->MonthComboBox->currentIndex(), 0);
    EXPECT_EQ(ShownMonthIndex, 0);
    EXPECT_EQ(form->Calendar1->date(), QDate(2026, 1, 1));
    EXPECT_EQ(form->YearSpin->value(), 2026);
}

TEST_F(CalendarEditor, AMonthChangeOffersToSaveTheMonthShown)
{
    putFile(QStringLiteral("jour.lst"), DayList);
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        QFile::remove(disk(kalvo(QStringLiteral("2026_7.def"))));
        // A fresh form and a deleted definition for each answer, so the second pass does not see
        // the first pass's file.
        form = std::make_unique<TCalenderForm>();
        open();
        giveDayType(10, 3);
        boxes.asked.clear();
        boxes.yesNoAnswers = {yes};
        form->MonthComboBox->setFocus();
        QTest::keyClick(form->MonthComboBox, Qt::Key_Down);   // the user picks August
        ASSERT_EQ(boxes.asked.size(), 1u);
        EXPECT_EQ(boxes.asked[0].caption, FRM_CALENDAR_BTN_SAVE);
        // The question names the month being left.
        EXPECT_EQ(boxes.asked[0].message, FRM_CALENDAR_BTN_SAVE + QStringLiteral(" Juillet?"));
        // In both cases the change no longer counts as unsaved.
        EXPECT_FALSE(CalendarModified);
        // Yes saves July and stays on it; No moves to August and drops the edit, so August day 10
        // shows type 1.
        EXPECT_EQ(form->MonthComboBox->currentIndex(), yes ? 6 : 7);
        EXPECT_EQ(form->Calendar1->Month(), yes ? 7 : 8);
        EXPECT_EQ(exists(kalvo(QStringLiteral("2026_7.def"))), yes);
        EXPECT_EQ(form->Calendar1->DayTypes[10], yes ? 3 : 1);
    }
}

TEST_F(CalendarEditor, AYearChangeAsksNothingAndReadsTheOtherYear)
{
    putFile(QStringLiteral("jour.lst"), DayList);
    // Days 1 and 2 of the other year get type 4 from its file; day 3 falls back to type 1.
    putFile(QStringLiteral("2027_7.def"), numbers({4, 4}));
    open();
    giveDayType(2, 3);
    boxes.asked.clear();
    form->YearSpin->setFocus();
    QTest::keyClick(form->YearSpin, Qt::Key_Up);
    EXPECT_TRUE(boxes.asked.empty());
    EXPECT_EQ(form->Calendar1->date(), QDate(2027, 7, 1));
    EXPECT_EQ(form->GroupBox2->title(), FRM_CALENDAR_CAPTION + QStringLiteral(": Juillet 2027"));
    EXPECT_EQ(form->Calendar1->DayTypes[2], 4);
    EXPECT_EQ(form->Calendar1->DayTypes[3], 1);
    // The year change asks nothing and does not clear the unsaved flag set by the earlier edit.
    EXPECT_TRUE(CalendarModified);
}

TEST_F(CalendarEditor, Year10000IsRefusedAndTheMonthShownStays)
{
    putFile(QStringLiteral("9999_7.def"), numbers({5}));
    putFile(QStringLiteral("10000_7.def"), numbers({6}));
    open();
    form->YearSpin->setValue(9999);
    form->YearSpin->setFocus();
    QTest::keyClick(form->YearSpin, Qt::Key_Up);
    // The spin box takes 10000, but the calendar keeps 9999 and its loaded month.
    EXPECT_EQ(form->YearSpin->value(), 10000);
    EXPECT_EQ(form->Calendar1->Year(), 9999);
    EXPECT_EQ(form->GroupBox2->title(), FRM_CALENDAR_CAPTION + QStringLiteral(": Juillet 9999"));
    EXPECT_EQ(form->Calendar1->DayTypes[1], 5);
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(boxes.asked[0].message, Tcal::DateErrorText);
    // The date error box has 0 seconds, unlike the 60 of the equal-name box.
    EXPECT_EQ(boxes.asked[0].seconds, 0);
}

TEST_F(CalendarEditor, DefinitionsOfAnyLengthAndAnyNumberAreKept)
{
    const struct {
        const char* what;
        QStringList lines;
        std::vector<int> shown;   // days 1.. as loaded
        QStringList written;
    } cases[] = {
        {"short", {"3", "2"}, {3, 2, 1, 1}, {}},
        {"blank and junk", {"", " 5", "abc", "\x80\xff", "7 days"}, {0, 5, 0, 0, 7, 1}, {}},
        {"any integer", {"-7", "99999", "2147483647", "0"}, {-7, 99999, 2147483647, 0, 1}, {}},
        {"long", repeated(QStringLiteral("4"), 40), std::vector<int>(31, 4), {}},
    };
    putFile(QStringLiteral("jour.lst"), DayList);
    open();
    for (const auto& c : cases) {
        putFile(QStringLiteral("2026_7.def"), c.lines);
        form->hide();
        // Hiding and showing again reads the definition file once more.
        form->show();
        for (std::size_t d = 0; d < c.shown.size(); ++d)
            EXPECT_EQ(form->Calendar1->DayTypes[int(d) + 1], c.shown[d]) << c.what << " day " << d + 1;
        save();
        QStringList written;
        for (int d = 1; d <= 31; ++d)
            written.append(QString::number(form->Calendar1->DayTypes[d]));
        // The save writes back the 31 values as loaded, so 0, negative and large values are kept
        // as numbers.
        EXPECT_EQ(file(QStringLiteral("2026_7.def")), crlf(written)) << c.what;
    }
}

TEST_F(CalendarEditor, SavedFilesAreCopiedToTheStandbyFolderWithTheirDates)
{
    ASSERT_TRUE(QDir().mkpath(disk(QStringLiteral("Stby/Kalvo"))));
    // With both folders valid and different, each save is also copied to the standby folder.
    PriDir = SchedulerDir;
    StbyDir = QStringLiteral("C:\\Stby\\Kalvo\\");
    PriDirValid = true;
    StbyDirValid = true;
    putFile(QStringLiteral("jour.lst"), DayList);
    putFile(QStringLiteral("2025_3.def"), numbers({6, 6, 2}));
    open();
    giveDayType(9, 2);
    // Emptying type 6 also rewrites 2025_3.def, so a file changed by a removal is copied too.
    rename(6, QString());   // removes day type 6 from 2025_3.def too
    save();
    for (const QString name : {"jour.lst", "2026_7.def", "2025_3.def"}) {
        const QString primary = disk(kalvo(name));
        const QString standby = disk(QStringLiteral("Stby/Kalvo/") + name);
        EXPECT_EQ(readBytes(kalvo(name)), readBytes(QStringLiteral("Stby/Kalvo/") + name)) << name.toStdString();
        // The copy keeps the primary file's modification time.
        EXPECT_EQ(QFileInfo(primary).lastModified(), QFileInfo(standby).lastModified()) << name.toStdString();
    }
    EXPECT_EQ(file(QStringLiteral("2025_3.def")), crlf(numbers({1, 1, 2})));
}

TEST_F(CalendarEditor, ReadOnlyModeBrowsesButChangesNothing)
{
    putFile(QStringLiteral("jour.lst"), DayList);
    ReadOnlyMode = true;
    open();
    // Every one of the twenty name edits is read-only, not only type 1.
    for (int k = 1; k <= 20; ++k)
        EXPECT_TRUE(form->Edit[k]->isReadOnly()) << k;
    EXPECT_FALSE(form->ButtonSave->isVisible());
    doubleClickDay(12);
    EXPECT_FALSE(form->PopupMenu->isVisible());
    EXPECT_FALSE(CalendarModified);
    form->Edit[4]->setFocus(Qt::TabFocusReason);
    // Leaving a name edit with Tab writes no day list and adds no log line in this mode.
    QTest::keyClick(form->Edit[4], Qt::Key_Tab);
    stepMonth(true);
    // Browsing still works: the month steps to August.
    EXPECT_EQ(form->Calendar1->Month(), 8);
    EXPECT_EQ(file(QStringLiteral("jour.lst")), crlf(DayList));
    EXPECT_TRUE(logLines().isEmpty());
    ReadOnlyMode = false;
}

TEST_F(CalendarEditor, TheDayTypeMenuPopsUpAtTheDaysPlace)
{
    putFile(QStringLiteral("jour.lst"), DayList);
    open();
    doubleClickDay(15);   // 1 July 2026 is a Wednesday: day 15 is cell 18
    ASSERT_TRUE(form->PopupMenu->isVisible());
    const QPoint origin = form->Calendar1->mapToGlobal(form->Calendar1->contentsRect().topLeft());
    EXPECT_EQ(form->dayTypeMenuPoint(), origin + QPoint(43 + 3 * 43, 21 + 2 * 21));
    form->PopupMenu->hide();
    // The double click alone sets the unsaved flag, even when the menu closes without a choice;
    // the day keeps type 1.
    EXPECT_TRUE(CalendarModified);   // also when the menu closes without a choice
    EXPECT_EQ(form->Calendar1->DayTypes[15], 1);
}

// The menu key and Shift+F10 on the focused day open the day-type menu there,
// as a double-click does; Return still presses Save; a right-click opens nothing.
TEST_F(CalendarEditor, TheMenuKeysOpenTheDayTypeMenuOnTheFocusedDay)
{
    putFile(QStringLiteral("jour.lst"), DayList);
    open();
    Tcal* cal = form->Calendar1;
    cal->setFocus(Qt::TabFocusReason);
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int day;   // after a step down a week
        bool pick;
    } keys[] = {
        {"menu key", Qt::Key_Menu, Qt::NoModifier, 10, true},
        {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier, 17, false},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        CalendarModified = false;
        // Each Down moves one week on, from the current day to 10 and then to 17.
        QTest::keyClick(cal, Qt::Key_Down);
        ASSERT_EQ(cal->Day(), k.day);
        QTest::keyClick(cal, k.key, k.modifiers);
        ASSERT_TRUE(form->PopupMenu->isVisible());
        EXPECT_EQ(form->PopupMenu->pos(), form->dayTypeMenuPoint());
        EXPECT_TRUE(CalendarModified);
        if (k.pick) {
            // Three steps down and Return pick day type 3 for day 10.
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(form->PopupMenu, Qt::Key_Down);
            QTest::keyClick(form->PopupMenu, Qt::Key_Return);
        } else {
            // Escape closes the menu, leaving day 17 as type 1 but still marked as changed.
            QTest::keyClick(form->PopupMenu, Qt::Key_Escape);
        }
        EXPECT_FALSE(form->PopupMenu->isVisible());
        EXPECT_TRUE(CalendarModified);   // also when dismissed
        EXPECT_EQ(cal->DayTypes[k.day], k.pick ? 3 : 1);
    }
    // The focus goes back to the calendar after the menu closes.
    EXPECT_EQ(QApplication::focusWidget(), cal);

    // A right-click, by the mouse or as the platform reports it, opens nothing.
    CalendarModified = false;
    const QPoint at = cal->CellRect(cal->Col(), cal->Row()).center();
    QTest::mouseClick(cal, Qt::RightButton, {}, at);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, cal->mapToGlobal(at));
    QCoreApplication::sendEvent(cal, &rightClick);
    EXPECT_FALSE(form->PopupMenu->isVisible());
    EXPECT_FALSE(CalendarModified);

    // Return presses the default button Save.
    save([cal] { QTest::keyClick(cal, Qt::Key_Return); });
    EXPECT_EQ(file(QStringLiteral("2026_7.def")).split('\n').value(9), QByteArray("3\r"));

    // Read-only mode: no menu.
    ReadOnlyMode = true;
    // With read-only mode on, neither key opens the menu, and nothing is marked as changed.
    for (const auto& k : keys) {
        QTest::keyClick(cal, k.key, k.modifiers);
        EXPECT_FALSE(form->PopupMenu->isVisible()) << k.name;
    }
    EXPECT_FALSE(CalendarModified);
    ReadOnlyMode = false;
}

TEST_F(CalendarEditor, LosingTheActivationIsNoExitFromANameEdit)
{
    putFile(QStringLiteral("jour.lst"), DayList);
    open();
    form->Edit[5]->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(form->Edit[5], QStringLiteral("X"));
    // Another window taking the activation must not count as leaving the edit, so no day list is
    // saved.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_TRUE(logLines().isEmpty());
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Tab then leaves the edit and saves the day list with its log header.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(logLines().value(0), QStringLiteral("Save day list:"));
}

// The real message box, closed with OK once it has the keys: the box takes the
// activation from the editor, as it does on a desktop.
class RealMessageBoxes final : public MessageSeam {
public:
    // The previous seam is kept so that the destructor can put it back.
    RealMessageBoxes() : m_previous(installMessageSeam(this)) {}
    ~RealMessageBoxes() override
    {
        installMessageSeam(m_previous);
        // The forms, among them the real message box, are destroyed with the seam.
        desktop::application().destroyForms();
    }
    RealMessageBoxes(const RealMessageBoxes&) = delete;
    RealMessageBoxes& operator=(const RealMessageBoxes&) = delete;

    QStringList shown;

    // Questions get No and inputs an empty string, so only messages go to real dialogs.
    bool yesNo(const QString&, const QString&, int, int, const QString&, const QString&) override { return false; }
    void message(const QString& caption, const QString& message, int seconds) override
    {
        shown.append(message);
        // The close is scheduled before the real box is shown, since the box runs its own loop. It
        // waits for the box to become active, then clicks OK.
        whenReady([] { return MsgBoxDialog && MsgBoxDialog->isVisible(); }, [] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(MsgBoxDialog));
            QTest::mouseClick(MsgBoxDialog->OKBtn, Qt::LeftButton);
        });
        m_dialogs.message(caption, message, seconds);
    }
    QString input(const QString&, const QString&, const QString&, int) override { return {}; }
    void info(const QString&) override {}

private:
    MessageSeam* m_previous;
    DialogSeam m_dialogs;
};

TEST_F(CalendarEditor, ABoxFromLeavingANameEditIsRaisedOnce)
{
    putFile(QStringLiteral("jour.lst"), DayList);
    open();
    // A folder under /proc cannot take the file, so leaving the edit fails with an I/O error.
    SchedulerDir = QStringLiteral("/proc/");
    RealMessageBoxes real;
    rename(6, QStringLiteral("Fermeture"));
    // The short wait gives any second box time to appear; the shown list must still hold one
    // message.
    QTest::qWait(100);
    EXPECT_EQ(real.shown, QStringList{"I/O error: /proc/jour.lst"});
    EXPECT_FALSE(MsgBoxDialog->isVisible());
    // After the box closes, the focus is on the next edit, as Tab made it, and the typed name
    // stays.
    EXPECT_EQ(form->focusWidget(), form->Edit[7]);
    EXPECT_EQ(form->Edit[6]->text(), QStringLiteral("Fermeture"));
}

TEST_F(CalendarEditor, BadDayListsGiveNamesForTheLinesThereAre)
{
    const struct {
        const char* what;
        QByteArray bytes;
        QString type2;
        QString type4;
        QString type20;
    } cases[] = {
        {"25 lines", crlf(repeated(QStringLiteral("Jour"), 25)), "Jour", "Jour", "Jour"},
        {"3 lines", crlf({"A", "B", "C"}), "A", "C", ""},
        {"junk", QByteArray("\x80\x81\x00zz\r\r\n\xff", 10), QString::fromUtf8("\u20ac\u0081"), "", ""},
    };
    for (const auto& c : cases) {
        writeBytes(kalvo(QStringLiteral("jour.lst")), c.bytes);
        // Hiding before open lets open show the window again and reload the names.
        form->hide();
        open();
        EXPECT_TRUE(form->Edit[2]->text().startsWith(c.type2)) << c.what;
        EXPECT_EQ(form->Edit[4]->text(), c.type4) << c.what;
        EXPECT_EQ(form->Edit[20]->text(), c.type20) << c.what;
    }
}

TEST_F(CalendarEditor, AnUnwritableFolderIsReportedAndTheMonthKeepsItsEdits)
{
    putFile(QStringLiteral("jour.lst"), DayList);
    open();
    giveDayType(3, 4);
    // The folder is changed only after open, so loading works and both saves fail.
    SchedulerDir = QStringLiteral("/proc/");
    save();
    const QStringList log = logLines();
    // Two headers and the twenty names; no removal lines, since no type lost its name.
    ASSERT_EQ(log.size(), 1 + 1 + 20);
    EXPECT_EQ(log[0], QStringLiteral("Save month definition: 7/2026"));
    EXPECT_EQ(log[1], QStringLiteral("Save day list:"));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/2026_7.def")));
    const auto messages = [this] {
        QStringList shown;
        for (const AskedBox& box : boxes.asked) {
            if (box.kind == AskedBox::Message)
                shown.append(box.message);
        }
        return shown;
    };
    // Two boxes: the month file first, then the day list.
    EXPECT_EQ(messages(), QStringList({"I/O error: /proc/2026_7.def", "I/O error: /proc/jour.lst"}));
    // Not reloaded: the edit stays, and still counts as unsaved.
    EXPECT_EQ(form->Calendar1->DayTypes[3], 4);
    EXPECT_TRUE(CalendarModified);

    // A month change whose save fails stays on the month and its edits.
    boxes.asked.clear();
    boxes.yesNoAnswers = {true};
    stepMonth(true);
    // The question and two error boxes; with the month change, the day list is reported before the
    // month file.
    ASSERT_EQ(boxes.asked.size(), 3u);
    EXPECT_EQ(boxes.asked[0].kind, AskedBox::YesNo);
    EXPECT_EQ(messages(), QStringList({"I/O error: /proc/jour.lst", "I/O error: /proc/2026_7.def"}));
    // A save that fails on a month change keeps the month shown and its edits.
    EXPECT_EQ(form->MonthComboBox->currentIndex(), 6);
    EXPECT_EQ(form->Calendar1->Month(), 7);
    EXPECT_EQ(form->Calendar1->DayTypes[3], 4);
    EXPECT_TRUE(CalendarModified);
    // Declined, the change goes on and drops the edits.
    boxes.asked.clear();
    boxes.yesNoAnswers = {false};
    stepMonth(true);
    EXPECT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(form->Calendar1->Month(), 8);
}

TEST_F(CalendarEditor, AReadOnlyDefinitionStopsTheRemovalAndStaysWhole)
{
    putFile(QStringLiteral("jour.lst"), DayList);
    putFile(QStringLiteral("2020_1.def"), numbers({6, 6}));
    putFile(QStringLiteral("2021_1.def"), numbers({2, 6}));
    // The owner may only read this file, so rewriting it fails.
    QFile::setPermissions(disk(kalvo(QStringLiteral("2020_1.def"))), QFile::ReadOwner);
    open();
    rename(6, QString());
    // The failure stops the removal, so the later file 2021_1.def keeps its type 6 too.
    EXPECT_EQ(file(QStringLiteral("2020_1.def")), crlf(numbers({6, 6})));
    EXPECT_EQ(file(QStringLiteral("2021_1.def")), crlf(numbers({2, 6})));
    // One I/O error box, with the file's path in Windows form.
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(boxes.asked[0].message, QStringLiteral("I/O error: C:\\Plant\\Kalvo\\2020_1.def"));
    QStringList expected = DayList;
    expected[4].clear();
    EXPECT_EQ(file(QStringLiteral("jour.lst")), crlf(expected));
}

} // namespace
