/*
 * Draws a one-pixel dotted frame to show where the keyboard focus is. Items in a view get it from
 * FocusMarkDelegate, which paints each item normally and then frames the one whose state has the
 * focus flag. A CurrentOnFocus filter gives a view a current item when it gains the focus without
 * one, so the delegate has an item to frame. Buttons get a ButtonFocusMark child widget that their
 * event filter shows and hides with the button's focus. Each helper object is parented to its view
 * or button, so it is deleted along with it.
 */
#include "FocusMark.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QTableView>

namespace {

// The painter's pen and brush are saved and restored, so the caller's painter is unchanged
// afterwards. No brush is set, so the item under the frame stays visible.
void drawMark(QPainter& painter, const QRect& rect, const QColor& color)
{
    painter.save();
    painter.setPen(QPen(color, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
    painter.restore();
}

// Makes the first item current when the focus arrives while none is: a view
// does so itself only until its current item was set once.
class CurrentOnFocus : public QObject {
public:
    explicit CurrentOnFocus(QAbstractItemView* view)
        : QObject(view)
        , m_view(view)
    {
        view->installEventFilter(this);
    }

    // A click makes the clicked item current itself.
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Every event is passed on. The filter acts only on a focus-in that the mouse did not
        // cause, while there is no current index and a selection model exists.
        if (event->type() != QEvent::FocusIn || static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason
            || m_view->currentIndex().isValid() || !m_view->selectionModel())
            return false;
        // The item in the top left corner: the view does not move.
        const bool autoScroll = m_view->hasAutoScroll();
        // Auto-scroll is off while the current index is set, so the view does not scroll to it.
        // NoUpdate leaves the selection as it was.
        m_view->setAutoScroll(false);
        m_view->selectionModel()->setCurrentIndex(firstShown(), QItemSelectionModel::NoUpdate);
        m_view->setAutoScroll(autoScroll);
        return false;
    }

private:
    QModelIndex firstShown() const
    {
        // indexAt takes viewport coordinates, so this is the item in the viewport's top-left
        // corner.
        const QModelIndex corner = m_view->indexAt(QPoint(1, 1));
        if (corner.isValid())
            return corner;
        const QAbstractItemModel* model = m_view->model();
        if (!model)
            return {};
        const QModelIndex root = m_view->rootIndex();
        const auto* table = qobject_cast<const QTableView*>(m_view);
        // Used when nothing is under the corner: row 0 of the first column that is not hidden, or
        // column 0 in a view that is not a table. With no columns the result is an invalid index.
        for (int column = 0; column < model->columnCount(root); ++column) {
            if (!table || !table->isColumnHidden(column))
                return model->index(0, column, root);
        }
        return {};
    }

    QAbstractItemView* m_view;
};

// Drawn over the button, shown while the button has the focus.
class ButtonFocusMark : public QWidget {
public:
    explicit ButtonFocusMark(QAbstractButton* button)
        : QWidget(button)
        , m_button(button)
    {
        // Mouse events pass through to the button underneath, and the overlay never takes the
        // focus away from it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
        button->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Resize:
        case QEvent::Show:
            // The overlay is resized to the button on each of these events and raised above any
            // later children.
            setGeometry(m_button->rect());
            setVisible(m_button->hasFocus());
            raise();
            break;
        default:
            break;
        }
        return false;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The frame is inset 4 pixels at the top and left and 5 at the bottom and right. For an
        // 80×24 button it runs from (4,4) to (74,18).
        drawMark(painter, rect().adjusted(4, 4, -5, -5), m_button->palette().color(QPalette::ButtonText));
    }

private:
    QAbstractButton* m_button;
};

} // namespace

void FocusMarkDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The item is painted first, so the frame lies on top of it. The colour depends on selection
    // so that the frame contrasts with the highlight.
    QStyledItemDelegate::paint(painter, option, index);
    if (!option.state.testFlag(QStyle::State_HasFocus))
        return;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    drawMark(*painter, option.rect.adjusted(1, 1, -2, -2),
             option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
}

void ShowFocusMark(QAbstractItemView* view)
{
    // A view that already has a FocusMarkDelegate, including a derived one, keeps it along with
    // its cell editors. A new delegate is parented to the view.
    if (!dynamic_cast<FocusMarkDelegate*>(view->itemDelegate()))
        view->setItemDelegate(new FocusMarkDelegate(view));
    // Each call installs one more filter on the view.
    new CurrentOnFocus(view);
}

void ShowFocusMark(QAbstractButton* button)
{
    new ButtonFocusMark(button);
}
