// mkdemo PREFIX: (re)creates the demo SCADA installation in a Wine-style prefix.
#include "DemoInstallation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: mkdemo PREFIX\n");
        return 2;
    }
    const QString prefix = QDir(args[1]).absolutePath();
    if (!demogen::makeWinePrefix(prefix)) {
        std::fprintf(stderr, "mkdemo: cannot create the prefix %s\n", qPrintable(prefix));
        return 1;
    }
    qputenv("WINEPREFIX", QFile::encodeName(prefix));
    if (!demogen::makeDemoInstallation({})) {
        std::fprintf(stderr, "mkdemo: cannot write the demo installation in %s\n", qPrintable(prefix));
        return 1;
    }
    std::printf("mkdemo: demo installation in %s\n", qPrintable(prefix));
    return 0;
}
