// A reaction table read as the columns' load cases: renamed to the rules'
// names, combined by the preset, run; what is no load case refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "cli/calc_tool.h"
#include "model/file_io.h"
#include "project/project.h"
#include "project/project_import.h"
#include "project/project_run.h"
#include "reactions/reactions.h"
#include "tests/common/scratch_dir.h"
#include "tests/project/project_test_kit.h"

namespace fundo {
namespace {

using testing::ScratchDir;
using testing::Calc;
using testing::Read;
using testing::ToolRun;

// FUNDO_DATA_DIR has to come from the build as a string. The tool is given this path as --template
// in all the imports below.
const std::string kTemplate = std::string(FUNDO_DATA_DIR) + "/vidu_thietke_cotchunhat.FDO";
// Parsed again inside the tests, so expected values come from the shipped rules and not from what
// the tool wrote.
const std::string kPreset = std::string(FUNDO_DATA_DIR) + "/tohop_co_ban.json";
// Joints 1 (DEAD LIVE WX WY and an envelope's Max and Min), 2 (the four,
// SDEAD and a combination COMB1) and C12 (no WY), in kN and kN·m.
const std::string kCases = std::string(FUNDO_REACTIONS_FIXTURES) + "/etabs_load_cases.csv";
// In each pair the table's name stands left and the rules' name right. The four targets differ, so
// a renamed case leads back to a single table name, which the reverse lookup in the first test
// needs.
const std::string kMap = "DEAD=TT,LIVE=HT,WX=GX,WY=GY";

// Reads the fixture afresh on each call and imports it with the default mapping unless one is
// given. EXPECT stands here because gtest's ASSERT macros return without a value and do not
// compile in a function that returns a vector.
std::vector<reactions::Reaction> TableRows(const reactions::Mapping& mapping = {}) {
    reactions::TableRead read = reactions::ReadTableFile(kCases);
    EXPECT_TRUE(read.table) << read.refusal;
    return reactions::ImportReactions(*read.table, mapping).rows;
}

// Keeps the stored order, so a comparison with this list checks the order of the cases as well as
// their names.
std::vector<std::string> CaseNames(const ProjectColumn& c) {
    std::vector<std::string> names;
    for (const auto& k : c.loadCases) {
        names.push_back(k.name);
    }
    return names;
}

TEST(LoadCaseImport, RowsBecomeTheColumnsCasesRenamedByTheMap) {
    const std::vector<reactions::Reaction> rows = TableRows();
    std::string error;
    const std::optional<CaseNameMap> map = ParseCaseNameMap(kMap, error);
    ASSERT_TRUE(map) << error;
    // The one section given here is put on all the columns, since the expected section below is
    // the same for each.
    const LoadCaseColumns read = LoadCaseColumnsFromReactions(rows, Section{false, 0.3, 0.45, 0}, *map);
    // ASSERT, because the lines below index the columns by position: joint 1, joint 2, then C12.
    ASSERT_EQ(read.columns.size(), 3u);
    EXPECT_EQ(read.columns[0].label, "1");
    EXPECT_EQ(CaseNames(read.columns[0]), (std::vector<std::string>{"TT", "HT", "GX", "GY"}));
    // SDEAD is not in the map: kept as the table names it.
    EXPECT_EQ(CaseNames(read.columns[1]), (std::vector<std::string>{"TT", "HT", "GX", "GY", "SDEAD"}));
    // C12 has no WY row, so there is no GY here; a missing case is left out and not filled with
    // zeros.
    EXPECT_EQ(CaseNames(read.columns[2]), (std::vector<std::string>{"TT", "HT", "GX"}));
    for (const auto& c : read.columns) {
        EXPECT_TRUE(c.combinations.empty()) << c.label;
        EXPECT_EQ(c.section, (Section{false, 0.3, 0.45, 0}));
    }
    // Each case holds the loads the same row gives as a combination.
    const std::vector<ProjectColumn> asCombinations = ColumnsFromReactions(rows, Section{});
    // One index serves both lists, so the two importers must give the same columns in the same
    // order.
    for (std::size_t c = 0; c < read.columns.size(); ++c) {
        for (const LoadCase& k : read.columns[c].loadCases) {
            // Undo the renaming to find the row: GX goes back to WX, while SDEAD has no pair in
            // the map and keeps its own name.
            std::string tableName = k.name;
            for (const auto& [from, to] : *map) {
                if (to == k.name) {
                    tableName = from;
                }
            }
            const auto& combos = asCombinations[c].combinations;
            const auto it = std::find_if(combos.begin(), combos.end(),
                                         [&](const Combination& x) { return x.name == tableName; });
            // Must stop here if the row is not found, as the next line dereferences the iterator.
            ASSERT_NE(it, combos.end()) << tableName;
            // Exact equality, with no tolerance: renaming a case must leave its loads untouched.
            EXPECT_EQ(k.loads, it->loads) << read.columns[c].label << " " << k.name;
        }
    }
    // The envelope's two rows and the combination's are no load case.
    ASSERT_EQ(read.refused.size(), 3u);
    // Lines are those of the file, counted from 1. Joint 1 has its four cases on 3 to 6 and the
    // envelope on 7 and 8; joint 2 has its four on 9 to 12, SDEAD on 13 and COMB1 on 14.
    EXPECT_EQ(read.refused[0].line, 7u);
    EXPECT_EQ(read.refused[0].reason, "dòng Max của ENV (bao hoặc một bước), không phải một trường hợp tải");
    EXPECT_EQ(read.refused[1].line, 8u);
    EXPECT_EQ(read.refused[1].reason, "dòng Min của ENV (bao hoặc một bước), không phải một trường hợp tải");
    EXPECT_EQ(read.refused[2].line, 14u);
    EXPECT_EQ(read.refused[2].reason, "COMB1 là một tổ hợp (Case Type Combination), không phải trường hợp tải");
}

// Two table names renamed into one: the second row is refused, the first kept.
TEST(LoadCaseImport, TwoNamesIntoOneCaseOfAColumn) {
    // Joint 2 has both DEAD and SDEAD, so this map makes the two collide there; joint 1 and C12
    // have no SDEAD and are not affected.
    const LoadCaseColumns read =
        LoadCaseColumnsFromReactions(TableRows(), Section{}, CaseNameMap{{"DEAD", "TT"}, {"SDEAD", "TT"}});
    // The three rows refused for any map, and now SDEAD's.
    ASSERT_EQ(read.refused.size(), 4u);
    // Refusals come in the order of the table's lines, 7, 8, 13, 14, so the collision stands
    // third, before COMB1.
    EXPECT_EQ(read.refused[2].line, 13u);
    EXPECT_EQ(read.refused[2].reason, "cột 2 đã có trường hợp tải TT (dòng 9)");
    EXPECT_EQ(CaseNames(read.columns[1]), (std::vector<std::string>{"TT", "LIVE", "WX", "WY"}));
}

TEST(LoadCaseImport, TheMapsText) {
    // An accepted text has a map and an empty error; a refused one has nullopt and the whole
    // message. Spaces around a name are dropped but kept inside it, as in "Tĩnh tải". A trailing
    // comma opens one more, empty pair, so "DEAD=TT," is refused with the same message as "".
    const struct {
        const char* text;
        std::optional<CaseNameMap> map;
        const char* error;
    } cases[] = {
        {"DEAD=TT", CaseNameMap{{"DEAD", "TT"}}, ""},
        {" DEAD = TT , LIVE=HT", CaseNameMap{{"DEAD", "TT"}, {"LIVE", "HT"}}, ""},
        {"Tĩnh tải=TT", CaseNameMap{{"Tĩnh tải", "TT"}}, ""},
        {"", std::nullopt, "\"\" không có dạng TÊNBẢNG=TÊNTỔHỢP"},
        {"DEAD", std::nullopt, "\"DEAD\" không có dạng TÊNBẢNG=TÊNTỔHỢP"},
        {"DEAD=", std::nullopt, "\"DEAD=\" không có dạng TÊNBẢNG=TÊNTỔHỢP"},
        {"=TT", std::nullopt, "\"=TT\" không có dạng TÊNBẢNG=TÊNTỔHỢP"},
        {"DEAD=TT=X", std::nullopt, "\"DEAD=TT=X\" không có dạng TÊNBẢNG=TÊNTỔHỢP"},
        {"DEAD=TT,", std::nullopt, "\"\" không có dạng TÊNBẢNG=TÊNTỔHỢP"},
        {"DEAD=TT,DEAD=HT", std::nullopt, "tên DEAD được đổi hai lần"},
    };
    for (const auto& c : cases) {
        std::string error;
        // Comparing the optionals covers both outcomes, as nullopt equals nullopt and differs from
        // any map, even an empty one.
        EXPECT_EQ(ParseCaseNameMap(c.text, error), c.map) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(LoadCaseImport, TheBuiltInPresetIsTheShippedFile) {
    // The rules exist twice, built in and as a file; changing one without the other fails here.
    EXPECT_EQ(PresetCombinationRules(), ReadCombinationPreset(ReadWholeFile(kPreset), kPreset));
}

// The command line: the project's combinations are the preset's rules
// summed by hand, and it runs.
TEST(LoadCaseImport, TheToolImportsCasesThatRun) {
    ScratchDir dir;
    const std::string out = dir.File("ct.json");
    const ToolRun r = Calc({"--import", kCases, "--template", kTemplate, "--out", out, "--cases", "--map", kMap});
    // A failed import may leave no file to read, so the rest depends on this; the tool's own
    // messages are shown as the reason.
    ASSERT_EQ(r.code, 0) << r.err;
    // 12 cases are 4 of joint 1, 5 of joint 2 with SDEAD, and 3 of C12.
    EXPECT_EQ(r.out, "Đã ghi công trình " + out + ": 3 cột, 12 trường hợp tải, 3 kiểu móng\n");
    // Refused rows come first, then the rules that cannot be built. Both are said on the error
    // stream although the tool ends with 0.
    EXPECT_EQ(r.err,
              "Dòng 7: dòng Max của ENV (bao hoặc một bước), không phải một trường hợp tải\n"
              "Dòng 8: dòng Min của ENV (bao hoặc một bước), không phải một trường hợp tải\n"
              "Dòng 14: COMB1 là một tổ hợp (Case Type Combination), không phải trường hợp tải\n"
              "Cột C12: tổ hợp TH4 TT+GY cần trường hợp tải \"GY\" mà cột không có: bỏ qua tổ hợp này\n"
              "Cột C12: tổ hợp TH5 TT-GY cần trường hợp tải \"GY\" mà cột không có: bỏ qua tổ hợp này\n"
              "Cột C12: tổ hợp TH7 TT+0.9(HT+GY) cần trường hợp tải \"GY\" mà cột không có: bỏ qua tổ hợp này\n");
    const Project p = Read(out);
    const std::vector<CombinationRule> preset = ReadCombinationPreset(ReadWholeFile(kPreset), kPreset);
    EXPECT_EQ(p.combinationRules, preset);
    ASSERT_EQ(p.columns.size(), 3u);
    std::size_t expectedRuns = 0, expectedDesigns = 0;
    for (const ProjectColumn& column : p.columns) {
        // The file keeps cases and rules, not their sums; the combinations are built from them
        // when needed.
        EXPECT_TRUE(column.combinations.empty());
        // By hand: every rule whose cases the column has, factor times case.
        std::vector<Combination> expected;
        for (const CombinationRule& rule : preset) {
            Combination sum{rule.name, rule.kind, {}};
            // One missing case drops the whole rule; a sum without it would be a different
            // combination under the same name.
            bool all = true;
            for (const auto& [name, factor] : rule.factors) {
                const LoadCase* found = nullptr;
                for (const LoadCase& k : column.loadCases) {
                    // Runs through all the cases and would keep the last match; the import refuses
                    // a second case of the same name, so there is at most one.
                    found = k.name == name ? &k : found;
                }
                if (found == nullptr) {
                    all = false;
                    // Goes on to the next factor, as there is no case to read loads from; the
                    // partial sum is thrown away below.
                    continue;
                }
                sum.loads.Nz += factor * found->loads.Nz;
                sum.loads.Qx += factor * found->loads.Qx;
                sum.loads.Qy += factor * found->loads.Qy;
                sum.loads.Mx += factor * found->loads.Mx;
                sum.loads.My += factor * found->loads.My;
            }
            if (all) {
                expected.push_back(sum);
            }
        }
        std::vector<std::string> warnings;
        const std::vector<Combination> built = ColumnCombinations(column, p.combinationRules, warnings);
        // Both lists are walked by one index below, so their lengths must agree first.
        ASSERT_EQ(built.size(), expected.size()) << column.label;
        for (std::size_t i = 0; i < built.size(); ++i) {
            EXPECT_EQ(built[i].name, expected[i].name);
            EXPECT_EQ(built[i].kind, expected[i].kind);
            // The tolerance leaves room for rounding, since the products may be added in another
            // order than here.
            EXPECT_NEAR(built[i].loads.Nz, expected[i].loads.Nz, 1e-12);
            EXPECT_NEAR(built[i].loads.Qx, expected[i].loads.Qx, 1e-12);
            EXPECT_NEAR(built[i].loads.Qy, expected[i].loads.Qy, 1e-12);
            EXPECT_NEAR(built[i].loads.Mx, expected[i].loads.Mx, 1e-12);
            EXPECT_NEAR(built[i].loads.My, expected[i].loads.My, 1e-12);
        }
        expectedRuns += expected.size();
        // count_if gives a signed count, hence the cast before it is added to the unsigned total.
        expectedDesigns += static_cast<std::size_t>(std::count_if(
            expected.begin(), expected.end(), [](const Combination& k) { return k.kind == CombinationKind::Design; }));
    }
    // There are 8 rules. C12 loses TH4, TH5 and TH7, the three that need GY, and keeps 5.
    EXPECT_EQ(expectedRuns, 8u + 8u + 5u);  // C12 has no GY
    const ProjectResult result = RunProject(p);
    EXPECT_TRUE(result.problems.empty());
    // The run builds the combinations again from the cases, so C12's three skipped rules are
    // warned of a second time, now in the result.
    EXPECT_EQ(result.warnings.size(), 3u);
    // 7 of the 8 rules are design ones, and the three C12 loses are among them. That makes 18
    // designs and 21 checks, 39 calculations in all.
    EXPECT_EQ(expectedDesigns, 7u + 7u + 4u);
    // A design of each design combination, a check of every one.
    EXPECT_EQ(result.calculations, expectedDesigns + expectedRuns);
    EXPECT_EQ(Calc({"--project", out}).code, 0);
}

// Without a map the table's names stay: no rule finds its cases, each
// skip said, and the file is still written for the user to rename them.
TEST(LoadCaseImport, WithoutAMapTheNamesStay) {
    ScratchDir dir;
    const std::string out = dir.File("ct.json");
    const ToolRun r = Calc({"--import", kCases, "--template", kTemplate, "--cases", "--out", out});
    ASSERT_EQ(r.code, 0) << r.err;
    const Project p = Read(out);
    // The same five cases as with the map, in the same order, under the table's names.
    EXPECT_EQ(CaseNames(p.columns[1]), (std::vector<std::string>{"DEAD", "LIVE", "WX", "WY", "SDEAD"}));
    EXPECT_NE(r.err.find("Cột 1: tổ hợp TH1 TT+HT cần trường hợp tải \"TT\" mà cột không có: bỏ qua tổ hợp này\n"),
              std::string::npos);
}

TEST(LoadCaseImport, TheToolsRefusals) {
    ScratchDir dir;
    const std::string out = dir.File("ct.json");
    // Stands for an earlier project at the output path; it need not be valid, since it is compared
    // as text.
    const std::string before = "{\"old\": true}\n";
    WriteFileAtomically(dir.File("envelope.csv"),
                        "Story,Label,Output Case,Case Type,Step Type,FX,FY,FZ,MX,MY,MZ\n"
                        ",,,,,kN,kN,kN,kN-m,kN-m,kN-m\n"
                        "Base,1,ENV,Combination,Max,0,0,100,0,0,0\n"
                        "Base,1,ENV,Combination,Min,0,0,50,0,0,0\n");
    // Follows the message when the arguments themselves are wrong, and stands alone when --map
    // lacks its value; a bad value or an unusable table gets no usage text.
    const std::string usage =
        "Cách dùng: fundo-calc --import BẢNG --template TỆP.FDO --out CÔNGTRÌNH [--vertical TÊN] "
        "[--moments TÊN,TÊN] [--sign +|-] [--units LỰC,DÀI] [--group PHẦNTRĂM] [--cases] [--map TÊN=TÊN,...]\n";
    const std::string t = kTemplate;
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--import", kCases, "--template", t, "--out", out, "--map", kMap},
         "Tham số --map chỉ dùng cùng --cases (các dòng của bảng là trường hợp tải)\n" + usage},
        {{"--import", kCases, "--template", t, "--out", out, "--cases", "--map", "DEAD:TT"},
         "Giá trị không hợp lệ của --map: DEAD:TT (cần TÊNBẢNG=TÊNTỔHỢP, cách nhau bởi dấu phẩy)\n"},
        {{"--import", kCases, "--template", t, "--out", out, "--cases", "--cases"},
         "Tham số --cases được cho hai lần\n" + usage},
        {{"--import", kCases, "--template", t, "--out", out, "--cases", "--map", kMap, "--map", kMap},
         "Tham số --map được cho hai lần\n" + usage},
        {{"--import", kCases, "--template", t, "--out", out, "--map"}, usage},
        {{"--import", dir.File("envelope.csv"), "--template", t, "--out", out, "--cases"},
         "Dòng 3: dòng Max của ENV (bao hoặc một bước), không phải một trường hợp tải\n"
         "Dòng 4: dòng Min của ENV (bao hoặc một bước), không phải một trường hợp tải\n"
         "Không có dòng nào của bảng phản lực " +
             dir.File("envelope.csv") + " là một trường hợp tải\n"},
    };
    for (const auto& c : cases) {
        // Written anew for each case, so that one case overwriting the file cannot hide or cause a
        // failure in the next.
        WriteFileAtomically(out, before);
        const ToolRun r = Calc(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
        // A refusal must come before the output is touched: the old file is still there, byte for
        // byte.
        EXPECT_EQ(ReadWholeFile(out), before);
    }
    // The same envelope imported as combinations, as before.
    EXPECT_EQ(Calc({"--import", dir.File("envelope.csv"), "--template", t, "--out", out}).code, 0);
    // Max and Min are each a combination of their own when the rows are not read as load cases.
    EXPECT_EQ(Read(out).columns.at(0).combinations.size(), 2u);
}

}  // namespace
}  // namespace fundo
