// The tag picker on a project of 200,000 tags: the plain read of the table's
// bytes (the floor), the picker's first load of the table, and one pass of the
// mask filter as a key released in the mask edit runs it, up to the grid's
// model reset.
#include "QtBenchMain.h"
#include "DbfDataSet.h"
#include "DemoProject.h"
#include "MainWindow.h"
#include "RunState.h"
#include "LanguageTexts.h"
#include "TagPicker.h"

#include <application.h>
#include <winfs.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int TagCount = 200000;
const QString TablePath = QStringLiteral("C:\\Plant\\VARIABLE.DBF");

// One demo project for every benchmark of the run.
class Project {
public:
    Project()
    {
        qputenv("WINEPREFIX", m_dir.path().toLocal8Bit());
        qunsetenv("WINDIR");
        for (const char* sub : {"windows", "Plant/Kalvo", "Vexora/data"})
            QDir().mkpath(m_dir.path() + "/dosdevices/c:/" + sub);
        SetDefaultTexts();
        demogen::writeVariableTable(TablePath, demogen::demoTags(TagCount));
        // A tag table is written long before it is picked from: one dated just
        // now would be read again on every reopen.
        QFile table(winfs::mapPath(TablePath));
        if (table.open(QIODevice::ReadWrite))
            table.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
        ProjectPath = QStringLiteral("C:\\Plant");
        SchedulerDir = QStringLiteral("C:\\Plant\\Kalvo\\");
        IncludeNames.fill(QString());
        IncludePaths.fill(QString());
        IncludeNames[0] = QStringLiteral("PLANT");
        IncludeAliases[0] = QStringLiteral("PLANT");
        IncludePaths[0] = ProjectPath;
        desktop::application().createForm(TimeSchedulerForm);
        FillIncludeCombo();
        SearchTagForm->bindTable();
    }
    qint64 fileSize() const { return QFileInfo(winfs::mapPath(TablePath)).size(); }

private:
    QTemporaryDir m_dir;
};

Project& project()
{
    static Project instance;
    return instance;
}

void plainRead(benchmark::State& state)
{
    project();
    for (auto _ : state) {
        QFile file(winfs::mapPath(TablePath));
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll());
    }
    state.counters["MB"] = double(project().fileSize()) / 1e6;
}
BENCHMARK(plainRead)->Unit(benchmark::kMillisecond);

// The table read from disk and shown unfiltered, as the picker's first open.
void firstLoad(benchmark::State& state)
{
    project();
    FilterIODeviceValue.clear();
    TagNameMask.clear();
    dbase::DbfDataSet* table = TimeSchedulerForm->Table1;
    table->setFiltered(false);
    for (auto _ : state) {
        table->Close();
        table->Open(dbase::DbfTable::open(QStringLiteral("C:\\Plant"), QStringLiteral("VARIABLE.DBF")));
        benchmark::DoNotOptimize(table->visibleCount());
    }
    state.counters["rows"] = double(table->visibleCount());
}
BENCHMARK(firstLoad)->Unit(benchmark::kMillisecond);

// FilterEditKeyUp: the mask from the edit, the table reopened (from memory)
// and filtered, the grid's model reset.
void filterPass(benchmark::State& state, const char* mask, bool device)
{
    project();
    FilterIODeviceValue = device ? QStringLiteral("IODEV1;PLC7") : QString();
    SearchTagForm->FilterEdit->setText(QString::fromLatin1(mask));
    OpenVariableTable(TimeSchedulerForm);
    TimeSchedulerForm->Table1->setFiltered(true);
    for (auto _ : state)
        SearchTagForm->FilterEditKeyUp();
    state.counters["rows"] = double(TimeSchedulerForm->Table1->visibleCount());
}
BENCHMARK_CAPTURE(filterPass, all, "", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(filterPass, prefix, "POMPE_1*", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(filterPass, suffix, "*01", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(filterPass, literal, "T?MP", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(filterPass, all_device, "", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(filterPass, prefix_device, "POMPE_1*", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(filterPass, suffix_device, "*01", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(filterPass, literal_device, "T?MP", true)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return vxbench::runWithQt(argc, argv, {}, [] { desktop::application().destroyForms(); });
}
