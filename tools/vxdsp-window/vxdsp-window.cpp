// Stands in for the SCADA runtime's display window: a top-level window of
// class "VxDsp" so that the scheduler can be tried inside it.
//
//   vxdsp-window [TITLE]
//
// Prints the window's X11 id (hexadecimal) on a line of its own once the
// window is shown, and ends on SIGTERM like on a click on its close box.
#include "displaycheck.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QSocketNotifier>
#include <QTextStream>
#include <QVBoxLayout>
#include <QWidget>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2];

void onTerm(int)
{
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

int main(int argc, char** argv)
{
    const desktop::DisplayCheck display = desktop::choosePlatform(desktop::Shows::X11);
    if (!display.usable()) {
        std::fprintf(stderr, "vxdsp-window: needs an X display, but %s.\n", display.problem.toLocal8Bit().constData());
        return 1;
    }
    // The window class comes from the application name.
    QApplication::setApplicationName(QStringLiteral("VxDsp"));
    QApplication app(argc, argv);

    ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe);
    QSocketNotifier termNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&termNotifier, &QSocketNotifier::activated, &app, &QApplication::quit);
    std::signal(SIGTERM, onTerm);

    QWidget window;
    const QStringList args = app.arguments();
    window.setWindowTitle(args.size() > 1 ? args.at(1) : QStringLiteral("VxDsp"));
    // Maximised, as the runtime's display fills the screen; without a window
    // manager to maximise it, the geometry alone fills the free area.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.setStyleSheet(QStringLiteral("background: #2f4f4f; color: #d0d0d0;"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Vexora display"), &window), 0, Qt::AlignBottom | Qt::AlignRight);
    window.showMaximized();

    QTextStream out(stdout);
    out << QStringLiteral("0x%1").arg(window.winId(), 0, 16) << Qt::endl;
    return app.exec();
}
