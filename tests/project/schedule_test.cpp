// The schedule of footings: the bars each way, the quantities per footing
// and per type, the text, the JSON and the XLSX.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

#include <nlohmann/json.hpp>

#include "cli/calc_tool.h"
#include "drawing/drawing_parameters.h"
#include "engine/footing_strength.h"
#include "model/file_io.h"
#include "model/numbers.h"
#include "project/project.h"
#include "project/project_run.h"
#include "project/project_schedule.h"
#include "reactions/reactions.h"
#include "tests/common/scratch_dir.h"
#include "tests/project/project_test_kit.h"

namespace fundo {
namespace {

using testing::ScratchDir;
using testing::Design;
using testing::Column;

// Three columns of one section close in force (one type of three footings)
// and one of another section (a type of its own). The template is in metres.
Project ScheduleProject() {
    Project p;
    p.templateName = "vidu_thietke_cotchunhat.FDO";
    p.templateText = ReadWholeFile(std::string(FUNDO_DATA_DIR) + "/vidu_thietke_cotchunhat.FDO");
    p.columns = {
        Column("C1", 0.3, 0.45, {Design("TH1", 145, 3.5, 2, 7.5, 10), Design("TH2", 130, 6, 1, 14, 3)}),
        Column("C2", 0.3, 0.45, {Design("TH1", 140, 2, 4, 3, 16)}),
        Column("C3", 0.3, 0.45, {Design("TH1", 138, 3, 2, 5, 5)}),
        Column("C4", 0.4, 0.4, {Design("TH1", 150, 3, 3, 9, 9)}),
    };
    return p;
}

double BarArea(double diameterMm, long long count) {
    return std::numbers::pi * diameterMm * diameterMm / 400.0 * static_cast<double>(count);
}

// The proposal chosen is the chooser's row PracticalProposal takes (the
// first giving strictly more steel than computed at a spacing of at least
// 100 mm, else the last giving enough), laid the way the chooser lays it.
TEST(ScheduleBars, TheProposalTheChooserTakesForAType) {
    for (const double side : {0.85, 1.9, 2.95, 3.55}) {
        for (double as = 0.5; as < 90; as += 0.73) {
            SCOPED_TRACE(std::to_string(side) + " m, " + std::to_string(as) + " cm2");
            Problem p;
            p.work.BXM = side;
            p.results.AsX = as;
            p.results.barProposalsBXM = BarProposals(as);
            p.results.barProposalsAYM = p.results.barProposalsBXM;
            const double sideMm = side * p.units.lengthToCm() * 10.0;
            const TypeBars b = ChooseBars(as, sideMm, "", "", false);
            const int first = PracticalProposal(p, BarSet::AlongBXM);
            ASSERT_EQ(b.given, first >= 0);
            if (first < 0) {
                continue;
            }
            const std::string label = DescribeProposal(p.results.barProposalsBXM[first], side, p.units.lengthToCm());
            EXPECT_EQ(label, DescriptionLabel(b.diameterText, FormatInt(static_cast<long long>(b.spacingMm), 4)));
            EXPECT_GT(b.providedCm2, as);
            EXPECT_DOUBLE_EQ(b.providedCm2, BarArea(b.diameterMm, b.count));
            EXPECT_FALSE(b.byHand);
        }
    }
}

TEST(ScheduleBars, Cases) {
    // 55.90 cm² over 2950 mm: 72 bars of 10 laid 42 apart are 71 bars,
    // 55.76 cm², not enough; 50 bars of 12 laid 60 apart are, too close for
    // a site, as are 37 of 14 (82); 28 of 16 laid 109 apart are taken.
    TypeBars b = ChooseBars(55.90, 2950, "", "", false);
    ASSERT_TRUE(b.given);
    EXPECT_EQ(b.diameterMm, 16);
    EXPECT_EQ(b.spacingMm, 109);
    EXPECT_EQ(b.count, 28);

    // The spacing's bound: 21 bars of 10 over 1980 mm lie 99 apart, not
    // taken; 15 of 12 lie 141 apart. (100 apart is taken: below.)
    b = ChooseBars(BarArea(10, 21) - 1e-9, 1980, "", "", false);
    ASSERT_TRUE(b.given);
    EXPECT_EQ(b.diameterMm, 12);
    EXPECT_EQ(b.count, 15);
    EXPECT_EQ(b.spacingMm, 141);
    // No row reaches 100 mm: the last giving enough, the widest apart.
    b = ChooseBars(400, 1000, "", "", false);
    ASSERT_TRUE(b.given);
    EXPECT_EQ(b.diameterMm, 42);
    EXPECT_GT(b.providedCm2, 400);
    EXPECT_LT(b.spacingMm, 100);

    // Exactly on the bound: 20 bars of 10 over 1900 mm give 20·π/4 cm²,
    // not more than that; a hair less is enough.
    const double twenty = BarArea(10, 20);
    b = ChooseBars(twenty, 1900, "", "", false);
    ASSERT_TRUE(b.given);
    EXPECT_GT(b.providedCm2, twenty);
    EXPECT_FALSE(b.diameterMm == 10 && b.count == 20);
    b = ChooseBars(twenty - 1e-9, 1900, "", "", false);
    EXPECT_EQ(b.diameterMm, 10);
    EXPECT_EQ(b.count, 20);
    EXPECT_EQ(b.spacingMm, 100);

    // Chosen by hand: 12 every 150 over 2000 mm is nint(2000/150 + 1) = 14
    // bars, kept also when they are not enough.
    b = ChooseBars(40, 2000, " 12 ", "150", true);
    EXPECT_TRUE(b.byHand);
    EXPECT_EQ(b.count, 14);
    EXPECT_DOUBLE_EQ(b.providedCm2, BarArea(12, 14));
    // By hand but not readable, or not above 0: the proposals.
    for (const auto& [d, a] : {std::pair{"12", "0"}, {"", "150"}, {"abc", "150"}, {"-12", "150"}}) {
        SCOPED_TRACE(std::string(d) + " / " + a);
        b = ChooseBars(10, 2000, d, a, true);
        EXPECT_TRUE(b.given);
        EXPECT_FALSE(b.byHand);
    }
    // Given, but not ticked as by hand: the proposals.
    EXPECT_FALSE(ChooseBars(10, 2000, "12", "150", false).byHand);
    // Nothing to lay.
    EXPECT_FALSE(ChooseBars(std::nan(""), 2000, "", "", false).given);
    EXPECT_FALSE(ChooseBars(10, 0, "", "", false).given);
}

// Steel of one footing by hand: the bars of each direction, each the side
// less 50 mm at both ends, at 7850 kg/m³.
double HandSteel(const ScheduleRow& r) {
    auto kg = [](const TypeBars& b, double sideM) {
        const double d = b.diameterMm / 1000.0;
        return static_cast<double>(b.count) * (sideM - 0.1) * std::numbers::pi * d * d / 4.0 * 7850.0;
    };
    return kg(r.barsBXM, r.sizes.BXM) + kg(r.barsAYM, r.sizes.AYM);
}

TEST(FootingSchedule, QuantitiesArePerFootingTimesTheCount) {
    Project p = ScheduleProject();
    const ProjectResult result = RunProject(p);
    ASSERT_TRUE(result.problems.empty());
    const FootingSchedule s = BuildFootingSchedule(p, result);
    ASSERT_EQ(s.rows.size(), 2u);
    EXPECT_EQ(s.lengthUnit, TemplateProblem(p).units.lengthLabel());

    const ScheduleRow& m1 = s.rows[0];
    EXPECT_EQ(m1.type, "M1");
    EXPECT_EQ(m1.columns, (std::vector<std::string>{"C1", "C2", "C3"}));
    EXPECT_EQ(m1.count, 3u);
    ASSERT_TRUE(m1.sized);
    EXPECT_EQ(m1.sizes.BXM, result.types[0].sizes.BXM);
    EXPECT_GT(m1.depth, 0);
    EXPECT_EQ(m1.checks.size(), result.types[0].checks.size());
    EXPECT_EQ(m1.holds, result.types[0].holds);
    EXPECT_EQ(m1.barsBXM.requiredCm2, result.types[0].AsX);
    EXPECT_EQ(m1.barsAYM.requiredCm2, result.types[0].AsY);
    ASSERT_TRUE(m1.barsBXM.given && m1.barsAYM.given);
    // Hand calculation (metres): a block of BXM × AYM × HZM.
    const double concrete = m1.sizes.BXM * m1.sizes.AYM * m1.sizes.HZM;
    EXPECT_NEAR(m1.concreteM3, concrete, 1e-12);
    EXPECT_NEAR(m1.totalConcreteM3, 3 * concrete, 1e-12);
    EXPECT_NEAR(m1.steelKg, HandSteel(m1), 1e-9);
    EXPECT_NEAR(m1.totalSteelKg, 3 * HandSteel(m1), 1e-9);
    EXPECT_EQ(m1.barsBXM.count, std::llround(m1.sizes.BXM * 1000 / m1.barsBXM.spacingMm + 1));

    const ScheduleRow& m2 = s.rows[1];
    EXPECT_EQ(m2.count, 1u);
    EXPECT_DOUBLE_EQ(m2.totalSteelKg, m2.steelKg);
    EXPECT_EQ(s.footings, 4u);
    EXPECT_DOUBLE_EQ(s.concreteM3, m1.totalConcreteM3 + m2.totalConcreteM3);
    EXPECT_DOUBLE_EQ(s.steelKg, m1.totalSteelKg + m2.totalSteelKg);

    // The type's bars chosen by hand are those of its drawing choices.
    GroupColumns(p);
    p.grouping.mode = GroupingMode::ByHand;
    p.types[0].manualBars = true;
    p.types[0].diameterBXM = "16";
    p.types[0].spacingBXM = "200";
    p.types[0].diameterAYM = "14";
    p.types[0].spacingAYM = "150";
    const FootingSchedule h = BuildFootingSchedule(p, RunProject(p));
    const ScheduleRow& m1h = h.rows[0];
    EXPECT_TRUE(m1h.barsBXM.byHand);
    EXPECT_EQ(m1h.barsBXM.diameterMm, 16);
    EXPECT_EQ(m1h.barsBXM.count, std::llround(m1h.sizes.BXM * 1000 / 200 + 1));
    EXPECT_EQ(m1h.barsAYM.diameterMm, 14);
    EXPECT_NEAR(m1h.totalSteelKg, 3 * HandSteel(m1h), 1e-9);
    EXPECT_FALSE(h.rows[1].barsBXM.byHand);
}

TEST(FootingSchedule, ATypeWithoutSizesHasNoQuantities) {
    Project p = ScheduleProject();
    p.columns.resize(1);
    p.columns[0].combinations = {Design("TH1", 1e9, 0, 0, 0, 0)};  // no base carries it
    const ProjectResult result = RunProject(p);
    ASSERT_EQ(result.types.size(), 1u);
    ASSERT_FALSE(result.types[0].sized);
    const FootingSchedule s = BuildFootingSchedule(p, result);
    EXPECT_FALSE(s.rows[0].barsBXM.given);
    EXPECT_EQ(s.rows[0].concreteM3, 0);
    EXPECT_EQ(s.steelKg, 0);
    EXPECT_EQ(s.footings, 1u);
    EXPECT_NE(FootingScheduleText(s).find("Không xác định được kích thước"), std::string::npos);
}

// A number of a sheet: libxlsxwriter writes at least 16 significant digits.
void ExpectCellNumber(const std::string& cell, double value) {
    ASSERT_FALSE(cell.empty());
    EXPECT_NEAR(std::stod(cell), value, 1e-14 * std::max(1.0, std::fabs(value))) << cell;
}

// The cells of the first sheet, by row and column.
std::string Cell(const reactions::RawTable& t, std::size_t row, std::size_t col) {
    return row < t.rows.size() && col < t.rows[row].cells.size() ? t.rows[row].cells[col] : std::string();
}

TEST(FootingSchedule, TextJsonAndXlsxOfFundoCalc) {
    ScratchDir dir;
    const Project p = ScheduleProject();
    WriteProjectFile(p, dir.File("ct.json"));
    const ProjectResult result = RunProject(p);
    const FootingSchedule s = BuildFootingSchedule(p, result);
    const UnitSystem units = TemplateProblem(p).units;

    std::ostringstream out, err;
    ASSERT_EQ(RunCalcTool({"--project", dir.File("ct.json"), "--json"}, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), ProjectResultJson(result, units, &s));
    const auto j = nlohmann::json::parse(out.str());
    ASSERT_TRUE(j.contains("schedule"));
    EXPECT_EQ(j["schedule"]["title"], "BẢNG THỐNG KÊ MÓNG");
    EXPECT_EQ(j["schedule"]["footings"], 4);
    EXPECT_EQ(j["schedule"]["types"][0]["count"], 3);
    EXPECT_DOUBLE_EQ(j["schedule"]["types"][0]["totalSteelKg"].get<double>(), s.rows[0].totalSteelKg);
    EXPECT_DOUBLE_EQ(j["schedule"]["steelKg"].get<double>(), s.steelKg);
    EXPECT_EQ(j["schedule"]["types"][0]["barsBXM"]["count"], s.rows[0].barsBXM.count);

    std::ostringstream text, err2;
    ASSERT_EQ(RunCalcTool({"--project", dir.File("ct.json")}, text, err2), 0);
    const std::string t = text.str();
    const std::size_t at = t.find("BẢNG THỐNG KÊ MÓNG\n");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(t.substr(at), FootingScheduleText(s));
    EXPECT_NE(t.find("Kiểu móng M1: 3 móng (C1, C2, C3)"), std::string::npos);
    EXPECT_NE(t.find("Tổng cộng: 4 móng"), std::string::npos);

    // --xlsx belongs to --project.
    std::ostringstream out3, err3;
    EXPECT_EQ(RunCalcTool({"--xlsx", dir.File("a.xlsx"), "x.FDO"}, out3, err3), 2);
    EXPECT_FALSE(FileExists(dir.File("a.xlsx")));

    const std::string xlsx = dir.File("thongke.xlsx");
    std::ostringstream out4, err4;
    const int rc = RunCalcTool({"--project", dir.File("ct.json"), "--xlsx", xlsx}, out4, err4);
    if (!XlsxAvailable()) {
        EXPECT_EQ(rc, 2);
        EXPECT_NE(err4.str().find(kNoXlsxNotice), std::string::npos);
        EXPECT_FALSE(FileExists(xlsx));
        return;
    }
    ASSERT_EQ(rc, 0) << err4.str();
    const reactions::TableRead read = reactions::ParseXlsx(ReadWholeFile(xlsx));
    ASSERT_TRUE(read.table) << read.refusal;
    const reactions::RawTable& table = *read.table;
    EXPECT_EQ(Cell(table, 0, 0), "BẢNG THỐNG KÊ MÓNG");
    EXPECT_EQ(Cell(table, 1, 0), "Kiểu móng");
    EXPECT_EQ(Cell(table, 1, 21), "Thép tổng (kg)");
    // M1 on the first line of its checks, M2 after them, the totals last.
    EXPECT_EQ(Cell(table, 2, 0), "M1");
    EXPECT_EQ(Cell(table, 2, 1), "C1, C2, C3");
    ExpectCellNumber(Cell(table, 2, 2), 3);
    ExpectCellNumber(Cell(table, 2, 3), s.rows[0].sizes.BXM);
    ExpectCellNumber(Cell(table, 2, 20), s.rows[0].totalConcreteM3);
    ExpectCellNumber(Cell(table, 2, 21), s.rows[0].totalSteelKg);
    EXPECT_EQ(Cell(table, 2, 13), s.rows[0].checks.at(0).id);
    const std::size_t m2 = 2 + s.rows[0].checks.size();
    EXPECT_EQ(Cell(table, m2, 0), "M2");
    const std::size_t last = m2 + s.rows[1].checks.size();
    EXPECT_EQ(Cell(table, last, 0), "Tổng cộng");
    ExpectCellNumber(Cell(table, last, 21), s.steelKg);
    EXPECT_EQ(table.rows.size(), last + 1);

    // A target that cannot be replaced keeps what it holds and nothing is written.
    std::ostringstream out5, err5;
    EXPECT_EQ(RunCalcTool({"--project", dir.File("ct.json"), "--xlsx", dir.File("no/such/dir/t.xlsx")}, out5, err5),
              2);
    EXPECT_NE(err5.str().find("Không ghi được tệp"), std::string::npos);
    EXPECT_EQ(out5.str(), "");
}

}  // namespace
}  // namespace fundo
