// The shared routines of the recipe control.
#include "RptModule1.h"

#include <gtest/gtest.h>

using namespace RptModule1;

TEST(RptModule1, NamesOfTablesAndProcedures)
{
    EXPECT_EQ(QuoteTableName(2, QStringLiteral("Recipes")), QStringLiteral("[Recipes]"));
    for (int type : {1, 4, 8, 0})
        EXPECT_EQ(QuoteTableName(type, QStringLiteral("Recipes")), QStringLiteral("Recipes"));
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
    EXPECT_EQ(TextBefore(QStringLiteral(";"), QStringLiteral("ab;cd"), false), QStringLiteral("ab"));
    EXPECT_EQ(TextBefore(QStringLiteral(";"), QStringLiteral("ab;cd"), true), QStringLiteral("ab;"));
    EXPECT_EQ(TextBefore(QStringLiteral(";"), QStringLiteral("abcd"), false), QStringLiteral("abcd"));
    EXPECT_EQ(TextBefore(QStringLiteral("X"), QStringLiteral("abxcd"), false), QStringLiteral("ab"));
    EXPECT_EQ(LeftText(QStringLiteral("abc"), -1), QString());
    EXPECT_EQ(LeftText(QStringLiteral("abc"), 2), QStringLiteral("ab"));
    EXPECT_EQ(LeftText(QStringLiteral("abc"), 9), QStringLiteral("abc"));
}
