// The figures on Qt devices: a Canvas over a QPainter (screen, printer, PDF,
// SVG, image) and text metrics from Qt's fonts, so that a picture recorded
// with these metrics lands on every device and in its metafile alike.
#pragma once

#include <QFont>
#include <QString>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "drawing/canvas.h"

class QPainter;

namespace fundo {

// The Qt font for a figure font on a device of `dpi`: its pixel size is
// FontPixelSize(font, dpi). The figures ask for "Tahoma" and "vnMono", which
// SubstituteProgramFonts (output/program_fonts.h) pins to fonts of our choice.
QFont QtFontFor(const FontStyle& font, int dpi);

// Metrics from Qt's fonts: the advance of each character rounded to device
// units, and the font's line height.
class QtTextMetrics : public TextMetrics {
public:
    QtTextMetrics();
    ~QtTextMetrics() override;
    std::vector<int> Advances(const FontStyle& font, int dpi, std::string_view utf8) const override;
    int Height(const FontStyle& font, int dpi, std::string_view utf8) const override;

private:
    struct Measured;
    const Measured& Lookup(const FontStyle& font, int dpi) const;
    mutable std::map<std::tuple<std::string, int, bool, bool>, std::unique_ptr<Measured>> cache_;
};

// A Canvas drawing on an open QPainter in device units (no transform of its
// own); `dpi` is the device's logical resolution. Text is laid out character
// by character at the metrics' advances, as the metafile does.
class QtCanvas : public Canvas {
public:
    QtCanvas(QPainter& painter, int dpi, const TextMetrics& metrics);

    void Line(DrawPoint a, DrawPoint b) override;
    void Polyline(std::span<const DrawPoint> points) override;
    void Polygon(std::span<const DrawPoint> points) override;
    void Rectangle(DrawPoint topLeft, DrawPoint bottomRight) override;
    void Ellipse(DrawPoint topLeft, DrawPoint bottomRight) override;
    void Text(DrawPoint topLeft, std::string_view utf8) override;
    void FillRect(DrawPoint topLeft, DrawPoint bottomRight, Rgb color) override;
    int TextWidth(std::string_view utf8) const override;
    int TextHeight(std::string_view utf8) const override;
    int Dpi() const override { return dpi_; }

protected:
    void PenChanged() override;
    void BrushChanged() override;
    void FontChanged() override;

private:
    QPainter& painter_;
    int dpi_;
    const TextMetrics& metrics_;
};

}  // namespace fundo
