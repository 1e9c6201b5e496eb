#pragma once
// The tag usage graph: the values the schedule gives one tag over a day, one
// tab per schedule day. In search mode it is the main form and follows the
// SCADA display window with its one-second timer. It reads jour.lst, the
// month definition of today, the day's task file and the programs the tasks
// name, all from GraphDir; it writes nothing.

#include <QDialog>

#include <array>

class QLabel;
class QListWidget;
class QTabBar;
class QTableWidget;
class QPushButton;
class QFrame;
class QTimer;

// The scheduler folder read, with a trailing "\".
extern QString GraphDir;
extern QString GraphTag;
// 1..7 the weekdays (Sunday first), 8..27 the lines of jour.lst (line n:
// special day type n + 1), 28..30 empty.
extern std::array<QString, 31> GraphDayNames;
// Tab t (1-based) shows GraphDayNames[GraphTabDays[t]]; GraphDayTabs is the
// inverse (0: no tab).
extern std::array<int, 31> GraphTabDays;
extern std::array<int, 31> GraphDayTabs;
// One value per 3-minute slot of the day; slot 480 is the midnight that ends it.
inline constexpr int UsageSlots = 481;
extern std::array<double, UsageSlots> UsageCurve;

// 0 when hi = lo, else (v - lo) * 100 / (hi - lo) rounded half to even.
int ScaleToPercent(qint64 hi, qint64 lo, double v);
// A value text as the curve counts it: its leading number ("12abc" is 12),
// 0 for a text that starts with no number or for a non-finite one, held to
// +-1e15.
double UsageValue(const QString& text);
// Whether the program file (relative to GraphDir) sets the tag: its first line
// and the value it gives ("0" for an empty one). A file name that would leave
// the folder counts as missing.
bool LookupTagValue(const QString& tag, const QString& fileName, QString& title, QString& value);
void LoadGraphDayNames();

// A row of tabs over a framed area that holds the graph's parts.
class TGraphTabControl : public QWidget {
    Q_OBJECT
public:
    explicit TGraphTabControl(QWidget* parent);
    QTabBar* Tabs;
    // Places the tab row after its tabs changed.
    void layoutTabs();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

class TGraphForm : public QDialog {
    Q_OBJECT
public:
    TGraphForm();

    TGraphTabControl* TabControl1;
    QPushButton* Button1;
    QFrame* Panel1;
    QLabel* Image1;   // the curve, 481 x 102
    QLabel* Image2;   // hour axis
    QLabel* Image3;   // value axis
    QFrame* Panel2;
    QLabel* Label1;
    QListWidget* tabListBox;
    QLabel* LabelHighY;
    QLabel* LabelMidY;
    QLabel* LabelLowY;
    QTableWidget* StringGrid1;   // rows 0..1439 are the Part's rows 1..1440
    QTimer* Timer1;

    void FormCreate();
    void FormActivate();
    // Every second, in every run mode; acts in search mode only.
    void Timer1Timer();
    void TabControl1Change();
    void Button1Click();

    // Shows the graph of tag in the scheduler folder dir (with "\"); modal
    // unless in search mode. Always true.
    bool ShowTagUsage(const QString& tag, const QString& dir);
    // The 0-based tab of the schedule day that applies today.
    int TodayDayIndex() const;
    void FillGraphTabs();
    // Grid, curve and scale for the selected tab.
    void BuildTagUsage();
    void DrawGraphAxes();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void clearGrid();
    void setScaleLabel(QLabel* label, const QString& text);

    bool m_fillingTabs = false;
};

extern TGraphForm* GraphForm;
