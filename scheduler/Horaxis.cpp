// Program block of the scheduler.
#include "application.h"
#include "displaycheck.h"
#include "DialogSeam.h"
#include "instancelock.h"
#include "LanguageTexts.h"
#include "MessageSeam.h"
#include "ProgramStart.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // One instance: a second start ends at once, silently, before it
    // touches the display.
    const auto instanceLock = desktop::lockInstance(QStringLiteral("Horaxis"));
    if (!instanceLock)
        return 0;

    const desktop::DisplayCheck display = desktop::choosePlatform(desktop::Shows::X11);
    if (!display.usable()) {
        std::fprintf(stderr, "Horaxis: needs an X display, but %s.\n", display.problem.toLocal8Bit().constData());
        return 1;
    }
    QApplication app(argc, argv);
    // The main form ends the run when it closes, whether it lives on its own
    // or inside the SCADA display window.
    QApplication::setQuitOnLastWindowClosed(false);
    LoadLanguageTexts();
    DialogSeam dialogs;
    installMessageSeam(&dialogs);

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (StartProgram(arguments))
        QApplication::exec();
    desktop::application().destroyForms();
    installMessageSeam(nullptr);
    return 0;
}
