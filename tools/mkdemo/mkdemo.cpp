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
    // mkdemo has no options: a word starting with "-" is not taken as a folder.
    if (args.size() != 2 || args[1].startsWith(u'-')) {
        std::fprintf(stderr, "usage: mkdemo PREFIX\n");
        return 2;
    }
    const QString prefix = QDir(args[1]).absolutePath();
    qputenv("WINEPREFIX", QFile::encodeName(prefix));
    QString error;
    if (!demogen::makeDemoInstallation({}, &error)) {
        std::fprintf(stderr, "mkdemo: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("mkdemo: demo installation in %s\n", qPrintable(prefix));
    return 0;
}
