// The operator's tools on the recipe grid: header sorts, hidden and moved
// columns, scroll buttons, the help box, the filter builder with frmSeek.
#include "Dispatch.h"
#include "ModalForm.h"
#include "OptionButton.h"
#include "PictureBox.h"
#include "RecipeFixture.h"
#include "RptModule1.h"
#include "SeekDialog.h"
#include "SettingsDialog.h"
#include "CheckBox.h"
#include "ComboBox.h"
#include "HScrollBar.h"
#include "Help.h"
#include "Timer.h"
#include "TextBox.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <optional>

using namespace crt;

// Fixture for the tool tests: records event names, clears the shared SeekValue so no test starts
// with a value proposed by an earlier one, and on teardown reinstates the modal handler that was
// in place before.
class RecipeTools : public RecipeFixture {
protected:
    void SetUp() override
    {
        RecipeFixture::SetUp();
        QObject::connect(control.get(), &Control::eventRaised, [this](ControlEvent& e) { events << e.name; });
        RptModule1::threadVariables().SeekValue.clear();
    }
    void TearDown() override
    {
        // Restores the handler even when a failed assertion ended a test inside filter or settings
        // before they could restore it themselves.
        setModalHandler(previousHandler);
        RecipeFixture::TearDown();
    }

    QHeaderView& header() const { return *grid().view()->horizontalHeader(); }
    // A point 4 pixels inside the left edge of header section col, at half the header height; both
    // clicks and drop targets use it.
    QPoint headerPoint(int col) const { return QPoint(header().sectionViewportPosition(col) + 4, header().height() / 2); }
    void headClick(int col) const { QTest::mouseClick(header().viewport(), Qt::LeftButton, {}, headerPoint(col)); }
    // Texts of one grid column, top to bottom.
    QStringList columnTexts(int col) const
    {
        QStringList out;
        const QAbstractItemModel* m = grid().view()->model();
        // One text per row the grid reports through approxCount.
        for (int r = 0; r < grid().approxCount(); ++r)
            out << m->data(m->index(r, col)).toString();
        return out;
    }
    QStringList fields() const
    {
        QStringList out;
        for (int c = 0; c < grid().columnCount(); ++c)
            out << grid().columnDataField(c) + (grid().isColumnVisible(c) ? "" : "-");
        return out;
    }
    // Clicks Filter; the form, when shown, is answered by act.
    void filter(std::function<void(frmSeek&)> act)
    {
        // Reset first, so a Filter click that opens no form leaves it false.
        formShown = false;
        // The handler records that the form appeared and the value it proposed, lets act answer it
        // and returns the dialog's result; the previous handler comes back after the one click.
        previousHandler = setModalHandler([this, act](QDialog& form) {
            formShown = true;
            // The reference cast throws std::bad_cast if the click opens any other dialog.
            auto& seek = dynamic_cast<frmSeek&>(form);
            shownValue = seek.txtSeekValue->text();
            act(seek);
            return form.result();
        });
        QTest::mouseClick(control->cmdFilter, Qt::LeftButton);
        setModalHandler(previousHandler);
    }
    static std::function<void(frmSeek&)> ok(int option, std::optional<QString> value = std::nullopt)
    {
        // Picks the operator option by index, replaces the value only when one is given, then
        // presses OK; with nullopt the proposed value is used. The filters below show index 0 as
        // =, 1 as >=, 4 as < and 6 as LIKE.
        return [option, value](frmSeek& f) {
            f.optSeekOperator[size_t(option)]->setValue(true);
            if (value)
                f.txtSeekValue->setText(*value);
            f.cmdOK->click();
        };
    }
    // What the window system sends for a double click.
    static void doubleClick(QWidget* w, QPoint p)
    {
        // A click, a double click and a release, in that order; the drag tests rely on this whole
        // sequence.
        QTest::mouseClick(w, Qt::LeftButton, {}, p);
        QTest::mouseDClick(w, Qt::LeftButton, {}, p);
        QTest::mouseRelease(w, Qt::LeftButton, {}, p);
    }
    // picFilterON stays visible while a filter applies.
    bool filterShown() const { return !control->picFilterON->isHidden(); }

    QStringList events;
    ModalHandler previousHandler;
    bool formShown = false;
    QString shownValue;
};

TEST_F(RecipeTools, HeaderClicksShareOneDirectionThatAlternates)
{
    open();
    struct Case { int col; QString order; QStringList texts; };
    const Case cases[] = {
        {1, "Asc", {"Apple pie", "Bread", "Brioche", "cake", "Muffin"}},
        {2, "Desc", {"25", "12", "10", "7", "4"}},
        {1, "Asc", {"Apple pie", "Bread", "Brioche", "cake", "Muffin"}},
        {1, "Desc", {"Muffin", "cake", "Brioche", "Bread", "Apple pie"}},
    };
    // One sort direction is shared by all headers and flips on every header click: column 1 Asc,
    // column 2 Desc, column 1 Asc again, then Desc. Names sort without regard to case, so cake
    // falls between Brioche and Muffin, and Qty sorts as numbers, 12 before 10.
    for (const Case& c : cases) {
        headClick(c.col);
        EXPECT_EQ(control->SelectedColumn(), c.col);
        EXPECT_EQ(control->SortOrder(), c.order);
        EXPECT_EQ(columnTexts(c.col), c.texts) << c.col << c.order.toStdString();
    }
}

TEST_F(RecipeTools, HideRestoreAndDragMovesOnlyFieldsAndCaptions)
{
    open();
    QTest::mouseClick(control->cmdHide, Qt::LeftButton);   // no header clicked yet
    // Hide with no selected column hides nothing.
    EXPECT_EQ(fields(), QStringList({"Id", "Name", "Qty", "Weight", "Made"}));
    headClick(2);
    QTest::mouseClick(control->cmdHide, Qt::LeftButton);
    EXPECT_EQ(fields(), QStringList({"Id", "Name", "Qty-", "Weight", "Made"}));
    // Restore makes every hidden column visible again.
    QTest::mouseClick(control->cmdRestore, Qt::LeftButton);
    EXPECT_EQ(fields(), QStringList({"Id", "Name", "Qty", "Weight", "Made"}));

    current(0, 0);
    const int y = header().height() / 2;
    struct Drag { int source; int target; qint16 privilege; QStringList fields; qint16 selected; bool dropEvent; };
    // Each drag clicks the source header, sets Privilege and double-clicks the target; -1 targets
    // the empty space right of the last header. A drop moves the field to the target place and
    // shifts those between, so Name from 1 to 4 gives Id, Qty, Weight, Made, Name, and 4 to 1
    // undoes it.
    const Drag drags[] = {
        {1, 1, 0, {"Id", "Name", "Qty", "Weight", "Made"}, 1, false},    // onto itself
        {1, -1, 0, {"Id", "Name", "Qty", "Weight", "Made"}, 1, false},   // outside every column
        {1, 4, -1, {"Id", "Name", "Qty", "Weight", "Made"}, 1, false},   // privilege too low: no drag
        {1, 4, 0, {"Id", "Qty", "Weight", "Made", "Name"}, 4, true},
        {4, 1, 0, {"Id", "Name", "Qty", "Weight", "Made"}, 1, true},
    };
    // With AccessPrivilege 0, Privilege 0 permits the drag and -1 does not.
    control->setAccessPrivilege(0);
    for (const Drag& d : drags) {
        headClick(d.source);
        control->setPrivilege(d.privilege);
        events.clear();
        const QPoint target = d.target < 0 ? QPoint(grid().view()->viewport()->width() - 2, y) : headerPoint(d.target);
        doubleClick(header().viewport(), target);
        EXPECT_FALSE(grid().dragging());
        EXPECT_EQ(fields(), d.fields) << d.source << "->" << d.target;
        // After a drop the selected column follows the field to the target; a refused or empty
        // drop leaves it on the source.
        EXPECT_EQ(control->SelectedColumn(), d.target >= 0 && d.privilege >= 0 ? d.target : d.source);
        EXPECT_TRUE(events.contains("DblClick"));
        // The double click raises DblClick but no Click, although the sequence begins with a plain
        // click.
        EXPECT_FALSE(events.contains("Click"));
        if (d.dropEvent) {
            EXPECT_EQ(grid().selStartCol(), d.target);
        }
        // Captions move with their fields, so each caption still equals its data field.
        for (int c = 0; c < grid().columnCount(); ++c)
            EXPECT_EQ(grid().columnCaption(c), grid().columnDataField(c));
    }

    // A hidden column keeps its place and shows the field moved into it.
    headClick(2);
    QTest::mouseClick(control->cmdHide, Qt::LeftButton);
    headClick(1);
    doubleClick(header().viewport(), headerPoint(4));
    // Moving Name from 1 to 4 shifts Qty and Weight left: Weight lands in the hidden slot 2 and
    // Qty now shows at 1.
    EXPECT_EQ(fields(), QStringList({"Id", "Qty", "Weight-", "Made", "Name"}));
}

TEST_F(RecipeTools, ScrollButtonsPageByTheVisibleRowsAndColumns)
{
    QStringList cols;
    for (int j = 1; j <= 30; ++j)
        cols << QStringLiteral("i * %1 AS c%1").arg(j);
    // 100 rows by 30 columns, column j holding i * j, enough to scroll in both directions.
    open(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) SELECT %1 FROM n")
             .arg(cols.join(u',')), 1);
    QCoreApplication::processEvents();   // the grid lays out its new columns and scroll bars
    const int rows = grid().visibleRows();
    ASSERT_GT(rows, 1);
    current(0, 0);
    struct Case { int index; int firstRow; };
    // Button 0 pages up and button 1 pages down by visibleRows; paging up at the top stays at row
    // 0.
    const Case cases[] = {
        {0, 0},   // already at the top
        {1, rows},
        {1, 2 * rows},
        {0, rows},
    };
    for (const Case& c : cases) {
        QTest::mouseClick(control->cmdScroll[size_t(c.index)], Qt::LeftButton);
        EXPECT_EQ(grid().firstRow(), c.firstRow) << c.index;
    }
    const int visibleCols = grid().visibleCols();
    // Button 3 pages right by visibleCols.
    QTest::mouseClick(control->cmdScroll[3], Qt::LeftButton);
    EXPECT_EQ(grid().leftCol(), visibleCols);
    // A second page right puts leftCol at 2 * visibleCols, so the page left that ends at
    // visibleCols - 1 moves back one column more than a page.
    QTest::mouseClick(control->cmdScroll[3], Qt::LeftButton);
    QTest::mouseClick(control->cmdScroll[2], Qt::LeftButton);   // the current column stays: one more
    EXPECT_EQ(grid().leftCol(), visibleCols - 1);
}

TEST_F(RecipeTools, HelpBoxShowsOverTheHelpImageOnlyAndGridMovesStillReachThePage)
{
    open();
    EXPECT_TRUE(control->txtToolHelp->isHidden());
    // The help box starts hidden and holds a 210-character text ending in a carriage return and
    // line feed.
    EXPECT_EQ(control->txtToolHelp->text().size(), 210);
    EXPECT_TRUE(control->txtToolHelp->text().endsWith("reset filter.\r\n"));
    struct Move { QWidget* over; bool shown; };
    // Hovers alternate between the help image and other widgets: the box shows only over
    // imgToggleHelp, and a move anywhere else hides it.
    const Move moves[] = {
        {control->imgToggleHelp, true},  {control->cmdFilter, false}, {control->imgToggleHelp, true},
        {grid().view()->viewport(), false}, {control->imgToggleHelp, true}, {control->picMenuBar, false},
        {control->imgToggleHelp, true}, {control->cmdSelect, false},
    };
    for (const Move& m : moves) {
        events.clear();
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), m.over->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m.over, &move);
        EXPECT_EQ(!control->txtToolHelp->isHidden(), m.shown) << m.over->metaObject()->className();
        // A move over the grid also reaches the page as exactly one MouseMove event.
        if (m.over == grid().view()->viewport()) {
            EXPECT_EQ(events, QStringList({"MouseMove"}));
        }
    }

    // Shown, the whole box lies over the grid: the control shows what the
    // box paints, its lower lines of text included.
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), control->imgToggleHelp->mapToGlobal(QPointF(3, 3)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(control->imgToggleHelp, &move);
    // shown is what the control paints inside the box's rectangle and painted is the box's own
    // rendering; they must agree on a row of text below the grid header, so no part of the grid
    // covers the box there.
    const QRect box = control->txtToolHelp->geometry();
    ASSERT_GT(box.bottom(), grid().geometry().top() + 30) << "the box reaches into the grid";
    const QImage shown = control->grab(box).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage painted = control->txtToolHelp->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor text = control->txtToolHelp->editor()->palette().color(QPalette::Text);
    // Tells whether a pixel row of the box's own image holds any pixel in the text colour.
    const auto crossesText = [&](int row) {
        for (int x = 0; x < painted.width(); ++x)
            if (QColor(painted.pixel(x, row)) == text)
                return true;
        return false;
    };
    // The first row crossing a line of text well below the grid's header.
    int y = grid().geometry().top() + header().height() + 30 - box.top();
    while (y < box.height() && !crossesText(y))
        ++y;
    ASSERT_LT(y, box.height()) << "a line of text below the grid's header";
    // Stops at the first differing pixel, so a mismatch is reported once and not for every pixel
    // on the row.
    for (int x = 0; x < painted.width(); ++x) {
        EXPECT_EQ(shown.pixel(x, y), painted.pixel(x, y)) << "x " << x;
        if (shown.pixel(x, y) != painted.pixel(x, y))
            break;
    }
}

TEST_F(RecipeTools, F1OnAButtonAsksForItsHelpContext)
{
    QList<std::pair<QString, int>> asked;
    // Replaces the help handler with one that records the file and context of each request; the
    // old one comes back at the end.
    const HelpHandler previous = setHelpHandler([&](const QString& f, int c) { asked.append({f, c}); });
    open();
    // Makes cell (0, 2) current without selecting it and commits the edit 11, leaving a pending
    // change so cmdUpdate is enabled for its case.
    grid().view()->selectionModel()->setCurrentIndex(grid().view()->model()->index(0, 2), QItemSelectionModel::NoUpdate);
    grid().beginEdit();
    grid().editor()->setText(QStringLiteral("11"));
    grid().commitEdit();   // a pending edit enables Update
    // F1 on Select, Print, Update and Refresh asks for the help file with that button's context;
    // Filter and the grid, listed with 0, ask for nothing.
    const std::pair<QWidget*, int> cases[] = {{control->cmdSelect, 520}, {control->cmdPrint, 500},
                                              {control->cmdUpdate, 530}, {control->cmdRefresh, 510},
                                              {control->cmdFilter, 0},   {grid().view(), 0}};
    for (const auto& [button, context] : cases) {
        SCOPED_TRACE(context);
        asked.clear();
        ASSERT_TRUE(button->isEnabled());
        button->setFocus();
        QTest::keyClick(button, Qt::Key_F1);
        if (context) {
            EXPECT_EQ(asked, (QList<std::pair<QString, int>>{{QStringLiteral("MIXORA.HLP"), context}}));
        } else {
            EXPECT_TRUE(asked.isEmpty());
        }
    }
    setHelpHandler(previous);
}

TEST_F(RecipeTools, FilterBuilderCases)
{
    open();
    control->setShowErrorMsg(true);
    struct Case {
        const char* name;
        int row, col;                      // the current cell; col -1: none
        std::function<void(frmSeek&)> act;
        QString filter;                    // the recordset's filter afterwards
        int count;
        bool error;
    };
    // Cases run in order on one recordset, so each starts from what the previous left: cancel
    // keeps the Brioche filter and clear then removes it. Text is quoted, numbers stay bare, dates
    // go in # marks and LIKE keeps its * wildcard. Each error case, from an unpaired quote to text
    // shaped like SQL, ends with no filter, all five rows and a critical box.
    const Case cases[] = {
        {"text", 3, 1, ok(0), "[Name] = 'Brioche'", 1, false},
        {"cancel keeps it", 0, 1, [](frmSeek& f) { f.cmdCancel->click(); }, "[Name] = 'Brioche'", 1, false},
        {"clear", 0, 1, [](frmSeek& f) { f.cmdClear->click(); }, "", 5, false},
        {"number", 0, 2, ok(1), "[Qty] >= 10", 3, false},
        {"ok with empty value", 0, 1, ok(0, ""), "", 5, false},
        {"like", 0, 1, ok(6, "B*"), "[Name] LIKE 'B*'", 2, false},
        {"no records: no form", 0, 1, ok(0), "", 5, false},
        {"date", 0, 4, ok(4, "2024-01-01"), "[Made] < #2024-01-01#", 1, false},
        {"unpaired quote", 0, 1, ok(0, "O'Brien"), "", 5, true},
        {"like on a number", 0, 2, ok(6, "1*"), "", 5, true},
        {"wrong type", 0, 2, ok(0, "abc"), "", 5, true},
        {"operator text stays out of SQL", 0, 1, ok(0, "x'; DROP TABLE Recipes; --"), "", 5, true},
        {"frame close is cancel", 0, 1, [](frmSeek& f) { f.close(); }, "", 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Here a first Filter click applies a value no row matches; with no records, the next
        // click opens no form and clears the filter, back to five rows.
        if (QString(c.name) == "no records: no form")
            filter(ok(0, "nothing like this"));
        current(c.row, c.col);
        // A Yes is queued each time for the quote question; if unused it is taken back below, so
        // it never answers a later box.
        boxes.queue(mb::Yes);   // the quote question, when asked
        const int shownBefore = int(boxes.shown().size());
        filter(c.act);
        EXPECT_EQ(formShown, QString(c.name) != "no records: no form");
        EXPECT_EQ(grid().recordset()->filter(), c.filter);
        EXPECT_EQ(control->RecordCount(), c.count);
        EXPECT_EQ(filterShown(), !c.filter.isEmpty());
        bool reported = false;
        // Only boxes shown during this case count.
        for (int i = shownBefore; i < boxes.shown().size(); ++i)
            reported = reported || boxes.shown()[i].icon() == mb::Critical;
        EXPECT_EQ(reported, c.error);
        if (boxes.nextAnswer() == mb::Yes)
            boxes.takeAnswer();
    }
    // After all the cases the Recipes table still holds five names.
    EXPECT_EQ(stored(QStringLiteral("SELECT Name FROM Recipes")).size(), 5);
}

TEST_F(RecipeTools, SeekFormKeysQuoteQuestionAndPrefill)
{
    open();
    auto& shared = RptModule1::threadVariables();
    struct Case { const char* name; std::function<void(frmSeek&)> act; int result; QString value; bool stillOpen; };
    // Enter acts as OK, SeekResult 1 with the proposed value; Escape acts as Clear, 2 with an
    // empty value; a quote answered No leaves 0, the old value and the form still open.
    const Case cases[] = {
        {"enter is ok", [](frmSeek& f) { QTest::keyClick(f.txtSeekValue->editor(), Qt::Key_Return); }, 1, "Bread", false},
        {"esc is clear", [](frmSeek& f) { QTest::keyClick(f.txtSeekValue->editor(), Qt::Key_Escape); }, 2, "", false},
        {"no to the quote question",
         [](frmSeek& f) { f.txtSeekValue->setText("a'b"); f.cmdOK->click(); }, 0, "Bread", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shared.SeekValue = "Bread";
        shared.SeekResult = 0;
        // A new form proposes the shared SeekValue and starts on operator 0.
        frmSeek form;
        form.show();
        EXPECT_EQ(form.windowTitle(), "Seek Parameters");
        EXPECT_EQ(form.txtSeekValue->text(), "Bread");
        EXPECT_TRUE(form.optSeekOperator[0]->value());
        // No answers the quote question in the third case; in the others it is taken back
        // unanswered.
        boxes.queue(mb::No);
        c.act(form);
        EXPECT_EQ(shared.SeekResult, c.result);
        EXPECT_EQ(shared.SeekValue, c.value);
        EXPECT_EQ(form.isVisible(), c.stillOpen);
        if (boxes.nextAnswer() == mb::No)
            boxes.takeAnswer();
    }
    // The last box is the quote question, titled Recipe Manager, with icon 0 and a prompt about
    // single quotation marks.
    ASSERT_FALSE(boxes.shown().isEmpty());
    EXPECT_EQ(boxes.shown().last().title, "Recipe Manager");
    EXPECT_EQ(boxes.shown().last().icon(), 0);
    EXPECT_TRUE(boxes.shown().last().prompt.startsWith("To include single quotation marks (')"));

    // An empty current cell proposes the value of the last use; no current
    // column filters on column 0.
    shared.SeekValue = "3";
    grid().view()->selectionModel()->clearCurrentIndex();
    filter(ok(0));
    EXPECT_EQ(shownValue, "3");
    // Column 0 is Id, a number, so the proposed 3 goes unquoted and matches one row.
    EXPECT_EQ(grid().recordset()->filter(), "[Id] = 3");
    EXPECT_EQ(control->RecordCount(), 1);
}

TEST_F(RecipeTools, FilterIndicatorFollowsTheRecordsetAfterRefreshAndReopen)
{
    open();
    current(3, 1);
    filter(ok(0));
    ASSERT_TRUE(filterShown());
    // Refresh keeps the recordset's filter, so the indicator and the one-row count remain.
    control->Refresh();
    EXPECT_TRUE(filterShown());
    EXPECT_EQ(control->RecordCount(), 1);
    control->setRecordSource1(QStringLiteral("Recipes"));   // a reopen drops the filter
    EXPECT_EQ(control->RecordCount(), 5);
    EXPECT_FALSE(filterShown());
}

// Settings tests drive timers by hand through Timer::advance and start with auto refresh off at 0
// seconds.
class RecipeSettings : public RecipeTools {
protected:
    void SetUp() override
    {
        // Driving is switched on before the base setup and off only after the base teardown,
        // covering everything the base fixture does.
        Timer::setDriven(true);
        RecipeTools::SetUp();
        shared().AutoRefreshOn = 0;
        shared().AutoRefreshSeconds = 0;
    }
    void TearDown() override
    {
        RecipeTools::TearDown();
        Timer::setDriven(false);
    }
    static RptModule1::ThreadVariables& shared() { return RptModule1::threadVariables(); }
    // Clicks Setting; the form, when shown, is answered by act.
    void settings(std::function<void(frmSettings&)> act)
    {
        // The handler always returns Rejected, so settings take effect only through Apply inside
        // act or through what closing the form does.
        previousHandler = setModalHandler([act](QDialog& form) {
            act(dynamic_cast<frmSettings&>(form));
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(control->cmdSettings, Qt::LeftButton);
        setModalHandler(previousHandler);
    }
    // Inserts straight into the database file; the control's count shows the row only after a
    // refresh.
    void addRecipe(int id) const
    {
        recipedb::exec(QStringLiteral("QSQLITE"), file,
                       {QStringLiteral("INSERT INTO Recipes VALUES (%1, 'New', 1, 1.0, '2024-01-01')").arg(id)});
    }
};

TEST_F(RecipeSettings, FormShowsColumnsAndTheThreadsOptions)
{
    // Without columns: empty list, nothing selected, empty caption.
    settings([](frmSettings& f) {
        EXPECT_EQ(f.cboColumnList->listCount(), 0);
        EXPECT_EQ(f.cboColumnList->listIndex(), -1);
        EXPECT_EQ(f.txtColCaption->text(), "");
    });
    open();
    grid().setColumnCaption(2, "Quantity");
    shared().PrintOrientation = 2;
    shared().ShowPageNumber = 0;
    shared().RepeatHeader = 1;
    shared().AutoRefreshOn = 1;
    shared().AutoRefreshSeconds = 33;
    settings([](frmSettings& f) {
        EXPECT_EQ(f.windowTitle(), "Settings");
        EXPECT_EQ(f.cboColumnList->listCount(), 5);
        // Entries read Column, the index and the caption in parentheses, and the caption box
        // follows the chosen entry.
        EXPECT_EQ(f.cboColumnList->list(0), "Column 0 (Id)");
        EXPECT_EQ(f.cboColumnList->listIndex(), 0);
        EXPECT_EQ(f.txtColCaption->text(), "Id");
        f.cboColumnList->setListIndex(2);
        EXPECT_EQ(f.txtColCaption->text(), "Quantity");
        EXPECT_TRUE(f.optPrintOrientation[1]->value());
        EXPECT_EQ(f.chkShowPage->value(), 0);
        EXPECT_EQ(f.chkHeader->value(), 1);
        EXPECT_FALSE(f.HSrlTimerSec->isHidden());
        EXPECT_EQ(f.HSrlTimerSec->value(), 33);
        EXPECT_EQ(f.lblTimerSec->text(), "33");
        // Unchecking auto refresh hides the seconds bar and its label; the bar still takes 60 and
        // the label follows it.
        f.chkAutoRefresh->setValue(0);
        EXPECT_TRUE(f.HSrlTimerSec->isHidden());
        EXPECT_TRUE(f.lblTimerSec->isHidden());
        f.HSrlTimerSec->setValue(60);
        EXPECT_EQ(f.lblTimerSec->text(), "60");
        f.optPrintOrientation[0]->setValue(true);
        f.chkShowPage->setValue(1);
        f.chkHeader->setValue(0);
        f.cmdApply->click();
    });
    // Apply stores the options in the shared variables: option 0 stores orientation 1, just as the
    // 2 set above showed as option 1.
    EXPECT_EQ(grid().columnCaption(2), "Quantity");
    EXPECT_EQ(shared().PrintOrientation, 1);
    EXPECT_EQ(shared().ShowPageNumber, 1);
    EXPECT_EQ(shared().RepeatHeader, 0);
    EXPECT_EQ(shared().AutoRefreshOn, 0);
    EXPECT_EQ(shared().AutoRefreshSeconds, 60);

    // Closing without Apply keeps them; a second control resets the print options.
    settings([](frmSettings& f) { f.chkHeader->setValue(1); f.cmdClose->click(); });
    EXPECT_EQ(shared().RepeatHeader, 0);
    shared().PrintOrientation = 2;
    RecipeMngr second;
    EXPECT_EQ(shared().PrintOrientation, 1);
    EXPECT_EQ(shared().ShowPageNumber, 1);
    EXPECT_EQ(shared().RepeatHeader, 0);
}

TEST_F(RecipeSettings, TimerTakesTheSharedValuesOnEveryClose)
{
    open();
    struct Case { qint16 on; qint16 seconds; bool apply; int advance; int records; };
    // Each close of the form loads Timer1 from the shared values, Apply or not, with an interval
    // of seconds * 1000. One row is added per case: the count stays 5 with interval 0, reaches 7
    // after a 60000 ms tick, stays 7 at 59999 ms because the close restarted the count, reaches 9
    // at 60000 ms and stays 9 once the timer is off.
    const Case cases[] = {
        {1, 0, true, 120000, 5},     // enabled with interval 0: never refreshes
        {1, 60, true, 60000, 7},
        {1, 60, false, 59999, 7},    // closed without Apply: the values applied before, counted afresh
        {1, 60, false, 60000, 9},
        {0, 60, true, 120000, 9},
    };
    int id = 100;
    for (const Case& c : cases) {
        settings([&](frmSettings& f) {
            if (!c.apply)
                return;
            f.chkAutoRefresh->setValue(c.on);
            f.HSrlTimerSec->setValue(c.seconds);
            f.cmdApply->click();
        });
        EXPECT_EQ(control->Timer1->enabled(), c.on != 0);
        EXPECT_EQ(control->Timer1->interval(), c.seconds * 1000);
        addRecipe(++id);
        Timer::advance(c.advance);
        EXPECT_EQ(control->RecordCount(), c.records) << c.seconds << " " << c.advance;
    }
}

TEST_F(RecipeSettings, ATickWithPendingEditsKeepsThem)
{
    open();
    settings([](frmSettings& f) {
        f.chkAutoRefresh->setValue(1);
        f.HSrlTimerSec->setValue(1);
        f.cmdApply->click();
    });
    current(0, 1);
    grid().setText("Rye");
    ASSERT_TRUE(grid().commitEdit());
    ASSERT_TRUE(grid().recordset()->hasPendingChanges());
    // Three one-second ticks pass while the edit is pending; both the pending change and the text
    // Rye survive.
    Timer::advance(3000);
    EXPECT_TRUE(grid().recordset()->hasPendingChanges());
    EXPECT_EQ(columnTexts(1).first(), "Rye");
}

TEST_F(RecipeTools, AReopenWithFewerColumnsLeavesHideAndMoveHarmless)
{
    open();
    // Column 4 stays selected across a reopen to a two-column query.
    headClick(4);
    open(QStringLiteral("SELECT Id, Name FROM Recipes"), 1);
    ASSERT_EQ(grid().columnCount(), 2);
    EXPECT_EQ(control->SelectedColumn(), 4);
    control->setShowErrorMsg(true);
    // Hide with the out-of-range column 4 changes no field.
    QTest::mouseClick(control->cmdHide, Qt::LeftButton);
    EXPECT_EQ(fields(), QStringList({"Id", "Name"}));
    current(0, 0);
    // This double click on cell (0, 0) also leaves the fields alone; the single expected message,
    // (9) Subscript out of range, is the only one from Hide and the double click together, and
    // column 4 stays selected.
    QTest::mouseDClick(grid().view()->viewport(), Qt::LeftButton, {},
                       grid().view()->visualRect(grid().view()->model()->index(0, 0)).center());
    QTest::mouseRelease(grid().view()->viewport(), Qt::LeftButton, {},
                        grid().view()->visualRect(grid().view()->model()->index(0, 0)).center());
    EXPECT_EQ(fields(), QStringList({"Id", "Name"}));
    EXPECT_EQ(texts(), QStringList({"(9) Subscript out of range"}));
    EXPECT_EQ(control->SelectedColumn(), 4);
}

TEST_F(RecipeTools, AClickOnTheIndicatorAfterAnEmptyResultBringsEveryRowBack)
{
    open();
    current(0, 1);
    filter(ok(0, "nothing like this"));
    ASSERT_EQ(control->RecordCount(), 0);
    ASSERT_TRUE(filterShown());
    formShown = false;
    // The indicator click clears the filter without opening frmSeek and brings all five rows back.
    QTest::mouseClick(control->picFilterON, Qt::LeftButton);
    EXPECT_FALSE(formShown);
    EXPECT_EQ(control->RecordCount(), 5);
    EXPECT_FALSE(filterShown());
}

TEST_F(RecipeTools, TwoControlsShareTheProposedValue)
{
    open();
    // A second control on the same thread reads the same database.
    RecipeMngr second;
    second.setSizeTwips(12540, 4995);
    second.show();
    second.setDBConString1(connection());
    second.setCommandType(2);
    second.setRecordSource1(QStringLiteral("Recipes"));
    current(4, 1);
    filter([](frmSeek& f) { f.cmdCancel->click(); });
    // The first control proposes its current cell, Muffin, and leaves it as the shared value even
    // though the form was cancelled.
    EXPECT_EQ(shownValue, "Muffin");
    previousHandler = setModalHandler([this](QDialog& form) {
        shownValue = dynamic_cast<frmSeek&>(form).txtSeekValue->text();
        return int(QDialog::Rejected);
    });
    // With no current cell, the second control proposes the shared value the first one left.
    second.dbgRecipeTable->view()->selectionModel()->clearCurrentIndex();
    second.cmdFilter->click();
    EXPECT_EQ(shownValue, "Muffin");
}
