// Whole-file writers under faults: a child process rewriting a file killed at
// random moments, a full disk (a file size limit) and a read-only file. After
// each the file is wholly old or wholly new, a failure was reported as one,
// and once the next rewrite ran no temporary file is left. A file with two
// names, or in a folder where no temporary can be made, is rewritten in
// place, where a kill keeps a weaker promise. The daily log's appends and
// the PDF output under the same faults.
#include "MainWindow.h"
#include "PageFile.h"
#include "Printer.h"
#include "RuntimeError.h"
#include "ScheduleFiles.h"
#include "ScheduleFolder.h"
#include "FileAndTextHelpers.h"
#include "prefix_fixture.h"
#include "profile.h"
#include "winfs.h"
#include "../scheduler/FileSizeLimit.h"

#include <QSysInfo>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <functional>
#include <random>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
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

// A PDF lands whole or not at all: a full disk fails the job (482) and keeps
// the old PDF; a killed job leaves its temporary, which the next print to
// that file removes.
TEST_F(FaultInjection, APdfIsPrintedWholeOrTheOldOneStays)
{
    const QString pdf = driveC + "/out.pdf";
    crt::Printer::setPdfOutput(pdf);
    crt::Printer& printer = crt::Printer::instance();
    const auto print = [&](int pages) {
        for (int page = 0; page < pages; ++page) {
            if (page > 0)
                printer.NewPage();
            for (int line = 0; line < 40; ++line)
                printer.Print(QString("Page %1 line %2 ").arg(page).arg(line) + QString(40, 'z'));
        }
        printer.EndDoc();
    };
    print(3);
    const QByteArray old = get("out.pdf");
    ASSERT_TRUE(old.startsWith("%PDF"));
    const auto pdfs = [&] { return QDir(driveC).entryList({"*.pdf*", "~vxtmp.*"}, QDir::Files | QDir::Hidden); };

    for (const rlim_t limit : {rlim_t(0), rlim_t(2000), rlim_t(old.size() - 100)}) {
        SCOPED_TRACE(limit);
        int error = 0;
        {
            FileSizeLimit full(limit);
            try {
                print(3);
            } catch (const crt::RuntimeError& e) {
                error = e.number();
                printer.KillDoc();
            }
        }
        EXPECT_EQ(error, crt::err::PrinterError);
        EXPECT_EQ(get("out.pdf"), old);
        EXPECT_EQ(pdfs(), QStringList({"out.pdf"}));
    }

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
