// The page and its window: the page grows to hold its controls, and the
// window opens large enough to show it, up to the screen; a control added
// from the menu keeps its designed size; a changed page is not dropped
// without asking; names are found without regard to case.
#include "Dispatch.h"
#include "MessageBox.h"
#include "HostWindow.h"
#include "Page.h"
#include "PropertySheet.h"
#include "Registration.h"

#include <QPushButton>

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTest>
#include <QTimer>

#include <functional>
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
        for (const char* library : {"libSampleCtl.so", "libDialvo.so", "libMixora.so"})
            ASSERT_EQ(pagehost::registerLibrary(pagehostrun::bin(QString::fromLatin1(library)), false), 0);
        loader = std::make_unique<crt::ControlLoader>();   // reads the registry named above
        page = new pagehost::Page(*loader);
        window = std::make_unique<pagehost::HostWindow>(page);
    }

    void TearDown() override { page->clear(); }

    void showActive()
    {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Page > Add control > progId, by keys.
    void addFromMenu(const QString& progId)
    {
        QTest::keyClick(window.get(), Qt::Key_G, Qt::AltModifier);
        QWidget* pageMenu = QApplication::activePopupWidget();
        ASSERT_NE(pageMenu, nullptr);
        QTest::keyClick(pageMenu, Qt::Key_A);
        auto* addMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(addMenu, pageMenu);
        ASSERT_NE(addMenu, nullptr);
        for (int i = 0; i < 5 && (!addMenu->activeAction() || addMenu->activeAction()->text() != progId); ++i)
            QTest::keyClick(addMenu, Qt::Key_Down);
        ASSERT_EQ(addMenu->activeAction()->text(), progId);
        QTest::keyClick(addMenu, Qt::Key_Return);
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    }

    // Page > the item of `key`, by keys.
    void pageMenu(Qt::Key key)
    {
        QTest::keyClick(window.get(), Qt::Key_G, Qt::AltModifier);
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr);
        QTest::keyClick(menu, key);
    }

    // The close box: the window system asks the window to close.
    void closeBox()
    {
        QCloseEvent close;
        QApplication::sendEvent(window->windowHandle(), &close);
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    std::unique_ptr<crt::ControlLoader> loader;
    pagehost::Page* page = nullptr;
    std::unique_ptr<pagehost::HostWindow> window;
};

// Answers the modal windows as they come up, in order, with keys sent to
// each; `shown` records each one's text (a file dialog: its title; a message
// box with details: its text, a line end and the details). A modal
// window no answer was queued for is recorded as "unexpected ..." and closed.
class ModalKeys : public QObject {
public:
    using Answer = std::function<void(QWidget&)>;

    ModalKeys()
    {
        connect(&m_poll, &QTimer::timeout, this, &ModalKeys::poll);
        m_poll.start(5);
    }
    void queue(Answer answer) { m_answers << std::move(answer); }
    bool allAnswered() const { return m_answers.isEmpty(); }

    static Answer key(Qt::Key k)
    {
        return [k](QWidget& w) { QTest::keyClick(&w, k); };
    }
    // Puts the name into a file dialog's name box and presses Enter there.
    static Answer fileName(const QString& name)
    {
        return [name](QWidget& w) {
            auto* edit = w.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            edit->setText(name);
            QTest::keyClick(edit, Qt::Key_Return);
        };
    }

    QStringList shown;

private:
    void poll()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        if (w->property("answered").toBool()) {
            // An answer that did not close its window: note it and close it.
            if (w == m_last && ++m_waits == 400) {
                shown << "stuck " + shown.last();
                if (auto* dialog = qobject_cast<QDialog*>(w))
                    dialog->reject();
            }
            return;
        }
        w->setProperty("answered", true);
        m_last = w;
        m_waits = 0;
        const auto* box = qobject_cast<QMessageBox*>(w);
        shown << (box ? box->text() : w->windowTitle());
        if (box && !box->detailedText().isEmpty())
            shown.last() += '\n' + box->detailedText();
        if (m_answers.isEmpty()) {
            shown.last().prepend("unexpected ");
            if (auto* dialog = qobject_cast<QDialog*>(w))
                dialog->reject();
            return;
        }
        m_answers.takeFirst()(*w);
    }

    QTimer m_poll;
    QList<Answer> m_answers;
    const QWidget* m_last = nullptr;
    int m_waits = 0;
};

const QString SaveChanges = QStringLiteral("Save changes to the page?");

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
        page->addControl(QStringLiteral("G%1").arg(++n), QStringLiteral("SampleCtl.Gauge"), QPointF(c.left, c.top),
                         QSizeF(c.width, c.height));
        EXPECT_EQ(page->size(), QSize(c.pageWidth, c.pageHeight));
    }
    page->find(QStringLiteral("G1"))->control->setSizeTwips(15000, 1500);
    EXPECT_EQ(page->width(), 1000) << "a resized control widens the page";

    const QRect free = window->screen()->availableGeometry();
    EXPECT_GE(window->width(), std::min(free.width() - 20, 1000));
    EXPECT_LE(window->frameGeometry().width(), std::max(free.width(), before.width()));
    page->clear();
}

// However large the page, the window's frame stays inside the screen's free
// area, and the page scrolls for the rest: in the directions it is larger.
TEST_F(PageHostWindow, TheWindowNeverOutgrowsTheScreensFreeAreaTheRestScrolls)
{
    window->show();
    const QRect free = window->screen()->availableGeometry();
    auto* scroll = window->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    const auto frameInside = [&] {
        return (QString("%1,%2 %3x%4").arg(window->frameGeometry().x()).arg(window->frameGeometry().y())
                    .arg(window->frameGeometry().width()).arg(window->frameGeometry().height())).toStdString();
    };
    EXPECT_TRUE(free.contains(window->frameGeometry())) << frameInside();
    const struct {
        double width, height;   // twips
        bool across, down;      // the scroll bars shown
    } cases[] = {
        {12540, 4995, true, false},   // the recipe demo's control, wider than the screen
        {3000, 20000, false, true},
        {20000, 20000, true, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        page->clear();
        page->addControl(QStringLiteral("G%1").arg(++n), QStringLiteral("SampleCtl.Gauge"), QPointF(0, 0),
                         QSizeF(c.width, c.height));
        QApplication::processEvents();
        EXPECT_TRUE(free.contains(window->frameGeometry())) << frameInside();
        EXPECT_EQ(scroll->horizontalScrollBar()->isVisible(), c.across);
        EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), c.down);
    }
}

// A box a control raises without naming a window, like the host's own
// boxes, opens over the window it belongs to: the page's, or a modal dialog
// over it.
TEST_F(PageHostWindow, MessageBoxesOpenOverTheirWindow)
{
    window->move(120, 80);
    showActive();
    QDialog sheet(window.get());
    sheet.setGeometry(QRect(window->geometry().topLeft() + QPoint(200, 150), QSize(300, 200)));
    ModalKeys modal;
    QList<QPair<const QWidget*, bool>> owners;   // each box's parent, and whether it opened over it
    const auto noteOwner = [&](QWidget& box) {
        const QWidget* owner = box.parentWidget() ? box.parentWidget()->window() : nullptr;
        owners.append({owner, owner && owner->frameGeometry().contains(box.frameGeometry().center())});
        QTest::keyClick(&box, Qt::Key_Return);
    };
    modal.queue(noteOwner);
    crt::MsgBox(QStringLiteral("from a control"), crt::mb::OKOnly);
    // The control's dialog, modal over the window, raises one in its turn.
    modal.queue([&](QWidget&) {
        QTimer::singleShot(0, [&] {
            modal.queue(noteOwner);
            crt::MsgBox(QStringLiteral("from a control's dialog"), crt::mb::Exclamation);
            sheet.accept();
        });
    });
    sheet.exec();
    ASSERT_TRUE(QTest::qWaitFor([&] { return owners.size() == 2; }, 10000)) << modal.shown.join(" | ").toStdString();
    EXPECT_EQ(owners.value(0).first, window.get());
    EXPECT_TRUE(owners.value(0).second);
    EXPECT_EQ(owners.value(1).first, &sheet);
    EXPECT_TRUE(owners.value(1).second);
}

TEST_F(PageHostWindow, AControlAddedFromTheMenuGoesBelowTheLowestAtItsLeftEdge)
{
    showActive();
    // Twips: the lower one ends at 4800, the wider one higher up.
    page->addControl(QStringLiteral("Low"), QStringLiteral("SampleCtl.Gauge"), QPointF(600, 3000), QSizeF(2400, 1800));
    page->addControl(QStringLiteral("High"), QStringLiteral("SampleCtl.Gauge"), QPointF(4500, 0), QSizeF(9000, 1500));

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
        addFromMenu(QStringLiteral("SampleCtl.Gauge"));
        const pagehost::HostedControl* added = page->find(QString::fromLatin1(c.name));
        ASSERT_NE(added, nullptr);
        EXPECT_TRUE(added->control->isVisible());
        EXPECT_EQ(added->control->geometry(), c.shown);
        EXPECT_EQ(page->height(), c.pageHeight);
    }
    page->clear();
}

TEST_F(PageHostWindow, AControlAddedFromTheMenuKeepsItsDesignedSize)
{
    showActive();
    const struct {
        const char* progId;
        const char* name;
        double width, height;   // twips
        QSize shown;
    } cases[] = {
        {"Dialvo.RuroVizur", "RuroVizur1", 2160, 1860, QSize(144, 124)},
        {"Mixora.RecipeMngr", "RecipeMngr1", 12540, 4995, QSize(836, 333)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progId);
        addFromMenu(QString::fromLatin1(c.progId));
        const pagehost::HostedControl* added = page->find(QString::fromLatin1(c.name));
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->control->widthTwips(), c.width);
        EXPECT_EQ(added->control->heightTwips(), c.height);
        EXPECT_EQ(added->control->size(), c.shown);
    }
}

// Before a changed page is dropped the window asks: Yes saves first (a Save
// dialog cancelled, or a save that fails, keeps the page and the window), No
// drops the changes, Cancel keeps them.
TEST_F(PageHostWindow, AChangedPageIsNotDroppedWithoutAsking)
{
    using K = ModalKeys;
    const auto quit = [this] { pageMenu(Qt::Key_Q); };
    const auto close = [this] { closeBox(); };
    const struct {
        const char* what;
        std::function<void()> drop;
        QList<K::Answer> answers;
        QStringList shown;
        bool closed;
    } cases[] = {
        {"Quit, No", quit, {K::key(Qt::Key_N)}, {SaveChanges}, true},
        {"close box, Cancel", close, {K::key(Qt::Key_Escape)}, {SaveChanges}, false},
        {"Quit, Yes, saved", quit, {K::key(Qt::Key_Y), K::fileName(path("kept"))}, {SaveChanges, "Save page"}, true},
        {"close box, Yes, Save dialog cancelled", close, {K::key(Qt::Key_Y), K::key(Qt::Key_Escape)},
         {SaveChanges, "Save page"}, false},
        {"close box, Yes, save failed", close,
         {K::key(Qt::Key_Y), K::fileName(path("no/such/folder/x.page")), K::key(Qt::Key_Return)},
         {SaveChanges, "Save page",
          "The page could not be saved to " + path("no/such/folder/x.page") +
                  ": No such file or directory (Path/File access error)."},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        page->clear();
        showActive();
        addFromMenu(QStringLiteral("Dialvo.RuroVizur"));
        ModalKeys keys;
        for (const K::Answer& a : c.answers)
            keys.queue(a);
        c.drop();
        EXPECT_TRUE(keys.allAnswered());
        EXPECT_EQ(keys.shown, c.shown);
        EXPECT_EQ(window->isVisible(), !c.closed);
        EXPECT_NE(page->find(QStringLiteral("RuroVizur1")), nullptr);
    }
    // "kept" was saved with the extension added.
    QFile kept(path("kept.page"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll().contains("Begin Dialvo.RuroVizur RuroVizur1"));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("kept*")}), QStringList{QStringLiteral("kept.page")});
}

// Load... asks before it drops a changed page; what the controls notify while
// they are loaded changes nothing, so the loaded page closes without asking.
// Control blocks that cannot be read are named in one message.
TEST_F(PageHostWindow, LoadAsksFirstAndLeavesTheLoadedPageUnchanged)
{
    showActive();
    page->addControl(QStringLiteral("Saved"), QStringLiteral("Dialvo.RuroVizur"), QPointF(120, 120), std::nullopt);
    ASSERT_EQ(page->save(path("meter.page")), 0);
    QFile file(path("meter.page"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const qsizetype saved = file.readAll().count('\n');
    file.close();
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("Begin Dialvo.RuroVizur two words\nEnd\nBegin Dialvo.RuroVizur Late\nLeft = x\nEnd\n");
    file.close();
    addFromMenu(QStringLiteral("Dialvo.RuroVizur"));
    {
        ModalKeys keys;
        keys.queue(ModalKeys::key(Qt::Key_N));
        keys.queue(ModalKeys::fileName(path("meter.page")));
        keys.queue(ModalKeys::key(Qt::Key_Return));
        pageMenu(Qt::Key_L);
        EXPECT_TRUE(keys.allAnswered());
        ASSERT_EQ(keys.shown.size(), 3) << keys.shown.join('|').toStdString();
        EXPECT_EQ(keys.shown.mid(0, 2), QStringList({SaveChanges, QStringLiteral("Load page")}));
        EXPECT_EQ(keys.shown[2], QString("Parts of %1 could not be loaded and were left out: 2 controls. Saving the "
                                         "page leaves them out of the file. The details name each by its line.\n"
                                         "line %2: expected Begin PROGID NAME: Begin Dialvo.RuroVizur two words\n"
                                         "line %3: Late: bad value: Left = x")
                                         .arg(path("meter.page"))
                                         .arg(saved + 1)
                                         .arg(saved + 4));
    }
    EXPECT_EQ(page->controls().size(), 1u);
    EXPECT_NE(page->find(QStringLiteral("Saved")), nullptr);
    {
        ModalKeys keys;
        closeBox();
        EXPECT_EQ(keys.shown, QStringList());
        EXPECT_FALSE(window->isVisible());
    }
}

// Every control a page file holds and the page cannot take is counted in the
// one warning Load... shows and named in its details, by its line and why; a control whose properties
// cannot be read is removed whole. The readable ones load.
TEST_F(PageHostWindow, LoadNamesEveryControlItLeavesOut)
{
    showActive();
    QFile file(path("faults.page"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("VexoraPage 1\n"
               "Begin SampleCtl.Gauge Tank\n   Left = 120\nEnd\n"                                    // 2
               "Begin SampleCtl.Gauge Unread\n   Width = wide\nEnd\n"                                // 5
               "Begin SampleCtl.Gauge Tank\n   Top = 2000\nEnd\n"                                    // 8
               "Begin SampleCtl.Gauge TANK\nEnd\n"                                                    // 11
               "Begin Nowhere.Thing Ghost\nEnd\n"                                                     // 13
               "Begin SampleCtl.Gauge Sized\n   Width = nan\n   Height = 100\nEnd\n"                 // 15
               "Begin Mixora.RecipeMngr Recipes\n   BeginProperty\n      Font = 5%\n   EndProperty\nEnd\n"  // 19
               "Begin Dialvo.RuroVizur Meter\n   Top = 3000\nEnd\n");                                // 24
    file.close();
    ModalKeys keys;
    keys.queue(ModalKeys::fileName(path("faults.page")));
    keys.queue(ModalKeys::key(Qt::Key_Return));
    pageMenu(Qt::Key_L);
    EXPECT_TRUE(keys.allAnswered());
    ASSERT_EQ(keys.shown.size(), 2) << keys.shown.join('|').toStdString();
    const QString warning = keys.shown[1];
    EXPECT_TRUE(warning.startsWith("Parts of " + path("faults.page") + " could not be loaded and were left out: 6 "
                                   "controls. Saving the page leaves them out of the file."))
            << warning.toStdString();
    const QStringList named = warning.section('\n', 1).split('\n');
    const QStringList expected{
            "line 6: Unread: bad value: Width = wide",
            "line 8: Tank: a control of that name is on the page",
            "line 11: TANK: a control of that name is on the page",
            "line 13: Ghost: ",
            "line 15: Sized: Invalid property value",
            "line 19: Recipes: Type mismatch",
    };
    ASSERT_EQ(named.size(), expected.size()) << warning.toStdString();
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(named[i].startsWith(expected[i])) << named[i].toStdString();

    QStringList loaded;
    for (const auto& h : page->controls())
        loaded << h->name;
    EXPECT_EQ(loaded, QStringList({"Tank", "Meter"}));
    EXPECT_EQ(page->find(QStringLiteral("Tank"))->left, 120);
    EXPECT_EQ(page->findChildren<crt::Control*>(Qt::FindDirectChildrenOnly).size(), 2);
    EXPECT_FALSE(page->isChanged());
}

// The one warning of a load fits the screen whatever the page holds: a
// summary with the reports in its details, each cut to a readable length,
// its OK button inside it with the details shown or not. (What the long
// lines cost is bench_pagehost's BM_OpenPageReport.)
TEST_F(PageHostWindow, TheLoadWarningFitsTheScreen)
{
    showActive();
    const QByteArray megabyte(1 << 20, 'x');
    const auto write = [this, &megabyte](const QString& name, bool longLines) {
        QByteArray page = "VexoraPage 1\n";
        for (int i = 1; i <= 50; ++i) {
            page += i % 2 ? QByteArray("Begin Nowhere.Thing Gone") + QByteArray::number(i) + "\nEnd\n"
                          : QByteArray("Begin Dialvo.RuroVizur a.b") + QByteArray::number(i) + "\nEnd\n";
        }
        if (longLines)
            page += megabyte + '\n';
        // Ten meters that load, the first with a property line of 1 MB.
        for (int i = 0; i < 10; ++i) {
            page += "Begin Dialvo.RuroVizur " + (i ? "M" + QByteArray::number(i) : QByteArray("Kept")) +
                    "\n   Left = " + QByteArray::number(i * 2400) + "\n   BeginProperty\n      Value = 5!\n"
                    "      AlarmHigh = True\n";
            if (longLines && i == 0)
                page += "      Caption = \"" + megabyte + '\n';
            page += "   EndProperty\nEnd\n";
        }
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(page);
    };
    write(QStringLiteral("plain.page"), false);
    write(QStringLiteral("long.page"), true);

    const QRect screen = window->screen()->availableGeometry();
    // The box is inside the screen and its OK button inside the box.
    const auto fits = [&screen](QMessageBox& box) {
        const QAbstractButton* ok = box.button(QMessageBox::Ok);
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(screen.contains(box.frameGeometry())) << box.frameGeometry().width() << 'x'
                                                          << box.frameGeometry().height();
        EXPECT_TRUE(ok->isVisible());
        EXPECT_TRUE(box.rect().contains(QRect(ok->mapTo(&box, QPoint(0, 0)), ok->size())));
    };
    const struct {
        const char* file;
        const char* summary;
        qsizetype reports;
    } cases[] = {
        {"plain.page", "50 controls", 50},
        {"long.page", "50 controls and 2 other lines", 52},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QStringList details;
        ModalKeys keys;
        keys.queue([&](QWidget& w) {
            auto& box = static_cast<QMessageBox&>(w);
            fits(box);
            QAbstractButton* more = nullptr;
            const auto* buttons = box.findChild<QDialogButtonBox*>();
            for (QAbstractButton* b : buttons->buttons()) {
                if (buttons->buttonRole(b) == QDialogButtonBox::ActionRole)
                    more = b;
            }
            ASSERT_NE(more, nullptr);
            QTest::mouseClick(more, Qt::LeftButton);
            const auto* area = box.findChild<QTextEdit*>();
            ASSERT_NE(area, nullptr);
            EXPECT_TRUE(area->isVisible());
            details = area->toPlainText().split('\n');
            fits(box);
            QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
        });
        window->openPage(path(QString::fromLatin1(c.file)));
        EXPECT_TRUE(keys.allAnswered());
        ASSERT_EQ(keys.shown.size(), 1);
        EXPECT_TRUE(keys.shown[0].startsWith(QString("Parts of %1 could not be loaded and were left out: %2. Saving "
                                                     "the page leaves them out of the file.")
                                                     .arg(path(QString::fromLatin1(c.file)), c.summary)))
                << keys.shown[0].left(300).toStdString();
        EXPECT_EQ(details.size(), c.reports);
        EXPECT_EQ(details.value(0), "line 2: Gone1: ActiveX component can't create object: Nowhere.Thing is not "
                                    "registered");
        EXPECT_EQ(details.value(1), "line 4: a.b2: not a control name");
        for (const QString& line : details)
            EXPECT_LE(line.size(), 250) << line.left(100).toStdString();
        ASSERT_NE(page->find(QStringLiteral("Kept")), nullptr);
    }
}

// A page that cannot be opened is named, with the reason, in the window's box.
TEST_F(PageHostWindow, APageThatCannotBeOpenedIsNamed)
{
    showActive();
    page->addControl(QStringLiteral("Kept"), QStringLiteral("SampleCtl.Gauge"), QPointF(0, 0), std::nullopt);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.page")));
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"folder.page", "not a regular file"},
        {"missing.page", "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ModalKeys keys;
        keys.queue(ModalKeys::key(Qt::Key_Return));
        window->openPage(path(QString::fromLatin1(c.file)));
        EXPECT_TRUE(keys.allAnswered());
        EXPECT_EQ(keys.shown, QStringList(QString("The page could not be loaded from %1: %2.")
                                                  .arg(path(QString::fromLatin1(c.file)), c.reason)));
        EXPECT_NE(page->find(QStringLiteral("Kept")), nullptr);
    }
}

// What changes the page, each step taken on a page just saved.
TEST_F(PageHostWindow, WhatChangesThePage)
{
    showActive();
    crt::Control& meter =
            page->addControl(QStringLiteral("M"), QStringLiteral("Dialvo.RuroVizur"), QPointF(120, 120), std::nullopt);
    const auto sheetThen = [this](std::function<void(crt::PropertySheet&)> press) {
        return [this, press] {
            crt::PropertySheet* sheet = page->openPropertySheet(*page->find(QStringLiteral("M")));
            sheet->pages().first()->setChanged(true);
            press(*sheet);
        };
    };
    const struct {
        const char* what;
        std::function<void()> step;
        bool changed;
    } cases[] = {
        {"a property the control notifies", [&] { ASSERT_TRUE(crt::putProperty(meter, u"Value", 42).ok()); }, true},
        {"AlarmAck, which notifies nothing", [&] { ASSERT_TRUE(crt::putProperty(meter, u"AlarmAck", true).ok()); },
         false},
        {"a property sheet's Apply",
         sheetThen([](crt::PropertySheet& s) {
             QTest::mouseClick(s.applyButton(), Qt::LeftButton);
             s.close();
         }),
         true},
        {"a property sheet's OK", sheetThen([](crt::PropertySheet& s) { s.ok(); }), true},
        {"a property sheet's Cancel", sheetThen([](crt::PropertySheet& s) { s.cancel(); }), false},
        {"Add control", [this] { addFromMenu(QStringLiteral("SampleCtl.Gauge")); }, true},
        {"a change saved from the menu",
         [&] {
             ASSERT_TRUE(crt::putProperty(meter, u"Value", 7).ok());
             ModalKeys keys;
             keys.queue(ModalKeys::fileName(path("saved.page")));
             pageMenu(Qt::Key_S);
             EXPECT_TRUE(keys.allAnswered());
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(page->save(path("base.page")), 0);
        ASSERT_FALSE(page->isChanged());
        c.step();
        EXPECT_EQ(page->isChanged(), c.changed);
    }
}

// Names are found without regard to case, by the case folding of a
// case-blind compare: a name differing only by folding is the same name.
TEST_F(PageHostWindow, NamesAreFoundWithoutRegardToCase)
{
    const struct {
        const char* created;
        const char* asked;
        bool found;
    } cases[] = {
        {"Tank1", "TANK1", true},
        {"Ré☃", "RÉ☃", true},
        {"ſum", "SUM", true},              // the long s folds to s
        {"\u212Aelvin", "kelvin", true},   // the Kelvin sign folds to k
        {"ΣΑΣ", "σας", true},              // the final sigma folds to σ
        {"Straße", "STRASSE", false},      // no folding into two letters
        {"Tank1", "Tank10", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.created);
        page->clear();
        page->addControl(QString::fromUtf8(c.created), QStringLiteral("SampleCtl.Gauge"), QPointF(0, 0), std::nullopt);
        const pagehost::HostedControl* found = page->find(QString::fromUtf8(c.asked));
        EXPECT_EQ(found != nullptr, c.found);
        if (found) {
            EXPECT_EQ(found->name, QString::fromUtf8(c.created));
        }
    }
    page->clear();
    for (const char* name : {"GAUGE1", "gauge2", "Gauge4"})
        page->addControl(QString::fromLatin1(name), QStringLiteral("SampleCtl.Gauge"), QPointF(0, 0), std::nullopt);
    EXPECT_EQ(page->nextName(QStringLiteral("SampleCtl.Gauge")), QStringLiteral("Gauge3"));
}
