/*
 * Turns page keys into tab changes. ChoosePagesByKeys makes a PageKeyFilter owned by the tab bar.
 * The filter sees every key press in the application, turns it into a step with pageStep and moves
 * the current tab.
 */
#include "PageKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTabBar>

namespace {

// +1 for the next tab, -1 for the previous one, 0 for any other key.
int pageStep(const QKeyEvent& key)
{
    // KeypadModifier is dropped so that Page keys on the number pad count too.
    const Qt::KeyboardModifiers held = key.modifiers() & ~Qt::KeypadModifier;
    const bool tab = key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
    if (held == Qt::ControlModifier) {
        if (key.key() == Qt::Key_PageDown || key.key() == Qt::Key_Tab)
            return 1;
        if (key.key() == Qt::Key_PageUp || key.key() == Qt::Key_Backtab)
            return -1;
    }
    if (tab && held == (Qt::ControlModifier | Qt::ShiftModifier))
        return -1;
    return 0;
}

// Watches the whole application: a grid or an open cell editor would take
// Ctrl+Page Down and Ctrl+Tab for itself.
class PageKeyFilter : public QObject {
public:
    explicit PageKeyFilter(QTabBar* tabs)
        : QObject(tabs)
        , m_tabs(tabs)
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only key presses to widgets in the tab bar's own window count, and only while the bar is
        // shown and enabled.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()
            || static_cast<QWidget*>(watched)->window() != m_tabs->window() || !m_tabs->isVisible()
            || !m_tabs->isEnabled())
            return false;
        const int step = pageStep(*static_cast<QKeyEvent*>(event));
        const int count = m_tabs->count();
        if (step == 0 || count < 2)
            return false;
        int index = m_tabs->currentIndex();
        // At most count - 1 other tabs are tried. With 3 tabs, current 0 and step -1, the index
        // becomes (0 - 1 + 3) % 3 = 2.
        for (int tried = 1; tried < count; ++tried) {
            index = (index + step + count) % count;
            if (m_tabs->isTabEnabled(index)) {
                m_tabs->setCurrentIndex(index);
                break;
            }
        }
        // The key is consumed even when every other tab is disabled and the current tab stays.
        return true;
    }

private:
    QTabBar* m_tabs;
};

} // namespace

void ChoosePagesByKeys(QTabBar* tabs)
{
    new PageKeyFilter(tabs);
}
