// The constituent kit: persistent drawing, windowless z-order and hit testing,
// shared fonts, text boxes, lists, check and option buttons, scroll bars,
// driven timers, message boxes and the printer.
#include "CheckBox.h"
#include "ComboBox.h"
#include "Control.h"
#include "Frame.h"
#include "HScrollBar.h"
#include "Image.h"
#include "Label.h"
#include "Line.h"
#include "MessageBox.h"
#include "OptionButton.h"
#include "ModalForm.h"
#include "PictureBox.h"
#include "Printer.h"
#include "RuntimeError.h"
#include "Shape.h"
#include "TextBox.h"
#include "Timer.h"
#include "WindowlessLayer.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QComboBox>
#include <QLineEdit>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace crt;

// Google Test finds PrintTo by argument-dependent lookup, so it has to sit in the namespace
// QString is declared in. With it, a failed comparison of QStrings prints the text in quotes
// instead of raw bytes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// Renders the widget and its children into an image and reads one pixel, in the widget's own pixel
// coordinates, so tests check what is shown rather than what a control reports.
QColor shownAt(QWidget& w, QPoint px)
{
    return w.grab().toImage().pixelColor(px);
}

}

TEST(PictureBox, DrawingSurvivesRepaintAndResize)
{
    QWidget top;
    top.resize(400, 300);
    PictureBox pic(&top);
    pic.setBorderStyle(0);
    // 1500 twips at 15 twips per pixel give 100 pixels.
    pic.moveTwips(0, 0, 1500, 1500);  // 100 x 100 pixels
    pic.setBackColor(0xFFFFFF);
    top.show();

    pic.setDrawWidth(3);
    // 0x0000FF shows as red, so red is in the low byte of these colours. The 3-pixel line at 750
    // twips covers pixel row 50.
    pic.Line(0, 750, 1485, 750, 0x0000FF);            // red across the middle
    // A filled blue box from 150 to 450 twips covers pixels 10 to 30, which is why (20, 20) reads
    // blue.
    pic.Line(150, 150, 450, 450, 0xFF0000, LineMode::BoxFilled);
    pic.Circle(1050, 300, 150, 0x00FF00);
    // Drawing the circle leaves currentX at its centre, 1050.
    EXPECT_EQ(pic.currentX(), 1050);
    EXPECT_EQ(shownAt(pic, {50, 50}), QColor(Qt::red));
    EXPECT_EQ(shownAt(pic, {20, 20}), QColor(Qt::blue));
    // Point reads back in the same colour encoding that the line was drawn with.
    EXPECT_EQ(pic.Point(750, 750), 0x0000FFu);

    // Painting the drawing once first makes the following resize act on a box that has already
    // been shown.
    pic.repaint();
    // 3000 twips are 200 pixels. Pixel (150, 150) lies outside the old 100-pixel drawing.
    pic.moveTwips(0, 0, 3000, 3000);  // grow: the drawing stays, the new area is back colour
    EXPECT_EQ(shownAt(pic, {50, 50}), QColor(Qt::red));
    EXPECT_EQ(shownAt(pic, {150, 150}), QColor(Qt::white));
    // At 30 pixels the line at row 50 is hidden. Growing back must bring it back, so the shrink
    // may not crop the kept picture.
    pic.moveTwips(0, 0, 450, 450);    // shrink, then grow again: still there
    pic.moveTwips(0, 0, 1500, 1500);
    EXPECT_EQ(shownAt(pic, {50, 50}), QColor(Qt::red));
    // Hiding and showing forces a fresh paint, which has to come from the kept picture.
    pic.hide();
    pic.show();
    EXPECT_EQ(shownAt(pic, {20, 20}), QColor(Qt::blue));

    // Cls paints the back colour over the drawing and puts the current position back at 0.
    pic.Cls();
    EXPECT_EQ(shownAt(pic, {50, 50}), QColor(Qt::white));
    EXPECT_EQ(pic.currentX(), 0);
}

// Before it is first drawn on the box keeps no image: it shows and reads its
// BackColor and measures text as it does once drawn on.
TEST(PictureBox, NotYetDrawnOnItShowsItsBackColorAndMeasuresText)
{
    QWidget top;
    top.resize(400, 300);
    PictureBox pic(&top);
    // Inside a 1-pixel border on each side, 100 pixels leave 98.
    pic.moveTwips(0, 0, 1500, 1500);  // 98 x 98 pixels inside the border
    pic.setBackColor(0x0000FF);
    top.show();
    pic.setFont(StdFont::create("DejaVu Sans", 10));
    // Text is measured before any drawing so it can be compared with the measures taken once the
    // picture exists.
    const double width = pic.TextWidth("Tank 12");
    const double height = pic.TextHeight("Tank 12");
    EXPECT_TRUE(pic.drawing().isNull());
    EXPECT_EQ(shownAt(pic, {50, 50}), QColor(Qt::red));
    EXPECT_EQ(pic.Point(750, 750), 0x0000FFu);
    // 1500 twips are pixel 100, past the 98-pixel inner area, so Point answers -1.
    EXPECT_EQ(pic.Point(1500, 750), OleColor(-1));

    // The first drawing call creates the picture at the inner size.
    pic.PSet(15, 15, 0xFF0000);
    EXPECT_EQ(pic.drawing().size(), QSize(98, 98));
    // The measures are compared for exact equality: text metrics may not depend on whether the
    // picture exists.
    EXPECT_EQ(pic.TextWidth("Tank 12"), width);
    EXPECT_EQ(pic.TextHeight("Tank 12"), height);
    // Away from the set point the new picture still shows the back colour, so it starts filled
    // with it.
    EXPECT_EQ(shownAt(pic, {50, 50}), QColor(Qt::red));
}

TEST(PictureBox, DrawingAtCoordinatesOutOfRangeFailsWithError6)
{
    QWidget top;
    PictureBox pic(&top);
    pic.moveTwips(0, 0, 1500, 1500);
    const double nan = std::nan(""), huge = 3e9;
    // Each call passes a value that cannot be drawn: a NaN, a coordinate of 3e9, an infinite
    // radius, a vanishing last circle argument, or a NaN position that only shows up when
    // printing.
    const std::function<void()> draws[] = {
        [&] { pic.Line(0, 0, nan, 10); },
        [&] { pic.Line(huge, 0, 10, 10, 0, LineMode::BoxFilled); },
        [&] { pic.Circle(0, 0, HUGE_VAL); },
        [&] { pic.Circle(0, 0, 100, 0, TwipsCanvas::NoAngle, TwipsCanvas::NoAngle, 1e-300); },
        [&] { pic.PSet(-huge, 0, 0); },
        [&] { pic.setCurrentX(nan); pic.Print("x"); },
    };
    // Each call must throw RuntimeError 6. A call that returns is recorded as a failure, and the
    // loop then goes on to the next call.
    for (const auto& draw : draws) {
        try {
            draw();
            ADD_FAILURE() << "drawn";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), 6);
        }
    }
}

// The picture is bounded (2^26 pixels): keeping a part a shrink hid gives way
// to the bound, and a box whose own picture would pass it fails to draw with
// 7 "Out of memory" instead of exhausting the machine.
TEST(PictureBox, APicturePastTheBoundIsOutOfMemory)
{
    QWidget top;
    PictureBox pic(&top);
    pic.setBorderStyle(0);
    // 9000 x 15 twips give a 9,000 x 1 pixel box.
    pic.moveTwips(0, 0, 9000 * 15, 15);  // 9,000 x 1
    pic.Line(0, 0, 15, 0);
    // Keeping the hidden row while adding the new column would need 9,000 x 9,000 = 81,000,000
    // pixels, more than 2^26 = 67,108,864. The kept part is therefore dropped and the picture
    // becomes 1 x 9,000.
    pic.moveTwips(0, 0, 15, 9000 * 15);  // 1 x 9,000: both would be 9,000 x 9,000
    pic.Line(0, 0, 0, 15);
    EXPECT_EQ(pic.drawing().size(), QSize(1, 9000));

    // 8,193 x 8,192 = 67,117,056 pixels pass the bound by 8,192, so even the box's own picture is
    // refused.
    pic.moveTwips(0, 0, 8193 * 15, 8192 * 15);
    try {
        pic.Line(0, 0, 15, 15);
        ADD_FAILURE() << "drawn";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 7);
        EXPECT_EQ(e.description(), "Out of memory");
    }
    // After the failure the picture left behind is still within the bound.
    EXPECT_LE(double(pic.drawing().width()) * pic.drawing().height(), double(1 << 26));
}

TEST(PictureBox, PrintsTextLineByLine)
{
    QWidget top;
    PictureBox pic(&top);
    pic.moveTwips(0, 0, 3000, 1500);
    pic.setFont(StdFont::create("DejaVu Sans", 10));
    const double h = pic.TextHeight("Xg");
    // More than 150 twips is more than 10 pixels for a 10-point line.
    EXPECT_GT(h, 150);
    EXPECT_GT(pic.TextWidth("WWWW"), pic.TextWidth("W"));
    EXPECT_NEAR(pic.TextHeight("a\nb"), 2 * h, 1e-9);
    pic.setCurrentX(300);
    // Passing false keeps the position on the same line, so currentX moves on by the text's width.
    pic.Print("one", false);
    EXPECT_NEAR(pic.currentX(), 300 + pic.TextWidth("one"), 1e-9);
    // A Print that ends its line sends X back to 0 and moves Y down one line height from 0.
    pic.Print("two");
    EXPECT_EQ(pic.currentX(), 0);
    EXPECT_NEAR(pic.currentY(), h, 1e-9);
}

TEST(Windowless, TopmostItemTakingInputGetsTheClick)
{
    QWidget top;
    top.resize(300, 300);
    PictureBox pic(&top);
    pic.setBorderStyle(0);
    // The box is 200 x 200 pixels. The label spans pixels 0 to 100 and the image 50 to 150. The
    // shape covers everything and the line runs corner to corner.
    pic.moveTwips(0, 0, 3000, 3000);
    auto* label = new Label(&pic);
    label->move(0, 0, 1500, 1500);
    auto* image = new Image(&pic);
    image->move(750, 750, 1500, 1500);
    auto* shape = new Shape(&pic);  // on top of both, but takes no input
    shape->move(0, 0, 3000, 3000);
    auto* line = new Line(&pic);
    line->setPoints(0, 0, 3000, 3000);
    top.show();

    QStringList clicks;
    QObject::connect(label, &WindowlessControl::Click, [&] { clicks << "label"; });
    QObject::connect(image, &WindowlessControl::Click, [&] { clicks << "image"; });
    QObject::connect(&pic, &PictureBox::Click, [&] { clicks << "picture"; });
    float imageX = -1;
    QObject::connect(image, &WindowlessControl::MouseDown, [&](qint16&, qint16&, float& x, float&) { imageX = x; });

    // (20, 20) lies only on the label. (75, 75) lies on both, and the image, created later, is
    // above. (190, 20) lies on neither, so the box raises its own Click.
    QTest::mouseClick(&pic, Qt::LeftButton, {}, {20, 20});    // label only
    QTest::mouseClick(&pic, Qt::LeftButton, {}, {75, 75});    // both: the image is above
    QTest::mouseClick(&pic, Qt::LeftButton, {}, {190, 20});   // none: the picture box
    // MouseDown gives x in twips from the image's corner: (75 - 50) x 15 = 375.
    EXPECT_EQ(imageX, float((75 - 50) * 15));                 // twips from the image's corner
    // ZOrder(0) brings the label to the top, so the next click at (75, 75) goes to it.
    label->ZOrder(0);
    QTest::mouseClick(&pic, Qt::LeftButton, {}, {75, 75});
    // After the delete, (120, 120), which lay only on the image, falls through to the box.
    delete image;
    QTest::mouseClick(&pic, Qt::LeftButton, {}, {120, 120});
    label->setVisible(false);
    QTest::mouseClick(&pic, Qt::LeftButton, {}, {20, 20});
    EXPECT_EQ(clicks, QStringList({"label", "image", "picture", "label", "picture", "picture"}));
    EXPECT_EQ(WindowlessLayer::of(&pic).itemAt({100, 100}), nullptr);  // the hidden label
}

TEST(Windowless, PaintsAboveTheDrawingInZOrder)
{
    QWidget top;
    PictureBox pic(&top);
    pic.setBorderStyle(0);
    pic.moveTwips(0, 0, 1500, 1500);
    pic.setBackColor(0xFFFFFF);
    // Blue covers the whole picture, underneath both shapes.
    pic.Line(0, 0, 1500, 1500, 0xFF0000, LineMode::BoxFilled);  // blue drawing everywhere
    auto* a = new Shape(&pic);
    a->move(0, 0, 1500, 1500);
    // Both shapes get fill style 0 and a fill colour: a is red, b is green.
    a->setFillStyle(0);
    a->setFillColor(0x0000FF);
    auto* b = new Shape(&pic);
    b->move(0, 0, 1500, 1500);
    b->setFillStyle(0);
    b->setFillColor(0x00FF00);
    top.show();
    // b was added last, so it paints on top.
    EXPECT_EQ(shownAt(pic, {50, 50}), QColor(Qt::green));
    // ZOrder(0) lifts a above b.
    a->ZOrder(0);
    EXPECT_EQ(shownAt(pic, {50, 50}), QColor(Qt::red));
    a->setVisible(false);
    b->setVisible(false);
    // With both shapes hidden the blue drawing shows. Windowless items are painted over the kept
    // picture, not into it.
    EXPECT_EQ(shownAt(pic, {50, 50}), QColor(Qt::blue));
}

TEST(Fonts, OneFontSharedByTwoConstituentsChangesBoth)
{
    QWidget top;
    TextBox first(&top), second(&top);
    Label label(&top);
    const FontRef shared = StdFont::create("DejaVu Sans", 9);
    first.setFont(shared);
    second.setFont(shared);
    label.setFont(shared);
    int changes = 0;
    QObject::connect(shared.get(), &StdFont::changed, [&] { ++changes; });
    shared->setBold(true);
    shared->setSize(14);
    // Setting a size the font already has raises no changed signal, hence 2 changes for 3 calls.
    shared->setSize(14);
    EXPECT_EQ(changes, 2);
    for (TextBox* box : {&first, &second}) {
        // Each text box applies the shared font's new bold and size to its editor.
        EXPECT_TRUE(box->editor()->font().bold());
        EXPECT_EQ(box->editor()->font().pointSizeF(), 14);
    }
    EXPECT_EQ(label.font(), shared);
    // A size of 0 is refused.
    EXPECT_THROW(shared->setSize(0), RuntimeError);
}

TEST(TextBox, RaisesChangeAndFiltersKeys)
{
    QWidget top;
    TextBox box(&top);
    top.show();
    int changes = 0;
    QObject::connect(&box, &TextBox::Change, [&] { ++changes; });
    box.setText("1");
    // Setting the same text again raises no Change.
    box.setText("1");
    EXPECT_EQ(changes, 1);
    QObject::connect(&box, &TextBox::KeyPress, [](qint16& key) {
        // The handler swallows a key by setting it to 0. Only digits and 8, the backspace code,
        // pass.
        if (!(key >= '0' && key <= '9') && key != 8)
            key = 0;
    });
    box.editor()->setFocus();
    QTest::keyClick(box.editor(), Qt::Key_End);
    // The 'a' is swallowed, so "2a3" appended to "1" gives "123".
    QTest::keyClicks(box.editor(), "2a3");
    EXPECT_EQ(box.text(), "123");
    QTest::keyClick(box.editor(), Qt::Key_Backspace);
    EXPECT_EQ(box.text(), "12");
    // Delete carries U+007F under X11 and raises no KeyPress.
    QTest::keyClick(box.editor(), Qt::Key_Home);
    // The Delete event is built by hand with the U+007F text that X11 gives it. Had it gone
    // through KeyPress, the filter would have zeroed it, since 127 is no digit. Deleting at Home
    // removes the '1'.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7F)));
    QApplication::sendEvent(box.editor(), &del);
    EXPECT_EQ(box.text(), "2");
    // Ctrl shortcuts are no characters either: Ctrl+A selects all.
    QTest::keyClick(box.editor(), Qt::Key_A, Qt::ControlModifier);
    // The '7' replaces the selected "2".
    QTest::keyClicks(box.editor(), "7");
    EXPECT_EQ(box.text(), "7");
    EXPECT_THROW(box.setAlignment(3), RuntimeError);
    // A colour with 0x01 in its top byte is refused.
    EXPECT_THROW(box.setBackColor(0x01000000), RuntimeError);

    // Multi-line: line ends read back as set; lines the user adds end with CR LF.
    TextBox lines(&top, true);
    // This box is multi-line. Its text reads back with the line ends it was set with, CR LF or LF
    // alone.
    lines.setText("one\r\ntwo\r\n");
    EXPECT_EQ(lines.text(), "one\r\ntwo\r\n");
    lines.setText("a\nb");
    EXPECT_EQ(lines.text(), "a\nb");
    lines.editor()->setFocus();
    // Ctrl+End moves to the end of the text. After the user's Return, every line end reads back as
    // CR LF, including the "\n" set by code.
    QTest::keyClick(lines.editor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(lines.editor(), Qt::Key_Return);
    QTest::keyClicks(lines.editor(), "c");
    EXPECT_EQ(lines.text(), "a\r\nb\r\nc");
}

TEST(TextBox, ShowsATextSetByCodeFromItsStart)
{
    QWidget top;
    TextBox box(&top);
    // 600 twips are 40 pixels, too narrow for either text.
    box.moveTwips(0, 0, 600, 315);
    top.show();
    auto* line = static_cast<QLineEdit*>(box.editor());
    for (const QString text : {"1.073742E+09", "a rather long text that does not fit"}) {
        box.setText(text);
        // QLineEdit's setText leaves the cursor at the end. The cursor is expected at 0 instead,
        // so the start of the text stays in view.
        EXPECT_EQ(line->cursorPosition(), 0) << text.toStdString();
        // The first character is shown at the left edge.
        EXPECT_LT(line->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), line->width() / 2) << text.toStdString();
    }
}

// Errors thrown by handlers that Qt calls (event handlers, signals raised
// from them, timer ticks) are dropped where they would enter Qt.
namespace {

struct Refusal : RuntimeError {
    // Each throw from a handler below is one of these, so anything that escapes a step is the
    // test's own error.
    Refusal() : RuntimeError(err::InvalidPropertyValue) {}
};

// A control with no dispatch entries whose resize handler throws once failResize is set. This
// throws an error from inside Qt's own event delivery.
class FailingControl : public Control {
public:
    bool failResize = false;
    const DispatchTable& dispatchTable() const override
    {
        // A static table, because the function returns a reference that must outlive the call.
        static const DispatchTable none;
        return none;
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        if (failResize)
            throw Refusal();
    }
};

}

TEST(ErrorBoundaries, NoErrorLeavesAHandlerThatQtCalls)
{
    // In driven mode, timers tick only through Timer::advance, so the tick step is deterministic.
    Timer::setDriven(true);
    QWidget top;
    top.resize(300, 300);
    FailingControl control;
    control.setParent(&top);
    control.resize(200, 200);
    auto* pic = new PictureBox(&control);
    pic->setBorderStyle(0);
    pic->moveTwips(0, 0, 1500, 1500);
    auto* image = new Image(pic);
    // The image covers pixels 0 to 50 of the picture box. A click at (80, 80) therefore reaches
    // the box, and a double click at (10, 10) reaches the image.
    image->move(0, 0, 750, 750);
    auto* text = new TextBox(&control);
    text->moveTwips(1500, 1500, 1200, 315);
    CheckBox check(&top, "check");
    check.moveTwips(0, 3300, 1500, 300);
    Timer timer;
    timer.setInterval(100);
    top.show();

    QStringList reached;
    // Builds a handler that records its name and then throws. The list shows which handlers were
    // reached even though each one fails.
    auto fail = [&](const char* what) {
        return [&reached, what] {
            reached << what;
            throw Refusal();
        };
    };
    QObject::connect(&timer, &Timer::timeout, fail("tick"));
    QObject::connect(image, &WindowlessControl::DblClick, fail("image"));
    QObject::connect(pic, &PictureBox::Click, fail("picture"));
    QObject::connect(pic, &PictureBox::MouseUp, [](qint16&, qint16&, float& x, float& y) { qDebug() << "up" << x << y; });
    QObject::connect(text, &TextBox::Change, fail("text"));
    QObject::connect(&check, &CheckBox::Click, fail("check"));

    // Each step makes Qt deliver an event whose handler throws. The last step throws from
    // resizeEvent itself and records nothing.
    const std::function<void()> steps[] = {
        [&] { Timer::advance(100); },
        [&] { QTest::mouseClick(pic, Qt::LeftButton, {}, {80, 80}); },
        [&] { QTest::mouseDClick(pic, Qt::LeftButton, {}, {10, 10}); },
        [&] { text->editor()->setFocus(); QTest::keyClick(text->editor(), Qt::Key_A); },
        [&] { QTest::mouseClick(&check, Qt::LeftButton, {}, QPoint(5, check.height() / 2)); },
        [&] { control.failResize = true; control.resize(220, 220); },
    };
    for (size_t i = 0; i < std::size(steps); ++i)
        EXPECT_NO_THROW(steps[i]()) << "step " << i;
    // The order follows the steps. The resize step adds no name.
    EXPECT_EQ(reached, QStringList({"tick", "picture", "image", "text", "check"}));
    // The typed key still reached the editor although the Change handler threw.
    EXPECT_EQ(text->text(), "a");
    // The check box kept its new value although its Click handler threw.
    EXPECT_EQ(check.value(), 1);
    // Driven mode is global, so it is switched off for the tests that follow.
    Timer::setDriven(false);
}

TEST(Timer, TicksOnlyWhenTheTestDrivesTime)
{
    Timer::setDriven(true);
    Timer slow, fast;
    slow.setInterval(1000);
    fast.setInterval(300);
    QStringList ticks;
    QObject::connect(&slow, &Timer::timeout, [&] { ticks << "slow"; });
    QObject::connect(&fast, &Timer::timeout, [&] {
        ticks << "fast";
        if (ticks.count("fast") == 3)
            fast.setEnabled(false);
    });
    // By 999 ms the fast timer has ticked at 300, 600 and 900. On its third tick it disables
    // itself. The slow timer has not ticked yet.
    Timer::advance(999);
    EXPECT_EQ(ticks, QStringList({"fast", "fast", "fast"}));
    Timer::advance(1);
    // At 1000 ms the slow timer ticks, and by 6000 it has ticked 6 times. The disabled fast timer
    // stays at 3.
    Timer::advance(5000);
    EXPECT_EQ(ticks.count("slow"), 6);
    EXPECT_EQ(ticks.count("fast"), 3);
    fast.setEnabled(true);  // starts counting afresh
    // Counting afresh, the next fast tick comes 300 ms after the enable, not at the old phase.
    Timer::advance(299);
    EXPECT_EQ(ticks.count("fast"), 3);
    Timer::advance(1);
    EXPECT_EQ(ticks.count("fast"), 4);
    // Enabling an enabled timer changes nothing: the count goes on.
    for (int i = 0; i < 3; ++i) {
        Timer::advance(100);
        fast.setEnabled(true);
    }
    // The three 100 ms steps add up to 300 ms since the last tick, giving exactly one more tick.
    EXPECT_EQ(ticks.count("fast"), 5);
    fast.setInterval(300);  // a new interval starts afresh
    Timer::advance(299);
    EXPECT_EQ(ticks.count("fast"), 5);
    // An interval of 65536 is refused.
    EXPECT_THROW(slow.setInterval(65536), RuntimeError);
    Timer::setDriven(false);
}

TEST(MessageBoxes, AnsweredByTheSeam)
{
    AnsweringMessageBoxes boxes;
    boxes.queue(mb::No);
    // The second box offers Yes, No and Cancel, so the queued Retry does not fit. The box answers
    // its second button, No.
    boxes.queue(mb::Retry);  // not offered by the next box: its default
    EXPECT_EQ(MsgBox("Sure?", mb::YesNo + mb::Question, "Recipe Manager"), mb::No);
    EXPECT_EQ(MsgBox("Send?", mb::YesNoCancel + mb::DefaultButton2), mb::No);
    // The queue is now empty. The OK box answers OK, and the OK/Cancel box answers its second
    // button, Cancel.
    EXPECT_EQ(MsgBox("Done"), mb::OK);
    EXPECT_EQ(MsgBox("Really?", mb::OKCancel + mb::DefaultButton2), mb::Cancel);
    ASSERT_EQ(boxes.shown().size(), 4);
    // Each shown box is recorded with its title and prompt, and the icon is taken out of the style
    // flags.
    EXPECT_EQ(boxes.shown()[0].title, "Recipe Manager");
    EXPECT_EQ(boxes.shown()[0].icon(), mb::Question);
    EXPECT_EQ(boxes.shown()[0].prompt, "Sure?");
}

TEST(Printer, WritesPagesIntoAPdf)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("out.pdf");
    // Printing goes to this file, not to a printer.
    Printer::setPdfOutput(pdf);
    Printer& printer = Printer::instance();
    // Orientation 2 makes the printable area wider than tall.
    printer.setOrientation(2);
    EXPECT_GT(printer.scaleWidth(), printer.scaleHeight());
    // The first Print opens page 1 and moves currentY down one line.
    printer.Print("first page");
    EXPECT_EQ(printer.page(), 1);
    EXPECT_GT(printer.currentY(), 0);
    printer.Line(0, 0, 1440, 1440);
    printer.NewPage();
    EXPECT_EQ(printer.currentY(), 0);
    printer.Print("second page");
    // EndDoc writes the file and sets the page number back to 0.
    printer.EndDoc();
    EXPECT_EQ(printer.page(), 0);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Page objects are matched by "/Type /Page" followed by a newline or a space, so "/Type
    // /Pages" does not count.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 2) ;
    EXPECT_THROW(printer.setOrientation(3), RuntimeError);
    // The Printer is one shared instance, so the PDF output is cleared for later tests.
    Printer::setPdfOutput(QString());
}

TEST(ModalForms, AHandlerAnswersInsteadOfTheUser)
{
    QDialog form;
    form.setWindowTitle("Settings");
    QLineEdit input(&form);
    // showModal calls the handler instead of running the dialog, and the handler's return value
    // becomes the dialog's result. The previous handler is kept so it can be put back.
    auto previous = setModalHandler([](QDialog& f) {
        f.findChild<QLineEdit*>()->setText("typed");
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(showModal(form), QDialog::Accepted);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(input.text(), "typed");
    setModalHandler(previous);

    int beeps = 0;
    // Beep calls the installed handler, which here only counts.
    auto previousBeep = setBeepHandler([&] { ++beeps; });
    Beep();
    Beep();
    EXPECT_EQ(beeps, 2);
    setBeepHandler(previousBeep);
}

TEST(ChoiceControls, ComboBoxSelectsOnlyWhenToldAndClicksOnEachChange)
{
    QWidget top;
    ComboBox combo(&top);
    top.show();
    int clicks = 0;
    QObject::connect(&combo, &ComboBox::Click, [&] { ++clicks; });
    for (const char* item : {"Alpha", "Beta", "Gamma"})
        combo.addItem(item);
    // Adding items selects none of them, and the text stays empty.
    EXPECT_EQ(combo.listIndex(), -1);
    EXPECT_EQ(combo.text(), "");

    // Each step gives its action, the ListIndex expected after it, the running Click count, and
    // the error number expected (0 for none).
    struct Step { std::function<void()> act; int index; int clicks; int error; };
    // "Delta" is not in the list, so error 383. Index 3 is past the last item, 2, and -2 is below
    // -1, so both give error 380. -1 clears the selection with a Click. Down from -1 selects item
    // 0. Clearing and adding items raise no Click.
    const Step steps[] = {
        {[&] { combo.setListIndex(1); }, 1, 1, 0},
        {[&] { combo.setListIndex(1); }, 1, 1, 0},      // the value held: no Click
        {[&] { combo.setText("gAMMA"); }, 2, 2, 0},     // without regard to case
        {[&] { combo.setText("Gamma"); }, 2, 2, 0},
        {[&] { combo.setText("Delta"); }, 2, 2, 383},
        {[&] { combo.setListIndex(3); }, 2, 2, 380},
        {[&] { combo.setListIndex(-2); }, 2, 2, 380},
        {[&] { combo.setListIndex(-1); }, -1, 3, 0},
        {[&] { combo.box()->setFocus(); QTest::keyClick(combo.box(), Qt::Key_Down); }, 0, 4, 0},
        {[&] { combo.clear(); }, -1, 4, 0},
        {[&] { combo.addItem("Alpha"); }, -1, 4, 0},
    };
    // Errors are caught so that the later steps still run on the same combo box.
    for (size_t i = 0; i < std::size(steps); ++i) {
        int error = 0;
        try {
            steps[i].act();
        } catch (const RuntimeError& e) {
            error = e.number();
        }
        EXPECT_EQ(error, steps[i].error) << "step " << i;
        EXPECT_EQ(combo.listIndex(), steps[i].index) << "step " << i;
        EXPECT_EQ(clicks, steps[i].clicks) << "step " << i;
    }
    // After clear only the one "Alpha" added afterwards is left.
    EXPECT_EQ(combo.listCount(), 1);
}

TEST(ChoiceControls, CheckAndOptionButtonsClickOnEachChangeOfValue)
{
    QWidget top;
    // The option buttons share the frame, which makes them one group. The check box sits outside
    // it.
    Frame frame(&top, "Page Options");
    CheckBox check(&top, "Show page number");
    check.moveTwips(0, 1500, 3000, 300);
    OptionButton portrait(&frame, "Portrait"), landscape(&frame, "Landscape");
    portrait.moveTwips(150, 300, 1500, 300);
    landscape.moveTwips(150, 600, 1500, 300);
    top.resize(300, 200);
    frame.resize(200, 60);
    top.show();
    int checkClicks = 0, portraitClicks = 0, landscapeClicks = 0;
    QObject::connect(&check, &CheckBox::Click, [&] { ++checkClicks; });
    QObject::connect(&portrait, &OptionButton::Click, [&] { ++portraitClicks; });
    QObject::connect(&landscape, &OptionButton::Click, [&] { ++landscapeClicks; });

    struct Step { std::function<void()> act; int value; int clicks; };
    // A click on a box holding 2 makes it 1, and the next click makes it 0. Setting the value
    // already held raises no Click.
    const Step checkSteps[] = {
        {[&] { check.setValue(1); }, 1, 1},
        {[&] { check.setValue(1); }, 1, 1},
        {[&] { check.setValue(2); }, 2, 2},
        {[&] { QTest::mouseClick(&check, Qt::LeftButton, {}, QPoint(5, check.height() / 2)); }, 1, 3},
        {[&] { QTest::mouseClick(&check, Qt::LeftButton, {}, QPoint(5, check.height() / 2)); }, 0, 4},
        {[&] { check.setValue(0); }, 0, 4},
    };
    for (size_t i = 0; i < std::size(checkSteps); ++i) {
        checkSteps[i].act();
        EXPECT_EQ(check.value(), checkSteps[i].value) << "step " << i;
        EXPECT_EQ(checkClicks, checkSteps[i].clicks) << "step " << i;
    }
    // Values run from 0 to 2, so 3 is refused.
    EXPECT_THROW(check.setValue(3), RuntimeError);

    struct OptionStep { std::function<void()> act; bool portrait, landscape; int portraitClicks, landscapeClicks; };
    // Clicking Landscape clears Portrait without a Click for Portrait. Clicking the selected
    // button again does nothing. setValue(false) leaves neither selected and raises no Click.
    const OptionStep optionSteps[] = {
        {[&] { portrait.setValue(true); }, true, false, 1, 0},
        {[&] { portrait.setValue(true); }, true, false, 1, 0},
        {[&] { QTest::mouseClick(&landscape, Qt::LeftButton, {}, QPoint(5, landscape.height() / 2)); }, false, true, 1, 1},
        {[&] { QTest::mouseClick(&landscape, Qt::LeftButton, {}, QPoint(5, landscape.height() / 2)); }, false, true, 1, 1},
        {[&] { landscape.setValue(false); }, false, false, 1, 1},
        {[&] { landscape.setValue(true); }, false, true, 1, 2},
    };
    for (size_t i = 0; i < std::size(optionSteps); ++i) {
        optionSteps[i].act();
        EXPECT_EQ(portrait.value(), optionSteps[i].portrait) << "step " << i;
        EXPECT_EQ(landscape.value(), optionSteps[i].landscape) << "step " << i;
        EXPECT_EQ(portraitClicks, optionSteps[i].portraitClicks) << "step " << i;
        EXPECT_EQ(landscapeClicks, optionSteps[i].landscapeClicks) << "step " << i;
    }
    EXPECT_EQ(frame.caption(), "Page Options");
}

TEST(ChoiceControls, ScrollBarScrollsWhileDraggedAndChangesOtherwise)
{
    QWidget top;
    HScrollBar bar(&top);
    bar.setMin(0);
    bar.setMax(60);
    // 3000 twips are 200 pixels, for a range of 0 to 60.
    bar.moveTwips(0, 0, 3000, 255);
    top.show();
    QStringList events;
    QObject::connect(&bar, &HScrollBar::Change, [&] { events << "Change " + QString::number(bar.value()); });
    QObject::connect(&bar, &HScrollBar::Scroll, [&] { events << "Scroll"; });

    bar.setValue(30);
    bar.setValue(30);
    // Values outside Min..Max are refused and raise no event.
    EXPECT_THROW(bar.setValue(61), RuntimeError);
    EXPECT_THROW(bar.setValue(-1), RuntimeError);
    EXPECT_EQ(events, QStringList({"Change 30"}));

    events.clear();
    // The slider option mirrors the bar so the style reports where the thumb is. The press then
    // lands on it whatever the style.
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = Qt::Horizontal;
    option.minimum = bar.min();
    option.maximum = bar.max();
    option.sliderPosition = option.sliderValue = bar.value();
    option.pageStep = bar.largeChange();
    option.singleStep = bar.smallChange();
    const QPoint thumb = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar).center();
    QTest::mousePress(&bar, Qt::LeftButton, {}, thumb);
    QTest::mouseMove(&bar, thumb + QPoint(20, 0));
    QTest::mouseMove(&bar, thumb + QPoint(40, 0));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, thumb + QPoint(40, 0));
    ASSERT_GE(events.size(), 2);
    EXPECT_GT(bar.value(), 30);
    // Every event but the last is a Scroll raised while dragging. The release raises a single
    // Change with the final value.
    EXPECT_EQ(events.count("Scroll"), events.size() - 1);
    EXPECT_EQ(events.last(), "Change " + QString::number(bar.value()));
}

TEST(Printer, AKilledJobLeavesNoNewFileAndTheOldOneWhole)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("out.pdf");
    Printer::setPdfOutput(pdf);
    Printer& printer = Printer::instance();
    std::vector<Printer::PrintedText> printed;
    // The recorder sees every printed text with its page, position and boldness, killed jobs
    // included. The previous recorder is kept so it can be put back.
    auto previous = Printer::setRecorder([&](const Printer::PrintedText& t) { printed.push_back(t); });

    printer.Print("killed");
    printer.NewPage();
    printer.Print("killed too");
    printer.KillDoc();
    EXPECT_FALSE(QFile::exists(pdf));
    // KillDoc leaves no file at all in the directory, not even a partial one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());

    // A new job starts on page 1 at the position set here.
    printer.setCurrentX(720);
    printer.setCurrentY(1440);
    printer.font()->setBold(true);
    printer.Print("kept");
    printer.font()->setBold(false);
    printer.EndDoc();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray kept = file.readAll();
    file.close();
    EXPECT_TRUE(kept.startsWith("%PDF"));

    printer.Print("killed again");
    printer.KillDoc();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Killing a later job leaves the existing file byte for byte as it was, and adds no other
    // file.
    EXPECT_EQ(file.readAll(), kept);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"out.pdf"}));

    // The four records are "killed", "killed too", "kept" and "killed again". "killed too" is on
    // page 2 after NewPage. "kept" is back on page 1 of a new job.
    ASSERT_EQ(printed.size(), 4u);
    EXPECT_EQ(printed[1].page, 2);
    EXPECT_EQ(printed[1].text, "killed too");
    EXPECT_EQ(printed[2].page, 1);
    EXPECT_EQ(printed[2].x, 720);
    EXPECT_EQ(printed[2].y, 1440);
    EXPECT_TRUE(printed[2].bold);
    EXPECT_FALSE(printed[3].bold);
    Printer::setRecorder(previous);
    Printer::setPdfOutput(QString());
}

TEST(Printer, WithoutPdfOutputOrAnyPrinterTheDialogFailsWith28663)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    Printer::setPdfOutput(QString());
    bool asked = false;
    auto previous = Printer::setPrintDialogHandler([&](QPrinter&) { return asked = true; });
    try {
        // With no PDF output and no printer, error 28663 is thrown before the dialog handler is
        // asked.
        Printer::instance().showPrintDialog();
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 28663);
    }
    EXPECT_FALSE(asked);
    Printer::setPdfOutput("/tmp/unused.pdf");
    // With a PDF output set, the handler is asked and its answer, true, is returned.
    EXPECT_TRUE(Printer::instance().showPrintDialog());
    EXPECT_TRUE(asked);
    Printer::setPdfOutput(QString());
    Printer::setPrintDialogHandler(previous);
}
