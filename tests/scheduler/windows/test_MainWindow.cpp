/*
 * Tests the scheduler's main window and its pickers on a fake SCADA installation with three
 * projects. Before each window is created, the fixture writes the configuration lines held in ini.
 * start queues the project picker's answer through whenReady before StartUp shows the picker, so
 * tests change ini or queue answers first, and call destroyForms before creating the window again.
 * The tests cover: the day list and task grid fed from the project's task and program files;
 * opening and closing projects, including fixed-project and primary/standby modes; the menu tool
 * bar; keyboard and mouse paths into the day editor; and the program and target-day pickers. The
 * two showsWholeText helpers check on screen that a line edit or label is not cut off.
 */
#include "CalendarEditor.h"
#include "MainWindow.h"
#include "ProgramPicker.h"
#include "scada_installation_fixture.h"
#include "tab_walk.h"
#include "text_helpers.h"

#include "AboutBox.h"
#include "DayEditor.h"
#include "DbfDataSet.h"
#include "DbfWriter.h"
#include "LanguageTexts.h"
#include "MenuToolBar.h"
#include "modal_driver.h"
#include "OverridesEditor.h"
#include "ProgramEditor.h"
#include "ProjectPicker.h"
#include "TagPicker.h"
#include "TargetDayPicker.h"
#include "TimeEdit.h"

#include <application.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTest>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <optional>

namespace {



// A SCADA installation with the projects PLANT (C:\Plant), TEST (C:\Test) and
// NORTH (C:\North), the configuration file in the Windows folder, and the
// main window created on it.
class MainWindow : public ScadaInstallationFixture {
protected:
    void SetUp() override
    {
        ScadaInstallationFixture::SetUp();
        // PLANT's path ends in a backslash and the others do not; tests expect the paths as
        // written here, for example ProjectPath C:\Test.
        ASSERT_NO_FATAL_FAILURE(installScada(
            {{s("PLANT"), s("C:\\Plant\\")}, {s("TEST"), s("C:\\Test")}, {s("NORTH"), s("C:\\North")}}));
        // Makes the TEST and NORTH folders on disk, since tests open those projects and write into
        // them.
        for (const char* dir : {"Test", "North"})
            ASSERT_TRUE(QDir().mkpath(disk(QString::fromLatin1(dir))));
    }

    TTimeSchedulerForm* create()
    {
        // The configuration is written from ini just before the form is created, so a test's edits
        // to ini take effect at the next create.
        writeIni();
        return desktop::application().createForm(TimeSchedulerForm);
    }

    // Creates the window and runs the start-up; the project picker, when a
    // pick is given, is answered with it (empty: Cancel).
    TTimeSchedulerForm* start(std::optional<QString> pick = std::nullopt)
    {
        TTimeSchedulerForm* form = create();
        // StartUp shows the picker, so the answer has to be queued before it is called.
        if (pick)
            answerProjectPicker(*pick);
        form->StartUp();
        return form;
    }

    static void answerProjectPicker(const QString& pick)
    {
        // The answer runs once the picker is visible.
        whenReady([] { return selectprojectForm && selectprojectForm->isVisible(); }, [pick] {
            TselectprojectForm* picker = selectprojectForm;
            // An empty pick cancels the picker.
            if (pick.isEmpty()) {
                picker->reject();
                return;
            }
            // MatchFixedString matches the whole text regardless of case, so "plant" finds PLANT;
            // when nothing matches, value(0) gives a null item.
            const auto found = picker->ListBox1->findItems(pick, Qt::MatchFixedString);
            picker->ListBox1->setCurrentItem(found.value(0));
            picker->OkClick();
        });
    }

    // Item texts in row order.
    static QStringList items(const QListWidget* list)
    {
        QStringList result;
        for (int i = 0; i < list->count(); ++i)
            result.append(list->item(i)->text());
        return result;
    }
};

TEST_F(MainWindow, DayListHoldsTheWeekdaysAndTheNamedActiveDayTypes)
{
    // The fixed clock makes today's entry row 3 of the day list.
    clock.setNow(QDateTime(QDate(2026, 7, 1), QTime(10, 0)));   // a Wednesday
    // The day-type list holds a blank line, Férié in Latin-1, another blank line and a line
    // starting with #; only Férié is offered after the weekdays.
    writeBytes(QStringLiteral("Plant/Kalvo/jour.lst"),
               crlf({QString(), s("F\xc3\xa9ri\xc3\xa9").toLatin1(), QString(), QStringLiteral("#Old")}).replace(
                   "F?ri?", "F\xE9ri\xE9"));
    // Weekday row r reads (r+1)Normal.Tsk, so row 3 reads 4Normal.Tsk; the task's title is the
    // first line of pump.prg.
    writeBytes(QStringLiteral("Plant/Kalvo/4Normal.Tsk"), crlf({QStringLiteral("08:30\tpump.prg")}));
    writeBytes(QStringLiteral("Plant/Kalvo/pump.prg"), crlf({QStringLiteral("Pump start")}));
    TTimeSchedulerForm* form = start(QStringLiteral("PLANT"));

    ASSERT_TRUE(ProjectOpen);
    EXPECT_EQ(items(form->ComboBoxPrgList),
              (QStringList{DAY_SUNDAY, DAY_MONDAY, DAY_TUESDAY, DAY_WEDNESDAY, DAY_THURSDAY, DAY_FRIDAY,
                           DAY_SATURDAY, s("Férié")}));
    // The weekday rows map to 0 through 6, and the Férié row maps to 8.
    EXPECT_EQ(DayIndexMap, (QList<int>{0, 1, 2, 3, 4, 5, 6, 8}));
    // Row 7's task file is 3Special.Tsk, the file the keyboard test below writes for the Férié
    // row.
    EXPECT_EQ(dayTaskFileName(7), QStringLiteral("3Special.Tsk"));
    EXPECT_EQ(form->ComboBoxPrgList->currentRow(), 3);
    EXPECT_EQ(SelectedDay, 3);
    // The target-day picker offers the same eight entries, with today selected.
    EXPECT_EQ(EnregsousForm->ComboBox1->count(), 8);
    EXPECT_EQ(EnregsousForm->ComboBox1->currentIndex(), 3);

    QAbstractItemModel* grid = form->StringGrid1->model();
    // One row per minute of the day plus one: 24*60+1 = 1441.
    EXPECT_EQ(grid->rowCount(), 1441);
    EXPECT_EQ(grid->index(0, 0).data().toString(), QStringLiteral("08:30"));
    EXPECT_EQ(grid->index(0, 1).data().toString(), QStringLiteral("Pump start"));
    EXPECT_EQ(grid->index(0, 2).data().toString(), QStringLiteral("pump.prg"));
    EXPECT_EQ(grid->headerData(1, Qt::Horizontal).toString(), FRM_TASKGRID2);
    // The file column has zero width but still holds the file name.
    EXPECT_EQ(form->StringGrid1->columnWidth(2), 0);
    EXPECT_FALSE(form->StringGrid1->isHidden());

    // Another day: its task file, or an empty list when it has none.
    form->ComboBoxPrgList->setCurrentRow(7);
    form->ComboBox1Change();
    EXPECT_EQ(SelectedDay, 7);
    EXPECT_EQ(grid->index(0, 0).data().toString(), QString());

    // Opening a project again keeps today's entry selected.
    form->OpenProject(QStringLiteral("plant"));
    EXPECT_EQ(form->ComboBoxPrgList->currentRow(), 3);
    EXPECT_EQ(form->panelText(2), QStringLiteral("plant"));
}

// The keyboard moves through the day list as the mouse does: each day shown
// is the one selected, and the task list opens the day editor on it.
TEST_F(MainWindow, DayListDrivenWithTheKeyboardShowsEachDaysTasks)
{
    writeBytes(QStringLiteral("Plant/Kalvo/jour.lst"), QByteArray("\r\nF\xE9ri\xE9\r\n"));
    writeBytes(QStringLiteral("Plant/Kalvo/1Normal.Tsk"), crlf({QStringLiteral("06:00\tsun.prg")}));
    writeBytes(QStringLiteral("Plant/Kalvo/7Normal.Tsk"), crlf({QStringLiteral("07:00\tsat.prg")}));
    writeBytes(QStringLiteral("Plant/Kalvo/3Special.Tsk"), crlf({QStringLiteral("09:00\thol.prg")}));
    // Each program's title is its own lower-case name, and the grid shows it capitalised, for
    // example "sat" as "Sat".
    for (const char* name : {"sun", "sat", "hol"})
        writeBytes(QStringLiteral("Plant/Kalvo/%1.prg").arg(QLatin1String(name)), crlf({QLatin1String(name).toString()}));
    TTimeSchedulerForm* form = start(QStringLiteral("PLANT"));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    QListWidget* days = form->ComboBoxPrgList;
    ASSERT_EQ(days->count(), 8);
    // A real click selects Saturday (row 6), so the key steps start from there.
    QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualItemRect(days->item(6)).center());
    const QString saturday = DAY_SATURDAY;
    ASSERT_EQ(days->currentItem()->text(), saturday);

    QAbstractItemModel* grid = form->StringGrid1->model();
    const struct {
        Qt::Key key;
        int row;
        const char* firstTitle;
    } steps[] = {
        {Qt::Key_Down, 7, "Hol"}, {Qt::Key_Up, 6, "Sat"}, {Qt::Key_Home, 0, "Sun"}, {Qt::Key_End, 7, "Hol"},
    };
    // Down goes to Férié, Up to Saturday, Home to Sunday and End to Férié; after each key, the
    // list row, SelectedDay and the grid's first title all follow.
    for (const auto& step : steps) {
        QTest::keyClick(days, step.key);
        EXPECT_EQ(days->currentRow(), step.row) << step.firstTitle;
        EXPECT_EQ(SelectedDay, step.row) << step.firstTitle;
        EXPECT_EQ(grid->index(0, 1).data().toString(), QLatin1String(step.firstTitle));
    }

    // The task list opens the day editor on the day the keys chose.
    QString caption;
    // The editor's caption names the day that the keys left selected.
    whenReady([] { return PrgEditForm->isVisible(); }, [&] {
        caption = PrgEditForm->Label2->text();
        PrgEditForm->reject();
    });
    form->StringGrid1Click();
    EXPECT_EQ(caption, FRM_PROG + QStringLiteral(": ") + s("Férié"));
}

// The list with the focus shows it: a dotted frame inside its current item,
// where the other list shows none (both show their selection alike).
TEST_F(MainWindow, TheDayListOrTheTaskListWithTheFocusFramesItsCurrentItem)
{
    clock.setNow(QDateTime(QDate(2026, 7, 1), QTime(10, 0)));
    writeBytes(QStringLiteral("Plant/Kalvo/4Normal.Tsk"), crlf({QStringLiteral("08:30\tpump.prg")}));
    writeBytes(QStringLiteral("Plant/Kalvo/pump.prg"), crlf({QStringLiteral("Pump start")}));
    TTimeSchedulerForm* form = start(QStringLiteral("PLANT"));
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QWidget* days = form->ComboBoxPrgList;
    QWidget* tasks = form->StringGrid1;
    const struct {
        QWidget* focused;
        QWidget* other;
    } cases[] = {{days, tasks}, {tasks, days}, {days, tasks}};
    // Focus starts on the day list; each Tab moves it to the other list, which is the focused
    // widget of the next case.
    days->setFocus();
    for (const auto& c : cases) {
        ASSERT_EQ(QApplication::focusWidget(), c.focused);
        // The focused list draws more than 10 frame dots and the other draws none, so only one
        // list is framed at a time.
        EXPECT_GT(focusDots(static_cast<QAbstractItemView*>(c.focused)), 10);
        EXPECT_EQ(focusDots(static_cast<QAbstractItemView*>(c.other)), 0);
        QTest::keyClick(c.focused, Qt::Key_Tab);
    }
    form->hide();
}

TEST_F(MainWindow, TaskGridNeverFillsPastItsLastRow)
{
    QStringList lines;
    for (int i = 0; i < 1500; ++i)
        lines.append(Format2Digits(i / 60 % 24) + u':' + Format2Digits(i % 60) + QStringLiteral("\tp.prg"));
    writeBytes(QStringLiteral("Plant/Kalvo/6Normal.Tsk"), crlf(lines));   // 2026-07-03 is a Friday
    writeBytes(QStringLiteral("Plant/Kalvo/p.prg"), crlf({QStringLiteral("P")}));
    TTimeSchedulerForm* form = start(QStringLiteral("PLANT"));
    QAbstractItemModel* grid = form->StringGrid1->model();
    // Lines beyond the grid's 1441 rows are dropped.
    ASSERT_EQ(grid->rowCount(), 1441);
    EXPECT_EQ(grid->index(1440, 0).data().toString(), lines[1440].left(5));
    // The shared row store did not grow past TaskGridRowCount.
    EXPECT_EQ(TaskGridRows.size(), std::size_t(TaskGridRowCount));
}

TEST_F(MainWindow, ProgramTitlesAreSortedWithoutRegardToCase)
{
    // Runs once with NiceStr=0 and once with NiceStr=1; ini is rewritten each time, and the forms
    // are destroyed at the end so the next start reads it afresh.
    for (const char* niceStr : {"0", "1"}) {
        writeBytes(QStringLiteral("Plant/Kalvo/b.prg"), crlf({QStringLiteral("beta")}));
        // The leading $$ is stripped from Alpha in both modes.
        writeBytes(QStringLiteral("Plant/Kalvo/a.prg"), crlf({QStringLiteral("$$Alpha")}));
        writeBytes(QStringLiteral("Plant/Kalvo/c.prg"), crlf({QStringLiteral("alpha2")}));
        ini = {QStringLiteral("USER=C:\\Vexora\\User"), QStringLiteral("[Kalvo]"),
               QStringLiteral("NiceStr=") + QLatin1String(niceStr)};
        TTimeSchedulerForm* form = start(QStringLiteral("PLANT"));
        const bool nice = niceStr[0] == '1';
        // NiceStr=1 capitalises each title's first letter; NiceStr=0 leaves alpha2 and beta as
        // written. The order is the same either way.
        const QStringList titles = nice ? QStringList{QStringLiteral("Alpha"), QStringLiteral("Alpha2"),
                                                      QStringLiteral("Beta")}
                                        : QStringList{QStringLiteral("Alpha"), QStringLiteral("alpha2"),
                                                      QStringLiteral("beta")};
        EXPECT_EQ(form->Liblist2, titles) << niceStr;
        // File names follow their titles' case-blind order: a (Alpha), c (alpha2), b (beta).
        EXPECT_EQ(form->liblist1, (QStringList{QStringLiteral("a.prg"), QStringLiteral("c.prg"),
                                               QStringLiteral("b.prg")}));
        // The program picker puts MSG_NONE first and starts on it, while the program list form
        // shows the titles alone.
        EXPECT_EQ(items(PrglistForm->ComboBox1), QStringList{MSG_NONE} + titles);
        EXPECT_EQ(items(PRGForm->ListBoxPRG), titles);
        EXPECT_EQ(PrglistForm->ComboBox1->currentRow(), 0);
        desktop::application().destroyForms();
    }
}

TEST_F(MainWindow, ClosingWritesTheProgramListOnlyWithAnOpenProjectAndNotReadOnly)
{
    writeBytes(QStringLiteral("Plant/Kalvo/b.prg"), crlf({QStringLiteral("Beta")}));
    const QString listFile = QStringLiteral("Plant/Kalvo/KalvoPrg.lst");

    // An empty pick cancels the picker, so no project opens and the grid stays hidden.
    TTimeSchedulerForm* form = start(QString());   // picker cancelled: no project
    EXPECT_FALSE(selectprojectForm->isVisible());
    EXPECT_FALSE(ProjectOpen);
    EXPECT_TRUE(form->StringGrid1->isHidden());
    form->close();
    EXPECT_FALSE(exists(listFile));
    desktop::application().destroyForms();

    // ReadOnly=1 stops the write on close even with a project open.
    ini.append(QStringLiteral("ReadOnly=1"));
    form = start(QStringLiteral("PLANT"));
    ASSERT_TRUE(ProjectOpen);
    form->close();
    EXPECT_FALSE(exists(listFile));
    desktop::application().destroyForms();

    // Without ReadOnly, closing writes one tab-separated file and title line per program, ending
    // in CRLF.
    ini.removeLast();
    form = start(QStringLiteral("PLANT"));
    form->close();
    EXPECT_EQ(readBytes(listFile), QByteArray("b.prg\tBeta\r\n"));

    // Closed project: nothing written.
    QFile::remove(disk(listFile));
    desktop::application().destroyForms();
    form = start(QStringLiteral("PLANT"));
    // Fermer1Click closes the project before the window closes, so the close writes nothing.
    form->Fermer1Click();
    form->close();
    EXPECT_FALSE(exists(listFile));
}

TEST_F(MainWindow, OpeningOrClosingAProjectClosesTheTagTable)
{
    demogen::DbfContent tags;
    tags.fields = {{"NAME", 'C', 12}, {"COMMENT", 'C', 20}};
    tags.rows = {{s("PUMP1"), s("Pompe")}, {s("VALVE"), s("Vanne")}};
    ASSERT_TRUE(demogen::writeDbf(s("C:\\Test\\VARIABLE.DBF"), tags));
    TTimeSchedulerForm* form = start(QStringLiteral("TEST"));
    ASSERT_TRUE(ProjectOpen);
    // The data source is bound to Table1, so its row count follows the table.
    EXPECT_EQ(form->DataSource1, form->Table1);
    // Points Table1 at the project folder's variable.dbf and opens it; the file holds the two tags
    // written above.
    const auto openTags = [form] {
        form->Table1->DatabaseName = ProjectPath;
        form->Table1->TableName = QStringLiteral("variable.dbf");
        return form->Table1->Open();
    };
    ASSERT_TRUE(openTags());
    EXPECT_EQ(form->DataSource1->rowCount(), 2);

    // Closing the project deactivates the table and empties the data source.
    form->Fermer1Click();
    EXPECT_FALSE(form->Table1->Active());
    EXPECT_EQ(form->DataSource1->rowCount(), 0);

    // Selecting TEST again gives an active table before the next step.
    answerProjectPicker(QStringLiteral("TEST"));
    form->SelectProject();
    ASSERT_TRUE(openTags());
    // Even a cancelled pick from Ouvrir1 closes the table.
    answerProjectPicker(QString());
    form->Ouvrir1Click();
    EXPECT_FALSE(form->Table1->Active());
}

TEST_F(MainWindow, FixedProjectModeOpensProjectNameAndOffersNeitherOpenNorClose)
{
    // The second program argument names a project, but ProjectName in the configuration takes
    // precedence.
    ProgramArguments = {QStringLiteral("vexora.ini"), QStringLiteral("NORTH")};
    ini.append(QStringLiteral("ProjectName=TEST"));
    TTimeSchedulerForm* form = start();
    EXPECT_TRUE(FixedProjectMode);
    EXPECT_TRUE(ProjectOpen);
    EXPECT_EQ(ProjectPath, QStringLiteral("C:\\Test"));
    // Opening creates the scheduler subfolder under the project path.
    EXPECT_TRUE(exists(QStringLiteral("Test/Kalvo")));
    // Ouvrir1, Fermer1 and N2 are hidden, while Quitter1 stays.
    EXPECT_FALSE(form->Ouvrir1->isVisible());
    EXPECT_FALSE(form->Fermer1->isVisible());
    EXPECT_FALSE(form->N2->isVisible());
    EXPECT_TRUE(form->Quitter1->isVisible());

    // Without ProjectName the second argument names the project.
    desktop::application().destroyForms();
    // Dropping ProjectName lets the argument NORTH choose the project.
    ini.removeLast();
    start();
    EXPECT_EQ(ProjectPath, QStringLiteral("C:\\North"));
}

TEST_F(MainWindow, PrimaryStandbyStartOpensTheKalvoFolderOrClosesTheWindow)
{
    // This second argument selects primary/standby mode, where Pri names the scheduler folder
    // itself.
    ProgramArguments = {QStringLiteral("vexora.ini"), QStringLiteral("kalvo_pri_stby")};
    ASSERT_TRUE(QDir().mkpath(disk(QStringLiteral("Sched/KALVO"))));
    ASSERT_TRUE(QDir().mkpath(disk(QStringLiteral("Sched/Primary"))));
    writeBytes(QStringLiteral("Sched/KALVO/x.prg"), crlf({QStringLiteral("X")}));
    // Pri has no trailing separator; SchedulerDir gains one, and ProjectPath becomes the folder
    // above it.
    ini.append(QStringLiteral("Pri=C:\\Sched\\KALVO"));
    ini.append(QStringLiteral("ProjectName=PLANT"));
    TTimeSchedulerForm* form = start();
    EXPECT_TRUE(FixedProjectMode);
    EXPECT_TRUE(ProjectOpen);
    EXPECT_EQ(SchedulerDir, QStringLiteral("C:\\Sched\\KALVO\\"));
    EXPECT_EQ(ProjectPath, QStringLiteral("C:\\Sched"));
    EXPECT_EQ(form->liblist1, QStringList{QStringLiteral("x.prg")});
    // Panel 2 shows the folder lower-cased with its trailing separator, and panel 3 shows the
    // standby message.
    EXPECT_EQ(form->panelText(2), QStringLiteral("c:\\sched\\kalvo\\"));
    EXPECT_EQ(form->panelText(3), MSG_ERR_STBY);
    // ProjectName becomes the first include name.
    EXPECT_EQ(IncludeNames[0], QStringLiteral("PLANT"));
    form->show();
    desktop::application().destroyForms();

    boxes.asked.clear();
    // This Pri path lacks the folder name the mode requires, so start-up reports it and hides the
    // window it had shown.
    ini = {QStringLiteral("USER=C:\\Vexora\\User"), QStringLiteral("[Kalvo]"),
           QStringLiteral("Pri=C:\\Sched\\Primary\\")};
    form = create();
    form->show();
    form->StartUp();
    EXPECT_FALSE(form->isVisible());
    ASSERT_FALSE(boxes.asked.empty());
    EXPECT_EQ(boxes.asked[0].message,
              s("PRI and STBY path must include \"\\kalvo\"\re.g.  Z:\\kalvo  or  "
                "c:\\vexora\\user\\Scheduler\\kalVo"));
    desktop::application().destroyForms();

    // A Linux path: "/" separates its folders too.
    boxes.asked.clear();
    // A Linux path, with or without its trailing slash, resolves to the same project folder and
    // raises no message.
    for (const QString& pri : {disk(QStringLiteral("Sched/KALVO")), disk(QStringLiteral("Sched/KALVO/"))}) {
        ini = {QStringLiteral("USER=C:\\Vexora\\User"), QStringLiteral("[Kalvo]"), QStringLiteral("Pri=") + pri,
               QStringLiteral("ProjectName=PLANT")};
        form = start();
        EXPECT_TRUE(ProjectOpen) << pri.toStdString();
        EXPECT_EQ(ProjectPath, disk(QStringLiteral("Sched"))) << pri.toStdString();
        EXPECT_EQ(form->liblist1, QStringList{QStringLiteral("x.prg")}) << pri.toStdString();
        EXPECT_TRUE(boxes.asked.empty()) << pri.toStdString();
        desktop::application().destroyForms();
    }
}

TEST_F(MainWindow, IncludeComboOffersTheProjectAndItsIncludesByAlias)
{
    // INCLUDE.DBF lists three includes in mixed case; the combo shows them upper-cased, after the
    // project itself.
    demogen::DbfContent include;
    include.fields = {{"NAME", 'C', 12}};
    include.rows = {{s("north")}, {s("SOUTH")}, {s("East")}};
    ASSERT_TRUE(demogen::writeDbf(s("C:\\Plant\\INCLUDE.DBF"), include));
    // IncludeLib2 replaces the label of entry 2, SOUTH, with the alias Pumps.
    ini.append(QStringLiteral("IncludeLib2=Pumps"));
    start(QStringLiteral("PLANT"));
    QComboBox* combo = SearchTagForm->IncludeComboBox;
    ASSERT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("PLANT"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("NORTH"));
    EXPECT_EQ(combo->itemText(2), QStringLiteral("Pumps"));
    EXPECT_EQ(combo->itemText(3), QStringLiteral("EAST"));
    EXPECT_TRUE(combo->isEnabled());
    EXPECT_EQ(combo->currentIndex(), 0);
    // The NORTH include resolves to the installed NORTH project's path.
    EXPECT_EQ(IncludePaths[1], QStringLiteral("C:\\North"));

    // Without INCLUDE.DBF only the project remains, labelled by its IncludeLib0 alias, and a
    // single entry disables the combo; writeIni puts the alias on disk before SetProject.
    QFile::remove(disk(QStringLiteral("Plant/INCLUDE.DBF")));
    ini.append(QStringLiteral("IncludeLib0=Main plant"));
    writeIni();
    SetProject(QStringLiteral("PLANT"));
    ASSERT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Main plant"));
    EXPECT_FALSE(combo->isEnabled());
}

TEST_F(MainWindow, ClickOnTheTaskListOpensTheDayEditorAtThatTime)
{
    writeBytes(QStringLiteral("Plant/Kalvo/6Normal.Tsk"), crlf({QStringLiteral("08:30\tp.prg")}));
    writeBytes(QStringLiteral("Plant/Kalvo/p.prg"), crlf({QStringLiteral("P")}));
    // The clock gives 14:37 as the current time, which is used for a row without a task.
    clock.setNow(QDateTime(QDate(2026, 7, 3), QTime(14, 37)));
    TTimeSchedulerForm* form = start(QStringLiteral("PLANT"));
    const struct {
        int gridRow;
        int editorRow;
    } cases[] = {{0, 8 * 60 + 30 + 1}, {5, 14 * 60 + 37 + 1}};
    for (const auto& c : cases) {
        form->StringGrid1->setCurrentIndex(form->StringGrid1->model()->index(c.gridRow, 0));
        int selected = 0;
        int top = 0;
        QString caption;
        whenReady([] { return PrgEditForm->isVisible(); }, [&] {
            selected = PrgEditForm->selectedRow();
            top = PrgEditForm->topRow();
            caption = PrgEditForm->Label2->text();
            PrgEditForm->reject();
        });
        form->StringGrid1Click();
        EXPECT_EQ(selected, c.editorRow);
        // The editor both selects that row and scrolls it to the top.
        EXPECT_EQ(top, c.editorRow);
        EXPECT_EQ(caption, FRM_PROG + QStringLiteral(": ") + DAY_FRIDAY);
    }

    // Read-only: nothing opens.
    ReadOnlyMode = true;
    form->StringGrid1Click();
    EXPECT_FALSE(PrgEditForm->isVisible());
}

// The task list holds no edits: each row the user's keys move to opens the
// day editor once, as a click does; rows set by the program open nothing.
TEST_F(MainWindow, KeysMovingTheTaskListsRowOpenTheDayEditorThere)
{
    writeBytes(QStringLiteral("Plant/Kalvo/6Normal.Tsk"),
               crlf({QStringLiteral("08:30\tp.prg"), QStringLiteral("09:00\tp.prg"), QStringLiteral("10:00\tp.prg")}));
    writeBytes(QStringLiteral("Plant/Kalvo/p.prg"), crlf({QStringLiteral("P")}));
    clock.setNow(QDateTime(QDate(2026, 7, 3), QTime(14, 37)));
    TTimeSchedulerForm* form = start(QStringLiteral("PLANT"));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    QApplication::setActiveWindow(form);

    // Every opening of the day editor is noted and closed at once.
    std::vector<int> opened;   // the editor's current row at each opening
    // A zero-interval timer fires on every pass of the event loop, including the day editor's own
    // loop while it is open, so each opening is recorded with its row and closed at once.
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (PrgEditForm && PrgEditForm->isVisible()) {
            opened.push_back(PrgEditForm->selectedRow());
            PrgEditForm->reject();
        }
    });
    closer.start();

    QTableView* grid = form->StringGrid1;
    form->ComboBoxPrgList->setFocus();
    // Focus arriving by Tab must not count as a move to a row.
    QTest::keyClick(form->ComboBoxPrgList, Qt::Key_Tab);
    ASSERT_TRUE(grid->hasFocus());
    QCoreApplication::processEvents();
    EXPECT_TRUE(opened.empty()) << "focus arriving by Tab";

    // The editor row of the current time, 14:37.
    const int now = 14 * 60 + 37 + 1;
    const struct {
        Qt::Key key;
        int gridRow;     // the task list's current row afterwards
        int editorRow;   // where the editor opened, 0 for not at all
    } steps[] = {
        {Qt::Key_Down, 1, 9 * 60 + 1},
        {Qt::Key_Return, 1, 0},
        {Qt::Key_Space, 1, 0},
        {Qt::Key_Down, 2, 10 * 60 + 1},
        {Qt::Key_Up, 1, 9 * 60 + 1},
        {Qt::Key_Home, 0, 8 * 60 + 30 + 1},
        {Qt::Key_Up, 0, 0},
        {Qt::Key_PageDown, -1, now},
        {Qt::Key_End, -1, now},
    };
    // Down from row 0 opens at 09:00 (541); Return and Space open nothing; Up at row 0 moves
    // nowhere and opens nothing; PageDown and End move past the three tasks to an empty row, which
    // opens at the current time.
    for (const auto& step : steps) {
        SCOPED_TRACE(int(step.key));
        const int before = grid->currentIndex().row();
        opened.clear();
        QTest::keyClick(grid, step.key);
        QCoreApplication::processEvents();
        // A negative gridRow only checks that the row moved down.
        if (step.gridRow >= 0)
            EXPECT_EQ(grid->currentIndex().row(), step.gridRow);
        else
            EXPECT_GT(grid->currentIndex().row(), before);
        EXPECT_EQ(opened, step.editorRow ? std::vector<int>{step.editorRow} : std::vector<int>{});
    }

    // A click opens it once, also when it moves the row.
    opened.clear();
    grid->scrollToTop();
    // A click on row 2's title cell moves the row and opens the editor once, at 10:00 (601), not
    // once for the move and again for the click.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(2, 1)).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_EQ(opened, std::vector<int>{10 * 60 + 1});

    // Tab leaves the list and opens nothing.
    opened.clear();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_FALSE(grid->hasFocus());
    EXPECT_TRUE(opened.empty());

    // Rows set by the program open nothing.
    opened.clear();
    // Row changes made by a day change or a reload open nothing.
    form->ComboBox1Change();
    form->ReloadDay();
    QCoreApplication::processEvents();
    EXPECT_TRUE(opened.empty());
}

TEST_F(MainWindow, WindowIsPlacedOnlyWhenBothPositionsAreSet)
{
    // WindowY=0 counts as not set, so the window keeps its default place and its 640x480 size.
    ini.append(QStringLiteral("WindowX=100"));
    ini.append(QStringLiteral("WindowY=0"));
    TTimeSchedulerForm* form = create();
    EXPECT_NE(form->x(), 100);
    EXPECT_EQ(form->size(), QSize(640, 480));
    EXPECT_EQ(form->windowTitle(), FRM_KALVO_TITEL);
    EXPECT_EQ(form->Projet1->text(), MENU_PROJECT_0);
    EXPECT_EQ(form->Drogation1->text(), FRM_OVRRIDECAPTION);
    // Creation with a readable configuration leaves StartUpPending set; with a missing one it
    // stays clear, as the next test shows.
    EXPECT_TRUE(StartUpPending);
    desktop::application().destroyForms();

    // With WindowY now 40, both positions are set and the window is placed at (100, 40).
    ini[3] = QStringLiteral("WindowY=40");
    form = create();
    EXPECT_EQ(form->pos(), QPoint(100, 40));
    // The configuration file gains exactly the three written-back keys.
    const QByteArray written = readBytes(QStringLiteral("windows/vexora.ini"));
    // The file keeps the lines as written, followed by Path, FilterMask and FilterIODevice in that
    // order.
    EXPECT_EQ(written, crlf(ini) + "Path=c:\\Kalvo\r\nFilterMask=0\r\nFilterIODevice=\r\n");
}

TEST_F(MainWindow, MissingConfigurationLeavesTheDesignedWindow)
{
    ProgramArguments = {QStringLiteral("missing.ini")};
    TTimeSchedulerForm* form = create();
    // Without a configuration nothing is pending, and the designed title and captions stay.
    EXPECT_FALSE(StartUpPending);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Vexora Time Scheduler"));
    EXPECT_EQ(form->Projet1->text(), QStringLiteral("&Project"));
    // Two boxes are shown, and the second names the missing file.
    ASSERT_EQ(boxes.asked.size(), 2u);
    EXPECT_EQ(boxes.asked[1].message, MSG_ERR_VEXORAINI + QStringLiteral(" [missing.ini]"));
}

TEST_F(MainWindow, NoProjectInTheListShowsTheMessageAndKeepsTheGridHidden)
{
    demogen::DbfContent master;
    master.fields = {{"NAME", 'C', 12}, {"PATH", 'C', 60}};
    // Master.dbf has NAME and PATH fields but no rows, so there is no project to pick.
    ASSERT_TRUE(demogen::writeDbf(s("C:\\Vexora\\User\\Master.dbf"), master));
    TTimeSchedulerForm* form = start();
    EXPECT_FALSE(ProjectOpen);
    EXPECT_TRUE(form->StringGrid1->isHidden());
    EXPECT_TRUE(form->Configuration1->isHidden());
    ASSERT_FALSE(boxes.asked.empty());
    EXPECT_EQ(boxes.asked.back().message, MSG_ERR_NOPROJECT);
}

// With no project open the Configuration and Statistiques buttons are not on
// screen; with one open they are, each as wide as its caption.
TEST_F(MainWindow, ProjectMenusAreOnScreenOnlyWithAProjectOpen)
{
    TTimeSchedulerForm* form = start(QStringLiteral("PLANT"));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    // The states run closed, open, closed, so the buttons must follow each change in both
    // directions.
    for (bool open : {false, true, false}) {
        if (open)
            form->OpenProject(QStringLiteral("PLANT"));
        else
            form->Fermer1Click();
        QCoreApplication::processEvents();
        for (QToolButton* button : {form->Configuration1, form->Rechercher1}) {
            EXPECT_EQ(button->isVisible(), open) << button->objectName().toStdString();
            // childAt at the button's middle finds the button only when it is on screen and
            // nothing on the tool bar covers it.
            const QPoint middle = button->mapTo(form->MenuToolBar1, button->rect().center());
            EXPECT_EQ(form->MenuToolBar1->childAt(middle) == button, open) << button->objectName().toStdString();
        }
        EXPECT_TRUE(form->Projet1->isVisible());
    }
    // Each button is exactly as wide as its caption and as tall as the tool bar.
    for (QToolButton* button : {form->Projet1, form->Configuration1, form->Rechercher1}) {
        form->OpenProject(QStringLiteral("PLANT"));
        QCoreApplication::processEvents();
        EXPECT_EQ(button->width(), button->sizeHint().width()) << button->objectName().toStdString();
        EXPECT_EQ(button->height(), form->MenuToolBar1->height()) << button->objectName().toStdString();
    }
}

// A menu stays open while the pointer moves from its button down to its last
// item, which then runs.
TEST_F(MainWindow, MenuStaysOpenDownToItsLastItemWhichRuns)
{
    TTimeSchedulerForm* form = start(QStringLiteral("PLANT"));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    QTest::mousePress(form->Projet1, Qt::LeftButton);
    QCoreApplication::processEvents();
    QMenu* menu = form->PopupMenu_1;
    ASSERT_TRUE(menu->isVisible());
    const QPoint start = form->Projet1->mapToGlobal(form->Projet1->rect().center());
    const QPoint end = menu->mapToGlobal(menu->actionGeometry(form->Apropos1).center());
    // The pointer moves straight down one pixel at a time from the button's middle to the last
    // item's middle, and the menu must stay open at every step.
    for (int y = start.y(); y <= end.y(); ++y) {
        QTest::mouseMove(menu->windowHandle(), menu->mapFromGlobal(QPoint(start.x(), y)));
        ASSERT_TRUE(menu->isVisible()) << "closed at y " << y - start.y() << " below the button's middle";
    }
    bool opened = false;
    whenReady([] { return Aboutform && Aboutform->isVisible(); }, [&opened] {
        opened = true;
        Aboutform->reject();
    });
    // Clicking the last item runs Apropos1, which opens the about box.
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->mapFromGlobal(end));
    // Allows up to 20 event passes for the box to appear.
    for (int i = 0; i < 20 && !opened; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(opened);
}

TEST_F(MainWindow, MenusOpenSlideAndEveryEntryOpensItsWindow)
{
    TTimeSchedulerForm* form = start(QStringLiteral("PLANT"));
    form->show();
    QTest::mousePress(form->Projet1, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(form->PopupMenu_1->isVisible());
    const QPoint over = form->Configuration1->mapToGlobal(QPoint(3, 3));
    QMouseEvent move(QEvent::MouseMove, form->PopupMenu_1->mapFromGlobal(over), over, Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // A move over Configuration1, sent to the open first menu, switches to the second menu as a
    // menu bar does.
    QApplication::sendEvent(form->PopupMenu_1, &move);
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->PopupMenu_1->isVisible());
    EXPECT_TRUE(form->PopupMenu_2->isVisible());
    form->PopupMenu_2->hide();

    // This stray cell in the program form's grid must be cleared when that form opens, which is
    // checked at the end.
    PRGForm->StringGrid1->setItem(3, 1, new QTableWidgetItem(QStringLiteral("left over")));
    const struct {
        QAction* item;
        std::function<QDialog*()> window;
    } entries[] = {
        {form->Calendrier1, [] { return CalenderForm; }},
        {form->Programmes1, [] { return PRGForm; }},
        {form->Drogation1, [] { return DerogationForm; }},
        {form->Recherchervariable1, [] { return SearchTagForm; }},
        {form->Apropos1, [] { return Aboutform; }},
    };
    // The tag picker waits on the program's clock when it becomes active.
    QTimer ticker;
    // Each event pass advances the program's clock by 20, so the tag picker's wait ends.
    QObject::connect(&ticker, &QTimer::timeout, [this] { clock.advance(20); });
    ticker.start(0);
    for (const auto& entry : entries) {
        bool opened = false;
        const auto window = entry.window;
        whenReady([window] { return window() && window()->isVisible(); }, [&opened, window] {
            opened = true;
            window()->reject();
        });
        // Each entry must show its window within 20 event passes; the queued answer then rejects
        // it.
        entry.item->trigger();
        for (int i = 0; i < 20 && !opened; ++i)
            QCoreApplication::processEvents();
        EXPECT_TRUE(opened) << entry.item->objectName().toStdString();
    }
    EXPECT_EQ(PRGForm->StringGrid1->item(3, 1), nullptr);
}

// --- the pickers ------------------------------------------------------------

// Whether a line edit shows its whole text: painted with the cursor at the
// end, as a set text leaves it, the first character still stands where it
// stands when painted with the cursor at the start.
bool showsWholeText(QLineEdit* edit)
{
    // The left edge of the cursor rectangle reflects the edit's current horizontal scroll.
    const auto cursorLeft = [edit] { return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(); };
    const int cursor = edit->cursorPosition();
    edit->home(false);
    // QLineEdit updates its horizontal scroll when painted, so grab forces a paint at each cursor
    // position.
    edit->grab();
    // The cursor's x with the text scrolled to its start.
    const int start = cursorLeft();
    edit->end(false);
    // Painting with the cursor at the end scrolls the text if it is wider than the edit.
    edit->grab();
    edit->home(false);
    // Home without a repaint keeps that scroll, so the cursor stands left of start exactly when
    // the text had to scroll.
    const bool whole = cursorLeft() == start;
    // Restores the cursor and repaints, leaving the edit as it was found.
    edit->setCursorPosition(cursor);
    edit->grab();
    return whole;
}

// Whether a label shows its whole text: the text fits the label, the label
// lies inside its window and no visible sibling covers any of it.
bool showsWholeText(QLabel* label)
{
    const QSize room = label->contentsRect().size();
    // A wrapped label needs the height its width requires; an unwrapped label must fit one line of
    // text in the contents rectangle.
    if (label->wordWrap() ? label->heightForWidth(label->width()) > label->height()
                          : label->fontMetrics().horizontalAdvance(label->text()) > room.width()
                                || label->fontMetrics().height() > room.height())
        return false;
    // The label's geometry is in its parent's coordinates, so it is compared against the parent's
    // own rectangle.
    if (!label->parentWidget()->rect().contains(label->geometry()))
        return false;
    // Any overlapping visible direct sibling fails the check, whichever of the two is on top.
    for (QWidget* sibling : label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (sibling != label && sibling->isVisible() && sibling->geometry().intersects(label->geometry()))
            return false;
    return true;
}


class Pickers : public MainWindow {
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        // Two programs, so the picker lists MSG_NONE, Alpha and Beta.
        writeBytes(QStringLiteral("Plant/Kalvo/a.prg"), crlf({QStringLiteral("Alpha")}));
        writeBytes(QStringLiteral("Plant/Kalvo/b.prg"), crlf({QStringLiteral("Beta")}));
        start(QStringLiteral("PLANT"));
    }
};

TEST_F(Pickers, ProgramPickerAnswersNoneCancelAndDoubleClick)
{
    QString file = QStringLiteral("old.prg");
    QString title = QStringLiteral("Old");
    QString time = QStringLiteral("07:15");
    QString shownTime;
    whenReady([] { return PrglistForm->isVisible(); }, [&] {
        shownTime = PrglistForm->TimeEdit->text();
        EXPECT_TRUE(PrglistForm->TimeEdit->isVisibleTo(PrglistForm));
        // Setting the hour keeps the minutes, so 07:15 becomes 09:15; Button1 then accepts with
        // row 0, MSG_NONE, selected.
        PrglistForm->TimeEdit->setValueHour(9);
        PrglistForm->Button1->click();
    });
    PickProgramAndTime(file, title, time);
    EXPECT_EQ(shownTime, QStringLiteral("07:15"));
    // Accepting the none entry gives MSG_NONE as the title and an empty file.
    EXPECT_EQ(title, MSG_NONE);
    EXPECT_EQ(file, QString());
    EXPECT_EQ(time, QStringLiteral("09:15"));

    // Waits until the picker is the active window, not just visible.
    whenReady([] { return PrglistForm->isActiveWindow(); }, [] {
        QListWidget* list = PrglistForm->ComboBox1;
        EXPECT_EQ(list->currentRow(), 0);
        EXPECT_FALSE(PrglistForm->TimeEdit->isVisibleTo(PrglistForm));
        // Row 2 is Beta, after MSG_NONE and Alpha; a double-click accepts it.
        list->setCurrentRow(2);
        emit list->itemDoubleClicked(list->item(2));
    });
    PickProgram(file, title);
    EXPECT_EQ(title, QStringLiteral("Beta"));
    EXPECT_EQ(file, QStringLiteral("b.prg"));
    // Placed beside the main window (the platform may add its frame).
    const QPoint offset = PrglistForm->pos() - TimeSchedulerForm->pos();
    // The picker is placed 175 pixels right of and 12 below the main window, within 3 pixels.
    EXPECT_NEAR(offset.x(), 175, 3);
    EXPECT_NEAR(offset.y(), 12, 3);

    time = QStringLiteral("10:00");
    whenReady([] { return PrglistForm->isVisible(); }, [] {
        PrglistForm->ComboBox1->setCurrentRow(1);
        // Button2 cancels, which empties the title and file but keeps the time.
        PrglistForm->Button2->click();
    });
    PickProgramAndTime(file, title, time);
    EXPECT_EQ(title, QString());
    EXPECT_EQ(file, QString());
    EXPECT_EQ(time, QStringLiteral("10:00"));
}

TEST_F(Pickers, ProgramPickerShowsTheWholeTime)
{
    // Each time, including the first and last minute of the day, must show uncut.
    for (const char* shown : {"00:00", "23:59", "08:48"}) {
        QString file;
        QString title;
        QString time = QString::fromLatin1(shown);
        whenReady([] { return PrglistForm->isVisible(); }, [shown] {
            EXPECT_EQ(PrglistForm->TimeEdit->text(), QString::fromLatin1(shown));
            EXPECT_TRUE(showsWholeText(PrglistForm->TimeEdit)) << shown;
            PrglistForm->Button2->click();
        });
        PickProgramAndTime(file, title, time);
    }
}

TEST_F(Pickers, ProgramPickerWithoutProgramsDoesNotOpen)
{
    // With no programs, neither picker opens; each call shows a message instead and leaves its
    // arguments as they were.
    TimeSchedulerForm->liblist1.clear();
    boxes.asked.clear();
    QString file = QStringLiteral("keep.prg");
    QString title = QStringLiteral("Keep");
    QString time = QStringLiteral("01:02");
    PickProgramAndTime(file, title, time);
    PickProgram(file, title);
    EXPECT_EQ(file, QStringLiteral("keep.prg"));
    EXPECT_EQ(title, QStringLiteral("Keep"));
    EXPECT_EQ(time, QStringLiteral("01:02"));
    // One box per call, the first with MSG_NOPRGDEFINED.
    ASSERT_EQ(boxes.asked.size(), 2u);
    EXPECT_EQ(boxes.asked[0].message, MSG_NOPRGDEFINED);
}

TEST_F(Pickers, TargetDayPickerShowsTheWholePrompt)
{
    // The day editor's prompt for its longest day name.
    QString longest;
    // Finds the longest day entry, so the composed prompt is the widest of its kind.
    for (int i = 0; i < EnregsousForm->ComboBox1->count(); ++i)
        if (EnregsousForm->ComboBox1->itemText(i).size() > longest.size())
            longest = EnregsousForm->ComboBox1->itemText(i);
    // Both the plain caption and the sentence built from MSG_SAVE_AS1, the day name and
    // MSG_SAVE_AS2 must show in full.
    for (const QString& prompt : {FRM_SAVEAS_CAPTION1, MSG_SAVE_AS1 + ' ' + longest + ' ' + MSG_SAVE_AS2 + QStringLiteral(" :")}) {
        int index = 0;
        QString name;
        whenReady([] { return EnregsousForm->isVisible(); }, [prompt] {
            EXPECT_EQ(EnregsousForm->Label1->text(), prompt);
            EXPECT_TRUE(showsWholeText(EnregsousForm->Label1)) << prompt.toStdString();
            EnregsousForm->Button2->click();
        });
        PickTargetDay(prompt, index, name);
    }
}

TEST_F(Pickers, TargetDayPickerGivesTheSelectedEntryNotTypedText)
{
    int index = 99;
    QString name = QStringLiteral("x");
    whenReady([] { return EnregsousForm->isVisible(); }, [] {
        EXPECT_EQ(EnregsousForm->Label1->text(), QStringLiteral("Copy to:"));
        // Entry 2 is Tuesday, since Sunday is entry 0.
        EnregsousForm->ComboBox1->setCurrentIndex(2);
        EnregsousForm->Button1->click();
    });
    PickTargetDay(QStringLiteral("Copy to:"), index, name);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(name, DAY_TUESDAY);

    // Typed text is never taken: nothing is added, and a text that is not
    // exactly the selected entry's gives no entry.
    const int entries = EnregsousForm->ComboBox1->count();
    for (const char* typed : {"Foo", "Mardi x"}) {
        whenReady([] { return EnregsousForm->isVisible(); }, [typed] {
            QComboBox* box = EnregsousForm->ComboBox1;
            box->setCurrentIndex(2);
            box->lineEdit()->selectAll();
            // Typing replaces the selected entry's text in the edit, and Return ends the picker
            // with that text.
            QTest::keyClicks(box->lineEdit(), QString::fromLatin1(typed));
            QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        });
        PickTargetDay(QStringLiteral("Copy to:"), index, name);
        // A text that is not exactly an entry's gives index -1 and no name, and the list keeps its
        // entry count.
        EXPECT_EQ(index, -1) << typed;
        EXPECT_EQ(name, QString()) << typed;
        EXPECT_EQ(EnregsousForm->ComboBox1->count(), entries) << typed;
    }

    // Button2 cancels, giving index 0 and an empty name.
    whenReady([] { return EnregsousForm->isVisible(); }, [] { EnregsousForm->Button2->click(); });
    PickTargetDay(QStringLiteral("Copy to:"), index, name);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(name, QString());

    whenReady([] { return EnregsousForm->isVisible(); }, [] {
        // OK with nothing selected gives -1 and an empty name.
        EnregsousForm->ComboBox1->setCurrentIndex(-1);
        EnregsousForm->Button1->click();
    });
    PickTargetDay(QStringLiteral("Copy to:"), index, name);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(name, QString());
}

} // namespace
