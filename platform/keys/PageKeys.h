#pragma once
// The page keys of a window with tabs (a property sheet too): Ctrl+Tab and
// Ctrl+Page Down choose the next tab, Ctrl+Shift+Tab and Ctrl+Page Up the
// previous one (both wrap, passing over disabled tabs), wherever the focus is
// in the window and before the focused control sees the key.

class QTabBar;

void ChoosePagesByKeys(QTabBar* tabs);
