// Cost of a value update (reading text, needle move, repaint of what moved)
// and of a full scale redraw, on the offscreen platform.

#include "QtBenchMain.h"
#include "RuroVizur.h"
#include "ScaleEngine.h"

#include <PictureBox.h>

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

std::unique_ptr<Dialvo::RuroVizur> shownMeter(double width, double height)
{
    auto meter = std::make_unique<Dialvo::RuroVizur>();
    meter->setSizeTwips(width, height);
    meter->show();
    QCoreApplication::processEvents();
    return meter;
}

void BM_ValueChange(benchmark::State &state)
{
    auto meter = shownMeter(double(state.range(0)), double(state.range(1)));
    meter->letValueFormat(1);
    float value = 0;
    for (auto _ : state) {
        value = value >= 100 ? 0 : value + 0.7f;
        meter->letValue(value);
        // The repaint the event loop does: only what the needle and reading touched.
        QCoreApplication::processEvents();
    }
    if (meter->scaleDrawCount() != 1)
        state.SkipWithError("a value change redrew the scale");
}
BENCHMARK(BM_ValueChange)->Args({2160, 1860})->Args({8000, 8000})->Unit(benchmark::kMicrosecond);

// A page of N meters, all visible; each tick gives every meter a new value
// and lets the window system path repaint what changed.
constexpr int PageColumns = 50;

void BM_MeterPageTick(benchmark::State &state)
{
    const int count = int(state.range(0));
    QWidget page;
    std::vector<Dialvo::RuroVizur *> meters;
    for (int i = 0; i < count; ++i) {
        auto *meter = new Dialvo::RuroVizur(&page);
        meter->setSizeTwips(2160, 1860);
        meter->move((i % PageColumns) * 145, (i / PageColumns) * 125);
        meter->letValueFormat(1);
        meters.push_back(meter);
    }
    page.resize(PageColumns * 145, (count + PageColumns - 1) / PageColumns * 125);
    page.show();
    QCoreApplication::processEvents();
    float value = 0;
    for (auto _ : state) {
        value = value >= 100 ? 0 : value + 0.7f;
        for (int i = 0; i < count; ++i)
            meters[i]->letValue(value + float(i % 7));
        QCoreApplication::processEvents();
    }
    state.counters["us_per_update"] = benchmark::Counter(double(count) * 1e-6,
                                                         benchmark::Counter::kIsIterationInvariantRate
                                                             | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MeterPageTick)->Arg(100)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// The floor beside it: as many small opaque widgets, each repainting one line per tick.
class LineWidget : public QWidget
{
public:
    explicit LineWidget(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    void step()
    {
        m_angle = m_angle >= 170 ? 10 : m_angle + 1;
        update(QRect(20, 10, 100, 90));
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        p.fillRect(event->rect(), Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 2));
        const double rad = m_angle * 3.14159265 / 180;
        p.drawLine(QPointF(70, 90), QPointF(70 + 50 * std::cos(rad), 90 - 50 * std::sin(rad)));
    }

private:
    int m_angle = 10;
};

void BM_FloorPageTick(benchmark::State &state)
{
    const int count = int(state.range(0));
    QWidget page;
    std::vector<LineWidget *> widgets;
    for (int i = 0; i < count; ++i) {
        auto *w = new LineWidget(&page);
        w->setGeometry((i % PageColumns) * 145, (i / PageColumns) * 125, 144, 124);
        widgets.push_back(w);
    }
    page.resize(PageColumns * 145, (count + PageColumns - 1) / PageColumns * 125);
    page.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        for (LineWidget *w : widgets)
            w->step();
        QCoreApplication::processEvents();
    }
    state.counters["us_per_update"] = benchmark::Counter(double(count) * 1e-6,
                                                         benchmark::Counter::kIsIterationInvariantRate
                                                             | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FloorPageTick)->Arg(100)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_DrawScale(benchmark::State &state)
{
    auto meter = shownMeter(double(state.range(0)), double(state.range(1)));
    qint16 divisions = 5;
    for (auto _ : state) {
        divisions = divisions == 5 ? 6 : 5;
        meter->letNumMajorDiv(divisions);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_DrawScale)->Args({2160, 1860})->Args({8000, 8000})->Unit(benchmark::kMicrosecond);

void BM_ScaleGeometry(benchmark::State &state)
{
    Dialvo::ScaleSettings settings;
    settings.pivot = {1080, 1345, 972};
    for (auto _ : state)
        benchmark::DoNotOptimize(Dialvo::ScaleEngine::divide(settings));
}
BENCHMARK(BM_ScaleGeometry)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return vxbench::runWithQt(argc, argv);
}
