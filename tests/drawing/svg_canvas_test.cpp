#include "drawing/svg_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "drawing/stress_diagram.h"
#include "model/file_io.h"
#include "tests/common/scratch_dir.h"
#include "tests/drawing/stress_fixture.h"

using namespace fundo;

namespace {

std::vector<std::string> Elements(const std::string& svg, const std::string& name) {
    std::vector<std::string> out;
    const std::regex element("<" + name + "[ >][^\n]*");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element); it != std::sregex_iterator(); ++it) {
        out.push_back(it->str());
    }
    return out;
}

// A small figure: a framed box, a thin and a wide line, a text of each kind.
Picture SmallPicture() {
    const FixedTextMetrics metrics;
    RecordingCanvas c(metrics, 200, 100, 96);
    c.FillRect({0, 0}, {200, 100}, kWhite);
    c.SetPen({{255, 0, 0}, 1});
    c.SetBrush({{0, 0, 255}, false});
    c.Rectangle({10, 20}, {30, 40});
    c.SetBrush({kWhite, true});
    c.Ellipse({10, 20}, {31, 41});
    c.SetPen({kBlack, 3});
    c.Line({0, 0}, {50, 0});
    FontStyle f;
    f.pointSize = 9;  // 12 px at 96 dpi
    c.SetFont(f);
    c.Text({100, 10}, "3100");
    f.bold = true;
    f.underline = true;
    f.color = {0, 128, 0};
    c.SetFont(f);
    c.Text({100, 30}, "Bảng thống kê thép");
    f = FontStyle{};
    f.escapement = 900;
    c.SetFont(f);
    c.Text({60, 90}, "a & b < c > d \"e\" 'f'");
    c.Text({5, 5}, "  1.500");
    c.Text({5, 60}, std::string("x\x01y", 3));
    return c.TakePicture();
}

}  // namespace

TEST(SvgCanvas, DocumentHasThePicturesSizeAndViewBox) {
    const std::string svg = PictureAsSvg(SmallPicture(), FixedTextMetrics());
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0), 0u);
    // 200 x 100 units at 96 dpi: 52.92 x 26.46 mm.
    EXPECT_NE(svg.find("width=\"52.92mm\" height=\"26.46mm\" viewBox=\"0 0 200 100\""), std::string::npos) << svg;
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
    // Every group opened is closed.
    std::size_t opened = 0, closed = 0;
    for (std::size_t at = svg.find("<g "); at != std::string::npos; at = svg.find("<g ", at + 1)) ++opened;
    for (std::size_t at = svg.find("</g>"); at != std::string::npos; at = svg.find("</g>", at + 1)) ++closed;
    EXPECT_EQ(opened, closed);
    EXPECT_EQ(opened, 3u);  // thin red on blue, thin red hollow, wide black
}

TEST(SvgCanvas, APrintedPictureIsTheWholeSheetOfPaper) {
    // A layout printed inside margins: the paper reaches 50 units beyond it
    // on the left and 40 above, at 300 units per inch (A4 landscape).
    Picture printed = SmallPicture();
    printed.SetPage(PageFrame{-50, -40, 3508, 2480, 300});
    const std::string svg = PictureAsSvg(printed, FixedTextMetrics());
    EXPECT_NE(svg.find("width=\"297.01mm\" height=\"209.97mm\" viewBox=\"-50 -40 3508 2480\""), std::string::npos)
        << svg.substr(0, 300);
    // The drawing itself stays in its own units.
    EXPECT_NE(svg.find("<rect x=\"0\" y=\"0\" width=\"200\" height=\"100\""), std::string::npos);
}

TEST(SvgCanvas, ShapesLieOnThePixelsTheCanvasNames) {
    const std::string svg = PictureAsSvg(SmallPicture(), FixedTextMetrics());
    // The background fill covers [0, 200) x [0, 100) exactly.
    EXPECT_NE(svg.find("<rect x=\"0\" y=\"0\" width=\"200\" height=\"100\" fill=\"#ffffff\" stroke=\"none\"/>"),
              std::string::npos);
    // Outline on pixels 10..29 and 20..39: through their centres.
    EXPECT_NE(svg.find("<g fill=\"#0000ff\" stroke=\"#ff0000\" stroke-width=\"1\" stroke-linecap=\"square\""),
              std::string::npos);
    EXPECT_NE(svg.find("<rect x=\"10.5\" y=\"20.5\" width=\"19\" height=\"19\"/>"), std::string::npos);
    EXPECT_NE(svg.find("<g fill=\"none\" stroke=\"#ff0000\""), std::string::npos);
    EXPECT_NE(svg.find("<ellipse cx=\"20.5\" cy=\"30.5\" rx=\"10\" ry=\"10\"/>"), std::string::npos);
    EXPECT_NE(svg.find("stroke-width=\"3\" stroke-linecap=\"round\" stroke-linejoin=\"round\""), std::string::npos);
    EXPECT_NE(svg.find("<line x1=\"0.5\" y1=\"0.5\" x2=\"50.5\" y2=\"0.5\"/>"), std::string::npos);
}

TEST(SvgCanvas, EachTextIsOneElementAtItsPlace) {
    const std::string svg = PictureAsSvg(SmallPicture(), FixedTextMetrics());
    const std::vector<std::string> texts = Elements(svg, "text");
    ASSERT_EQ(texts.size(), 5u);
    // 12 px: digits advance 6; the cell is 15 high, so the baseline is 12
    // below the top by the default ascent.
    EXPECT_EQ(texts[0],
              "<text xml:space=\"preserve\" x=\"100 106 112 118\" y=\"22\" font-family=\"'Tahoma', 'DejaVu Sans', "
              "sans-serif\" font-size=\"12\" fill=\"#000000\" stroke=\"none\">3100</text>");
    // Vietnamese kept as UTF-8, one x per character, bold and underlined.
    EXPECT_NE(texts[1].find(">Bảng thống kê thép</text>"), std::string::npos);
    EXPECT_NE(texts[1].find(" font-weight=\"bold\" text-decoration=\"underline\" fill=\"#008000\""),
              std::string::npos);
    const std::smatch xs = [&] {
        std::smatch m;
        std::regex_search(texts[1], m, std::regex("x=\"([^\"]*)\""));
        return m;
    }();
    EXPECT_EQ(std::count(xs[1].first, xs[1].second, ' '), 17);  // 18 characters
    // Turned about its top-left corner, reading upwards; & < > " ' escaped.
    EXPECT_NE(texts[2].find(" transform=\"rotate(-90 60 90)\""), std::string::npos);
    EXPECT_NE(texts[2].find(">a &amp; b &lt; c &gt; d &quot;e&quot; &apos;f&apos;</text>"), std::string::npos);
    // Leading blanks are the layout: kept, each at its advance (11 px:
    // a blank 3, any other character 6).
    EXPECT_NE(texts[3].find("x=\"5 8 11 17 23 29 35\""), std::string::npos) << texts[3];
    EXPECT_NE(texts[3].find(">  1.500</text>"), std::string::npos);
    // A control character XML cannot hold keeps its place as U+FFFD.
    EXPECT_NE(texts[4].find(">x\xEF\xBF\xBDy</text>"), std::string::npos);
    EXPECT_EQ(svg.find('\x01'), std::string::npos);
}

TEST(SvgCanvas, AscentFromTheCallerAndNumbersWithoutTheLocale) {
    const FixedTextMetrics metrics;
    SvgCanvas c(metrics, 10, 10, 96, [](const FontStyle&, int) { return 9.125; });
    c.Text({1, 2}, "a");
    c.Finish();
    EXPECT_NE(c.Bytes().find("x=\"1\" y=\"11.13\""), std::string::npos) << c.Bytes();
    // Drawing after the end is ignored.
    const std::string done = c.Bytes();
    c.Line({0, 0}, {5, 5});
    c.Finish();
    EXPECT_EQ(c.Bytes(), done);
    EXPECT_TRUE(c.Finished());
}

TEST(SvgCanvas, EveryTextOfTheStressDiagramIsOneElement) {
    const FixedTextMetrics metrics;
    const Picture picture = RecordStressDiagram(fundo::testing::StressProblem(), StressLayoutFor(800, 600), metrics);
    std::size_t texts = 0;
    for (const PictureRecord& r : picture.Records()) {
        if (const auto* t = std::get_if<record::Text>(&r); t != nullptr && !t->utf8.empty()) ++texts;
    }
    EXPECT_EQ(Elements(PictureAsSvg(picture, metrics), "text").size(), texts);
}

// An outside reader takes the document: rsvg-convert (librsvg2-bin) renders
// it without a complaint.
TEST(SvgCanvas, AnOutsideReaderRendersIt) {
#ifdef _WIN32
    GTEST_SKIP() << "the outside reader is a Linux program run through the POSIX shell";
#endif
    if (std::system("command -v rsvg-convert >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "rsvg-convert is not installed (Debian librsvg2-bin)";
    }
    const fundo::testing::ScratchDir dir;
    WriteFileAtomically(dir.File("a.svg"), PictureAsSvg(SmallPicture(), FixedTextMetrics()));
    const std::string command =
        "rsvg-convert -o '" + dir.File("a.png") + "' '" + dir.File("a.svg") + "' 2>'" + dir.File("err.txt") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadWholeFile(dir.File("err.txt"));
    EXPECT_EQ(ReadWholeFile(dir.File("err.txt")), "");
    EXPECT_EQ(ReadWholeFile(dir.File("a.png")).substr(1, 3), "PNG");
}
