// The desktop layer on a real X11 display (run under xvfb-run).
#include "application.h"
#include "desktop.h"
#include "display_rows.h"
#include "vxdsp_process.h"

#include <QDialog>
#include <QProcess>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <qguiapplication_platform.h>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

xcb_connection_t* x()
{
    // The XCB connection of Qt's X11 platform, so the queries below ask the same server the
    // widgets live on.
    return qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// The window's parent on the server (the root for a top-level window).
WId serverParent(WId window)
{
    // XCB replies are allocated for the caller and released with free. A failed query, such as one
    // for a window already gone, gives 0.
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(x(), xcb_query_tree(x(), window), nullptr), &std::free);
    return tree ? tree->parent : 0;
}

WId root()
{
    // The root window of the first screen the server lists.
    return xcb_setup_roots_iterator(xcb_get_setup(x())).data->root;
}

WId transientFor(WId window)
{
    // WM_TRANSIENT_FOR holds one 32-bit window id. A value of any other length, including none at
    // all, gives 0.
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(x(), xcb_get_property(x(), 0, window, XCB_ATOM_WM_TRANSIENT_FOR,
                                                     XCB_ATOM_WINDOW, 0, 1), nullptr),
        &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) != 4)
        return 0;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// The window's place and size on the screen (position relative to the root).
QRect serverGeometry(WId window)
{
    // The size comes from get_geometry and the place from translating the window's origin to root
    // coordinates, because get_geometry's x and y are relative to the parent.
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(x(), xcb_get_geometry(x(), window), nullptr), &std::free);
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> place(
        xcb_translate_coordinates_reply(x(), xcb_translate_coordinates(x(), window, root(), 0, 0), nullptr),
        &std::free);
    // If either query fails the result is an empty rectangle, which never equals the screen's free
    // area.
    if (!geometry || !place)
        return {};
    return QRect(place->dst_x, place->dst_y, geometry->width, geometry->height);
}

TEST(DesktopX11, TheStandInDisplayWindowFillsTheScreensFreeArea)
{
    VxDspProcess vxdsp;
    ASSERT_NE(vxdsp.window(), 0u);
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(waitUntil([&] { return serverGeometry(vxdsp.window()) == free; }))
            << serverGeometry(vxdsp.window()).width() << "x" << serverGeometry(vxdsp.window()).height();
}

TEST(DesktopX11, FindsTheDisplayWindowByClassWithoutRegardToCase)
{
    ASSERT_TRUE(desktop::hasDisplay());
    EXPECT_EQ(desktop::findWindowByClass(QStringLiteral("VxDsp")), 0u);
    VxDspProcess vxdsp;
    ASSERT_NE(vxdsp.window(), 0u);
    for (const char* name : {"VxDsp", "vxdsp", "VXDSP"})
        EXPECT_EQ(desktop::findWindowByClass(QString::fromLatin1(name)), vxdsp.window()) << name;
    EXPECT_EQ(desktop::findWindowByClass(QStringLiteral("VxDs")), 0u);
    EXPECT_TRUE(desktop::windowExists(vxdsp.window()));
    // Once stopped, the window leaves the server, and the class lookup finds nothing again.
    vxdsp.stop();
    EXPECT_TRUE(waitUntil([&] { return !desktop::windowExists(vxdsp.window()); }));
    EXPECT_EQ(desktop::findWindowByClass(QStringLiteral("VxDsp")), 0u);
}

TEST(DesktopX11, EmbedsTheFormAndMakesItTopLevelAgain)
{
    VxDspProcess vxdsp;
    QWidget form;
    form.resize(200, 100);
    form.show();
    desktop::setParentWindow(&form, vxdsp.window());
    EXPECT_EQ(desktop::parentWindow(&form), vxdsp.window());
    EXPECT_TRUE(waitUntil([&] { return serverParent(form.winId()) == vxdsp.window(); }));
    EXPECT_TRUE(form.isVisible());

    desktop::setParentWindow(&form, 0);
    EXPECT_EQ(desktop::parentWindow(&form), 0u);
    EXPECT_TRUE(waitUntil([&] { return serverParent(form.winId()) == root(); }));
}

TEST(DesktopX11, FormLivesOnWhenTheDisplayWindowDies)
{
    QWidget form;
    form.show();
    {
        VxDspProcess vxdsp;
        desktop::setParentWindow(&form, vxdsp.window());
        ASSERT_TRUE(waitUntil([&] { return serverParent(form.winId()) == vxdsp.window(); }));
        // Stopping the parent destroys the form's X window on the server. parentWindow still names
        // the dead parent until it is set again.
        vxdsp.stop();
        // X11 destroys the child with its parent.
        ASSERT_TRUE(waitUntil([&] { return !desktop::windowExists(form.winId()); }));
        EXPECT_NE(desktop::parentWindow(&form), 0u);
    }
    // The form draws and handles events once while its window is gone. Parent 0 then gives it a
    // top-level window under the root that exists on the server.
    form.update();
    QCoreApplication::processEvents();

    desktop::setParentWindow(&form, 0);
    EXPECT_EQ(desktop::parentWindow(&form), 0u);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(waitUntil([&] { return desktop::windowExists(form.winId()); }));
    EXPECT_EQ(serverParent(form.winId()), root());

    VxDspProcess next(QStringLiteral("second"));
    desktop::setParentWindow(&form, next.window());
    EXPECT_TRUE(waitUntil([&] { return serverParent(form.winId()) == next.window(); }));
}

TEST(DesktopX11, DialogStaysAboveTheTransientParent)
{
    VxDspProcess vxdsp;
    QDialog dialog;
    desktop::setTransientParent(&dialog, vxdsp.window());
    dialog.show();
    EXPECT_TRUE(waitUntil([&] { return transientFor(dialog.winId()) == vxdsp.window(); }));
    dialog.hide();
    desktop::setTransientParent(&dialog, 0);
    EXPECT_EQ(dialog.windowHandle()->transientParent(), nullptr);
}

TEST(DesktopX11, HiddenTaskbarButtonMarksOurTopLevelWindows)
{
    auto& app = desktop::application();
    QWidget hidden;
    // winId gives hidden a native window before the switch; later is first shown after it. Both
    // must be marked while the button is hidden, and unmarked when it is shown again.
    hidden.winId();
    QWidget later;
    QWidget child(&hidden);

    app.setTaskbarButtonVisible(false);
    EXPECT_TRUE(desktop::skipsTaskbar(&hidden));
    later.show();
    EXPECT_TRUE(desktop::skipsTaskbar(&later));
    later.hide();

    app.setTaskbarButtonVisible(true);
    EXPECT_FALSE(desktop::skipsTaskbar(&hidden));
    EXPECT_FALSE(desktop::skipsTaskbar(&later));
}

} // namespace

// The stand-in display window and the check demo.sh runs: on each display
// where no window can be shown, one line saying which and status 1, before
// a window is opened; on one that lets them in, the check says nothing.
TEST(DisplayCheck, EachDisplayThatCannotBeUsedIsSaidInItsOwnLine)
{
    // Each row holds an environment under which no display can be used, with the line expected
    // from the X-only check and from the check for any display. displays also offers one usable
    // display and its cookie file.
    DeadDisplays displays;
    ASSERT_TRUE(displays.ready());
    const auto run = [](const QString& program, const QStringList& args,
                        const std::vector<std::pair<QString, QString>>& env) {
        // QT_QPA_PLATFORM is removed so the child chooses its own platform. A null value in env
        // removes that variable, and any other value sets it.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        for (const auto& [name, value] : env) {
            if (value.isNull())
                environment.remove(name);
            else
                environment.insert(name, value);
        }
        QProcess process;
        process.setProcessEnvironment(environment);
        // Programs come from the folder named by VX_TEST_BIN. Standard output and standard error
        // are joined, so the exact line is checked wherever it went, and each run is bounded by 20
        // s.
        process.start(qEnvironmentVariable("VX_TEST_BIN") + u'/' + program, args);
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(20000));
        return std::make_pair(process.exitCode(),
                              QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError()));
    };
    for (const DisplayRow& row : displays.rows()) {
        SCOPED_TRACE(row.what.toStdString());
        const auto window = run(QStringLiteral("vxdsp-window"), {}, row.env);
        // vxdsp-window puts its own name before the X-only reason and exits with status 1.
        EXPECT_EQ(window.first, 1);
        EXPECT_EQ(window.second.toStdString(), ("vxdsp-window: needs an X display, but " + row.xOnly + ".\n").toStdString());
        const auto xOnly = run(QStringLiteral("display-check"), {"--x11"}, row.env);
        EXPECT_EQ(xOnly.first, 1);
        EXPECT_EQ(xOnly.second.toStdString(), (row.xOnly + '\n').toStdString());
        const auto any = run(QStringLiteral("display-check"), {}, row.env);
        EXPECT_EQ(any.first, 1);
        EXPECT_EQ(any.second.toStdString(), (row.any + '\n').toStdString());
    }
    // With a usable DISPLAY and XAUTHORITY, both checks exit 0 and print nothing.
    const std::vector<std::pair<QString, QString>> usable = {{"DISPLAY", displays.display()},
                                                             {"XAUTHORITY", displays.cookiePath()}};
    for (const QStringList& args : {QStringList{}, QStringList{"--x11"}}) {
        const auto check = run(QStringLiteral("display-check"), args, usable);
        EXPECT_EQ(check.first, 0) << check.second.toStdString();
        EXPECT_EQ(check.second, QString());
    }
}

// With no descriptor left to keep standard error aside while the X server is
// tried, standard error is left alone: the line still reaches it.
TEST(DisplayCheck, TheLineReachesStandardErrorWithNoDescriptorLeft)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // A display where no server answers, so the reason in the line is known.
    const QString display = unansweredDisplay();
    environment.insert(QStringLiteral("DISPLAY"), display);
    QProcess process;
    process.setProcessEnvironment(environment);
    // Descriptors 0 to 2 and one more: the check's own file takes the last.
    process.start(QStringLiteral("/bin/sh"),
                  {"-c", R"(exec 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&-; ulimit -n 4 && exec "$0")",
                   qEnvironmentVariable("VX_TEST_BIN") + QStringLiteral("/vxdsp-window")});
    // The shell closes descriptors 3 to 9, caps the count at 4, then replaces itself with
    // vxdsp-window, which is passed as $0.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(20000));
    // Even so, the program gives status 1 and writes the full line to standard error.
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_EQ(QString::fromLocal8Bit(process.readAllStandardError()).toStdString(),
              ("vxdsp-window: needs an X display, but no X server answers at DISPLAY=" + display + ".\n").toStdString());
}
