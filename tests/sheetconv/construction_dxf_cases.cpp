// Writes the construction DXF of every test footing into a folder, with
// what a reader must find in it (cases.json): the scales, the sides, and
// the length each dimension of the drawing measures, in the order written.
// Read back by construction_dxf_test.py.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <variant>

#include "model/file_io.h"
#include "sheetconv/construction_dxf.h"
#include "tests/sheetconv/construction_cases.h"

namespace {

// Makes a JSON string literal, putting a backslash before quotes and backslashes: a"b\c becomes
// "a\"b\\c". Every other byte is copied unchanged, so the UTF-8 of the Vietnamese titles passes
// through, and the text must hold no line breaks or other control characters for the JSON to be
// valid.
std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

}  // namespace

// Exits with 2 on a wrong argument count, 1 when a sheet cannot be built or a file cannot be
// written, 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: construction_dxf_cases FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    std::ostringstream json;
    // 17 significant digits let a double read back as exactly the same value; the default of 6
    // would round the lengths.
    json.precision(17);
    json << "[\n";
    bool first = true;
    try {
        for (const fundo::testing::ConstructionCase& c : fundo::testing::ConstructionCases()) {
            const fundo::ConstructionSheet sheet = fundo::BuildConstructionSheet(c.input);
            const std::string file = folder + "/" + c.name + ".dxf";
            fundo::WriteConstructionDxf(sheet, file);
            const fundo::FootingDrawingInput& f = c.input.footing;
            const fundo::TitleInfo& t = c.input.title;
            // The comma goes before each object but the first, since JSON allows none after the
            // last. Dowels count as 0 when they are switched off, whatever dowelCount holds.
            json << (first ? "" : ",\n") << "{\"name\": " << Quoted(c.name) << ", \"file\": " << Quoted(file)
                 << ", \"paper\": [" << sheet.paper.width << ", " << sheet.paper.height << "]"
                 << ", \"plan_scale\": " << sheet.planScale << ", \"section_scale\": " << sheet.sectionScale
                 << ", \"sides\": [" << f.BXM << ", " << f.AYM << ", " << f.HZM << "]"
                 << ", \"column\": [" << f.columnWidthX() << ", " << f.columnWidthY() << "]"
                 << ", \"dowels\": " << (f.dowels ? f.dowelCount : 0) << ", \"mark\": " << Quoted(t.footingMark)
                 << ", \"title\": [" << Quoted(t.firm) << ", " << Quoted("Chủ đầu tư: " + t.investor) << ", "
                 << Quoted("Công trình: " + t.project) << ", " << Quoted("Hạng mục: " + t.item) << ", "
                 << Quoted("Thiết kế") << ", " << Quoted(t.designer) << ", " << Quoted(t.drafter) << ", "
                 << Quoted("Số bản vẽ: " + t.drawingNumber) << ", " << Quoted("Ngày: " + t.date) << "]"
                 << ", \"dimensions\": [";
            // The order of the file: the views as the sheet lists them.
            bool firstDim = true;
            // Grouping by view reorders the entities: with views A, B and dimensions stored as B1,
            // A1, B2, the list reads A1, B1, B2. A dimension whose view is not in sheet.views is
            // left out.
            for (const fundo::PlacedView& v : sheet.views) {
                for (const fundo::Entity& e : sheet.planBuild.entities) {
                    if (const auto* d = std::get_if<fundo::DimensionShape>(&e.shape); d && e.view == v.view) {
                        json << (firstDim ? "" : ", ") << d->Measured();
                        firstDim = false;
                    }
                }
            }
            json << "]}";
            first = false;
        }
        json << "\n]\n";
        // Written last, so a failure in any case leaves no new cases.json, though DXFs of earlier
        // cases may already be in the folder.
        fundo::WriteFileAtomically(folder + "/cases.json", json.str());
    } catch (const fundo::SheetTooSmall& e) {
        std::cerr << e.message << "\n";
        return 1;
    } catch (const fundo::FileError& e) {
        std::cerr << e.path() << ": " << e.reason() << "\n";
        return 1;
    }
    return 0;
}
