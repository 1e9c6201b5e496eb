#include "FocusMark.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

void drawMark(QPainter& painter, const QRect& rect, const QColor& color)
{
    painter.save();
    painter.setPen(QPen(color, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
    painter.restore();
}

class FocusMarkDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (!option.state.testFlag(QStyle::State_HasFocus))
            return;
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        drawMark(*painter, option.rect.adjusted(1, 1, -2, -2),
                 option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    }
};

// Drawn over the button, shown while the button has the focus.
class ButtonFocusMark : public QWidget {
public:
    explicit ButtonFocusMark(QAbstractButton* button)
        : QWidget(button)
        , m_button(button)
    {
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
        drawMark(painter, rect().adjusted(4, 4, -5, -5), m_button->palette().color(QPalette::ButtonText));
    }

private:
    QAbstractButton* m_button;
};

} // namespace

void ShowFocusMark(QAbstractItemView* view)
{
    view->setItemDelegate(new FocusMarkDelegate(view));
}

void ShowFocusMark(QAbstractButton* button)
{
    new ButtonFocusMark(button);
}
