// pagehost: the stand-in for the SCADA graphics page that hosts the controls.
//
//   pagehost register LIB.so
//   pagehost unregister LIB.so
//   pagehost [--page FILE] [--script FILE|-]
//   pagehost --help            prints the usage
//
// The page is shown from the start, in script mode too, because the
// controls do their work when shown; without a display that answers the
// offscreen platform stands in, except for a window opened for a user (no
// script), which ends at once saying so. The usage and the registration
// never connect to a display. A help request (F1 in a property page)
// prints "help FILE CONTEXT". A script ends with status 1 when anything
// failed (an "error" line was printed: a command, or loading --page), 2
// when it cannot be read.
#include "Help.h"
#include "HostLog.h"
#include "HostWindow.h"
#include "Page.h"
#include "Registration.h"
#include "ScriptRunner.h"
#include "Timer.h"
#include "displaycheck.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

const char* const usageLine = "usage: pagehost register LIB | unregister LIB | [--page FILE] [--script FILE|-]\n";

int usage()
{
    std::fputs(usageLine, stderr);
    return 2;
}

// Whether the arguments open the page window for a user: none, or pages
// without a script.
bool opensWindowForUser(int argc, char** argv)
{
    for (int i = 1; i < argc; i += 2) {
        if (QByteArray(argv[i]) != "--page" || i + 1 == argc)
            return false;
    }
    return true;
}

}

int main(int argc, char** argv)
{
    const QByteArray command = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (argc == 2 && command == "--help") {
        std::fputs(usageLine, stdout);
        return 0;
    }
    if (command == "register" || command == "unregister") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        const desktop::DisplayCheck display = desktop::choosePlatform(desktop::Shows::X11OrWayland);
        if (!display.usable()) {
            if (opensWindowForUser(argc, argv)) {
                std::fprintf(stderr, "pagehost: needs a display, but %s.\n", display.problem.toLocal8Bit().constData());
                return 1;
            }
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }
    QApplication app(argc, argv);
    app.setApplicationName("pagehost");
    const QStringList args = app.arguments().mid(1);
    crt::setHelpHandler([](const QString& file, int context) {
        pagehost::printLine(QString("help %1 %2").arg(file).arg(context));
    });

    if (!args.isEmpty() && (args[0] == "register" || args[0] == "unregister")) {
        if (args.size() != 2)
            return usage();
        return pagehost::registerLibrary(args[1], args[0] == "unregister");
    }

    QString pagePath, scriptPath;
    bool scripted = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--page" && i + 1 < args.size())
            pagePath = args[++i];
        else if (args[i] == "--script" && i + 1 < args.size()) {
            scriptPath = args[++i];
            scripted = true;
        } else
            return usage();
    }

    if (scripted)
        crt::Timer::setDriven(true);
    crt::ControlLoader loader;
    int code = 0;
    {
        auto* page = new pagehost::Page(loader);
        pagehost::HostWindow window(page);
        window.setAskToSave(!scripted);   // a script is never asked
        window.show();
        if (!pagePath.isEmpty()) {
            if (scripted)
                pagehost::printLoadErrors(pagePath, page->load(pagePath));
            else
                window.openPage(pagePath);
        }
        if (scripted) {
            pagehost::ScriptRunner runner(*page);
            QFile file;
            const bool opened = scriptPath == "-" ? file.open(stdin, QIODevice::ReadOnly)
                                                  : (file.setFileName(scriptPath), file.open(QIODevice::ReadOnly));
            if (!opened) {
                std::fprintf(stderr, "pagehost: cannot read %s\n", scriptPath.toLocal8Bit().constData());
                code = 2;
            } else {
                QTextStream in(&file);
                runner.runAll(in);
                if (pagehost::errorsPrinted())
                    code = 1;
            }
            page->clear();
        } else {
            code = app.exec();
            page->clear();
        }
    }
    return code;
}
