// The print preview on a real X11 display without a window manager (run under
// xvfb-run): the keys go to the preview once it is shown, not to the window
// that started it, and print and close it.
#include "day_editor_fixture.h"

#include "DayEditor.h"
#include "DayPrintPreview.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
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

TEST_F(PrintPreviewKeys, TheShownPreviewIsActiveCtrlPPrintsAndEscClosesIt)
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

        // Ctrl+P prints, and the preview stays.
        QFile::remove(pdf);
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(pdf).size() > 0; }));
        QFile printed(pdf);
        ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
        EXPECT_TRUE(printed.read(5) == "%PDF-");
        EXPECT_TRUE(preview->isVisible());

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
