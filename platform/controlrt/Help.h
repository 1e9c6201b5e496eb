#pragma once
// Context help, through one seam like the message boxes. A property page
// names its help file and gives each input the help context of what it
// edits; F1 on the focused input calls showHelp(file, context). There is no
// help viewer here: without a handler the request is dropped; a handler
// (tests, pagehost) receives it.

#include <QString>

#include <functional>

class QKeyEvent;
class QWidget;

namespace crt {

using HelpHandler = std::function<void(const QString& helpFile, int context)>;

void showHelp(const QString& helpFile, int context);
HelpHandler setHelpHandler(HelpHandler handler);  // returns the previous one

// The help context of an input (0: none). F1 asks for the context of the
// focused widget or, when it has none, of its nearest parent that has one.
void setHelpContextID(QWidget* input, int context);
int helpContextID(const QWidget* input);

// F1 (without modifiers) in `scope`: takes the key and asks for the help
// context of its focused widget or that widget's nearest parent below scope
// that has one. False for any other key, which the caller handles.
bool helpKeyPressed(QWidget* scope, QKeyEvent* event, const QString& helpFile);

}
