// The main window on a full scheduler folder: 198 programs and 26 task files
// (the seven weekdays and 19 special days) with a task at every minute.
// A second project, HARD, has a folder of 366 files whose program files are
// stored in upper case while the task files name them in lower case, and a
// configuration file of 455 lines with an alias key for every include project.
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
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int ProgramCount = 198;
constexpr int HardIncludeCount = 40;
constexpr int HardIniLines = 455;
const QString HardIni = QStringLiteral("hard.ini");

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// The 26 task files of a scheduler folder, a task every minute naming the
// programs in turn (`program`: %1 the number), and the day list (`dayName`:
// %1 the day type).
void writeDays(const QString& kalvo, const QString& program, const QString& dayName)
{
    QStringList tasks;
    for (int minute = 0; minute < 1440; ++minute) {
        tasks.append(twoDigits(minute / 60) + u':' + twoDigits(minute % 60) + u'\t'
                     + program.arg(minute % ProgramCount));
    }
    QStringList dayNames;
    for (int day = 1; day <= 7; ++day)
        winfs::writeTextLines(kalvo + QString::number(day) + QStringLiteral("Normal.Tsk"), tasks);
    for (int type = 2; type <= 20; ++type) {
        winfs::writeTextLines(kalvo + QString::number(type) + QStringLiteral("Special.Tsk"), tasks);
        dayNames.append(dayName.arg(type));
    }
    winfs::writeTextLines(kalvo + QStringLiteral("jour.lst"), dayNames);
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
        writeDays(kalvo, QStringLiteral("prog%1.prg"), QStringLiteral("Special %1"));
        demogen::DbfContent master;
        master.fields = {{"NAME", 'C', 12}, {"PATH", 'C', 60}};
        master.rows = {{QStringLiteral("PLANT"), QStringLiteral("C:\\Plant")},
                       {QStringLiteral("HARD"), QStringLiteral("C:\\Hard\\")}};
        for (int i = 1; i <= HardIncludeCount; ++i)
            master.rows.push_back({QStringLiteral("INC%1").arg(i), QStringLiteral("C:\\Inc%1").arg(i)});
        demogen::writeDbf(QStringLiteral("C:\\Vexora\\User\\Master.dbf"), master);
        writeHardProject();
        winfs::writeTextLines(QStringLiteral("C:\\windows\\vexora.ini"),
                              {QStringLiteral("USER=C:\\Vexora\\User"), QStringLiteral("[Kalvo]")});
        SetDefaultTexts();
        ProgramArguments = {QStringLiteral("vexora.ini")};
        desktop::application().createForm(TimeSchedulerForm);
    }
    ~Installation() { desktop::application().destroyForms(); }

    // 198 programs, 26 task files, the day list, the program list, both
    // override lists and 138 month definitions: 366 files.
    void writeHardProject()
    {
        const QString kalvo = QStringLiteral("C:\\Hard\\Kalvo\\");
        winfs::createDir(kalvo);
        for (int i = 0; i < ProgramCount; ++i) {
            winfs::writeTextLines(kalvo + QStringLiteral("P%1.PRG").arg(i),
                                  {QStringLiteral("$$Hard program %1").arg(ProgramCount - i),
                                   QStringLiteral("TAG%1\t1").arg(i), QStringLiteral("TAG%1\t0").arg(i + 1)});
        }
        writeDays(kalvo, QStringLiteral("p%1.prg"), QStringLiteral("Hard special %1"));
        QStringList programList;
        QStringList overrides;
        for (int i = 0; i < ProgramCount; ++i) {
            programList.append(QStringLiteral("p%1.prg\tHard program %1").arg(i));
            if (i < 100)
                overrides.append(QStringLiteral("TAG%1\t01.02.2026\t12:00:00").arg(i));
        }
        winfs::writeTextLines(kalvo + QStringLiteral("KalvoPrg.lst"), programList);
        winfs::writeTextLines(kalvo + QStringLiteral("OverridesVar.lst"), overrides);
        winfs::writeTextLines(kalvo + QStringLiteral("OverridesSeq.lst"), overrides);
        QStringList month;
        for (int day = 1; day <= 31; ++day)
            month.append(QString::number(day % 7 == 0 ? 2 : 1));
        for (int k = 0; k < 138; ++k) {
            winfs::writeTextLines(kalvo + QString::number(2015 + k / 12) + u'_' + QString::number(k % 12 + 1)
                                      + QStringLiteral(".def"),
                                  month);
        }

        demogen::DbfContent include;
        include.fields = {{"NAME", 'C', 12}};
        for (int i = 1; i <= HardIncludeCount; ++i)
            include.rows.push_back({QStringLiteral("Inc%1").arg(i)});
        demogen::writeDbf(QStringLiteral("C:\\Hard\\INCLUDE.DBF"), include);

        QStringList ini = {QStringLiteral("USER=C:\\Vexora\\User")};
        for (int section = 0; section < 4; ++section) {
            ini << QStringLiteral("[Station%1]").arg(section);
            for (int key = 0; key < 6; ++key)
                ini << QStringLiteral("Key%1=Value %2").arg(key).arg(section);
            ini << QString();
        }
        ini << QStringLiteral("[Kalvo]") << QStringLiteral("Path=c:\\Kalvo") << QStringLiteral("FilterMask=0")
            << QStringLiteral("FilterIODevice=") << QStringLiteral("ReadOnly=0") << QStringLiteral("NiceStr=1");
        for (int n = 0; n <= 400; ++n)
            ini << QStringLiteral("IncludeLib%1=Include alias %1").arg(n);
        ini << QString() << QStringLiteral("[VXEDIT]") << QStringLiteral("DATA=c:\\Vexora\\data\\")
            << QStringLiteral("LASTDATABASE=HARD");
        while (ini.size() < HardIniLines)
            ini << QStringLiteral("Option%1=1").arg(ini.size());
        winfs::writeTextLines(QStringLiteral("C:\\windows\\") + HardIni, ini);
    }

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

constexpr int HardRepetitions = 7;

// Opening HARD up to its task grid shown (include tables, day list, program
// list, today's tasks and the day editor filled; painting left out, as above).
// Run beside the floor below with random interleaving (the default of this
// program); read the medians.
void BM_OpenProjectHardFolder(benchmark::State& state)
{
    installation();
    const QString ini = IniFileName;
    IniFileName = HardIni;
    for (auto _ : state) {
        TimeSchedulerForm->OpenProject(QStringLiteral("HARD"));
        benchmark::DoNotOptimize(TaskGridRows.data());
    }
    IniFileName = ini;
    state.counters["programs"] = double(ProgramList.size());
}
BENCHMARK(BM_OpenProjectHardFolder)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(HardRepetitions)
    ->DisplayAggregatesOnly(true);

// The floor: every file of HARD's scheduler folder read once.
void BM_ReadFolderFloor(benchmark::State& state)
{
    installation();
    const QDir kalvo(winfs::mapPath(QStringLiteral("C:\\Hard\\Kalvo")));
    qint64 bytes = 0;
    int files = 0;
    for (auto _ : state) {
        files = 0;
        for (const QString& name : kalvo.entryList(QDir::Files)) {
            QFile file(kalvo.filePath(name));
            if (file.open(QIODevice::ReadOnly)) {
                bytes += file.readAll().size();
                ++files;
            }
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["files"] = double(files);
}
BENCHMARK(BM_ReadFolderFloor)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(HardRepetitions)
    ->DisplayAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    // Subjects and their floors run interleaved unless the caller says otherwise.
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    bool chosen = false;
    for (int i = 1; i < argc; ++i)
        chosen = chosen || QByteArray(argv[i]).startsWith("--benchmark_enable_random_interleaving");
    if (!chosen)
        args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    args.push_back(nullptr);
    return vxbench::runWithQt(count, args.data(), {}, [] { instance.reset(); });
}
