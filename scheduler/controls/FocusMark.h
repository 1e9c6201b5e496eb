#pragma once
// A dotted frame where the focus is, on controls where the style shows none:
// a style draws its focus frame only after keyboard navigation, never more
// than its default-button outline on the default push button, and in the
// selection's own colour on a selected item.

class QAbstractButton;
class QAbstractItemView;

// Frames the current item while the view has the focus; the view takes an
// item delegate of its own for this.
void ShowFocusMark(QAbstractItemView* view);

// Frames the button's face while the button has the focus.
void ShowFocusMark(QAbstractButton* button);
