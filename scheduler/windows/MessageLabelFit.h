#pragma once
// The message box and the yes/no dialog are as large as their text: a text
// larger than the screen would open them off screen. These keep them on it.

class QLabel;
class QString;
class QWidget;

// Sets the label's text and sizes the label to it. A line wider than the
// screen allows (its width less 40 and the window frame) is wrapped at its
// last blank that fits, anywhere when it has none; lines beyond the screen's
// height (less extraHeight, the window's height besides the label) are cut,
// the last one shown ending in "…".
void FitMessageLabel(QLabel* label, const QString& text, int extraHeight);

// Moves a top-level window so that it lies wholly on its screen's free area.
void KeepOnScreen(QWidget* window);
