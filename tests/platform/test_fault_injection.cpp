// Whole-file writers under faults: a child process rewriting a file killed at
// random moments, a full disk (a file size limit) and a read-only file. After
// each the file is wholly old or wholly new, a failure was reported as one,
// and once the next rewrite ran no temporary file is left. A file with two
// names, or in a folder where no temporary can be made, is rewritten in
// place, where a kill keeps a weaker promise. The daily log's appends and
// both PDF printers under the same faults, and onto names that hold no
// regular file.
#include "DayPrintPreview.h"
#include "MainWindow.h"
#include "PageFile.h"
#include "Printer.h"
#include "RuntimeError.h"
#include "ScheduleFiles.h"
#include "ScheduleFolder.h"
#include "FileAndTextHelpers.h"
#include "prefix_fixture.h"
#include "printing.h"
#include "profile.h"
#include "Report.h"
#include "winfs.h"
#include "../scheduler/FileSizeLimit.h"
#include "../scheduler/ScriptedMessageSeam.h"

#include <QPrintPreviewWidget>
#include <QSysInfo>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
std::atomic<bool> failDataSync{false};
}

// A disk that reports a failed flush (EIO, as a network share may) while
// failDataSync is set; the C library's otherwise.
extern "C" int fdatasync(int fd)
{
    if (failDataSync) {
        errno = EIO;
        return -1;
    }
    static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fdatasync"));
    return real(fd);
}

namespace {

struct Writer {
    const char* name;
    const char* file;                                   // below drive_c
    std::function<bool(const QString& path, int version)> write;   // Linux path
    std::function<void()> prepare = [] {};              // before the first write
};

QByteArray text(int version)
{
    return QByteArray(4000, char('a' + version)) + "\r\n";
}

QList<OverrideEntry> overrides(int version)
{
    QList<OverrideEntry> rows;
    for (int i = 0; i < 40; ++i)
        rows.append({QString(100, QChar('a' + version)) + QString::number(i), "03/07/2026", "09:05:07"});
    return rows;
}

const Writer writers[] = {
    {"winfs rewrite", "Kalvo/KalvoPrg.lst",
     [](const QString&, int v) {
         return winfs::writeFileBytes("c:\\Kalvo\\KalvoPrg.lst", text(v)) == winfs::WriteStatus::Ok;
     }},
    {"profile key", "windows/vexora.ini",
     [](const QString&, int v) {
         return profile::writeProfileString("Kalvo", "Key", QString(text(v)).trimmed(), "vexora.ini");
     }},
    {"page file", "pages/plant.page",
     [](const QString& path, int v) {
         pagehost::PageEntry e{"Dialvo.RuroVizur", "M" + QString(text(v)).trimmed(), 0, 0, 100, 100, true, {}};
         return pagehost::writePageFile(path, {e}) == 0;
     }},
    {"standby copy", "Kalvo/Stby/pump.prg",
     [](const QString&, int v) {
         return CopyFileKeepDate(QString("c:\\Kalvo\\Pri\\pump%1.prg").arg(v), "c:\\Kalvo\\Stby\\pump.prg");
     },
     [] {
         QDir().mkpath(winfs::mapPath("c:\\Kalvo\\Pri"));
         for (int v : {0, 1})
             winfs::writeFileBytes(QString("c:\\Kalvo\\Pri\\pump%1.prg").arg(v), text(v));
     }},
    {"override list", "Kalvo/OverridesVar.lst",
     [](const QString&, int v) {
         return writeScheduleFile(ScheduleFiles::OverridesVarFileName, ScheduleFiles::overrideListLines(overrides(v)));
     },
     [] { SchedulerDir = "C:\\Kalvo\\"; }},
};

class FaultInjection : public PrefixFixture {
protected:
    // The file's bytes after version v was written.
    QByteArray written(const Writer& w, int v)
    {
        const QString path = driveC + '/' + w.file;
        EXPECT_TRUE(w.write(path, v)) << w.name;
        const QByteArray bytes = get(w.file);
        EXPECT_TRUE(bytes.contains(QByteArray(40, char('a' + v)))) << w.name;
        return bytes;
    }
    QStringList temporaries(const Writer& w) const
    {
        return QDir(QFileInfo(driveC + '/' + w.file).path()).entryList({"~vxtmp.*"}, QDir::Files | QDir::Hidden);
    }
    // Runs `work` in a child process (as user `uid` when given, else as
    // this one) that is killed after 10 s; its exit code, -1 when killed.
    static int inChild(const std::function<int()>& work, uid_t uid = 0)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            ::alarm(10);
            if (uid != 0 && (::setgid(uid) != 0 || ::setuid(uid) != 0))
                ::_exit(100);
            ::_exit(work());
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static void setOwner(const QString& path, uid_t uid)
    {
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), uid, uid), 0);
    }
    static void setMode(const QString& path, mode_t mode)
    {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    }
    static constexpr uid_t nobody = 65534;
};

TEST_F(FaultInjection, AKilledWriterLeavesTheFileWholeAndTheNextRewriteNoTemporary)
{
    std::mt19937 random(7);
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        QDir().mkpath(QFileInfo(driveC + '/' + w.file).path());
        w.prepare();
        const QByteArray versions[] = {written(w, 1), written(w, 0)};
        int kills = 0;
        for (; kills < 60; ++kills) {
            const pid_t child = ::fork();
            if (child == 0) {
                for (int v = 1;; v ^= 1)
                    w.write(driveC + '/' + w.file, v);
            }
            ASSERT_GT(child, 0);
            ::usleep(useconds_t(random() % 3000));
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            const QByteArray now = get(w.file);
            ASSERT_TRUE(now == versions[0] || now == versions[1]) << "torn after kill " << kills;
        }
        written(w, 1);
        EXPECT_EQ(written(w, 0), versions[1]);
        EXPECT_EQ(temporaries(w), QStringList());
        std::printf("%s: %d kills\n", w.name, kills);
    }
}

// A configuration file with two names is rewritten in place. A kill there may
// leave it part old, part new, with zeros where it grows, but both names show
// the same bytes and it is never cut short of the old or the new text.
TEST_F(FaultInjection, AKilledInPlaceRewriteLeavesOldNewOrZeroBytesUnderBothNames)
{
    const QString names[] = {driveC + "/windows/vexora.ini", driveC + "/Kalvo/vexora.ini"};
    QByteArray tail = "[Other]\r\n";
    for (int i = 0; i < 100; ++i)
        tail += "Line" + QByteArray::number(i) + '=' + QByteArray(200, char('0' + i % 10)) + "\r\n";
    put("windows/vexora.ini", "USER=C:\\Vexora\\User\\\r\n[Kalvo]\r\nKey=\r\n" + tail);
    QDir().mkpath(driveC + "/Kalvo");
    ASSERT_EQ(::link(QFile::encodeName(names[0]).constData(), QFile::encodeName(names[1]).constData()), 0);
    // Versions of different lengths, so that a rewrite grows or shrinks the file.
    const auto write = [](int v) {
        return profile::writeProfileString("Kalvo", "Key", QString(v ? 9000 : 3000, QChar('a' + v)), "vexora.ini");
    };
    QByteArray versions[2];
    for (int v : {0, 1}) {
        ASSERT_TRUE(write(v));
        versions[v] = get("windows/vexora.ini");
    }
    const qsizetype shorter = versions[0].size();
    ASSERT_LT(shorter, versions[1].size());

    std::mt19937 random(11);
    int kills = 0, torn = 0;
    for (; kills < 60; ++kills) {
        // Each run starts from a whole version, written in place.
        QFile restore(names[0]);
        ASSERT_TRUE(restore.open(QIODevice::WriteOnly));
        ASSERT_EQ(restore.write(versions[kills % 2]), versions[kills % 2].size());
        restore.close();
        const pid_t child = ::fork();
        if (child == 0) {
            for (int v = 1 - kills % 2;; v ^= 1)
                write(v);
        }
        ASSERT_GT(child, 0);
        ::usleep(useconds_t(random() % 3000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const QByteArray now = get("windows/vexora.ini");
        ASSERT_EQ(get("Kalvo/vexora.ini"), now) << "after kill " << kills;
        ASSERT_TRUE(now.size() == versions[0].size() || now.size() == versions[1].size())
            << now.size() << " bytes after kill " << kills;
        for (qsizetype i = 0; i < now.size(); ++i) {
            const char c = now[i];
            const bool allowed = (i < versions[0].size() && c == versions[0][i])
                    || (i < versions[1].size() && c == versions[1][i]) || (i >= shorter && c == 0);
            ASSERT_TRUE(allowed) << "byte " << i << " after kill " << kills;
        }
        torn += now != versions[0] && now != versions[1];
    }
    // A torn file stays torn outside the key a rewrite changes: start the
    // rewrites from a whole version.
    {
        QFile restore(names[0]);
        ASSERT_TRUE(restore.open(QIODevice::WriteOnly));
        ASSERT_EQ(restore.write(versions[0]), versions[0].size());
    }
    for (int v : {1, 0}) {
        ASSERT_TRUE(write(v));
        EXPECT_EQ(get("windows/vexora.ini"), versions[v]);
    }
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(names[1]).constData(), &st), 0);
    EXPECT_EQ(st.st_nlink, 2u);
    EXPECT_EQ(get("Kalvo/vexora.ini"), versions[0]);
    EXPECT_EQ(QDir(driveC + "/windows").entryList({"~vxtmp.*"}, QDir::Files | QDir::Hidden), QStringList());
    // Read-only: refused, or written whole under both names.
    QFile::setPermissions(names[0], QFile::ReadOwner);
    const QByteArray expected = write(1) ? versions[1] : versions[0];
    EXPECT_EQ(get("windows/vexora.ini"), expected);
    EXPECT_EQ(get("Kalvo/vexora.ini"), expected);
    std::printf("hard-linked profile: %d kills, %d torn\n", kills, torn);
}

TEST_F(FaultInjection, AFullDiskOrAReadOnlyFileFailsAndLeavesTheOldFile)
{
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        const QString path = driveC + '/' + w.file;
        QDir().mkpath(QFileInfo(path).path());
        w.prepare();
        const QByteArray old = written(w, 0);
        {
            FileSizeLimit full(1000);
            EXPECT_FALSE(w.write(path, 1)) << "full disk";
        }
        EXPECT_EQ(get(w.file), old);
        EXPECT_EQ(temporaries(w), QStringList());
        // Read-only: refused, or (the page file) replaced whole.
        QFile::setPermissions(path, QFile::ReadOwner);
        const bool replaced = w.write(path, 1);
        EXPECT_EQ(get(w.file) == old, !replaced);
        EXPECT_EQ(temporaries(w), QStringList());
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
}

// In a folder where the account may change files but not create them, no
// temporary can be made: a file it may write is rewritten in place, one it
// may not is passed over (and reported as a failure), never half written.
// Root ignores the folder's mode, so the writers run as an unprivileged user.
// An in-place rewrite whose flush fails puts the old text back whole, for a
// shorter and a longer new text.
TEST_F(FaultInjection, AnInPlaceRewriteThatCannotFlushKeepsTheOldText)
{
    const QByteArray old = "first line of the old text\r\nsecond line\r\n";
    for (const QByteArray& next : {QByteArray("first\r\n"), QByteArray("first line") + QByteArray(5000, 'x')}) {
        SCOPED_TRACE(next.size());
        put("Kalvo/jour.lst", old);
        const QString path = driveC + "/Kalvo/jour.lst";
        failDataSync = true;
        const bool ok = winfs::rewriteInPlace(path, old, next);
        failDataSync = false;
        EXPECT_FALSE(ok);
        EXPECT_EQ(get("Kalvo/jour.lst"), old);
    }
}

TEST_F(FaultInjection, WithoutATemporaryAFileIsRewrittenInPlaceOrPassedOver)
{
    if (!runningAsRoot())
        GTEST_SKIP() << "needs root to run the writers as another user";
    setMode(tmp.path(), 0755);
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        const QString path = driveC + '/' + w.file;
        const QString dir = QFileInfo(path).path();
        QDir().mkpath(dir);
        w.prepare();
        const QByteArray versions[] = {written(w, 0), written(w, 1)};
        written(w, 0);
        setOwner(path, nobody);
        setMode(path, 0644);
        setMode(dir, 0555);
        EXPECT_EQ(inChild([&] { return w.write(path, 1) ? 0 : 1; }, nobody), 0);
        EXPECT_EQ(get(w.file), versions[1]);
        EXPECT_EQ(temporaries(w), QStringList());
        // A file the account may not write: passed over, the old bytes stay.
        setOwner(path, 0);
        EXPECT_EQ(inChild([&] { return w.write(path, 0) ? 0 : 1; }, nobody), 1);
        EXPECT_EQ(get(w.file), versions[1]);
        EXPECT_EQ(temporaries(w), QStringList());
        setMode(dir, 0755);
    }
}

// A short append (a full disk) is cut back, so the next line starts on a line
// of its own; a log that is no regular file (a FIFO, also behind a link) is
// passed over without blocking, with or without a reader on it.
TEST_F(FaultInjection, TheDailyLogIsAppendedWholeOrNotAtAll)
{
    QByteArray old;
    for (int i = 0; i < 9; ++i)
        old += "07/03/2026 09:05:0" + QByteArray::number(i) + ": Program file saved " + QByteArray(60, 'x') + "\r\n";
    put("data/1_1_2026_KalvoLog.txt", old);
    const QString log = "c:\\data\\1_1_2026_KalvoLog.txt";
    for (const rlim_t limit : {rlim_t(old.size()), rlim_t(old.size() + 50)}) {
        FileSizeLimit full(limit);
        EXPECT_EQ(winfs::appendTextLines(log, {QString(200, 'y')}), winfs::WriteStatus::WriteFailed);
        EXPECT_EQ(get("data/1_1_2026_KalvoLog.txt"), old);
    }
    ASSERT_EQ(winfs::appendTextLines(log, {"next"}), winfs::WriteStatus::Ok);
    EXPECT_EQ(get("data/1_1_2026_KalvoLog.txt"), old + "next\r\n");

    const QByteArray fifo = QFile::encodeName(driveC + "/data/pipe");
    ASSERT_EQ(::mkfifo(fifo.constData(), 0644), 0);
    ASSERT_TRUE(QFile::link(driveC + "/data/pipe", driveC + "/data/2_1_2026_KalvoLog.txt"));
    for (const bool reader : {false, true}) {
        SCOPED_TRACE(reader);
        const int readEnd = reader ? ::open(fifo.constData(), O_RDONLY | O_NONBLOCK) : -1;
        for (const char* name : {"c:\\data\\pipe", "c:\\data\\2_1_2026_KalvoLog.txt"}) {
            EXPECT_EQ(inChild([&] { return int(winfs::appendTextLines(name, {"line"})); }),
                      int(winfs::WriteStatus::CannotCreate)) << name;
        }
        if (readEnd >= 0) {
            char byte = 0;
            EXPECT_LE(::read(readEnd, &byte, 1), 0);   // nothing went into the pipe
            ::close(readEnd);
        }
    }
}

// A stale temporary of the configuration file goes with the next write of
// that file, also when the write changes nothing.
TEST_F(FaultInjection, AWriteThatChangesNothingStillRemovesADeadWritersTemporary)
{
    put("windows/vexora.ini", "[Kalvo]\r\nKey=same\r\n");
    const pid_t dead = ::fork();
    if (dead == 0)
        ::_exit(0);
    ASSERT_GT(dead, 0);
    ::waitpid(dead, nullptr, 0);
    const QString stale = "~vxtmp.vexora.ini." + QSysInfo::machineHostName() + '.' + QString::number(dead);
    put("windows/" + stale, "half");
    const QByteArray before = get("windows/vexora.ini");
    ASSERT_TRUE(profile::writeProfileString("Kalvo", "Key", "same", "vexora.ini"));
    EXPECT_EQ(get("windows/vexora.ini"), before);
    EXPECT_EQ(entries("windows"), QStringList({"vexora.ini"}));
}

// The two PDF printers: the control runtime's (the recipe control's
// PrintTable fails with its error 482) and the day printout's preview window
// (the printer error on the default error display). Each prints a document of
// `pages` pages into `pdf` and runs `beforeEnd` once the pages are written,
// before the job ends; the error reported, empty for none.
// Each job prints its own number, so that no two PDFs are alike.
int jobNumber = 0;

struct PdfPrinter {
    const char* name;
    std::function<QString(const QString& pdf, int pages, const std::function<void()>& beforeEnd)> print;
    QString notStarted;   // a job refused when it starts
    QString failed;       // a job that began and failed
};

QString printOnRuntimePrinter(const QString& pdf, int pages, const std::function<void()>& beforeEnd)
{
    crt::Printer::setPdfOutput(pdf);
    crt::Printer& printer = crt::Printer::instance();
    try {
        for (int page = 0; page < pages; ++page) {
            if (page > 0)
                printer.NewPage();
            for (int line = 0; line < 40; ++line)
                printer.Print(QString("Job %1 page %2 line %3 ").arg(jobNumber).arg(page).arg(line) + QString(40, 'z'));
        }
        ++jobNumber;
        beforeEnd();
        printer.EndDoc();
    } catch (const crt::RuntimeError& e) {
        printer.KillDoc();
        return QString::number(e.number());
    }
    return QString();
}

QString printDayReport(const QString& pdf, int pages, const std::function<void()>& beforeEnd)
{
    printing::setPdfOutput(pdf);
    report::Report report;
    report::Label* text = report.addBand(report::BandType::Detail, 6)->addLabel("Row", 2, 0);
    int row = 0;
    report.BeforePrint = [&] { row = 0; };
    report.OnNeedData = [&] {
        if (row == pages * 40)   // 40 rows of 6 mm to a page
            return false;
        text->setCaption(QString("Job %1 row %2 ").arg(jobNumber).arg(++row) + QString(40, 'z'));
        return true;
    };
    TTDGPrevForm preview;
    preview.showReport(report);
    bool printing = false;
    // Runs after the preview window painted the job's pages.
    QObject::connect(preview.QRPreview1, &QPrintPreviewWidget::paintRequested, [&] {
        if (printing)
            beforeEnd();
    });
    ScriptedMessageSeam boxes;
    ++jobNumber;
    printing = true;
    preview.PrintClick();
    printing = false;
    printing::setPdfOutput(QString());
    return boxes.asked.empty() ? QString() : boxes.asked.back().message;
}

const PdfPrinter pdfPrinters[] = {
    {"control runtime printer", printOnRuntimePrinter, "482", "482"},
    {"day printout", printDayReport, report::Report::printerErrorText(), report::Report::printFailedText()},
};

// Every entry of a folder but the print's temporaries, links not followed:
// name, kind, mode, owner, and the bytes, link target or device.
QStringList folderState(const QString& dir)
{
    QStringList state;
    for (const QString& name : QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (winfs::isTemporaryName(name))
            continue;
        const QByteArray path = QFile::encodeName(dir + '/' + name);
        struct stat st {};
        ::lstat(path.constData(), &st);
        QString line = QString("%1 %2 %3:%4 ").arg(name).arg(st.st_mode, 0, 8).arg(st.st_uid).arg(st.st_gid);
        if (S_ISLNK(st.st_mode))
            line += QFile::symLinkTarget(dir + '/' + name);
        else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
            line += QString::number(st.st_rdev);
        else if (S_ISREG(st.st_mode)) {
            QFile file(dir + '/' + name);
            line += file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().toHex()) : "?";
        }
        state.append(line);
    }
    return state;
}

QStringList temporariesIn(const QString& dir)
{
    return QDir(dir).entryList({"~vxtmp.*"}, QDir::Files | QDir::Hidden | QDir::System);
}

bool makeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

// A character device like the system's null device, made in the test's folder.
bool makeDeviceNode(const QString& path)
{
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

bool setOwnerAndMode(const QString& path, uid_t owner, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    return ::chown(name.constData(), owner, owner) == 0 && ::chmod(name.constData(), mode) == 0;
}

// A PDF lands whole or not at all, and only over a regular file. A full disk,
// a temporary gone before the job ends or a name that holds no regular file
// (a FIFO, a device node, a link to one; found when the job starts or just
// before the rename) fail the job and leave the name as it was. A new PDF
// keeps the old one's mode, owner and group. A job that printed nothing
// leaves the old PDF without an error.
TEST_F(FaultInjection, APdfIsPrintedWholeOrTheOldOneStays)
{
    enum class Outcome { Printed, NotStarted, Failed, Nothing };
    struct Fault {
        const char* name;
        Outcome outcome;
        std::function<bool(const QString& dir, const QString& pdf)> setUp = [](const QString&, const QString&) { return true; };
        std::function<bool(const QString& dir, const QString& pdf)> beforeEnd = [](const QString&, const QString&) { return true; };
        std::function<rlim_t(qint64 oldSize)> fullDisk = nullptr;   // a file size limit during the job
        std::function<void(const QString& dir, const QString& pdf)> checkPrinted = nullptr;
        bool needsRoot = false;
        int pages = 3;
    };
    constexpr uid_t other = nobody;
    const auto fileState = [](const QString& path) {
        struct stat st {};
        ::lstat(QFile::encodeName(path).constData(), &st);
        return QString("%1 %2:%3").arg(st.st_mode, 0, 8).arg(st.st_uid).arg(st.st_gid);
    };
    const Fault faults[] = {
        {.name = "full disk at 0 bytes", .outcome = Outcome::Failed, .fullDisk = [](qint64) { return rlim_t(0); }},
        {.name = "full disk after 2000 bytes", .outcome = Outcome::Failed,
         .fullDisk = [](qint64) { return rlim_t(2000); }},
        {.name = "full disk short of the old size", .outcome = Outcome::Failed,
         .fullDisk = [](qint64 old) { return rlim_t(old - 100); }},
        {.name = "temporary gone before the job ends", .outcome = Outcome::Failed,
         .beforeEnd = [](const QString& dir, const QString&) {
             const QStringList found = temporariesIn(dir);
             return found.size() == 1 && QFile::remove(dir + '/' + found[0]);
         }},
        {.name = "a FIFO", .outcome = Outcome::NotStarted,
         .setUp = [](const QString&, const QString& pdf) { return QFile::remove(pdf) && makeFifo(pdf); }},
        {.name = "a link to a FIFO", .outcome = Outcome::NotStarted,
         .setUp = [](const QString& dir, const QString& pdf) {
             return makeFifo(dir + "/pipe") && QFile::remove(pdf) && QFile::link("pipe", pdf);
         }},
        {.name = "a device node", .outcome = Outcome::NotStarted,
         .setUp = [](const QString&, const QString& pdf) { return QFile::remove(pdf) && makeDeviceNode(pdf); },
         .needsRoot = true},
        {.name = "a link to a device node", .outcome = Outcome::NotStarted,
         .setUp = [](const QString& dir, const QString& pdf) {
             return makeDeviceNode(dir + "/null") && QFile::remove(pdf) && QFile::link(dir + "/null", pdf);
         },
         .needsRoot = true},
        {.name = "a FIFO in its place before the job ends", .outcome = Outcome::Failed,
         .beforeEnd = [](const QString&, const QString& pdf) { return QFile::remove(pdf) && makeFifo(pdf); }},
        {.name = "a link whose file turns into a device node before the job ends", .outcome = Outcome::Failed,
         .setUp = [](const QString& dir, const QString& pdf) {
             return QFile::rename(pdf, dir + "/target.pdf") && QFile::link("target.pdf", pdf);
         },
         .beforeEnd = [](const QString& dir, const QString&) {
             return QFile::remove(dir + "/target.pdf") && makeDeviceNode(dir + "/target.pdf");
         },
         .needsRoot = true},
        {.name = "a private file", .outcome = Outcome::Printed,
         .setUp = [](const QString&, const QString& pdf) { return setOwnerAndMode(pdf, ::geteuid(), 0600); },
         .checkPrinted = [&](const QString&, const QString& pdf) {
             EXPECT_EQ(fileState(pdf).toStdString(), QString("100600 %1:%2").arg(::geteuid()).arg(::getegid()).toStdString());
         }},
        {.name = "a link to a file of mode 640", .outcome = Outcome::Printed,
         .setUp = [](const QString& dir, const QString& pdf) {
             return QFile::rename(pdf, dir + "/target.pdf") && QFile::link("target.pdf", pdf)
                    && ::chmod(QFile::encodeName(dir + "/target.pdf").constData(), 0640) == 0;
         },
         .checkPrinted = [&](const QString& dir, const QString& pdf) {
             EXPECT_EQ(QFile::symLinkTarget(pdf).toStdString(), (dir + "/target.pdf").toStdString());
             EXPECT_EQ(fileState(dir + "/target.pdf").toStdString(),
                       QString("100640 %1:%2").arg(::geteuid()).arg(::getegid()).toStdString());
         }},
        {.name = "a private file of another account", .outcome = Outcome::Printed,
         .setUp = [](const QString&, const QString& pdf) { return setOwnerAndMode(pdf, other, 0600); },
         .checkPrinted = [&](const QString&, const QString& pdf) {
             EXPECT_EQ(fileState(pdf).toStdString(), QString("100600 %1:%1").arg(other).toStdString());
         },
         .needsRoot = true},
        {.name = "nothing printed", .outcome = Outcome::Nothing, .pages = 0},
    };

    int folder = 0;
    for (const PdfPrinter& printer : pdfPrinters) {
        SCOPED_TRACE(printer.name);
        for (const Fault& fault : faults) {
            SCOPED_TRACE(fault.name);
            if (fault.needsRoot && !runningAsRoot()) {
                std::printf("skipped for the %s: \"%s\" needs root\n", printer.name, fault.name);
                continue;
            }
            const QString dir = driveC + "/print" + QString::number(++folder);
            const QString pdf = dir + "/out.pdf";
            ASSERT_TRUE(QDir().mkpath(dir));
            ASSERT_EQ(printer.print(pdf, 3, [] {}).toStdString(), "");
            QFile oldFile(pdf);
            ASSERT_TRUE(oldFile.open(QIODevice::ReadOnly));
            const QByteArray old = oldFile.readAll();
            oldFile.close();
            ASSERT_TRUE(old.startsWith("%PDF"));
            ASSERT_TRUE(fault.setUp(dir, pdf));
            QStringList before = folderState(dir);

            QString error;
            {
                std::optional<FileSizeLimit> full;
                if (fault.fullDisk)
                    full.emplace(fault.fullDisk(old.size()));
                error = printer.print(pdf, fault.pages, [&] {
                    EXPECT_TRUE(fault.beforeEnd(dir, pdf));
                    before = folderState(dir);
                });
            }
            EXPECT_EQ(temporariesIn(dir), QStringList());
            if (fault.outcome != Outcome::Printed) {
                const QString expected = fault.outcome == Outcome::NotStarted ? printer.notStarted
                                         : fault.outcome == Outcome::Failed   ? printer.failed
                                                                              : QString();
                EXPECT_EQ(error.toStdString(), expected.toStdString());
                EXPECT_EQ(folderState(dir).join('\n').toStdString(), before.join('\n').toStdString());
                continue;
            }
            EXPECT_EQ(error.toStdString(), "");
            QFile printed(pdf);
            ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
            const QByteArray bytes = printed.readAll();
            EXPECT_TRUE(bytes.startsWith("%PDF") && bytes.trimmed().endsWith("%%EOF"));
            EXPECT_NE(bytes, old);
            fault.checkPrinted(dir, pdf);
        }
    }
}

// A killed job leaves its temporary beside the old PDF; the next print to
// that file removes it.
TEST_F(FaultInjection, AKilledPdfJobsTemporaryGoesWithTheNextPrint)
{
    const QString pdf = driveC + "/out.pdf";
    crt::Printer::setPdfOutput(pdf);
    crt::Printer& printer = crt::Printer::instance();
    const auto print = [&](int pages) { EXPECT_EQ(printOnRuntimePrinter(pdf, pages, [] {}).toStdString(), ""); };
    print(3);
    const QByteArray old = get("out.pdf");
    ASSERT_TRUE(old.startsWith("%PDF"));
    const auto pdfs = [&] { return QDir(driveC).entryList({"*.pdf*", "~vxtmp.*"}, QDir::Files | QDir::Hidden); };

    const pid_t child = ::fork();
    if (child == 0) {
        // Prints until killed; never returns into the test runner.
        ::alarm(10);
        try {
            for (int page = 0;; ++page) {
                printer.Print(QString("Killed page %1").arg(page));
                printer.NewPage();
            }
        } catch (...) {
        }
        ::_exit(1);
    }
    ASSERT_GT(child, 0);
    for (int wait = 0; wait < 1000 && pdfs().size() < 2; ++wait)
        ::usleep(10000);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_EQ(pdfs().size(), 2) << "the killed job's temporary";
    EXPECT_TRUE(winfs::isTemporaryName(pdfs()[1]) || winfs::isTemporaryName(pdfs()[0]));
    EXPECT_EQ(get("out.pdf"), old);
    print(1);
    EXPECT_EQ(pdfs(), QStringList({"out.pdf"}));
    EXPECT_NE(get("out.pdf"), old);
    crt::Printer::setPdfOutput(QString());
}

} // namespace
