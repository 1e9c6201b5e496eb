#pragma once
// The tag usage graph: the values the schedule gives one tag over a day, one
// tab per schedule day. In search mode it is the main form and follows the
// SCADA display window with its one-second timer. It reads jour.lst, the
// month definition of today, the day's task file and the programs the tasks
// name, all from GraphDir; it writes nothing.

#include "TagUsage.h"

#include <QDialog>

#include <array>

class QLabel;
class QListWidget;
class QTabBar;
class QTableWidget;
class QPushButton;
class QFrame;
class QTimer;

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
