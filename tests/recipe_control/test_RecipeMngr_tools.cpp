// The operator's tools on the recipe grid: header sorts, hidden and moved
// columns, scroll buttons, the help box, the filter builder with frmSeek.
#include "Dispatch.h"
#include "ModalForm.h"
#include "OptionButton.h"
#include "PictureBox.h"
#include "RecipeFixture.h"
#include "RptModule1.h"
#include "SeekDialog.h"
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

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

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
        setModalHandler(previousHandler);
        RecipeFixture::TearDown();
    }

    QHeaderView& header() const { return *grid().view()->horizontalHeader(); }
    QPoint headerPoint(int col) const { return QPoint(header().sectionViewportPosition(col) + 4, header().height() / 2); }
    void headClick(int col) const { QTest::mouseClick(header().viewport(), Qt::LeftButton, {}, headerPoint(col)); }
    // Texts of one grid column, top to bottom.
    QStringList columnTexts(int col) const
    {
        QStringList out;
        const QAbstractItemModel* m = grid().view()->model();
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
        formShown = false;
        previousHandler = setModalHandler([this, act](QDialog& form) {
            formShown = true;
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
        QTest::mouseClick(w, Qt::LeftButton, {}, p);
        QTest::mouseDClick(w, Qt::LeftButton, {}, p);
        QTest::mouseRelease(w, Qt::LeftButton, {}, p);
    }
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
    EXPECT_EQ(fields(), QStringList({"Id", "Name", "Qty", "Weight", "Made"}));
    headClick(2);
    QTest::mouseClick(control->cmdHide, Qt::LeftButton);
    EXPECT_EQ(fields(), QStringList({"Id", "Name", "Qty-", "Weight", "Made"}));
    QTest::mouseClick(control->cmdRestore, Qt::LeftButton);
    EXPECT_EQ(fields(), QStringList({"Id", "Name", "Qty", "Weight", "Made"}));

    current(0, 0);
    const int y = header().height() / 2;
    struct Drag { int source; int target; qint16 privilege; QStringList fields; qint16 selected; bool dropEvent; };
    const Drag drags[] = {
        {1, 1, 0, {"Id", "Name", "Qty", "Weight", "Made"}, 1, false},    // onto itself
        {1, -1, 0, {"Id", "Name", "Qty", "Weight", "Made"}, 1, false},   // outside every column
        {1, 4, -1, {"Id", "Name", "Qty", "Weight", "Made"}, 1, false},   // privilege too low: no drag
        {1, 4, 0, {"Id", "Qty", "Weight", "Made", "Name"}, 4, true},
        {4, 1, 0, {"Id", "Name", "Qty", "Weight", "Made"}, 1, true},
    };
    control->setAccessPrivilege(0);
    for (const Drag& d : drags) {
        headClick(d.source);
        control->setPrivilege(d.privilege);
        events.clear();
        const QPoint target = d.target < 0 ? QPoint(grid().view()->viewport()->width() - 2, y) : headerPoint(d.target);
        doubleClick(header().viewport(), target);
        EXPECT_FALSE(grid().dragging());
        EXPECT_EQ(fields(), d.fields) << d.source << "->" << d.target;
        EXPECT_EQ(control->SelectedColumn(), d.target >= 0 && d.privilege >= 0 ? d.target : d.source);
        EXPECT_TRUE(events.contains("DblClick"));
        EXPECT_FALSE(events.contains("Click"));
        if (d.dropEvent) {
            EXPECT_EQ(grid().selStartCol(), d.target);
        }
        for (int c = 0; c < grid().columnCount(); ++c)
            EXPECT_EQ(grid().columnCaption(c), grid().columnDataField(c));
    }

    // A hidden column keeps its place and shows the field moved into it.
    headClick(2);
    QTest::mouseClick(control->cmdHide, Qt::LeftButton);
    headClick(1);
    doubleClick(header().viewport(), headerPoint(4));
    EXPECT_EQ(fields(), QStringList({"Id", "Qty", "Weight-", "Made", "Name"}));
}

TEST_F(RecipeTools, ScrollButtonsPageByTheVisibleRowsAndColumns)
{
    QStringList cols;
    for (int j = 1; j <= 30; ++j)
        cols << QStringLiteral("i * %1 AS c%1").arg(j);
    open(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) SELECT %1 FROM n")
             .arg(cols.join(u',')), 1);
    const int rows = grid().visibleRows();
    ASSERT_GT(rows, 1);
    current(0, 0);
    struct Case { int index; int firstRow; };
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
    QTest::mouseClick(control->cmdScroll[3], Qt::LeftButton);
    EXPECT_EQ(grid().leftCol(), visibleCols);
    QTest::mouseClick(control->cmdScroll[3], Qt::LeftButton);
    QTest::mouseClick(control->cmdScroll[2], Qt::LeftButton);   // the current column stays: one more
    EXPECT_EQ(grid().leftCol(), visibleCols - 1);
}

TEST_F(RecipeTools, HelpBoxShowsOverTheHelpImageOnlyAndGridMovesStillReachThePage)
{
    open();
    EXPECT_TRUE(control->txtToolHelp->isHidden());
    struct Move { QWidget* over; bool shown; };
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
        if (m.over == grid().view()->viewport()) {
            EXPECT_EQ(events, QStringList({"MouseMove"}));
        }
    }
}
