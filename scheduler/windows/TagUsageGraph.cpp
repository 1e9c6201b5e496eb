/*
 * Shows how a tag is used over a day: a bar graph of UsageCurve under hour and value axes, and a
 * grid of time, title and value rows. ShowTagUsage stores the tag and directory, FillGraphTabs
 * rebuilds one tab per named day, and BuildTagUsage reads the current tab's day, fills the grid
 * and paints the graph; switching tabs repeats BuildTagUsage. In search mode the window is not run
 * modally and every activation reloads the graph. In run mode 2, a one-second timer calls
 * FollowRuntimeWindow.
 */
#include "TagUsageGraph.h"

#include "DesignedFont.h"
#include "desktop.h"
#include "DisplayAttachment.h"
#include "FocusMark.h"
#include "GridLeaveKeys.h"
#include "LanguageTexts.h"
#include "ModalWindow.h"
#include "PageKeys.h"
#include "RunState.h"

#include <clockseam.h>

#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

TGraphForm* GraphForm = nullptr;

namespace {

constexpr int GridRows = 1440;

} // namespace

// --- the tab control ------------------------------------------------------------

TGraphTabControl::TGraphTabControl(QWidget* parent)
    : QWidget(parent)
    , Tabs(new QTabBar(this))
{
    Tabs->setDrawBase(false);
    Tabs->setExpanding(false);
    Tabs->setUsesScrollButtons(true);
    // Its arrows are for the mouse: the keys choose the day themselves.
    for (QToolButton* arrow : Tabs->findChildren<QToolButton*>())
        arrow->setFocusPolicy(Qt::NoFocus);
}

void TGraphTabControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutTabs();
}

void TGraphTabControl::layoutTabs()
{
    Tabs->setGeometry(0, 0, width(), Tabs->sizeHint().height());
    update();
}

void TGraphTabControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    // The frame starts 2 pixels above the bottom of the tab bar so its top edge meets the tabs.
    // Example: a bar 24 pixels high puts the frame's top at y 22.
    frame.rect = rect().adjusted(0, Tabs->sizeHint().height() - 2, 0, 0);
    frame.tabBarSize = Tabs->sizeHint();
    frame.shape = QTabBar::RoundedNorth;
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}

// --- the window ---------------------------------------------------------------------

TGraphForm::TGraphForm()
    : TabControl1(new TGraphTabControl(this))
    , Button1(new QPushButton(TabControl1))
    , Panel1(new QFrame(TabControl1))
    , Image1(new QLabel(Panel1))
    , Image2(new QLabel(TabControl1))
    , Image3(new QLabel(TabControl1))
    , Panel2(new QFrame(TabControl1))
    , Label1(new QLabel(Panel2))
    , tabListBox(new QListWidget(this))
    , LabelHighY(new QLabel(TabControl1))
    , LabelMidY(new QLabel(TabControl1))
    , LabelLowY(new QLabel(TabControl1))
    , StringGrid1(new QTableWidget(GridRows, 3, TabControl1))
    , Timer1(new QTimer(this))
{
    setObjectName(QStringLiteral("GraphForm"));
    setFont(designedFont(8.25));
    setWindowTitle(QStringLiteral("Recherche Variable ..."));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(568, 429);

    TabControl1->setGeometry(15, 16, 535, 402);
    // Tab changes made while FillGraphTabs removes and adds tabs are ignored; only later changes
    // rebuild the graph.
    connect(TabControl1->Tabs, &QTabBar::currentChanged, this, [this] {
        if (!m_fillingTabs)
            TabControl1Change();
    });
    Button1->setGeometry(443, 366, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &TGraphForm::Button1Click);
    ShowFocusMark(Button1);
    Panel1->setGeometry(36, 62, 483, 104);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setAutoFillBackground(true);
    QPalette black = Panel1->palette();
    black.setColor(QPalette::Window, Qt::black);
    Panel1->setPalette(black);
    // Image1 sits 1 pixel inside Panel1's sunken border, so its left edge is at x 37 of the tab
    // control, the same x as hour 0 on the hour axis.
    Image1->setGeometry(1, 1, 481, 102);
    Image2->setGeometry(31, 165, 496, 26);
    Image3->setGeometry(8, 58, 29, 114);
    Panel2->setGeometry(10, 29, 508, 25);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel2->setLineWidth(2);
    Label1->move(6, 4);
    QFont bold = Label1->font();
    bold.setBold(true);
    bold.setPointSize(10);
    Label1->setFont(bold);
    tabListBox->hide();
    const int labelTops[] = {58, 108, 158};
    QLabel* scale[] = {LabelHighY, LabelMidY, LabelLowY};
    for (int i = 0; i < 3; ++i) {
        scale[i]->setAlignment(Qt::AlignRight | Qt::AlignTop);
        scale[i]->setGeometry(0, labelTops[i] - 6, 33, 14);
    }

    // The grid is made with GridRows rows up front; BuildTagUsage fills at most that many, and
    // clearContents empties them without removing rows.
    StringGrid1->setGeometry(17, 206, 500, 152);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setMinimumSectionSize(1);
    StringGrid1->verticalHeader()->setDefaultSectionSize(16);
    StringGrid1->horizontalHeader()->setFixedHeight(17);
    StringGrid1->horizontalHeader()->setHighlightSections(false);
    StringGrid1->setColumnWidth(0, 64);
    StringGrid1->setColumnWidth(1, 316);
    StringGrid1->setColumnWidth(2, 95);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ShowFocusMark(StringGrid1);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setWordWrap(false);
    LeaveGridByKeys(StringGrid1, GridLeaveKeys::Tab);
    ChoosePagesByKeys(TabControl1->Tabs);

    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TGraphForm::Timer1Timer);
    Timer1->start();
    FormCreate();
}

void TGraphForm::FormCreate()
{
    if (RunMode == 2) {
        // In run mode 2, the parent window at creation is stored as both the initial and the
        // current parent.
        InitialParentWindow = desktop::parentWindow(this);
        CurrentParentWindow = InitialParentWindow;
    }
    setWindowTitle(FRM_GRAPH_TITEL);
    Label1->setText(FRM_GRAPH_CAPTION1);
    Label1->setStyleSheet(QStringLiteral("color: black"));
    Label1->adjustSize();
    Button1->setText(FRM_BTN_CLOSE);
    clearGrid();
    DrawGraphAxes();
}

void TGraphForm::clearGrid()
{
    StringGrid1->clearContents();
    StringGrid1->setHorizontalHeaderLabels({FRM_PRGGRID1, FRM_PRGGRID2, FRM_PRGGRID3});
}

void TGraphForm::setScaleLabel(QLabel* label, const QString& text)
{
    label->setText(text);
    // Right-aligned on the value axis; a long number grows to the left.
    const int right = 33;
    // Example: text 40 pixels wide gives a width of 42 and an x of -9, so the right edge stays at
    // 33; narrow text keeps width 33 at x 0.
    const int width = std::max(right, label->fontMetrics().horizontalAdvance(text) + 2);
    label->setGeometry(right - width, label->y(), width, label->height());
}

void TGraphForm::DrawGraphAxes()
{
    const QColor face = palette().color(QPalette::Button);
    QPixmap hours(Image2->size());
    hours.fill(face);
    {
        QPainter painter(&hours);
        painter.setPen(Qt::black);
        painter.setFont(font());
        const int ascent = painter.fontMetrics().ascent();
        for (int h = 0; h <= 24; ++h) {
            // Hour h has its tick at x 20h+6 of Image2, which starts at x 31, so hour 12 is at 277
            // in the tab control, over pixel 240 of the graph. Each number begins 4 pixels left of
            // its tick.
            painter.drawLine(20 * h + 6, 0, 20 * h + 6, 4);
            painter.drawText(20 * h + 2, 8 + ascent, QString::number(h));
        }
    }
    Image2->setPixmap(hours);
    QPixmap values(Image3->size());
    values.fill(face);
    {
        QPainter painter(&values);
        painter.setPen(Qt::black);
        // Eleven ticks 10 pixels apart from y 6. Image3 starts at 58 and Image1 at 63, so tick i
        // meets graph row 1+10i: row 1 for 100% and row 101 for 0%.
        for (int i = 0; i <= 10; ++i)
            painter.drawLine(25, 10 * i + 6, 30, 10 * i + 6);
    }
    Image3->setPixmap(values);
    setScaleLabel(LabelHighY, QStringLiteral("100"));
    setScaleLabel(LabelMidY, QStringLiteral("50"));
    setScaleLabel(LabelLowY, QStringLiteral("0"));
}

bool TGraphForm::ShowTagUsage(const QString& tag, const QString& dir)
{
    setWindowTitle(tag + QStringLiteral(": ") + FRM_GRAPH_TITEL);
    GraphTag = tag;
    Label1->setText(tag + QStringLiteral(":  ") + FRM_GRAPH_CAPTION1);
    Label1->adjustSize();
    GraphDir = dir;
    FillGraphTabs();
    BuildTagUsage();
    // In search mode nothing is shown here and no modal loop starts; the result is true in every
    // case.
    if (!SearchModeActive)
        showModal(this);
    return true;
}

void TGraphForm::FillGraphTabs()
{
    LoadGraphDayNames();
    tabListBox->clear();
    // Both maps are 1-based, with 0 for none: GraphTabDays takes a tab number to a day, and
    // GraphDayTabs takes a day to a tab number. Example: with days 1 and 3 named and day 2 empty,
    // tab 1 is day 1, tab 2 is day 3, and GraphDayTabs[3] is 2.
    GraphTabDays.fill(0);
    GraphDayTabs.fill(0);
    int t = 1;
    for (int i = 1; i <= 28; ++i) {
        if (GraphDayNames[std::size_t(i)].isEmpty())
            continue;
        // tabListBox is hidden and only carries the names from here to the tab bar.
        tabListBox->addItem(GraphDayNames[std::size_t(i)]);
        GraphTabDays[std::size_t(t)] = i;
        GraphDayTabs[std::size_t(i)] = t;
        ++t;
    }
    m_fillingTabs = true;
    QTabBar* tabs = TabControl1->Tabs;
    while (tabs->count() > 0)
        tabs->removeTab(0);
    for (int i = 0; i < tabListBox->count(); ++i)
        tabs->addTab(tabListBox->item(i)->text());
    tabs->setCurrentIndex(TodayDayIndex());
    TabControl1->layoutTabs();
    m_fillingTabs = false;
}

int TGraphForm::TodayDayIndex() const
{
    const QDate today = seams::now().date();
    // Starts from the weekday, with Sunday as 0 and Monday as 1, used directly as a tab index.
    int result = today.dayOfWeek() % 7;
    // The month file name has no zero padding. Line n of the file belongs to day n, and a file
    // shorter than today's day number leaves the weekday.
    const QStringList lines = readGraphFile(QString::number(today.year()) + u'_' + QString::number(today.month())
                                            + QStringLiteral(".def"));
    if (lines.size() < today.day())
        return result;
    bool number = false;
    // A number d from 2 to 20 picks day d+6, and the tab bar index is that day's tab number minus
    // 1. Example: 5 picks day 11; if day 11 is tab 9, the result is 8.
    const int d = lines[today.day() - 1].trimmed().toInt(&number);
    // A line that is no number, or a type without a tab, leaves the weekday.
    if (number && d >= 2 && d <= 20 && GraphDayTabs[std::size_t(d + 6)] > 0)
        result = GraphDayTabs[std::size_t(d + 6)] - 1;
    return result;
}

void TGraphForm::BuildTagUsage()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QPixmap curve(Image1->size());
    // The graph and grid are cleared before reading, so a day that cannot be read leaves them
    // empty, with the cursor restored.
    curve.fill(Qt::black);
    Image1->setPixmap(curve);
    clearGrid();

    const std::optional<TagUsageDay> day = ReadTagUsage(TabControl1->Tabs->currentIndex());
    if (!day) {
        QGuiApplication::restoreOverrideCursor();
        return;
    }
    const bool found = !day->rows.isEmpty();
    const double max = day->max;
    const double min = day->min;
    for (int row = 0; row < day->rows.size() && row < GridRows; ++row) {
        const TagUsageRow& usage = day->rows[row];
        StringGrid1->setItem(row, 0, new QTableWidgetItem(usage.time));
        StringGrid1->setItem(row, 1, new QTableWidgetItem(usage.title));
        StringGrid1->setItem(row, 2, new QTableWidgetItem(usage.value));
    }

    const auto [hi, lo] = UsageScaleFor(max, min);
    setScaleLabel(LabelLowY, QString::number(lo));
    setScaleLabel(LabelMidY, QString::number(lo + (hi - lo) / 2));
    setScaleLabel(LabelHighY, QString::number(hi));
    // The middle label hides when it would repeat an end label; for example, a scale from 0 to 0
    // would show three equal numbers.
    LabelMidY->setVisible(LabelMidY->text() != LabelLowY->text() && LabelMidY->text() != LabelHighY->text());

    const bool symmetric = lo == -hi && hi != 0;
    // A scale symmetric around zero draws bars from the middle row 51 with a grey zero line
    // across; any other scale draws them up from the bottom row 101.
    const int base = symmetric ? 51 : 101;
    {
        QPainter painter(&curve);
        painter.setPen(QPen(QColor(0, 128, 128), 1));
        // ScaleToPercent's result is turned into a row counted from the top: 100 gives row 1, 50
        // gives row 51, and 0 gives row 101.
        for (int x = 0; x < UsageSlots; ++x) {
            // A line from the base to the base has no length: nothing is drawn.
            const int top = 101 - ScaleToPercent(hi, lo, UsageCurve[std::size_t(x)]);
            if (top != base)
                painter.drawLine(x, base, x, top);
        }
        if (symmetric) {
            painter.setPen(QPen(QColor(128, 128, 128), 1));
            painter.drawLine(0, 51, 480, 51);
        }
    }
    Image1->setPixmap(curve);
    QGuiApplication::restoreOverrideCursor();

    // An empty day shows the tag under TAG_NOT_FOUND in red; any row found restores the black
    // title.
    if (found) {
        setWindowTitle(GraphTag);
        Label1->setText(GraphTag);
        Label1->setStyleSheet(QStringLiteral("color: black"));
    } else {
        setWindowTitle(TAG_NOT_FOUND + QStringLiteral(": ") + GraphTag);
        Label1->setText(TAG_NOT_FOUND + QStringLiteral(": ") + GraphTag);
        Label1->setStyleSheet(QStringLiteral("color: red"));
    }
    Label1->adjustSize();
}

void TGraphForm::TabControl1Change()
{
    BuildTagUsage();
}

void TGraphForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        FormActivate();
    QDialog::changeEvent(event);
}

void TGraphForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The main form of search mode asks for the focus when it first appears
    // (a desktop without window manager gives it none by itself); its
    // activation loads the graph.
    if (SearchModeActive)
        activateWindow();
}

void TGraphForm::FormActivate()
{
    if (!SearchModeActive)
        return;
    if (!SearchModeDir.isEmpty() && SearchModeDir.endsWith(u'\\'))
        SearchModeDir.chop(1);
    SearchModeDir += u'\\';
    GraphDir = SearchModeDir;
    ShowTagUsage(SearchModeTag, SearchModeDir);
}

void TGraphForm::Timer1Timer()
{
    if (RunMode == 2)
        FollowRuntimeWindow();
}

void TGraphForm::Button1Click()
{
    close();
}
