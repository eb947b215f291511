// A small reader of enhanced metafiles for the tests, written from the
// record layouts of the format alone (not through the library that writes
// them): it splits the bytes into records and plays the object table, so a
// test sees each drawing record with the pen, brush and font selected then.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fundo::testing {

namespace emr {
// Record types by their number in the format. Play handles the ones it has a case for and passes
// over the rest, so a new kind of draw needs both a constant here and a case there.
constexpr uint32_t kHeader = 1, kPolygon = 3, kPolyline = 4, kEof = 14, kSetBkMode = 18, kSetTextAlign = 22,
                   kSetTextColor = 24, kSelectObject = 37, kCreatePen = 38, kCreateBrushIndirect = 39,
                   kDeleteObject = 40, kEllipse = 42, kRectangle = 43, kExtCreateFontIndirectW = 82, kExtTextOutW = 84,
                   kExtCreatePen = 95;
// Set in a handle that names a stock object, which is never created or deleted by the file.
constexpr uint32_t kStockBit = 0x80000000u;
// Flag within the style field of an extended pen; other style bits may be set beside it, so it is
// tested with a mask.
constexpr uint32_t kPsGeometric = 0x00010000u;
}  // namespace emr

// Place of one record in the file. The offset points at its type field and the size includes the 8
// bytes of type and size, so parameters start at offset + 8.
struct EmfRecord {
    uint32_t type = 0;
    std::size_t offset = 0;
    uint32_t size = 0;
};

struct EmfRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// One struct serves pens, brushes and fonts; the type tells which fields count. Fields that the
// creating record does not supply stay at zero or false.
struct EmfObject {
    uint32_t type = 0;  // the record that made it
    // Pen: width, colour, geometric; brush: colour, hollow; font fields.
    int width = 0;
    uint32_t color = 0;  // COLORREF 0x00BBGGRR
    bool geometric = false;
    bool hollow = false;
    // The height keeps the sign it has in the file.
    int height = 0, escapement = 0, weight = 0;
    bool underline = false;
    std::u16string face;
};

// A drawing record seen with the objects selected when it was played.
struct EmfDraw {
    uint32_t type = 0;
    std::vector<std::pair<int, int>> points;  // polyline, polygon; box corners of rectangle, ellipse
    // Filled for polylines, polygons and text. For a rectangle or ellipse it stays zero, as the
    // box goes into the points.
    EmfRect bounds;
    // Text records.
    std::pair<int, int> reference;
    std::u16string text;
    // One entry per UTF-16 unit of the text, not per character.
    std::vector<uint32_t> dx;
    uint32_t textColor = 0;
    // Copies taken at the moment of drawing, so they outlive a later delete. Empty means a stock
    // object was selected.
    std::optional<EmfObject> pen, brush, font;
    // Zero stands for a stock object. A handle number can be given to a new object after a delete,
    // so equal numbers in two draws need not mean the same object.
    uint32_t penHandle = 0, brushHandle = 0, fontHandle = 0;
};

// The constructor splits the bytes at once, and the object does not change after that. Tests look
// at wellFormed first, because after a split error the record list holds only the records before
// the bad place.
class EmfFile {
public:
    explicit EmfFile(std::string bytes) : bytes_(std::move(bytes)) { Split(); }

    bool wellFormed() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const std::vector<EmfRecord>& records() const { return records_; }

    // Reads past the end give 0 instead of failing. Copying the bytes avoids an unaligned access
    // and takes them in the byte order of the machine, which fits the file's little-endian numbers
    // on a little-endian one.
    uint32_t U32(std::size_t at) const {
        uint32_t v = 0;
        if (at + 4 <= bytes_.size()) std::memcpy(&v, bytes_.data() + at, 4);
        return v;
    }
    int32_t I32(std::size_t at) const { return static_cast<int32_t>(U32(at)); }
    uint16_t U16(std::size_t at) const {
        uint16_t v = 0;
        if (at + 2 <= bytes_.size()) std::memcpy(&v, bytes_.data() + at, 2);
        return v;
    }
    float F32(std::size_t at) const {
        float v = 0;
        if (at + 4 <= bytes_.size()) std::memcpy(&v, bytes_.data() + at, 4);
        return v;
    }
    // Four numbers in a row, 16 bytes in all: the bounds at 8 end where the frame at 24 begins.
    EmfRect Rect(std::size_t at) const { return EmfRect{I32(at), I32(at + 4), I32(at + 8), I32(at + 12)}; }

    // Header fields.
    EmfRect bounds() const { return Rect(8); }
    EmfRect frame() const { return Rect(24); }
    uint32_t signature() const { return U32(40); }
    uint32_t totalBytes() const { return U32(48); }
    uint32_t totalRecords() const { return U32(52); }
    uint16_t handles() const { return U16(56); }
    std::pair<int, int> device() const { return {I32(72), I32(76)}; }
    std::pair<int, int> millimetres() const { return {I32(80), I32(84)}; }
    std::pair<int, int> micrometres() const { return {I32(100), I32(104)}; }

    // Counts units, so a surrogate pair takes two. Positions past the end of the file add zero
    // units.
    std::u16string Utf16(std::size_t at, std::size_t units) const {
        std::u16string s;
        for (std::size_t i = 0; i < units; ++i)
            s.push_back(static_cast<char16_t>(U16(at + 2 * i)));
        return s;
    }

    // Plays the object table. Problems (a select of an unknown handle, a
    // delete of a selected object, objects alive at the end) go to
    // `objectErrors`.
    std::vector<EmfDraw> Play(std::vector<std::string>& objectErrors) const {
        std::vector<EmfDraw> draws;
        // Objects alive at this point of the playback, by handle. Deleting removes the entry,
        // which frees the number for reuse.
        std::map<uint32_t, EmfObject> table;
        uint32_t pen = 0, brush = 0, font = 0;  // 0: a stock object
        uint32_t textColor = 0;
        // Returns a copy of the object, or nothing for handle 0, which stands for a stock object
        // here.
        auto selected = [&](uint32_t h) -> std::optional<EmfObject> {
            if (h == 0) return std::nullopt;
            return table.at(h);
        };
        for (const EmfRecord& r : records_) {
            const std::size_t o = r.offset;
            switch (r.type) {
                case emr::kCreatePen: {
                    EmfObject ob;
                    ob.type = r.type;
                    // The width is stored as a point, and only its x part is read; the colour
                    // follows after the y part at 24.
                    ob.width = I32(o + 16);
                    ob.color = U32(o + 24);
                    Create(table, U32(o + 8), ob, objectErrors);
                    break;
                }
                case emr::kExtCreatePen: {
                    EmfObject ob;
                    ob.type = r.type;
                    ob.geometric = (U32(o + 28) & emr::kPsGeometric) != 0;
                    ob.width = static_cast<int>(U32(o + 32));
                    ob.color = U32(o + 40);
                    Create(table, U32(o + 8), ob, objectErrors);
                    break;
                }
                case emr::kCreateBrushIndirect: {
                    EmfObject ob;
                    ob.type = r.type;
                    // Brush style 1 is the hollow brush of GDI, which leaves the inside unpainted.
                    ob.hollow = U32(o + 12) == 1;
                    ob.color = U32(o + 16);
                    Create(table, U32(o + 8), ob, objectErrors);
                    break;
                }
                case emr::kExtCreateFontIndirectW: {
                    EmfObject ob;
                    ob.type = r.type;
                    ob.height = I32(o + 12);
                    ob.escapement = I32(o + 20);
                    ob.weight = I32(o + 28);
                    // The font flags are single bytes, unlike the 4-byte fields before them, so
                    // this one is read directly.
                    ob.underline = bytes_[o + 33] != 0;
                    // The face name has room for 32 units and ends at the first zero; a name that
                    // fills the field needs no zero.
                    for (std::size_t i = 0; i < 32; ++i) {
                        const char16_t c = static_cast<char16_t>(U16(o + 40 + 2 * i));
                        if (c == 0) break;
                        ob.face.push_back(c);
                    }
                    Create(table, U32(o + 8), ob, objectErrors);
                    break;
                }
                case emr::kSelectObject: {
                    const uint32_t h = U32(o + 8);
                    // The stock bit is tested before the table lookup, since stock objects are
                    // never in the table and would be reported as unknown.
                    if (h & emr::kStockBit) {
                        const uint32_t stock = h & ~emr::kStockBit;
                        if (stock <= 5)
                            brush = 0;  // 0-5 brushes, 6-8 pens, then fonts
                        else if (stock <= 8)
                            pen = 0;
                        else
                            font = 0;
                        break;
                    }
                    const auto it = table.find(h);
                    // An unknown handle is reported and the earlier selection stays in force.
                    if (it == table.end()) {
                        objectErrors.push_back("select of unknown handle " + std::to_string(h));
                        break;
                    }
                    // The file does not say which slot a select is for; the record that made the
                    // object decides. The last branch takes both pen types.
                    if (it->second.type == emr::kExtCreateFontIndirectW)
                        font = h;
                    else if (it->second.type == emr::kCreateBrushIndirect)
                        brush = h;
                    else
                        pen = h;
                    break;
                }
                case emr::kDeleteObject: {
                    const uint32_t h = U32(o + 8);
                    // The check comes before the erase and does not stop it, so the object is gone
                    // from the table either way.
                    if (h == pen || h == brush || h == font) {
                        objectErrors.push_back("delete of selected handle " + std::to_string(h));
                    }
                    if (table.erase(h) == 0) objectErrors.push_back("delete of unknown handle " + std::to_string(h));
                    break;
                }
                case emr::kSetTextColor: textColor = U32(o + 8); break;
                case emr::kPolyline:
                case emr::kPolygon:
                case emr::kRectangle:
                case emr::kEllipse:
                case emr::kExtTextOutW: {
                    EmfDraw d;
                    d.type = r.type;
                    d.pen = selected(pen);
                    d.brush = selected(brush);
                    d.font = selected(font);
                    d.penHandle = pen;
                    d.brushHandle = brush;
                    d.fontHandle = font;
                    d.textColor = textColor;
                    if (r.type == emr::kPolyline || r.type == emr::kPolygon) {
                        d.bounds = Rect(o + 8);
                        // The count follows the 16 bytes of bounds, and the points start at 28
                        // with 8 bytes each: point 2 lies at 28 + 16 = 44.
                        const uint32_t n = U32(o + 24);
                        for (uint32_t i = 0; i < n; ++i)
                            d.points.emplace_back(I32(o + 28 + 8 * i), I32(o + 32 + 8 * i));
                    } else if (r.type == emr::kExtTextOutW) {
                        d.bounds = Rect(o + 8);
                        d.reference = {I32(o + 36), I32(o + 40)};
                        const uint32_t n = U32(o + 44);
                        // The text and advance offsets stored in the record count from its own
                        // start, so the record's offset is added to both.
                        d.text = Utf16(o + U32(o + 48), n);
                        const uint32_t offDx = U32(o + 72);
                        for (uint32_t i = 0; i < n; ++i)
                            d.dx.push_back(U32(o + offDx + 4 * i));
                    } else {
                        // These two records hold just the box, whose corners become the two
                        // points.
                        const EmfRect b = Rect(o + 8);
                        d.points = {{b.left, b.top}, {b.right, b.bottom}};
                    }
                    draws.push_back(std::move(d));
                    break;
                }
                default: break;
            }
        }
        // A complete file deletes what it created, so anything still in the table is a leak.
        if (!table.empty()) objectErrors.push_back(std::to_string(table.size()) + " objects alive at the end");
        return draws;
    }

private:
    static void Create(std::map<uint32_t, EmfObject>& table, uint32_t h, const EmfObject& ob,
                       std::vector<std::string>& errors) {
        if (h == 0 || (h & emr::kStockBit)) errors.push_back("object made with a reserved handle");
        // On a reused handle emplace keeps the older object, and later selects see that one.
        if (!table.emplace(h, ob).second) errors.push_back("handle reused while alive " + std::to_string(h));
    }

    // Cuts the file into records, each starting where the one before ends. It stops at the first
    // bad size and keeps the records found so far. Empty input gives no records and no error.
    void Split() {
        std::size_t at = 0;
        // Bounded by the file: every record advances by at least 8 bytes.
        while (at < bytes_.size()) {
            if (at + 8 > bytes_.size()) {
                error_ = "truncated record at " + std::to_string(at);
                return;
            }
            const uint32_t type = U32(at);
            const uint32_t size = U32(at + 4);
            // A size below 8 could not hold type and size, and a size of 0 would keep the loop in
            // place. Records are padded to multiples of 4 and may not run past the end.
            if (size < 8 || size % 4 != 0 || at + size > bytes_.size()) {
                error_ = "bad record size " + std::to_string(size) + " at " + std::to_string(at);
                return;
            }
            records_.push_back({type, at, size});
            at += size;
        }
    }

    std::string bytes_;
    std::vector<EmfRecord> records_;
    std::string error_;
};

// Red takes the lowest byte: ColorRef(0, 0, 255) is 0x00FF0000. Each part must lie in 0 to 255, or
// it spills into its neighbours.
inline uint32_t ColorRef(int r, int g, int b) {
    return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16);
}

}  // namespace fundo::testing
