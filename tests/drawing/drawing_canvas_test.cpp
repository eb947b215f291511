// The footing drawing's canvas back end: the description in millimetres,
// Y up, painted in device units, y down, at a given scale.
#include "drawing/drawing_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "drawing/footing_drawing.h"

namespace fundo {
namespace {

Entity Make(Layer layer, Shape shape) { return Entity{layer, View::Plan, std::move(shape)}; }

// One of each shape on a 1000 x 500 mm box; the widened polyline reaches
// 10 mm past it, so the model's corner (0, 500) lies at the margin plus 1.
Drawing Sample() {
    Drawing d;
    d.entities.push_back(Make(Layer::Dimensions, LineShape{{0, 0}, {1000, 500}}));
    d.entities.push_back(Make(Layer::Outline, PolylineShape{{{0, 0}, {1000, 0}, {1000, 500}}, true, 20}));
    d.entities.push_back(Make(Layer::Dowels, CircleShape{{500, 250}, 100}));
    d.entities.push_back(Make(Layer::Bars, DotShape{{200, 100}, 50}));
    d.entities.push_back(Make(Layer::Text, TextShape{{500, 250}, 100, "AB", 0, HAlign::Centre, VAlign::Middle}));
    d.entities.push_back(Make(Layer::Text, TextShape{{900, 100}, 100, "AB", 90, HAlign::Centre, VAlign::Bottom}));
    return d;
}

TEST(DrawingCanvas, EachEntityIsOneCallInItsLayersColourAtTheScale) {
    const FixedTextMetrics metrics;
    const Picture pic = RecordDrawing(Sample(), {0.1, 10}, metrics);
    // 1020 x 520 mm at 0.1 units per mm, 10 units of margin each side.
    EXPECT_EQ(pic.Width(), 122);
    EXPECT_EQ(pic.Height(), 72);
    // x = 10 + (x + 10) / 10, y = 10 + (510 - y) / 10. The text is Tahoma
    // 8 (10 units high at 96 dpi): 11 px, "AB" 12 wide and 13 high, its
    // cell centred on (61, 36); the turned one has its cell's top-left
    // corner h left of the anchor (101, 51) and w / 2 below it.
    const std::vector<std::string> expected = {
        "fill 0,0 122,72 rgb255,255,255",
        "pen 0,160,0 w1",
        "line 11,61 111,11",
        "pen 0,0,0 w2",
        "polyline 11,61 111,61 111,11 11,61",
        "pen 255,0,255 w1",
        "brush hollow",
        "ellipse 51,26 72,47",
        "pen 255,0,0 w1",
        "brush 255,0,0",
        "ellipse 26,46 37,57",
        "font Tahoma 8pt b0 u0 esc0 rgb0,127,255",
        "text 55,30 \"AB\" Tahoma 8pt b0 u0 esc0 rgb0,127,255",
        "font Tahoma 8pt b0 u0 esc900 rgb0,127,255",
        "text 88,57 \"AB\" Tahoma 8pt b0 u0 esc900 rgb0,127,255",
    };
    EXPECT_EQ(pic.Listing(), expected);
}

TEST(DrawingCanvas, AFootingDrawingStaysOnItsPictureWithItsSchedule) {
    FootingDrawingInput in;
    in.BXM = 2000;
    in.AYM = 1600;
    in.HZM = 600;
    in.H1M = 400;
    in.depth = 1500;
    in.BXC = 300;
    in.AYC = 400;
    in.dowels = true;
    in.dowelDiameter = 16;
    in.dowelCount = 8;
    in.tieDiameter = 8;
    in.tieSpacing = 200;
    in.alongAYM = {"12", 12, 12};
    in.alongBXM = {"14", 14, 11};
    const Drawing d = BuildFootingDrawing(in);
    const FixedTextMetrics metrics;
    const Picture pic = RecordDrawing(d, {0.25, 20}, metrics);

    std::size_t calls = 0;
    std::vector<std::string> texts;
    auto inside = [&](DrawPoint p) { return p.x >= 0 && p.y >= 0 && p.x <= pic.Width() && p.y <= pic.Height(); };
    for (const PictureRecord& r : pic.Records()) {
        if (const auto* l = std::get_if<record::Line>(&r)) {
            ++calls;
            EXPECT_TRUE(inside(l->a) && inside(l->b));
        } else if (const auto* p = std::get_if<record::Polyline>(&r)) {
            ++calls;
            for (const DrawPoint& q : p->points) EXPECT_TRUE(inside(q));
        } else if (const auto* e = std::get_if<record::Ellipse>(&r)) {
            ++calls;
            EXPECT_TRUE(inside(e->topLeft) && inside(e->bottomRight));
        } else if (const auto* t = std::get_if<record::Text>(&r)) {
            ++calls;
            texts.push_back(t->utf8);
        }
    }
    EXPECT_EQ(calls, d.entities.size());
    ASSERT_EQ(d.schedule.size(), 4u);
    for (const RebarScheduleRow& row : d.schedule) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), row.weightText()), texts.end()) << row.mark;
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), kScheduleTitle), texts.end());
}

TEST(DrawingCanvas, NoScaleOrAnEmptyDrawingPaintsOnlyTheMargins) {
    const FixedTextMetrics metrics;
    const Picture none = RecordDrawing(Drawing{}, {0.1, 10}, metrics);
    EXPECT_EQ(none.Width(), 20);
    EXPECT_EQ(none.Height(), 20);
    for (const double bad : {0.0, -1.0, std::nan("")}) {
        const Picture flat = RecordDrawing(Sample(), {bad, 10}, metrics);
        EXPECT_EQ(flat.Width(), 20) << bad;
        EXPECT_EQ(flat.Height(), 20) << bad;
    }
}

}  // namespace
}  // namespace fundo
