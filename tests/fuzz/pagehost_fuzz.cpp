#include "pagehost_fuzz.h"

#include "ControlLoader.h"
#include "HostWindow.h"
#include "Page.h"
#include "Registration.h"
#include "ScriptRunner.h"
#include "Timer.h"
#include "Twips.h"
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
        // In the host's window, as the program shows it: the page scrolls
        // there, so controls far out do not make a window of their extent.
        page = new pagehost::Page(*loader);
        window = std::make_unique<pagehost::HostWindow>(page);
        window->show();
    }

    int argc = 1;
    char name[8] = "fuzzer";
    char* argv[2] = {name, nullptr};
    QTemporaryDir dir;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<crt::ControlLoader> loader;   // after the registrations
    std::unique_ptr<pagehost::HostWindow> window;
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

// The host takes controls up to 32,767 pixels a side, and a control may keep
// a picture of its size: a few of those pass the fuzzer's memory limit
// without any fault. Lines and pages that would give the page more pixels in
// all than this are left out; sizes the runtime refuses are let through.
constexpr double pixelBudget = 1 << 24;

double pixels(double widthTwips, double heightTwips)
{
    const auto side = [](double twips) {
        return twips >= 0 && twips <= crt::MaxSideTwips ? twips / crt::TwipsPerPixel + 1 : 0.0;
    };
    return side(widthTwips) * side(heightTwips);
}

double pixels(const QList<pagehost::PageEntry>& entries)
{
    double sum = 0;
    for (const pagehost::PageEntry& e : entries)
        sum += pixels(e.width, e.height);
    return sum;
}

bool pageFileFits(const QString& path)
{
    const auto page = pagehost::readPageFile(path, nullptr);
    return !page || pixels(page->entries) <= pixelBudget;
}

// Read as the script runner reads the line.
bool fitsBudget(const pagehost::Page& page, const QString& rawLine)
{
    const auto [command, rest] = pagehost::splitCommand(rawLine.trimmed());
    const QStringList args = pagehost::splitArguments(rest);
    double added = 0;
    QString resized;
    if (command == "new" && args.size() == 6) {
        added = pixels(args[4].toDouble(), args[5].toDouble());
    } else if (command == "resize" && args.size() == 3) {
        added = pixels(args[1].toDouble(), args[2].toDouble());
        resized = args[0];
    } else if (command == "load" && args.size() == 1) {
        return pageFileFits(args[0]);
    } else {
        return true;
    }
    double sum = added;
    for (const auto& h : page.controls()) {
        if (h->name.compare(resized, Qt::CaseInsensitive) != 0)
            sum += double(h->control->width() + 1) * (h->control->height() + 1);
    }
    return sum <= pixelBudget;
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
            if (!pageFileFits(file.fileName()))
                return 0;
            host.page->load(file.fileName());
            host.page->save(host.dir.filePath("output.page"));
        }
    } else {
        pagehost::ScriptRunner runner(*host.page);
        const QStringList lines = text.split('\n');
        for (const QString& line : lines) {
            if (allowed(line) && fitsBudget(*host.page, line))
                runner.run(line);
        }
    }
    host.page->clear();
    QCoreApplication::processEvents();
    return 0;
}
