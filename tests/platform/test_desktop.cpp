// The desktop layer without a display, and the instance lock.
#include "application.h"
#include "desktop.h"
#include "instancelock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(DesktopOffscreen, AttachRoutinesReportNoWindow)
{
    // Without a display, no window is found by class. A window id passed to setParentWindow is not
    // applied, so the form reports no parent and stays shown.
    EXPECT_FALSE(desktop::hasDisplay());
    EXPECT_EQ(desktop::findWindowByClass(QStringLiteral("VxDsp")), 0u);
    QWidget form;
    form.show();
    desktop::setParentWindow(&form, 0x1234);
    EXPECT_EQ(desktop::parentWindow(&form), 0u);
    EXPECT_TRUE(form.isVisible());
}

// Points XDG_RUNTIME_DIR at a fresh temporary folder for each test, so lock files land there and
// go with it. TearDown unsets the variable again.
class InstanceLock : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        qputenv("XDG_RUNTIME_DIR", m_dir.path().toLocal8Bit());
    }
    void TearDown() override { qunsetenv("XDG_RUNTIME_DIR"); }

    QTemporaryDir m_dir;
};

TEST_F(InstanceLock, OneHolderAtATime)
{
    auto first = desktop::lockInstance(QStringLiteral("Horaxis"));
    ASSERT_NE(first, nullptr);
    // The lock file is <name>.lock in XDG_RUNTIME_DIR.
    EXPECT_EQ(desktop::instanceLockPath(QStringLiteral("Horaxis")), m_dir.filePath(QStringLiteral("Horaxis.lock")));
    // The same name is refused while the first holder lives, and another name is independent.
    // Resetting the holder frees the name.
    EXPECT_EQ(desktop::lockInstance(QStringLiteral("Horaxis")), nullptr);
    EXPECT_NE(desktop::lockInstance(QStringLiteral("Other")), nullptr);
    first.reset();
    EXPECT_NE(desktop::lockInstance(QStringLiteral("Horaxis")), nullptr);
}

TEST_F(InstanceLock, AnOldLockOfALiveOwnerIsNotStale)
{
    auto first = desktop::lockInstance(QStringLiteral("Horaxis"));
    ASSERT_NE(first, nullptr);
    QFile file(desktop::instanceLockPath(QStringLiteral("Horaxis")));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Aging the lock file by an hour must not make it look stale while its owner still holds it.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(desktop::lockInstance(QStringLiteral("Horaxis")), nullptr);
}

TEST_F(InstanceLock, AFolderThatCannotHoldTheLockRefusesIt)
{
    qputenv("XDG_RUNTIME_DIR", m_dir.filePath(QStringLiteral("missing/folder")).toLocal8Bit());
    // A runtime folder that does not exist gives no lock at all.
    EXPECT_EQ(desktop::lockInstance(QStringLiteral("Horaxis")), nullptr);
}

TEST(ApplicationObject, OwnsFormsAndForgetsThemWhenDestroyed)
{
    auto& app = desktop::application();
    QWidget* first = nullptr;
    QWidget* second = nullptr;
    // createForm sets the caller's pointer. destroyForms then resets each of these pointers and
    // the main form to null.
    app.createForm(first);
    app.createForm(second);
    ASSERT_NE(first, nullptr);
    app.setMainForm(second);
    app.destroyForms();
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(app.mainForm(), nullptr);
}

TEST(ApplicationObject, ClosingTheMainFormEndsTheRun)
{
    auto& app = desktop::application();
    QWidget* main = nullptr;
    QWidget* other = nullptr;
    app.createForm(main);
    app.createForm(other);
    app.setMainForm(main);
    main->show();
    other->show();
    other->close();
    // processEvents lets the close events reach the application. Closing another form does not end
    // the run, closing the main form does, and destroyForms clears the flag again.
    QCoreApplication::processEvents();
    EXPECT_FALSE(app.terminated());
    main->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(app.terminated());
    app.destroyForms();
    EXPECT_FALSE(app.terminated());
}

TEST(ApplicationObject, TitleDefaultsToTheProgramName)
{
    // A separate Application object: its title is the Qt application name until setTitle replaces
    // it.
    desktop::Application app;
    EXPECT_EQ(app.title(), QCoreApplication::applicationName());
    app.setTitle(QStringLiteral("Vexora Time Scheduler"));
    EXPECT_EQ(app.title(), QStringLiteral("Vexora Time Scheduler"));
}

} // namespace
