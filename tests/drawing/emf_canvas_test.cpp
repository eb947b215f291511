/*
 * Draws known shapes and texts through the EMF writer, then parses the resulting bytes with a
 * separate test reader and compares both sides. Input arrives either directly as calls on
 * EmfCanvas or as a recorded Picture passed to PictureAsEmf. EmfFile exposes the raw records and
 * header fields, and its Play turns the records into a list of draws, each with the pen, brush and
 * font in force. A canvas must be finished before its bytes are read, since they are empty until
 * then. FixedTextMetrics supplies the text sizes, so the expected numbers do not depend on
 * installed fonts. The last tests cover writing the bytes to disk.
 */
#include "drawing/emf_canvas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "drawing/stress_diagram.h"
#include "model/file_io.h"
#include "tests/common/scratch_dir.h"
#include "tests/drawing/emf_reader.h"
#include "tests/drawing/picture_probe.h"
#include "tests/drawing/stress_fixture.h"

using namespace fundo;
using fundo::testing::ColorRef;
using fundo::testing::EmfDraw;
using fundo::testing::EmfFile;
using fundo::testing::EmfRect;
namespace emr = fundo::testing::emr;

namespace {

// The layout is fixed at 800 x 600 and the metrics are fixed too, so repeated calls can be
// compared with one another, as the file tests do.
Picture StressPicture() {
    const FixedTextMetrics metrics;
    return RecordStressDiagram(fundo::testing::StressProblem(), StressLayoutFor(800, 600), metrics);
}

// Builds the expected text independently of the canvas. A code point from 0x10000 up is split into
// a surrogate pair: U+1D400 less 0x10000 is 0xD400, whose upper bits (0x35) give 0xD835 and whose
// lower ten bits (0) give 0xDC00.
std::u16string Utf16(std::string_view utf8) {
    std::u16string s;
    for (const char32_t c : DecodeUtf8(utf8)) {
        if (c >= 0x10000) {
            s.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            s.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            s.push_back(static_cast<char16_t>(c));
        }
    }
    return s;
}

uint32_t ColorOf(Rgb c) { return ColorRef(c.r, c.g, c.b); }

// Uses EXPECT rather than ASSERT because the ASSERT macros return void and cannot stand in a
// function with a result. A playback error therefore fails the test but the draws are still
// returned for the caller's own checks.
std::vector<EmfDraw> PlayClean(const EmfFile& f) {
    std::vector<std::string> errors;
    auto draws = f.Play(errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
    return draws;
}

}  // namespace

// Checks the skeleton of the file: one header first, one end record last, and totals in the header
// that agree with the real byte and record counts. The size assertion comes first because front()
// and back() need at least one record.
TEST(EmfCanvas, RecordsFollowEachOtherFromHeaderToEndOfFile) {
    const std::string bytes = PictureAsEmf(StressPicture(), FixedTextMetrics());
    const EmfFile f(bytes);
    ASSERT_TRUE(f.wellFormed()) << f.error();
    const auto& recs = f.records();
    ASSERT_GE(recs.size(), 3u);
    EXPECT_EQ(recs.front().type, emr::kHeader);
    EXPECT_EQ(recs.back().type, emr::kEof);
    // Starts after the header and stops before the last record, so a second header or an early end
    // of file in between is caught.
    for (std::size_t i = 1; i + 1 < recs.size(); ++i) {
        EXPECT_NE(recs[i].type, emr::kHeader);
        EXPECT_NE(recs[i].type, emr::kEof);
    }
    EXPECT_EQ(f.signature(), 0x464D4520u);
    EXPECT_EQ(f.totalBytes(), bytes.size());
    EXPECT_EQ(f.totalRecords(), recs.size());
    // The end of file repeats its own size as its last field.
    EXPECT_EQ(recs.back().size, 20u);
    // Four 32-bit fields come before the repeated size, which puts it at byte 16 of the 20.
    EXPECT_EQ(f.U32(recs.back().offset + 16), 20u);
    // Transparent text background, top-left reference points.
    bool bkMode = false, align = false;
    for (const auto& r : recs) {
        // The mode follows the 4-byte type and the 4-byte size, hence offset 8. Both flags keep
        // the result of the last matching record, so a later change to another mode would fail the
        // test as well as a missing record.
        if (r.type == emr::kSetBkMode) bkMode = f.U32(r.offset + 8) == 1;
        if (r.type == emr::kSetTextAlign) align = f.U32(r.offset + 8) == 0;
    }
    EXPECT_TRUE(bkMode);
    EXPECT_TRUE(align);
}

// With no drawing at all the header and the end record must still be there, and the device is one
// unit each way rather than zero.
TEST(EmfCanvas, AnEmptyPictureStillMakesAWholeFile) {
    const EmfFile f(PictureAsEmf(Picture(), FixedTextMetrics()));
    ASSERT_TRUE(f.wellFormed()) << f.error();
    EXPECT_EQ(f.records().back().type, emr::kEof);
    EXPECT_EQ(f.device(), (std::pair<int, int>{1, 1}));
    EXPECT_EQ(f.bounds().right, -1);  // nothing drawn
    std::vector<std::string> errors;
    EXPECT_TRUE(f.Play(errors).empty());
    EXPECT_TRUE(errors.empty());
}

TEST(EmfCanvas, HeaderGivesTheDeviceTheFrameAndTheBoundsOfWhatWasDrawn) {
    // The paper of the last case: 118 units of margin on each side leave 3508 - 236 = 3272 by 2480
    // - 236 = 2244 for the picture, which are that case's w and h.
    constexpr PageFrame kMargined{-118, -118, 3508, 2480, 300};
    struct Case {
        int w, h, dpi;
        // In hundredths of a millimetre with inclusive right and bottom edges. 800 px at 96 dpi is
        // 800 * 2540 / 96 = 21166.67, rounded to 21167, less one gives 21166. With a page, the
        // page's corner, size and units per inch are used instead: -118 * 2540 / 300 gives -999.
        EmfRect frame;
        // The size of the picture itself, not of the paper. With margins the 3272 units at 300 per
        // inch make 277.029 mm, while the frame still spans the whole sheet.
        std::pair<int, int> mm, um;
        std::optional<PageFrame> page;  // none: the picture is its own paper
    } cases[] = {
        // 800 px at 96 dpi = 211.667 mm.
        {800, 600, 96, {0, 0, 21166, 15874}, {212, 159}, {211667, 158750}, std::nullopt},
        {1024, 768, 96, {0, 0, 27092, 20319}, {271, 203}, {270933, 203200}, std::nullopt},
        {7016, 4961, 600, {0, 0, 29700, 21001}, {297, 210}, {297011, 210016}, std::nullopt},
        // A printed sheet: text measured at 96 dpi on a page of 300 units per
        // inch; the millimetres are the page's. On A4 without margins ...
        {3508, 2480, 96, {0, 0, 29700, 20996}, {297, 210}, {297011, 209973}, PageFrame{0, 0, 3508, 2480, 300}},
        // ... and with 10 mm margins: the frame is the whole paper, its
        // corner 118 units (9.99 mm) above and left of the picture's.
        {3272, 2244, 96, {-999, -999, 28701, 19997}, {277, 190}, {277029, 189992}, kMargined},
    };
    for (const auto& c : cases) {
        const FixedTextMetrics metrics;
        RecordingCanvas rc(metrics, c.w, c.h, c.dpi);
        // Covers the whole picture, so the bounds must come out as 0 .. w - 1 and 0 .. h - 1. The
        // thick line below lies well inside and must not widen them.
        rc.FillRect({0, 0}, {c.w, c.h}, kWhite);
        rc.SetPen(PenStyle{kBlack, 5});
        rc.Line({10, 10}, {20, 10});
        Picture picture = rc.picture();
        // Without a page the picture's own size and dpi decide the frame, which is what the first
        // three cases check.
        if (c.page) {
            picture.SetPage(*c.page);
        }
        const EmfFile f(PictureAsEmf(picture, metrics));
        ASSERT_TRUE(f.wellFormed());
        const EmfRect fr = f.frame();
        EXPECT_EQ(fr.left, c.frame.left);
        EXPECT_EQ(fr.top, c.frame.top);
        EXPECT_EQ(fr.right, c.frame.right) << c.w;
        EXPECT_EQ(fr.bottom, c.frame.bottom) << c.h;
        EXPECT_EQ(f.device(), (std::pair<int, int>{c.w, c.h}));
        EXPECT_EQ(f.millimetres(), c.mm);
        EXPECT_EQ(f.micrometres(), c.um);
        const EmfRect b = f.bounds();
        EXPECT_EQ(b.left, 0);
        EXPECT_EQ(b.top, 0);
        EXPECT_EQ(b.right, c.w - 1);
        EXPECT_EQ(b.bottom, c.h - 1);
    }
}

// Bounds are inclusive device units, and nothing drawn is written as right and bottom of -1. Each
// case draws on a fresh canvas, because the bounds grow with everything drawn on it.
TEST(EmfCanvas, BoundsFollowTheDrawingIncludingPenWidthAndTextBoxes) {
    const FixedTextMetrics metrics;
    struct Case {
        const char* name;
        void (*draw)(Canvas&);
        EmfRect bounds;
    } cases[] = {
        {"nothing", [](Canvas&) {}, {0, 0, -1, -1}},
        {"thin line",
         [](Canvas& c) {
             // The default thin pen still adds one unit on every side: 10 - 1 = 9 and 30 + 1 = 31.
             c.Line({10, 20}, {30, 40});
         },
         {9, 19, 31, 41}},
        {"pen 5",
         [](Canvas& c) {
             // A pen of 5 reaches three units out: 10 - 3 = 7 on the left and 20 + 3 = 23 at the
             // bottom, also beyond the ends of the line.
             c.SetPen(PenStyle{kBlack, 5});
             c.Line({10, 20}, {30, 20});
         },
         {7, 17, 33, 23}},
        // Tahoma 10 at 96 dpi: "MM" is 22 wide, 16 high.
        {"text",
         [](Canvas& c) {
             c.SetFont(FontStyle{"Tahoma", 10, false, false, 0, kBlack});
             c.Text({100, 50}, "MM");
         },
         {100, 50, 122, 66}},
        // Turned a quarter to the left: it reads upwards from its corner.
        {"turned text",
         [](Canvas& c) {
             // The escapement is in tenths of a degree, so 900 is a quarter turn. The 22 units of
             // width now run upwards, 50 - 22 = 28, and the 16 of height run to the right, 100 +
             // 16 = 116.
             c.SetFont(FontStyle{"Tahoma", 10, false, false, 900, kBlack});
             c.Text({100, 50}, "MM");
         },
         {100, 28, 116, 50}},
        {"fill",
         [](Canvas& c) {
             // The lower right corner of a fill is exclusive, so the last unit covered is 14, 15
             // and not 15, 16.
             c.FillRect({5, 6}, {15, 16}, kWhite);
         },
         {5, 6, 14, 15}},
    };
    for (const auto& c : cases) {
        EmfCanvas canvas(metrics, 200, 100);
        c.draw(canvas);
        // Must come before Bytes(), which returns nothing until the canvas is finished.
        canvas.Finish();
        const EmfFile f(canvas.Bytes());
        const EmfRect b = f.bounds();
        EXPECT_EQ(b.left, c.bounds.left) << c.name;
        EXPECT_EQ(b.top, c.bounds.top) << c.name;
        EXPECT_EQ(b.right, c.bounds.right) << c.name;
        EXPECT_EQ(b.bottom, c.bounds.bottom) << c.name;
    }
}

// Every line, curve, mark and text of the stress diagram reaches the file
// with the pen or font the picture drew it with.
TEST(EmfCanvas, EachDrawingRecordCarriesThePictureState) {
    const Picture picture = StressPicture();
    const FixedTextMetrics metrics;
    const EmfFile f(PictureAsEmf(picture, metrics));
    ASSERT_TRUE(f.wellFormed());
    const std::vector<EmfDraw> draws = PlayClean(f);

    // These follow the state records of the picture as the loop meets them. A drawing record that
    // comes before any pen, brush or font record is compared with the default-constructed styles.
    PenStyle pen;
    BrushStyle brush;
    FontStyle font;
    // Index of the next draw expected from the file. Each handled drawing record takes exactly
    // one, so the order is checked along with the contents.
    std::size_t k = 0;
    for (const PictureRecord& r : picture.Records()) {
        if (const auto* p = std::get_if<record::Pen>(&r)) pen = p->pen;
        if (const auto* b = std::get_if<record::Brush>(&r)) brush = b->brush;
        if (const auto* fo = std::get_if<record::Font>(&r)) font = fo->font;
        // Rectangle and Ellipse records have no branch in this loop. If the stress diagram came to
        // use them, they would need one, or k would no longer match the draws.
        const bool stroke = std::holds_alternative<record::Line>(r) || std::holds_alternative<record::Polyline>(r) ||
                            std::holds_alternative<record::Polygon>(r);
        if (stroke) {
            ASSERT_LT(k, draws.size());
            const EmfDraw& d = draws[k++];
            ASSERT_TRUE(d.pen.has_value());
            EXPECT_EQ(d.pen->color, ColorOf(pen.color));
            EXPECT_EQ(d.pen->width, pen.width);
            // Wider than 1: a geometric extended pen, or readers draw it thin.
            EXPECT_EQ(d.pen->type, pen.width > 1 ? emr::kExtCreatePen : emr::kCreatePen);
            EXPECT_EQ(d.pen->geometric, pen.width > 1);
            std::vector<std::pair<int, int>> expected;
            if (const auto* l = std::get_if<record::Line>(&r)) {
                expected = {{l->a.x, l->a.y}, {l->b.x, l->b.y}};
            } else {
                const auto& pts = std::holds_alternative<record::Polyline>(r) ? std::get<record::Polyline>(r).points
                                                                              : std::get<record::Polygon>(r).points;
                for (const auto& pt : pts)
                    expected.emplace_back(pt.x, pt.y);
            }
            EXPECT_EQ(d.points, expected);
            if (std::holds_alternative<record::Polygon>(r)) {
                EXPECT_EQ(d.type, emr::kPolygon);
                ASSERT_TRUE(d.brush.has_value());
                EXPECT_EQ(d.brush->color, ColorOf(brush.color));
                EXPECT_FALSE(d.brush->hollow);
            } else {
                EXPECT_EQ(d.type, emr::kPolyline);
            }
        } else if (const auto* t = std::get_if<record::Text>(&r)) {
            ASSERT_LT(k, draws.size());
            const EmfDraw& d = draws[k++];
            EXPECT_EQ(d.type, emr::kExtTextOutW);
            EXPECT_EQ(d.reference, (std::pair<int, int>{t->topLeft.x, t->topLeft.y}));
            EXPECT_EQ(d.text, Utf16(t->utf8));
            // One advance per character, measured with the picture's metrics.
            const std::vector<int> advances = metrics.Advances(font, 96, t->utf8);
            // Holds one advance per character only while the diagram's texts stay below U+10000; a
            // character beyond that takes two UTF-16 units. The size is asserted before the loop
            // so that d.dx[i] stays in range.
            ASSERT_EQ(d.dx.size(), advances.size()) << t->utf8;
            for (std::size_t i = 0; i < advances.size(); ++i)
                EXPECT_EQ(d.dx[i], static_cast<uint32_t>(advances[i]));
            ASSERT_TRUE(d.font.has_value());
            EXPECT_EQ(d.font->face, u"Tahoma");
            // A negative height in a Windows font asks for the character height without the
            // internal leading, which is what the point size means; a positive one would give
            // smaller letters.
            EXPECT_EQ(d.font->height, -FontPixelSize(font, 96));
            EXPECT_EQ(d.font->escapement, font.escapement);
            EXPECT_EQ(d.font->underline, font.underline);
            EXPECT_EQ(d.font->weight, font.bold ? 700 : 400);
            EXPECT_EQ(d.textColor, ColorOf(font.color));
        } else if (const auto* fr = std::get_if<record::FillRect>(&r)) {
            ASSERT_LT(k, draws.size());
            const EmfDraw& d = draws[k++];
            EXPECT_EQ(d.type, emr::kRectangle);
            EXPECT_FALSE(d.pen.has_value());  // the stock null pen
            ASSERT_TRUE(d.brush.has_value());
            EXPECT_EQ(d.brush->color, ColorOf(fr->color));
            // Without a pen GDI leaves out the last row and column of the box.
            EXPECT_EQ(d.points, (std::vector<std::pair<int, int>>{{fr->topLeft.x, fr->topLeft.y},
                                                                  {fr->bottomRight.x + 1, fr->bottomRight.y + 1}}));
        }
    }
    // Catches draws in the file that no picture record accounts for.
    EXPECT_EQ(k, draws.size());
}

TEST(EmfCanvas, VietnameseAndAstralTextIsWrittenAsUtf16WithAnAdvancePerUnit) {
    const FixedTextMetrics metrics;
    struct Case {
        const char* utf8;
        std::u16string utf16;
    } cases[] = {
        {"Biểu đồ ứng suất bản thân", u"Biểu đồ ứng suất bản thân"},
        {"Công ty Kora - Veldra  ------  ", u"Công ty Kora - Veldra  ------  "},
        {"\xF0\x9D\x90\x80x", u"\U0001D400x"},  // two units for the first character
        {"\xFFx", u"\uFFFDx"},
    };
    for (const auto& c : cases) {
        EmfCanvas canvas(metrics, 400, 100);
        canvas.Text({5, 6}, c.utf8);
        canvas.Finish();
        const EmfFile f(canvas.Bytes());
        const auto draws = PlayClean(f);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].text, c.utf16);
        const std::vector<int> advances = metrics.Advances(canvas.Font(), 96, c.utf8);
        // Counted in UTF-16 units, not characters: the mathematical A followed by x has two
        // characters but needs three advances.
        ASSERT_EQ(draws[0].dx.size(), c.utf16.size());
        long long sum = 0;
        for (const uint32_t a : draws[0].dx)
            sum += a;
        // The advances must add up to the measured width, and the check after this one puts the
        // first character's whole advance on its first unit. Together they keep a surrogate pair
        // from being counted twice.
        EXPECT_EQ(sum, metrics.Width(canvas.Font(), 96, c.utf8));
        EXPECT_EQ(draws[0].dx.front(), static_cast<uint32_t>(advances.front()));
    }
}

// A fill is written with a null pen and its own brush, which replace the selected objects in the
// file. The second polygon only comes out right if the canvas selects the figure's pen and brush
// again, although the caller sets neither.
TEST(EmfCanvas, AFillInTheMiddleKeepsThePenAndBrushOfTheFigure) {
    const FixedTextMetrics metrics;
    EmfCanvas canvas(metrics, 100, 100);
    canvas.SetPen(PenStyle{{0, 0, 255}, 3});
    canvas.SetBrush(BrushStyle{{0, 255, 0}, false});
    const DrawPoint tri[] = {{1, 1}, {9, 1}, {5, 5}};
    canvas.Polygon(tri);
    canvas.FillRect({0, 0}, {50, 50}, kWhite);
    canvas.Polygon(tri);
    canvas.Finish();
    const auto draws = PlayClean(EmfFile(canvas.Bytes()));
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_FALSE(draws[1].pen.has_value());
    EXPECT_EQ(draws[1].brush->color, ColorRef(255, 255, 255));
    for (const std::size_t i : {0u, 2u}) {
        ASSERT_TRUE(draws[i].pen.has_value()) << i;
        EXPECT_EQ(draws[i].pen->width, 3) << i;
        EXPECT_EQ(draws[i].pen->color, ColorRef(0, 0, 255)) << i;
        ASSERT_TRUE(draws[i].brush.has_value()) << i;
        EXPECT_EQ(draws[i].brush->color, ColorRef(0, 255, 0)) << i;
    }
}

// A polyline or polygon needs at least two points, and a fill needs a positive width. The two
// fills here are zero wide (10 to 10) and reversed (10 to 5).
TEST(EmfCanvas, EmptyTextAndShortShapesWriteNothing) {
    const FixedTextMetrics metrics;
    EmfCanvas canvas(metrics, 100, 100);
    canvas.Text({1, 1}, "");
    const DrawPoint one[] = {{1, 1}};
    canvas.Polyline(one);
    canvas.Polygon(one);
    canvas.Polyline({});
    canvas.FillRect({10, 10}, {10, 20}, kBlack);
    canvas.FillRect({10, 10}, {5, 20}, kBlack);
    canvas.Finish();
    const EmfFile f(canvas.Bytes());
    EXPECT_TRUE(PlayClean(f).empty());
}

TEST(EmfCanvas, ObjectsAreReusedWhileUnchangedAndDeletedWhenReplaced) {
    const FixedTextMetrics metrics;
    EmfCanvas canvas(metrics, 100, 100);
    // Many changes of every object: the table never grows beyond a few
    // handles and nothing stays alive at the end.
    for (int i = 0; i < 3000; ++i) {
        // The colour changes on each round, so no pen can be reused from the round before. Widths
        // run from 1 to 4 and thus go through both kinds of pen record, the plain and the extended
        // one.
        canvas.SetPen(PenStyle{{i % 256, 0, 0}, 1 + i % 4});
        canvas.SetBrush(BrushStyle{{0, i % 256, 0}, i % 3 == 0});
        canvas.SetFont(FontStyle{"Tahoma", 8 + i % 5, i % 2 == 0, false, 0, {0, 0, i % 256}});
        canvas.Line({0, i % 100}, {99, i % 100});
        const DrawPoint tri[] = {{1, 1}, {5, 1}, {3, 4}};
        canvas.Polygon(tri);
        canvas.Text({1, 1}, "x");
        canvas.FillRect({0, 0}, {3, 3}, kWhite);
    }
    canvas.Finish();
    const EmfFile f(canvas.Bytes());
    ASSERT_TRUE(f.wellFormed());
    PlayClean(f);
    // The limit does not depend on the number of rounds. If replaced objects kept their handles,
    // 3000 rounds would need thousands.
    EXPECT_LE(f.handles(), 6);

    // The same pen set again makes no new object.
    EmfCanvas same(metrics, 100, 100);
    // Width 3 makes this an extended pen, the record type counted below. Without reuse the count
    // would be ten.
    for (int i = 0; i < 10; ++i) {
        same.SetPen(PenStyle{kBlack, 3});
        same.Line({0, 0}, {1, 1});
    }
    same.Finish();
    const EmfFile g(same.Bytes());
    int pens = 0;
    for (const auto& r : g.records())
        pens += r.type == emr::kExtCreatePen ? 1 : 0;
    EXPECT_EQ(pens, 1);
}

TEST(EmfCanvas, NothingIsDrawnAfterFinish) {
    const FixedTextMetrics metrics;
    EmfCanvas canvas(metrics, 100, 100);
    EXPECT_TRUE(canvas.Bytes().empty());
    canvas.Line({0, 0}, {5, 5});
    canvas.Finish();
    // A copy, so that the comparison at the end sees the bytes as they were before the late calls.
    // Those calls and the second Finish must add nothing, not even another end record.
    const std::string bytes = canvas.Bytes();
    canvas.Line({0, 0}, {50, 50});
    canvas.Text({1, 1}, "late");
    canvas.Finish();
    EXPECT_TRUE(canvas.Finished());
    EXPECT_EQ(canvas.Bytes(), bytes);
}

// The content does not follow the extension: a name ending in WMF still receives exactly the bytes
// of PictureAsEmf.
TEST(WritePictureAsEmf, WritesTheMetafileAndReplacesAnOlderFile) {
    fundo::testing::ScratchDir dir;
    const Picture picture = StressPicture();
    const FixedTextMetrics metrics;
    const std::string path = dir.File("Baitoan1.WMF");
    WriteFileAtomically(path, "old content");
    WritePictureAsEmf(picture, metrics, path);
    EXPECT_EQ(ReadWholeFile(path), PictureAsEmf(picture, metrics));
    // The single name also shows that no temporary file was left beside the target.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"Baitoan1.WMF"});
}

TEST(WritePictureAsEmf, AFailedWriteThrowsAndLeavesNoFile) {
    fundo::testing::ScratchDir dir;
    const Picture picture = StressPicture();
    const FixedTextMetrics metrics;
    // A missing folder.
    EXPECT_THROW(WritePictureAsEmf(picture, metrics, dir.File("missing/x.WMF")), FileError);
    EXPECT_TRUE(dir.Names().empty());
    // A name taken by a folder: the renaming fails after the temporary file
    // was written, which must not stay behind.
    std::filesystem::create_directory(dir.File("taken.WMF"));
    EXPECT_THROW(WritePictureAsEmf(picture, metrics, dir.File("taken.WMF")), FileError);
    // The folder that held the name must survive the failed replacement, and it must be the only
    // entry left.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"taken.WMF"});
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("taken.WMF")));
}
