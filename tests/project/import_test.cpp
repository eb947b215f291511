// fundo-calc --import: a reaction table and a template become a project
// that fundo-calc --project runs.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/calc_tool.h"
#include "model/file_io.h"
#include "project/project.h"
#include "project/project_run.h"
#include "project/project_schedule.h"
#include "tests/common/scratch_dir.h"
#include "tests/project/project_test_kit.h"

namespace fundo {
namespace {

using testing::ScratchDir;
using testing::Calc;
using testing::Read;
using testing::ToolRun;

const std::string kTemplate = std::string(FUNDO_DATA_DIR) + "/vidu_thietke_cotchunhat.FDO";
const std::string kEtabs = std::string(FUNDO_REACTIONS_FIXTURES) + "/etabs_reactions.xlsx";
// One tonne of force in kilonewtons, so 1200 kN is expected as about 122.366 in a template that
// counts in tonnes.
constexpr double kTonne = 9.80665;  // kN

// The reference points into p, which has to outlive it. An unknown label is recorded as a failure
// and the first column returned so that the test can go on; p must therefore have at least one
// column.
const ProjectColumn& ColumnNamed(const Project& p, const std::string& label) {
    for (const auto& c : p.columns) {
        if (c.label == label) {
            return c;
        }
    }
    ADD_FAILURE() << "no column " << label;
    return p.columns.front();
}

// The fixture: joints 1 (four rows, an envelope's two among them), 2 (two)
// and C12 (one), in kN and kN·m, reactions on the supports.
TEST(ImportTool, AnEtabsTableBecomesAProjectThatRuns) {
    ScratchDir dir;
    const std::string out = dir.File("ct.json");
    const ToolRun r = Calc({"--import", kEtabs, "--template", kTemplate, "--out", out});
    // ASSERT, since the rest reads the project file that this run should have written.
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "Đã ghi công trình " + out + ": 3 cột, 7 tổ hợp, 3 kiểu móng\n");

    const Project p = Read(out);
    EXPECT_EQ(p.templateName, "vidu_thietke_cotchunhat.FDO");
    // The project carries the template's full text, not just its name.
    EXPECT_EQ(p.templateText, ReadWholeFile(kTemplate));
    // No --group was given, so this is the default percentage.
    EXPECT_EQ(p.grouping.percent, 10.0);
    ASSERT_EQ(p.columns.size(), 3u);
    const struct {
        const char* label;
        std::size_t combinations;
        // Types are numbered by load and not by the table's order: joint 2 has the largest
        // vertical force and gets M1 although it is the second column, then follow joint 1 and
        // C12.
        const char* type;
    } columns[] = {{"1", 4, "M2"}, {"2", 2, "M1"}, {"C12", 1, "M3"}};
    for (std::size_t i = 0; i < 3; ++i) {
        const ProjectColumn& c = p.columns[i];
        EXPECT_EQ(c.label, columns[i].label);
        EXPECT_EQ(c.combinations.size(), columns[i].combinations) << c.label;
        EXPECT_EQ(c.type, columns[i].type) << c.label;
        EXPECT_EQ(c.section, (Section{false, 0.3, 0.45, 0}));  // the template's column, in metres
        for (const auto& k : c.combinations) {
            // The envelope's rows are imported as design combinations like the others.
            EXPECT_EQ(k.kind, CombinationKind::Design);
        }
    }
    // The two rows of the envelope share one name in the table, so the suffix is what keeps them
    // apart.
    EXPECT_EQ(p.columns[0].combinations[2].name, "ENV (Max)");
    EXPECT_EQ(p.columns[0].combinations[3].name, "ENV (Min)");
    // Joint 2, COMB1: FY 1.5, FZ 1200, MX -2.5, MY 3.75 kN, kN·m; the
    // template is in tonnes and metres, the footing takes them reversed.
    const Loads& l = p.columns[1].combinations[0].loads;
    EXPECT_EQ(p.columns[1].combinations[0].name, "COMB1");
    // FZ keeps its sign as Nz, while FY, MX and MY change theirs: 1.5 becomes -1.5, -2.5 becomes
    // 2.5 and 3.75 becomes -3.75, each divided by kTonne.
    EXPECT_NEAR(l.Nz, 1200 / kTonne, 1e-12);
    EXPECT_NEAR(l.Qx, 0, 1e-12);
    EXPECT_NEAR(l.Qy, -1.5 / kTonne, 1e-12);
    EXPECT_NEAR(l.Mx, 2.5 / kTonne, 1e-12);
    EXPECT_NEAR(l.My, -3.75 / kTonne, 1e-12);

    const ToolRun run = Calc({"--project", out, "--json"});
    EXPECT_EQ(run.code, 0) << run.err;
    const ProjectResult result = RunProject(p);
    const FootingSchedule schedule = BuildFootingSchedule(p, result);
    // The tool's output must equal, byte for byte, what the library gives for the project read
    // back from the file, schedule included.
    EXPECT_EQ(run.out, ProjectResultJson(result, TemplateProblem(p).units, &schedule));
    ASSERT_EQ(result.types.size(), 3u);
    // The first type holds joint 2, in line with the M1 it was given at import.
    EXPECT_EQ(result.types[0].columns, std::vector<std::string>{"2"});
    EXPECT_EQ(result.calculations, 14u);  // 7 designs, 7 checks
}

// The loads follow the template's units: the same table into a template
// in centimetres and kilonewtons.
TEST(ImportTool, LoadsInTheTemplatesUnits) {
    ScratchDir dir;
    std::string text = ReadWholeFile(kTemplate);
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"\r\n0,0\r\n", "\r\n1,2\r\n"},
                                   {"\r\nAC=0.3\r\n", "\r\nAC=30\r\n"},
                                   {"\r\nBC=0.45\r\n", "\r\nBC=45\r\n"}}) {
        // The line ends in the search text make it match a whole line, so "AC=0.3" cannot be found
        // inside a longer entry. The column's size is rewritten along with the unit line because
        // the numbers are taken as they stand: 0.3 m has to become 30 cm.
        const auto at = text.find(from);
        // Stops here when the template no longer has the line; replace would throw on npos.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    WriteFileAtomically(dir.File("kn_cm.FDO"), text);
    const ToolRun r = Calc({"--import", kEtabs, "--template", dir.File("kn_cm.FDO"), "--out", dir.File("ct.json")});
    ASSERT_EQ(r.code, 0) << r.err;
    const Project p = Read(dir.File("ct.json"));
    // Confirms that the edited unit line was understood before the loads are judged by it.
    EXPECT_EQ(TemplateProblem(p).units.forceUnit, ForceUnit::Kilonewton);
    const ProjectColumn& c = ColumnNamed(p, "2");
    EXPECT_EQ(c.section, (Section{false, 30, 45, 0}));
    const Loads& l = c.combinations[0].loads;
    EXPECT_NEAR(l.Nz, 1200, 1e-9);
    EXPECT_NEAR(l.Qy, -1.5, 1e-9);
    // Forces stay as in the table, but moments change with the length unit: 2.5 kN·m is 250 kN·cm
    // and -3.75 kN·m is -375 kN·cm.
    EXPECT_NEAR(l.Mx, 250, 1e-9);
    EXPECT_NEAR(l.My, -375, 1e-9);
}

// Joint 2 leads (Nz 1200 kN); joint 1's largest, 900.5 kN, is 24.958 %
// less, C12's 415.25 kN 65.396 % less: a case each side of each bound.
TEST(ImportTool, TheGroupingPercentage) {
    // Both bounds are measured from the leader: (1200 - 900.5) / 1200 is 24.958 % and (1200 -
    // 415.25) / 1200 is 65.396 %. C12 is just 53.9 % below joint 1, yet at 65.3 it still has a
    // type of its own, so a column is not compared with its nearest neighbour in the group. When
    // joint 1 joins M1 at 25, C12 moves up from M3 to M2.
    const struct {
        // Kept as text because it goes onto the command line as written.
        const char* percent;
        std::vector<std::string> types;  // of joints 1, 2, C12
    } cases[] = {
        {"0", {"M2", "M1", "M3"}},   {"24.9", {"M2", "M1", "M3"}}, {"25", {"M1", "M1", "M2"}},
        {"65.3", {"M1", "M1", "M2"}}, {"65.4", {"M1", "M1", "M1"}}, {"100", {"M1", "M1", "M1"}},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        const ToolRun r =
            Calc({"--import", kEtabs, "--template", kTemplate, "--out", dir.File("ct.json"), "--group", c.percent});
        ASSERT_EQ(r.code, 0) << c.percent << r.err;
        const Project p = Read(dir.File("ct.json"));
        // Exact equality holds because the value comes from the same decimal text and must survive
        // being written to the project and read back.
        EXPECT_EQ(p.grouping.percent, std::stod(c.percent));
        std::vector<std::string> types;
        for (const auto& col : p.columns) {
            types.push_back(col.type);
        }
        EXPECT_EQ(types, c.types) << c.percent;
    }
}

// A joint on two stories is two columns; the table's unread rows are said
// and the others imported.
TEST(ImportTool, StoriesAndUnreadRows) {
    ScratchDir dir;
    WriteFileAtomically(dir.File("r.csv"),
                        "Story,Label,Output Case,Case Type,FX,FY,FZ,MX,MY,MZ\n"
                        ",,,,kN,kN,kN,kN-m,kN-m,kN-m\n"
                        "Base,1,COMB1,Combination,1,2,300,4,5,6\n"
                        "Base,1,COMB2,Combination,1,2,abc,4,5,6\n"
                        "Podium,1,COMB1,Combination,1,2,310,4,5,6\n"
                        "Base,1,COMB1,Combination,1,2,300,4,5,6\n");
    const ToolRun r = Calc({"--import", dir.File("r.csv"), "--template", kTemplate, "--out", dir.File("ct.json")});
    // Unread rows are reported on the error stream, yet the import counts as a success.
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err,
              "Dòng 4: ô FZ không phải là số: \"abc\"\n"
              "Dòng 6: trùng nút 1 và tổ hợp COMB1 với dòng 3\n");
    const Project p = Read(dir.File("ct.json"));
    ASSERT_EQ(p.columns.size(), 2u);
    // The first story met keeps the plain label; the column from the other story has its story
    // added in parentheses.
    EXPECT_EQ(p.columns[0].label, "1");
    EXPECT_EQ(p.columns[1].label, "1 (Podium)");
    EXPECT_NEAR(p.columns[1].combinations.at(0).loads.Nz, 310 / kTonne, 1e-12);
}

// What is refused leaves the project file as it was.
TEST(ImportTool, RefusalsWriteNothing) {
    ScratchDir dir;
    const std::string out = dir.File("ct.json");
    // Stands in for a project made earlier. It is compared as text and never parsed here.
    const std::string before = "{\"old\": true}\n";
    WriteFileAtomically(dir.File("foreign.FDO"), "không phải tệp số liệu\n");
    std::string noColumn = ReadWholeFile(kTemplate);
    // The 10 is the length of the text searched for, line ends included: 2 + 6 + 2. A width of -1
    // leaves a column size that is not above 0.
    noColumn.replace(noColumn.find("\r\nAC=0.3\r\n"), 10, "\r\nAC=-1\r\n");
    WriteFileAtomically(dir.File("nocolumn.FDO"), noColumn);
    // A header and a unit row with no data below them, so the table opens but yields no row.
    WriteFileAtomically(dir.File("header.csv"), "Label,Output Case,FX,FY,FZ,MX,MY,MZ\n,,kN,kN,kN,kN-m,kN-m,kN-m\n");
    const std::string plain = std::string(FUNDO_REACTIONS_FIXTURES) + "/plain_reactions.csv";
    const struct {
        std::vector<std::string> args;
        // A part of the expected message; the full text may hold paths that change from run to
        // run.
        std::string err;
    } cases[] = {
        {{"--import", kEtabs, "--template", dir.File("foreign.FDO"), "--out", out}, "không đúng kiểu tệp số liệu"},
        {{"--import", kEtabs, "--template", dir.File("none.FDO"), "--out", out}, "Không đọc được tệp"},
        {{"--import", kEtabs, "--template", dir.File("nocolumn.FDO"), "--out", out},
         "không cho kích thước cột (BXC, AYC phải là số lớn hơn 0)"},
        {{"--import", dir.File("none.csv"), "--template", kTemplate, "--out", out}, "Không đọc được bảng phản lực"},
        // Units the template needs and the table does not say.
        {{"--import", plain, "--template", kTemplate, "--out", out}, "bảng không cho biết đơn vị của cột FX"},
        {{"--import", dir.File("header.csv"), "--template", kTemplate, "--out", out},
         "Không đọc được dòng nào của bảng phản lực"},
        {{"--import", kEtabs, "--template", kTemplate, "--out", dir.File("no/such/dir/ct.json")},
         "Không ghi được tệp"},
    };
    for (const auto& c : cases) {
        // Written anew for each case, so a case that damaged the file cannot make the next one
        // fail.
        WriteFileAtomically(out, before);
        const ToolRun r = Calc(c.args);
        EXPECT_EQ(r.code, 2) << c.err;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        // In the last case the output path lies in a missing folder, so out is not the target
        // there and must stay as it was all the same.
        EXPECT_EQ(ReadWholeFile(out), before);
    }
    // The same table with its units given is imported.
    EXPECT_EQ(Calc({"--import", plain, "--template", kTemplate, "--out", out, "--units", "kN,m"}).code, 0);
    // Shows that the units alone were what kept this table from being imported above.
    EXPECT_EQ(Read(out).columns.size(), 3u);
}

TEST(ImportTool, UsageAndArguments) {
    // Must match the tool's text exactly, because the cases below compare the whole error output.
    const std::string usage =
        "Cách dùng: fundo-calc --import BẢNG --template TỆP.FDO --out CÔNGTRÌNH [--vertical TÊN] "
        "[--moments TÊN,TÊN] [--sign +|-] [--units LỰC,DÀI] [--group PHẦNTRĂM] [--cases] [--map TÊN=TÊN,...]\n";
    const std::string t = kTemplate;
    // Two kinds of refusal: a missing, unknown or repeated argument ends with the usage text,
    // while a bad value gets one line that names what is accepted. 100.5 and -0.1 lie just outside
    // 0 to 100, and -0.1 also shows that a value may begin with a dash.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--import"}, usage},
        {{"--import", kEtabs, "--template", t}, usage},
        {{"--import", kEtabs, "--out", "x.json"}, usage},
        {{"--import", kEtabs, "--template", t, "--out", "x.json", "--to", "T,Mét"},
         "Tham số không hợp lệ: --to\n" + usage},
        {{"--import", kEtabs, "--template", t, "--out", "x.json", "extra"}, "Tham số không hợp lệ: extra\n" + usage},
        {{"--import", kEtabs, "--template", t, "--template", t, "--out", "x.json"},
         "Tham số --template được cho hai lần\n" + usage},
        {{"--import", kEtabs, "--template", t, "--out", "x.json", "--group", "100.5"},
         "Giá trị không hợp lệ của --group: 100.5 (cần một số từ 0 đến 100)\n"},
        {{"--import", kEtabs, "--template", t, "--out", "x.json", "--group", "-0.1"},
         "Giá trị không hợp lệ của --group: -0.1 (cần một số từ 0 đến 100)\n"},
        {{"--import", kEtabs, "--template", t, "--out", "x.json", "--vertical", "MZ"},
         "Giá trị không hợp lệ của --vertical: MZ (cần FX, FY, FZ (hoặc F1, F2, F3))\n"},
        {{"--import", kEtabs, "--template", t, "--out", ""}, "Giá trị không hợp lệ của --out:  (cần một tên tệp)\n"},
    };
    for (const auto& c : cases) {
        const ToolRun r = Calc(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        // Compared whole, unlike the refusals above, so a stray usage text after a bad value would
        // be noticed.
        EXPECT_EQ(r.err, c.err);
    }
}

}  // namespace
}  // namespace fundo
