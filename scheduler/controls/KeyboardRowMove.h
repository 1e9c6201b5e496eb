#pragma once
// Lists and grids of the component library call their click when the user's
// keys move the current row; this gives a Qt item view the same.

#include <functional>

class QAbstractItemView;

// Runs handler once each time the user's keys (arrows, Page Up/Down, Home/End)
// move the view's current row, after the view has moved it; in a view of whole
// rows Home and End go to the first and last row. Rows set by the program, the
// mouse, Enter and Space run nothing.
void OnKeyboardRowMove(QAbstractItemView* view, std::function<void()> handler);
