#pragma once
// A dotted frame where the focus is, on controls where the style shows none:
// a style draws its focus frame only after keyboard navigation, never more
// than its default-button outline on the default push button, and in the
// selection's own colour on a selected item.

#include <QStyledItemDelegate>

class QAbstractButton;
class QAbstractItemView;

// Draws the items and the frame on the current one while the view has the
// focus. Views with cell editors of their own derive their delegate from it.
class FocusMarkDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Frames the current item while the view has the focus, and gives a view that
// takes the focus without a current item its first item as current (not
// selected), so that the focus is seen from its first stop. A view whose
// delegate is not a FocusMarkDelegate is given one.
void ShowFocusMark(QAbstractItemView* view);

// Frames the button's face while the button has the focus.
void ShowFocusMark(QAbstractButton* button);
