/*
 * Checks the numbered lines that describe a footing to the drawing converter, the path they are
 * stored under, and the scale and text height that fill the first two lines. Example holds a
 * complete problem with its drawing parameters; a test changes some fields and compares what
 * Text() then writes, as a whole or by a few lines. The remaining tests run tables of inputs
 * through the functions for list positions, typed choices, paths and numbers.
 */
#include "drawing/converter_parameters.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace fundo {
namespace {

// The default footing of the parameter file's example: metres, bars 14/200
// along BXM and 12/150 along AYM, no dowels entered.
struct Example {
    Problem p;
    DrawingParameters dp;
    bool dowels = false;
    // The edge height is in the problem's length unit, like the sizes, while the spacing texts are
    // millimetres: "200" is written as 0.2 and "150" as 0.15.
    Example() {
        p.work.BXM = 2;
        p.work.AYM = 1.6;
        p.work.HZM = 0.6;
        p.work.depth = 1.5;
        p.work.BXC = 0.3;
        p.work.AYC = 0.4;
        dp.stepHeight = 0.4;
        dp.configChosen = true;
        dp.diameterTextBXM = "14";
        dp.spacingTextBXM = "200";
        dp.diameterTextAYM = "12";
        dp.spacingTextAYM = "150";
    }
    // Assembles the input anew on each call, so a test may change a field and ask again.
    std::string Text(DxfOptions o = {}) const { return ConverterParameterText(SheetInput{p, dp, dowels}, o); }
};

TEST(ConverterParameters, DefaultExampleWritesTheElevenLines) {
    EXPECT_EQ(Example().Text(),
              "1=20\r\n2=2.5\r\n3=2 1.6 0.6 0.4 1.5\r\n4=0.3 0.4\r\n5=0 0\r\n6=0 0\r\n7=0 0\r\n8=12 0.15\r\n"
              "9=14 0.2\r\n\r\nKET THUC\r\n");
}

// A position outside the list falls back to the default, 20 for the scale at 3 and 2.5 for the
// height at -1.
TEST(ConverterParameters, DialogPositions) {
    EXPECT_EQ(DxfScaleAt(0), 20);
    EXPECT_EQ(DxfScaleAt(1), 25);
    EXPECT_EQ(DxfScaleAt(2), 50);
    EXPECT_EQ(DxfScaleAt(3), 20);
    EXPECT_EQ(DxfTextHeightAt(0), 2.0);
    EXPECT_EQ(DxfTextHeightAt(1), 2.5);
    EXPECT_EQ(DxfTextHeightAt(2), 3.0);
    EXPECT_EQ(DxfTextHeightAt(-1), 2.5);
    // Eleven characters are exactly the first two lines with their line ends, six and five.
    EXPECT_EQ(Example().Text({50, 3.0}).substr(0, 11), "1=50\r\n2=3\r\n");
}

// The dialog's lists as they show, the command line's texts, and the
// defaults the parameter file starts from.
TEST(ConverterParameters, OneTableOfChoices) {
    const std::string listed[] = {kDxfScales[0].listed, kDxfScales[1].listed, kDxfScales[2].listed,
                                  kDxfTextHeights[0].listed, kDxfTextHeights[1].listed, kDxfTextHeights[2].listed};
    EXPECT_EQ(std::vector<std::string>(std::begin(listed), std::end(listed)),
              (std::vector<std::string>{"20", "25", "50", "   2", "2.5", "   3"}));
    EXPECT_EQ(DxfOptions().scale, 20);
    EXPECT_EQ(DxfOptions().textHeight, 2.5);
    EXPECT_EQ(DxfScaleChoices(ChoiceListing::Usage), "20|25|50");
    EXPECT_EQ(DxfScaleChoices(ChoiceListing::Message), "20, 25 hoặc 50");
    EXPECT_EQ(DxfTextHeightChoices(ChoiceListing::Usage), "2|2.5|3");
    EXPECT_EQ(DxfTextHeightChoices(ChoiceListing::Message), "2, 2.5 hoặc 3");
    // Only the exact texts: not as the list pads them, nor another spelling
    // of the same number.
    const struct {
        // Each text goes through both parsers, so a scale must also be refused as a text height
        // and the other way round.
        const char* text;
        std::optional<int> scale;
        std::optional<double> height;
    } cases[] = {
        {"20", 20, std::nullopt},  {"25", 25, std::nullopt},   {"50", 50, std::nullopt},
        {"2", std::nullopt, 2.0},  {"2.5", std::nullopt, 2.5}, {"3", std::nullopt, 3.0},
        {"   2", std::nullopt, std::nullopt}, {"20.0", std::nullopt, std::nullopt},
        {"2.50", std::nullopt, std::nullopt}, {"30", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DxfScaleTyped(c.text), c.scale) << '"' << c.text << '"';
        EXPECT_EQ(DxfTextHeightTyped(c.text), c.height) << '"' << c.text << '"';
    }
}

TEST(ConverterParameters, SizesAreMetresInEveryLengthUnit) {
    // Every length is entered in centimetres, the edge height and eccentricity included: -12.5
    // becomes -0.125. The bar spacings stay in millimetres.
    Example e;
    e.p.units.lengthUnit = LengthUnit::Centimetre;
    e.p.work.BXM = 200;
    e.p.work.AYM = 160;
    e.p.work.HZM = 60;
    e.p.work.depth = 150;
    e.p.work.BXC = 30;
    e.p.work.AYC = 40;
    e.p.work.ex = -12.5;
    e.dp.stepHeight = 40;
    const std::string text = e.Text();
    // Matching from line end to line end keeps a number from passing as the start of a longer one.
    EXPECT_NE(text.find("\r\n3=2 1.6 0.6 0.4 1.5\r\n4=0.3 0.4\r\n5=-0.125 0\r\n"), std::string::npos) << text;
}

TEST(ConverterParameters, CircularColumnAndDowelsSayItOnTheirLines) {
    Example e;
    e.p.options.footingShape = FootingShape::CircularColumn;
    e.p.work.DZC = 0.45;
    // Diameters are written in millimetres as they stand, but the tie spacing of 200 is turned
    // into metres, 0.2.
    e.dp.dowelDiameter = 16;
    e.dp.dowelCount = 8;
    e.dp.dowelTieDiameter = 8;
    e.dp.dowelTieSpacing = 200;
    e.dowels = true;
    std::string text = e.Text();
    EXPECT_NE(text.find("\r\n4=0.3 0.4 0.45\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n6=16 8\r\n7=8 0.2\r\n"), std::string::npos) << text;
    // Stored but not drawn: the values stay, a third item says so.
    e.dowels = false;
    text = e.Text();
    EXPECT_NE(text.find("\r\n6=16 8 0\r\n7=8 0.2\r\n"), std::string::npos) << text;
}

TEST(ConverterParameters, PathCutsTheNameAtItsLastDot) {
    // Only a dot after the last slash starts an extension: the one in "du.an" is kept. A name that
    // is nothing but an extension is cut to nothing and still gets the new one.
    const std::pair<const char*, const char*> cases[] = {
        {"/home/an/du.an/mong1.FDO", "/home/an/du.an/mong1.kqv"},
        {"/home/an/du.an/mong1", "/home/an/du.an/mong1.kqv"},
        {"/home/an/mong.v2.FDO", "/home/an/mong.v2.kqv"},
        {"Baitoan1", "Baitoan1.kqv"},
        {"/tmp/.FDO", "/tmp/.kqv"},
    };
    for (const auto& [data, kqv] : cases) {
        EXPECT_EQ(ConverterParameterPath(data), kqv) << data;
    }
}

TEST(ConverterParameters, GeneralNumbers) {
    // Negative zero loses its sign, 1.6 * 100 / 100 shows no rounding tail, and a large value is
    // written out in full without an exponent.
    const std::pair<double, const char*> cases[] = {{1.2, "1.2"}, {0.15, "0.15"}, {2.5, "2.5"}, {3, "3"},
                                                    {-0.0, "0"},  {1.6 * 100 / 100, "1.6"},
                                                    {123456789012.5, "123456789012.5"}};
    for (const auto& [v, text] : cases) {
        EXPECT_EQ(GeneralNumber(v), text) << v;
    }
}

}  // namespace
}  // namespace fundo
