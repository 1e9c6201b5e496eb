#pragma once
// The demo SCADA installation in a throwaway Wine-style prefix, set as
// $WINEPREFIX while the fixture lives.

#include "DemoInstallation.h"
#include "winfs.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

class DemoFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        prefix = tmp.filePath(QStringLiteral("prefix"));
        ASSERT_TRUE(demogen::makeWinePrefix(prefix));
        oldPrefix = qgetenv("WINEPREFIX");
        qputenv("WINEPREFIX", prefix.toLocal8Bit());
        demogen::DemoOptions options;
        options.tagCount = 5;
        ASSERT_TRUE(demogen::makeDemoInstallation(options));
    }
    void TearDown() override { qputenv("WINEPREFIX", oldPrefix); }

    QTemporaryDir tmp;
    QString prefix;
    QByteArray oldPrefix;
};
