#include "pagehost_fuzz.h"

#include "ControlLoader.h"
#include "Page.h"
#include "Registration.h"
#include "ScriptRunner.h"
#include "Timer.h"
#include "fuzzing.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

// One application, page and registry for the whole run; the page is cleared
// between inputs. Files a script saves or loads stay in a temporary folder.
struct Host {
    Host()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("VX_CONTROL_REGISTRY", QFile::encodeName(dir.filePath("controls.reg")));
        qputenv("VX_PRINTER_PDF", QFile::encodeName(dir.filePath("print.pdf")));
        // As a libFuzzer program: its own application, and the host's
        // output lines go nowhere (libFuzzer reports on standard error).
        if (!QCoreApplication::instance()) {
            app = std::make_unique<QApplication>(argc, argv);
            std::freopen("/dev/null", "w", stdout);
        }
        const QString bin = QCoreApplication::applicationDirPath();
        for (const char* library : {"libSampleCtl.so", "libDialvo.so", "libMixora.so"}) {
            if (QFile::exists(bin + '/' + library))
                pagehost::registerLibrary(bin + '/' + library, false);
        }
        QDir::setCurrent(dir.path());
        crt::Timer::setDriven(true);
        loader = std::make_unique<crt::ControlLoader>();
        page = new pagehost::Page(*loader);
        page->show();
    }

    int argc = 1;
    char name[8] = "fuzzer";
    char* argv[2] = {name, nullptr};
    QTemporaryDir dir;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<crt::ControlLoader> loader;   // after the registrations
    pagehost::Page* page = nullptr;
};

// Lines that would reach outside the temporary folder, wait long or talk to a
// database server are left out: the fuzzer looks for crashes, not for those.
bool allowed(const QString& line)
{
    const QStringList args = pagehost::splitArguments(line);
    if (args.isEmpty())
        return true;
    const QString command = args[0].toLower();
    if (command == "save" || command == "load" || command == "grab")
        return !line.contains('/') && !line.contains("..");
    if (command == "wait")
        return args.size() == 2 && args[1].toDouble() <= 10000;
    return !line.contains("ConString", Qt::CaseInsensitive) && !line.contains("Connect", Qt::CaseInsensitive)
        && command != "quit";
}

}

int fuzzPagehost(const uint8_t* data, size_t size)
{
    // Never destroyed: Qt's own statics go first at exit.
    static Host& host = *new Host;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (text.startsWith("VexoraPage")) {
        QFile file(host.dir.filePath("input.page"));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(reinterpret_cast<const char*>(data), qint64(size));
            file.close();
            QString error;
            host.page->load(file.fileName(), &error);
            host.page->save(host.dir.filePath("output.page"));
        }
    } else {
        pagehost::ScriptRunner runner(*host.page);
        const QStringList lines = text.split('\n');
        for (const QString& line : lines) {
            if (allowed(line))
                runner.run(line);
        }
    }
    host.page->clear();
    QCoreApplication::processEvents();
    return 0;
}
