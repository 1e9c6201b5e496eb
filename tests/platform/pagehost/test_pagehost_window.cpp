// The page and its window: the page grows to hold its controls, and the
// window opens large enough to show it, up to the screen.
#include "HostWindow.h"
#include "Page.h"
#include "Registration.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

#include "pagehost_run.h"

namespace {

// A page of its own registry, holding the sample library's controls, in its window.
class PageHostWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("VX_CONTROL_REGISTRY", dir.filePath(QStringLiteral("controls.reg")).toLocal8Bit());
        ASSERT_EQ(pagehost::registerLibrary(pagehostrun::bin(QStringLiteral("libSampleCtl.so")), false), 0);
        loader = std::make_unique<crt::ControlLoader>();   // reads the registry named above
        page = new pagehost::Page(*loader);
        window = std::make_unique<pagehost::HostWindow>(page);
    }

    QTemporaryDir dir;
    std::unique_ptr<crt::ControlLoader> loader;
    pagehost::Page* page = nullptr;
    std::unique_ptr<pagehost::HostWindow> window;
};

} // namespace

TEST_F(PageHostWindow, ThePageAndItsWindowFitTheControls)
{
    window->show();
    const QSize before = window->size();

    struct Case {
        double left, top, width, height;
        int pageWidth, pageHeight;   // pixels; 640 x 480 at least
    };
    const Case cases[] = {
        {0, 0, 1500, 1500, 640, 480},
        {0, 0, 12540, 4995, 836, 480},
        {300, 600, 12540, 9000, 856, 640},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        page->addControl(QStringLiteral("G%1").arg(++n), QStringLiteral("SampleCtl.Gauge"), c.left, c.top, c.width,
                         c.height);
        EXPECT_EQ(page->size(), QSize(c.pageWidth, c.pageHeight));
    }
    page->find(QStringLiteral("G1"))->control->setSizeTwips(15000, 1500);
    EXPECT_EQ(page->width(), 1000) << "a resized control widens the page";

    const QRect free = window->screen()->availableGeometry();
    EXPECT_GE(window->width(), std::min(free.width() - 20, 1000));
    EXPECT_LE(window->frameGeometry().width(), std::max(free.width(), before.width()));
    page->clear();
}

TEST_F(PageHostWindow, AControlAddedFromTheMenuGoesBelowTheLowestAtItsLeftEdge)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Twips: the lower one ends at 4800, the wider one higher up.
    page->addControl(QStringLiteral("Low"), QStringLiteral("SampleCtl.Gauge"), 600, 3000, 2400, 1800);
    page->addControl(QStringLiteral("High"), QStringLiteral("SampleCtl.Gauge"), 4500, 0, 9000, 1500);

    const auto addFromMenu = [this] {
        QTest::keyClick(window.get(), Qt::Key_G, Qt::AltModifier);
        QWidget* pageMenu = QApplication::activePopupWidget();
        ASSERT_NE(pageMenu, nullptr);
        QTest::keyClick(pageMenu, Qt::Key_A);
        QWidget* addMenu = QApplication::activePopupWidget();
        ASSERT_NE(addMenu, pageMenu);
        QTest::keyClick(addMenu, Qt::Key_Return);
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    };
    // Pixels: 120 twips below the lowest control, at its left edge; the page
    // grows to hold the second one.
    const struct {
        const char* name;
        QRect shown;
        int pageHeight;
    } cases[] = {
        {"Gauge1", QRect(40, 328, 160, 120), 480},
        {"Gauge2", QRect(40, 456, 160, 120), 576},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        addFromMenu();
        const pagehost::HostedControl* added = page->find(QString::fromLatin1(c.name));
        ASSERT_NE(added, nullptr);
        EXPECT_TRUE(added->control->isVisible());
        EXPECT_EQ(added->control->geometry(), c.shown);
        EXPECT_EQ(page->height(), c.pageHeight);
    }
    page->clear();
}
