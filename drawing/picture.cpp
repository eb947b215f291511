/*
 * Stores a drawing as an ordered list of records and gives it back either as calls on another
 * canvas or as lines of text. RecordingCanvas is the writing end: each drawing call appends one
 * record, and a change of pen, brush or font arrives through its Changed hook and becomes a record
 * of its own. Shape records carry no style, so their look depends on the style records before them
 * and the order must be kept. The size and resolution are settled when the picture is constructed,
 * because text is measured at that resolution while recording.
 */
#include "drawing/picture.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>

namespace fundo {

namespace {

// Joins several lambdas into one visitor for std::visit, which picks the overload by record type.
// A record type added to PictureRecord without a lambda in both visitors below fails to compile.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

std::string Num(int v) { return std::to_string(v); }

std::string Point(DrawPoint p) { return Num(p.x) + "," + Num(p.y); }

std::string Color(Rgb c) { return Num(c.r) + "," + Num(c.g) + "," + Num(c.b); }

// Puts a space before each point, so the result is appended straight to the shape's word; an empty
// list adds nothing.
std::string Points(const std::vector<DrawPoint>& points) {
    std::string s;
    for (const DrawPoint& p : points) {
        s += ' ';
        s += Point(p);
    }
    return s;
}

std::string FontText(const FontStyle& f) {
    return f.family + " " + Num(f.pointSize) + "pt b" + Num(f.bold ? 1 : 0) + " u" + Num(f.underline ? 1 : 0) + " esc" +
           Num(f.escapement) + " rgb" + Color(f.color);
}

// Escaping line breaks and other control characters keeps a text record on a single line of the
// listing.
std::string Quoted(std::string_view text) {
    std::string q = "\"";
    for (const char ch : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the test for
        // control characters; as unsigned they are copied through unchanged.
        const auto c = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            q += '\\';
            q += ch;
        } else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(c));
            q += buf;
        } else {
            q += ch;
        }
    }
    q += '"';
    return q;
}

}  // namespace

// A resolution too high is cut to kMaxDpi, while one below 1 falls back to 96: 12000 becomes 9600,
// 0 becomes 96.
Picture::Picture(int width, int height, int dpi)
    : width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height), dpi_(dpi < 1 ? 96 : std::min(dpi, kMaxDpi)) {}

PageFrame Picture::Page() const {
    if (pageSet_) {
        return page_;
    }
    // At least 1 by 1, so even a default picture of size 0 yields a sheet with a positive size.
    return PageFrame{0, 0, std::max(width_, 1), std::max(height_, 1), dpi_};
}

void Picture::SetPage(const PageFrame& page) {
    page_ = page;
    page_.left = std::clamp(page.left, -kMaxDeviceCoord, kMaxDeviceCoord);
    page_.top = std::clamp(page.top, -kMaxDeviceCoord, kMaxDeviceCoord);
    page_.width = page.width >= 1 ? std::min(page.width, kMaxDeviceCoord) : std::max(width_, 1);
    page_.height = page.height >= 1 ? std::min(page.height, kMaxDeviceCoord) : std::max(height_, 1);
    // Unlike the constructor, a value above kMaxDpi is not cut to the limit: 12000 on a 96 dpi
    // picture gives 96.
    page_.unitsPerInch = page.unitsPerInch >= 1 && page.unitsPerInch <= kMaxDpi ? page.unitsPerInch : dpi_;
    pageSet_ = true;
}

// Coordinates go out unscaled, and the target's styles are not reset first: a shape recorded
// before any style record is drawn with whatever the target has set.
void Picture::Replay(Canvas& canvas) const {
    for (const PictureRecord& r : records_) {
        std::visit(Overloaded{
                       [&](const record::Pen& x) { canvas.SetPen(x.pen); },
                       [&](const record::Brush& x) { canvas.SetBrush(x.brush); },
                       [&](const record::Font& x) { canvas.SetFont(x.font); },
                       [&](const record::Line& x) { canvas.Line(x.a, x.b); },
                       [&](const record::Polyline& x) { canvas.Polyline(x.points); },
                       [&](const record::Polygon& x) { canvas.Polygon(x.points); },
                       [&](const record::Rectangle& x) { canvas.Rectangle(x.topLeft, x.bottomRight); },
                       [&](const record::Ellipse& x) { canvas.Ellipse(x.topLeft, x.bottomRight); },
                       [&](const record::Text& x) { canvas.Text(x.topLeft, x.utf8); },
                       [&](const record::FillRect& x) { canvas.FillRect(x.topLeft, x.bottomRight, x.color); },
                   },
                   r);
    }
}

std::vector<std::string> Picture::Listing() const {
    std::vector<std::string> lines;
    lines.reserve(records_.size());
    FontStyle font;  // the state a fresh canvas starts with
    for (const PictureRecord& r : records_) {
        lines.push_back(std::visit(
            Overloaded{
                [&](const record::Pen& x) { return "pen " + Color(x.pen.color) + " w" + Num(x.pen.width); },
                [&](const record::Brush& x) {
                    return x.brush.hollow ? std::string("brush hollow") : "brush " + Color(x.brush.color);
                },
                [&](const record::Font& x) {
                    // Remembered for the text records that follow, which hold no font themselves;
                    // this is why the records must be visited from first to last.
                    font = x.font;
                    return "font " + FontText(x.font);
                },
                [&](const record::Line& x) { return "line " + Point(x.a) + " " + Point(x.b); },
                [&](const record::Polyline& x) { return "polyline" + Points(x.points); },
                [&](const record::Polygon& x) { return "polygon" + Points(x.points); },
                [&](const record::Rectangle& x) { return "rect " + Point(x.topLeft) + " " + Point(x.bottomRight); },
                [&](const record::Ellipse& x) { return "ellipse " + Point(x.topLeft) + " " + Point(x.bottomRight); },
                [&](const record::Text& x) {
                    return "text " + Point(x.topLeft) + " " + Quoted(x.utf8) + " " + FontText(font);
                },
                [&](const record::FillRect& x) {
                    return "fill " + Point(x.topLeft) + " " + Point(x.bottomRight) + " rgb" + Color(x.color);
                },
            },
            r));
    }
    return lines;
}

// Only a reference to `metrics` is kept, so it must outlive the canvas.
RecordingCanvas::RecordingCanvas(const TextMetrics& metrics, int width, int height, int dpi)
    : metrics_(metrics), picture_(width, height, dpi) {}

Picture RecordingCanvas::TakePicture() {
    Picture taken = std::move(picture_);
    // A fresh picture of the same size and resolution replaces the moved one, so recording and
    // measuring can go on as before.
    picture_ = Picture(taken.Width(), taken.Height(), taken.Dpi());
    return taken;
}

// The hooks take the style back from the base class's getters, so the new style must already be
// stored there when a hook runs.
void RecordingCanvas::PenChanged() { picture_.Add(record::Pen{Pen()}); }
void RecordingCanvas::BrushChanged() { picture_.Add(record::Brush{Brush()}); }
void RecordingCanvas::FontChanged() { picture_.Add(record::Font{Font()}); }

void RecordingCanvas::Line(DrawPoint a, DrawPoint b) { picture_.Add(record::Line{a, b}); }

void RecordingCanvas::Polyline(std::span<const DrawPoint> points) {
    // The points are copied, since a span owns nothing and the caller's buffer may be gone before
    // the picture is replayed.
    picture_.Add(record::Polyline{{points.begin(), points.end()}});
}

void RecordingCanvas::Polygon(std::span<const DrawPoint> points) {
    picture_.Add(record::Polygon{{points.begin(), points.end()}});
}

void RecordingCanvas::Rectangle(DrawPoint topLeft, DrawPoint bottomRight) {
    picture_.Add(record::Rectangle{topLeft, bottomRight});
}

void RecordingCanvas::Ellipse(DrawPoint topLeft, DrawPoint bottomRight) {
    picture_.Add(record::Ellipse{topLeft, bottomRight});
}

void RecordingCanvas::Text(DrawPoint topLeft, std::string_view utf8) {
    picture_.Add(record::Text{topLeft, std::string(utf8)});
}

void RecordingCanvas::FillRect(DrawPoint topLeft, DrawPoint bottomRight, Rgb color) {
    picture_.Add(record::FillRect{topLeft, bottomRight, color});
}

// Measures with the current font, so the font must be set before the text is measured, just as
// before it is drawn.
int RecordingCanvas::TextWidth(std::string_view utf8) const { return metrics_.Width(Font(), Dpi(), utf8); }

int RecordingCanvas::TextHeight(std::string_view utf8) const { return metrics_.Height(Font(), Dpi(), utf8); }

}  // namespace fundo
