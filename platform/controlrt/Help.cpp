#include "Help.h"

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

}
