/*
 * Builds, for each test, a prefix folder inside a temporary folder with drive_c and a
 * dosdevices/c: link to it, points WINEPREFIX there and clears WINDIR, and puts both variables
 * back in TearDown. The helpers read, write and list files by paths relative to drive_c, so tests
 * need not know the temporary path.
 */
#pragma once
// A throwaway Wine-style prefix (dosdevices/c: -> ../drive_c) set as $WINEPREFIX
// for the lifetime of the fixture.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

class PrefixFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        prefix = tmp.path() + "/prefix";
        driveC = prefix + "/drive_c";
        ASSERT_TRUE(QDir().mkpath(driveC));
        ASSERT_TRUE(QDir().mkpath(prefix + "/dosdevices"));
        // The link target is relative, so c: resolves to the prefix's own drive_c wherever the
        // temporary folder lies.
        ASSERT_TRUE(QFile::link("../drive_c", prefix + "/dosdevices/c:"));
        oldPrefix = qgetenv("WINEPREFIX");
        oldWindir = qgetenv("WINDIR");
        qputenv("WINEPREFIX", prefix.toLocal8Bit());
        qunsetenv("WINDIR");
    }
    void TearDown() override
    {
        qputenv("WINEPREFIX", oldPrefix);
        if (oldWindir.isEmpty())
            qunsetenv("WINDIR");
        else
            qputenv("WINDIR", oldWindir);
    }

    // Writes raw bytes at a path below drive_c (Linux spelling, parents created).
    void put(const QString& relative, const QByteArray& bytes)
    {
        const QString path = driveC + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray get(const QString& relative) const
    {
        QFile file(driveC + "/" + relative);
        // A file that cannot be opened reads as "<missing>", which differs from the content of any
        // empty file a test expects.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QStringList entries(const QString& relative) const
    {
        return QDir(driveC + "/" + relative).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }
    static bool runningAsRoot() { return geteuid() == 0; }

    QTemporaryDir tmp;
    QString prefix;
    QString driveC;
    QByteArray oldPrefix;
    QByteArray oldWindir;
};
