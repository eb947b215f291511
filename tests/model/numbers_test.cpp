#include <gtest/gtest.h>

#include <cmath>

#include "numbers.h"

using namespace fundo;

TEST(Numbers, Syntax) {
    struct Case {
        const char* text;
        bool number;
    } cases[] = {
        {"1.5", true},     {"   1.5", true},  {"1.5 ", false},  {"", false},      {" ", false},
        {"12,5", false},   {"-3", true},      {"+3", true},     {"1e3", true},    {"1E-3", true},
        {"1e+3", true},    {"1e", false},     {"e3", false},    {"-", false},     {".", false},
        {".5", true},      {"5.", true},      {"1.2.3", false}, {"0x10", false},  {"1e999", false},
        {"-1e999", false}, {"1e-999", true},  {"abc", false},   {"\t1", false},   {"1 2", false},
        {"++1", false},    {"1..2", false},   {"٣", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsNumber(c.text), c.number) << '"' << c.text << '"';
    }
    EXPECT_EQ(*ParseNumber("  -2.5e1"), -25.0);
    EXPECT_EQ(*ParseNumber("1e-999"), 0.0);
    EXPECT_TRUE(IsPositiveNumber("0.001"));
    EXPECT_FALSE(IsPositiveNumber("0"));
    EXPECT_FALSE(IsPositiveNumber("-1"));
    // A long digit string is still a number (no overflow).
    EXPECT_TRUE(IsNumber("0.000000000000000000000000000000000000000000000000000000000000000000000001"));
}

TEST(Numbers, FormatFixedTiesAwayFromZeroOnTheExactValue) {
    EXPECT_EQ(FormatFixed(0.125, 0, 2), "0.13");
    EXPECT_EQ(FormatFixed(-0.125, 0, 2), "-0.13");
    EXPECT_EQ(FormatFixed(0.375, 0, 2), "0.38");
    EXPECT_EQ(FormatFixed(2.5, 0, 0), "3");
    EXPECT_EQ(FormatFixed(0.0625, 0, 3), "0.063");
    // 2.675 is stored just below the tie, so it rounds down.
    EXPECT_EQ(FormatFixed(2.675, 0, 2), "2.67");
    EXPECT_EQ(FormatFixed(-2, 0, 2), "-2.00");
    EXPECT_EQ(FormatFixed(1234.5, 6, 3), "1234.500");
    EXPECT_EQ(FormatFixed(1.5, 8, 3), "   1.500");
    EXPECT_EQ(FormatFixed(0, 0, 2), "0.00");
    EXPECT_EQ(FormatFixed(123456789012.345, 0, 2), "123456789012.35");
}

TEST(Numbers, FormatGeneral) {
    EXPECT_EQ(FormatGeneral(0.65), "0.65");
    EXPECT_EQ(FormatGeneral(1.0), "1");
    EXPECT_EQ(FormatGeneral(0.1 + 0.2), "0.3");
    EXPECT_EQ(FormatGeneral(-12.5), "-12.5");
    EXPECT_EQ(FormatGeneral(68), "68");
    EXPECT_EQ(FormatGeneral(100000), "100000");
    EXPECT_EQ(FormatGeneral(0.0001), "0.0001");
    EXPECT_EQ(FormatGeneral(1e-6), "1E-6");
    EXPECT_EQ(FormatGeneral(1e20), "1E20");
    EXPECT_EQ(FormatGeneral(0.6000000000000001), "0.6");
    EXPECT_EQ(FormatGeneral(0.0), "0");
}

TEST(Numbers, NintTiesToEven) {
    EXPECT_EQ(nint(2.5), 2);
    EXPECT_EQ(nint(3.5), 4);
    EXPECT_EQ(nint(-2.5), -2);
    EXPECT_EQ(nint(2.51), 3);
    EXPECT_EQ(FormatInt(2, 3), "  2");
}
