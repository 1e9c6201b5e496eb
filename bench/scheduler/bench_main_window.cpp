// The main window on a full scheduler folder: 198 programs and 26 task files
// (the seven weekdays and 19 special days) with a task at every minute.
#include "QtBenchMain.h"
#include "DbfWriter.h"
#include "MainWindow.h"
#include "MessageSeam.h"
#include "RunState.h"
#include "LanguageTexts.h"

#include <application.h>
#include <winfs.h>

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int ProgramCount = 198;

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

struct Installation {
    Installation()
    {
        qputenv("WINEPREFIX", dir.path().toLocal8Bit());
        qunsetenv("WINDIR");
        for (const char* sub : {"windows", "Plant/Kalvo", "Vexora/User", "Vexora/data"})
            QDir().mkpath(dir.path() + "/dosdevices/c:/" + sub);
        const QString kalvo = QStringLiteral("C:\\Plant\\Kalvo\\");
        for (int i = 0; i < ProgramCount; ++i) {
            winfs::writeTextLines(kalvo + QStringLiteral("prog%1.prg").arg(i),
                                  {QStringLiteral("$$Program %1").arg(ProgramCount - i), QStringLiteral("TAG\t1")});
        }
        QStringList tasks;
        for (int minute = 0; minute < 1440; ++minute) {
            tasks.append(twoDigits(minute / 60) + u':' + twoDigits(minute % 60) + u'\t'
                         + QStringLiteral("prog%1.prg").arg(minute % ProgramCount));
        }
        QStringList dayNames;
        for (int day = 1; day <= 7; ++day)
            winfs::writeTextLines(kalvo + QString::number(day) + QStringLiteral("Normal.Tsk"), tasks);
        for (int type = 2; type <= 20; ++type) {
            winfs::writeTextLines(kalvo + QString::number(type) + QStringLiteral("Special.Tsk"), tasks);
            dayNames.append(QStringLiteral("Special %1").arg(type));
        }
        winfs::writeTextLines(kalvo + QStringLiteral("jour.lst"), dayNames);
        demogen::DbfContent master;
        master.fields = {{"NAME", 'C', 12}, {"PATH", 'C', 60}};
        master.rows = {{QStringLiteral("PLANT"), QStringLiteral("C:\\Plant")}};
        demogen::writeDbf(QStringLiteral("C:\\Vexora\\User\\Master.dbf"), master);
        winfs::writeTextLines(QStringLiteral("C:\\windows\\vexora.ini"),
                              {QStringLiteral("USER=C:\\Vexora\\User"), QStringLiteral("[Kalvo]")});
        SetDefaultTexts();
        ProgramArguments = {QStringLiteral("vexora.ini")};
        desktop::application().createForm(TimeSchedulerForm);
    }
    ~Installation() { desktop::application().destroyForms(); }

    QTemporaryDir dir;
};

std::unique_ptr<Installation> instance;

Installation& installation()
{
    if (!instance)
        instance = std::make_unique<Installation>();
    return *instance;
}

// Opening the project up to its task grid shown (day list, program list,
// today's tasks and the day editor filled).
void openProject(benchmark::State& state)
{
    installation();
    for (auto _ : state) {
        TimeSchedulerForm->OpenProject(QStringLiteral("PLANT"));
        benchmark::DoNotOptimize(TaskGridRows.data());
    }
}
BENCHMARK(openProject)->Unit(benchmark::kMillisecond);

void loadProgramList(benchmark::State& state)
{
    installation();
    TimeSchedulerForm->OpenProject(QStringLiteral("PLANT"));
    for (auto _ : state)
        TimeSchedulerForm->LoadProgramList();
    state.counters["programs"] = double(TimeSchedulerForm->liblist1.size());
}
BENCHMARK(loadProgramList)->Unit(benchmark::kMillisecond);

// A click on another day of the day list.
void changeDay(benchmark::State& state)
{
    installation();
    TimeSchedulerForm->OpenProject(QStringLiteral("PLANT"));
    int day = 0;
    for (auto _ : state) {
        day = (day + 1) % TimeSchedulerForm->ComboBoxPrgList->count();
        TimeSchedulerForm->ComboBoxPrgList->setCurrentRow(day);
        TimeSchedulerForm->ComboBox1Change();
    }
    state.counters["days"] = double(TimeSchedulerForm->ComboBoxPrgList->count());
}
BENCHMARK(changeDay)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return vxbench::runWithQt(argc, argv, {}, [] { instance.reset(); });
}
