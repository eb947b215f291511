/*
 * Turns the parsed parameters, in metres, into the millimetre input of the footing drawing, and
 * from that input either builds the drawing or counts its entities. Building and counting share
 * the one conversion, so both speak of the same sheet. CheckFootingSheetSize belongs before
 * BuildFootingSheet: it counts and throws without building anything.
 */
#include "sheetconv/footing_sheet.h"

#include <string>
#include <utility>

#include "drawing/rebar_schedule.h"

namespace fundo {

FootingDrawingInput FootingDrawingInputOf(const ConverterParameters& p) {
    FootingDrawingInput d;
    // The scale is a ratio, and the text height and the diameters are millimetres already, so
    // these pass unchanged; the lengths below are multiplied by 1000.
    d.scale = p.scale;
    d.textHeight = p.textHeight;
    d.BXM = p.BXM * 1000;
    d.AYM = p.AYM * 1000;
    d.HZM = p.HZM * 1000;
    d.H1M = p.H1M * 1000;
    d.depth = p.depth * 1000;
    d.BXC = p.BXC * 1000;
    d.AYC = p.AYC * 1000;
    if (p.DZC) {
        d.DZC = *p.DZC * 1000;
    }
    d.ex = p.ex * 1000;
    d.ey = p.ey * 1000;
    d.dowels = p.dowelsDrawn();
    d.dowelDiameter = p.dowelDiameter;
    d.dowelCount = p.dowelCount;
    d.tieDiameter = p.tieDiameter;
    d.tieSpacing = p.tieSpacing * 1000;
    d.alongAYM = {p.alongAYM.diameterText, p.alongAYM.diameter,
                  rebar::BarCount(p.AYM * 1000, p.alongAYM.spacing * 1000)};
    d.alongBXM = {p.alongBXM.diameterText, p.alongBXM.diameter,
                  rebar::BarCount(p.BXM * 1000, p.alongBXM.spacing * 1000)};
    return d;
}

Drawing BuildFootingSheet(const ConverterParameters& p) { return BuildFootingDrawing(FootingDrawingInputOf(p)); }

SheetSize CountFootingSheet(const ConverterParameters& p) {
    SheetSize size;
    static_cast<FootingDrawingSize&>(size) = CountFootingDrawing(FootingDrawingInputOf(p));
    return size;
}

int SheetSize::MainLine() const {
    const long long rest = entities - barsAlongAYM - barsAlongBXM - dowels;
    int line = 8;
    long long most = barsAlongAYM;
    for (const auto& [n, count] : {std::pair{9, barsAlongBXM}, std::pair{6, dowels}, std::pair{3, rest}}) {
        if (count > most) {
            line = n;
            most = count;
        }
    }
    return line;
}

void CheckFootingSheetSize(const ConverterParameters& p) {
    const SheetSize size = CountFootingSheet(p);
    if (size.entities > kMaxSheetEntities) {
        throw ParameterFileError(size.MainLine(), "bản vẽ có quá nhiều đối tượng (" + std::to_string(size.entities) +
                                                      ", hơn " + std::to_string(kMaxSheetEntities) +
                                                      "), phần lớn do các giá trị ở dòng này");
    }
}

}  // namespace fundo
