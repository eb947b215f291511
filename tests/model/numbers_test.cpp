#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "model/numbers.h"

using namespace fundo;

TEST(Numbers, Syntax) {
    struct Case {
        const char* text;
        bool number;
    } cases[] = {
        {"1.5", true},     {"   1.5", true},  {"1.5 ", false},  {"", false},      {" ", false},
        {"12,5", false},   {"-3", true},      {"+3", true},     {"1e3", true},    {"1E-3", true},
        {"1e+3", true},    {"1e", false},     {"e3", false},    {"-", false},     {".", false},
        {"1.2.3", false},  {"0x10", false},   {"1e999", false}, {"-1e999", false}, {"1e-999", true},
        {"abc", false},    {"\t1", false},    {"1 2", false},   {"++1", false},    {"1..2", false},
        {"٣", false},
        // Digits are required before the "." and after it.
        {".5", false},     {"5.", false},     {"-.5", false},   {"+.5", false},    {" .5", false},
        {"5.e3", false},   {".5e3", false},   {"5.0", true},    {"0.5", true},     {"-0.5", true},
        {"5.0e3", true},   {"007.50", true},  {"5.E3", false},  {"0.", false},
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
    // From 2^46 on, the double one ulp above a hundredths tie is already
    // nearer the next hundredth, so nudging a tie upwards cannot work there.
    constexpr double kTwo43 = 8796093022208.0;     // ulp 2^-9
    constexpr double kTwo46 = 70368744177664.0;    // ulp 2^-6
    constexpr double kTwo49 = 562949953421312.0;   // ulp 2^-3: x.125 and x.375 are neighbours
    constexpr double kTwo51 = 2251799813685248.0;  // ulp 0.5
    constexpr double kTwo52 = 4503599627370496.0;  // ulp 1: 2^52 + 0.5 is no double
    const double maxDouble = std::numeric_limits<double>::max();
    struct Case {
        double x;
        int width;
        int decimals;
        const char* text;
    } cases[] = {
        // Exact ties at small magnitudes.
        {0.125, 0, 2, "0.13"},
        {-0.125, 0, 2, "-0.13"},
        {0.375, 0, 2, "0.38"},
        {2.5, 0, 0, "3"},
        {0.5, 0, 0, "1"},
        {-0.5, 0, 0, "-1"},
        {0.0625, 0, 3, "0.063"},
        // Right beside a tie: the exact value decides, not the nearest short decimal.
        {std::nextafter(0.125, 0.0), 0, 2, "0.12"},
        {std::nextafter(0.125, 1.0), 0, 2, "0.13"},
        {2.675, 0, 2, "2.67"},  // stored just below the tie
        {123456789012.345, 0, 2, "123456789012.35"},
        // Ties at large magnitudes, where the ulp is as coarse as the tie's distance.
        {kTwo43 + 0.125, 0, 2, "8796093022208.13"},
        {kTwo46 + 0.125, 0, 2, "70368744177664.13"},
        {-(kTwo46 + 0.125), 0, 2, "-70368744177664.13"},
        {std::nextafter(kTwo46 + 0.125, 0.0), 0, 2, "70368744177664.11"},
        {kTwo49 + 0.125, 0, 2, "562949953421312.13"},
        {kTwo49 + 0.375, 0, 2, "562949953421312.38"},
        {-(kTwo49 + 0.125), 0, 2, "-562949953421312.13"},
        {kTwo51 + 0.5, 0, 0, "2251799813685249"},
        {-(kTwo51 + 0.5), 0, 0, "-2251799813685249"},
        {kTwo52 - 0.5, 0, 0, "4503599627370496"},
        {kTwo52 + 0.5, 0, 0, "4503599627370496"},  // reads as 2^52 itself
        {1e20, 0, 2, "100000000000000000000.00"},
        // A carry through every digit grows the integer part.
        {99.5, 0, 0, "100"},
        {-99.5, 0, 0, "-100"},
        {0.9995, 0, 3, "1.000"},  // stored just above the tie
        // Many decimals: 2^-20 has exactly 20 of them, so 19 is a tie and 20 is exact.
        {0x1p-20, 0, 19, "0.0000009536743164063"},
        {0x1p-20, 0, 20, "0.00000095367431640625"},
        {0.1, 0, 20, "0.10000000000000000555"},
        {std::numeric_limits<double>::denorm_min(), 0, 20, "0.00000000000000000000"},
        {maxDouble, 0, 0,
         "17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955"
         "86327668781715404589535143824642343213268894641827684675467035375169860499105765512820762"
         "45490090389328944075868508455133942304583236903222948165808559332123348274797826204144723"
         "168738177180919299881250404026184124858368"},
        // Padding, a text longer than the width, and values that are no numbers.
        {-2, 0, 2, "-2.00"},
        {0, 0, 2, "0.00"},
        {1234.5, 6, 3, "1234.500"},
        {1.5, 8, 3, "   1.500"},
        {1.5, 5, 3, "1.500"},
        {std::nan(""), 5, 2, "  NAN"},
        {std::numeric_limits<double>::infinity(), 0, 2, "INF"},
        {-std::numeric_limits<double>::infinity(), 6, 2, "  -INF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFixed(c.x, c.width, c.decimals), c.text)
            << std::hexfloat << c.x << " width " << c.width << " decimals " << c.decimals;
    }
}

TEST(Numbers, FormatGeneralNeverWritesAnExponent) {
    struct Case {
        double x;
        std::string text;
    } cases[] = {
        {0.65, "0.65"},
        {1.0, "1"},
        {0.1 + 0.2, "0.3"},
        {0.6000000000000001, "0.6"},
        {-12.5, "-12.5"},
        {68, "68"},
        {100000, "100000"},
        {0.0, "0"},
        {0.0001, "0.0001"},
        {1e-5, "0.00001"},
        {1e-6, "0.000001"},
        {-1e-6, "-0.000001"},
        {1.5e-7, "0.00000015"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1000000000000000"},
        {41733807093937000.0, "41733807093937000"},
        {1e20, "100000000000000000000"},
        // At most 15 significant digits.
        {123456789012345.6, "123456789012346"},
        {1234567890123456789.0, "1234567890123460000"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0 * 1e-10, "0.0000000000666666666666667"},
        {std::numeric_limits<double>::max(), "179769313486232" + std::string(294, '0')},
        {std::numeric_limits<double>::denorm_min(), "0." + std::string(323, '0') + "494065645841247"},
        {std::nan(""), "NAN"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatGeneral(c.x), c.text) << std::hexfloat << c.x;
    }
}

TEST(Numbers, NintTiesToEven) {
    EXPECT_EQ(nint(2.5), 2);
    EXPECT_EQ(nint(3.5), 4);
    EXPECT_EQ(nint(-2.5), -2);
    EXPECT_EQ(nint(2.51), 3);
    EXPECT_EQ(FormatInt(2, 3), "  2");
}
