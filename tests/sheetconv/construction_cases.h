// Footings for the construction DXF's tests: column shapes, tops, dowels
// and papers, each with the title a drawing carries.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "drawing/construction_sheet.h"
#include "drawing/rebar_schedule.h"

namespace fundo::testing {

struct ConstructionCase {
    std::string name;  // also the file's
    ConstructionInput input;
};

// The column is 300 by 400 and the depth 1500 in each case built from this; a case overrides
// fields afterwards. The bar counts are worked out here, so a later change of a side or spacing
// would need them set again.
inline FootingDrawingInput SiteFooting(double bxm, double aym, double hzm, double h1m, double spacing) {
    FootingDrawingInput f;
    f.style = DrawingStyle::Construction;
    f.BXM = bxm;
    f.AYM = aym;
    f.HZM = hzm;
    f.H1M = h1m;
    f.depth = 1500;
    f.BXC = 300;
    f.AYC = 400;
    f.spacingAYM = spacing;
    f.spacingBXM = spacing;
    f.alongAYM = {"14", 14, rebar::BarCount(aym, spacing)};
    f.alongBXM = {"12", 12, rebar::BarCount(bxm, spacing)};
    return f;
}

inline TitleInfo SiteTitle(const std::string& mark) {
    TitleInfo t;
    t.firm = "Công ty CP Tư vấn Thiết kế Xây dựng Sông Hàn";
    t.investor = "Ban QLDA Đầu tư Xây dựng quận Hải Châu";
    t.project = "Nhà làm việc 5 tầng";
    t.item = "Móng trục A-B";
    t.footingMark = mark;
    t.designer = "Nguyễn Văn Ánh";
    t.drafter = "Trần Thị Bích";
    t.checker = "Lê Quốc Cường";
    t.date = "02/01/2027";
    // Drops the mark's first character: "M1" gives "KC-01". The mark must not be empty, as
    // substr(1) would then throw std::out_of_range.
    t.drawingNumber = "KC-0" + mark.substr(1);
    t.revision = "A";
    return t;
}

// Built anew on each call and returned by value, so a test may change its copy. The names must
// differ, since each one also names a file.
inline std::vector<ConstructionCase> ConstructionCases() {
    std::vector<ConstructionCase> cases;
    {
        ConstructionCase c{"vuong-phang-a3",
                           {SiteFooting(2000, 1600, 500, 0, 150), SiteTitle("M1"), {}, PaperSize::A3, {}}};
        cases.push_back(c);
    }
    {
        ConstructionCase c{"doc-giang-a3",
                           {SiteFooting(2400, 2000, 600, 300, 200), SiteTitle("M2"), {}, PaperSize::A3, {}}};
        // SiteFooting leaves the dowel and tie fields alone, so a case that wants them sets them
        // all here.
        c.input.footing.dowels = true;
        c.input.footing.dowelDiameter = 20;
        c.input.footing.dowelCount = 8;
        c.input.footing.tieDiameter = 8;
        c.input.footing.tieSpacing = 200;
        c.input.notes = {"- Bê tông móng cấp độ bền B20"};
        cases.push_back(c);
    }
    {
        ConstructionCase c{"cot-tron-a2", {SiteFooting(4000, 3500, 800, 400, 200), SiteTitle("M3"), {}, PaperSize::A2, {}}};
        // DZC is set on top of the 300 by 400 column from SiteFooting, which stays in the input.
        c.input.footing.DZC = 400;
        c.input.footing.ex = 300;
        // The two offsets differ in size and in sign, so swapping them or losing the sign gives a
        // different footing.
        c.input.footing.ey = -200;
        c.input.footing.dowels = true;
        c.input.footing.dowelDiameter = 18;
        c.input.footing.dowelCount = 6;
        c.input.footing.tieDiameter = 6;
        c.input.footing.tieSpacing = 150;
        cases.push_back(c);
    }
    {
        // Thin and wide: the sections take a larger scale than the plan.
        ConstructionCase c{"mong-mong-a3", {SiteFooting(4000, 3000, 350, 0, 200), SiteTitle("M4"), {}, PaperSize::A3, {}}};
        cases.push_back(c);
    }
    return cases;
}

}  // namespace fundo::testing
