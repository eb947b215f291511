// Picture: a recorded figure (our metafile), a list of canvas calls with the
// figure's size and resolution, replayed onto any canvas: the window, a
// printer page, an image, an enhanced metafile file.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "drawing/canvas.h"

namespace fundo {

namespace record {

struct Pen {
    PenStyle pen;
};
struct Brush {
    BrushStyle brush;
};
struct Font {
    FontStyle font;
};
struct Line {
    DrawPoint a, b;
};
struct Polyline {
    std::vector<DrawPoint> points;
};
struct Polygon {
    std::vector<DrawPoint> points;
};
struct Rectangle {
    DrawPoint topLeft, bottomRight;
};
struct Ellipse {
    DrawPoint topLeft, bottomRight;
};
struct Text {
    DrawPoint topLeft;
    std::string utf8;
};
struct FillRect {
    DrawPoint topLeft, bottomRight;
    Rgb color;
};

}  // namespace record

using PictureRecord = std::variant<record::Pen, record::Brush, record::Font, record::Line, record::Polyline,
                                   record::Polygon, record::Rectangle, record::Ellipse, record::Text, record::FillRect>;

// Finest resolution a picture takes; beyond any printer, and small enough
// that text boxes stay far from the integer range.
inline constexpr int kMaxDpi = 9600;

// Resolution of a printed page's units: the printer layouts were made for a
// page of about 300 dots per inch; a printer of another resolution gets the
// page scaled to it.
inline constexpr int kPrintPageDpi = 300;
// A4 landscape in those units (297 x 210 mm).
inline constexpr int kPrintA4Width = 3508;
inline constexpr int kPrintA4Height = 2480;

// The sheet of paper a picture stands for, in the picture's units: where its
// top-left corner lies (0, or negative when the picture starts at a
// printer's margins), its size, and how many units make an inch. A file
// exported from the picture has the paper's size.
struct PageFrame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int unitsPerInch = 96;
    friend bool operator==(const PageFrame&, const PageFrame&) = default;
};

class Picture {
public:
    Picture() = default;
    // Size in device units and the resolution the text was measured at (a
    // resolution below 1 is taken as the screen's 96).
    Picture(int width, int height, int dpi);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Dpi() const { return dpi_; }
    bool Empty() const { return records_.empty(); }
    // The paper: as set, else the picture itself at Dpi() units per inch
    // (a screen picture is as large as it shows).
    PageFrame Page() const;
    // Sets the paper; a size below 1 is taken as the picture's, a
    // resolution outside 1 .. kMaxDpi as Dpi().
    void SetPage(const PageFrame& page);
    const std::vector<PictureRecord>& Records() const { return records_; }

    // Appends a record (one of the record:: types).
    template <class R>
    void Add(R&& rec) {
        records_.emplace_back(std::in_place_type<std::decay_t<R>>, std::forward<R>(rec));
    }

    // Makes the same calls, in the same order, on `canvas`.
    void Replay(Canvas& canvas) const;

    // One line per record, a stable text for tests and diagnostics:
    //   pen 0,128,128 w5
    //   brush 255,255,255        brush hollow
    //   font Tahoma 10pt b0 u0 esc0 rgb0,0,255
    //   line 412,37 512,37
    //   polyline 1,2 3,4 5,6     polygon 1,2 3,4 5,6
    //   rect 1,2 30,40           ellipse 1,2 30,40
    //   text 100,200 "  1.500" Tahoma 10pt b0 u0 esc0 rgb0,0,0
    //   fill 0,0 800,600 rgb255,255,255
    // A text line names the font current at that point. In the quoted text
    // '"' and '\' are written \" and \\, control characters \xHH.
    std::vector<std::string> Listing() const;

private:
    int width_ = 0;
    int height_ = 0;
    int dpi_ = 96;
    bool pageSet_ = false;
    PageFrame page_;
    std::vector<PictureRecord> records_;
};

// A canvas that records into a Picture, measuring text through `metrics` at
// the picture's resolution.
class RecordingCanvas : public Canvas {
public:
    RecordingCanvas(const TextMetrics& metrics, int width, int height, int dpi = 96);

    const Picture& picture() const { return picture_; }
    // Hands the recorded picture over; the canvas is left empty.
    Picture TakePicture();

    void Line(DrawPoint a, DrawPoint b) override;
    void Polyline(std::span<const DrawPoint> points) override;
    void Polygon(std::span<const DrawPoint> points) override;
    void Rectangle(DrawPoint topLeft, DrawPoint bottomRight) override;
    void Ellipse(DrawPoint topLeft, DrawPoint bottomRight) override;
    void Text(DrawPoint topLeft, std::string_view utf8) override;
    void FillRect(DrawPoint topLeft, DrawPoint bottomRight, Rgb color) override;
    int TextWidth(std::string_view utf8) const override;
    int TextHeight(std::string_view utf8) const override;
    int Dpi() const override { return picture_.Dpi(); }

protected:
    void PenChanged() override;
    void BrushChanged() override;
    void FontChanged() override;

private:
    const TextMetrics& metrics_;
    Picture picture_;
};

}  // namespace fundo
