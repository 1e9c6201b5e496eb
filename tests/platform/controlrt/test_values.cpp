// Numbers, colours and the property bag.
#include "Numeric.h"
#include "OleColor.h"
#include "PropertyBag.h"
#include "RuntimeError.h"
#include "TestControl.h"
#include "Variant.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

using namespace crt;

// Halves go to the even neighbour (56.5 gives 56, 57.5 gives 58), and every other value goes to
// the nearest whole number (-0.51 gives -1).
TEST(Numeric, RoundsHalvesToEven)
{
    const std::pair<double, double> cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {57.5, 58}, {56.5, 56},
                                               {0.49, 0}, {-0.51, -1}, {1080.0, 1080}};
    for (auto [in, out] : cases)
        EXPECT_EQ(roundHalfEven(in), out) << in;
}

// toInt16 rounds before it checks the range: -32768.5 goes to the even -32768 and fits, while
// 32767.5 goes to 32768 and overflows; NaN overflows as well.
TEST(Numeric, IntegerConversionsOverflowWithError6)
{
    EXPECT_EQ(toInt16(32767.4), 32767);
    EXPECT_EQ(toInt16(-32768.5), -32768);  // the even neighbour fits
    for (double v : {32767.5, -32769.0, 1e10, std::nan("")}) {
        try {
            toInt16(v);
            ADD_FAILURE() << v;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), 6);
            EXPECT_EQ(e.description(), "Overflow");
        }
    }
    EXPECT_EQ(toInt32(-2147483648.0), std::numeric_limits<qint32>::min());
    // 2147483647.5 rounds to the even 2147483648, which is one past the largest qint32.
    EXPECT_THROW(toInt32(2147483647.5), RuntimeError);
}

TEST(Numeric, ColoursOutOfRangeOrNotFiniteOverflowWithError6)
{
    EXPECT_EQ(coerce(QVariant(255.0), VarType::Color).value<OleColor>(), 255u);
    // 4294967296 is 2^32, one past the largest unsigned 32-bit value, and -2147483649 is one below
    // the smallest signed 32-bit value.
    for (double v : {std::nan(""), HUGE_VAL, -HUGE_VAL, 4294967296.0, -2147483649.0}) {
        try {
            coerce(QVariant(v), VarType::Color);
            ADD_FAILURE() << v;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), 6) << v;
        }
    }
}

TEST(Numeric, FormatsWithThePatterns)
{
    // The default locale is fixed so the separators do not depend on the machine; it stays set for
    // the rest of the process.
    QLocale::setDefault(QLocale::c());
    struct Case { double value; const char* pattern; int digits; const char* text; };
    // Patterns round halves away from zero, so 2.5 gives 3 and -7.25 gives -7.3, unlike
    // roundHalfEven. With an empty pattern, a value needing more than the given digits switches to
    // exponent form: 12345678 with 7 digits gives 1.234568E+07.
    const Case cases[] = {
        {12.345, "0", 15, "12"},       {12.345, "0.0", 15, "12.3"},   {12.345f, "0.000", 7, "12.345"},
        {2.5, "0", 15, "3"},           {-0.4, "0", 15, "0"},          {0.5, "0.0%", 15, "50.0%"},
        {0.12345, "0.00", 15, "0.12"}, {-7.25, "0.0", 15, "-7.3"},    {1.0, "", 15, "1"},
        {1.5, "", 15, "1.5"},          {1234567, "", 7, "1234567"},   {12345678, "", 7, "1.234568E+07"},
        {0.00001, "", 7, "1E-05"}, {0.0001, "", 7, "0.0001"},   {1e-10, "", 15, "1E-10"},      {0.1f, "", 7, "0.1"},
        {-3, "#,##", 15, "-3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(c.value, c.pattern, c.digits), c.text) << c.value << " " << c.pattern << " gave " << formatNumber(c.value, c.pattern, c.digits).toStdString();
    EXPECT_EQ(formatNumber(1.5, "0.0", 15, QLocale(QLocale::German)), "1,5");
    EXPECT_EQ(formatGeneral(0.25, 15, QLocale(QLocale::German)), "0,25");
}

TEST(OleColors, PlainAndSystemColours)
{
    // OLE colours keep red in the low byte: rgb(255, 0, 0) is 0xFF and 0xFF0000 is blue.
    EXPECT_EQ(rgb(255, 0, 0), 0xFFu);
    EXPECT_EQ(toQColor(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(toQColor(0x00FFFF), QColor(255, 255, 0));
    EXPECT_EQ(fromQColor(QColor(0x12, 0x34, 0x56)), 0x563412u);
    const QPalette p = QApplication::palette();
    EXPECT_EQ(toQColor(0x80000018), p.color(QPalette::ToolTipBase));
    EXPECT_EQ(toQColor(0x80000017), p.color(QPalette::ToolTipText));
    EXPECT_EQ(toQColor(0x80000005), p.color(QPalette::Base));
    EXPECT_EQ(toQColor(0x8000000F), p.color(QPalette::Button));
    // System colours run up to 0x80000018; 0x80000019 and any other high byte are invalid, and
    // toQColor turns an invalid colour into black.
    EXPECT_TRUE(isValidOleColor(0x80000018));
    EXPECT_FALSE(isValidOleColor(0x80000019));
    EXPECT_FALSE(isValidOleColor(0x01000000));
    EXPECT_EQ(toQColor(0x01000000), QColor(Qt::black));

    EXPECT_EQ(parseOleColor("&HFF0000"), 0xFF0000u);
    // The prefix ignores case and a trailing & is allowed.
    EXPECT_EQ(parseOleColor("&h80000018&"), 0x80000018u);
    EXPECT_EQ(parseOleColor("255"), 255u);
    // A negative decimal is read as 32-bit two's complement: 2^32 - 2147483624 = 0x80000018.
    EXPECT_EQ(parseOleColor("-2147483624"), 0x80000018u);
    EXPECT_FALSE(parseOleColor("red"));
    // A value wider than 32 bits gives no colour.
    EXPECT_FALSE(parseOleColor("&H1FFFFFFFF"));
    EXPECT_EQ(oleColorText(0xFF0000), "&HFF0000&");
}

namespace {

// Gives every kind a value other than its default. The caption holds a quote, a newline, a tab and
// a backslash, the level lies outside the 16-bit range, and 1/3 checks that all of a double's
// digits survive.
void setEveryKind(TestControl& c)
{
    c.caption = "Say \"hi\"\n\ttab\\";
    c.count = 7;
    c.level = -70000;
    c.ratio = 0.1f;
    c.big = 1.0 / 3;
    c.flag = false;
    c.color = 0x80000018;
    c.font = StdFont::create("DejaVu Serif", 6.75, true);
    c.font->setItalic(true);
    c.font->setStrikethrough(true);
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);
    c.picture = StdPicture::fromImage(image);
}

}

TEST(PropertyBag, EveryKindSurvivesTheTextForm)
{
    TestControl saved;
    setEveryKind(saved);
    PropertyBag bag;
    saved.WriteProperties(bag);
    // Keys come back in the order in which WriteProperties wrote them.
    EXPECT_EQ(bag.keys(), QStringList({"Caption", "Count", "Level", "Ratio", "Big", "Flag", "BackColor",
                                       "Font", "Picture"}));

    const auto reread = PropertyBag::fromText(bag.toText());
    ASSERT_TRUE(reread);
    EXPECT_TRUE(*reread == bag);
    PropertyBag copy = *reread;
    TestControl loaded;
    loaded.ReadProperties(copy);
    EXPECT_EQ(loaded.caption, saved.caption);
    EXPECT_EQ(loaded.count, 7);
    EXPECT_EQ(loaded.level, -70000);
    EXPECT_EQ(loaded.ratio, 0.1f);
    EXPECT_EQ(loaded.big, 1.0 / 3);
    EXPECT_FALSE(loaded.flag);
    EXPECT_EQ(loaded.color, 0x80000018u);
    EXPECT_TRUE(loaded.font->sameAs(*saved.font));
    // The loaded font matches the saved one attribute by attribute but is a separate object.
    EXPECT_NE(loaded.font, saved.font);  // the reader gets an object of its own
    ASSERT_TRUE(loaded.picture);
    EXPECT_EQ(loaded.picture->image().pixelColor(2, 1), QColor(Qt::red));
}

TEST(PropertyBag, DefaultsAreNotStoredAndMissingKeysGiveDefaults)
{
    TestControl fresh;
    PropertyBag bag;
    fresh.WriteProperties(bag);
    EXPECT_TRUE(bag.isEmpty()) << bag.toText().join("\n").toStdString();

    // Writing the default removes a value stored before.
    bag.write<qint16>("Count", 3, 5);
    // Writing the default value 5 removes the 3 stored by the line before.
    bag.write<qint16>("Count", 5, 5);
    EXPECT_FALSE(bag.contains("Count"));

    TestControl loaded;
    loaded.count = 9;
    loaded.ReadProperties(bag);
    // A missing key resets the field to its default, overwriting the 9 set before reading.
    EXPECT_EQ(loaded.count, 5);
    EXPECT_EQ(loaded.caption, "Test");
}

TEST(PropertyBag, ReadsConvertToTheDefaultsKindOrFail)
{
    // The suffix gives each number's kind: # is double, & is long, ! is single, and a number
    // without a suffix is rejected (see RejectsMalformedLines).
    const auto bag = PropertyBag::fromText({"count = 3.5#", "Caption = 12&", "Flag = \"nope\"", "Big = 70000&"});
    ASSERT_TRUE(bag);
    // 3.5 goes to the even 4.
    EXPECT_EQ(bag->read<qint16>("Count", 5), 4);  // keys are case-blind, halves go to even
    EXPECT_EQ(bag->read<QString>("Caption", ""), "12");
    try {
        bag->read<bool>("Flag", true);
        ADD_FAILURE();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 13);
    }
    try {
        // 70000 is beyond the 16-bit range, so the read overflows with 6.
        bag->read<qint16>("Big", 0);
        ADD_FAILURE();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 6);
    }
}

TEST(PropertyBag, RejectsMalformedLines)
{
    // The bad lines are: no equals sign, an unclosed quote, a number without a suffix, 70000 as a
    // 16-bit value, a font with a non-numeric size, a picture that does not decode, numbers that
    // are not finite or are beyond the range of single or double, and font sizes that are
    // infinite, zero or above 2160.
    for (const char* line : {"NoEquals", "X = \"open", "X = 12", "X = 70000%", "X = Font(\"A\", x, 1, 0)",
                             "X = Picture(notpng)",
                             // Numbers that are not finite, sizes no font takes.
                             "X = nan!", "X = nan#", "X = inf!", "X = -inf#", "X = 1e39!", "X = 1e309#",
                             "X = Font(\"A\", 1e308, 400, 0)", "X = Font(\"A\", 2160.5, 400, 0)",
                             "X = Font(\"A\", inf, 400, 0)", "X = Font(\"A\", 0, 400, 0)"}) {
        QString error;
        EXPECT_FALSE(PropertyBag::fromText({line}, &error)) << line;
        EXPECT_TRUE(error.contains("bad property line")) << line;
    }
    // The largest of each kind still reads.
    const auto largest = PropertyBag::fromText({"S = 3.4e38!", "D = -1.7e308#", "F = Font(\"A\", 2160, 400, 0)"});
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->read<float>("S", 0), 3.4e38f);
    EXPECT_EQ(largest->read<double>("D", 0), -1.7e308);
    EXPECT_EQ(largest->read<FontRef>("F", FontRef())->size(), 2160);
}
