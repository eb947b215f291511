/*
 * Writes a Drawing as DXF R12 in two stages. WriteScratch has dxflib write the header, tables, an
 * empty blocks section and the entities to a temporary file, in that order; WriteDxf then reads
 * this back, checks that it is complete and only then writes the target path. The extents,
 * computed once at the start, feed both the header variables and the opening viewport. Text passes
 * through DxfText, so non-ASCII characters reach the file as ASCII escapes.
 */
#include "sheetconv/dxf_output.h"

#include <dl_attributes.h>
#include <dl_codes.h>
#include <dl_dxf.h>
#include <dl_entities.h>
#include <dl_writer_ascii.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numbers>
#include <system_error>
#include <vector>

#include "model/file_io.h"
#include "model/text.h"

namespace fundo {

namespace {

// Every drawing the converter accepts stays far below this; it bounds the
// read-back of the scratch file.
constexpr std::size_t kMaxDxfBytes = std::size_t{1} << 31;
const char* const kTextStyle = "TAHOMA";
// A bar seen end-on is a polygon of this many sides.
constexpr int kDotSides = 12;

// The scratch file dxflib writes to (it only takes a file name), removed
// whatever happens.
class ScratchFile {
public:
    // mkstemp creates the file and puts the unique name into pattern itself, so path_ is taken
    // from it afterwards. The descriptor is closed at once because dxflib opens the file by name.
    // If creation fails, the constructor throws, the destructor does not run, and there is no file
    // to remove.
    ScratchFile() {
        std::error_code ec;
        std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
        if (ec) {
            dir = "/tmp";
        }
        std::string pattern = (dir / "sheetconv-XXXXXX").string();
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0) {
            throw FileError(pattern, ErrorReason(errno));
        }
        ::close(fd);
        path_ = pattern;
    }
    ~ScratchFile() { std::remove(path_.c_str()); }
    // A copy would remove the file while the other object still needs it.
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The values are the DXF codes for horizontal justification in a TEXT entity; VJust gives the
// vertical ones.
int HJust(HAlign h) {
    switch (h) {
        case HAlign::Left: return 0;
        case HAlign::Centre: return 1;
        case HAlign::Right: return 2;
    }
    return 0;
}

int VJust(VAlign v) {
    switch (v) {
        case VAlign::Baseline: return 0;
        case VAlign::Bottom: return 1;
        case VAlign::Middle: return 2;
        case VAlign::Top: return 3;
    }
    return 0;
}

// A justified text's start (left end of the baseline), as CAD programs
// write it beside the alignment point: readers that ignore the
// justification place the text by it. Estimated with a typical width.
Point TextStart(const TextShape& t) {
    const double w = TypicalTextWidth(t.text, t.height);
    double dx = 0, dy = 0;
    switch (t.h) {
        case HAlign::Left: dx = 0; break;
        case HAlign::Centre: dx = -w / 2; break;
        case HAlign::Right: dx = -w; break;
    }
    // dy leads from the alignment point to the baseline before rotation: up a quarter height for
    // Bottom, which leaves room for descenders, and down for Middle and Top.
    switch (t.v) {
        case VAlign::Baseline: dy = 0; break;
        case VAlign::Bottom: dy = 0.25 * t.height; break;
        case VAlign::Middle: dy = -0.5 * t.height; break;
        case VAlign::Top: dy = -t.height; break;
    }
    // The offset turns with the text. Centred and Middle with width 400 and height 100, it is
    // (-200, -50); at 90 degrees that becomes (50, -200).
    const double a = t.angleDegrees * std::numbers::pi / 180.0;
    return {t.at.x + dx * std::cos(a) - dy * std::sin(a), t.at.y + dx * std::sin(a) + dy * std::cos(a)};
}

// Writes a header variable that holds a 3D point: its name, then x, y and a zero z.
void Var(DL_WriterA& dw, const char* name, double x, double y) {
    dw.dxfString(9, name);
    dw.dxfReal(10, x);
    dw.dxfReal(20, y);
    dw.dxfReal(30, 0.0);
}

void WriteHeader(DL_Dxf& dxf, DL_WriterA& dw, const Drawing& d, const Box& ext) {
    // dxflib leaves the header section open after this call, so the variables below still belong
    // to it and sectionEnd must come last.
    dxf.writeHeader(dw);
    Var(dw, "$INSBASE", 0, 0);
    Var(dw, "$EXTMIN", ext.minX, ext.minY);
    Var(dw, "$EXTMAX", ext.maxX, ext.maxY);
    // The limits are 2D points without a z value, so Var does not fit them.
    dw.dxfString(9, "$LIMMIN");
    dw.dxfReal(10, ext.minX);
    dw.dxfReal(20, ext.minY);
    dw.dxfString(9, "$LIMMAX");
    dw.dxfReal(10, ext.maxX);
    dw.dxfReal(20, ext.maxY);
    dw.dxfString(9, "$TEXTSIZE");
    dw.dxfReal(40, d.textHeight);
    dw.dxfString(9, "$TEXTSTYLE");
    dw.dxfString(7, kTextStyle);
    // Dimensions a user adds later come out at the drawing's scale.
    dw.dxfString(9, "$DIMSCALE");
    dw.dxfReal(40, d.scale);
    // Decimal units with no decimal places, so a CAD program shows whole millimetres.
    dw.dxfString(9, "$LUNITS");
    dw.dxfInt(70, 2);
    dw.dxfString(9, "$LUPREC");
    dw.dxfInt(70, 0);
    dw.sectionEnd();
}

// The active viewport shows the whole drawing when a CAD program opens it.
void WriteViewport(DL_WriterA& dw, const Box& ext) {
    const double aspect = 1.5;
    // Fits the tighter direction and adds 5 percent. An extent 3000 wide and 1000 high needs
    // max(1000, 3000 / 1.5) = 2000, so the view is 2100 high and 3150 wide.
    const double height = 1.05 * std::max(ext.height(), ext.width() / aspect);
    dw.table("VPORT", 1);
    dw.dxfString(0, "VPORT");
    dw.dxfString(2, "*ACTIVE");
    dw.dxfInt(70, 0);
    dw.dxfReal(10, 0.0);
    dw.dxfReal(20, 0.0);
    dw.dxfReal(11, 1.0);
    dw.dxfReal(21, 1.0);
    dw.dxfReal(12, (ext.minX + ext.maxX) / 2);
    dw.dxfReal(22, (ext.minY + ext.maxY) / 2);
    dw.dxfReal(13, 0.0);
    dw.dxfReal(23, 0.0);
    dw.dxfReal(14, 10.0);
    dw.dxfReal(24, 10.0);
    dw.dxfReal(15, 10.0);
    dw.dxfReal(25, 10.0);
    dw.dxfReal(16, 0.0);
    dw.dxfReal(26, 0.0);
    dw.dxfReal(36, 1.0);
    dw.dxfReal(17, 0.0);
    dw.dxfReal(27, 0.0);
    dw.dxfReal(37, 0.0);
    // A drawing without extent would give a view of height 0, so 1.0 stands in.
    dw.dxfReal(40, height > 0 ? height : 1.0);
    dw.dxfReal(41, aspect);
    dw.dxfReal(42, 50.0);
    dw.dxfReal(43, 0.0);
    dw.dxfReal(44, 0.0);
    dw.dxfReal(50, 0.0);
    dw.dxfReal(51, 0.0);
    dw.dxfInt(71, 0);
    dw.dxfInt(72, 100);
    dw.dxfInt(73, 1);
    dw.dxfInt(74, 3);
    dw.dxfInt(75, 0);
    dw.dxfInt(76, 0);
    dw.dxfInt(77, 0);
    dw.dxfInt(78, 0);
    dw.tableEnd();
}

void WriteTables(DL_Dxf& dxf, DL_WriterA& dw, const Drawing& d, const Box& ext) {
    dw.sectionTables();
    WriteViewport(dw, ext);

    dw.tableLinetypes(1);
    dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
    dw.tableEnd();

    // The count includes layer "0", written ahead of the rows of kLayerStyles; adding a row there
    // needs no change here.
    dw.tableLayers(static_cast<int>(kLayerStyles.size()) + 1);
    dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", 7, 0, "CONTINUOUS", 1.0));
    for (const LayerStyle& s : kLayerStyles) {
        dxf.writeLayer(dw, DL_LayerData(s.name, 0), DL_Attributes("", s.colour, 0, "CONTINUOUS", 1.0));
    }
    dw.tableEnd();

    // A TrueType font with the Vietnamese letters; readers without it
    // substitute one of their own.
    dw.tableStyle(2);
    // The fixed height of 0.0 leaves each text its own height; d.textHeight is only the last
    // height used, which a program may offer for new text.
    dxf.writeStyle(dw, DL_StyleData("STANDARD", 0, 0.0, 1.0, 0.0, 0, d.textHeight, "txt", ""));
    dxf.writeStyle(dw, DL_StyleData(kTextStyle, 0, 0.0, 1.0, 0.0, 0, d.textHeight, "tahoma.ttf", ""));
    dw.tableEnd();

    dxf.writeView(dw);
    dxf.writeUcs(dw);
    dw.tableAppid(1);
    dxf.writeAppid(dw, "ACAD");
    dw.tableEnd();
    // Dimension sizes are given in paper millimetres because $DIMSCALE multiplies them again: text
    // 125 high at scale 50 gives 2.5 here and 125 in the model. d.scale must not be zero.
    const double paper = d.textHeight / d.scale;
    dxf.writeDimStyle(dw, paper, paper / 2, paper / 4, paper / 4, paper);
    dw.sectionEnd();
}

void WritePolyline(DL_Dxf& dxf, DL_WriterA& dw, const DL_Attributes& a, const std::vector<Point>& points, bool closed,
                   double width, double bulge) {
    dxf.writePolyline(dw, DL_PolylineData(static_cast<int>(points.size()), 0, 0, closed ? 1 : 0), a);
    // These are the default start and end widths of the whole polyline, so they must come after
    // its header and before the first vertex. Width 0 is left out.
    if (width > 0) {
        dw.dxfReal(40, width);
        dw.dxfReal(41, width);
    }
    for (const Point& p : points) {
        dxf.writeVertex(dw, DL_VertexData(p.x, p.y, 0.0, bulge));
    }
    dxf.writePolylineEnd(dw);
}

void WriteEntity(DL_Dxf& dxf, DL_WriterA& dw, const Entity& e) {
    // Colour 256 and line type BYLAYER leave the look to the layer table, so a change in
    // kLayerStyles reaches the entities too.
    const DL_Attributes a(StyleOf(e.layer).name, 256, 0, "BYLAYER", 1.0);
    if (const auto* l = std::get_if<LineShape>(&e.shape)) {
        dxf.writeLine(dw, DL_LineData(l->a.x, l->a.y, 0.0, l->b.x, l->b.y, 0.0), a);
    } else if (const auto* p = std::get_if<PolylineShape>(&e.shape)) {
        WritePolyline(dxf, dw, a, p->points, p->closed, p->width, 0.0);
    } else if (const auto* c = std::get_if<CircleShape>(&e.shape)) {
        dxf.writeCircle(dw, DL_CircleData(c->centre.x, c->centre.y, 0.0, c->radius), a);
    } else if (const auto* d = std::get_if<DotShape>(&e.shape)) {
        // A ring of radius r/2 drawn r wide fills the disc. A polygon rather
        // than two arcs: readers that ignore widths still show a small circle.
        const double r = d->radius;
        std::vector<Point> ring;
        for (int i = 0; i < kDotSides; ++i) {
            // Evaluated from the left in double, so i / kDotSides is never an integer division.
            const double t = 2 * std::numbers::pi * i / kDotSides;
            ring.push_back({d->centre.x + r / 2 * std::cos(t), d->centre.y + r / 2 * std::sin(t)});
        }
        // Closed, so the first vertex is not repeated. With r = 10 the ring lies at 5 and its
        // stroke covers about 0 to 10.
        WritePolyline(dxf, dw, a, ring, true, r, 0.0);
    } else if (const auto* t = std::get_if<TextShape>(&e.shape)) {
        const Point start = TextStart(*t);
        // Both the start and the alignment point are passed; for Left with Baseline they coincide.
        // dxflib takes the angle in radians.
        dxf.writeText(
            dw,
            DL_TextData(start.x, start.y, 0.0, t->at.x, t->at.y, 0.0, t->height, 1.0, 0, HJust(t->h), VJust(t->v),
                        DxfText(t->text), kTextStyle, t->angleDegrees * std::numbers::pi / 180.0),
            a);
    }
}

void WriteScratch(const Drawing& d, const std::string& path) {
    const Box ext = d.Extents();
    DL_Dxf dxf;
    // out returns null when the file cannot be opened, hence the check before dw is used.
    std::unique_ptr<DL_WriterA> dw(dxf.out(path.c_str(), DL_Codes::AC1009));
    if (!dw) {
        throw FileError(path, "không mở được để ghi");
    }
    WriteHeader(dxf, *dw, d, ext);
    WriteTables(dxf, *dw, d, ext);
    dw->sectionBlocks();
    dw->sectionEnd();
    dw->sectionEntities();
    for (const Entity& e : d.entities) {
        WriteEntity(dxf, *dw, e);
    }
    dw->sectionEnd();
    dw->dxfEOF();
    // Closing flushes the file, which must happen before WriteDxf reads it back.
    dw->close();
}

}  // namespace

// Turns UTF-8 into the ASCII form that DXF text uses: "ộ" (U+1ED9) becomes "\U+1ED9". Broken input
// arrives from DecodeUtf8 as U+FFFD and is escaped the same way. The escape has four hex digits,
// so characters above U+FFFF become "?".
std::string DxfText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char32_t c : DecodeUtf8(utf8)) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c <= 0xFFFF) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(c));
            out += "\\U+";
            out += buf;
        } else {
            out += '?';
        }
    }
    return out;
}

void WriteDxf(Drawing drawing, const std::string& path) {
    // Declared first so that its destructor removes the file on every way out, including the
    // exceptions below.
    const ScratchFile scratch;
    WriteScratch(drawing, scratch.path());
    // Frees the entities before the whole file is loaded, so the two are not in memory together;
    // this is why the drawing is taken by value.
    drawing = Drawing{};
    // dxflib does not report write failures: a full disk shows as a file
    // that stops before its end marker.
    const std::string content = ReadWholeFile(scratch.path(), kMaxDxfBytes);
    const std::string_view end = "EOF\n";
    // The length is tested first because the subtraction would wrap around on a shorter file.
    // Throwing here leaves the target path untouched.
    if (content.size() < end.size() || content.compare(content.size() - end.size(), end.size(), end) != 0) {
        throw FileError(scratch.path(), "tệp tạm bị ghi thiếu");
    }
    WriteFileAtomically(path, content);
}

}  // namespace fundo
