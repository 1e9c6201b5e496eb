// The recipe control on 100,000 rows x 20 columns: open to first screen,
// RecordCount, a sort and a filter, each beside a plain QSqlQuery loop that
// reads the same rows (the floor).
#include "Connection.h"
#include "DataControl.h"
#include "RecipeMngr.h"
#include "Recordset.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRows = 100000;

struct Fixture {
    QTemporaryDir dir;
    QString file;

    Fixture()
    {
        file = dir.filePath(QStringLiteral("bench.db"));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_setup"));
        db.setDatabaseName(file);
        db.open();
        QSqlQuery q(db);
        QStringList cols{QStringLiteral("Id INTEGER PRIMARY KEY")};
        for (int c = 1; c < 20; ++c)
            cols << QStringLiteral("c%1 %2").arg(c).arg(c % 3 == 0 ? "VARCHAR(20)" : c % 3 == 1 ? "INTEGER" : "REAL");
        q.exec(QStringLiteral("CREATE TABLE T (%1)").arg(cols.join(u',')));
        db.transaction();
        QStringList marks(20, QStringLiteral("?"));
        q.prepare(QStringLiteral("INSERT INTO T VALUES (%1)").arg(marks.join(u',')));
        for (int r = 1; r <= kRows; ++r) {
            q.addBindValue(r);
            for (int c = 1; c < 20; ++c) {
                const int v = (r * 7919 + c * 104729) % 1000;
                if (c % 3 == 0)
                    q.addBindValue(QStringLiteral("name%1").arg(v));
                else if (c % 3 == 1)
                    q.addBindValue(v);
                else
                    q.addBindValue(v / 7.0);
            }
            q.exec();
        }
        db.commit();
        q = QSqlQuery();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("bench_setup"));
    }
    QString connection() const { return QStringLiteral("Data Source=") + file; }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// The floor: every row of a statement read value by value.
void readAll(benchmark::State& state, const QString& sql, const QVariantList& binds = {})
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_floor"));
    db.setDatabaseName(fixture().file);
    db.open();
    for (auto _ : state) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(sql);
        for (const QVariant& b : binds)
            q.addBindValue(b);
        q.exec();
        const int n = q.record().count();
        int rows = 0;
        while (q.next()) {
            for (int i = 0; i < n; ++i)
                benchmark::DoNotOptimize(q.value(i));
            ++rows;
        }
        benchmark::DoNotOptimize(rows);
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench_floor"));
}

void openControl(RecipeMngr& control)
{
    control.setSizeTwips(12540, 4995);
    control.show();
    control.setDBConString1(fixture().connection());
    control.setCommandType(2);
    control.setRecordSource1(QStringLiteral("T"));
}

void BM_OpenToFirstScreen(benchmark::State& state)
{
    for (auto _ : state) {
        auto control = std::make_unique<RecipeMngr>();
        openControl(*control);
        benchmark::DoNotOptimize(control->grab());
        state.PauseTiming();
        control.reset();   // closing is not part of the first screen
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenToFirstScreen)->Unit(benchmark::kMillisecond);

void BM_OpenToFirstScreen_Floor(benchmark::State& state)
{
    readAll(state, QStringLiteral("SELECT * FROM T"));
}
BENCHMARK(BM_OpenToFirstScreen_Floor)->Unit(benchmark::kMillisecond);

// The data layer alone: every row fetched into the client-side recordset.
void BM_RecordsetOpen(benchmark::State& state)
{
    ado::Connection connection;
    connection.open(fixture().connection());
    for (auto _ : state) {
        auto rs = std::make_unique<ado::Recordset>();
        rs->open(connection, QStringLiteral("[T]"), ado::CmdTable);
        benchmark::DoNotOptimize(rs->recordCount());
        state.PauseTiming();
        rs.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RecordsetOpen)->Unit(benchmark::kMillisecond);

void BM_RecordCount(benchmark::State& state)
{
    RecipeMngr control;
    openControl(control);
    for (auto _ : state)
        benchmark::DoNotOptimize(control.RecordCount());
}
BENCHMARK(BM_RecordCount);

void BM_RecordCount_Floor(benchmark::State& state)
{
    readAll(state, QStringLiteral("SELECT * FROM T"));
}
BENCHMARK(BM_RecordCount_Floor)->Unit(benchmark::kMillisecond);

void BM_Sort(benchmark::State& state)
{
    RecipeMngr control;
    openControl(control);
    ado::Recordset* rs = control.Adodc1->recordset();
    bool desc = false;
    for (auto _ : state) {
        desc = !desc;
        rs->setSort(desc ? QStringLiteral("[c3] Desc") : QStringLiteral("[c3] Asc"));
        benchmark::DoNotOptimize(control.grab());
    }
}
BENCHMARK(BM_Sort)->Unit(benchmark::kMillisecond);

void BM_Sort_Floor(benchmark::State& state)
{
    readAll(state, QStringLiteral("SELECT * FROM T ORDER BY c3 DESC"));
}
BENCHMARK(BM_Sort_Floor)->Unit(benchmark::kMillisecond);

void BM_Filter(benchmark::State& state)
{
    RecipeMngr control;
    openControl(control);
    ado::Recordset* rs = control.Adodc1->recordset();
    for (auto _ : state) {
        rs->setFilter(QStringLiteral("[c4] >= 500"));
        benchmark::DoNotOptimize(control.grab());
        state.PauseTiming();
        rs->setFilter(QString());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Filter)->Unit(benchmark::kMillisecond);

void BM_Filter_Floor(benchmark::State& state)
{
    readAll(state, QStringLiteral("SELECT * FROM T WHERE c4 >= ?"), {500});
}
BENCHMARK(BM_Filter_Floor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    fixture();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
