// The print preview on a real X11 display without a window manager (run under
// xvfb-run): the keys go to the preview once it is shown, not to the window
// that started it.
#include "day_editor_fixture.h"

#include "DayEditor.h"
#include "DayPrintPreview.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTableView>
#include <QTest>
#include <QWindow>

namespace {

class PrintPreviewKeys : public DayEditorFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        DayEditorFixture::SetUp();
    }
    void TearDown() override
    {
        DayEditorFixture::TearDown();
        qunsetenv("XDG_RUNTIME_DIR");
    }

private:
    QTemporaryDir m_runtime;
};

TEST_F(PrintPreviewKeys, TheShownPreviewIsActiveAndEscClosesIt)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // The main window has the keys, its task list the focus, as after the day
    // editor closed for the preview.
    TimeSchedulerForm->show();
    TimeSchedulerForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(TimeSchedulerForm));
    TimeSchedulerForm->StringGrid1->setFocus();

    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);   // the second time the window is reused
        PrgEditForm->TimerPreviewTimer();
        TTDGPrevForm* preview = TDGPrevForm;
        ASSERT_TRUE(preview && preview->isVisible());
        ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == preview->windowHandle(); }));
        EXPECT_EQ(QApplication::activeWindow(), preview);

        // Down goes to the preview: no day editor opens over it.
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Down);
        QCoreApplication::processEvents();
        EXPECT_FALSE(PrgEditForm->isVisible());
        EXPECT_TRUE(preview->isVisible());

        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !preview->isVisible(); }));
        // Back to the main window, as the user would come back.
        TimeSchedulerForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(TimeSchedulerForm));
    }
}

} // namespace
