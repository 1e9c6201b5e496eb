// Whole-file writers under faults: a child process rewriting a file killed at
// random moments, a full disk (a file size limit) and a read-only file. After
// each the file is wholly old or wholly new, a failure was reported as one,
// and once the next rewrite ran no temporary file is left.
#include "PageFile.h"
#include "prefix_fixture.h"
#include "profile.h"
#include "winfs.h"
#include "../scheduler/FileSizeLimit.h"

#include <csignal>
#include <cstdio>
#include <functional>
#include <random>

#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Writer {
    const char* name;
    const char* file;                                   // below drive_c
    std::function<bool(const QString& path, int version)> write;   // Linux path
};

QByteArray text(int version)
{
    return QByteArray(4000, char('a' + version)) + "\r\n";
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

TEST_F(FaultInjection, AFullDiskOrAReadOnlyFileFailsAndLeavesTheOldFile)
{
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        const QString path = driveC + '/' + w.file;
        QDir().mkpath(QFileInfo(path).path());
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
