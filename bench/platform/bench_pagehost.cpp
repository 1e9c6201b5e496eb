// Cost of one script "set" on a page of N meters: the page finds the control
// by its name, the meter takes the value, the host prints its notification.
// The same 100 meters, spread over the page, take the values at every N, so
// what grows with N is the page's own work. The page is not shown: what a
// value costs on the screen is bench_meter's.
//
// Cost of loading a page file of N meters into the shown page window, as
// pagehost does, up to the first paint; beside it the peer: N plain widgets
// of the meter's size painting one face pixmap, in a window fitted to its
// page as the host's is. Both state the memory each control takes.
// BM_LoadPageOwnScales loads meters whose scales all differ, so that each
// draws its own face.
//
// BM_OpenPageReport/1 opens, from the window, a page of ten meters, 50
// controls left out and two lines of 1 MB, up to its load warning shown;
// BM_OpenPageReport/0 the same page without the long lines (its peer, run in
// a process of its own like the loads).
//
// Each load or peer is measured in a process that has loaded or built
// nothing before: run one benchmark a process (--benchmark_filter), e.g.
//   bench_pagehost --benchmark_filter=BM_LoadPage/2000/
//   bench_pagehost --benchmark_filter=BM_PlainFacePage/2000/
// under a real X server (QT_QPA_PLATFORM=xcb), in turn, and compare medians.

#include "ControlLoader.h"
#include "Dispatch.h"
#include "HostWindow.h"
#include "Page.h"
#include "QtBenchMain.h"
#include "Registration.h"
#include "ScriptRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>

#include <ext/stdio_filebuf.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

#include <benchmark/benchmark.h>

namespace {

QPointF meterPlace(int index)
{
    return QPointF((index % 50) * 2175, (index / 50) * 1875);
}

void BM_ScriptSet(benchmark::State& state)
{
    const int count = int(state.range(0));
    crt::ControlLoader loader;
    pagehost::Page page(loader);
    for (int i = 0; i < count; ++i)
        page.addControl(QStringLiteral("Meter%1").arg(i), QStringLiteral("Dialvo.RuroVizur"), meterPlace(i),
                        std::nullopt);
    pagehost::ScriptRunner runner(page);
    QStringList targets;
    for (int k = 0; k < 100; ++k)
        targets << QStringLiteral("set meter%1.Value ").arg(k * count / 100);
    int step = 0;
    for (auto _ : state) {
        runner.run(targets[step % 100] + QString::number(step % 97));
        ++step;
    }
    page.clear();
}
BENCHMARK(BM_ScriptSet)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Bytes the heap holds (the offscreen platform's pixmaps are on it too).
double heapBytes()
{
    const struct mallinfo2 info = ::mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

void showAndWait(QWidget& window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qFatal("the page window was never shown");
    QCoreApplication::processEvents();
}

void countPerControl(benchmark::State& state, int count, double bytes)
{
    state.counters["ms_per_control"] = benchmark::Counter(double(count) * 1e-3,
                                                          benchmark::Counter::kIsIterationInvariantRate
                                                              | benchmark::Counter::kInvert);
    state.counters["KiB_per_control"] = bytes / 1024 / count;
}

// A page file of `count` meters alike, each with a stored value, or each
// with a scale of its own (a MaxValue of its own).
bool writeMeterPage(const QString& path, int count, bool ownScales)
{
    crt::ControlLoader loader;
    pagehost::Page page(loader);
    for (int i = 0; i < count; ++i) {
        crt::Control& meter = page.addControl(QStringLiteral("Meter%1").arg(i), QStringLiteral("Dialvo.RuroVizur"),
                                              meterPlace(i), std::nullopt);
        crt::putProperty(meter, QStringLiteral("Value"), i % 100);
        if (ownScales)
            crt::putProperty(meter, QStringLiteral("MaxValue"), 101 + i);
    }
    return page.save(path) == 0;
}

const char* const WritePageFlag = "--write-page";

// The page file is written by a process of its own, so that the process that
// loads it has built no meter before. With VX_BENCH_PAGES naming a folder the
// files are kept there and written only when missing (for runs timed whole).
QString meterPage(int count, bool ownScales, const QTemporaryDir& dir)
{
    const QString name = QStringLiteral("%1-%2.page").arg(ownScales ? "own-scales" : "meters").arg(count);
    const QString kept = qEnvironmentVariable("VX_BENCH_PAGES");
    const QString path = kept.isEmpty() ? dir.filePath(name) : QDir(kept).filePath(name);
    if (!kept.isEmpty() && QFileInfo::exists(path))
        return path;
    const QStringList args{QString::fromLatin1(WritePageFlag), path, QString::number(count),
                           ownScales ? QStringLiteral("own") : QStringLiteral("alike")};
    if (QProcess::execute(QCoreApplication::applicationFilePath(), args) != 0)
        return {};
    return path;
}

// Loading a page file of N meters into the shown page window, as pagehost
// does, up to the first paint.
void loadPage(benchmark::State& state, bool ownScales)
{
    const int count = int(state.range(0));
    QTemporaryDir dir;
    const QString path = meterPage(count, ownScales, dir);
    if (path.isEmpty()) {
        state.SkipWithError("the page could not be written");
        return;
    }
    crt::ControlLoader loader;
    double bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* page = new pagehost::Page(loader);
        pagehost::HostWindow window(page);
        showAndWait(window);
        const double before = heapBytes();
        state.ResumeTiming();
        if (!page->load(path).loaded || int(page->controls().size()) != count)
            state.SkipWithError("the page did not load whole");
        QCoreApplication::processEvents();
        state.PauseTiming();
        bytes += heapBytes() - before;
        page->clear();
        state.ResumeTiming();
    }
    countPerControl(state, count, bytes / double(state.iterations()));
}

void BM_LoadPage(benchmark::State& state)
{
    loadPage(state, false);
}
BENCHMARK(BM_LoadPage)->Arg(100)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LoadPageOwnScales(benchmark::State& state)
{
    loadPage(state, true);
}
BENCHMARK(BM_LoadPageOwnScales)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

// A page whose load leaves 50 controls out, with or without two lines of 1 MB.
QByteArray reportedPage(bool longLines)
{
    const QByteArray megabyte(1 << 20, 'x');
    QByteArray page = "VexoraPage 1\n";
    for (int i = 1; i <= 50; ++i) {
        page += i % 2 ? "Begin Nowhere.Thing Gone" + QByteArray::number(i) + "\nEnd\n"
                      : "Begin Dialvo.RuroVizur a.b" + QByteArray::number(i) + "\nEnd\n";
    }
    if (longLines)
        page += megabyte + '\n';
    for (int i = 0; i < 10; ++i) {
        page += "Begin Dialvo.RuroVizur M" + QByteArray::number(i) + "\n   Left = " + QByteArray::number(i * 2400) +
                "\n   BeginProperty\n      Value = 5!\n";
        if (longLines && i == 0)
            page += "      Caption = \"" + megabyte + '\n';
        page += "   EndProperty\nEnd\n";
    }
    return page;
}

void BM_OpenPageReport(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reported.page"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(reportedPage(state.range(0) != 0)) < 0 || !file.flush()) {
        state.SkipWithError("the page could not be written");
        return;
    }
    file.close();
    crt::ControlLoader loader;
    auto* page = new pagehost::Page(loader);
    pagehost::HostWindow window(page);
    showAndWait(window);
    for (auto _ : state) {
        // The warning is timed until it is shown, then closed.
        bool shown = false;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                if (!shown) {
                    state.PauseTiming();
                    shown = true;
                }
                box->close();
            }
        });
        closer.start(0);
        window.openPage(path);
        if (!shown)
            state.SkipWithError("no warning was shown");
        else
            state.ResumeTiming();
        state.PauseTiming();
        page->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenPageReport)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// The peer: plain widgets of the meter's designed size that paint one face
// (an arc, 26 ticks, 6 labels and a title ribbon), drawn into a pixmap once
// for all of them, as meters alike share one scale drawing.
QPixmap plainFace()
{
    QPixmap face(144, 124);
    face.fill(Qt::white);
    QPainter p(&face);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF pivot(73, 90);
    const double r = 65;
    p.setPen(QPen(Qt::black, 1));
    p.drawArc(QRectF(pivot.x() - r, pivot.y() - r, 2 * r, 2 * r), 10 * 16, 160 * 16);
    QFont labelFont(QStringLiteral("MS Serif"));
    labelFont.setPointSizeF(6.75);
    p.setFont(labelFont);
    for (int k = 0; k <= 25; ++k) {
        const double rad = (10 + k * 160.0 / 25) * 3.1415926535 / 180;
        const QPointF d(std::cos(rad), -std::sin(rad));
        const bool major = k % 5 == 0;
        p.drawLine(pivot + r * d, pivot + (major ? 0.9 : 0.93) * r * d);
        if (major)
            p.drawText(QRectF(pivot + 0.7 * r * d - QPointF(15, 8), QSizeF(30, 16)), Qt::AlignCenter,
                       QString::number(100 - k * 4));
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect title(0, 0, 144, 21);
    p.fillRect(title, QColor(0, 0, 255));
    QFont titleFont(QStringLiteral("MS Sans Serif"));
    titleFont.setPointSizeF(8.25);
    titleFont.setBold(true);
    p.setFont(titleFont);
    p.setPen(Qt::white);
    p.drawText(title, Qt::AlignCenter, QStringLiteral("Title"));
    return face;
}

class PlainFace : public QWidget {
public:
    PlainFace(QWidget* parent, const QPixmap& face) : QWidget(parent), m_face(face)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(m_face.size());
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawPixmap(0, 0, m_face); }

private:
    QPixmap m_face;
};

// The page window of the peer: a menu bar and the page in a scroll area, fitted
// to the page as the host's window is (at least 800 x 600, at most the
// screen's free area).
class PlainWindow : public QMainWindow {
public:
    PlainWindow()
    {
        m_scroll = new QScrollArea(this);
        m_page = new QWidget;
        m_page->setAutoFillBackground(true);
        m_page->resize(640, 480);
        m_scroll->setWidget(m_page);
        setCentralWidget(m_scroll);
        menuBar()->addMenu(QStringLiteral("Pa&ge"))->addAction(QStringLiteral("&Quit"), this, &QWidget::close);
        resize(800, 600);
    }
    QWidget* page() const { return m_page; }
    void fitToPage()
    {
        m_page->resize(m_page->childrenRect().united(QRect(0, 0, 640, 480)).size());
        const int frame = 2 * m_scroll->frameWidth();
        QSize wanted = m_page->size() + QSize(frame, frame + menuBar()->sizeHint().height());
        wanted = wanted.expandedTo(QSize(800, 600));
        if (const QScreen* s = screen())
            wanted = wanted.boundedTo(s->availableGeometry().size() - (frameGeometry().size() - size()));
        if (wanted != size())
            resize(wanted);
    }

private:
    QScrollArea* m_scroll;
    QWidget* m_page;
};

void BM_PlainFacePage(benchmark::State& state)
{
    const int count = int(state.range(0));
    double bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PlainWindow window;
        showAndWait(window);
        const double before = heapBytes();
        state.ResumeTiming();
        const QPixmap face = plainFace();
        for (int i = 0; i < count; ++i) {
            auto* widget = new PlainFace(window.page(), face);
            widget->move(crt::toPixels(meterPlace(i).x()), crt::toPixels(meterPlace(i).y()));
            widget->show();
            QCoreApplication::sendPostedEvents();
        }
        window.fitToPage();
        QCoreApplication::processEvents();
        state.PauseTiming();
        bytes += heapBytes() - before;
        qDeleteAll(window.page()->findChildren<PlainFace*>(Qt::FindDirectChildrenOnly));
        state.ResumeTiming();
    }
    countPerControl(state, count, bytes / double(state.iterations()));
}
BENCHMARK(BM_PlainFacePage)->Arg(100)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], WritePageFlag) == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        const int saved = ::dup(STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);   // the host's lines
        ::close(null);
        const bool written = writeMeterPage(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]),
                                            std::strcmp(argv[4], "own") == 0);
        ::dup2(saved, STDOUT_FILENO);
        return written ? 0 : 1;
    }
    QTemporaryDir dir;
    qputenv("VX_CONTROL_REGISTRY", QFile::encodeName(dir.filePath(QStringLiteral("controls.reg"))));
    // The host's lines go to /dev/null, the results to the real standard output.
    std::fflush(stdout);
    const int console = ::dup(STDOUT_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::close(null);
    __gnu_cxx::stdio_filebuf<char> results(console, std::ios::out);
    std::streambuf* const previous = std::cout.rdbuf(&results);
    const int code = vxbench::runWithQt(argc, argv, [] {
        pagehost::registerLibrary(QCoreApplication::applicationDirPath() + QStringLiteral("/libDialvo.so"), false);
    });
    std::cout.flush();
    std::cout.rdbuf(previous);
    return code;
}
