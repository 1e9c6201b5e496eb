// Costs of the platform layers on folders and tables of realistic size.
#include "DbfTable.h"
#include "DbfWriter.h"
#include "DemoProject.h"
#include "ProfileText.h"
#include "winfs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A scheduler folder of `count` programs in a fresh prefix.
struct Folder {
    explicit Folder(int count)
    {
        // The member dir already exists here, since members are built before the body runs;
        // pointing WINEPREFIX at it makes each Folder the prefix for the mapPath and listFiles
        // calls below, replacing the one before.
        qputenv("WINEPREFIX", dir.path().toLocal8Bit());
        // dosdevices/c: is where a Wine prefix keeps drive c:.
        QDir().mkpath(dir.path() + "/dosdevices/c:/Plant/Kalvo");
        for (int i = 0; i < count; ++i) {
            // Names run PROG0 to PROG(count-1), so PROG7 exists at both 100 and 2000.
            QFile file(dir.path() + QStringLiteral("/dosdevices/c:/Plant/Kalvo/PROG%1.PRG").arg(i));
            // Opening for writing creates the file empty; it closes when file leaves scope.
            file.open(QIODevice::WriteOnly);
        }
    }
    QTemporaryDir dir;
};

void mapPathExactCase(benchmark::State& state)
{
    Folder folder(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(winfs::mapPath("c:\\Plant\\Kalvo\\PROG7.PRG"));
}
BENCHMARK(mapPathExactCase)->Arg(100)->Arg(2000);

void mapPathOtherCase(benchmark::State& state)
{
    Folder folder(int(state.range(0)));
    // The same file asked for in lower case, unlike its upper-case name on disk.
    for (auto _ : state)
        benchmark::DoNotOptimize(winfs::mapPath("c:\\plant\\kalvo\\prog7.prg"));
}
BENCHMARK(mapPathOtherCase)->Arg(100)->Arg(2000);

void listPrograms(benchmark::State& state)
{
    Folder folder(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(winfs::listFiles("c:\\plant\\kalvo", "*.prg"));
}
BENCHMARK(listPrograms)->Arg(100)->Arg(2000);

void readTagTable(benchmark::State& state)
{
    demogen::DbfContent content;
    content.fields = {{"NAME", 'C', 32}, {"COMMENT", 'C', 60}, {"TYPE", 'C', 8}};
    for (const demogen::Tag& tag : demogen::demoTags(int(state.range(0))))
        content.rows.push_back({tag.name, tag.comment, tag.type});
    // The table bytes are built once; each iteration times the parse plus reading every NAME.
    const QByteArray bytes = demogen::dbfBytes(content);
    for (auto _ : state) {
        const dbase::DbfTable table = dbase::DbfTable::fromBytes(bytes);
        for (int i = 0; i < table.recordCount(); ++i)
            benchmark::DoNotOptimize(table.text(i, "NAME"));
    }
}
BENCHMARK(readTagTable)->Arg(300)->Arg(20000);

void profileLookup(benchmark::State& state)
{
    // Keys run IncludeLib0 to IncludeLib400, so the key looked up is the last of 401, in a section
    // asked for as kalvo.
    QByteArray ini = "USER=c:\\u\r\n[Kalvo]\r\n";
    for (int i = 0; i <= 400; ++i)
        ini += "IncludeLib" + QByteArray::number(i) + "=alias\r\n";
    const profile::ProfileText text = profile::ProfileText::fromBytes(ini);
    for (auto _ : state)
        benchmark::DoNotOptimize(text.value("kalvo", "IncludeLib400"));
}
BENCHMARK(profileLookup);

} // namespace

BENCHMARK_MAIN();
