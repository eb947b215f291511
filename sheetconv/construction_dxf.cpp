#include "sheetconv/construction_dxf.h"

#include <dl_attributes.h>
#include <dl_codes.h>
#include <dl_dxf.h>
#include <dl_entities.h>
#include <dl_writer_ascii.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "sheetconv/dxf_writer.h"

namespace fundo {

namespace {

constexpr const char* kFrameLayer = "FRAME";
constexpr const char* kTitleBlockLayer = "TITLE_BLOCK";
constexpr const char* kTextLayer = "TEXT";
constexpr const char* kDimensionStyle = "FUNDO";
// The title block's scale cell, as the sheet writes it.
constexpr const char* kScaleCell = "Tỷ lệ: ";

// Paper sizes of a dimension's parts when the drawing has none to copy:
// the footing drawing's, for its text height.
constexpr double kDimGapShare = 0.6, kDimExtPastShare = 0.5, kDimTickShare = 0.4, kDimLiftShare = 0.35,
                 kDimStepShare = 3.4;

struct Placed {
    const char* layer;
    Shape shape;
};

// p -> p * k + offset; lengths times k.
struct Mapping {
    double k = 1;
    Point offset;

    Point Map(Point p) const { return {p.x * k + offset.x, p.y * k + offset.y}; }
    TextShape Map(TextShape t) const {
        t.at = Map(t.at);
        t.height *= k;
        return t;
    }
    Shape Map(const Shape& shape) const {
        if (const auto* l = std::get_if<LineShape>(&shape)) {
            return LineShape{Map(l->a), Map(l->b)};
        }
        if (const auto* p = std::get_if<PolylineShape>(&shape)) {
            PolylineShape out{{}, p->closed, p->width * k};
            out.points.reserve(p->points.size());
            for (const Point& q : p->points) {
                out.points.push_back(Map(q));
            }
            return out;
        }
        if (const auto* c = std::get_if<CircleShape>(&shape)) {
            return CircleShape{Map(c->centre), c->radius * k};
        }
        if (const auto* d = std::get_if<DotShape>(&shape)) {
            return DotShape{Map(d->centre), d->radius * k};
        }
        if (const auto* t = std::get_if<TextShape>(&shape)) {
            return Map(*t);
        }
        const auto& dim = std::get<DimensionShape>(shape);
        DimensionShape out = dim;
        out.a = Map(dim.a);
        out.b = Map(dim.b);
        out.at = dim.at * k + (dim.vertical ? offset.x : offset.y);
        out.label = Map(dim.label);
        out.gap *= k;
        out.extPast *= k;
        out.tick *= k;
        return out;
    }
};

// The one scale of the file: the plan's (a sheet not built has none).
double ScaleOf(const ConstructionSheet& sheet) {
    return sheet.planScale > 0 ? static_cast<double>(sheet.planScale) : 1.0;
}

bool Inside(const Box& box, Point p) {
    return !box.empty && p.x >= box.minX && p.x <= box.maxX && p.y >= box.minY && p.y <= box.maxY;
}

// The frame, the title block and the notes drawn on paper: the frame's
// outline on its own layer, the title block's lines and texts on theirs,
// the notes as texts.
const char* PaperLayerOf(const ConstructionSheet& sheet, const Entity& e) {
    switch (e.layer) {
        case Layer::Outline: return kFrameLayer;
        case Layer::Table: return kTitleBlockLayer;
        case Layer::Text:
            if (const auto* t = std::get_if<TextShape>(&e.shape); t && Inside(sheet.titleBlock, t->at)) {
                return kTitleBlockLayer;
            }
            return kTextLayer;
        default: return ConstructionDxfLayerOf(e.layer);
    }
}

// Everything in model space: each view of the plan build with its top-left
// corner where the sheet puts the view's (paper mm times S), the paper's
// own entities times S.
std::vector<Placed> ModelSpace(const ConstructionSheet& sheet) {
    const double s = ScaleOf(sheet);
    std::vector<Placed> out;
    for (const PlacedView& v : sheet.views) {
        const Box b = sheet.planBuild.ExtentsOf(v.view);
        if (b.empty || v.paperBox.empty) {
            continue;
        }
        const Mapping m{1, {v.paperBox.minX * s - b.minX, v.paperBox.maxY * s - b.maxY}};
        for (const Entity& e : sheet.planBuild.entities) {
            if (e.view == v.view) {
                out.push_back({ConstructionDxfLayerOf(e.layer), m.Map(e.shape)});
            }
        }
    }
    const Mapping paper{s, {0, 0}};
    const std::string scaleCell = kScaleCell;
    for (const Entity& e : sheet.paperSpace.entities) {
        Shape shape = paper.Map(e.shape);
        // The title block states the sheet's scales; here every view is at
        // the plan's.
        const auto* original = std::get_if<TextShape>(&e.shape);
        if (auto* t = std::get_if<TextShape>(&shape);
            t && original && Inside(sheet.titleBlock, original->at) && t->text.starts_with(scaleCell)) {
            t->text = scaleCell + "1:" + std::to_string(sheet.planScale);
        }
        out.push_back({PaperLayerOf(sheet, e), std::move(shape)});
    }
    return out;
}

void Real(DL_WriterA& dw, const char* name, int code, double value) {
    dw.dxfString(9, name);
    dw.dxfReal(code, value);
}

void Int(DL_WriterA& dw, const char* name, int value) {
    dw.dxfString(9, name);
    dw.dxfInt(70, value);
}

void XY(DL_WriterA& dw, const char* name, double x, double y) {
    dw.dxfString(9, name);
    dw.dxfReal(10, x);
    dw.dxfReal(20, y);
}

// A dimension's parts on paper (mm), as DIMSTYLE and the header give them.
struct DimensionSizes {
    double text = kConstructionTextHeight;
    double gap = kDimGapShare * kConstructionTextHeight;
    double extPast = kDimExtPastShare * kConstructionTextHeight;
    double tick = kDimTickShare * kConstructionTextHeight;
    double lift = kDimLiftShare * kConstructionTextHeight;
    double step = kDimStepShare * kConstructionTextHeight;
};

DimensionSizes SizesOf(const std::vector<Placed>& model, double scale) {
    DimensionSizes sizes;
    for (const Placed& p : model) {
        if (const auto* d = std::get_if<DimensionShape>(&p.shape)) {
            sizes.text = d->label.height / scale;
            sizes.gap = d->gap / scale;
            sizes.extPast = d->extPast / scale;
            sizes.tick = d->tick / scale;
            break;
        }
    }
    return sizes;
}

void WriteHeader(DL_Dxf& dxf, DL_WriterA& dw, const ConstructionSheet& sheet, const Box& ext,
                 const DimensionSizes& dim) {
    const double s = ScaleOf(sheet);
    dxf.writeHeader(dw);
    dw.dxfString(9, "$INSBASE");
    dw.dxfReal(10, 0.0);
    dw.dxfReal(20, 0.0);
    dw.dxfReal(30, 0.0);
    dw.dxfString(9, "$EXTMIN");
    dw.dxfReal(10, ext.minX);
    dw.dxfReal(20, ext.minY);
    dw.dxfReal(30, 0.0);
    dw.dxfString(9, "$EXTMAX");
    dw.dxfReal(10, ext.maxX);
    dw.dxfReal(20, ext.maxY);
    dw.dxfReal(30, 0.0);
    // The limits are the paper at 1:S.
    XY(dw, "$LIMMIN", 0, 0);
    XY(dw, "$LIMMAX", sheet.paper.width * s, sheet.paper.height * s);
    Real(dw, "$TEXTSIZE", 40, kConstructionTextHeight * s);
    dw.dxfString(9, "$TEXTSTYLE");
    dw.dxfString(7, kDxfTextStyle);
    // Dimensions a user adds later look like the drawing's.
    dw.dxfString(9, "$DIMSTYLE");
    dw.dxfString(2, kDimensionStyle);
    Real(dw, "$DIMSCALE", 40, s);
    Real(dw, "$DIMTXT", 40, dim.text);
    Real(dw, "$DIMTSZ", 40, dim.tick);
    Real(dw, "$DIMASZ", 40, dim.tick);
    Real(dw, "$DIMEXO", 40, dim.gap);
    Real(dw, "$DIMEXE", 40, dim.extPast);
    Real(dw, "$DIMDLE", 40, dim.tick);
    Real(dw, "$DIMGAP", 40, dim.lift);
    Int(dw, "$DIMTAD", 1);
    Int(dw, "$DIMTIH", 0);
    Int(dw, "$DIMTOH", 0);
    Int(dw, "$LUNITS", 2);
    Int(dw, "$LUPREC", 0);
    dw.sectionEnd();
}

// The dimension style: oblique ticks (DIMTSZ) instead of arrows, the text
// above the line and along it, sizes on paper times DIMSCALE.
void WriteDimStyle(DL_WriterA& dw, const DimensionSizes& dim, double scale) {
    dw.dxfString(0, "TABLE");
    dw.dxfString(2, "DIMSTYLE");
    dw.dxfInt(70, 1);
    dw.dxfString(0, "DIMSTYLE");
    dw.dxfString(2, kDimensionStyle);
    dw.dxfInt(70, 0);
    for (int code : {3, 4, 5, 6, 7}) {
        dw.dxfString(code, "");
    }
    dw.dxfReal(40, scale);        // DIMSCALE
    dw.dxfReal(41, dim.tick);     // DIMASZ
    dw.dxfReal(42, dim.gap);      // DIMEXO
    dw.dxfReal(43, dim.step);     // DIMDLI
    dw.dxfReal(44, dim.extPast);  // DIMEXE
    dw.dxfReal(45, 0.0);          // DIMRND
    dw.dxfReal(46, dim.tick);     // DIMDLE
    dw.dxfReal(47, 0.0);          // DIMTP
    dw.dxfReal(48, 0.0);          // DIMTM
    dw.dxfInt(71, 0);             // DIMTOL
    dw.dxfInt(72, 0);             // DIMLIM
    dw.dxfInt(73, 0);             // DIMTIH
    dw.dxfInt(74, 0);             // DIMTOH
    dw.dxfInt(75, 0);             // DIMSE1
    dw.dxfInt(76, 0);             // DIMSE2
    dw.dxfInt(77, 1);             // DIMTAD
    dw.dxfInt(78, 8);             // DIMZIN
    dw.dxfReal(140, dim.text);    // DIMTXT
    dw.dxfReal(141, 0.0);         // DIMCEN
    dw.dxfReal(142, dim.tick);    // DIMTSZ
    dw.dxfReal(143, 25.4);        // DIMALTF
    dw.dxfReal(144, 1.0);         // DIMLFAC
    dw.dxfReal(145, 0.0);         // DIMTVP
    dw.dxfReal(146, 1.0);         // DIMTFAC
    dw.dxfReal(147, dim.lift);    // DIMGAP
    dw.dxfInt(170, 0);            // DIMALT
    dw.dxfInt(171, 2);            // DIMALTD
    dw.dxfInt(172, 1);            // DIMTOFL
    dw.dxfInt(173, 0);            // DIMSAH
    dw.dxfInt(174, 0);            // DIMTIX
    dw.dxfInt(175, 0);            // DIMSOXD
    dw.dxfInt(176, 0);            // DIMCLRD
    dw.dxfInt(177, 0);            // DIMCLRE
    dw.dxfInt(178, 0);            // DIMCLRT
    dw.tableEnd();
}

void WriteTables(DL_Dxf& dxf, DL_WriterA& dw, const Box& ext, const DimensionSizes& dim, double scale) {
    dw.sectionTables();
    WriteDxfViewport(dw, ext);

    dw.tableLinetypes(1);
    dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
    dw.tableEnd();

    dw.tableLayers(static_cast<int>(kConstructionDxfLayers.size()) + 1);
    dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", 7, 0, "CONTINUOUS", 1.0));
    for (const ConstructionDxfLayer& l : kConstructionDxfLayers) {
        dxf.writeLayer(dw, DL_LayerData(l.name, 0), DL_Attributes("", l.colour, 0, "CONTINUOUS", 1.0));
    }
    dw.tableEnd();

    const double textHeight = kConstructionTextHeight * scale;
    dw.tableStyle(2);
    dxf.writeStyle(dw, DL_StyleData("STANDARD", 0, 0.0, 1.0, 0.0, 0, textHeight, "txt", ""));
    dxf.writeStyle(dw, DL_StyleData(kDxfTextStyle, 0, 0.0, 1.0, 0.0, 0, textHeight, "tahoma.ttf", ""));
    dw.tableEnd();

    dxf.writeView(dw);
    dxf.writeUcs(dw);
    dw.tableAppid(1);
    dxf.writeAppid(dw, "ACAD");
    dw.tableEnd();
    WriteDimStyle(dw, dim, scale);
    dw.sectionEnd();
}

// What a dimension shows, as the footing drawing paints it: extension lines
// from a gap off the measured points to beyond the line, a tick at each
// end, the line between the ticks, the text. Its block, for readers that
// do not work dimensions out themselves.
std::vector<Shape> DimensionParts(const DimensionShape& d) {
    auto along = [&d](Point p) { return d.vertical ? p.y : p.x; };
    auto across = [&d](Point p) { return d.vertical ? p.x : p.y; };
    auto make = [&d](double a, double c) { return d.vertical ? Point{c, a} : Point{a, c}; };
    const double k = d.tick;
    std::vector<Shape> parts;
    for (const Point& p : {d.a, d.b}) {
        const double edge = across(p);
        const double side = d.at > edge ? 1.0 : -1.0;
        if (std::fabs(d.at - edge) > d.gap) {
            parts.push_back(LineShape{make(along(p), edge + side * d.gap), make(along(p), d.at + side * d.extPast)});
        }
        parts.push_back(LineShape{make(along(p) - k, d.at - k), make(along(p) + k, d.at + k)});
    }
    parts.push_back(LineShape{make(along(d.a) - k, d.at), make(along(d.b) + k, d.at)});
    parts.push_back(d.label);
    return parts;
}

std::string BlockName(std::size_t i) { return "*D" + std::to_string(i + 1); }

void WriteBlocks(DL_Dxf& dxf, DL_WriterA& dw, const std::vector<Placed>& model) {
    dw.sectionBlocks();
    std::size_t n = 0;
    for (const Placed& p : model) {
        const auto* d = std::get_if<DimensionShape>(&p.shape);
        if (!d) {
            continue;
        }
        const std::string name = BlockName(n++);
        dw.dxfString(0, "BLOCK");
        dw.dxfString(8, "0");
        dw.dxfString(2, name);
        dw.dxfInt(70, 1);  // anonymous
        dw.dxfReal(10, 0.0);
        dw.dxfReal(20, 0.0);
        dw.dxfReal(30, 0.0);
        dw.dxfString(3, name);
        dw.dxfString(1, "");
        for (const Shape& part : DimensionParts(*d)) {
            WriteDxfShape(dxf, dw, p.layer, part);
        }
        dw.dxfString(0, "ENDBLK");
        dw.dxfString(8, "0");
    }
    dw.sectionEnd();
}

// The middle of a text, where a DIMENSION keeps its text.
Point TextMiddle(const TextShape& t) {
    const double w = TypicalTextWidth(t.text, t.height);
    double dx = 0, dy = 0;
    switch (t.h) {
        case HAlign::Left: dx = w / 2; break;
        case HAlign::Centre: dx = 0; break;
        case HAlign::Right: dx = -w / 2; break;
    }
    switch (t.v) {
        case VAlign::Baseline: dy = 0.35 * t.height; break;
        case VAlign::Bottom: dy = 0.5 * t.height; break;
        case VAlign::Middle: dy = 0; break;
        case VAlign::Top: dy = -0.5 * t.height; break;
    }
    const double a = t.angleDegrees * std::numbers::pi / 180.0;
    return {t.at.x + dx * std::cos(a) - dy * std::sin(a), t.at.y + dx * std::sin(a) + dy * std::cos(a)};
}

// A linear DIMENSION measuring a to b along X (or Y), its line through
// `at`, its text the drawing's and where the drawing puts it.
void WriteDimension(DL_WriterA& dw, const char* layer, const DimensionShape& d, const std::string& block) {
    const Point line = d.vertical ? Point{d.at, d.b.y} : Point{d.b.x, d.at};
    const Point text = TextMiddle(d.label);
    dw.dxfString(0, "DIMENSION");
    dw.dxfString(8, layer);
    dw.dxfString(2, block);
    dw.dxfString(3, kDimensionStyle);
    dw.dxfReal(10, line.x);
    dw.dxfReal(20, line.y);
    dw.dxfReal(30, 0.0);
    dw.dxfReal(11, text.x);
    dw.dxfReal(21, text.y);
    dw.dxfReal(31, 0.0);
    dw.dxfInt(70, 128);  // linear, its text where the drawing put it
    dw.dxfString(1, DxfText(d.label.text));
    dw.dxfReal(13, d.a.x);
    dw.dxfReal(23, d.a.y);
    dw.dxfReal(33, 0.0);
    dw.dxfReal(14, d.b.x);
    dw.dxfReal(24, d.b.y);
    dw.dxfReal(34, 0.0);
    dw.dxfReal(50, d.vertical ? 90.0 : 0.0);
}

void WriteContent(const ConstructionSheet& sheet, DL_WriterA& dw) {
    const double s = ScaleOf(sheet);
    const std::vector<Placed> model = ModelSpace(sheet);
    Box ext;
    for (const Placed& p : model) {
        ext.Add(BoxOf(p.shape));
    }
    const DimensionSizes dim = SizesOf(model, s);
    DL_Dxf dxf;
    // dxflib takes the version its entities follow only from out(); a name
    // that cannot be opened sets it without creating anything.
    delete dxf.out("", DL_Codes::AC1009);
    WriteHeader(dxf, dw, sheet, ext, dim);
    WriteTables(dxf, dw, ext, dim, s);
    WriteBlocks(dxf, dw, model);
    dw.sectionEntities();
    std::size_t n = 0;
    for (const Placed& p : model) {
        if (const auto* d = std::get_if<DimensionShape>(&p.shape)) {
            WriteDimension(dw, p.layer, *d, BlockName(n++));
        } else {
            WriteDxfShape(dxf, dw, p.layer, p.shape);
        }
    }
    dw.sectionEnd();
    dw.dxfEOF();
}

}  // namespace

std::optional<double> PlotPenWeight(int colour) {
    for (const PlotPen& p : kPlotPens) {
        if (p.colour == colour) {
            return p.weight;
        }
    }
    return std::nullopt;
}

const char* ConstructionDxfLayerOf(Layer layer) {
    const auto i = static_cast<std::size_t>(layer);
    return i < kConstructionDxfLayers.size() ? kConstructionDxfLayers[i].name : kConstructionDxfLayers[0].name;
}

void WriteConstructionDxf(const ConstructionSheet& sheet, const std::string& path, TemporaryKind kind) {
    WriteDxfStreamed(path, kind, [&sheet](DL_WriterA& dw) { WriteContent(sheet, dw); });
}

}  // namespace fundo
