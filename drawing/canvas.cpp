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

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

std::u32string DecodeUtf8(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        std::size_t len = 1;
        if (c >= 0xF0) {
            len = 4;
        } else if (c >= 0xE0) {
            len = 3;
        } else if (c >= 0xC0) {
            len = 2;
        }
        // A broken sequence counts byte by byte, as CharCount counts it.
        for (std::size_t k = 1; k < len; ++k) {
            if (i + k >= utf8.size() || !IsContinuation(static_cast<unsigned char>(utf8[i + k]))) {
                len = 1;
                break;
            }
        }
        char32_t cp = 0;
        if (len == 1) {
            cp = c < 0x80 ? c : kReplacement;
        } else {
            static constexpr unsigned char kLeadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
            static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
            cp = c & kLeadMask[len];
            for (std::size_t k = 1; k < len; ++k) {
                cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
            }
            const bool overlong = cp < kMinimum[len];
            const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
            if (overlong || surrogate || cp > 0x10FFFF || c >= 0xF8) {
                cp = kReplacement;
            }
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

int TextMetrics::Width(const FontStyle& font, int dpi, std::string_view utf8) const {
    const std::vector<int> advances = Advances(font, dpi, utf8);
    long long sum = std::accumulate(advances.begin(), advances.end(), 0LL);
    if (sum > kMaxDeviceCoord) sum = kMaxDeviceCoord;
    return static_cast<int>(sum);
}

std::vector<int> FixedTextMetrics::Advances(const FontStyle& font, int dpi, std::string_view utf8) const {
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
    if (std::isnan(v)) return 0;
    if (v >= kMaxDeviceCoord) return kMaxDeviceCoord;
    if (v <= -kMaxDeviceCoord) return -kMaxDeviceCoord;
    return static_cast<int>(nint(v));
}

}  // namespace fundo
