// Cost of one script "set" on a page of N meters: the page finds the control
// by its name, the meter takes the value, the host prints its notification.
// The same 100 meters, spread over the page, take the values at every N, so
// what grows with N is the page's own work. The page is not shown: what a
// value costs on the screen is bench_meter's.
//
// Cost of loading a page file of N meters into the shown page window, as
// pagehost does, up to the first paint; beside it the peer: N plain widgets
// of the meter's size, each painting its own face into a pixmap when built,
// on the same kind of window. Both state the memory each control takes.
// BM_LoadPageOwnScales loads meters whose scales all differ, so that each
// draws its own face.

#include "ControlLoader.h"
#include "Dispatch.h"
#include "HostWindow.h"
#include "Page.h"
#include "QtBenchMain.h"
#include "Registration.h"
#include "ScriptRunner.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <ext/stdio_filebuf.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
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

// Meters alike, or each with a scale of its own (a MaxValue of its own).
void loadPage(benchmark::State& state, bool ownScales)
{
    const int count = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("meters.page"));
    crt::ControlLoader loader;
    {
        pagehost::Page page(loader);
        for (int i = 0; i < count; ++i) {
            crt::Control& meter = page.addControl(QStringLiteral("Meter%1").arg(i),
                                                  QStringLiteral("Dialvo.RuroVizur"), meterPlace(i), std::nullopt);
            if (ownScales)
                crt::putProperty(meter, QStringLiteral("MaxValue"), 101 + i);
        }
        if (page.save(path) != 0) {
            state.SkipWithError("the page could not be saved");
            return;
        }
    }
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

// A plain widget of the meter's designed size with its own face: an arc,
// 26 ticks, 6 labels and a title ribbon painted into a pixmap when built;
// the paint copies the pixmap.
class PlainFace : public QWidget {
public:
    explicit PlainFace(QWidget* parent) : QWidget(parent), m_face(144, 124)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(m_face.size());
        m_face.fill(Qt::white);
        QPainter p(&m_face);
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
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawPixmap(0, 0, m_face); }

private:
    QPixmap m_face;
};

void BM_PlainFacePage(benchmark::State& state)
{
    const int count = int(state.range(0));
    double bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QScrollArea window;
        window.resize(800, 600);
        auto* page = new QWidget;
        page->setAutoFillBackground(true);
        window.setWidget(page);
        showAndWait(window);
        const double before = heapBytes();
        state.ResumeTiming();
        for (int i = 0; i < count; ++i) {
            auto* face = new PlainFace(page);
            face->move(crt::toPixels(meterPlace(i).x()), crt::toPixels(meterPlace(i).y()));
            face->show();
        }
        page->resize(page->childrenRect().united(QRect(0, 0, 640, 480)).size());
        QCoreApplication::processEvents();
        state.PauseTiming();
        bytes += heapBytes() - before;
        qDeleteAll(page->findChildren<PlainFace*>(Qt::FindDirectChildrenOnly));
        state.ResumeTiming();
    }
    countPerControl(state, count, bytes / double(state.iterations()));
}
BENCHMARK(BM_PlainFacePage)->Arg(100)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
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
