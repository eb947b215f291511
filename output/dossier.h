// The calculation dossier ("thuyết minh tính toán"): one document per
// footing with the title information, the inputs, every recorded check as
// formula, values, result, limit and verdict, the figures, the drawing and
// the conclusion. Built from the calculation record, so its numbers are the
// reports' numbers with the reports' decimals; nothing is computed again.
//
// The PDF is a QTextDocument paged onto QPdfWriter: every page carries the
// title band and "Trang i/n", the figures are replayed as vector objects,
// the fonts are embedded. The ODT is the same document through
// QTextDocumentWriter with the figures as PNG images, for engineers who add
// pages of their own.
#pragma once

#include <QByteArray>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "drawing/canvas.h"
#include "drawing/drawing_parameters.h"
#include "drawing/picture.h"
#include "drawing/reinforcement_sheet.h"
#include "engine/calculation_record.h"
#include "engine/current_codes.h"
#include "model/problem.h"

class QTextDocument;

namespace fundo {

// The family of the dossier's text. Liberation Serif carries every
// Vietnamese letter, the Greek of the formulas and the arrows, and has the
// widths of the serif face Vietnamese documents are usually set in.
inline constexpr const char* kDossierFamily = "Liberation Serif";

inline constexpr const char* kDossierTitle = "THUYẾT MINH TÍNH TOÁN MÓNG ĐƠN";

// The chosen bars of the sheet, when the user has confirmed them.
struct DossierBars {
    const DrawingParameters& params;
    std::vector<SheetScheduleRow> schedule;
};

struct DossierInput {
    const Problem& problem;  // as the run left it: the input texts and the working values
    const CalculationRecord& record;
    const Picture* stressDiagram = nullptr;  // the settlement's figure, when it has one
    const Picture* sheet = nullptr;          // the reinforcement sheet, when bars have been chosen
    const DossierBars* bars = nullptr;
    std::string today;  // the date printed where the title information has none
    // The same footing by the current codes, when the run got past its
    // validation: a part of its own, beside the classic checks.
    const CurrentCodeRun* currentCode = nullptr;
};

// The settlement's figure, drawn as the stress window draws it at 800 × 600,
// when the run computed the settlement and its table has two points.
std::optional<Picture> DossierStressDiagram(const Problem& calculated, const CalculationRecord& record,
                                            const TextMetrics& metrics);

enum class DossierFormat { Pdf, Odt, Unknown };

// By the extension, in any case.
DossierFormat DossierFormatOf(const std::string& path);

// The dossier's file proposed for a data file: the data file's name with
// ".pdf" in place of its extension, beside it ("Baitoan1" gives
// "Baitoan1.pdf").
std::string DossierPathFor(const std::string& dataFile);

// The document itself, for the PDF (figures as vector objects drawn by a
// handler that `document` owns) or the ODT (figures as images).
enum class DossierFigures { Vector, Image };
void BuildDossierDocument(const DossierInput& in, const TextMetrics& metrics, DossierFigures figures,
                          QTextDocument& document);

// The whole file in memory. Throw FileError (with `path` as the file named)
// when Qt cannot make it.
QByteArray DossierPdfBytes(const DossierInput& in, const TextMetrics& metrics, const std::string& path);
QByteArray DossierOdtBytes(const DossierInput& in, const TextMetrics& metrics, const std::string& path);

// Writes the dossier in the format of the path's extension through
// WriteFileAtomically: a failure keeps the old file. Throws FileError.
void WriteDossierFile(const DossierInput& in, const TextMetrics& metrics, const std::string& path);

// --- A dossier of several footings (a project's) ---

inline constexpr const char* kProjectDossierTitle = "THUYẾT MINH TÍNH TOÁN MÓNG CÔNG TRÌNH";

// What a part of its own holds, in order: a numbered section heading, a
// paragraph, or a table (its header, rows, shares of the width and each
// column's alignment 'L', 'R' or 'C').
struct DossierBlock {
    enum class Kind { Section, Paragraph, Table } kind = Kind::Paragraph;
    std::string text;
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    std::vector<double> widths;
    std::string align;
};

struct DossierPart {
    std::string title;
    std::vector<DossierBlock> blocks;
};

// One footing of several: its name, its summary part (written before its
// calculation) and its dossier, the parts of which carry its name.
struct DossierFooting {
    std::string name;
    DossierPart summary;
    DossierInput input;
};

// The general part once (the cover and signatures of `title`, the contents,
// the units, options, materials, soil and parameters of `general`, then
// `parts`), then every footing: its summary, its calculation, the current
// codes, its drawing and its conclusion. The title band names the footing
// of its page; "Trang i/n" counts the whole document.
struct SeveralDossierInput {
    const Problem& general;
    std::vector<DossierPart> parts;
    std::vector<DossierFooting> footings;
    std::string today;
};

// The footings named in the title band of the general pages: up to
// kBandFootingsListed as a list ("M1, M2, M3"), more as the first and the
// last ("M1 … M12"), so the band keeps its one line.
inline constexpr std::size_t kBandFootingsListed = 4;
std::string FootingsInBand(const std::vector<std::string>& marks);

QByteArray SeveralDossierPdfBytes(const SeveralDossierInput& in, const TextMetrics& metrics, const std::string& path);
QByteArray SeveralDossierOdtBytes(const SeveralDossierInput& in, const TextMetrics& metrics, const std::string& path);
// As WriteDossierFile.
void WriteSeveralDossierFile(const SeveralDossierInput& in, const TextMetrics& metrics, const std::string& path);

}  // namespace fundo
