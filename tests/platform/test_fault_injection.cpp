// Whole-file writers under faults: a child process rewriting a file killed at
// random moments, a full disk (a file size limit) and a read-only file. After
// each the file is wholly old or wholly new, a failure was reported as one,
// and once the next rewrite ran no temporary file is left. A file with two
// names is rewritten in place, where a kill keeps a weaker promise.
#include "MainWindow.h"
#include "PageFile.h"
#include "ScheduleFiles.h"
#include "ScheduleFolder.h"
#include "FileAndTextHelpers.h"
#include "prefix_fixture.h"
#include "profile.h"
#include "winfs.h"
#include "../scheduler/FileSizeLimit.h"

#include <csignal>
#include <cstdio>
#include <functional>
#include <random>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

} // namespace
