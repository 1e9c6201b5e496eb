/*
 * Keeps one process-wide help handler and stores each widget's help context as a dynamic property.
 * F1 handling walks up from the focused widget to find a context and passes it, with the file, to
 * the handler.
 */
#include "Help.h"

#include <QKeyEvent>
#include <QVariant>
#include <QWidget>

namespace crt {

namespace {

HelpHandler& handler()
{
    static HelpHandler h;
    return h;
}

constexpr char contextProperty[] = "crtHelpContextID";

}

void showHelp(const QString& helpFile, int context)
{
    if (handler())
        handler()(helpFile, context);
}

HelpHandler setHelpHandler(HelpHandler h)
{
    HelpHandler previous = std::move(handler());
    handler() = std::move(h);
    return previous;
}

void setHelpContextID(QWidget* input, int context)
{
    input->setProperty(contextProperty, context);
}

int helpContextID(const QWidget* input)
{
    return input->property(contextProperty).toInt();
}

bool helpKeyPressed(QWidget* scope, QKeyEvent* event, const QString& helpFile)
{
    if (event->key() != Qt::Key_F1 || event->modifiers() != Qt::NoModifier)
        return false;
    event->accept();
    int context = 0;
    // Stops at scope itself and at the first nonzero context. A focused spin box with context 0
    // inside a group with 12 asks for 12.
    for (QWidget* w = scope->focusWidget(); w && w != scope && !context; w = w->parentWidget())
        context = helpContextID(w);
    // The key stays taken, and true is returned, even when no context or file is found.
    if (context && !helpFile.isEmpty())
        showHelp(helpFile, context);
    return true;
}

}
