// Runs the registered benchmarks inside a QApplication, on the offscreen
// platform unless the caller chose one. `beforeRuns` runs after the flags are
// read; `afterRuns` while Qt is still up (windows and forms go there).
#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>

#include <functional>

namespace vxbench {

inline int runWithQt(int argc, char** argv, const std::function<void()>& beforeRuns = {},
                     const std::function<void()>& afterRuns = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (beforeRuns)
        beforeRuns();
    benchmark::RunSpecifiedBenchmarks();
    if (afterRuns)
        afterRuns();
    benchmark::Shutdown();
    return 0;
}

} // namespace vxbench
