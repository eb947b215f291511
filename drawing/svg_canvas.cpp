/*
 * Builds an SVG document as one growing string. Shapes are appended inside a group that carries
 * the pen and brush, while texts and filled rectangles carry all their own attributes and can
 * stand inside or outside such a group. All calls share the State object, whose flags decide when
 * a new group starts and whether drawing is still accepted. Finish wraps the collected body in the
 * header and the closing tags, so the page must be set before it and the bytes read after it.
 * PictureAsSvg performs that sequence for a recorded picture.
 */
#include "drawing/svg_canvas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "model/text.h"

namespace fundo {

namespace {

// Numbers without the locale (the desktop sets the user's, which may write
// a decimal comma), to two decimals, no trailing zeros.
std::string Num(double v) {
    if (!std::isfinite(v)) {
        v = 0;
    }
    v = std::round(v * 100.0) / 100.0;
    // Negative zero compares equal to 0, so this catches it: -0.004 rounds to -0 and is written as
    // "0".
    if (v == 0) {
        v = 0;  // no "-0"
    }
    char buf[48];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    std::string s(buf, r.ptr);
    // 10.50 becomes "10.5" and 12.00 becomes "12". Checking for the point first keeps the zeros of
    // a whole number such as 100 from being stripped.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

// A pixel named by the canvas, at its centre.
std::string Centre(int v) { return Num(v + 0.5); }

// Channels outside 0 to 255 are clamped, since each must fill exactly two hex digits: 0, 128, 128
// gives "#008080".
std::string Color(Rgb c) {
    static const char* kHex = "0123456789abcdef";
    std::string s = "#";
    for (const int v : {c.r, c.g, c.b}) {
        const int k = std::clamp(v, 0, 255);
        s += kHex[k / 16];
        s += kHex[k % 16];
    }
    return s;
}

// One character as XML text or attribute content. Tab, line feed and
// carriage return go as references, so that no reader folds them.
void AppendEscaped(std::string& out, char32_t c) {
    switch (c) {
        case U'&': out += "&amp;"; return;
        case U'<': out += "&lt;"; return;
        case U'>': out += "&gt;"; return;
        case U'"': out += "&quot;"; return;
        case U'\'': out += "&apos;"; return;
        case U'\t': out += "&#9;"; return;
        case U'\n': out += "&#10;"; return;
        case U'\r': out += "&#13;"; return;
        default: break;
    }
    // What XML 1.0 cannot hold at all.
    if (c < 0x20 || c == 0xFFFE || c == 0xFFFF || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        c = 0xFFFD;
    }
    AppendUtf8(out, c);
}

std::string Escaped(std::string_view utf8) {
    std::string out;
    for (const char32_t c : DecodeUtf8(utf8)) {
        AppendEscaped(out, c);
    }
    return out;
}

// The families a reader should try: the figure's own font, then the one the
// program draws it with (the desktop pins Tahoma to DejaVu Sans and vnMono to
// Liberation Mono, whose widths are Courier New's), then the generic family.
std::string FamilyList(const std::string& family) {
    // Appended piece by piece: "'" + string trips GCC 12's false -Wrestrict.
    std::string own(1, '\'');
    // Single quotes, because the list is placed inside a double-quoted attribute. Escaping keeps a
    // quote or an ampersand in the name from breaking the markup.
    own += Escaped(family);
    own += '\'';
    if (family == "vnMono") {
        return own + ", 'Liberation Mono', 'Courier New', monospace";
    }
    if (family == "Tahoma") {
        return own + ", 'DejaVu Sans', sans-serif";
    }
    return own + ", sans-serif";
}

std::string Points(std::span<const DrawPoint> points) {
    std::string s;
    for (const DrawPoint& p : points) {
        if (!s.empty()) s += ' ';
        s += Centre(p.x) + "," + Centre(p.y);
    }
    return s;
}

// The pen and brush of the shapes that follow, as the attributes of a group.
std::string GroupStart(const PenStyle& pen, const BrushStyle& brush) {
    const int width = std::max(1, pen.width);
    std::string g = "<g fill=\"";
    g += brush.hollow ? std::string("none") : Color(brush.color);
    g += "\" stroke=\"" + Color(pen.color) + "\" stroke-width=\"" + Num(width) + "\" stroke-linecap=\"";
    // A square cap adds half a width at each end. A one unit line from 10 to 20 runs from 10.5 to
    // 20.5 and so covers pixels 10 to 20 in full.
    g += width > 1 ? "round" : "square";
    g += "\" stroke-linejoin=\"round\">\n";
    return g;
}

}  // namespace

// Everything the drawing calls share. body collects elements until Finish moves them into bytes,
// which stays empty until then.
struct SvgCanvas::State {
    // Held by reference, so the metrics must outlive the canvas.
    const TextMetrics& metrics;
    int width;
    int height;
    int dpi;
    TextAscent ascent;
    std::string body;
    bool groupOpen = false;
    // True at the start, so the first shape opens a group.
    bool styleChanged = true;
    bool finished = false;
    // Empty means that the canvas itself is the page.
    std::optional<PageFrame> page;
    std::string bytes;

    // Sizes below 1 are raised to 1, so the default page has an area to show.
    State(const TextMetrics& m, int w, int h, int d, TextAscent a)
        : metrics(m), width(std::max(1, w)), height(std::max(1, h)), dpi(d), ascent(std::move(a)) {}

    // Shapes go into a group carrying the current pen and brush; a new
    // group begins after either changed. False once the document is done.
    bool BeginShape(const PenStyle& pen, const BrushStyle& brush) {
        if (finished) return false;
        if (styleChanged || !groupOpen) {
            // Groups follow one another and do not nest, so the old one is closed before the next
            // begins.
            if (groupOpen) body += "</g>\n";
            body += GroupStart(pen, brush);
            groupOpen = true;
            styleChanged = false;
        }
        return true;
    }
};

// A dpi below 1 falls back to 96, which also keeps the default page from dividing by 0 in Finish.
SvgCanvas::SvgCanvas(const TextMetrics& metrics, int width, int height, int dpi, TextAscent ascent)
    : state_(std::make_unique<State>(metrics, width, height, dpi < 1 ? 96 : dpi, std::move(ascent))) {}

SvgCanvas::~SvgCanvas() = default;

// Just marks the style as stale. Several changes in a row write nothing until a shape needs them.
void SvgCanvas::PenChanged() { state_->styleChanged = true; }
void SvgCanvas::BrushChanged() { state_->styleChanged = true; }

void SvgCanvas::Line(DrawPoint a, DrawPoint b) {
    State& s = *state_;
    if (!s.BeginShape(Pen(), Brush())) return;
    s.body += "<line x1=\"" + Centre(a.x) + "\" y1=\"" + Centre(a.y) + "\" x2=\"" + Centre(b.x) + "\" y2=\"" +
              Centre(b.y) + "\"/>\n";
}

void SvgCanvas::Polyline(std::span<const DrawPoint> points) {
    // Tested before BeginShape, so a degenerate call does not leave an empty group behind.
    if (points.size() < 2) return;
    State& s = *state_;
    if (!s.BeginShape(Pen(), Brush())) return;
    // SVG would fill even an open polyline with the group's colour, so the fill is switched off
    // here. A polygon keeps it.
    s.body += "<polyline fill=\"none\" points=\"" + Points(points) + "\"/>\n";
}

void SvgCanvas::Polygon(std::span<const DrawPoint> points) {
    if (points.size() < 2) return;
    State& s = *state_;
    if (!s.BeginShape(Pen(), Brush())) return;
    s.body += "<polygon points=\"" + Points(points) + "\"/>\n";
}

namespace {

// The outline's pixels of a shape box [tl, br): first and last, in order.
struct Span {
    int first, last;
};
// The end is exclusive: 10 and 20 give 10 to 19, in either order. Equal values such as 5 and 5
// give 5 to 5, so the size never turns negative.
Span Outline(int a, int b) {
    const int lo = std::min(a, b);
    const int hi = std::max(a, b) - 1;
    return {lo, std::max(lo, hi)};
}

}  // namespace

void SvgCanvas::Rectangle(DrawPoint topLeft, DrawPoint bottomRight) {
    State& s = *state_;
    if (!s.BeginShape(Pen(), Brush())) return;
    const Span x = Outline(topLeft.x, bottomRight.x);
    const Span y = Outline(topLeft.y, bottomRight.y);
    // The width is the distance between the centres of the outer pixels. For 10 to 20 it is 9,
    // from 10.5 to 19.5, and a one unit stroke widens that to the full box.
    s.body += "<rect x=\"" + Centre(x.first) + "\" y=\"" + Centre(y.first) + "\" width=\"" +
              Num(x.last - x.first) + "\" height=\"" + Num(y.last - y.first) + "\"/>\n";
}

void SvgCanvas::Ellipse(DrawPoint topLeft, DrawPoint bottomRight) {
    State& s = *state_;
    if (!s.BeginShape(Pen(), Brush())) return;
    const Span x = Outline(topLeft.x, bottomRight.x);
    const Span y = Outline(topLeft.y, bottomRight.y);
    // The centre lies midway between the outer pixel centres: a box from 10 to 20 gives cx 14.5 +
    // 0.5 = 15 and rx 4.5.
    s.body += "<ellipse cx=\"" + Num((x.first + x.last) / 2.0 + 0.5) + "\" cy=\"" +
              Num((y.first + y.last) / 2.0 + 0.5) + "\" rx=\"" + Num((x.last - x.first) / 2.0) + "\" ry=\"" +
              Num((y.last - y.first) / 2.0) + "\"/>\n";
}

void SvgCanvas::FillRect(DrawPoint topLeft, DrawPoint bottomRight, Rgb color) {
    State& s = *state_;
    if (s.finished) return;
    // Unlike Rectangle, this does not reorder the corners: an empty or reversed box draws nothing.
    if (topLeft.x >= bottomRight.x || topLeft.y >= bottomRight.y) return;
    // No half pixel is added, because a fill ends on pixel edges. Its own fill and stroke
    // attributes override an open group, which therefore stays usable for the next shape.
    s.body += "<rect x=\"" + Num(topLeft.x) + "\" y=\"" + Num(topLeft.y) + "\" width=\"" +
              Num(static_cast<double>(bottomRight.x) - topLeft.x) + "\" height=\"" +
              Num(static_cast<double>(bottomRight.y) - topLeft.y) + "\" fill=\"" + Color(color) +
              "\" stroke=\"none\"/>\n";
}

void SvgCanvas::Text(DrawPoint topLeft, std::string_view utf8) {
    State& s = *state_;
    if (s.finished) return;
    const std::u32string chars = DecodeUtf8(utf8);
    if (chars.empty()) return;
    const FontStyle& font = Font();
    const std::vector<int> advances = s.metrics.Advances(font, s.dpi, utf8);
    // Without an ascent function a cell 20 units high puts the baseline 16 below the top.
    const double ascent = s.ascent ? s.ascent(font, s.dpi) : 0.8 * s.metrics.Height(font, s.dpi, utf8);

    std::string xs;
    // A wide type, so the sum of the advances of a long text does not overflow.
    long long x = topLeft.x;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (i > 0) xs += ' ';
        xs += Num(static_cast<double>(x));
        // Each x is written before its advance is added: a start of 10 with advances 7 and 5 gives
        // "10 17 22" for three characters. A character without an advance adds 0, so the next one
        // shares its x.
        x += i < advances.size() ? advances[i] : 0;
    }
    std::string t = "<text xml:space=\"preserve\" x=\"" + xs + "\" y=\"" + Num(topLeft.y + ascent) + "\"";
    // Escapement is in tenths of a degree, so 3600 is a full turn and needs no transform. 900
    // gives rotate(-90) about the top-left corner, not about the baseline start.
    if (font.escapement % 3600 != 0) {
        // Escapement turns counter-clockwise; SVG's rotate, with y down,
        // clockwise.
        t += " transform=\"rotate(" + Num(-font.escapement / 10.0) + " " + Num(topLeft.x) + " " + Num(topLeft.y) +
             ")\"";
    }
    t += " font-family=\"" + FamilyList(font.family) + "\" font-size=\"" + Num(FontPixelSize(font, s.dpi)) + "\"";
    if (font.bold) t += " font-weight=\"bold\"";
    if (font.underline) t += " text-decoration=\"underline\"";
    t += " fill=\"" + Color(font.color) + "\" stroke=\"none\">";
    // Runs over the same decoded characters as the x list above, so positions and characters stay
    // paired.
    for (const char32_t c : chars) {
        AppendEscaped(t, c);
    }
    t += "</text>\n";
    s.body += t;
}

// Uses the same metrics, font and dpi as Text, so a layout computed from these widths matches the
// advances written there.
int SvgCanvas::TextWidth(std::string_view utf8) const { return state_->metrics.Width(Font(), state_->dpi, utf8); }

int SvgCanvas::TextHeight(std::string_view utf8) const { return state_->metrics.Height(Font(), state_->dpi, utf8); }

int SvgCanvas::Dpi() const { return state_->dpi; }

void SvgCanvas::Finish() {
    State& s = *state_;
    // A second call returns at once, as the body has been emptied and rebuilding would lose the
    // drawing.
    if (s.finished) return;
    s.finished = true;
    const PageFrame page = s.page.value_or(PageFrame{0, 0, s.width, s.height, s.dpi});
    // At 96 units per inch a width of 800 becomes 211.67 mm. The viewBox stays in device units.
    const double mmPerUnit = 25.4 / page.unitsPerInch;
    std::string& b = s.bytes;
    b = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    b += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + Num(page.width * mmPerUnit) +
         "mm\" height=\"" + Num(page.height * mmPerUnit) + "mm\" viewBox=\"" + Num(page.left) + " " +
         Num(page.top) + " " + Num(page.width) + " " + Num(page.height) + "\">\n";
    b += "<title>Fundo</title>\n";
    b += s.body;
    // The last group is still open here, because BeginShape closes one only when another follows.
    if (s.groupOpen) b += "</g>\n";
    b += "</svg>\n";
    s.body.clear();
    // clear alone may keep the capacity, and the text now exists a second time in bytes.
    s.body.shrink_to_fit();
}

// Takes effect in Finish, so a later call no longer changes the document. An invalid page leaves
// the earlier choice in place.
void SvgCanvas::SetPage(const PageFrame& page) {
    if (page.width >= 1 && page.height >= 1 && page.unitsPerInch >= 1) {
        state_->page = page;
    }
}

bool SvgCanvas::Finished() const { return state_->finished; }

// The reference points into the canvas's state and is valid as long as the canvas lives.
const std::string& SvgCanvas::Bytes() const { return state_->bytes; }

std::string PictureAsSvg(const Picture& picture, const TextMetrics& metrics, const TextAscent& ascent) {
    SvgCanvas canvas(metrics, picture.Width(), picture.Height(), picture.Dpi(), ascent);
    canvas.SetPage(picture.Page());
    picture.Replay(canvas);
    canvas.Finish();
    // Returned by value, so the text is copied out before the local canvas is destroyed.
    return canvas.Bytes();
}

}  // namespace fundo
