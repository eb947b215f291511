/*
 * Checks the text helpers on UTF-8 input: counting and cutting go by characters, and splitting
 * accepts mixed line ends.
 */
#include <gtest/gtest.h>

#include "model/text.h"

using namespace fundo;

TEST(Text, CountsCharactersNotBytes) {
    EXPECT_EQ(CharCount("Độ lún"), 6u);
    EXPECT_EQ(CharCount(""), 0u);
    EXPECT_EQ(FirstChars("Độ lún tổng", 6), "Độ lún");
    EXPECT_EQ(CharsFrom("thanh đường kính 12", 17), "12");
    // A broken sequence counts byte by byte instead of swallowing text.
    EXPECT_EQ(CharCount("a\xE1" "b"), 3u);
}

TEST(Text, SplitLinesAcceptsCrLfLfAndBom) {
    EXPECT_EQ(SplitLines("\xEF\xBB\xBF" "a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
    // A final line end closes the last line without adding another, so two CR LF pairs give two
    // lines.
    EXPECT_EQ(SplitLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
    EXPECT_TRUE(SplitLines("").empty());
    EXPECT_EQ(JoinLinesCrLf({"a", ""}), "a\r\n\r\n");
}

TEST(Text, TrimAndUpper) {
    EXPECT_EQ(Trim("  \t1.5 \r"), "1.5");
    // Letters outside ASCII stay as they are, so ể remains lower case.
    EXPECT_EQ(UpperAscii("Kiểu=kt"), "KIểU=KT");
    EXPECT_EQ(Split("a\t\tb", '\t'), (std::vector<std::string>{"a", "", "b"}));
}
