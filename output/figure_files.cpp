#include "output/figure_files.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>

#include "drawing/emf_canvas.h"
#include "drawing/svg_canvas.h"
#include "model/file_io.h"
#include "model/text.h"
#include "output/qt_canvas.h"
#include "output/qt_error_text.h"

namespace fundo {

namespace {

std::string UpperExtension(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return {};
    }
    std::string ext = path.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
    return ext;
}

const char* kUnsupportedFigureType = "kiểu tệp không được hỗ trợ (WMF, EMF, PDF, SVG, PNG)";

// QtCanvas with each text as one glyph run: in a PDF a text is then one
// piece that readers find and select as the word it is, the characters
// still at the advances the picture was laid out with. A text with a
// character the font lacks goes to QtCanvas, whose character-at-a-time
// drawing takes Qt's fallback fonts.
class TextRunCanvas : public QtCanvas {
public:
    TextRunCanvas(QPainter& painter, int dpi, const TextMetrics& metrics)
        : QtCanvas(painter, dpi, metrics), painter_(painter), dpi_(dpi), metrics_(metrics) {}

    void Text(DrawPoint topLeft, std::string_view utf8) override {
        const std::u32string chars = DecodeUtf8(utf8);
        if (chars.empty()) {
            return;
        }
        const QFont font = painter_.font();  // the current font, set by QtCanvas
        const QRawFont raw = QRawFont::fromFont(font);
        const std::vector<int> advances = metrics_.Advances(Font(), dpi_, utf8);
        const double ascent = QFontMetricsF(font).ascent();
        QList<quint32> glyphs;
        QList<QPointF> positions;
        int x = 0;
        for (std::size_t i = 0; i < chars.size(); ++i) {
            const QList<quint32> one = raw.isValid() ? raw.glyphIndexesForString(QString::fromUcs4(&chars[i], 1))
                                                     : QList<quint32>();
            if (one.size() != 1 || one[0] == 0) {
                QtCanvas::Text(topLeft, utf8);
                return;
            }
            glyphs << one[0];
            positions << QPointF(x, ascent);
            x += i < advances.size() ? advances[i] : 0;
        }
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        run.setUnderline(Font().underline);
        painter_.save();
        painter_.setPen(QColor(Font().color.r, Font().color.g, Font().color.b));
        painter_.translate(topLeft.x, topLeft.y);
        // Escapement turns counter-clockwise; Qt's rotation is clockwise.
        painter_.rotate(-Font().escapement / 10.0);
        painter_.drawGlyphRun(QPointF(0, 0), run);
        painter_.restore();
    }

private:
    QPainter& painter_;
    int dpi_;
    const TextMetrics& metrics_;
};

// The picture on `page`, scaled by one factor so that all of it fits.
template <class CanvasType>
void ReplayFitted(QPainter& painter, QSize page, const Picture& picture, const TextMetrics& metrics) {
    const double scale = std::min(static_cast<double>(page.width()) / std::max(1, picture.Width()),
                                  static_cast<double>(page.height()) / std::max(1, picture.Height()));
    painter.save();
    painter.scale(scale, scale);
    CanvasType canvas(painter, picture.Dpi(), metrics);
    picture.Replay(canvas);
    painter.restore();
}

// The page of every PDF figure, whether written or printed to a file.
constexpr const char* kPdfPageFailed = "không tạo được trang PDF";

// The one way a figure reaches its file: the whole content made in memory
// first, then written through a temporary file whose every write and final
// size are checked before it is renamed over the old file
// (WriteFileAtomically). So a full disk, a device, a fifo or a folder never
// costs the old file, and the failure is always reported.
void WriteFigureBytes(const std::string& path, const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        throw FileError(path, "hình không có nội dung nên không ghi");
    }
    WriteFileAtomically(path, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// A PDF in memory: `setUp` prepares the writer (resolution, page), `draw`
// paints on its one page. Nothing is returned unless the painter began and
// ended its page.
QByteArray PdfBytes(const std::string& path, const std::function<void(QPdfWriter&)>& setUp,
                    const std::function<void(QPainter&)>& draw) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) {
        throw FileError(path, QtErrorReason(buffer.errorString()));
    }
    {
        QPdfWriter writer(&buffer);
        setUp(writer);
        writer.setCreator(QStringLiteral("Fundo"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            throw FileError(path, kPdfPageFailed);
        }
        draw(painter);
        if (!painter.end()) {
            throw FileError(path, kPdfPageFailed);
        }
    }
    buffer.close();
    return bytes;
}

// A page exactly the picture's paper.
QPageSize PageOfPicture(const Picture& picture) {
    const PageFrame page = picture.Page();
    const double inchW = static_cast<double>(page.width) / page.unitsPerInch;
    const double inchH = static_cast<double>(page.height) / page.unitsPerInch;
    return QPageSize(QSizeF(inchW * 72.0, inchH * 72.0), QPageSize::Point, QString(), QPageSize::ExactMatch);
}

// Puts the paper's top-left corner at the device's origin.
void TranslateToPage(QPainter& painter, const Picture& picture) {
    const PageFrame page = picture.Page();
    painter.translate(-page.left, -page.top);
}

QByteArray PdfOfPicture(const Picture& picture, const TextMetrics& metrics, const std::string& path) {
    return PdfBytes(
        path,
        [&](QPdfWriter& writer) {
            writer.setResolution(picture.Page().unitsPerInch);
            writer.setPageLayout(QPageLayout(PageOfPicture(picture), QPageLayout::Portrait, QMarginsF()));
        },
        [&](QPainter& painter) {
            TranslateToPage(painter, picture);
            TextRunCanvas canvas(painter, picture.Dpi(), metrics);
            picture.Replay(canvas);
        });
}

QByteArray PngOfPicture(const Picture& picture, const TextMetrics& metrics, const std::string& path) {
    const PageFrame page = picture.Page();
    QImage image(page.width, page.height, QImage::Format_RGB32);
    if (image.isNull()) {
        throw FileError(path, ErrorReason(ENOMEM));
    }
    image.fill(Qt::white);
    const int dotsPerMetre = static_cast<int>(page.unitsPerInch / 0.0254 + 0.5);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    {
        QPainter painter(&image);
        TranslateToPage(painter, picture);
        QtCanvas canvas(painter, picture.Dpi(), metrics);
        picture.Replay(canvas);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) {
        throw FileError(path, QtErrorReason(buffer.errorString()));
    }
    QImageWriter writer(&buffer, "PNG");
    if (!writer.write(image)) {
        throw FileError(path, QtErrorReason(writer.errorString()));
    }
    buffer.close();
    return bytes;
}

// The distance from a text's top to its baseline as QtCanvas puts it.
double QtAscent(const FontStyle& font, int dpi) { return QFontMetricsF(QtFontFor(font, dpi)).ascent(); }

// A PDF's "A4 landscape at 600 dpi" page of the printed figures.
void SetUpPrintPage(QPdfWriter& writer) {
    writer.setResolution(600);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
}

}  // namespace

FigureFormat FigureFormatOf(const std::string& path) {
    const std::string ext = UpperExtension(path);
    if (ext == ".WMF" || ext == ".EMF") {
        return FigureFormat::Metafile;
    }
    if (ext == ".PDF") {
        return FigureFormat::Pdf;
    }
    if (ext == ".SVG") {
        return FigureFormat::Svg;
    }
    if (ext == ".PNG") {
        return FigureFormat::Png;
    }
    return FigureFormat::Unknown;
}

QByteArray FigureFileBytes(const Picture& picture, const TextMetrics& metrics, FigureFormat format,
                           const std::string& path) {
    switch (format) {
        case FigureFormat::Metafile: {
            const std::string emf = PictureAsEmf(picture, metrics);
            return QByteArray(emf.data(), static_cast<qsizetype>(emf.size()));
        }
        case FigureFormat::Pdf: return PdfOfPicture(picture, metrics, path);
        case FigureFormat::Svg: {
            const std::string svg = PictureAsSvg(picture, metrics, QtAscent);
            return QByteArray(svg.data(), static_cast<qsizetype>(svg.size()));
        }
        case FigureFormat::Png: return PngOfPicture(picture, metrics, path);
        case FigureFormat::Unknown: break;
    }
    throw FileError(path, kUnsupportedFigureType);
}

void WriteFigureFile(const Picture& picture, const TextMetrics& metrics, const std::string& path) {
    const FigureFormat format = FigureFormatOf(path);
    if (format == FigureFormat::Unknown) {
        throw FileError(path, kUnsupportedFigureType);
    }
    // A target that can never be replaced is refused before the work.
    ReplaceableTarget(path);
    WriteFigureBytes(path, FigureFileBytes(picture, metrics, format, path));
}

namespace {

// A length in millimetres as printed page units. (Qt keeps page sizes in
// inches to 0.01 only, which makes A4 3507 x 2481 units; millimetres are
// exact for the metric sizes.)
int PageUnits(double millimetres) {
    const double units = millimetres / 25.4 * kPrintPageDpi;
    return std::isfinite(units) ? static_cast<int>(std::lround(std::clamp(units, -1e7, 1e7))) : 0;
}

}  // namespace

PrintedPage PrintedPageOf(const QPageLayout& layout) {
    const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
    const QRectF full = layout.fullRect(QPageLayout::Millimeter);
    PrintedPage page;
    page.width = std::max(1, PageUnits(paint.width()));
    page.height = std::max(1, PageUnits(paint.height()));
    page.paper = PageFrame{-PageUnits(paint.left() - full.left()), -PageUnits(paint.top() - full.top()),
                           std::max(1, PageUnits(full.width())), std::max(1, PageUnits(full.height())), kPrintPageDpi};
    return page;
}

void ReplayPictureFitted(QPainter& painter, QSize page, const Picture& picture, const TextMetrics& metrics) {
    ReplayFitted<QtCanvas>(painter, page, picture, metrics);
}

void ReplayPictureFittedAsTextRuns(QPainter& painter, QSize page, const Picture& picture, const TextMetrics& metrics) {
    ReplayFitted<TextRunCanvas>(painter, page, picture, metrics);
}

void PrintPictureToPdfFile(const std::string& path, const Picture& picture, const TextMetrics& metrics) {
    ReplaceableTarget(path);
    const QByteArray bytes = PdfBytes(path, SetUpPrintPage, [&](QPainter& painter) {
        ReplayFitted<TextRunCanvas>(painter, QSize(painter.device()->width(), painter.device()->height()), picture,
                                    metrics);
    });
    WriteFigureBytes(path, bytes);
}

}  // namespace fundo
