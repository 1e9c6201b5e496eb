/*
 * Tests GetToken's 1-based field index, where every delimiter character ends a field. Adjacent
 * delimiters give empty fields, index 0 or one past the end gives empty text, and an empty
 * delimiter set returns the whole text.
 */
#include "FieldSplit.h"

#include <gtest/gtest.h>

namespace {

TEST(GetToken, CountsEveryDelimiterAsAFieldEnd)
{
    const struct {
        const char* text;
        const char* delimiters;
        quint8 index;
        const char* token;
    } cases[] = {
        {"a\t\tc", "\t", 1, "a"}, {"a\t\tc", "\t", 2, ""}, {"a\t\tc", "\t", 3, "c"},
        {"a\t\tc", "\t", 4, ""}, {"a\t\tc", "\t", 0, ""},
        {"\tb", "\t", 1, ""}, {"\tb", "\t", 2, "b"},
        {"a\t", "\t", 2, ""}, {"", "\t", 1, ""},
        {"12:30;b,c", ";,", 2, "b"}, {"12:30;b,c", ";,", 3, "c"}, {"12:30;b,c", ":", 2, "30;b,c"},
        {"abc", "", 1, "abc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetToken(c.text, c.delimiters, c.index), QString::fromLatin1(c.token))
                << '"' << c.text << "\" #" << int(c.index);
    }
}

} // namespace
