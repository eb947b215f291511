// Figures written to files and printed pages: the recorded picture as an
// enhanced metafile, PDF, SVG or PNG (picked by the file's extension), and a
// figure drawn directly on a printer or PDF page. Every file goes through
// one writer: made in memory, then WriteFileAtomically.
#pragma once

#include <QSize>

#include <functional>
#include <string>

#include "drawing/canvas.h"
#include "drawing/picture.h"

class QPainter;
class QPageLayout;

namespace fundo {

enum class FigureFormat { Metafile, Pdf, Svg, Png, Unknown };

// By the extension, in any case: .WMF and .EMF are metafiles (enhanced
// metafile content, which every reader of .WMF files of ours expects).
FigureFormat FigureFormatOf(const std::string& path);

// Writes the picture to `path` in the format of its extension. The whole
// file is made in memory first and written through a temporary file whose
// every write and final size are checked before it is renamed over the old
// one (WriteFileAtomically): a failed export leaves no broken file behind
// and the old one as it was. Only a regular file is replaced (a symbolic
// link writes its target). Throws FileError with the Vietnamese reason.
//
// SVG comes from SvgCanvas (drawing/svg_canvas.h), each text one element;
// in a PDF each text is one run of glyphs at the picture's advances.
void WriteFigureFile(const Picture& picture, const TextMetrics& metrics, const std::string& path);

// The page a printer prints on, in units of kPrintPageDpi: the size of its
// paint rectangle, on which a printed layout is drawn, and the whole sheet
// of paper around it as that layout's page. Never below one unit, so an odd
// page size still gives a drawable layout.
struct PrintedPage {
    int width = 1;
    int height = 1;
    PageFrame paper;
};
PrintedPage PrintedPageOf(const QPageLayout& printerPage);

// Replays `picture` on an open painter over a device of `page` size, scaled
// by one factor so that the whole picture fits (aspect kept, anchored at the
// top left). Text keeps the picture's resolution, so a font is as large in
// picture units as when the picture was recorded.
void ReplayPictureFitted(QPainter& painter, QSize page, const Picture& picture, const TextMetrics& metrics);
// The same for a PDF page: each text one run of glyphs, found and selected
// as the word it is.
void ReplayPictureFittedAsTextRuns(QPainter& painter, QSize page, const Picture& picture, const TextMetrics& metrics);

// A recorded picture on an A4 landscape page of a PDF file at 600 dpi, made in memory
// and written as WriteFigureFile writes. Throws FileError.
void PrintPictureToPdfFile(const std::string& path, const Picture& picture, const TextMetrics& metrics);

}  // namespace fundo
