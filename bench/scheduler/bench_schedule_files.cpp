// Costs of the program list and the task lists on a full scheduler folder:
// every program's title is read from its file.
#include "MainWindow.h"
#include "ScheduleFiles.h"

#include <winfs.h>

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// `programs` programs and a Sunday task file with a task every minute.
struct Folder {
    explicit Folder(int programs)
    {
        qputenv("WINEPREFIX", dir.path().toLocal8Bit());
        QDir().mkpath(dir.path() + "/dosdevices/c:/Plant/Kalvo");
        SchedulerDir = QStringLiteral("C:\\Plant\\Kalvo\\");
        QStringList tasks;
        for (int i = 0; i < programs; ++i) {
            const QString name = QStringLiteral("prog%1.prg").arg(i);
            // Each program file gets a title line counting down: with 198 programs, prog0.prg is
            // titled "$$Program 198" and prog197.prg "$$Program 1".
            winfs::writeTextLines(SchedulerDir + name,
                                  {QStringLiteral("$$Program %1").arg(programs - i), QStringLiteral("TAG\t1")});
        }
        for (int minute = 0; minute < 1440; ++minute) {
            // The program names repeat in turn: with 20 programs, minute 75 gives
            // "01:15\tprog15.prg", so each of the 1440 lines points at an existing file.
            tasks.append(QStringLiteral("%1:%2\tprog%3.prg")
                             .arg(minute / 60, 2, 10, QLatin1Char('0'))
                             .arg(minute % 60, 2, 10, QLatin1Char('0'))
                             .arg(minute % programs));
        }
        winfs::writeTextLines(SchedulerDir + QStringLiteral("1Normal.Tsk"), tasks);
        // Seven days, each mapped to its own index, with the first selected, so that the loads
        // below at day 0 have a day list to work from.
        DayIndexMap = {0, 1, 2, 3, 4, 5, 6};
        DayListItems = QStringList(7, QStringLiteral("Day"));
        DayListItemIndex = 0;
    }
    QTemporaryDir dir;
};

void loadProgramList(benchmark::State& state)
{
    // The program count comes from Arg: 20 or 198.
    Folder folder(int(state.range(0)));
    for (auto _ : state)
        LoadProgramList();
}
BENCHMARK(loadProgramList)->Arg(20)->Arg(198);

void loadDayEditorFullDay(benchmark::State& state)
{
    Folder folder(198);
    for (auto _ : state) {
        // The editor is reset first, so every iteration loads into an empty editor.
        ResetDayEditor();
        LoadDayEditor(0);
    }
}
BENCHMARK(loadDayEditorFullDay);

void loadTaskGridFullDay(benchmark::State& state)
{
    Folder folder(198);
    for (auto _ : state) {
        // The grid is cleared the same way before each load.
        ClearTaskGrid();
        LoadTaskGrid(0);
    }
}
BENCHMARK(loadTaskGridFullDay);

} // namespace

BENCHMARK_MAIN();
