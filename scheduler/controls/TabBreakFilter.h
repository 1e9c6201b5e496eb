#pragma once
// A line edit that keeps TAB, CR and LF out of what the user types, pastes or
// drops: they would split a row or a field of a schedule file.

class QLineEdit;

// Makes the edit (a line edit, or a grid's cell editor) drop TAB, CR and LF
// where the user types, pastes or drops them; text set by code keeps them. It
// takes the edit's validator slot.
void DropTabsAndBreaks(QLineEdit* edit);
