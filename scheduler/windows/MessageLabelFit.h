#pragma once
// The message box and the yes/no dialog are as large as their text: a text
// larger than the screen would open them off screen. These keep them on it.

#include <QSize>

class QLabel;
class QString;
class QWidget;

// Sets the label's text and sizes the label to it. The window is the label
// plus `extra` (width, height), its frame included. A line wider than the screen
// allows the label is wrapped at its last blank that fits, anywhere when it
// has none; lines beyond the height it allows are cut, the last one shown
// ending in "…".
void FitMessageLabel(QLabel* label, const QString& text, QSize extra);

// What a window's outer size has besides its client area: its frame and
// title bar as the window system draws them (nothing before it has framed
// the window, or without a window manager).
QSize FrameExtra(const QWidget* window);

// Moves a top-level window so that it lies wholly on its screen's free area.
void KeepOnScreen(QWidget* window);
