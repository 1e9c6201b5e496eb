/*
 * Tells the caller when a key press moves an item view's current row. A filter on the view catches
 * arrow, page, Home and End presses and sends each one to the view itself. It notes the current
 * row before the key and compares it afterwards. It then swallows the original key, so the view
 * handles each key exactly once, and calls the handler only when the row changed.
 */
#include "KeyboardRowMove.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>

namespace {

bool movesRow(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

// Hands a moving key to the view itself, then compares the current row.
class KeyboardRowMoveFilter : public QObject {
public:
    KeyboardRowMoveFilter(QAbstractItemView* view, std::function<void()> handler)
        : QObject(view)
        , m_view(view)
        , m_handler(std::move(handler))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Because sendEvent passes through this same filter again, m_forwarding lets the forwarded
        // copy reach the view without being caught a second time.
        if (m_forwarding || watched != m_view || event->type() != QEvent::KeyPress
            || !movesRow(static_cast<QKeyEvent*>(event)->key()))
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const int before = m_view->currentIndex().row();
        m_forwarding = true;
        // A view of whole rows has no column to go to: Home and End go to the
        // first and last row.
        if (m_view->selectionBehavior() == QAbstractItemView::SelectRows
            && (key->key() == Qt::Key_Home || key->key() == Qt::Key_End)) {
            // The view's Ctrl+Home and Ctrl+End move by row, so Ctrl is added to the key's
            // modifiers.
            QKeyEvent rowKey(QEvent::KeyPress, key->key(), key->modifiers() | Qt::ControlModifier, key->text(),
                             key->isAutoRepeat(), key->count());
            QCoreApplication::sendEvent(m_view, &rowKey);
        } else {
            QCoreApplication::sendEvent(m_view, event);
        }
        m_forwarding = false;
        // An empty view, which has no valid current index, and a key that leaves the row unchanged
        // (Down on the last row) both run nothing.
        if (m_view->currentIndex().isValid() && m_view->currentIndex().row() != before)
            m_handler();
        // The original event is swallowed because the view has already handled it.
        return true;
    }

private:
    QAbstractItemView* m_view;
    std::function<void()> m_handler;
    bool m_forwarding = false;
};

} // namespace

void OnKeyboardRowMove(QAbstractItemView* view, std::function<void()> handler)
{
    view->installEventFilter(new KeyboardRowMoveFilter(view, std::move(handler)));
}
