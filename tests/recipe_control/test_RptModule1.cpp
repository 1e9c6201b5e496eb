// The shared routines of the recipe control.
#include "RptModule1.h"

#include <gtest/gtest.h>

using namespace RptModule1;

// QuoteTableName wraps the name in brackets only when the type is 2, and BuildStoredProcSource
// brackets the procedure name and then appends the argument text unchanged.
TEST(RptModule1, NamesOfTablesAndProcedures)
{
    EXPECT_EQ(QuoteTableName(2, QStringLiteral("Recipes")), QStringLiteral("[Recipes]"));
    // Each other type tried here, including 0, leaves the name bare.
    for (int type : {1, 4, 8, 0})
        EXPECT_EQ(QuoteTableName(type, QStringLiteral("Recipes")), QStringLiteral("Recipes"));
    // Each tuple holds the name, the argument text and the expected source. The name is cut at its
    // first ';', so "A;1;2" becomes "[A]". An empty name still gets its brackets, as in "[](5)".
    const std::tuple<const char*, const char*, const char*> procs[] = {
        {"GetRecipe;1", "(5)", "[GetRecipe](5)"},
        {"GetRecipe", "", "[GetRecipe]"},
        {"", "(5)", "[](5)"},
        {"A;1;2", "('x')", "[A]('x')"},
    };
    for (const auto& [name, args, expected] : procs)
        EXPECT_EQ(BuildStoredProcSource(QString::fromUtf8(name), QString::fromUtf8(args)), QString::fromUtf8(expected));
}

TEST(RptModule1, TextBeforeAndLeftText)
{
    // The flag decides whether the matched text is kept: "ab" without it, "ab;" with it.
    EXPECT_EQ(TextBefore(QStringLiteral(";"), QStringLiteral("ab;cd"), false), QStringLiteral("ab"));
    EXPECT_EQ(TextBefore(QStringLiteral(";"), QStringLiteral("ab;cd"), true), QStringLiteral("ab;"));
    // When the separator is absent, the whole text comes back.
    EXPECT_EQ(TextBefore(QStringLiteral(";"), QStringLiteral("abcd"), false), QStringLiteral("abcd"));
    // The uppercase "X" finds the lowercase "x", so the search ignores case.
    EXPECT_EQ(TextBefore(QStringLiteral("X"), QStringLiteral("abxcd"), false), QStringLiteral("ab"));
    // A negative count gives an empty string, and a count past the end gives the whole text, as 9
    // against "abc" shows.
    EXPECT_EQ(LeftText(QStringLiteral("abc"), -1), QString());
    EXPECT_EQ(LeftText(QStringLiteral("abc"), 2), QStringLiteral("ab"));
    EXPECT_EQ(LeftText(QStringLiteral("abc"), 9), QStringLiteral("abc"));
}

TEST(RptModule1, FieldTypeNamesAndFilterDelimiters)
{
    struct Case { qint16 type; const char* name; const char* delimiter; };
    // String types set the delimiter to "'" and date and time types set it to "#". All other types
    // leave the out-parameter as it was. The unknown type 999 also yields an empty name.
    const Case cases[] = {
        {8, "adBSTR", "'"},       {129, "adChar", "'"},       {130, "adWChar", "'"},
        {200, "adVarChar", "'"},  {201, "adLongVarChar", "'"}, {202, "adVarWChar", "'"},
        {203, "adLongVarWChar", "'"}, {7, "adDate", "#"},    {133, "adDBDate", "#"},
        {134, "adDBTime", "#"},   {135, "adDBTimeStamp", "#"}, {3, "adInteger", "keep"},
        {5, "adDouble", "keep"},  {11, "adBoolean", "keep"},  {72, "adGUID", "keep"},
        {12, "adVariant", "keep"}, {204, "adVarBinary", "keep"}, {999, "", "keep"},
    };
    for (const Case& c : cases) {
        // The "keep" seed makes an untouched out-parameter visible, since no type ever writes that
        // value.
        QString delimiter = QStringLiteral("keep");
        EXPECT_EQ(GetFieldTypeName(c.type, delimiter), QLatin1String(c.name)) << c.type;
        EXPECT_EQ(delimiter, QLatin1String(c.delimiter)) << c.type;
    }
}
