// Cost of one script "set" on a page of N meters: the page finds the control
// by its name, the meter takes the value, the host prints its notification.
// The same 100 meters, spread over the page, take the values at every N, so
// what grows with N is the page's own work. The page is not shown: what a
// value costs on the screen is bench_meter's.

#include "ControlLoader.h"
#include "Page.h"
#include "QtBenchMain.h"
#include "Registration.h"
#include "ScriptRunner.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <ext/stdio_filebuf.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>

#include <benchmark/benchmark.h>

namespace {

void BM_ScriptSet(benchmark::State& state)
{
    const int count = int(state.range(0));
    crt::ControlLoader loader;
    pagehost::Page page(loader);
    for (int i = 0; i < count; ++i)
        page.addControl(QStringLiteral("Meter%1").arg(i), QStringLiteral("Dialvo.RuroVizur"),
                        QPointF((i % 50) * 2175, (i / 50) * 1875), std::nullopt);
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
