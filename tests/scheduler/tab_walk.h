#pragma once
// Walks a window's controls by the Tab key as a user does, and tells for each
// stop whether the control shows the focus: a list or grid by the frame in its
// current item, any other control by pixels that change once Tab moves on.

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

struct TabStop {
    QWidget* focused;   // the widget that had the focus
    bool drawn;         // it showed the focus
};

// A key pressed in a widget and released wherever the focus went, as a
// keyboard sends them.
inline void pressTab(QWidget* w, Qt::Key key = Qt::Key_Tab, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyPress(w, key, modifiers);
    QWidget* now = QApplication::focusWidget();
    QTest::keyRelease(now ? now : w, key, modifiers);
}

// Dots along the top of a view's current item in the colour of its text: the
// frame a list or grid draws where the focus is (0 without a current item).
inline int focusDots(QAbstractItemView* view)
{
    const QModelIndex current = view->currentIndex();
    if (!current.isValid())
        return 0;
    const QColor text = view->palette().color(
        view->selectionModel()->isSelected(current) ? QPalette::HighlightedText : QPalette::Text);
    const QRect item = view->visualRect(current);
    const QImage shown = view->viewport()->grab().toImage();
    int count = 0;
    for (int x = item.left() + 4; x < item.right() - 4; ++x)
        count += shown.pixelColor(x, item.top() + 1) == text;
    return count;
}

// Presses Tab from `first` until the focus comes back to it (at most `limit`
// times). The stops start with `first`; the focus arrives at each by a key, as
// styles draw some focus frames only then.
inline std::vector<TabStop> walkByTab(QWidget* first, int limit = 40)
{
    std::vector<TabStop> stops;
    first->setFocus();
    pressTab(first, Qt::Key_Backtab, Qt::ShiftModifier);
    pressTab(QApplication::focusWidget());
    for (int i = 0; i < limit; ++i) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused || (i > 0 && focused == first))
            break;
        QApplication::processEvents();
        // A list or grid shows it in its current item, any other control anywhere.
        auto* view = qobject_cast<QAbstractItemView*>(focused);
        const int dots = view ? focusDots(view) : 0;
        const QImage with = focused->grab().toImage();
        pressTab(focused);
        QApplication::processEvents();
        stops.push_back({focused, view ? dots > 10 && focusDots(view) == 0 : with != focused->grab().toImage()});
    }
    return stops;
}

// A readable name of a widget: its object name, else its class.
inline std::string widgetName(const QWidget* w)
{
    if (!w)
        return "(none)";
    const QString name = w->objectName();
    return (name.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : name).toStdString();
}

struct NamedControl {
    const char* name;
    QWidget* control;
};

// The name of the control each stop lies in (itself or one of its children,
// such as a grid's cell editor), "?" and the widget's own name for others.
inline std::vector<std::string> stopNames(const std::vector<TabStop>& stops, const std::vector<NamedControl>& controls)
{
    std::vector<std::string> names;
    for (const TabStop& stop : stops) {
        std::string name = "?" + widgetName(stop.focused);
        for (const NamedControl& c : controls) {
            if (stop.focused == c.control || c.control->isAncestorOf(stop.focused))
                name = c.name;
        }
        names.push_back(name);
    }
    return names;
}

// Walks from the first control and checks that Tab visits exactly these
// controls in this order, each showing the focus.
inline void expectTabOrder(const std::vector<NamedControl>& order)
{
    const std::vector<TabStop> stops = walkByTab(order.front().control);
    std::vector<std::string> expected;
    for (const NamedControl& c : order)
        expected.push_back(c.name);
    const std::vector<std::string> names = stopNames(stops, order);
    EXPECT_EQ(names, expected);
    for (std::size_t i = 0; i < stops.size(); ++i)
        EXPECT_TRUE(stops[i].drawn) << "no focus shown on " << names[i];
}
