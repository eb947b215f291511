/*
 * Puts a recorded Picture, or a drawing made by a callback, into figure files and onto printers.
 * WriteFigureFile chooses the writer by the path's extension; PDF, SVG and PNG replay the picture
 * through a QtCanvas onto different Qt paint devices. The files written here go through QSaveFile,
 * so an existing target is replaced only by a successful commit, and painting must be finished
 * before that commit. The printing functions use a landscape page and either hand its size to the
 * callback or scale the picture to fit. Failures to open, write or start painting that are
 * detected here are thrown as FileError.
 */
#include "shell/figure_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "drawing/emf_canvas.h"
#include "model/file_io.h"
#include "shell/qt_canvas.h"

namespace fundo {

namespace {

// Returns the extension in capitals with its dot: "a/b.pdf" gives ".PDF". A dot before the last
// slash belongs to a folder, so "out.d/figure" (dot at 3, slash at 5) gives an empty string.
std::string UpperExtension(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return {};
    }
    std::string ext = path.substr(dot);
    // Taking the byte as unsigned char matters for UTF-8 paths: toupper is undefined for the
    // negative values a plain char may hold.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
    return ext;
}

// Opens a temporary file beside `path` that becomes `path` on Commit().
void OpenSaveFile(QSaveFile& file, const std::string& path) {
    if (!file.open(QIODevice::WriteOnly)) {
        throw FileError(path, ErrorReason(file.errorString().toStdString()));
    }
}

// QSaveFile remembers write errors, so a full disk met while painting, where nothing is checked,
// is reported here.
void CommitSaveFile(QSaveFile& file, const std::string& path) {
    if (!file.commit()) {
        throw FileError(path, ErrorReason(file.errorString().toStdString()));
    }
}

// A page exactly the picture's paper.
QPageSize PageOfPicture(const Picture& picture) {
    const PageFrame page = picture.Page();
    const double inchW = static_cast<double>(page.width) / page.unitsPerInch;
    const double inchH = static_cast<double>(page.height) / page.unitsPerInch;
    // Points are 1/72 inch: 3508 units at 300 per inch are 11.693 inches, or 841.92 points.
    // ExactMatch keeps Qt from replacing the size with a standard one that is merely close.
    return QPageSize(QSizeF(inchW * 72.0, inchH * 72.0), QPageSize::Point, QString(), QPageSize::ExactMatch);
}

// Puts the paper's top-left corner at the device's origin.
void TranslateToPage(QPainter& painter, const Picture& picture) {
    const PageFrame page = picture.Page();
    // The offsets are negative when the picture's origin lies inside the paper's margins; a left
    // of -59 moves the drawing 59 units to the right.
    painter.translate(-page.left, -page.top);
}

void WritePdf(const Picture& picture, const TextMetrics& metrics, const std::string& path) {
    QSaveFile file(QString::fromStdString(path));
    OpenSaveFile(file, path);
    {
        // The inner block ends the painter, declared last and so destroyed first, and then the
        // writer. Both must be gone before the commit, since the end of the PDF is written when
        // painting ends.
        QPdfWriter writer(&file);
        // With the picture's own resolution one picture unit is one device unit, so no scaling is
        // needed.
        writer.setResolution(picture.Page().unitsPerInch);
        writer.setPageLayout(QPageLayout(PageOfPicture(picture), QPageLayout::Portrait, QMarginsF()));
        writer.setCreator(QStringLiteral("Fundo"));
        QPainter painter(&writer);
        TranslateToPage(painter, picture);
        QtCanvas canvas(painter, picture.Dpi(), metrics);
        picture.Replay(canvas);
    }
    CommitSaveFile(file, path);
}

void WriteSvg(const Picture& picture, const TextMetrics& metrics, const std::string& path) {
    QSaveFile file(QString::fromStdString(path));
    OpenSaveFile(file, path);
    {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        const PageFrame page = picture.Page();
        svg.setResolution(page.unitsPerInch);
        svg.setSize(QSize(page.width, page.height));
        // The view box starts at the paper's corner and does the work TranslateToPage does for PDF
        // and PNG; translating as well would shift the drawing twice.
        svg.setViewBox(QRect(page.left, page.top, page.width, page.height));
        svg.setTitle(QStringLiteral("Fundo"));
        QPainter painter(&svg);
        QtCanvas canvas(painter, picture.Dpi(), metrics);
        picture.Replay(canvas);
    }
    CommitSaveFile(file, path);
}

// The picture is painted in memory at one pixel per page unit, and the file is opened only
// afterwards.
void WritePng(const Picture& picture, const TextMetrics& metrics, const std::string& path) {
    const PageFrame page = picture.Page();
    QImage image(page.width, page.height, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the paper has to be filled before drawing.
    image.fill(Qt::white);
    // PNG stores its density per metre: 300 per inch is 11811.02, and adding 0.5 before the cast
    // rounds it to 11811.
    const int dotsPerMetre = static_cast<int>(page.unitsPerInch / 0.0254 + 0.5);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    {
        QPainter painter(&image);
        TranslateToPage(painter, picture);
        QtCanvas canvas(painter, picture.Dpi(), metrics);
        picture.Replay(canvas);
    }
    QSaveFile file(QString::fromStdString(path));
    OpenSaveFile(file, path);
    if (!image.save(&file, "PNG")) {
        // Gives up the temporary file, so a half-encoded image cannot take the place of an
        // existing one.
        file.cancelWriting();
        throw FileError(path, ErrorReason(file.errorString().toStdString()));
    }
    CommitSaveFile(file, path);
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

// The cases that write return at once; an unknown extension falls out of the switch to the throw
// before any file is opened.
void WriteFigureFile(const Picture& picture, const TextMetrics& metrics, const std::string& path) {
    switch (FigureFormatOf(path)) {
        case FigureFormat::Metafile: WritePictureAsEmf(picture, metrics, path); return;
        case FigureFormat::Pdf: WritePdf(picture, metrics, path); return;
        case FigureFormat::Svg: WriteSvg(picture, metrics, path); return;
        case FigureFormat::Png: WritePng(picture, metrics, path); return;
        case FigureFormat::Unknown: break;
    }
    throw FileError(path, "kiểu tệp không được hỗ trợ (WMF, EMF, PDF, SVG, PNG)");
}

void PrintOnPage(QPrinter& printer, const TextMetrics& metrics,
                 const std::function<void(Canvas&, int, int)>& draw) {
    // The orientation has to be set before begin(), which starts the first page with the layout in
    // force.
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&printer)) {
        throw FileError(printer.outputFileName().toStdString(), "không bắt đầu in được");
    }
    const int pageWidth = painter.device()->width();
    const int pageHeight = painter.device()->height();
    QtCanvas canvas(painter, printer.resolution(), metrics);
    draw(canvas, pageWidth, pageHeight);
    painter.end();
}

// The callback gets the page size in units of 1/600 inch, roughly 7000 by 4960 for landscape A4
// without margins.
void PrintToPdfFile(const std::string& path, const TextMetrics& metrics,
                    const std::function<void(Canvas&, int, int)>& draw) {
    QSaveFile file(QString::fromStdString(path));
    OpenSaveFile(file, path);
    {
        QPdfWriter writer(&file);
        writer.setResolution(600);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
        writer.setCreator(QStringLiteral("Fundo"));
        QPainter painter(&writer);
        QtCanvas canvas(painter, writer.resolution(), metrics);
        draw(canvas, painter.device()->width(), painter.device()->height());
    }
    CommitSaveFile(file, path);
}

namespace {

// A length in millimetres as printed page units. (Qt keeps page sizes in
// inches to 0.01 only, which makes A4 3507 x 2481 units; millimetres are
// exact for the metric sizes.)
int PageUnits(double millimetres) {
    // At 300 units per inch, 297 mm is 3507.87 and rounds to 3508. The clamp keeps lround's result
    // within an int, and an infinite or NaN length gives 0.
    const double units = millimetres / 25.4 * kPrintPageDpi;
    return std::isfinite(units) ? static_cast<int>(std::lround(std::clamp(units, -1e7, 1e7))) : 0;
}

}  // namespace

// The origin is the corner of the printable area, so the paper's own corner gets negative
// coordinates: at 300 units per inch a 5 mm margin gives -59. Sizes are kept at 1 or more, even
// for an empty layout.
PrintedPage PrintedPageOf(const QPrinter& printer) {
    const QPageLayout layout = printer.pageLayout();
    const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
    const QRectF full = layout.fullRect(QPageLayout::Millimeter);
    PrintedPage page;
    page.width = std::max(1, PageUnits(paint.width()));
    page.height = std::max(1, PageUnits(paint.height()));
    page.paper = PageFrame{-PageUnits(paint.left() - full.left()), -PageUnits(paint.top() - full.top()),
                           std::max(1, PageUnits(full.width())), std::max(1, PageUnits(full.height())), kPrintPageDpi};
    return page;
}

// The smaller ratio is used, so the picture keeps its proportions and fits both ways: 1000 by 1000
// on a page of 7000 by 4900 is scaled by 4.9, from the top-left corner and not centred. max(1,
// ...) avoids dividing by zero for an empty picture.
void ReplayPictureFitted(QPainter& painter, QSize page, const Picture& picture, const TextMetrics& metrics) {
    const double scale = std::min(static_cast<double>(page.width()) / std::max(1, picture.Width()),
                                  static_cast<double>(page.height()) / std::max(1, picture.Height()));
    painter.save();
    painter.scale(scale, scale);
    QtCanvas canvas(painter, picture.Dpi(), metrics);
    picture.Replay(canvas);
    painter.restore();
}

void PrintPictureOnPage(QPrinter& printer, const Picture& picture, const TextMetrics& metrics) {
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&printer)) {
        throw FileError(printer.outputFileName().toStdString(), "không bắt đầu in được");
    }
    ReplayPictureFitted(painter, QSize(painter.device()->width(), painter.device()->height()), picture, metrics);
    painter.end();
}

void PrintPictureToPdfFile(const std::string& path, const Picture& picture, const TextMetrics& metrics) {
    QSaveFile file(QString::fromStdString(path));
    OpenSaveFile(file, path);
    {
        QPdfWriter writer(&file);
        writer.setResolution(600);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
        writer.setCreator(QStringLiteral("Fundo"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            // Without a painter there is no page, so the temporary file is dropped and the target
            // stays as it was.
            file.cancelWriting();
            throw FileError(path, "không tạo được trang PDF");
        }
        ReplayPictureFitted(painter, QSize(painter.device()->width(), painter.device()->height()), picture, metrics);
    }
    CommitSaveFile(file, path);
}

}  // namespace fundo
