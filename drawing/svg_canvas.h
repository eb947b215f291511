// SVG output: a canvas that writes an SVG document in memory, and the export
// of a Picture to it. Every text is one <text> element, so a reader finds and
// selects "3100" or "Bảng thống kê" as the words they are.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "drawing/canvas.h"
#include "drawing/picture.h"

namespace fundo {

// The distance from the top of a text cell to its baseline, in device units
// at `dpi`: SVG places a text by its baseline, the canvas by its top. The
// screen canvas takes it from the font; without one, four fifths of the
// metrics' cell height.
using TextAscent = std::function<double(const FontStyle& font, int dpi)>;

// Draws into an SVG document of `width` x `height` device units at `dpi`.
//
// What readers see:
// - the viewBox is the picture in device units; width and height are its
//   physical size in millimetres at `dpi`;
// - lines and outlines run through the centres of the device pixels the
//   canvas names (coordinate + 0.5), so a thin line covers exactly the
//   pixels it covers on the screen; fills cover [tl, br) exactly;
// - pens: colour, width (at least 1), square ends when thin, round ends and
//   joins when wide (as the metafile's geometric pens); a hollow brush is
//   fill="none";
// - each text is one <text> element: the font's family (with the families
//   the program draws it with), pixel size, weight, underline and colour,
//   each character at the advance the picture was laid out with (one x per
//   character), the baseline `ascent` below the top-left corner, turned
//   about that corner by the escapement; blanks are kept (xml:space);
// - texts and names are UTF-8 with & < > " ' escaped; a character XML
//   cannot hold becomes U+FFFD.
class SvgCanvas : public Canvas {
public:
    SvgCanvas(const TextMetrics& metrics, int width, int height, int dpi = 96, TextAscent ascent = {});
    ~SvgCanvas() override;
    SvgCanvas(const SvgCanvas&) = delete;
    SvgCanvas& operator=(const SvgCanvas&) = delete;

    // The paper the document stands for (viewBox and physical size); by
    // default the canvas itself at `dpi`. A page without size is ignored.
    void SetPage(const PageFrame& page);
    // Ends the document. Drawing afterwards is ignored.
    void Finish();
    bool Finished() const;
    // The whole document; empty until Finish().
    const std::string& Bytes() const;

    void Line(DrawPoint a, DrawPoint b) override;
    void Polyline(std::span<const DrawPoint> points) override;
    void Polygon(std::span<const DrawPoint> points) override;
    void Rectangle(DrawPoint topLeft, DrawPoint bottomRight) override;
    void Ellipse(DrawPoint topLeft, DrawPoint bottomRight) override;
    void Text(DrawPoint topLeft, std::string_view utf8) override;
    void FillRect(DrawPoint topLeft, DrawPoint bottomRight, Rgb color) override;
    int TextWidth(std::string_view utf8) const override;
    int TextHeight(std::string_view utf8) const override;
    int Dpi() const override;

protected:
    void PenChanged() override;
    void BrushChanged() override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The picture as an SVG document, in memory.
std::string PictureAsSvg(const Picture& picture, const TextMetrics& metrics, const TextAscent& ascent = {});

}  // namespace fundo
