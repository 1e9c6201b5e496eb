// The recipe control on 100,000 rows x 20 columns: open to first screen,
// RecordCount and a filter, each beside a plain QSqlQuery loop that reads the
// same rows (the floor); a sort on 100,000 and 1,000,000 rows beside its SQL
// ORDER BY; the operator's filter and header sort; UpdateBatch of 1,000 and
// 50,000 edited rows beside one prepared UPDATE run once per row; and the table printed to
// PDF beside the same texts drawn on a QPdfWriter; the open through ODBC to
// SQLite beside Qt's ODBC driver reading the same rows.
#include "QtBenchMain.h"
#include "CommandButton.h"
#include "Connection.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "ModalForm.h"
#include "OptionButton.h"
#include "Printer.h"
#include "RecipeMngr.h"
#include "Recordset.h"
#include "SeekDialog.h"
#include "TextBox.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTableView>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 100000;

// The table of `rows` rows x 20 columns (Id, then integer, real and text
// columns in turn), built once and kept in the temp folder between runs.
QString tableFile(int rows)
{
    const QString file = QDir::temp().filePath(QStringLiteral("vx_bench_recipe_%1.db").arg(rows));
    if (QFileInfo::exists(file))
        return file;
    const QString part = file + QStringLiteral(".part");
    QFile::remove(part);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_setup"));
        db.setDatabaseName(part);
        db.open();
        QSqlQuery q(db);
        QStringList cols{QStringLiteral("Id INTEGER PRIMARY KEY")};
        for (int c = 1; c < 20; ++c)
            cols << QStringLiteral("c%1 %2").arg(c).arg(c % 3 == 0 ? "VARCHAR(20)" : c % 3 == 1 ? "INTEGER" : "REAL");
        q.exec(QStringLiteral("CREATE TABLE T (%1)").arg(cols.join(u',')));
        db.transaction();
        QStringList marks(20, QStringLiteral("?"));
        q.prepare(QStringLiteral("INSERT INTO T VALUES (%1)").arg(marks.join(u',')));
        for (int r = 1; r <= rows; ++r) {
            q.addBindValue(r);
            for (int c = 1; c < 20; ++c) {
                const int v = int((qint64(r) * 7919 + c * 104729) % 1000);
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
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_setup"));
    QFile::rename(part, file);
    return file;
}

struct Fixture {
    QString file = tableFile(kRows);
    QString connection() const { return QStringLiteral("Data Source=") + file; }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// The floor: every row of a statement read value by value.
void readRows(QSqlDatabase& db, const QString& sql, const QVariantList& binds = {})
{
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

void readAll(benchmark::State& state, const QString& sql, const QVariantList& binds = {})
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_floor"));
    db.setDatabaseName(fixture().file);
    db.open();
    for (auto _ : state)
        readRows(db, sql, binds);
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench_floor"));
}

double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

void openControl(RecipeMngr& control, const QString& file = fixture().file)
{
    control.setSizeTwips(12540, 4995);
    control.show();
    control.setDBConString1(QStringLiteral("Data Source=") + file);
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

// Through ODBC to SQLite, once per process, beside its peer: Qt's ODBC
// driver reading the same SELECT and keeping every value. Pair them as
// whole processes, each run alone:
//   bench_recipe --benchmark_filter='^BM_RecordsetOpen_OdbcSqlite/'
//   bench_recipe --benchmark_filter='^BM_RecordsetOpen_OdbcSqlite_Peer/'
// and compare their time and peak memory.
QString odbcSqlite(const QString& file)
{
    return QStringLiteral("Driver=SQLite3;Database=") + file;
}

void BM_RecordsetOpen_OdbcSqlite(benchmark::State& state)
{
    ado::Connection connection;
    connection.open(QStringLiteral("Provider=ODBC;Data Source=\"") + odbcSqlite(fixture().file) + u'"');
    for (auto _ : state) {
        ado::Recordset rs;
        rs.open(connection, QStringLiteral("[T]"), ado::CmdTable);
        benchmark::DoNotOptimize(rs.recordCount());
        state.counters["rows"] = rs.recordCount();
    }
}
BENCHMARK(BM_RecordsetOpen_OdbcSqlite)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RecordsetOpen_OdbcSqlite_Peer(benchmark::State& state)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("bench_peer"));
        db.setDatabaseName(odbcSqlite(fixture().file));
        db.open();
        for (auto _ : state) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(QStringLiteral("SELECT * FROM T"));
            const int n = q.record().count();
            std::vector<QVariant> cells;
            while (q.next())
                for (int i = 0; i < n; ++i)
                    cells.push_back(q.value(i));
            benchmark::DoNotOptimize(cells.data());
            state.counters["rows"] = double(cells.size()) / std::max(n, 1);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_peer"));
}
BENCHMARK(BM_RecordsetOpen_OdbcSqlite_Peer)->Unit(benchmark::kMillisecond)->Iterations(1);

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

// The sort on one text column, each iteration followed by the SQL ORDER BY of
// the same table and column read row by row (the floor), so that both see the
// same machine load. The time is the sort's; counters give the floor, the
// ratio and the resident size with the record source open.
void BM_Sort(benchmark::State& state)
{
    const QString file = tableFile(int(state.range(0)));
    RecipeMngr control;
    openControl(control, file);
    ado::Recordset* rs = control.Adodc1->recordset();
    if (!rs->isOpen() || rs->recordCount() != state.range(0)) {
        state.SkipWithError("record source not open");
        return;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_sort_floor"));
    db.setDatabaseName(file);
    db.open();
    using Clock = std::chrono::steady_clock;
    double sortSeconds = 0;
    double floorSeconds = 0;
    bool desc = false;
    for (auto _ : state) {
        desc = !desc;
        const auto start = Clock::now();
        rs->setSort(desc ? QStringLiteral("[c3] Desc") : QStringLiteral("[c3] Asc"));
        benchmark::DoNotOptimize(control.grab());
        const auto sorted = Clock::now();
        readRows(db, desc ? QStringLiteral("SELECT * FROM T ORDER BY c3 DESC") : QStringLiteral("SELECT * FROM T ORDER BY c3"));
        const auto floorDone = Clock::now();
        const double sortTime = std::chrono::duration<double>(sorted - start).count();
        sortSeconds += sortTime;
        floorSeconds += std::chrono::duration<double>(floorDone - sorted).count();
        state.SetIterationTime(sortTime);
    }
    state.counters["floor_ms"] = benchmark::Counter(floorSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = floorSeconds > 0 ? sortSeconds / floorSeconds : 0;
    state.counters["rss_mb"] = residentMegabytes();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench_sort_floor"));
}
BENCHMARK(BM_Sort)->Arg(kRows)->Arg(1000000)->UseManualTime()->Iterations(2)->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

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

// The operator's filter: the current cell's value through frmSeek's OK.
void BM_Filter_Button(benchmark::State& state)
{
    RecipeMngr control;
    openControl(control);
    ado::DataGrid& grid = *control.dbgRecipeTable;
    ado::Recordset* rs = control.Adodc1->recordset();
    auto previous = crt::setModalHandler([](QDialog& form) {
        auto& seek = dynamic_cast<frmSeek&>(form);
        seek.optSeekOperator[1]->setValue(true);
        seek.txtSeekValue->setText(QStringLiteral("500"));
        seek.cmdOK->click();
        return form.result();
    });
    for (auto _ : state) {
        state.PauseTiming();
        rs->setFilter(QString());
        grid.view()->selectionModel()->setCurrentIndex(grid.view()->model()->index(0, 4), QItemSelectionModel::NoUpdate);
        state.ResumeTiming();
        control.cmdFilter->click();
        benchmark::DoNotOptimize(control.grab());
    }
    crt::setModalHandler(previous);
}
BENCHMARK(BM_Filter_Button)->Unit(benchmark::kMillisecond);

void BM_Sort_HeaderClick(benchmark::State& state)
{
    RecipeMngr control;
    openControl(control);
    for (auto _ : state) {
        emit control.dbgRecipeTable->headClick(3);
        benchmark::DoNotOptimize(control.grab());
    }
}
BENCHMARK(BM_Sort_HeaderClick)->Unit(benchmark::kMillisecond);

// Every row of a 1,000-row and a 50,000-row table edited (outside the timed
// region), then written by UpdateBatch alone.
void BM_UpdateBatch(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const QString file = tableFile(rows);
    ado::Connection connection;
    connection.open(QStringLiteral("Data Source=") + file);
    ado::Recordset rs;
    rs.open(connection, QStringLiteral("[T]"), ado::CmdTable);
    if (rs.recordCount() != rows) {
        state.SkipWithError("record source not open");
        return;
    }
    const int field = rs.fieldIndex(QStringLiteral("c1"));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (int r = 0; r < rows; ++r)
            rs.setValue(r, field, r + round);
        state.ResumeTiming();
        if (rs.updateBatch())
            state.SkipWithError("UpdateBatch failed");
    }
}
BENCHMARK(BM_UpdateBatch)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The floor: one prepared UPDATE by key, bound and run once per row in one
// transaction, on the same file.
void BM_UpdateBatch_Floor(benchmark::State& state)
{
    const int rows = int(state.range(0));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_update_floor"));
    db.setDatabaseName(tableFile(rows));
    db.open();
    int round = 0;
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("UPDATE T SET c1 = ? WHERE Id = ?"));
        for (auto _ : state) {
            ++round;
            db.transaction();
            for (int r = 1; r <= rows; ++r) {
                q.addBindValue(r + round);
                q.addBindValue(r);
                q.exec();
            }
            db.commit();
        }
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench_update_floor"));
}
BENCHMARK(BM_UpdateBatch_Floor)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);

constexpr int kPrintRows = 32768;
const char* const kPrintSql = "SELECT Id, c1, c2, c3, c4, c5, c6, c7, c8, c9 FROM T WHERE Id <= 32768";

void BM_PrintTable(benchmark::State& state)
{
    QTemporaryDir dir;
    crt::Printer::setPdfOutput(dir.filePath(QStringLiteral("table.pdf")));
    auto previous = crt::Printer::setPrintDialogHandler([](QPrinter&) { return true; });
    RecipeMngr control;
    control.setSizeTwips(12540, 4995);
    control.show();
    control.setDBConString1(fixture().connection());
    control.setCommandType(1);
    control.setRecordSource1(QString::fromLatin1(kPrintSql));
    for (auto _ : state)
        control.PrintTable();
    state.counters["rows"] = control.dbgRecipeTable->approxCount();
    crt::Printer::setPrintDialogHandler(previous);
    crt::Printer::setPdfOutput(QString());
}
BENCHMARK(BM_PrintTable)->Unit(benchmark::kMillisecond);

// The same texts, at the same places, drawn straight on a PDF writer.
void BM_PrintTable_Floor(benchmark::State& state)
{
    QTemporaryDir dir;
    QStringList texts;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_print"));
        db.setDatabaseName(fixture().file);
        db.open();
        QSqlQuery q(db);
        q.exec(QString::fromLatin1(kPrintSql));
        while (q.next())
            for (int c = 0; c < 10; ++c)
                texts << q.value(c).toString();
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_print"));
    for (auto _ : state) {
        QPdfWriter writer(dir.filePath(QStringLiteral("floor.pdf")));
        writer.setResolution(1200);
        QPainter p(&writer);
        const double k = writer.resolution() / 1440.0;
        const double bottom = writer.height() / k - 720;
        const QFontMetricsF metrics(p.font(), &writer);
        const double line = metrics.height() / k;
        double y = 720;
        for (int r = 0; r < kPrintRows; ++r) {
            for (int c = 0; c < 10; ++c) {
                const QString& t = texts[r * 10 + c];
                const QRectF box((720 + c * 1500) * k, y * k, metrics.horizontalAdvance(t), metrics.height());
                p.drawText(box, Qt::AlignLeft | Qt::AlignTop, t);
            }
            y += line;
            if (y >= bottom) {
                writer.newPage();
                y = 720;
            }
        }
    }
}
BENCHMARK(BM_PrintTable_Floor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return vxbench::runWithQt(argc, argv, [] { fixture(); });
}
