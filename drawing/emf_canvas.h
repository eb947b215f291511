// Enhanced metafile output: a canvas that builds an EMF in memory (libUEMF
// records) and the export of a Picture to a file.
#pragma once

#include <memory>
#include <string>

#include "drawing/canvas.h"
#include "drawing/picture.h"

namespace fundo {

// Draws into an enhanced metafile of `width` x `height` device units at
// `dpi`, measuring text with `metrics` (the same metrics the picture was
// recorded with, so the written advances match the layout).
//
// What readers see:
// - one device unit is one pixel of a reference device of the picture's
//   size; the frame is the paper `page` in 0.01 mm (without one, the
//   picture's size at `dpi`); the header bounds enclose what was drawn;
// - pens wider than 1 are geometric extended pens (round ends and joins),
//   thinner ones plain cosmetic pens;
// - text is UTF-16 (EXTTEXTOUTW) with one advance per UTF-16 unit, top-left
//   aligned, transparent background, in a font of height -pixel size;
// - every pen, brush and font is deleted once it is no longer selected, and
//   the stock objects are selected back before the end of file.
class EmfCanvas : public Canvas {
public:
    EmfCanvas(const TextMetrics& metrics, int width, int height, int dpi = 96);
    // Text measured at `dpi`, millimetres taken from the paper `page`.
    EmfCanvas(const TextMetrics& metrics, int width, int height, int dpi, const PageFrame& page);
    ~EmfCanvas() override;
    EmfCanvas(const EmfCanvas&) = delete;
    EmfCanvas& operator=(const EmfCanvas&) = delete;

    // Ends the metafile (deletes the objects, writes the end of file and the
    // header's totals). Drawing afterwards is ignored.
    void Finish();
    bool Finished() const;
    // The whole metafile; empty until Finish().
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

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The picture as an enhanced metafile, in memory.
std::string PictureAsEmf(const Picture& picture, const TextMetrics& metrics);

// Writes the picture as an enhanced metafile file (any extension; the
// figure commands name it .WMF), through a temporary file renamed over
// `path`. Throws FileError when the file cannot be written; nothing is then
// left behind and an older file of that name stays as it was.
void WritePictureAsEmf(const Picture& picture, const TextMetrics& metrics, const std::string& path);

}  // namespace fundo
