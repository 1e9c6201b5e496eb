#include "GridLeaveKeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>

namespace {

// +1 for the next control, -1 for the previous one, 0 for any other key.
int leaveStep(const QKeyEvent& key, GridLeaveKeys keys)
{
    if (key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab)
        return 0;
    const Qt::KeyboardModifiers held = key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (held != (keys == GridLeaveKeys::CtrlTab ? Qt::ControlModifier : Qt::NoModifier))
        return 0;
    return key.key() == Qt::Key_Backtab || key.modifiers().testFlag(Qt::ShiftModifier) ? -1 : 1;
}

// The control Tab (next) or Shift+Tab would reach from the grid, passing over
// the grid's own parts (a cell editor follows the grid in the focus chain).
QWidget* neighbour(QWidget* grid, bool next)
{
    QWidget* window = grid->window();
    QWidget* w = grid;
    for (;;) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (w == grid)
            return nullptr;
        if (grid->isAncestorOf(w) || w->window() != window)
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() && w->isVisibleTo(window)
            && w->isEnabled())
            return w;
    }
}

// Watches the whole application: the keys must reach it before the event
// filter a delegate puts on each cell editor it opens.
class GridLeaver : public QObject {
public:
    GridLeaver(QAbstractItemView* grid, GridLeaveKeys keys)
        : QObject(grid)
        , m_grid(grid)
        , m_keys(keys)
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget != m_grid && !m_grid->isAncestorOf(widget))
            return false;
        const int step = leaveStep(*static_cast<QKeyEvent*>(event), m_keys);
        if (step == 0)
            return false;
        // The editor losing the focus writes its text to the cell and closes.
        if (QWidget* target = neighbour(m_grid, step > 0))
            target->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }

private:
    QAbstractItemView* m_grid;
    GridLeaveKeys m_keys;
};

} // namespace

void LeaveGridByKeys(QAbstractItemView* grid, GridLeaveKeys keys)
{
    if (keys == GridLeaveKeys::Tab)
        grid->setTabKeyNavigation(false);
    new GridLeaver(grid, keys);
}
