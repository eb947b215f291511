// The fifth report through fundo-calc: the sheet's two examples against
// golden files, the four classic reports untouched by the current-code
// inputs, and each setting of the file changing only the checks it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "cli/calc_tool.h"
#include "engine/calculation.h"
#include "engine/current_codes.h"
#include "engine/report.h"
#include "engine/report_current_codes.h"
#include "model/data_file.h"
#include "model/file_io.h"
#include "model/scripted_ui.h"
#include "model/text.h"
#include "tests/common/scratch_dir.h"
#include "tests/engine/current_code_examples.h"

using namespace fundo;
using fundo::testing::Example;
using fundo::testing::ScratchDir;

namespace {

// Writes the example's data file (its inputs in the file's section) under
// `name` and runs fundo-calc on it; returns the exit code.
int CalcExample(const ScratchDir& s, Example e, const std::string& name) {
    // The example arrives by value, so these assignments touch only a copy and the caller can run
    // the same one again under another name. The inputs have to be moved into the problem first,
    // because WriteDataFile takes the problem alone and would otherwise never see them.
    e.problem.currentDataFile = s.File(name + ".FDO");
    e.problem.currentCode = e.inputs;
    WriteDataFile(e.problem, e.problem.currentDataFile);
    std::ostringstream out, err;
    // What the tool prints is dropped; the tests judge the exit code and the report files, which
    // Report reads back from the same scratch directory under the same base name.
    return RunCalcTool({e.problem.currentDataFile}, out, err);
}

std::string Report(const ScratchDir& s, const std::string& name, const char* extension) {
    return ReadWholeFile(s.File(name + extension));
}

const std::string kFixtures = std::string(FUNDO_FIXTURES_DIR) + "/current_codes/";

}  // namespace

TEST(CurrentCodeReport, SheetExamplesMatchTheirGoldenFiles) {
    ScratchDir s;
    // The maker is kept as a plain function pointer, so each example is built inside the loop
    // against the scratch directory that must still exist when its data file is written.
    const struct {
        const char* name;
        Example (*make)(const ScratchDir&);
    } cases[] = {{"vd1", fundo::testing::Example1}, {"vd2", fundo::testing::Example2}};
    for (const auto& c : cases) {
        const Example e = c.make(s);
        // Zero is expected for both examples, although the classic rtc.mean check of Example 1
        // does not hold (238.333 against 205.965). The exit code is therefore not the verdict of
        // that check.
        EXPECT_EQ(CalcExample(s, e, c.name), 0) << c.name;
        const std::string got = Report(s, c.name, ".TCV");
        // To look at a changed report before it replaces its golden file.
        if (const char* dir = std::getenv("FUNDO_TCV_OUT")) {
            WriteFileAtomically(std::string(dir) + "/" + c.name + ".TCV", got);
        }
        EXPECT_EQ(got, ReadWholeFile(kFixtures + c.name + ".TCV")) << c.name;
        // The same header conventions as the four: CR LF, the title lines.
        const auto lines = SplitLines(got);
        // This has to stop the test, not just record a failure, since the next lines index into
        // the vector.
        ASSERT_GT(lines.size(), 14u);
        EXPECT_EQ(lines[0], std::string("  ") + kProgramTitle);
        EXPECT_EQ(lines[1], std::string("  ") + kCurrentCodeReportTitle);
        // Only the totals of LF and CR are compared here; the comparison with the golden file is
        // what pins where each of them stands.
        EXPECT_EQ(std::count(got.begin(), got.end(), '\n'), std::count(got.begin(), got.end(), '\r'));
    }
}

TEST(CurrentCodeReport, InputsLeaveTheFourReportsAsTheyWere) {
    ScratchDir s;
    Example given = fundo::testing::Example2(s);
    Example defaults = given;
    // Both runs share one problem and differ only in the current-code inputs, so a difference in a
    // classic report could come from nowhere else. The given inputs are really different: B25
    // against the default B20, for instance.
    defaults.inputs = DefaultCurrentCodeInputs();
    ASSERT_EQ(CalcExample(s, given, "given"), 0);
    ASSERT_EQ(CalcExample(s, defaults, "defaults"), 0);
    for (const char* ext : {".RTC", ".CLN", ".LUN", ".CLM"}) {
        // The defaults run decides which of the four reports are compared; an extension it did not
        // write is skipped.
        if (FileExists(s.File(std::string("defaults") + ext))) {
            EXPECT_EQ(Report(s, "given", ext), Report(s, "defaults", ext)) << ext;
        }
    }
    // The defaults are named as such; the given inputs are not.
    const std::string d = Report(s, "defaults", ".TCV");
    EXPECT_NE(d.find("Cấp độ bền bê tông       : B20 (*)"), std::string::npos) << d;
    EXPECT_NE(d.find("(*) giá trị mặc định"), std::string::npos);
    // The line end is part of the searched text: a (*) after B25 would stand between the value and
    // the CR LF, and the search would fail.
    EXPECT_NE(Report(s, "given", ".TCV").find("Cấp độ bền bê tông       : B25\r\n"), std::string::npos);
    // A file without the section is written as before.
    Problem p = defaults.problem;
    // CalcExample worked on a copy, so this problem has not had its inputs set yet. With every
    // input at its default the writer leaves the whole section out.
    p.currentCode = DefaultCurrentCodeInputs();
    EXPECT_EQ(DataFileText(p, "x").find("[Tiêu chuẩn hiện hành]"), std::string::npos);
}

namespace {

const char* const kPointsBlock = "Các điểm tính lún";

// The report cut into blocks: the inputs, each check by its title (without
// its number, which moves when a check comes or goes), the notes.
std::map<std::string, std::string> Blocks(const std::string& report) {
    std::map<std::string, std::string> blocks;
    std::string current = "head";
    for (const std::string& line : SplitLines(report)) {
        if (line.rfind("  4.", 0) == 0) {
            // The first dot followed by a space ends the number: "  4.1. Title" passes over the
            // dot before the 1 and yields "Title". Skipping the rest of the loop keeps the
            // numbered line out of the block's text, so renumbering alone is not seen as a change.
            current = line.substr(line.find(". ") + 2);
            continue;
        } else if (line.rfind("      Các điểm tính lún", 0) == 0) {
            current = kPointsBlock;  // the settlement's table, after the last check
        } else if (!line.empty() && line[0] >= '1' && line[0] <= '9') {
            // A line that starts with a digit in the first column is a main heading and becomes
            // the key whole, number included, as in "5. Ghi chú". Unlike a check's title it also
            // falls through and is stored as the first line of its block.
            current = line;
        }
        blocks[current] += line + "\n";
    }
    return blocks;
}

}  // namespace

TEST(CurrentCodeReport, EachSettingChangesOnlyWhatItNames) {
    const std::set<std::string> kR = {"code.rtc.mean", "code.rtc.edge", "code.rtc.corner"};
    // The load factor n reaches further than the inputs of R: N_tc = N/n moves the pressures
    // themselves, hence also the smallest pressure and the settlement.
    const std::set<std::string> kSoil = {"code.rtc.mean", "code.rtc.edge", "code.rtc.corner", "code.rtc.min",
                                         "code.settlement"};
    const std::set<std::string> kConcrete = {"code.punching", "code.strut.x", "code.shear.x", "code.bending.x",
                                             "code.strut.y",  "code.shear.y", "code.bending.y"};
    ScratchDir s;
    const struct {
        const char* name;
        std::function<void(CurrentCodeInputs&)> set;
        std::set<std::string> ids;  // the checks whose block may change
        bool points = false;        // and the settlement's table
    } cases[] = {
        {"goc", [](CurrentCodeInputs& in) { in.cornerLimit = CornerLimit::FifteenTenthsR; }, {"code.rtc.corner"}},
        {"chocthung", [](CurrentCodeInputs& in) { in.punchingMoments = PunchingMoments::Halved; }, {"code.punching"}},
        {"mumin", [](CurrentCodeInputs& in) { in.minSteelRatio = MinSteelRatio::FiveHundredthsPercent; },
         {"code.bending.x", "code.bending.y"}},
        {"tyso", [](CurrentCodeInputs& in) { in.minPressureRatio = true; }, {"code.rtc.ratio"}},
        {"tachday", [](CurrentCodeInputs& in) { in.acceptPartialContact = true; }, {"code.contact", "code.rtc.min"}},
        {"congthuc", [](CurrentCodeInputs& in) { in.coefficients = BearingCoefficients::ClosedForm; }, kR},
        {"m1", [](CurrentCodeInputs& in) { in.m1 = 1.1; }, kR},
        {"m2", [](CurrentCodeInputs& in) { in.m2 = 1.2; }, kR},
        {"ktc", [](CurrentCodeInputs& in) { in.ktc = 1.1; }, kR},
        {"n", [](CurrentCodeInputs& in) { in.loadFactor = 1.2; }, kSoil, true},
        {"sgh", [](CurrentCodeInputs& in) { in.allowableSettlementCm = 12.0; }, {"code.settlement"}},
        {"nuocduoi", [](CurrentCodeInputs& in) { in.groundwaterDepthM = 3.0; }, {"code.settlement"}, true},
        {"nuoctren",
         [](CurrentCodeInputs& in) { in.groundwaterDepthM = 1.0; },
         {"code.settlement", "code.rtc.mean", "code.rtc.edge", "code.rtc.corner"},
         true},
        {"a", [](CurrentCodeInputs& in) { in.barCentroidM = 0.07; }, kConcrete},
        {"gammab1", [](CurrentCodeInputs& in) { in.gammaB1 = 1.0; }, kConcrete},
        {"capbetong", [](CurrentCodeInputs& in) { in.concrete = ConcreteClass::B30; }, kConcrete},
        {"nhomthep", [](CurrentCodeInputs& in) { in.steel = SteelGrade::CB500V; }, {"code.bending.x", "code.bending.y"}},
    };
    const Example base = fundo::testing::Example2(s);
    // Every later case is compared with this one run, so the test stops if it fails. The exit
    // codes of the changed runs are not looked at.
    ASSERT_EQ(CalcExample(s, base, "base"), 0);
    const auto before = Blocks(Report(s, "base", ".TCV"));
    for (const auto& c : cases) {
        Example changed = base;
        c.set(changed.inputs);
        CalcExample(s, changed, c.name);
        const auto after = Blocks(Report(s, c.name, ".TCV"));
        // The titles the named checks have, in either run.
        std::set<std::string> allowed = {"3. Số liệu theo tiêu chuẩn hiện hành", "5. Ghi chú"};
        if (c.points) {
            allowed.insert(kPointsBlock);
        }
        std::set<std::string> names;
        // Names are collected under both sets of inputs because a check can exist in only one of
        // them: code.rtc.ratio appears only once minPressureRatio is set.
        for (const CurrentCodeInputs& inputs : {base.inputs, changed.inputs}) {
            Problem p = base.problem;
            ScriptedUserInterface ui;
            // The classic calculation has to come first on each fresh copy, since it fills the
            // working values that RunCurrentCodes reads.
            RunCalculation(p, ui);
            for (const CurrentCodeCheck& cc : RunCurrentCodes(p, inputs).checks) {
                if (c.ids.count(cc.check.id)) {
                    names.insert(cc.check.name);
                }
            }
        }
        // A misspelt id would match no check; this catches it instead of leaving the case without
        // a meaning.
        EXPECT_FALSE(names.empty()) << c.name;
        std::set<std::string> differing;
        for (const auto& [title, text] : after) {
            const auto it = before.find(title);
            if (it == before.end() || it->second != text) {
                differing.insert(title);
            }
        }
        // The loop above finds changed and added blocks; this one adds those that vanished, so the
        // comparison works in both directions.
        for (const auto& [title, text] : before) {
            if (after.find(title) == after.end()) {
                differing.insert(title);
            }
        }
        // The inputs block always changes: the setting's line loses its (*).
        EXPECT_TRUE(differing.count("3. Số liệu theo tiêu chuẩn hiện hành")) << c.name;
        for (const std::string& title : differing) {
            if (allowed.count(title)) {
                continue;
            }
            bool named = false;
            for (const std::string& name : names) {
                // The name only has to open the title, because a heading in the report may carry
                // more text after the check's name.
                named = named || title.rfind(name, 0) == 0;
            }
            EXPECT_TRUE(named) << c.name << " changed " << title;
        }
    }
}
