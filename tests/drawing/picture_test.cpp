/*
 * Checks the drawing layer that needs no output device: rounding of sizes and coordinates, UTF-8
 * decoding, fixed text metrics, and recording. Calls on a RecordingCanvas become records of a
 * Picture, which can be listed as text, replayed onto another canvas or taken out of the recorder.
 * Most comparisons of pictures go through Listing(), so its format has to stay stable. The last
 * tests cover how a picture corrects sizes, resolutions and paper frames that are out of range.
 */
#include "drawing/picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "drawing/stress_diagram.h"
#include "model/text.h"
#include "tests/drawing/stress_fixture.h"

using namespace fundo;

// Pixels are points * dpi / 72, so 10 points at 96 dpi give 13.33 and hence 13. Zero or negative
// sizes and a dpi of 0 give 1, so a font never has a height of zero.
TEST(FontPixelSize, PointsAtTheDeviceResolutionRoundedToEven) {
    struct Case {
        int points, dpi, pixels;
    } cases[] = {
        {10, 96, 13},  {12, 96, 16},   {14, 96, 19}, {8, 96, 11},
        {10, 600, 83}, {30, 600, 250}, {3, 300, 12},  // 12.5: the tie goes to the even 12
        {9, 300, 38},                                 // 37.5 -> 38
        {0, 96, 1},    {-10, 96, 1},   {10, 0, 1},
    };
    for (const auto& c : cases) {
        FontStyle f;
        f.pointSize = c.points;
        EXPECT_EQ(FontPixelSize(f, c.dpi), c.pixels) << c.points << "pt at " << c.dpi;
    }
}

// The value just below one half guards against rounding by adding 0.5 and cutting off: that sum
// rounds up to 1.0 in double arithmetic and would give 1 instead of 0. Infinities and huge values
// end at the limits, and a NaN becomes 0.
TEST(DeviceCoord, NearestWithTiesToEvenClampedAndNeverFromANan) {
    struct Case {
        double v;
        int coord;
    } cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {552.5, 552},
        {0.49999999999999994, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), kMaxDeviceCoord},
        {-std::numeric_limits<double>::infinity(), -kMaxDeviceCoord},
        {1e300, kMaxDeviceCoord},
        {kMaxDeviceCoord + 0.4, kMaxDeviceCoord},
        {kMaxDeviceCoord - 1.0, kMaxDeviceCoord - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeviceCoord(c.v), c.coord) << c.v;
}

// The decoder and CharCount must agree on damaged input too, or text would be measured with a
// different number of characters than it is drawn with.
TEST(DecodeUtf8, CountsCharactersAsTheTextHelpersDo) {
    const std::string texts[] = {
        "Độ lún",       "Biểu đồ ứng suất gây lún", "abc", "", "\xC3", "a\xE1\xBB", "\xF0\x9F\x98\x80z", "\xFF\xFE",
        "\xC0\x80",      // overlong
        "\xED\xA0\x80",  // a surrogate written as UTF-8
    };
    for (const auto& t : texts)
        EXPECT_EQ(DecodeUtf8(t).size(), CharCount(t)) << t;
    EXPECT_EQ(DecodeUtf8("Độ"), std::u32string(U"Độ"));
    EXPECT_EQ(DecodeUtf8("\xF0\x9F\x98\x80"), std::u32string(U"\U0001F600"));
    // The two bytes of an overlong form collapse into a single replacement character.
    EXPECT_EQ(DecodeUtf8("\xC0\x80"), std::u32string(U"\uFFFD"));
    EXPECT_EQ(DecodeUtf8("a\xFF"), std::u32string(U"a\uFFFD"));
}

// At 13 px a blank takes 4, M and W take 11 and the other characters tried take 7; bold widens M
// by one. The seven characters of "  1.500" therefore make 4 + 4 + 35 = 43.
TEST(FixedTextMetrics, MeasuresMBlanksAndBoldDifferently) {
    const FixedTextMetrics m;
    FontStyle f;
    f.pointSize = 10;  // 13 px at 96 dpi
    struct Case {
        const char* text;
        bool bold;
        int width;
    } cases[] = {
        {"M", false, 11}, {"1", false, 7}, {" ", false, 4},
        {"W", false, 11}, {"ộ", false, 7}, {"  1.500", false, 4 + 4 + 5 * 7},
        {"M", true, 12},  {"", false, 0},
    };
    for (const auto& c : cases) {
        f.bold = c.bold;
        EXPECT_EQ(m.Width(f, 96, c.text), c.width) << c.text;
    }
    f.bold = false;
    EXPECT_EQ(m.Height(f, 96, "1"), 16);
    // One advance per character, not per byte: these two letters take five bytes in UTF-8.
    EXPECT_EQ(m.Advances(f, 96, "Độ").size(), 2u);
}

TEST(Picture, ListingWritesOneStableLinePerRecord) {
    const FixedTextMetrics metrics;
    RecordingCanvas c(metrics, 100, 50);
    c.SetPen(PenStyle{{0, 128, 128}, 5});
    c.SetBrush(BrushStyle{{1, 2, 3}, false});
    // A hollow brush is listed without its colour, so two hollow brushes of different colours read
    // the same.
    c.SetBrush(BrushStyle{{1, 2, 3}, true});
    c.SetFont(FontStyle{"Tahoma", 10, true, false, 900, {0, 0, 255}});
    c.Line({412, 37}, {512, 37});
    const DrawPoint pts[] = {{1, 2}, {3, 4}, {5, 6}};
    c.Polyline(pts);
    c.Polygon(pts);
    c.Rectangle({1, 2}, {30, 40});
    c.Ellipse({-1, -2}, {3, 4});
    c.Text({100, 200}, "  1.500");
    // Quotes and backslashes are escaped and the tab becomes \x09, which keeps each record on one
    // line.
    c.Text({0, 0}, "a\"b\\c\td");
    c.FillRect({0, 0}, {800, 600}, kWhite);
    const std::vector<std::string> expected = {
        "pen 0,128,128 w5",
        "brush 1,2,3",
        "brush hollow",
        "font Tahoma 10pt b1 u0 esc900 rgb0,0,255",
        "line 412,37 512,37",
        "polyline 1,2 3,4 5,6",
        "polygon 1,2 3,4 5,6",
        "rect 1,2 30,40",
        "ellipse -1,-2 3,4",
        "text 100,200 \"  1.500\" Tahoma 10pt b1 u0 esc900 rgb0,0,255",
        "text 0,0 \"a\\\"b\\\\c\\x09d\" Tahoma 10pt b1 u0 esc900 rgb0,0,255",
        "fill 0,0 800,600 rgb255,255,255",
    };
    EXPECT_EQ(c.picture().Listing(), expected);
}

// The text line names the font even though no font record precedes it, so the listing shows which
// default was used.
TEST(Picture, TextBeforeAnyFontNamesTheCanvasDefault) {
    const FixedTextMetrics metrics;
    RecordingCanvas c(metrics, 10, 10);
    c.Text({1, 1}, "x");
    EXPECT_EQ(c.picture().Listing(), std::vector<std::string>{"text 1,1 \"x\" Tahoma 8pt b0 u0 esc0 rgb0,0,0"});
}

TEST(Picture, ReplayMakesTheSameCalls) {
    const FixedTextMetrics metrics;
    const Problem p = fundo::testing::StressProblem();
    const Picture pictures[] = {
        RecordStressDiagram(p, StressLayoutFor(1024, 768), metrics),
        RecordStressPrint(p, 7016, 4961, 600, metrics),
    };
    for (const Picture& original : pictures) {
        // The copy gets the size and dpi of the original, so that both canvases measure text
        // alike.
        RecordingCanvas copy(metrics, original.Width(), original.Height(), original.Dpi());
        original.Replay(copy);
        EXPECT_EQ(copy.picture().Listing(), original.Listing());
        EXPECT_EQ(copy.picture().Records().size(), original.Records().size());
        // Keeps the comparison from passing on two nearly empty pictures.
        EXPECT_GT(original.Records().size(), 50u);
    }
}

TEST(Picture, RecordingMeasuresAtThePictureResolution) {
    const FixedTextMetrics metrics;
    RecordingCanvas screen(metrics, 10, 10, 96);
    RecordingCanvas printer(metrics, 10, 10, 600);
    FontStyle f;
    f.pointSize = 10;
    screen.SetFont(f);
    printer.SetFont(f);
    EXPECT_EQ(screen.TextHeight("1"), 16);
    // Measured from the font's own size at 600 dpi, 83 px. Scaling the screen height would give 16
    // * 600 / 96 = 100 instead.
    EXPECT_EQ(printer.TextHeight("1"), 103);
    EXPECT_EQ(printer.TextWidth("M"), 67);
    EXPECT_EQ(printer.Font(), f);
}

// Taking the picture empties the recorder but keeps its size and dpi, so it can go on recording a
// picture of the same kind.
TEST(Picture, TakePictureLeavesAnEmptyPictureOfTheSameSize) {
    const FixedTextMetrics metrics;
    RecordingCanvas c(metrics, 640, 480, 120);
    c.Line({0, 0}, {1, 1});
    const Picture taken = c.TakePicture();
    EXPECT_EQ(taken.Records().size(), 1u);
    EXPECT_TRUE(c.picture().Empty());
    EXPECT_EQ(c.picture().Width(), 640);
    EXPECT_EQ(c.picture().Height(), 480);
    EXPECT_EQ(c.picture().Dpi(), 120);
}

// Negative sizes become 0. A dpi below 1 falls back to 96, while one above 9600 is cut to 9600.
TEST(Picture, SizeAndResolutionAreKeptSane) {
    struct Case {
        int w, h, dpi;
        int ew, eh, edpi;
    } cases[] = {
        {800, 600, 96, 800, 600, 96}, {-1, -1, 0, 0, 0, 96},        {1, 1, -600, 1, 1, 96},
        {10, 10, 9600, 10, 10, 9600}, {10, 10, 9601, 10, 10, 9600},
    };
    for (const auto& c : cases) {
        const Picture p(c.w, c.h, c.dpi);
        EXPECT_EQ(p.Width(), c.ew);
        EXPECT_EQ(p.Height(), c.eh);
        EXPECT_EQ(p.Dpi(), c.edpi);
    }
}

// The paper treats a resolution that is too high differently from the constructor: it falls back
// to the picture's own dpi and is not cut to the maximum.
TEST(Picture, ThePaperIsThePictureUnlessSetAndIsKeptSane) {
    // Without paper of its own a picture is as large as it shows, at its
    // resolution (an empty one still one unit).
    EXPECT_EQ(Picture(800, 600, 96).Page(), (PageFrame{0, 0, 800, 600, 96}));
    EXPECT_EQ(Picture(0, 0, 300).Page(), (PageFrame{0, 0, 1, 1, 300}));

    struct Case {
        PageFrame set, kept;
    } cases[] = {
        // A printed sheet on A4 with 10 mm margins.
        {{-118, -118, 3508, 2480, 300}, {-118, -118, 3508, 2480, 300}},
        // A size below 1 is the picture's; a resolution outside 1 .. kMaxDpi
        // the picture's own, on both sides of the bounds.
        {{0, 0, 0, -5, 300}, {0, 0, 3272, 2244, 300}},
        {{0, 0, 1, 1, 1}, {0, 0, 1, 1, 1}},
        {{0, 0, 1, 1, 0}, {0, 0, 1, 1, 96}},
        {{0, 0, 1, 1, kMaxDpi}, {0, 0, 1, 1, kMaxDpi}},
        {{0, 0, 1, 1, kMaxDpi + 1}, {0, 0, 1, 1, 96}},
        // Corners and sizes stay within the device range.
        {{-(1 << 30), 1 << 30, 1 << 30, 1 << 30, 300},
         {-kMaxDeviceCoord, kMaxDeviceCoord, kMaxDeviceCoord, kMaxDeviceCoord, 300}},
    };
    for (const auto& c : cases) {
        // A size and dpi unlike those of the frames being set, so a fallback to the picture's
        // values can be told from a value that was kept.
        Picture p(3272, 2244, 96);
        p.SetPage(c.set);
        EXPECT_EQ(p.Page(), c.kept) << c.set.width << " " << c.set.unitsPerInch;
        // The text keeps its own resolution.
        EXPECT_EQ(p.Dpi(), 96);
    }
}
