// Cost of a value update (reading text, needle move, repaint of what moved)
// and of a full scale redraw, on the offscreen platform.

#include "RuroVizur.h"
#include "ScaleEngine.h"

#include <PictureBox.h>

#include <QApplication>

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

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
