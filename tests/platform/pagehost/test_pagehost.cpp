// pagehost as a process: registration, and scripts driving the sample control.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "pagehost_run.h"
#include "display_rows.h"
#include "xvfb_server.h"
#include "../../scheduler/FileSizeLimit.h"

#include <optional>

#include <sys/stat.h>

// Lets GoogleTest print a QString in a failed expectation as quoted text. It is declared in Qt's
// namespace so that argument-dependent lookup finds it for QString arguments.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

using pagehostrun::bin;
using pagehostrun::HostRun;

// Each test gets its own temporary directory, holding the registry, pages, pictures and the print
// PDF. Every run of the host goes through this fixture's helpers, so nothing a test writes reaches
// another test.
class PageHost : public ::testing::Test {
protected:
    // An ASSERT here ends the test before its body runs. So every test starts with SampleCtl's
    // classes registered and can rely on them unless it unregisters them itself.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Exit code 0 is the only success the register command gives. The tests below show 2 for a
        // refused library.
        ASSERT_EQ(pagehost({"register", bin("libSampleCtl.so")}).code, 0);
    }

    // Every run sets VX_PRINTER_PDF to print.pdf inside the temporary directory, so a control that
    // prints writes there and not to a real printer.
    HostRun pagehost(const QStringList& args, const QString& input = QString())
    {
        return pagehostrun::run(dir, args, input, {{"VX_PRINTER_PDF", dir.filePath("print.pdf")}});
    }
    // "--script -" makes the host read its commands from standard input, and `text` is passed as
    // that input. The result holds the exit code and the split standard output and standard error.
    HostRun script(const QString& text) { return pagehost({"--script", "-"}, text); }
    // The tests read this file to check what register and unregister wrote. One test also appends
    // its own class entry to it.
    QString registry() const { return dir.filePath("controls.reg"); }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

// A file that cannot be opened, missing ones included, yields an empty string. A comparison
// therefore treats a missing file like an empty one.
QString fileText(const QString& path)
{
    QFile f(path);
    // The content is decoded as UTF-8, which matters for the test with names such as "Ré☃".
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}

// Three refusals share exit code 2, each with its own reason on standard error: a file that is not
// a loadable library, a library without the registration entry point, and a path that does not
// exist.
TEST_F(PageHost, RegisterRefusesWhatIsNoControlLibrary)
{
    QFile text(path("notes.so"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("plain text\n");
    text.close();
    const HostRun notLoadable = pagehost({"register", path("notes.so")});
    EXPECT_EQ(notLoadable.code, 2);
    EXPECT_TRUE(notLoadable.err.contains("is no control library")) << notLoadable.err.toStdString();
    // libcontrolrt.so can be loaded but has no DllRegisterServer. The check after it confirms that
    // a refused library leaves no trace in the registry.
    const HostRun noEntry = pagehost({"register", bin("libcontrolrt.so")});
    EXPECT_EQ(noEntry.code, 2);
    EXPECT_TRUE(noEntry.err.contains("has no DllRegisterServer")) << noEntry.err.toStdString();
    EXPECT_FALSE(fileText(registry()).contains("libcontrolrt"));
    // The whole message must end standard error, with the path as given followed by the reason and
    // a newline.
    const HostRun missing = pagehost({"register", path("gone/libSampleCtl.so")});
    EXPECT_EQ(missing.code, 2);
    EXPECT_TRUE(missing.err.endsWith("pagehost: " + path("gone/libSampleCtl.so")
                                     + " is no control library: there is no such file\n"))
        << missing.err.toStdString();
}

// A registered library moved away with its prefix: creating one of its
// controls names the path registered and says to register again, which mends it.
TEST_F(PageHost, ALibraryGoneSinceItWasRegisteredIsNamedAsRegistered)
{
    // The library is copied under prefix/lib, so it can be moved together with its folder while
    // the registry still holds the old path.
    ASSERT_TRUE(QDir().mkpath(path("prefix/lib")));
    ASSERT_TRUE(QFile::copy(bin("libSampleCtl.so"), path("prefix/lib/libSampleCtl.so")));
    ASSERT_EQ(pagehost({"register", path("prefix/lib/libSampleCtl.so")}).code, 0);
    // After the rename, the registered file is missing but the registry is unchanged. Creating a
    // Gauge then has to report the old path.
    ASSERT_TRUE(QDir().rename(path("prefix"), path("moved")));
    const HostRun gone = script("new G1 SampleCtl.Gauge 0 0 2400 1800\n");
    // `value(0)` yields an empty string when there is no output at all, so a silent run fails this
    // comparison instead of crashing the test.
    EXPECT_EQ(gone.out.value(0), "error G1 429 ActiveX component can't create object: " + path("prefix/lib/libSampleCtl.so")
                                     + " is no longer there (moved or removed since it was registered); register the "
                                       "library again where it is now")
        << gone.err.toStdString();
    // Registering the moved library again must replace the stale entry. Otherwise the next "new"
    // would still point at prefix/lib and fail.
    ASSERT_EQ(pagehost({"register", path("moved/lib/libSampleCtl.so")}).code, 0);
    const HostRun again = script("new G1 SampleCtl.Gauge 0 0 2400 1800\nget G1.Caption\n");
    EXPECT_EQ(again.out, QStringList{"G1.Caption = Gauge"}) << again.err.toStdString();
}

TEST_F(PageHost, HelpPrintsTheUsageAndSucceedsAWrongArgumentFails)
{
    // Help goes to standard output as exactly one line and exits 0. The checks below make sure
    // standard error holds no usage text.
    const HostRun help = pagehost({"--help"});
    EXPECT_EQ(help.code, 0);
    ASSERT_EQ(help.out.size(), 1);
    EXPECT_TRUE(help.out[0].startsWith("usage: pagehost register LIB")) << help.out[0].toStdString();
    EXPECT_FALSE(help.err.contains("usage")) << help.err.toStdString();
    // An unknown option gets the reverse treatment: exit 2, nothing on standard output, and the
    // usage on standard error.
    const HostRun wrong = pagehost({"--bogus"});
    EXPECT_EQ(wrong.code, 2);
    EXPECT_TRUE(wrong.out.isEmpty());
    EXPECT_TRUE(wrong.err.contains("usage: pagehost")) << wrong.err.toStdString();
}

// Without a display (no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM), or with
// one that cannot be used (display_rows.h), the window a user would work in
// is refused in one line that says why, having written nothing; scripts run
// on the offscreen platform, and the usage and registration never connect to
// a display.
TEST_F(PageHost, WithoutADisplayThatAnswersOnlyTheUsersWindowIsRefused)
{
    // The page is saved on the offscreen platform first. The later loop can then compare the file
    // byte for byte to prove that a refused run writes nothing.
    ASSERT_EQ(script("new G1 SampleCtl.Gauge 0 0 2400 1800\nsave plant.page\n").code, 0);
    const QString page = fileText(path("plant.page"));
    DeadDisplays displays;
    ASSERT_TRUE(displays.ready());
    std::vector<DisplayRow> rows = displays.rows();
    const QString dead = unansweredDisplay();
    // Two rows are added to the ones display_rows.h gives. One clears both display variables. The
    // other points DISPLAY at a display nobody answers while forcing the xcb platform. Each row
    // carries the reason text the host must print.
    rows.push_back({"no display", {{"DISPLAY", QString()}, {"WAYLAND_DISPLAY", QString()}}, QString(),
                    "neither DISPLAY nor WAYLAND_DISPLAY is set"});
    rows.push_back({"no server for xcb", {{"DISPLAY", dead}, {"WAYLAND_DISPLAY", QString()}, {"QT_QPA_PLATFORM", "xcb"}},
                    QString(), "no X server answers at DISPLAY=" + dead});
    for (const DisplayRow& row : rows) {
        SCOPED_TRACE(row.what.toStdString());
        // QT_QPA_PLATFORM starts empty, and the row's own variables are appended after the
        // defaults. The xcb row names QT_QPA_PLATFORM a second time.
        std::vector<std::pair<QString, QString>> env = {{"QT_QPA_PLATFORM", QString()},
                                                        {"VX_PRINTER_PDF", dir.filePath("print.pdf")}};
        env.insert(env.end(), row.env.begin(), row.env.end());
        const auto run = [&](const QStringList& args, const QString& input = QString()) {
            return pagehostrun::run(dir, args, input, env);
        };
        // The registry is read fresh for each row, because the unregister and register at the end
        // of the previous row rewrite it.
        const QString registered = fileText(registry());
        // Both ways of opening the user's window are tried: the empty page and a page given with
        // --page. Each must be refused with exit 1 and the row's reason.
        for (const QStringList& args : {QStringList{}, QStringList{"--page", path("plant.page")}}) {
            SCOPED_TRACE(args.join(' ').toStdString());
            const HostRun refused = run(args);
            EXPECT_EQ(refused.code, 1);
            EXPECT_EQ(refused.err, "pagehost: needs a display, but " + row.any + ".\n");
            EXPECT_TRUE(refused.out.isEmpty());
            EXPECT_EQ(fileText(path("plant.page")), page);
            // A refused start must not touch the registry either. The check is taken against the
            // copy read at the top of this row.
            EXPECT_EQ(fileText(registry()), registered);
        }
        // With the same environment, a script still runs and returns 0, because scripts run
        // offscreen. The next runs check --page with a script, help, and registration the same
        // way.
        const HostRun scripted = run({"--script", "-"}, "new G2 SampleCtl.Gauge 0 0 2400 1800\nget G2.Caption\n");
        EXPECT_EQ(scripted.code, 0) << scripted.err.toStdString();
        EXPECT_FALSE(scripted.err.contains("error")) << scripted.err.toStdString();
        const HostRun paged = run({"--page", path("plant.page"), "--script", "-"}, "get G1.Caption\n");
        EXPECT_EQ(paged.code, 0) << paged.err.toStdString();
        EXPECT_EQ(paged.out.value(0), "G1.Caption = Gauge");
        const HostRun help = run({"--help"});
        EXPECT_EQ(help.code, 0);
        EXPECT_TRUE(help.out.value(0).startsWith("usage: pagehost")) << help.err.toStdString();
        // Unregister and register run in this order so that each row ends with SampleCtl
        // registered again. The next row's scripts can then create Gauges.
        EXPECT_EQ(run({"unregister", bin("libSampleCtl.so")}).code, 0);
        EXPECT_FALSE(fileText(registry()).contains("SampleCtl.Gauge"));
        EXPECT_EQ(run({"register", bin("libSampleCtl.so")}).code, 0);
        EXPECT_TRUE(fileText(registry()).contains("SampleCtl.Gauge"));
    }
}

// On an 800 x 600 screen with a panel along its top the window, for an
// empty page and for one wider than the screen, lies in the free area the
// window manager names (here without one; the panel's reservation alone).
TEST_F(PageHost, OnASmallScreenTheWindowStaysInTheFreeArea)
{
    // The Xvfb screen is 800 x 600 at 24 bits. -noreset keeps the server, and the root property
    // set below, alive when clients disconnect.
    XvfbServer server({"-noreset", "-screen", "0", "800x600x24"});
    ASSERT_FALSE(server.display().isEmpty());
    const auto x = [&](const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, QStringList{"-display", server.display()} + args);
        EXPECT_TRUE(p.waitForFinished(20000));
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    };
    // The property is set as a list of 32-bit cardinals, giving x, y, width and height. That
    // leaves a free area of 800 x 520 starting 40 pixels down, the panel's reservation.
    x("xprop", {"-root", "-f", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA", "0,40,800,520"});
    // Reading the property back makes sure the server holds it before any window is placed. The
    // same four numbers form `free` below.
    ASSERT_TRUE(x("xprop", {"-root", "_NET_WORKAREA"}).contains("0, 40, 800, 520"));
    // The wide page is built offscreen first, with a Gauge of 12540 x 4995. It is then opened as
    // the second case of the loop.
    ASSERT_EQ(script("new Wide SampleCtl.Gauge 0 0 12540 4995\nsave wide.page\n").code, 0);
    const QRect free(0, 40, 800, 520);
    for (const QStringList& args : {QStringList{}, QStringList{"--page", path("wide.page")}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        QProcess host;
        // The environment is built by hand because this host is started with QProcess directly.
        // DISPLAY points at the Xvfb server, the Qt platform and Wayland are removed, and
        // VX_CONTROL_REGISTRY names the test's registry.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QT_QPA_PLATFORM");
        env.remove("WAYLAND_DISPLAY");
        env.insert("DISPLAY", server.display());
        env.insert("VX_CONTROL_REGISTRY", registry());
        host.setProcessEnvironment(env);
        host.start(bin("pagehost"), args);
        // The window's place and size as the server has it.
        const QRegularExpression line(R"re("pagehost": \("pagehost" "pagehost"\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+))re");
        QRect shown;
        // The loop polls up to 200 times and stops as soon as the window lies inside the free
        // area. QRect::contains is false for an empty rectangle, so it keeps going until xwininfo
        // lists the window. It sleeps 100 ms only when no line matches. The captures come as
        // WxH+X+Y and are reordered for QRect's x, y, width, height: "640x480+80+60" becomes
        // QRect(80, 60, 640, 480).
        for (int i = 0; i < 200 && !free.contains(shown); ++i) {
            const QRegularExpressionMatch m = line.match(x("xwininfo", {"-root", "-tree"}));
            if (m.hasMatch())
                shown = QRect(m.captured(3).toInt(), m.captured(4).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
            else
                QThread::msleep(100);
        }
        EXPECT_TRUE(free.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
        // The host has a window and does not end by itself, so it is terminated before the next
        // case starts another one.
        host.terminate();
        EXPECT_TRUE(host.waitForFinished(20000));
    }
}

TEST_F(PageHost, ScriptDrivesTheSampleControl)
{
    // Commands are case-insensitive for control and property names. Every "set" that takes prints
    // a "changed" line, events are printed as they arrive, and "quit" stops the script, so the
    // final get prints nothing. With Interval 500, the wait of 1100 covers the ticks at 500 and
    // 1000, which is why two Tick events follow.
    const HostRun r = script(R"(new G1 SampleCtl.Gauge 120 120 2400 1800
set G1.Caption Tank 1 level
get g1.caption
set G1.ValueFormat 1
set G1.Value 12.345
get G1.Value
set G1.ShowBorder True
set G1.BackColor &HFF00
get G1.BackColor
set G1.ForeColor 255
set G1.LabelFont DejaVu Sans,10,Bold
get G1.LabelFont
call G1.Add 2 3
get G1.Item007
resize G1 3000 2400
set G1.Interval 500
wait 1100
click G1 1200 900
dblclick G1 1200 900
hide G1
show G1
pages G1
key G1 End
key G1 X
key G1 !
key G1 Backspace
key G1 Y
get G1.Caption
call G1.ShowSettings
quit
get G1.Caption
)");
    EXPECT_EQ(r.code, 0);
    // In the output, a get echoes the property as it was typed ("G1.caption") after the control's
    // stored name. The Change event comes before "changed G1.Value". A double click yields down,
    // up, Click, DblClick and one more up. Colours read back with a trailing "&", and the font
    // reads back with spaces in place of commas.
    const QStringList expected{
        "changed G1.Caption",
        "G1.caption = Tank 1 level",
        "changed G1.ValueFormat",
        "event G1.Change",
        "changed G1.Value",
        "G1.Value = 12.345",
        "changed G1.ShowBorder",
        "changed G1.BackColor",
        "G1.BackColor = &HFF00&",
        "changed G1.ForeColor",
        "changed G1.LabelFont",
        "G1.LabelFont = DejaVu Sans 10 Bold",
        "G1.Add = 5",
        "G1.Item007 = item 7 of Tank 1 level",
        "changed G1.Interval",
        "event G1.Tick 1",
        "event G1.Tick 2",
        "event G1.MouseDown 1 0 1170 555",
        "event G1.MouseUp 1 0 1170 555",
        "event G1.Click",
        "event G1.MouseDown 1 0 1170 555",
        "event G1.MouseUp 1 0 1170 555",
        "event G1.Click",
        "event G1.DblClick",
        "event G1.MouseUp 1 0 1170 555",
        "pages G1: General | Color | Font",
        "G1.Caption = Tank 1 levelY",
        "form Gauge Settings",
        "G1.ShowSettings = False",
    };
    // The whole list is compared, order included. Resize, hide, show and the key presses print
    // nothing of their own; their effect shows only through later gets.
    EXPECT_EQ(r.out, expected) << r.out.join('\n').toStdString();
}

TEST_F(PageHost, MessageBoxesTakeQueuedAnswersOrTheirDefault)
{
    // Answers are queued with "answer" and taken one per message box in order. The first Ask takes
    // "no" and returns 7. The second finds the queue empty and returns its default, 6. The last
    // line checks that an answer outside the seven words is an error naming them.
    const HostRun r = script("new G SampleCtl.Gauge 0 0 2400 1800\n"
                         "answer no\n"
                         "call G.Ask \"Send the recipe?\"\n"
                         "call G.Ask Again\n"
                         "answer maybe\n");
    // Each box is printed as its title and text separated by " | " before the call's result.
    EXPECT_EQ(r.out, QStringList({"msgbox Sample Gauge | Send the recipe?", "G.Ask = 7",
                                  "msgbox Sample Gauge | Again", "G.Ask = 6",
                                  "error script 0 answer takes yes, no, ok, cancel, abort, retry or ignore: answer maybe"}));
}

// The script ends with status 1 once a command failed.
TEST_F(PageHost, EveryFailurePrintsOneErrorLineAndTheScriptGoesOn)
{
    // A registered class whose library is no library.
    QFile reg(registry());
    // The entry is appended, so SampleCtl's entries written in SetUp stay valid. The broken class
    // points at a library path that does not exist.
    ASSERT_TRUE(reg.open(QIODevice::Append));
    reg.write("[Broken.Control]\nClassId={11111111-2222-3333-4444-555555555555}\nKind=Control\nName=Broken\n"
              "Library=/nonexistent/libBroken.so\n");
    reg.close();
    // Each command fails in its own way and the script goes on after every failure. The last get
    // proves that the failed sets left Level at 0. The third new succeeds and gives the later
    // lines a control to fail on.
    const HostRun r = script("new A Nope.Control 0 0 100 100\n"
                         "new B Broken.Control 0 0 100 100\n"
                         "new G SampleCtl.Gauge 0 0 2400 1800\n"
                         "set G.NoSuch 1\n"
                         "set G.Level many\n"
                         "set G.Level 40000\n"
                         "set G.BorderStyle 2\n"
                         "set G.LabelFont Arial\n"
                         "set G.LabelFont Arial,1e308\n"
                         "call G.Add 1\n"
                         "get X.Caption\n"
                         "jump G\n"
                         "load missing.page\n"
                         "get G.Level\n");
    // 13 lines come out: two refused news, nine errors in the middle, the missing page, and the
    // final get.
    EXPECT_EQ(r.code, 1) << "a script that failed";
    ASSERT_EQ(r.out.size(), 13) << r.out.join('\n').toStdString();
    // Only the start of A's line is fixed. B's reason comes from the failed load, so just its
    // prefix is checked.
    EXPECT_TRUE(r.out[0].startsWith("error A 429 ActiveX component can't create object: Nope.Control is not registered"));
    EXPECT_TRUE(r.out[1].startsWith("error B 429 ActiveX component can't create object: ")) << r.out[1].toStdString();
    const QStringList rest{
        "error G.NoSuch 438 Object doesn't support this property or method",
        "error G.Level 13 Type mismatch",
        "error G.Level 6 Overflow",
        "error G.BorderStyle 380 Invalid property value",
        "error G.LabelFont 13 Type mismatch",
        "error G.LabelFont 380 Invalid property value",   // a size no font takes
        "error G.Add 449 Argument not optional",
        "error X 424 Object required",
        "error script 0 unknown command: jump G",
    };
    // mid(2, 9) takes the nine lines after the two refused news, in the order the script ran them.
    EXPECT_EQ(r.out.mid(2, 9), rest);
    EXPECT_EQ(r.out[11], "error missing.page 53 No such file or directory");
    EXPECT_EQ(r.out[12], "G.Level = 0");

    // One failing command is enough; a script without one ends with 0.
    EXPECT_EQ(script("new G SampleCtl.Gauge 0 0\nget G.Caption\nget G.Nothing\nget G.Caption\n").code, 1);
    // This "new" without a size succeeds, and the get works. The earlier script failed only
    // because of "get G.Nothing", even though the line after it succeeded.
    EXPECT_EQ(script("new G SampleCtl.Gauge 0 0\nget G.Caption\n").code, 0);
}

// The page is saved, loaded back and saved again. Matching files prove the load reproduced every
// stored property. Caption's quotes are escaped in the file, the hidden G2 is stored as Visible =
// False, and defaults such as MaxValue are left out.
TEST_F(PageHost, SavedPageLoadsBackToTheSameBag)
{
    const HostRun first = script("new G1 SampleCtl.Gauge 120 240 2400 1800\n"
                             "new G2 SampleCtl.Gauge 3000 240 1500 1500\n"
                             "set G1.Caption Tank \"A\"\n"
                             "set G1.Value 0.5\n"
                             "set G1.ValueFormat 4\n"
                             "set G1.Font DejaVu Serif,12,Italic\n"
                             "set G2.BackColor &H80000018\n"
                             "hide G2\n"
                             "save one.page\n"
                             "load one.page\n"
                             "get G1.Caption\n"
                             "save two.page\n"
                             "grab G1 g1.png\n");
    const QString one = fileText(path("one.page"));
    EXPECT_TRUE(one.contains("Begin SampleCtl.Gauge G2"));
    EXPECT_TRUE(one.contains("Caption = \"Tank \\\"A\\\"\"")) << one.toStdString();
    EXPECT_TRUE(one.contains("BackColor = &H80000018&"));
    EXPECT_TRUE(one.contains("Visible = False"));
    EXPECT_FALSE(one.contains("MaxValue"));  // defaults are not stored
    EXPECT_EQ(fileText(path("two.page")), one);
    EXPECT_TRUE(first.out.contains("G1.Caption = Tank \"A\""));
    // G1 is 2400 x 1800 on the page and its grab is 160 x 120, a ratio of 15 to 1 in each
    // direction. The geometry test relies on the same ratio for its own grab.
    const QImage grabbed(path("g1.png"));
    EXPECT_EQ(grabbed.size(), QSize(160, 120));

    // --page loads the page before the script runs.
    const HostRun second = pagehost({"--page", path("one.page"), "--script", "-"}, "get G1.Value\nget G2.BackColor\n");
    // Only the two gets print. Loading the page given with --page adds nothing to standard output.
    EXPECT_EQ(second.out, QStringList({"G1.Value = 0.5", "G2.BackColor = &H80000018&"}));
}

TEST_F(PageHost, UnregisterRemovesTheClasses)
{
    // SetUp registered SampleCtl; unregistering it must make "new" report the class as
    // unregistered.
    EXPECT_EQ(pagehost({"unregister", bin("libSampleCtl.so")}).code, 0);
    const HostRun r = script("new G SampleCtl.Gauge 0 0 100 100\n");
    ASSERT_EQ(r.out.size(), 1);
    EXPECT_TRUE(r.out[0].contains("is not registered"));
}

// A save that cannot be done says so and keeps the old page; what is no
// regular file is never replaced.
TEST_F(PageHost, FailedSaveReportsItAndKeepsTheOldPage)
{
    // The same two-line page starts every case. The saved old.page is the reference that each
    // failed save must leave untouched.
    const QString page = "new G1 SampleCtl.Gauge 120 240 2400 1800\nset G1.Caption Tank\n";
    ASSERT_EQ(script(page + "save old.page\n").code, 0);
    const QString old = fileText(path("old.page"));
    ASSERT_TRUE(old.contains("Tank"));
    // A FIFO stands in the save's path. The final check shows it is still no regular file after
    // the save was tried.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0644), 0);
    // fileSizeLimit 0 means no limit is set for that case.
    const struct {
        const char* target;
        rlim_t fileSizeLimit;   // 0: none
        const char* error;
    } cases[] = {
        {"old.page", 64, "error old.page 61 Disk full"},
        {"pipe", 0, "error pipe 75 Path/File access error"},
        {"no/such/folder.page", 0, "error no/such/folder.page 75 Path/File access error"},
    };
    // The old.page case gets a file size limit of 64, so its save cannot finish. The pipe and the
    // missing folder fail without a limit.
    for (const auto& c : cases) {
        HostRun r;
        {
            // The optional limits the FileSizeLimit to this block. It is built only for a nonzero
            // size and destroyed before the next case runs.
            std::optional<FileSizeLimit> full;
            if (c.fileSizeLimit)
                full.emplace(c.fileSizeLimit);
            r = script(page + "set G1.Caption Other\nsave " + c.target + "\nget G1.Caption\n");
        }
        EXPECT_TRUE(r.out.contains(c.error)) << c.target << ": " << r.out.join('|').toStdString();
        EXPECT_TRUE(r.out.contains("G1.Caption = Other")) << "the script goes on";
        EXPECT_EQ(fileText(path("old.page")), old);
        // A failed save must leave no file matching "~vxtmp.*" in the directory. Hidden files are
        // listed too.
        EXPECT_EQ(QDir(dir.path()).entryList({"~vxtmp.*"}, QDir::Files | QDir::Hidden), QStringList());
    }
    EXPECT_FALSE(QFileInfo(path("pipe")).isFile());
}

// Geometry the runtime cannot hold is refused where it enters: a refused new
// creates nothing, a refused resize keeps the size, a refused page entry is
// skipped; the script goes on.
TEST_F(PageHost, GeometryOutOfRangeIsRefused)
{
    // Dialvo's RuroVizur is registered here only. It serves as the control M that the resize cases
    // act on.
    ASSERT_EQ(pagehost({"register", bin("libDialvo.so")}).code, 0);
    // Given the 15-to-1 ratio the grab test shows, 491520 would be 32768 pixels and is refused
    // outright. 122880 x 122895 would be 8192 x 8193, over the 2^26 pixels the comment names, and
    // is refused as out of memory instead. Non-finite or negative values give 380, a top of 1e12
    // overflows, and a second G is refused by name.
    const struct {
        const char* command;
        const char* error;
    } cases[] = {
        {"new X SampleCtl.Gauge 0 0 100 nan", "error X 380 Invalid property value"},
        {"new X SampleCtl.Gauge inf 0 100 100", "error X 380 Invalid property value"},
        {"new X SampleCtl.Gauge 0 0 -15 100", "error X 380 Invalid property value"},
        {"new X SampleCtl.Gauge 0 0 491520 100", "error X 380 Invalid property value"},
        {"new X SampleCtl.Gauge 0 1e12 100 100", "error X 6 Overflow"},
        {"new G SampleCtl.Gauge 0 0 100 100", "error G 0 a control of that name is on the page"},
        {"resize M 100 nan", "error M 380 Invalid property value"},
        {"resize M -1 1500", "error M 380 Invalid property value"},
        {"resize M 1e9 1e9", "error M 380 Invalid property value"},
        {"resize G inf 1500", "error G 380 Invalid property value"},
        // A picture of more than 2^26 pixels (8,192 x 8,192).
        {"new X SampleCtl.Gauge 0 0 122895 122880", "error X 7 Out of memory"},
        {"resize M 122880 122895", "error M 7 Out of memory"},
        {"resize M 491505 491505", "error M 7 Out of memory"},
    };
    for (const auto& c : cases) {
        // Every run creates G at 1500 x 1500 and M with a negative left, which is accepted, before
        // the case's command. "get X.Caption" must then fail, proving no X was made. Exactly one
        // "G.Caption =" line proves the first G survived a refused duplicate.
        const HostRun r = script(QString("new G SampleCtl.Gauge 0 0 1500 1500\n"
                                         "new M Dialvo.RuroVizur -300 0 2400 1800\n%1\n"
                                         "get X.Caption\nget G.Caption\n")
                                         .arg(c.command));
        // Exit code 1 is guaranteed by "get X.Caption" failing even where the case itself changed
        // nothing.
        EXPECT_EQ(r.code, 1) << c.command;
        EXPECT_TRUE(r.out.contains(c.error)) << c.command << ": " << r.out.join('|').toStdString();
        EXPECT_TRUE(r.out.contains("error X 424 Object required")) << c.command;
        EXPECT_TRUE(r.out.filter("G.Caption = ").size() == 1) << c.command;
    }

    // A refused resize keeps the size shown.
    {
        // After the refused resize, M's grab is still 160 x 120, which is 2400 x 1800 at the
        // 15-to-1 ratio.
        const HostRun r = script("new M Dialvo.RuroVizur 0 0 2400 1800\nresize M 491505 491505\ngrab M m.png\n");
        EXPECT_TRUE(r.out.contains("error M 7 Out of memory")) << r.out.join('|').toStdString();
        EXPECT_EQ(QImage(path("m.png")).size(), QSize(160, 120));
    }

    QFile page(path("bad.page"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    // The page holds four blocks. A has a nan width, the second B repeats a name, and C is too
    // large to draw. Only the first B should load.
    page.write("VexoraPage 1\n"
               "Begin SampleCtl.Gauge A\nLeft = 0\nTop = 0\nWidth = nan\nHeight = 100\nEnd\n"
               "Begin SampleCtl.Gauge B\nLeft = 0\nTop = 0\nWidth = 100\nHeight = 100\nEnd\n"
               "Begin SampleCtl.Gauge B\nLeft = 5\nTop = 0\nWidth = 100\nHeight = 100\nEnd\n"
               "Begin Dialvo.RuroVizur C\nLeft = 0\nTop = 0\nWidth = 491505\nHeight = 491505\nEnd\n");
    page.close();
    const HostRun r = pagehost({"--page", path("bad.page"), "--script", "-"},
                               "get A.Caption\nget B.Caption\nget C.Value\n");
    EXPECT_TRUE(r.out.contains("error C 7 Out of memory")) << r.out.join('|').toStdString();
    EXPECT_TRUE(r.out.contains("error C 424 Object required"));
    EXPECT_TRUE(r.out.contains("error A 380 Invalid property value")) << r.out.join('|').toStdString();
    EXPECT_TRUE(r.out.contains("error B 0 a control of that name is on the page"));
    EXPECT_TRUE(r.out.contains("error A 424 Object required"));
    // Exactly one B answers, which is the first block. The second B block, at Left 5, was skipped
    // by name.
    EXPECT_EQ(r.out.filter("B.Caption = ").size(), 1);
}

// A control created without a size keeps the size its class designs for
// itself; a size given, 0 included, is taken as it stands, and a saved page
// loads back the same.
TEST_F(PageHost, NewWithoutASizeKeepsTheDesignedSize)
{
    ASSERT_EQ(pagehost({"register", bin("libDialvo.so")}).code, 0);
    ASSERT_EQ(pagehost({"register", bin("libMixora.so")}).code, 0);
    // Without width and height, each class saves its own designed size: 2160 x 1860 for RuroVizur
    // and 12540 x 4995 for RecipeMngr. Given sizes are saved as they were given.
    const struct {
        const char* command;
        const char* saved;
    } cases[] = {
        {"new M Dialvo.RuroVizur 120 240", "Width = 2160\n   Height = 1860"},
        {"new R Mixora.RecipeMngr 120 240", "Width = 12540\n   Height = 4995"},
        {"new M Dialvo.RuroVizur 120 240 3000 2500", "Width = 3000\n   Height = 2500"},
        {"new M Dialvo.RuroVizur 120 240 0 0", "Width = 1000\n   Height = 0"},   // the meter's least width
    };
    for (const auto& c : cases) {
        const HostRun r = script(QString("%1\nsave one.page\n").arg(c.command));
        EXPECT_TRUE(r.out.filter("error").isEmpty()) << c.command << ": " << r.out.join('|').toStdString();
        const QString one = fileText(path("one.page"));
        // The check fixes the order Left, Top, Width, Height and the three-space indentation, so a
        // reordered or reindented save fails here.
        EXPECT_TRUE(one.contains("   Left = 120\n   Top = 240\n   " + QString(c.saved) + '\n'))
                << c.command << ":\n" << one.toStdString();
        // The page is loaded with --page and saved again. The saved file must equal the first, so
        // a designed size is not replaced on load.
        pagehost({"--page", path("one.page"), "--script", "-"}, "save two.page\n");
        EXPECT_EQ(fileText(path("two.page")), one) << c.command;
    }
}

// Names the page file or the script cannot carry, or that look like another
// name, are refused by new (shown with what they hide); other names,
// whatever their characters, are taken and kept.
TEST_F(PageHost, NewRefusesNamesThePageCannotHold)
{
    // Every name here must be refused. Quoted names, names with a dot, control or format
    // characters, and any space other than blank and tab are all refused. The printed forms depend
    // on this order: errors[1] is "\"two words\"", errors[14] is A"B and errors[17] is the
    // zero-width name.
    const QString refused[] = {"\"\"", "\"two words\"", "\"tab\tname\"", "\"no\u00A0break\"", "\"line\u2028end\"",
                               "bell\u0007", "\"c1\u0085\"", "a.b", ".",
                               // Only blanks and tabs part arguments.
                               "no\u00A0break", "line\u2028end", "c1\u0085x", "ideo\u3000space", "\u00A0lead",
                               // A quote is no quoting in a name.
                               "A\"B", "q\"q\"", "\"Tank1\"",
                               // Format characters: names that look alike are not.
                               "zero\u200Bwidth", "b\uFEFFom", "rtl\u200Fmark", "\u202Eoverride", "iso\u2066late"};
    QString lines;
    for (const QString& name : refused)
        lines += "new " + name + " SampleCtl.Gauge 0 0\n";
    // Two names are accepted and kept: Tank-1 and Ré☃. They are addressed in other letter case
    // (ré☃, RÉ☃, tank-1). The gets answer with the stored spelling, and so does the reload of
    // names.page.
    const HostRun r = script(lines + "new Tank-1 SampleCtl.Gauge 0 0\nnew Ré☃ SampleCtl.Gauge 0 2000\n"
                             "set ré☃.Caption snow\nsave names.page\nload names.page\n"
                             "get tank-1.Caption\nget RÉ☃.Caption\n");
    const QStringList errors = r.out.filter("error");
    // One error per refused name, and no more, so no accepted name is counted among them.
    ASSERT_EQ(errors.size(), std::size(refused)) << r.out.join('\n').toStdString();
    for (const QString& e : errors)
        EXPECT_TRUE(e.startsWith("error script 380 not a control name: ")) << e.toStdString();
    EXPECT_TRUE(errors[1].contains("\"two words\"")) << errors[1].toStdString();
    EXPECT_TRUE(errors[14].contains(": A\"B (")) << errors[14].toStdString();
    EXPECT_TRUE(errors[17].contains(": zero<U+200B>width (")) << errors[17].toStdString();
    EXPECT_TRUE(r.out.contains("Tank-1.Caption = Gauge"));
    EXPECT_TRUE(r.out.contains("Ré☃.Caption = snow"));
    const QString saved = fileText(path("names.page"));
    // Only the two accepted controls are saved. No refused name got onto the page.
    EXPECT_EQ(saved.count("Begin "), 2) << saved.toStdString();
}

// A control block the loader cannot read is skipped up to its End and
// reported with its line; the other controls of the page are loaded. A file
// without the header is no page and changes nothing.
TEST_F(PageHost, LoadSkipsTheBlocksItCannotRead)
{
    QFile page(path("mixed.page"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("VexoraPage 1\n"
               "Begin SampleCtl.Gauge A\n   Width = 1500\n   Height = 1500\nEnd\n"              // 2
               "Begin SampleCtl.Gauge two words\n   Left = 0\nEnd\n"                           // 6
               "Begin SampleCtl.Gauge B\n   Width = wide\nEnd\n"                               // 9
               "Begin SampleCtl.Gauge C\n   BeginProperty\n      Caption = \"C\"\nEnd\n"       // 12
               "Begin SampleCtl.Gauge D\n   Top = 3000\n   BeginProperty\n      Caption = \"D\"\n"
               "   EndProperty\nEnd\n"                                                         // 16
               "Left = 5\nEnd\n"                                                               // 22
               "Begin SampleCtl.Gauge E\n   Left = 0\n");                                      // 24
    page.close();
    QFile other(path("other.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("Begin SampleCtl.Gauge F\nEnd\n");
    other.close();
    const QStringList skipped{
        "line 6: expected Begin PROGID NAME: Begin SampleCtl.Gauge two words",
        "line 10: B: bad value: Width = wide",
        "line 13: C: BeginProperty without EndProperty",
        "line 22: expected Begin PROGID NAME: Left = 5",
        "line 24: E: Begin without End",
    };
    const QString gets = "get A.Caption\nget D.Caption\nget B.Caption\nget C.Caption\nget E.Caption\n";
    const QStringList loaded{"A.Caption = Gauge", "D.Caption = D", "error B 424 Object required",
                             "error C 424 Object required", "error E 424 Object required"};
    // A script "load" names the file as written. --page names it by the full path, so the two
    // expected lists differ only in that prefix.
    QStringList scripted, started;
    for (const QString& s : skipped) {
        scripted << "error mixed.page 53 " + s;
        started << "error " + path("mixed.page") + " 53 " + s;
    }
    EXPECT_EQ(script("load mixed.page\n" + gets).out, scripted + loaded);
    EXPECT_EQ(pagehost({"--page", path("mixed.page"), "--script", "-"}, gets).out, started + loaded);

    // other.txt lacks the header line. Loading it is refused as no page, and A from the first load
    // is still there. mid skips the five reports of the first load.
    const HostRun noPage = script("load mixed.page\nload other.txt\nget A.Caption\n");
    EXPECT_EQ(noPage.out.mid(skipped.size()),
              QStringList({"error other.txt 53 line 1: not a page file", "A.Caption = Gauge"}));
}

// A block ends at its End or at the next Begin line: a line out of place
// costs no other control. Each run of lines outside the blocks is reported
// once; a property line the bag cannot read is reported and left out, and its
// control loads with the rest.
TEST_F(PageHost, LoadKeepsEveryBlockItCanRead)
{
    // skipped holds the reports expected, in order. got holds the answers, one per get, and
    // includes errors for controls that must be missing.
    const struct {
        const char* what;
        const char* page;   // after the header line
        QStringList skipped;
        QStringList got;
    } cases[] = {
        {"a stray line between two whole blocks",
         "Begin SampleCtl.Gauge M1\nEnd\n"                                               // 2
         "# a note someone typed\n"                                                      // 4
         "Begin SampleCtl.Gauge M2\n   BeginProperty\n      Caption = \"two\"\n   EndProperty\nEnd\n",
         {"line 4: expected Begin PROGID NAME: # a note someone typed"},
         {"M1.Caption = Gauge", "M2.Caption = two"}},
        {"a run of stray lines, stray Ends among them",
         "Begin SampleCtl.Gauge M1\nEnd\n"                                               // 2
         "End\n   Left = 5\n\nEnd\n"                                                     // 4
         "Begin SampleCtl.Gauge M2\n   BeginProperty\n      Caption = \"two\"\n   EndProperty\nEnd\n",
         {"line 4: expected Begin PROGID NAME: End"},
         {"M1.Caption = Gauge", "M2.Caption = two"}},
        {"a block without End, then a whole block",
         "Begin SampleCtl.Gauge M1\n   Left = 0\n"                                       // 2
         "Begin SampleCtl.Gauge M2\n   BeginProperty\n      Caption = \"two\"\n   EndProperty\nEnd\n",
         {"line 2: M1: Begin without End"},
         {"error M1 424 Object required", "M2.Caption = two"}},
        {"a block with unreadable property lines",
         "Begin SampleCtl.Gauge M1\n   BeginProperty\n"                                  // 2
         "      Caption = \"one\"\n      MaxValue = 70000%\n"                            // 4
         "      Font = Font(\"Arial\", nan, 400, 0)\n      Picture = Picture(!notpng!)\n"  // 6
         "      Level = 40%\n   EndProperty\nEnd\n"
         "Begin SampleCtl.Gauge M2\nEnd\n",
         {"line 5: M1: bad property line: MaxValue = 70000%",
          "line 6: M1: bad property line: Font = Font(\"Arial\", nan, 400, 0)",
          "line 7: M1: bad property line: Picture = Picture(!notpng!)"},
         {"M1.Caption = one", "M1.MaxValue = 100", "M1.Level = 40", "M2.Caption = Gauge"}},
        {"two property sections in one block",
         "Begin SampleCtl.Gauge M1\n   BeginProperty\n      Caption = \"one\"\n   EndProperty\n"
         "   BeginProperty\n      Level = 40%\n   EndProperty\nEnd\n",
         {},
         {"M1.Caption = one", "M1.Level = 40"}},
    };
    // Truncate matters: the same rows.page is rewritten for each case, and a longer earlier page
    // would otherwise leave lines behind.
    for (const auto& c : cases) {
        QFile page(path("rows.page"));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly | QIODevice::Truncate));
        page.write(QByteArray("VexoraPage 1\n") + c.page);
        page.close();
        QStringList expected;
        for (const QString& s : c.skipped)
            expected << "error rows.page 53 " + s;
        // "get" each property a line of `got` names.
        QString gets;
        for (const QString& g : c.got)
            gets += "get " + (g.startsWith("error ") ? g.section(' ', 1, 1) + ".Caption" : g.section(' ', 0, 0)) + '\n';
        // In the unreadable-property case, MaxValue = 70000% is left out, so MaxValue keeps 100.
        // The Font and Picture lines are left out too, while Caption and Level = 40% load.
        EXPECT_EQ(script("load rows.page\n" + gets).out, expected + c.got) << c.what;
    }
}

// What a page file holds that the page cannot take is left out and named:
// names the name rule refuses (the control, as what its name hides), numbers
// that are not finite and font sizes no font takes (the property line). What
// is no regular file is refused by its name without waiting on it, and the
// page stays as it was.
TEST_F(PageHost, LoadLeavesOutWhatThePageCannotTake)
{
    ASSERT_EQ(pagehost({"register", bin("libDialvo.so")}).code, 0);
    // A FIFO, the device /dev/zero and a folder each stand in a load's path. Each must be refused
    // by its name alone.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.page")).constData(), 0644), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.page"));
    const auto named = [](const QString& name) {
        return QString("Begin SampleCtl.Gauge %1\nEnd\n").arg(name);
    };
    const auto meter = [](const QString& property) {
        return QString("Begin Dialvo.RuroVizur M\n   BeginProperty\n      %1\n   EndProperty\nEnd\n").arg(property);
    };
    const struct {
        const char* what;
        // For the three paths that are no regular file, `page` is empty and nothing is written.
        // Only the load is tried.
        QString load;   // the page file written when `page` is not empty
        QString page;   // after the header line; the control Ok follows
        QStringList out;
    } cases[] = {
        {"a FIFO", "pipe.page", {}, {"error pipe.page 75 not a regular file"}},
        {"a device", "/dev/zero", {}, {"error /dev/zero 75 not a regular file"}},
        {"a folder", "folder.page", {}, {"error folder.page 75 not a regular file"}},
        {"a dot", "rows.page", named("a.b"), {"error a.b 380 not a control name"}},
        {"a quote", "rows.page", named("q\"q"), {"error q\"q 380 not a control name"}},
        {"a no-break space", "rows.page", named("no\u00A0break"), {"error no<U+00A0>break 380 not a control name"}},
        {"a line separator", "rows.page", named("line\u2028end"), {"error line<U+2028>end 380 not a control name"}},
        {"a zero-width space", "rows.page", named("zero\u200Bwidth"),
         {"error zero<U+200B>width 380 not a control name"}},
        {"a byte-order mark", "rows.page", named("b\uFEFFom"), {"error b<U+FEFF>om 380 not a control name"}},
        {"a bidi mark", "rows.page", named("rtl\u200F"), {"error rtl<U+200F> 380 not a control name"}},
        {"a control character", "rows.page", named("bell\u0007"), {"error bell<U+0007> 380 not a control name"}},
        {"Value = nan", "rows.page", meter("Value = nan!"),
         {"error rows.page 53 line 4: M: bad property line: Value = nan!", "M.Value = 0"}},
        {"Value = inf", "rows.page", meter("Value = -inf!"),
         {"error rows.page 53 line 4: M: bad property line: Value = -inf!", "M.Value = 0"}},
        {"a single that overflows", "rows.page", meter("Value = 1e39!"),
         {"error rows.page 53 line 4: M: bad property line: Value = 1e39!", "M.Value = 0"}},
        {"a font size no font takes", "rows.page", meter("CaptionFont = Font(\"Arial\", 1e308, 400, 0)"),
         {"error rows.page 53 line 4: M: bad property line: CaptionFont = Font(\"Arial\", 1e308, 400, 0)",
          "M.Value = 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.page.isEmpty()) {
            QFile page(path(c.load));
            ASSERT_TRUE(page.open(QIODevice::WriteOnly | QIODevice::Truncate));
            page.write(("VexoraPage 1\n" + c.page + "Begin SampleCtl.Gauge Ok\nEnd\n").toUtf8());
        }
        // When the file is read, the load replaces the page, so Kept is gone and Ok is there. A
        // refused path leaves the page as it was, with Kept present and no Ok. Every case ends
        // with code 1 because one get always fails.
        const bool read = !c.page.isEmpty();
        // "get M.Value" is added only for the meter cases. There M must load with Value 0, its bad
        // property line left out.
        const HostRun r = script("new Kept SampleCtl.Gauge 0 0\nload " + c.load + "\n" +
                                 (c.page.contains("Begin Dialvo") ? "get M.Value\n" : "") +
                                 "get Kept.Caption\nget Ok.Caption\n");
        EXPECT_EQ(r.code, 1);
        const QStringList rest = read ? QStringList{"error Kept 424 Object required", "Ok.Caption = Gauge"}
                                      : QStringList{"Kept.Caption = Gauge", "error Ok 424 Object required"};
        EXPECT_EQ(r.out, c.out + rest);
    }

    // --page names what is no regular file too, and a script goes on.
    const HostRun fifo = pagehost({"--page", path("pipe.page"), "--script", "-"}, "get Kept.Caption\n");
    // The same refusal comes from --page, named by its full path. No page was loaded, so the
    // script's Kept does not exist.
    EXPECT_EQ(fifo.out, QStringList({"error " + path("pipe.page") + " 75 not a regular file",
                                     "error Kept 424 Object required"}));
}

// Nothing a control raises while it is created and loaded is printed, by
// --page or by load; what it raises afterwards is.
TEST_F(PageHost, LoadingAPagePrintsNoEvent)
{
    ASSERT_EQ(pagehost({"register", bin("libDialvo.so")}).code, 0);
    QString build;
    // Twenty meters, 2200 apart, are built with alarms on and a value of i.5 each. The page saved
    // from them holds enough for their creation and load to raise events if any were printed.
    for (int i = 1; i <= 20; ++i)
        build += QString("new M%1 Dialvo.RuroVizur %2 0\nset M%1.Value %1.5\nset M%1.AlarmHigh True\n"
                         "set M%1.AlarmFlashEnabled True\nset M%1.AlarmUpperBoundary 10\n")
                         .arg(i)
                         .arg(i * 2200);
    ASSERT_EQ(script(build + "save meters.page\n").code, 0);
    // The saved form of the value carries a trailing "!", as in "Value = 20.5!".
    ASSERT_TRUE(fileText(path("meters.page")).contains("Value = 20.5!"));
    const HostRun paged = pagehost({"--page", path("meters.page"), "--script", "-"},
                                   "get M20.Value\nset M20.Value 3\n");
    // Loading with --page prints nothing. The set made afterwards prints its Change event and the
    // changed line.
    EXPECT_EQ(paged.out, QStringList({"M20.Value = 20.5", "event M20.Change", "changed M20.Value"}));
    const HostRun loaded = script("load meters.page\nload meters.page\nget M1.Value\n");
    // Two loads in a row print no events either. Only the get's answer comes out.
    EXPECT_EQ(loaded.out, QStringList({"M1.Value = 1.5"}));
}
