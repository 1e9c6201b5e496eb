// Leaving a day-type name in the calendar editor: the day list is saved and
// every day type without a name is looked for in every month definition. The
// folder holds 30 years of month definitions (360 files); one special day type
// is named, so 18 are looked for (and 1, whose name is the normal day's).
#include "QtBenchMain.h"
#include "MainWindow.h"
#include "RunState.h"
#include "CalendarEditor.h"
#include "LanguageTexts.h"

#include <winfs.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void edit10Exit(benchmark::State& state)
{
    QTemporaryDir dir;
    qputenv("WINEPREFIX", dir.path().toLocal8Bit());
    qunsetenv("WINDIR");
    for (const char* sub : {"windows", "Plant/Kalvo", "Vexora/data"})
        QDir().mkpath(dir.path() + "/dosdevices/c:/" + sub);
    SetDefaultTexts();
    SchedulerDir = QStringLiteral("C:\\Plant\\Kalvo\\");
    int files = 0;
    for (int year = 2000; year < 2030; ++year) {
        for (int month = 1; month <= 12; ++month) {
            QStringList days;
            for (int day = 1; day <= MonthDayCount(year, month); ++day)
                days.append(day % 7 == 0 ? QStringLiteral("2") : QStringLiteral("1"));
            winfs::writeTextLines(SchedulerDir + QStringLiteral("%1_%2.def").arg(year).arg(month), days);
            ++files;
        }
    }
    winfs::writeTextLines(SchedulerDir + QStringLiteral("jour.lst"), {QStringLiteral("Ferie")});
    LoadDayList();
    TCalenderForm form;
    form.show();
    for (auto _ : state)
        form.Edit10Exit();
    state.counters["def files"] = double(files);
    int unnamed = 0;
    for (int k = 2; k <= 20; ++k)
        unnamed += form.Edit[k]->text().isEmpty() ? 1 : 0;
    state.counters["unnamed types"] = double(unnamed);
}
BENCHMARK(edit10Exit)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return vxbench::runWithQt(argc, argv);
}
