/*
 * Checks that the tests' Qt application runs on the offscreen platform.
 */
#include <QApplication>
#include <gtest/gtest.h>

TEST(Skeleton, QtApplicationRunsOffscreen)
{
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
}
