// A text box whose repaints are folded into its parent: the parent paints the
// same pixels as the box's own paint, and whatever touches the box while it
// is folded leaves no stale pixels in the window.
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

using namespace crt;

namespace {

// What the window system shows of the window after the pending repaints.
QImage shown(QWidget& w)
{
    // Pending repaints run first, then the window is grabbed as the window system shows it.
    // Converting to RGB32 lets two grabs compare equal with ==, which also compares the image
    // format.
    QCoreApplication::processEvents();
    return w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Builds a white 240x80 picture box with a locked text box inside it that is painted with its
// host. The box paints its folded state whenever the host's windowless layer reports a paint.
struct Host {
    std::unique_ptr<PictureBox> pic = std::make_unique<PictureBox>(nullptr);
    TextBox* box = nullptr;

    Host()
    {
        pic->resize(240, 80);
        pic->setBackColor(0xFFFFFF);
        box = new TextBox(pic.get());
        box->moveTwips(300, 300, 915, 315);
        box->setPaintedWithHost(true);
        box->setLocked(true);
        QObject::connect(&WindowlessLayer::of(pic.get()), &WindowlessLayer::painted, box, &TextBox::paintFolded);
        // The picture box holds the focus because focusing the box's editor is one of the touches
        // that unfolds it.
        pic->setFocusPolicy(Qt::StrongFocus);  // the focus stays off the box
        pic->show();
        pic->setFocus();
        box->setText("0");
        // Done with what showing and activating the window brings.
        if (!QTest::qWaitForWindowActive(pic.get()))
            ADD_FAILURE() << "the window never became active";
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // The box unfolded and everything painted afresh, by the box itself.
    QImage freshPaint()
    {
        // Setting Locked to the value it already has unfolds the box, and then the whole host is
        // repainted, with the box painting itself.
        box->setLocked(box->locked());
        pic->update();
        return shown(*pic);
    }
};

// One look of the box. The colours are OLE values, and 0x80000005 is a system colour that toQColor
// maps to the palette's Base, as test_values checks.
struct LookCase {
    const char* name;
    QString text;
    const char* font;
    double size;
    bool bold;
    qint16 alignment;
    qint16 border;
    OleColor back;
    OleColor fore;
};

class FoldedLook : public testing::TestWithParam<LookCase> {};

// Sets a look, folds, then sets text while folded, which keeps it folded. Only the box's area of
// the parent is repainted, and the result must match the box's own fresh paint.
TEST_P(FoldedLook, ParentPaintsWhatTheBoxPaints)
{
    const LookCase& c = GetParam();
    Host h;
    h.box->setFont(StdFont::create(c.font, c.size, c.bold));
    h.box->setAlignment(c.alignment);
    h.box->setBorderStyle(c.border);
    h.box->setBackColor(c.back);
    h.box->setForeColor(c.fore);
    // The look is painted before folding starts.
    QCoreApplication::processEvents();
    h.box->foldRepaints();
    ASSERT_TRUE(h.box->repaintsFolded());
    h.box->setText(c.text);
    ASSERT_TRUE(h.box->repaintsFolded());
    h.pic->update(h.box->geometry());
    const QImage folded = shown(*h.pic);
    EXPECT_TRUE(folded == h.freshPaint());
}

// The names become the test names. The cases cover each alignment from 0 to 2, borders on and off,
// bold text, a pair of system colours, empty text, and texts outside plain ASCII.
INSTANTIATE_TEST_SUITE_P(
    Looks, FoldedLook,
    testing::Values(LookCase{"centred", "37.5", "MS Sans Serif", 8.25, false, 2, 1, 0x80000005, 0x80000008},
                    LookCase{"left_bold", "-12.5", "MS Sans Serif", 10, true, 0, 1, 0xFFFFFF, 0},
                    LookCase{"right_borderless", "99 %", "MS Serif", 6.75, false, 1, 0, 0xC0C0C0, 0xFF},
                    LookCase{"empty", "", "MS Sans Serif", 8.25, false, 2, 1, 0xFFFF, 0x808080},
                    LookCase{"greek", QString::fromUtf8("\xce\xa9 \xce\xbc"), "MS Sans Serif", 8.25, false, 2, 1,
                             0xFFFFFF, 0},
                    LookCase{"accents_and_control", QString::fromUtf8("\xc3\x89t\x01\xc3\xa9"), "Arial", 9, false,
                             2, 1, 0xFFFFFF, 0x800000}),
    [](const testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

// A change made to a folded box, and whether the box is expected to still be folded afterwards.
struct TouchCase {
    const char* name;
    std::function<void(TextBox&)> touch;
    bool staysFolded;
};

class FoldedTouch : public testing::TestWithParam<TouchCase> {};

TEST_P(FoldedTouch, LeavesNoStalePixels)
{
    const TouchCase& c = GetParam();
    Host h;
    h.box->foldRepaints();
    h.box->setText("12.5");
    // The grab itself is discarded; the call only lets the folded text paint before the touch.
    shown(*h.pic);
    ASSERT_TRUE(h.box->repaintsFolded());
    c.touch(*h.box);
    EXPECT_EQ(h.box->repaintsFolded(), c.staysFolded);
    const QImage after = shown(*h.pic);
    EXPECT_TRUE(after == h.freshPaint());
}

// Only new text that fits keeps the box folded; each of the other touches unfolds it.
INSTANTIATE_TEST_SUITE_P(
    Touches, FoldedTouch,
    testing::Values(TouchCase{"new_text", [](TextBox& b) { b.setText("88.8"); }, true},
                    TouchCase{"text_too_long", [](TextBox& b) { b.setText("123456789012345678901234567890"); },
                              false},
                    TouchCase{"moved", [](TextBox& b) { b.moveTwips(1500, 600); }, false},
                    TouchCase{"grown", [](TextBox& b) { b.moveTwips(300, 300, 1500, 600); }, false},
                    TouchCase{"shrunk", [](TextBox& b) { b.moveTwips(300, 300, 600, 240); }, false},
                    TouchCase{"font", [](TextBox& b) { b.font()->setSize(14); }, false},
                    TouchCase{"alignment", [](TextBox& b) { b.setAlignment(0); }, false},
                    TouchCase{"back_colour", [](TextBox& b) { b.setBackColor(0xFF); }, false},
                    TouchCase{"focused", [](TextBox& b) { b.editor()->setFocus(); }, false},
                    TouchCase{"hidden", [](TextBox& b) { b.hide(); }, false},
                    TouchCase{"disabled", [](TextBox& b) { b.setEnabled(false); }, false}),
    [](const testing::TestParamInfo<TouchCase>& info) { return std::string(info.param.name); });

// Texts set while folded: each raises Change once with the new text readable,
// and whatever next reaches the editor finds the last one in it, shown from
// its start and without an undo step, as after a plain set.
struct ReachCase {
    const char* name;
    std::function<void(TextBox&)> reach;
    int changes;  // raised by the reach
};

class FoldedTexts : public testing::TestWithParam<ReachCase> {};

// Three texts set while folded each raise Change once. Then the reach must leave the last text in
// the editor, with the cursor at 0 and nothing to undo.
TEST_P(FoldedTexts, ReachTheEditor)
{
    Host h;
    QStringList seen;
    QObject::connect(h.box, &TextBox::Change, [&] { seen << h.box->text(); });
    h.box->foldRepaints();
    for (const char* text : {"12.5", "0", "88.8"})
        h.box->setText(text);
    EXPECT_EQ(seen, QStringList({"12.5", "0", "88.8"}));
    GetParam().reach(*h.box);
    auto* line = h.box->findChild<QLineEdit*>();
    EXPECT_EQ(line->text(), "88.8");
    EXPECT_EQ(line->cursorPosition(), 0);
    EXPECT_FALSE(line->isUndoAvailable());
    // The too_long case adds two Change signals: the long text unfolds the box, and 88.8 is then
    // set again.
    EXPECT_EQ(seen.size(), 3 + GetParam().changes);
    EXPECT_EQ(h.box->text(), "88.8");
    EXPECT_TRUE(shown(*h.pic) == h.freshPaint());
}

INSTANTIATE_TEST_SUITE_P(
    Reaches, FoldedTexts,
    testing::Values(ReachCase{"editor_asked_for", [](TextBox& b) { b.editor(); }, 0},
                    ReachCase{"pointer_over", [](TextBox& b) { QTest::mouseMove(b.findChild<QLineEdit*>()); }, 0},
                    ReachCase{"locked", [](TextBox& b) { b.setLocked(false); }, 0},
                    ReachCase{"too_long",
                              [](TextBox& b) {
                                  b.setText("123456789012345678901234567890");
                                  b.setText("88.8");
                              },
                              2}),
    [](const testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

}
