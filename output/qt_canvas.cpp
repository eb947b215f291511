/*
 * Draws the figures' shapes and texts on a QPainter and measures text with Qt's fonts. The hooks
 * PenChanged, BrushChanged and FontChanged copy the canvas's current state into the painter, so
 * the shape methods only pass coordinates on. Text asks the metrics for one advance per character
 * and places each glyph itself; QtTextMetrics keeps the fonts and advances it has measured.
 */
#include "output/qt_canvas.h"

#include <QBrush>
#include <QColor>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <cmath>
#include <memory>

namespace fundo {

namespace {

QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

QPolygon ToQPolygon(std::span<const DrawPoint> points) {
    QPolygon polygon;
    polygon.reserve(static_cast<int>(points.size()));
    for (const DrawPoint& p : points) {
        polygon << QPoint(p.x, p.y);
    }
    return polygon;
}

// The box of a GDI shape: the right and bottom edges are exclusive, and a
// Qt outline covers width + 1 pixels.
QRect ShapeBox(DrawPoint tl, DrawPoint br) {
    return QRect(QPoint(tl.x, tl.y), QPoint(br.x - 1, br.y - 1)).normalized();
}

}  // namespace

// Sized in pixels, so the resolution of the device Qt paints on does not scale it again. The
// escapement is not part of the font: QtCanvas::Text turns the painter instead.
QFont QtFontFor(const FontStyle& font, int dpi) {
    QFont f(QString::fromStdString(font.family));
    f.setPixelSize(FontPixelSize(font, dpi));
    f.setBold(font.bold);
    f.setUnderline(font.underline);
    // Device units are what the layout counts: no hinting that would make a
    // printed text wider than the same text measured for the metafile.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

struct QtTextMetrics::Measured {
    explicit Measured(const QFont& font) : metrics(font) {}
    QFontMetricsF metrics;
    std::map<char32_t, int> advances;
};

// Defined here, where Measured is complete: the unique_ptr in the cache needs the full type to
// delete it.
QtTextMetrics::QtTextMetrics() = default;
QtTextMetrics::~QtTextMetrics() = default;

const QtTextMetrics::Measured& QtTextMetrics::Lookup(const FontStyle& font, int dpi) const {
    // The key holds the pixel size, not the dpi, so pairs of font and dpi that come to the same
    // size share an entry. An attribute added to QtFontFor that changes widths belongs in the key
    // too.
    const auto key = std::make_tuple(font.family, FontPixelSize(font, dpi), font.bold, font.underline);
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        it = cache_.emplace(key, std::make_unique<Measured>(QtFontFor(font, dpi))).first;
    }
    return *it->second;
}

std::vector<int> QtTextMetrics::Advances(const FontStyle& font, int dpi, std::string_view utf8) const {
    const Measured& m = Lookup(font, dpi);
    std::vector<int> out;
    for (const char32_t cp : DecodeUtf8(utf8)) {
        auto it = m.advances.find(cp);
        if (it == m.advances.end()) {
            const QString one = QString::fromUcs4(&cp, 1);
            // Rounded for each character, not for the whole text: ten characters of 6.4 units take
            // 60, not 64.
            const auto advance = static_cast<int>(std::lround(m.metrics.horizontalAdvance(one)));
            it = const_cast<Measured&>(m).advances.emplace(cp, advance).first;
        }
        out.push_back(it->second);
    }
    return out;
}

int QtTextMetrics::Height(const FontStyle& font, int dpi, std::string_view) const {
    return static_cast<int>(std::lround(Lookup(font, dpi).metrics.height()));
}

QtCanvas::QtCanvas(QPainter& painter, int dpi, const TextMetrics& metrics)
    : painter_(painter), dpi_(dpi), metrics_(metrics) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
    // The painter may come with any pen, brush and font, so the canvas's starting ones are set at
    // once. Painter and metrics are held by reference and have to outlive the canvas.
    PenChanged();
    BrushChanged();
    FontChanged();
}

void QtCanvas::PenChanged() {
    QPen pen(ToQColor(Pen().color));
    // Never 0, which Qt takes as a cosmetic pen, one pixel wide whatever the painter's scale.
    pen.setWidth(std::max(1, Pen().width));
    // Wide lines end and join round, as the metafile's geometric pens do.
    pen.setCapStyle(Pen().width > 1 ? Qt::RoundCap : Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter_.setPen(pen);
}

void QtCanvas::BrushChanged() {
    painter_.setBrush(Brush().hollow ? QBrush(Qt::NoBrush) : QBrush(ToQColor(Brush().color)));
}

void QtCanvas::FontChanged() { painter_.setFont(QtFontFor(Font(), dpi_)); }

void QtCanvas::Line(DrawPoint a, DrawPoint b) { painter_.drawLine(a.x, a.y, b.x, b.y); }

void QtCanvas::Polyline(std::span<const DrawPoint> points) {
    if (points.size() >= 2) {
        painter_.drawPolyline(ToQPolygon(points));
    }
}

void QtCanvas::Polygon(std::span<const DrawPoint> points) {
    if (points.size() >= 2) {
        painter_.drawPolygon(ToQPolygon(points));
    }
}

void QtCanvas::Rectangle(DrawPoint topLeft, DrawPoint bottomRight) {
    painter_.drawRect(ShapeBox(topLeft, bottomRight));
}

void QtCanvas::Ellipse(DrawPoint topLeft, DrawPoint bottomRight) {
    painter_.drawEllipse(ShapeBox(topLeft, bottomRight));
}

void QtCanvas::Text(DrawPoint topLeft, std::string_view utf8) {
    const std::u32string chars = DecodeUtf8(utf8);
    if (chars.empty()) {
        return;
    }
    const std::vector<int> advances = metrics_.Advances(Font(), dpi_, utf8);
    // The text colour, the shift and the turn hold for this text only; restore brings back the pen
    // that the shapes use.
    painter_.save();
    painter_.setPen(ToQColor(Font().color));
    // Moving the origin to the corner first makes the turn go around it. An escapement of 900, in
    // tenths of a degree, becomes rotate(-90), and the text runs upwards.
    painter_.translate(topLeft.x, topLeft.y);
    // Escapement turns counter-clockwise; Qt's rotation is clockwise.
    painter_.rotate(-Font().escapement / 10.0);
    // drawText wants the baseline while the caller gives the top of the line, so each glyph goes
    // down by the ascent.
    const double ascent = QFontMetricsF(painter_.font()).ascent();
    int x = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        painter_.drawText(QPointF(x, ascent), QString::fromUcs4(&chars[i], 1));
        x += i < advances.size() ? advances[i] : 0;
    }
    painter_.restore();
}

// The far edges are exclusive but QRect's corners are inclusive, hence the −1: from x = 10 to x =
// 20, pixels 10 to 19 are filled.
void QtCanvas::FillRect(DrawPoint topLeft, DrawPoint bottomRight, Rgb color) {
    painter_.fillRect(QRect(QPoint(topLeft.x, topLeft.y), QPoint(bottomRight.x - 1, bottomRight.y - 1)).normalized(),
                      ToQColor(color));
}

int QtCanvas::TextWidth(std::string_view utf8) const { return metrics_.Width(Font(), dpi_, utf8); }

int QtCanvas::TextHeight(std::string_view utf8) const { return metrics_.Height(Font(), dpi_, utf8); }

}  // namespace fundo
