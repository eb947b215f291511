// The surface every figure is drawn on: pens, brushes, fonts, lines, shapes
// and text in integer device units (origin top-left, y down). A figure is
// written once against Canvas and lands on the screen, a printer page, a
// recorded Picture or an enhanced metafile through the implementations.
//
// Coordinates follow the GDI calls the figures were designed with:
// - Line(a, b) and Polyline draw through every point given, end points
//   included;
// - Rectangle(tl, br) and Ellipse(tl, br) take a bounding box whose right
//   and bottom edges are exclusive (the outline lies on tl .. br - 1), and
//   fill the inside with the brush;
// - FillRect(tl, br, colour) fills [tl.x, br.x) x [tl.y, br.y) without an
//   outline and leaves the brush alone;
// - Text(p, s) puts the top-left corner of the text cell at p, turned about
//   p by the font's escapement, on a transparent background.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/text.h"

namespace fundo {

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};

struct DrawPoint {
    int x = 0, y = 0;
    friend bool operator==(const DrawPoint&, const DrawPoint&) = default;
};

struct PenStyle {
    Rgb color;
    int width = 1;  // device units; 0 and 1 both mean the thinnest line
    friend bool operator==(const PenStyle&, const PenStyle&) = default;
};

struct BrushStyle {
    Rgb color = kWhite;
    bool hollow = false;  // shapes are outlined only
    friend bool operator==(const BrushStyle&, const BrushStyle&) = default;
};

struct FontStyle {
    std::string family = "Tahoma";
    int pointSize = 8;
    bool bold = false;
    bool underline = false;
    int escapement = 0;  // tenths of a degree, counter-clockwise (900 reads upwards)
    Rgb color;
    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

// Height of the font's characters in device units on a device of `dpi` dots
// per inch: nint(pointSize * dpi / 72), as GDI sizes a font for the screen
// (96) or a printer. Never below 1, so a degenerate size still shows text.
int FontPixelSize(const FontStyle& font, int dpi);


// Text measurement in device units, the same for every canvas that draws a
// picture, so a recorded layout and its metafile agree.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;

    // Advance of each character (code point) of `utf8`, in order.
    virtual std::vector<int> Advances(const FontStyle& font, int dpi, std::string_view utf8) const = 0;
    // Height of the text cell (ascent + descent) of a line of `utf8`.
    virtual int Height(const FontStyle& font, int dpi, std::string_view utf8) const = 0;
    // Width of the text: the sum of its advances. An override may be faster
    // but must give the same value.
    virtual int Width(const FontStyle& font, int dpi, std::string_view utf8) const;
};

// Deterministic metrics for tests and for tools without a font system. With
// px = FontPixelSize(font, dpi):
// - "M" and "W" advance px - px / 5; a blank px / 3; every other character
//   (px + 1) / 2; bold adds 1 to every advance;
// - the height is px + px / 4 whatever the text.
// So "M" and "1" measure differently, as in any real font.
class FixedTextMetrics : public TextMetrics {
public:
    std::vector<int> Advances(const FontStyle& font, int dpi, std::string_view utf8) const override;
    int Height(const FontStyle& font, int dpi, std::string_view utf8) const override;
};

// The drawing surface. The current pen, brush and font are kept here, so
// figure code can read them back (a turned text takes the current font as
// its template); implementations hear of every change.
//
// Initial state, as a fresh GDI device context under a form: black pen of
// width 1, solid white brush, Tahoma 8 points in black.
class Canvas {
public:
    virtual ~Canvas() = default;

    void SetPen(const PenStyle& pen);
    void SetBrush(const BrushStyle& brush);
    void SetFont(const FontStyle& font);
    const PenStyle& Pen() const { return pen_; }
    const BrushStyle& Brush() const { return brush_; }
    const FontStyle& Font() const { return font_; }

    virtual void Line(DrawPoint a, DrawPoint b) = 0;
    virtual void Polyline(std::span<const DrawPoint> points) = 0;
    // Closed shape filled with the brush and outlined with the pen.
    virtual void Polygon(std::span<const DrawPoint> points) = 0;
    virtual void Rectangle(DrawPoint topLeft, DrawPoint bottomRight) = 0;
    virtual void Ellipse(DrawPoint topLeft, DrawPoint bottomRight) = 0;
    virtual void Text(DrawPoint topLeft, std::string_view utf8) = 0;
    virtual void FillRect(DrawPoint topLeft, DrawPoint bottomRight, Rgb color) = 0;

    // Measures in the current font.
    virtual int TextWidth(std::string_view utf8) const = 0;
    virtual int TextHeight(std::string_view utf8) const = 0;
    // Logical dots per inch: 96 for the screen, the printer's resolution.
    virtual int Dpi() const = 0;

protected:
    // Called after the state changed (also when set to an equal value).
    virtual void PenChanged() {}
    virtual void BrushChanged() {}
    virtual void FontChanged() {}

private:
    PenStyle pen_;
    BrushStyle brush_;
    FontStyle font_;
};

// Largest device coordinate a figure writes. Far beyond any page, small
// enough that pen widths and text boxes added to it stay inside 32 bits.
inline constexpr int kMaxDeviceCoord = 1 << 26;

// A scaled value taken to the nearest device unit (ties to even), clamped to
// +-kMaxDeviceCoord; a value that is not a number gives 0. Every coordinate
// computed from problem values goes through here, so no figure holds a nan
// or an overflowed integer.
int DeviceCoord(double v);

}  // namespace fundo
