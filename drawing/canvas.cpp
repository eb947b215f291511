/*
 * Turns sizes and scaled values into device units, measures text and keeps the canvas's current
 * pen, brush and font. DeviceCoord is the common rounding step: font heights go through it, and
 * the fixed metrics build their advances and cell height on those.
 */
#include "drawing/canvas.h"

#include <cmath>
#include <numeric>

#include "model/numbers.h"

namespace fundo {

int FontPixelSize(const FontStyle& font, int dpi) {
    const double px = static_cast<double>(font.pointSize) * static_cast<double>(dpi) / 72.0;
    const int n = DeviceCoord(px);
    return n < 1 ? 1 : n;
}

int TextMetrics::Width(const FontStyle& font, int dpi, std::string_view utf8) const {
    const std::vector<int> advances = Advances(font, dpi, utf8);
    // Summed in 64 bits and clamped before the cast, so a very long text cannot overflow int.
    long long sum = std::accumulate(advances.begin(), advances.end(), 0LL);
    if (sum > kMaxDeviceCoord) sum = kMaxDeviceCoord;
    return static_cast<int>(sum);
}

std::vector<int> FixedTextMetrics::Advances(const FontStyle& font, int dpi, std::string_view utf8) const {
    // For 8 points at 96 dpi px is 11: "M" advances 9, a blank 3, other characters 6, and the cell
    // is 13 high.
    const int px = FontPixelSize(font, dpi);
    const int extra = font.bold ? 1 : 0;
    std::vector<int> advances;
    for (const char32_t c : DecodeUtf8(utf8)) {
        int a = (px + 1) / 2;
        if (c == U'M' || c == U'W') {
            a = px - px / 5;
        } else if (c == U' ') {
            a = px / 3;
        }
        advances.push_back(a + extra);
    }
    return advances;
}

int FixedTextMetrics::Height(const FontStyle& font, int dpi, std::string_view) const {
    const int px = FontPixelSize(font, dpi);
    return px + px / 4;
}

void Canvas::SetPen(const PenStyle& pen) {
    // Stored before the hook runs, so an implementation can read the new pen through Pen().
    pen_ = pen;
    PenChanged();
}

void Canvas::SetBrush(const BrushStyle& brush) {
    brush_ = brush;
    BrushChanged();
}

void Canvas::SetFont(const FontStyle& font) {
    font_ = font;
    FontChanged();
}

int DeviceCoord(double v) {
    // Tested first because a nan fails both comparisons below and would reach the integer cast.
    if (std::isnan(v)) return 0;
    if (v >= kMaxDeviceCoord) return kMaxDeviceCoord;
    if (v <= -kMaxDeviceCoord) return -kMaxDeviceCoord;
    return static_cast<int>(nint(v));
}

}  // namespace fundo
