// The project: its file, the grouping, the run against single calculations.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <sstream>

#include "cli/calc_tool.h"
#include "drawing/drawing_parameters.h"
#include "engine/calculation.h"
#include "engine/current_codes.h"
#include "engine/report_current_codes.h"
#include "model/data_file.h"
#include "model/file_io.h"
#include "model/scripted_ui.h"
#include "project/parallel.h"
#include "project/project.h"
#include "project/project_run.h"
#include "project/project_schedule.h"
#include "tests/common/scratch_dir.h"
#include "tests/project/project_test_kit.h"

namespace fundo {
namespace {

using testing::ScratchDir;
using testing::Design;
using testing::Column;

// A project carries the template's whole text beside its name, so the tests fill templateText from
// the shipped file.
std::string Template() { return ReadWholeFile(std::string(FUNDO_DATA_DIR) + "/vidu_thietke_cotchunhat.FDO"); }

// Four columns of one section (two types at 10 %), one of another section.
Project SmallProject() {
    // With 10 % the types are M1 of C1 and C2, M2 of C3, M3 of C4. C1's largest design force is
    // 145, so its type reaches down to 130.5: C2 with 138 joins, C3 with 100 does not, and C4 has
    // another section. Grouping itself is left at its defaults, and tests that need other types
    // set it on their copy.
    Project p;
    p.title.project = "Nhà thử nghiệm";
    p.title.designer = "Nguyễn Văn A";
    p.templateName = "vidu_thietke_cotchunhat.FDO";
    p.templateText = Template();
    // In millimetres, while the sizes the run gives are in metres; the run's test uses 0.05 for
    // it.
    p.roundingMm = 50;
    // TC1 is the one service combination: it takes no part in grouping or in the design sizes, but
    // it is checked on the finished footing.
    p.columns = {
        Column("C1", 0.3, 0.45, {Design("TH1", 145, 3.5, 2, 7.5, 10), Design("TH2", 130, 6, 1, 14, 3),
                                 {"TC1", CombinationKind::Service, {126, 3, 1.7, 6.5, 8.7}}}),
        Column("C2", 0.3, 0.45, {Design("TH1", 138, 2, 4, 3, 16), Design("TH2", 120, 7, 2, 18, 2)}),
        Column("C3", 0.3, 0.45, {Design("TH1", 100, 3, 2, 5, 5)}),
        Column("C4", 0.4, 0.4, {Design("TH1", 150, 3, 3, 9, 9), Design("TH2", 140, 1, 6, 2, 15)}),
    };
    return p;
}

// --- the file ---------------------------------------------------------------

TEST(ProjectFile, RoundTripKeepsEveryField) {
    Project p = SmallProject();
    // A position is optional; the other columns go through the file without one, so both forms are
    // covered.
    p.columns[0].position = Position{1.5, -2.25};
    p.columns[1].section = {true, 0, 0, 0.5};
    // C3 has load cases and its own combination at once; the file must keep both.
    p.columns[2].loadCases = {{"TT", {80, 1, 1, 2, 2}}, {"HT", {20, 0.5, 0.5, 1, 1}}};
    p.grouping = {GroupingMode::ByHand, 12.5};
    p.combinationRules = {{"TH1", CombinationKind::Design, {{"TT", 1.1}, {"HT", 1.2}}}};
    // The other columns name no type although the mode is by hand. Reading accepts that; it is the
    // grouping that complains.
    p.columns[0].type = "M1";
    // The line break within the notes has to survive the JSON text.
    p.types = {{"M1", true, "14", "150", "12", "200", "Ghi chú\nhai dòng"}};
    ScratchDir dir;
    WriteProjectFile(p, dir.File("a.json"));
    Project back;
    std::vector<std::string> warnings;
    ReadProjectFile(dir.File("a.json"), back, warnings);
    EXPECT_TRUE(warnings.empty());
    // Compares with Project's own operator==, so a new field is covered here only once that
    // operator looks at it.
    EXPECT_EQ(back, p);
    EXPECT_EQ(ProjectText(back), ReadWholeFile(dir.File("a.json")));  // written as it was read
    EXPECT_EQ(back.templateText, Template());                          // CR LF and all
}

TEST(ProjectFile, LineOfOffset) {
    // The offsets are a 0, LF 1, b 2, c 3, LF 4, LF 5, d 6.
    const std::string t = "a\nbc\n\nd";
    EXPECT_EQ(LineOfOffset(t, 0), 1);
    EXPECT_EQ(LineOfOffset(t, 1), 1);  // the LF ends line 1
    EXPECT_EQ(LineOfOffset(t, 2), 2);
    EXPECT_EQ(LineOfOffset(t, 5), 3);
    EXPECT_EQ(LineOfOffset(t, 6), 4);
    // An offset past the end gives the last line, not an error, so an error at the end of the text
    // can still be placed.
    EXPECT_EQ(LineOfOffset(t, 600), 4);
}

// A file refused says why and where, and the project in memory stays.
TEST(ProjectFile, RefusalsNameTheLine) {
    const std::string good = ProjectText(SmallProject());
    // Returns a copy of the good text with the first occurrence of one piece replaced, and checks
    // that it stood on the expected line. The good text itself stays as it is, so each case has a
    // single fault.
    auto withLine = [&](int line, const std::string& from, const std::string& to) {
        std::string t = good;
        const std::size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        EXPECT_EQ(LineOfOffset(t, at), line) << from;
        return t.replace(at, from.size(), to);
    };
    // Line numbers are looked up in the written text, so a change of its layout does not break the
    // cases below.
    const int versionLine = LineOfOffset(good, good.find("\"version\""));
    const int labelLine = LineOfOffset(good, good.find("\"label\": \"C3\""));
    // The first "BXC" in the text is that of column C1, hence /columns/0 in the message.
    const int bxcLine = LineOfOffset(good, good.find("\"BXC\""));
    // Syntax errors are placed where the parser notices them: a comma missing after the version is
    // said of the line after it. Errors in a value name its own line and its path in the JSON. For
    // the text cut in half just the reason is compared, as the line depends on where the cut
    // falls.
    const struct {
        const char* name;
        std::string text;
        std::string said;
    } cases[] = {
        {"not JSON at all", Template(), "dòng 1: không đúng cú pháp JSON"},
        {"a comma missing", withLine(versionLine, "\"version\": 1,", "\"version\": 1"),
         "dòng " + std::to_string(versionLine + 1) + ": không đúng cú pháp JSON"},
        {"cut short", good.substr(0, good.size() / 2), "không đúng cú pháp JSON"},
        {"empty", "", "dòng 1: không đúng cú pháp JSON"},
        {"foreign JSON", "{\"columns\": []}\n", "không phải là tệp công trình"},
        {"an array", "[1, 2]\n", "không phải là tệp công trình"},
        {"a newer version", withLine(versionLine, "\"version\": 1", "\"version\": 2"),
         "dòng " + std::to_string(versionLine) + " (/version): tệp có phiên bản 2"},
        {"a label that is a number", withLine(labelLine, "\"label\": \"C3\"", "\"label\": 3"),
         "dòng " + std::to_string(labelLine) + " (/columns/2/label): phải là một chuỗi"},
        {"a label twice", withLine(labelLine, "\"label\": \"C3\"", "\"label\": \"C1\""),
         "dòng " + std::to_string(labelLine) + " (/columns/2/label): nhãn cột \"C1\" đã có"},
        {"a section of 0", withLine(bxcLine, "\"BXC\": 0.3", "\"BXC\": 0"),
         "dòng " + std::to_string(bxcLine) + " (/columns/0/section/BXC): kích thước cột phải lớn hơn 0"},
    };
    for (const auto& c : cases) {
        // A fresh, filled project for each case, so that a partial overwrite would show in the
        // comparison at the end.
        Project kept = SmallProject();
        std::vector<std::string> warnings;
        try {
            ReadProjectText(c.text, "x.json", kept, warnings);
            // Reached only if the text was accepted. An exception of another type than
            // ProjectError is not caught here and fails the test as well.
            ADD_FAILURE() << c.name << ": taken";
        } catch (const ProjectError& e) {
            EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << c.name << ": " << e.what();
        }
        // Reading must not change the caller's project until the whole text has been accepted.
        EXPECT_EQ(kept, SmallProject()) << c.name;
    }
}

// A combination row that cannot be read is skipped with its line; the
// others of the column stay, and the run never sees it.
TEST(ProjectFile, ABadCombinationRowIsReportedAndSkipped) {
    std::string text = ProjectText(SmallProject());
    // The Nz of TH2 of C1, the second row of that column, so the warning must name
    // /columns/0/combinations/1.
    const std::string nz = "\"Nz\": 130.0";
    const std::size_t at = text.find(nz);
    ASSERT_NE(at, std::string::npos);
    // The same number as a string: the JSON stays valid, and the fault is in the type of the value
    // alone.
    text.replace(at, nz.size(), "\"Nz\": \"130\"");
    // Starting the search at C3's label skips the rows of C1 and C2 and lands on C3's single
    // combination.
    const std::size_t kind = text.find("\"kind\": \"design\"", text.find("\"C3\""));
    // 16 is the length of the piece replaced. It lies after the first edit, so the offset kept in
    // "at" stays good for the line lookup below.
    text.replace(kind, 16, "\"kind\": \"wind\"");
    Project p;
    std::vector<std::string> warnings;
    ReadProjectText(text, "x.json", p, warnings);
    ASSERT_EQ(warnings.size(), 2u);
    // The warning names the line where the row opens, not that of the bad value, so go back from
    // Nz to the nearest brace.
    const int rowLine = LineOfOffset(text, text.rfind('{', at));
    EXPECT_NE(warnings[0].find("dòng " + std::to_string(rowLine) + " (/columns/0/combinations/1)"), std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[0].find("Nz không phải là một số: bỏ qua"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("(/columns/2/combinations/0)"), std::string::npos) << warnings[1];
    // Three rows less the bad one; TC1 moves up from index 2 to 1.
    ASSERT_EQ(p.columns[0].combinations.size(), 2u);
    EXPECT_EQ(p.columns[0].combinations[1].name, "TC1");
    // C3 loses its only combination but stays in the project as a column.
    EXPECT_TRUE(p.columns[2].combinations.empty());
    const ProjectResult r = RunProject(p, {});
    ASSERT_FALSE(r.types.empty());
    for (const auto& t : r.types) {
        for (const auto& c : t.checks) {
            EXPECT_FALSE(c.column == "C1" && c.combination == "TH2");
        }
    }
    // C3 now has no design combination: its type says so and does not hold.
    bool said = false;
    // Looks through all the types, so the test does not depend on which name C3's type was given.
    for (const auto& t : r.types) {
        for (const auto& f : t.failures) {
            said = said || f == "Cột C3 không có tổ hợp tính toán nào";
        }
    }
    EXPECT_TRUE(said);
}

TEST(ProjectFile, CombinationsFromLoadCasesByThePreset) {
    const std::string path = std::string(FUNDO_DATA_DIR) + "/tohop_co_ban.json";
    const std::vector<CombinationRule> rules = ReadCombinationPreset(ReadWholeFile(path), path);
    ASSERT_FALSE(rules.empty());
    // The shipped file has to go on telling its user that it must be checked against the printed
    // standard; dropping that sentence fails here.
    EXPECT_NE(ReadWholeFile(path).find("cần kiểm tra lại với bản in của tiêu chuẩn"), std::string::npos);
    // No combinations of its own, so they can come from load cases; TT and HT are given, the wind
    // cases are not.
    ProjectColumn c = Column("C1", 0.3, 0.3, {});
    c.loadCases = {{"TT", {100, 1, 2, 3, 4}}, {"HT", {50, 2, 0, 1, 0}}};
    std::vector<std::string> warnings;
    const auto built = BuildCombinations(c, rules, warnings);
    // Only the rules of TT and HT alone can be built; each other rule is said once.
    ASSERT_FALSE(built.empty());
    EXPECT_EQ(built.front().name, rules.front().name);
    // The first rule takes 1.1 TT and 1.2 HT: 110 + 60 = 170. For Qx it is 1.1 + 2.4 = 3.5.
    EXPECT_DOUBLE_EQ(built.front().loads.Nz, 1.1 * 100 + 1.2 * 50);
    EXPECT_DOUBLE_EQ(built.front().loads.Qx, 1.1 * 1 + 1.2 * 2);
    // Each rule ends either as a combination or as one warning, never as both or neither. This
    // counts on the warnings having been empty before the call.
    EXPECT_EQ(built.size() + warnings.size(), rules.size());
    // A column with its own combinations keeps them.
    c.combinations = {Design("X", 1, 0, 0, 0, 0)};
    // The load cases are still there, but a column's own combinations win over them and the rules
    // are not used.
    EXPECT_EQ(ColumnCombinations(c, rules, warnings), c.combinations);
}

// --- grouping ---------------------------------------------------------------

TEST(Grouping, SameSectionAndTheForceWithinThePercentage) {
    Project p;
    // Within a section the column with the largest design force opens a type, which takes those
    // down to 90 % of it, bound included. B opens one with 100, the larger of its two forces, and
    // reaches down to 90.
    p.grouping.percent = 10;
    p.columns = {Column("A", 0.3, 0.3, {Design("T", 90, 0, 0, 0, 0)}),          // on the bound of B's type
                 Column("B", 0.3, 0.3, {Design("T", 100, 0, 0, 0, 0), Design("U", 20, 0, 0, 0, 0)}),
                 Column("C", 0.3, 0.3, {Design("T", 89.999, 0, 0, 0, 0)}),      // just beyond it
                 Column("D", 0.4, 0.3, {Design("T", 100, 0, 0, 0, 0)}),         // another section
                 Column("E", 0.3, 0.3, {{"S", CombinationKind::Service, {500, 0, 0, 0, 0}}})};  // no design force
    // A choice made before the grouping, under a name the grouping will give again.
    p.types = {{"M2", true, "16", "200", "", "", "giữ"}};
    // Writes each column's type and the list of types into the project; what it returns is the
    // problems, none here.
    EXPECT_TRUE(GroupColumns(p).empty());
    // Names follow the order in which types are opened: B's first, then C's. E comes third, as its
    // service force of 500 does not count. D's other section comes last, though D stands before E
    // in the project.
    EXPECT_EQ(p.columns[1].type, "M1");
    EXPECT_EQ(p.columns[0].type, "M1");
    EXPECT_EQ(p.columns[2].type, "M2");
    EXPECT_EQ(p.columns[4].type, "M3");
    EXPECT_EQ(p.columns[3].type, "M4");
    ASSERT_EQ(p.types.size(), 4u);
    EXPECT_EQ(p.types[1].notes, "giữ");  // the choices of a type that stays
    EXPECT_EQ(p.types[0].notes, "");

    p.grouping.percent = 0;  // only equal forces share a type
    // A now equals B, and C stays at 89.999.
    p.columns[0].combinations[0].loads.Nz = 100;
    // The project is already grouped, so this also shows that old type names do not hold columns
    // together: types are worked out from the forces again.
    GroupColumns(p);
    EXPECT_EQ(p.columns[0].type, p.columns[1].type);
    EXPECT_NE(p.columns[2].type, p.columns[1].type);
}

TEST(Grouping, ByHandEveryColumnNamesItsType) {
    Project p = SmallProject();
    p.grouping.mode = GroupingMode::ByHand;
    p.columns[0].type = "MA";
    p.columns[1].type = "MB";
    p.columns[2].type = "MA";
    const auto problems = GroupColumns(p);
    // Only C4 has no type; the three named columns give no problem.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "Cột C4 chưa thuộc kiểu móng nào");
    const ProjectResult r = RunProject(p);
    // One column without a type stops the whole run, so no footing is given for the others either.
    // The problems are worded as the grouping words them.
    EXPECT_TRUE(r.types.empty());
    EXPECT_EQ(r.problems, problems);
    p.columns[3].type = "MB";
    EXPECT_TRUE(GroupColumns(p).empty());
    // The types are made from the names the columns carry: four columns, two names.
    ASSERT_EQ(p.types.size(), 2u);
    EXPECT_EQ(p.types[0].name, "MA");
}

TEST(Grouping, RoundUpToStep) {
    // 0.05 and 1.55 have no exact binary form, so a value already on the step must not be lifted
    // one step more by rounding error. The tolerance has to be small: 1.5000001 is above 1.5 by
    // two millionths of a step and still goes up to 1.55.
    const struct {
        double value, step, rounded;
    } cases[] = {{1.5, 0.05, 1.5},  {1.55, 0.05, 1.55}, {1.5000001, 0.05, 1.55}, {1.549, 0.05, 1.55},
                 {0.0, 0.05, 0.0},  {123, 50, 150},     {150, 50, 150},          {150.001, 50, 200}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(RoundUpToStep(c.value, c.step), c.rounded) << c.value << " / " << c.step;
    }
}

// --- the run against single calculations --------------------------------

// Every type's sizes, steel and governing checks are what running each
// column and combination alone gives; its data file calculates to the
// same reports as its governing combination alone.
TEST(ProjectRun, TheEnvelopeAndTheGoverningAreThoseOfSingleRuns) {
    const Project p = SmallProject();
    const ProjectResult r = RunProject(p);
    ASSERT_TRUE(r.problems.empty());
    ASSERT_FALSE(r.cancelled);
    // The run is given the ungrouped project; this copy is grouped apart, to know which columns
    // belong to each type.
    Project grouped = p;
    GroupColumns(grouped);
    const Problem base = TemplateProblem(p);
    const double step = 0.05;  // 50 mm in metres
    // One result for each type of the grouping, before they are compared by name.
    ASSERT_EQ(r.types.size(), grouped.types.size());
    ScratchDir dir;
    for (const TypeResult& t : r.types) {
        SCOPED_TRACE(t.name);
        // Holds the largest of each size over the design runs, not yet rounded.
        FootingSizes env;
        double asx = 0, asy = 0;
        for (const auto& c : grouped.columns) {
            if (c.type != t.name) {
                continue;
            }
            for (const auto& k : c.combinations) {
                // Sizes come from design combinations alone; service ones are left to the checks
                // further down.
                if (k.kind != CombinationKind::Design) {
                    continue;
                }
                // Empty sizes make it a design, which finds its own; giving sizes makes it a check
                // of them.
                const SingleCalculation s = RunSingle(CalculationProblem(base, c, k, {}));
                ASSERT_TRUE(s.ranToEnd);
                // Each size takes its own maximum, so the envelope may be a footing that none of
                // the single runs gave.
                env.BXM = std::max(env.BXM, s.problem.work.BXM);
                env.AYM = std::max(env.AYM, s.problem.work.AYM);
                env.HZM = std::max(env.HZM, s.problem.work.HZM);
                // The steel of the design runs counts too. These two maxima are not reset before
                // the check loop, so the type's steel covers both.
                asx = std::max(asx, s.problem.results.AsX);
                asy = std::max(asy, s.problem.results.AsY);
            }
        }
        // Rounded up once, after the maximum is taken, not in each run.
        EXPECT_DOUBLE_EQ(t.sizes.BXM, RoundUpToStep(env.BXM, step));
        EXPECT_DOUBLE_EQ(t.sizes.AYM, RoundUpToStep(env.AYM, step));
        EXPECT_DOUBLE_EQ(t.sizes.HZM, RoundUpToStep(env.HZM, step));
        EXPECT_GE(t.sizes.BXM, env.BXM);

        // Brute force: every column and combination of the type checked alone.
        struct Best {
            // The smallest ratio governs, so starting at infinity lets the first finite one
            // replace it.
            std::string column, combination;
            double ratio = std::numeric_limits<double>::infinity();
        };
        // A vector and not a map, since the checks are compared by position and have to stay in
        // the order first met.
        std::vector<std::pair<std::string, Best>> best;
        Best worst;
        for (const auto& c : grouped.columns) {
            if (c.type != t.name) {
                continue;
            }
            for (const auto& k : c.combinations) {
                // Now at the type's rounded sizes, for the service combinations as well.
                const SingleCalculation s = RunSingle(CalculationProblem(base, c, k, t.sizes));
                ASSERT_TRUE(s.ranToEnd) << c.label << " " << k.name;
                asx = std::max(asx, s.problem.results.AsX);
                asy = std::max(asy, s.problem.results.AsY);
                // A run may record the same check more than once; the last ratio counts, at the
                // place where the check first appeared.
                std::vector<std::pair<std::string, double>> last;
                for (const auto& rc : s.record.checks) {
                    auto it = std::find_if(last.begin(), last.end(), [&](const auto& l) { return l.first == rc.id; });
                    if (it == last.end()) {
                        last.emplace_back(rc.id, rc.ratio);
                    } else {
                        it->second = rc.ratio;
                    }
                }
                for (const auto& [id, ratio] : last) {
                    auto it = std::find_if(best.begin(), best.end(), [&](const auto& b) { return b.first == id; });
                    if (it == best.end()) {
                        best.push_back({id, {c.label, k.name, ratio}});
                    } else if (ratio < it->second.ratio) {
                        it->second = {c.label, k.name, ratio};
                    }
                    // The worst over all the checks gives the type's governing column and
                    // combination, by the same rule for ties.
                    if (ratio < worst.ratio) {
                        worst = {c.label, k.name, ratio};
                    }
                }
            }
        }
        EXPECT_DOUBLE_EQ(t.AsX, asx);
        EXPECT_DOUBLE_EQ(t.AsY, asy);
        // ASSERT, since the loop below indexes both lists together.
        ASSERT_EQ(t.checks.size(), best.size());
        for (std::size_t i = 0; i < best.size(); ++i) {
            EXPECT_EQ(t.checks[i].id, best[i].first);
            EXPECT_EQ(t.checks[i].column, best[i].second.column) << best[i].first;
            EXPECT_EQ(t.checks[i].combination, best[i].second.combination) << best[i].first;
            // Exact, unlike the sizes: the run and this loop do the same calculation on the same
            // input, so the bits must agree.
            EXPECT_EQ(t.checks[i].ratio, best[i].second.ratio) << best[i].first;
        }
        EXPECT_EQ(t.governingColumn, worst.column);
        EXPECT_EQ(t.governingCombination, worst.combination);

        // The type's data file, opened and calculated as the main window
        // does, writes the reports of its governing combination alone.
        const std::string file = dir.File(t.name + ".FDO");
        // The data file is built from the project and the type's result, with nothing of the
        // single runs above.
        WriteDataFile(TypeProblem(p, t), file);
        Problem opened;
        ScriptedUserInterface ui;
        ASSERT_EQ(ReadDataFile(opened, file, ui), ReadResult::Loaded);
        // The footing's mark is the type's name, and the titles are those of the project, not of
        // the template.
        EXPECT_EQ(opened.title.footingMark, t.name);
        EXPECT_EQ(opened.title.project, p.title.project);
        // Calculating the opened file writes its reports beside it under the same stem, where they
        // are read back below.
        ASSERT_TRUE(RunCalculation(opened, ui));
        const ProjectColumn* gov = nullptr;
        for (const auto& c : grouped.columns) {
            // Searches by label, which is unique among the columns: reading a project refuses a
            // second one. The pointer stays good as long as the grouped copy is not changed.
            gov = c.label == t.governingColumn ? &c : gov;
        }
        ASSERT_NE(gov, nullptr);
        const Combination* combo = nullptr;
        for (const auto& k : gov->combinations) {
            combo = k.name == t.governingCombination ? &k : combo;
        }
        ASSERT_NE(combo, nullptr);
        // The same column and combination straight from the project at the type's sizes, without
        // the way through a data file.
        const SingleCalculation alone = RunSingle(CalculationProblem(base, *gov, *combo, t.sizes));
        // Fixes the number of reports, so that an empty list cannot let the loop below pass
        // without comparing anything.
        ASSERT_EQ(alone.reports.size(), 4u);
        for (const auto& [path, content] : alone.reports) {
            // The two runs name their files differently, so the reports are paired by extension.
            const std::string ext = path.substr(path.rfind('.'));
            EXPECT_EQ(ReadWholeFile(dir.File(t.name + ext)), content) << ext;
        }
    }
}

// Which of two current-code results governs: the failing one, else the
// larger utilisation; a tie keeps the first; not a number only by failing.
TEST(ProjectRun, TheGoverningRuleOfTheCurrentCodes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The first pair is the newcomer, the second the one that governs so far; the last field says
    // whether the newcomer takes over. Failing comes before size: 1.20 that holds does not
    // displace 0.50 that fails. Between two that fail, or two that hold, the larger number wins.
    const struct {
        double u;
        bool holds;
        double than;
        bool thanHolds;
        bool governs;
    } cases[] = {
        {0.81, true, 0.80, true, true},     {0.80, true, 0.80, true, false},   // on the tie the first stays
        {0.79, true, 0.80, true, false},    {0.50, false, 0.90, true, true},   // failing first
        {1.20, true, 0.50, false, false},   {1.01, false, 1.00, false, true},
        {1.00, false, 1.00, false, false},  {nan, false, 0.90, true, true},    // p_min < 0
        {nan, true, 0.90, true, false},     {0.10, true, nan, true, true},
        {nan, true, nan, true, false},      {nan, false, 2.0, false, false},
    };
    for (const auto& c : cases) {
        // The order of the arguments matters: swapped, a tie would go to the later result.
        EXPECT_EQ(CodeCheckGoverns(c.u, c.holds, c.than, c.thanHolds), c.governs)
            << c.u << " " << c.holds << " against " << c.than << " " << c.thanHolds;
    }
}

// One type whose combinations pull the two methods apart: a large force
// with small moments, a smaller force with large moments. Each current-code
// check governs where running every combination alone finds it, and for
// some check beside a classic one the two methods govern at different
// combinations of one column.
TEST(ProjectRun, TheCurrentCodesGovernWhereSingleRunsSayAndMayDifferFromTheClassic) {
    Project p = SmallProject();
    // Both columns share a section, and 150 lies above 144, 90 % of C1's 160, so they make one
    // type.
    p.columns = {
        Column("C1", 0.3, 0.45,
               {Design("N", 160, 1, 1, 1, 1), Design("M", 120, 9, 6, 60, 42), Design("Q", 135, 14, 10, 8, 6),
                {"TC", CombinationKind::Service, {110, 6, 4, 20, 15}}}),
        Column("C2", 0.3, 0.45, {Design("N", 150, 2, 1, 2, 6), Design("M", 125, 10, 8, 46, 3)}),
    };
    const ProjectResult r = RunProject(p);
    ASSERT_TRUE(r.problems.empty());
    ASSERT_EQ(r.types.size(), 1u);
    const TypeResult& t = r.types[0];
    // Without sizes there would be nothing for the single runs below to check.
    ASSERT_TRUE(t.sized);
    const Problem base = TemplateProblem(p);

    struct Seen {
        std::string id, column, combination;
        double u;
        bool holds;
    };
    std::vector<Seen> seen;  // every code check of every check run, in run order
    std::size_t runs = 0;
    for (const auto& c : p.columns) {
        for (const auto& k : c.combinations) {
            // Runs all the combinations again at the type's sizes, as the run does for its classic
            // checks.
            const SingleCalculation s = RunSingle(CalculationProblem(base, c, k, t.sizes));
            // A run whose record does not allow the current codes gives no results here and is not
            // counted among the code runs.
            if (!CurrentCodesCanRun(s.record)) {
                continue;
            }
            ++runs;
            // Takes the problem as the classic run left it, with its own current-code data. The
            // loop walks a member of the returned object, which the language keeps alive until the
            // loop ends.
            for (const auto& cc : RunCurrentCodes(s.problem, s.problem.currentCode).checks) {
                seen.push_back({cc.check.id, c.label, k.name, cc.utilization, cc.check.holds});
            }
        }
    }
    EXPECT_EQ(t.codeRuns, runs);
    // One failing check in one run is enough to make the codes' verdict negative.
    EXPECT_EQ(t.codeHolds, std::all_of(seen.begin(), seen.end(), [](const Seen& s) { return s.holds; }));
    EXPECT_TRUE(t.holds);  // the classic verdict stays the type's own
    // Brute force: per id, the first failing of the largest utilisation
    // if any fails, else the first of the largest; nan below every number.
    std::vector<std::string> ids;
    // The ids in the order first met, which is the order the type's list must have.
    for (const Seen& s : seen) {
        if (std::find(ids.begin(), ids.end(), s.id) == ids.end()) {
            ids.push_back(s.id);
        }
    }
    ASSERT_EQ(t.codeChecks.size(), ids.size());
    // Puts "not a number" below every real value, so it is chosen only when nothing of the same
    // standing has a number.
    const auto key = [](double u) { return std::isnan(u) ? -std::numeric_limits<double>::infinity() : u; };
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(ids[i]);
        const Seen* best = nullptr;
        bool anyFails = false;
        // First pass: whether the id fails anywhere. This decides which group the second pass
        // looks in.
        for (const Seen& s : seen) {
            anyFails = anyFails || (s.id == ids[i] && !s.holds);
        }
        for (const Seen& s : seen) {
            // "holds != anyFails" picks the failing results if there are any, else the holding
            // ones. The strict comparison keeps the first of equal values, and of several that are
            // not numbers.
            if (s.id == ids[i] && s.holds != anyFails && (best == nullptr || key(s.u) > key(best->u))) {
                best = &s;
            }
        }
        ASSERT_NE(best, nullptr);
        const GoverningCodeCheck& g = t.codeChecks[i];
        EXPECT_EQ(g.id, ids[i]);
        EXPECT_EQ(g.column, best->column);
        EXPECT_EQ(g.combination, best->combination);
        EXPECT_EQ(g.holds, !anyFails);
        // A value that is not a number differs from itself, so EXPECT_EQ would fail even when both
        // sides agree.
        if (std::isnan(best->u)) {
            EXPECT_TRUE(std::isnan(g.utilization));
        } else {
            EXPECT_EQ(g.utilization, best->u);
        }
    }

    // Some check stands beside a classic check that governs at another
    // combination of the same column (shear: the force against the moments).
    bool differs = false;
    for (const GoverningCodeCheck& g : t.codeChecks) {
        for (const GoverningCheck& c : t.checks) {
            // Pairs a code check with its classic counterpart by id and asks for the same column,
            // so the difference comes from the combination alone.
            if (c.id == g.classicId && c.column == g.column && c.combination != g.combination) {
                differs = true;
            }
        }
    }
    EXPECT_TRUE(differs);
    // The output says both, beside each other.
    const std::string text = ProjectResultText(r, base.units);
    const std::string json = ProjectResultJson(r, base.units);
    EXPECT_NE(text.find("Theo tiêu chuẩn hiện hành (TCVN 9362:2012, TCVN 5574:2018):\n"), std::string::npos);
    // The worst code check of the type is named in full: its id, column and combination.
    EXPECT_NE(text.find("    Kiểm tra quyết định: " + t.codeGoverningId + ", cột " + t.codeGoverningColumn +
                        ", tổ hợp " + t.codeGoverningCombination + "\n"),
              std::string::npos)
        << text;
    EXPECT_NE(json.find("\"codeGoverning\": {"), std::string::npos);
    EXPECT_NE(json.find("\"utilization\": "), std::string::npos);
}

// The types' drawing choices reach their data files as the stored choices
// the bar chooser shows after calculating the file; a type without choices
// writes the file it always did.
TEST(ProjectRun, ATypesDrawingChoicesOpenInTheChooser) {
    Project p = SmallProject();
    // The names must be those the grouping will give, since choices are matched to types by name.
    // The three are bars chosen by hand with notes, notes without bars, and bar texts without the
    // choice by hand or notes.
    p.types = {{"M1", true, "14", "150", "12", "200", "Ghi chú một\nGhi chú hai"},
               {"M2", false, "", "", "", "", "Chỉ ghi chú"},
               {"M3", false, "16", "100", "16", "100", ""}};  // bars not chosen by hand: nothing to keep
    const ProjectResult r = RunProject(p);
    ASSERT_TRUE(r.problems.empty());
    ASSERT_EQ(r.types.size(), 3u);
    ScratchDir dir;
    // The same project without choices, to see what the choices alone change in a data file.
    Project bare = p;
    bare.types.clear();
    for (const TypeResult& t : r.types) {
        SCOPED_TRACE(t.name);
        const std::string file = dir.File(t.name + ".FDO");
        WriteDataFile(TypeProblem(p, t), file);
        Problem opened;
        ScriptedUserInterface ui;
        ASSERT_EQ(ReadDataFile(opened, file, ui), ReadResult::Loaded);
        ASSERT_TRUE(RunCalculation(opened, ui));
        // Asked after the calculation, as the stored choices are shown against the calculated
        // basis of the problem.
        const std::optional<ChooserShowing> shown = StoredShowing(opened, CalculatedBasis(opened));
        if (t.name == "M3") {
            // Texts without the choice by hand, and no notes, leave nothing in the file; the bare
            // project must write the same bytes.
            EXPECT_FALSE(opened.drawingChoices.has_value());
            EXPECT_FALSE(shown.has_value());
            // Read before the next line writes over the same file.
            const std::string written = ReadWholeFile(file);
            WriteDataFile(TypeProblem(bare, t), file);  // the file names itself: the same path
            EXPECT_EQ(written, ReadWholeFile(file));
            EXPECT_EQ(written.find("[Bản vẽ]"), std::string::npos);
            // Nothing is shown for this type, so the checks below, which dereference it, do not
            // apply.
            continue;
        }
        ASSERT_TRUE(shown.has_value());
        if (t.name == "M1") {
            EXPECT_TRUE(shown->texts.manualChoice);
            EXPECT_EQ(shown->texts.manualDiameterBXM, "14");
            EXPECT_EQ(shown->texts.manualSpacingBXM, "150");
            EXPECT_EQ(shown->texts.manualDiameterAYM, "12");
            EXPECT_EQ(shown->texts.manualSpacingAYM, "200");
            // The label is not stored among the type's choices; it is made from the diameter and
            // spacing.
            EXPECT_EQ(shown->texts.labelBXM, DescriptionLabel("14", "150"));
            EXPECT_EQ(shown->texts.notes, "Ghi chú một\nGhi chú hai");
        } else {
            // Notes alone: the rows the schedule takes, with enough steel.
            EXPECT_FALSE(shown->texts.manualChoice);
            EXPECT_EQ(shown->texts.notes, "Chỉ ghi chú");
            // Must be a row before it is used as one in the calls below.
            ASSERT_GE(shown->form.selectedBXM, 0);
            ASSERT_GE(shown->form.selectedAYM, 0);
            // The row must also be the one the practical proposal gives, not just one with enough
            // steel.
            EXPECT_EQ(shown->form.selectedBXM, PracticalProposal(opened, BarSet::AlongBXM));
            EXPECT_EQ(shown->form.selectedAYM, PracticalProposal(opened, BarSet::AlongAYM));
            EXPECT_TRUE(ProposalGivesEnoughSteel(opened, BarSet::AlongBXM, shown->form.selectedBXM));
            EXPECT_TRUE(ProposalGivesEnoughSteel(opened, BarSet::AlongAYM, shown->form.selectedAYM));
        }
        // The reports of the file stay those of its governing run.
        Problem without = TypeProblem(bare, t);
        // Run with and without the choices: drawing choices must not reach the calculation
        // reports.
        EXPECT_EQ(RunSingle(TypeProblem(p, t)).reports, RunSingle(without).reports);
    }
}

// The project's runs build no report: every example and a project's design,
// check and stopped check end with the same problem, record and notices as
// a run that builds its reports.
TEST(ProjectRun, ARunWithoutReportsEndsAsOneWithThem) {
    // Each problem is kept with a name for the failure message: the file's path, or what kind of
    // run it is.
    std::vector<std::pair<std::string, Problem>> cases;
    std::vector<std::string> files = {std::string(FUNDO_DATA_DIR) + "/vidu_kiemtra_cotlechtam.FDO",
                                      std::string(FUNDO_DATA_DIR) + "/vidu_thietke_cottron.FDO"};
    for (const char* name : {"check_eccentric_column", "check_edge_lifted", "check_pgl_negative", "check_rect_ok",
                             "check_slices_cut", "check_stop_bearing", "design_circular_4layers", "design_cm_kg",
                             "design_ecc_right", "design_pu_not_computed", "design_rect_basic",
                             "design_settlement_growth", "design_step_default", "design_user_rtc",
                             "invalid_layer2_friction0"}) {
        // Each example has a folder of its own, holding a data file of the same name.
        files.push_back(std::string(FUNDO_EXAMPLES_DIR) + "/" + name + "/" + name + ".FDO");
    }
    for (const std::string& file : files) {
        Problem problem;
        ScriptedUserInterface ui;
        ASSERT_EQ(ReadDataFile(problem, file, ui), ReadResult::Loaded) << file;
        // Taken out of the loop's own problem, which is not used again after this.
        cases.emplace_back(file, std::move(problem));
    }
    const Project p = SmallProject();
    const Problem base = TemplateProblem(p);
    const ProjectColumn& c = p.columns[0];
    // C1 with TH1 and no sizes given, so the footing is designed.
    cases.emplace_back("design", CalculationProblem(base, c, c.combinations[0], {}));
    const ProjectResult r = RunProject(p);
    // Finds the type by its list of columns, so its name need not be known here.
    auto type = std::find_if(r.types.begin(), r.types.end(), [&](const TypeResult& t) {
        return std::find(t.columns.begin(), t.columns.end(), c.label) != t.columns.end();
    });
    ASSERT_NE(type, r.types.end());
    // C1 with TH2 at the type's finished sizes, a check that runs to its end.
    cases.emplace_back("check", CalculationProblem(base, c, c.combinations[1], type->sizes));
    // 0.6 by 0.6 by 0.3 is too small for this load, so the check stops on the way; the count at
    // the end relies on it.
    cases.emplace_back("stopped check", CalculationProblem(base, c, c.combinations[1], FootingSizes{0.6, 0.6, 0.3}));
    std::size_t stopped = 0;
    for (const auto& [name, problem] : cases) {
        SCOPED_TRACE(name);
        const SingleCalculation with = RunSingle(problem);
        // The second argument turns the reports off; all else is the same problem.
        const SingleCalculation without = RunSingle(problem, false);
        // Only a stop in the validation comes before every report.
        EXPECT_EQ(with.reports.empty(), with.record.stop && with.record.stop->step == kValidationStep);
        EXPECT_TRUE(without.reports.empty());
        EXPECT_EQ(without.ranToEnd, with.ranToEnd);
        // Compared as text, so a difference in any part that is written out shows up.
        EXPECT_EQ(RecordJson(without.record), RecordJson(with.record));
        // Both are written under one made-up path, because a data file names itself and two paths
        // would differ.
        EXPECT_EQ(DataFileText(without.problem, "x.FDO"), DataFileText(with.problem, "x.FDO"));
        EXPECT_EQ(without.notices, with.notices);
        stopped += with.ranToEnd ? 0 : 1;
    }
    EXPECT_EQ(stopped, 3u);  // the stopped check, an example stopped in its run and one in its validation
}

TEST(ProjectRun, OneThreadOrManyGiveTheSameResult) {
    const Project p = SmallProject();
    ProjectRunOptions one;
    one.threads = 1;
    ProjectRunOptions many;
    many.threads = 7;
    const ProjectResult a = RunProject(p, one);
    const ProjectResult b = RunProject(p, many);
    // Compared as text, which also fixes the order of types and checks. The work is shared out
    // differently with 7 threads, and that must leave no trace.
    EXPECT_EQ(ProjectResultJson(a, UnitSystem{}), ProjectResultJson(b, UnitSystem{}));
    // Keeps two empty results from passing as equal.
    EXPECT_GT(a.calculations, 0u);
}

TEST(ProjectRun, Cancel) {
    const Project p = SmallProject();
    // Set before the start: the run must look at it before any calculation and give back no types.
    std::atomic<bool> cancel{true};
    ProjectRunOptions o;
    // The run keeps a pointer, so the flag must outlive it and can be changed while it goes on.
    o.cancel = &cancel;
    ProjectResult r = RunProject(p, o);
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(r.types.empty());

    // Cancelled from the progress, after the third calculation: no more start.
    cancel = false;
    std::atomic<std::size_t> heard{0};
    // With one thread nothing else is under way when the third calculation ends, so the count
    // below can be exact.
    o.threads = 1;
    // Called after each finished calculation with the number done. It is atomic data that it
    // writes, as the call may come from a worker thread.
    o.progress = [&](std::size_t done, std::size_t total) {
        EXPECT_LE(done, total);
        heard = done;
        if (done == 3) {
            cancel = true;
        }
    };
    r = RunProject(p, o);
    EXPECT_TRUE(r.cancelled);
    // A fourth calculation would have reported 4 here.
    EXPECT_EQ(heard.load(), 3u);

    // Not cancelled: the progress reaches the whole.
    cancel = false;
    o.progress = [&](std::size_t done, std::size_t total) {
        if (done == total) {
            heard = total;
        }
    };
    r = RunProject(p, o);
    EXPECT_FALSE(r.cancelled);
    // "heard" still holds 3 unless the last report came, so this shows both that it did and that
    // the total announced is the number of calculations made.
    EXPECT_EQ(heard.load(), r.calculations);
}

TEST(Parallel, EveryJobOnceAndAnExceptionComesBack) {
    // Atomic counters, because several threads write to them; a job run twice would show as 2.
    std::vector<std::atomic<int>> ran(1000);
    EXPECT_TRUE(ParallelFor(ran.size(), 8, [&](std::size_t i) { ++ran[i]; }));
    for (const auto& r : ran) {
        EXPECT_EQ(r.load(), 1);
    }
    // No jobs at all is a success, and the function is not called.
    EXPECT_TRUE(ParallelFor(0, 4, [&](std::size_t) { FAIL(); }));
    // An exception that leaves a thread's function ends the program, so it has to be caught in the
    // worker and thrown again to the caller.
    EXPECT_THROW(ParallelFor(100, 4,
                             [&](std::size_t i) {
                                 if (i == 17) {
                                     throw std::runtime_error("x");
                                 }
                             }),
                 std::runtime_error);
}

TEST(ProjectRun, ABrokenTemplateIsRefused) {
    Project p = SmallProject();
    // The file format accepts any text as a template; it is looked at when the project is run.
    p.templateText = "không phải tệp số liệu\n";
    const ProjectResult r = RunProject(p);
    // Said as a problem in the result, not thrown as an exception.
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_NE(r.problems[0].find("không đúng kiểu tệp số liệu"), std::string::npos);
}

// --- fundo-calc --project --------------------------------------------------

TEST(ProjectTool, RunsAProjectAndRefusesABrokenOne) {
    ScratchDir dir;
    WriteProjectFile(SmallProject(), dir.File("ct.json"));
    std::ostringstream out, err;
    EXPECT_EQ(RunCalcTool({"--project", dir.File("ct.json"), "--json"}, out, err), 0) << err.str();
    const ProjectResult run = RunProject(SmallProject());
    const FootingSchedule schedule = BuildFootingSchedule(SmallProject(), run);
    // The tool must add nothing of its own: its output is the library's JSON for the same project,
    // in the template's units and with the schedule.
    EXPECT_EQ(out.str(), ProjectResultJson(run, TemplateProblem(SmallProject()).units, &schedule));
    EXPECT_NE(out.str().find("\"governing\""), std::string::npos);

    std::ostringstream text, err2;
    EXPECT_EQ(RunCalcTool({"--project", dir.File("ct.json")}, text, err2), 0);
    EXPECT_NE(text.str().find("Kiểu móng M1: "), std::string::npos);

    WriteFileAtomically(dir.File("bad.json"), "{\n  \"format\": \"fundo-project\",\n  \"version\" 1\n}\n");
    std::ostringstream out3, err3;
    EXPECT_EQ(RunCalcTool({"--project", dir.File("bad.json")}, out3, err3), 2);
    EXPECT_NE(err3.str().find("dòng 3: không đúng cú pháp JSON"), std::string::npos) << err3.str();
    // Nothing of a refused project reaches the output, so a program reading it never gets half a
    // result.
    EXPECT_EQ(out3.str(), "");
    // Reading never repairs or rewrites the file.
    EXPECT_EQ(ReadWholeFile(dir.File("bad.json")), "{\n  \"format\": \"fundo-project\",\n  \"version\" 1\n}\n");

    std::ostringstream out4, err4;
    // A project is run by itself; a data file beside it is refused as a wrong command line.
    EXPECT_EQ(RunCalcTool({"--project", dir.File("ct.json"), "x.FDO"}, out4, err4), 2);
    std::ostringstream out5, err5;
    // A missing file ends with the same code 2 as a broken one; the message tells them apart.
    EXPECT_EQ(RunCalcTool({"--project", dir.File("nonexistent.json")}, out5, err5), 2);
    EXPECT_NE(err5.str().find("Không đọc được tệp"), std::string::npos);
}

}  // namespace
}  // namespace fundo
