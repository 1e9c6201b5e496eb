// A text box that makes its editor on demand shows and does what a box with
// its editor does: the same pixels, the focus in the same place of the tab
// order, clicks and keys reaching the editor, texts and Change as before.
#include "PictureBox.h"
#include "StdFont.h"
#include "TextBox.h"
#include "WindowlessLayer.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>

using namespace crt;

namespace {

// Shown and made active: on X without a window manager nothing else does.
bool active(QWidget* w)
{
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

QImage shown(QWidget& w)
{
    QCoreApplication::processEvents();
    return w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Two boxes alike, one with its editor and one without, side by side.
struct Pair {
    std::unique_ptr<PictureBox> pic = std::make_unique<PictureBox>(nullptr);
    TextBox* eager = nullptr;
    TextBox* onDemand = nullptr;

    explicit Pair(const std::function<void(TextBox&)>& setUp)
    {
        pic->resize(320, 80);
        pic->setBackColor(0xFFFFFF);
        pic->setFocusPolicy(Qt::StrongFocus);
        eager = new TextBox(pic.get());
        onDemand = new TextBox(pic.get(), TextBox::EditorOnDemand);
        eager->moveTwips(150, 300, 1800, 450);
        onDemand->moveTwips(2400, 300, 1800, 450);
        setUp(*eager);
        setUp(*onDemand);
        pic->show();
        pic->setFocus();
        if (!active(pic.get()))
            ADD_FAILURE() << "the window never became active";
        QCoreApplication::processEvents();
    }
    // What the window shows of each box.
    std::pair<QImage, QImage> looks()
    {
        const QImage all = shown(*pic);
        return {all.copy(eager->geometry()), all.copy(onDemand->geometry())};
    }
};

struct LookCase {
    const char* name;
    std::function<void(TextBox&)> setUp;
    bool makesEditor = false;  // a look the box cannot paint itself
};

class OnDemandLook : public testing::TestWithParam<LookCase> {};

TEST_P(OnDemandLook, ShowsWhatTheEditorShows)
{
    Pair p(GetParam().setUp);
    auto [eager, onDemand] = p.looks();
    EXPECT_EQ(p.onDemand->hasEditor(), GetParam().makesEditor);
    if (GetParam().makesEditor)
        std::tie(eager, onDemand) = p.looks();
    EXPECT_TRUE(eager == onDemand);
    // And the same once its editor is made.
    p.onDemand->editor();
    p.pic->update();
    const auto [eagerAfter, madeAfter] = p.looks();
    EXPECT_TRUE(eagerAfter == madeAfter);
    EXPECT_TRUE(eager == madeAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Looks, OnDemandLook,
    testing::Values(
        LookCase{"plain", [](TextBox& b) { b.setText("37.5"); }},
        LookCase{"locked_centred_title",
                 [](TextBox& b) {
                     b.setText("Title");
                     b.setBackColor(0xFF0000);
                     b.setForeColor(0xFFFFFF);
                     b.setAlignment(2);
                     b.setFont(StdFont::create("MS Sans Serif", 8.25, true));
                     b.setLocked(true);
                 }},
        LookCase{"right_borderless", [](TextBox& b) {
                     b.setText("99 %");
                     b.setAlignment(1);
                     b.setBorderStyle(0);
                     b.setBackColor(0xC0C0C0);
                 }},
        LookCase{"empty", [](TextBox& b) { b.setBackColor(0xFFFF); }},
        LookCase{"greek_serif", [](TextBox& b) {
                     b.setText(QString::fromUtf8("\xce\xa9 \xce\xbc"));
                     b.setFont(StdFont::create("MS Serif", 10));
                 }},
        LookCase{"own_font_changed", [](TextBox& b) {
                     b.setText("12.5");
                     b.font()->setSize(12);
                     b.font()->setItalic(true);
                 }},
        LookCase{"disabled", [](TextBox& b) {
                     b.setText("off");
                     b.setEnabled(false);
                 }},
        LookCase{"painted_with_host", [](TextBox& b) {
                     b.setText("12");
                     b.setPaintedWithHost(true);
                 }},
        LookCase{"text_too_long", [](TextBox& b) { b.setText("a text far too long for the box to hold"); }, true}),
    [](const testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

TEST(OnDemandLook, FollowsItsOwnFontWhenShown)
{
    Pair p([](TextBox& b) { b.setText("12.5"); });
    const QImage before = p.looks().second;
    for (TextBox* b : {p.eager, p.onDemand})
        b->font()->setSize(12);
    const auto [eager, onDemand] = p.looks();
    EXPECT_FALSE(onDemand == before);
    EXPECT_TRUE(eager == onDemand);
    EXPECT_FALSE(p.onDemand->hasEditor());
}

TEST(OnDemandLook, FollowsTheWindowsActivation)
{
    Pair p([](TextBox& b) { b.setText("5"); });
    QWidget other;
    other.resize(50, 50);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(active(&other));
    const auto [eager, onDemand] = p.looks();
    EXPECT_FALSE(p.onDemand->hasEditor());
    EXPECT_TRUE(eager == onDemand);
}

// Tab goes through an on-demand box's editor where the box stands, and Shift+Tab back.
TEST(OnDemandFocus, TabOrderKeepsTheBoxsPlace)
{
    QWidget window;
    auto* first = new TextBox(&window);
    auto* box = new TextBox(&window, TextBox::EditorOnDemand);
    auto* last = new TextBox(&window);
    first->move(0, 0);
    box->move(0, 30);
    last->move(0, 60);
    window.show();
    ASSERT_TRUE(active(&window));
    first->editor()->setFocus();
    ASSERT_FALSE(box->hasEditor());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(box->hasEditor());
    EXPECT_EQ(QApplication::focusWidget(), box->editor());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), last->editor());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), box->editor());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), first->editor());
}

// A shown window with an on-demand box holding "ab", the focus elsewhere.
struct InputWindow {
    QWidget window;
    TextBox* box = new TextBox(&window, TextBox::EditorOnDemand);

    explicit InputWindow(bool locked = false)
    {
        auto* elsewhere = new QLineEdit(&window);  // where the focus starts
        box->setGeometry(20, 40, 120, 24);
        box->setText("ab");
        if (locked)
            box->setLocked(true);
        elsewhere->setFocus();
        window.show();
        if (!active(&window))
            ADD_FAILURE() << "the window never became active";
    }
    void clickBox()
    {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, box->mapTo(&window, QPoint(100, 12)));
    }
};

// Input reaching a box without an editor is the editor's: clicks are
// relayed, typing edits the text it holds, the pointer is the editor's.
TEST(OnDemandInput, ReachesTheEditor)
{
    InputWindow w;
    TextBox* box = w.box;
    int clicks = 0, doubles = 0, changes = 0;
    QObject::connect(box, &TextBox::Click, [&] { ++clicks; });
    QObject::connect(box, &TextBox::DblClick, [&] { ++doubles; });
    QObject::connect(box, &TextBox::Change, [&] { ++changes; });
    ASSERT_FALSE(box->hasEditor());
    EXPECT_EQ(box->cursor().shape(), Qt::IBeamCursor);
    w.clickBox();
    ASSERT_TRUE(box->hasEditor());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(QApplication::focusWidget(), box->editor());
    QTest::keyClicks(QApplication::focusWidget(), "c");
    EXPECT_EQ(box->text(), "abc");
    EXPECT_EQ(changes, 1);
    QTest::mouseDClick(box->editor(), Qt::LeftButton, {}, QPoint(5, 12));
    EXPECT_EQ(doubles, 1);
}

TEST(OnDemandInput, LockedShowsTheArrowAndTakesNoTyping)
{
    InputWindow w(/*locked=*/true);
    TextBox* box = w.box;
    EXPECT_TRUE(box->locked());
    ASSERT_FALSE(box->hasEditor());
    EXPECT_EQ(box->cursor().shape(), Qt::ArrowCursor);
    w.clickBox();
    ASSERT_TRUE(box->hasEditor());
    EXPECT_TRUE(box->locked());
    EXPECT_EQ(box->editor()->cursor().shape(), Qt::ArrowCursor);
    QTest::keyClicks(QApplication::focusWidget(), "c");
    EXPECT_EQ(box->text(), "ab");
}

// Texts set before the editor is made: Change once each, readable at once;
// the editor starts with the last, shown from its start, without an undo step.
TEST(OnDemandTexts, ReachTheEditorWhenMade)
{
    QWidget window;
    auto* box = new TextBox(&window, TextBox::EditorOnDemand);
    QStringList seen;
    QObject::connect(box, &TextBox::Change, [&] { seen << box->text(); });
    for (const char* text : {"12.5", "12.5", "0", "88.8"})
        box->setText(text);
    EXPECT_EQ(seen, QStringList({"12.5", "0", "88.8"}));
    EXPECT_FALSE(box->hasEditor());
    auto* line = qobject_cast<QLineEdit*>(box->editor());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "88.8");
    EXPECT_EQ(line->cursorPosition(), 0);
    EXPECT_FALSE(line->isUndoAvailable());
    EXPECT_EQ(seen.size(), 3);
}

// The reading of a meter: a box without an editor whose repaints fold into
// its host paints there what it paints itself.
TEST(OnDemandFold, HostPaintsWhatTheBoxPaints)
{
    PictureBox pic(nullptr);
    pic.resize(240, 80);
    pic.setBackColor(0xFFFFFF);
    auto* box = new TextBox(&pic, TextBox::EditorOnDemand);
    box->moveTwips(300, 300, 915, 315);
    box->setPaintedWithHost(true);
    box->setLocked(true);
    box->setAlignment(2);
    QObject::connect(&WindowlessLayer::of(&pic), &WindowlessLayer::painted, box, &TextBox::paintFolded);
    pic.setFocusPolicy(Qt::StrongFocus);  // the focus stays off the box
    pic.setFocus();
    pic.show();
    ASSERT_TRUE(active(&pic));
    box->setText("0");
    const QImage before = shown(pic);
    box->foldRepaints();
    ASSERT_TRUE(box->repaintsFolded());
    box->setText("37.5");
    ASSERT_TRUE(box->repaintsFolded());
    const QImage folded = shown(pic);
    EXPECT_FALSE(folded == before);
    box->setLocked(true);  // unfolds
    ASSERT_FALSE(box->repaintsFolded());
    pic.update();
    EXPECT_TRUE(folded == shown(pic));
    EXPECT_FALSE(box->hasEditor());
}

}
