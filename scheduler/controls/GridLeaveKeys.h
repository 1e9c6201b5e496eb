#pragma once
// Keys that take the focus from a grid to its window's next or previous
// control, from the grid itself or from a cell editor open in it. They are
// seen before the grid and the editor: an item delegate turns Tab into "edit
// the next cell" whatever the grid's tab navigation says.

class QAbstractItemView;

enum class GridLeaveKeys {
    Tab,       // Tab and Shift+Tab; the grid keeps no tab navigation of its own
    CtrlTab,   // Ctrl+Tab and Ctrl+Shift+Tab, for a grid whose Tab moves between its cells
};

// From now on the keys leave the grid. An open cell editor closes on the way
// and its cell keeps the typed text.
void LeaveGridByKeys(QAbstractItemView* grid, GridLeaveKeys keys);
