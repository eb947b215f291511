// The calculation record against the reports of the same run, the stop of
// a run that ends early, and the JSON fundo-calc prints from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <sstream>

#include "cli/calc_tool.h"
#include "engine/calculation.h"
#include "engine/calculation_record.h"
#include "model/file_io.h"
#include "model/numbers.h"
#include "model/scripted_ui.h"
#include "model/text.h"
#include "tests/common/scratch_dir.h"

using namespace fundo;

namespace {

struct RecordedRun {
    fundo::testing::ScratchDir scratch;
    Problem problem;
    CalculationRecord record;
    bool ranToEnd = false;
    std::vector<std::string> notices;

    std::string Report(const std::string& ext) const {
        return ReadWholeFile(scratch.File(name + ext));
    }
    std::string name;
};

// Calculates a copy of the example `name` in a scratch folder.
void RunExample(RecordedRun& run, const std::string& name) {
    run.name = name;
    const std::string data = run.scratch.File(name + ".FDO");
    WriteFileAtomically(data, ReadWholeFile(std::string(FUNDO_EXAMPLES_DIR) + "/" + name + "/" + name + ".FDO"));
    ScriptedUserInterface ui;
    ui.onNotice = [&](const std::string& text) { run.notices.push_back(text); };
    std::ostringstream err;
    ASSERT_TRUE(LoadProblem(data, run.problem, ui, err)) << err.str();
    run.ranToEnd = RunCalculation(run.problem, ui, &run.record);
}

// The text after "label" on the first line holding it, trimmed.
std::string After(const std::string& report, const std::string& label) {
    for (const std::string& line : SplitLines(report)) {
        const auto at = line.find(label);
        if (at != std::string::npos) {
            return Trim(line.substr(at + label.size()));
        }
    }
    return "(không có " + label + ")";
}

// The text after "label" on the last line holding it, trimmed.
std::string AfterLast(const std::string& report, const std::string& label) {
    std::string found = "(không có " + label + ")";
    for (const std::string& line : SplitLines(report)) {
        const auto at = line.find(label);
        if (at != std::string::npos) {
            found = Trim(line.substr(at + label.size()));
        }
    }
    return found;
}

const RecordCheck* LastCheck(const CalculationRecord& r, const std::string& id) {
    const RecordCheck* found = nullptr;
    for (const RecordCheck& c : r.checks) {
        if (c.id == id) {
            found = &c;
        }
    }
    return found;
}

// The last table of `id`: a design that rebuilds a report records its table again.
const RecordTable* Table(const CalculationRecord& r, const std::string& id) {
    const RecordTable* found = nullptr;
    for (const RecordTable& t : r.tables) {
        if (t.id == id) {
            found = &t;
        }
    }
    return found;
}

std::string Fixed(double v, int decimals) { return FormatFixed(v, 0, decimals); }

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    return words;
}

// The report that prints the numbers of the check or table `id`.
std::string ReportOf(const std::string& id) {
    if (id.rfind("rtc.", 0) == 0) {
        return ".RTC";
    }
    if (id.rfind("pu.", 0) == 0) {
        return ".CLN";
    }
    if (id.rfind("settlement", 0) == 0) {
        return ".LUN";
    }
    return ".CLM";
}

// True when `text` stands in `report` as a number of its own: not the
// middle of a longer number, and not with a minus sign it has not.
bool PrintedNumber(const std::string& report, const std::string& text) {
    auto numberChar = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.'; };
    for (std::size_t at = report.find(text); at != std::string::npos; at = report.find(text, at + 1)) {
        const char before = at > 0 ? report[at - 1] : ' ';
        const std::size_t end = at + text.size();
        const char after = end < report.size() ? report[end] : ' ';
        if (!numberChar(before) && before != '-' && !numberChar(after)) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> ExampleNames() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(FUNDO_EXAMPLES_DIR, ec)) {
        const std::string name = e.path().filename().string();
        if (!name.empty() && name[0] != '.') {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// check_rect_ok in a scratch folder, changed by `change` before it is calculated.
template <class Change>
void RunChanged(RecordedRun& run, Change change) {
    run.name = "check_rect_ok";
    const std::string data = run.scratch.File(run.name + ".FDO");
    WriteFileAtomically(data, ReadWholeFile(std::string(FUNDO_EXAMPLES_DIR) + "/check_rect_ok/check_rect_ok.FDO"));
    ScriptedUserInterface ui;
    std::ostringstream err;
    ASSERT_TRUE(LoadProblem(data, run.problem, ui, err)) << err.str();
    change(run.problem);
    run.ranToEnd = RunCalculation(run.problem, ui, &run.record);
}

const RecordValue* Named(const RecordCheck& c, const std::string& name) {
    for (const RecordValue& v : c.values) {
        if (v.name == name) {
            return &v;
        }
    }
    return nullptr;
}

}  // namespace

// The record holds the checks in the order of the run; the last of each
// holds the numbers its report prints.
TEST(CalculationRecord, ChecksAndTablesAreTheReportsNumbers) {
    for (const std::string name : {"check_rect_ok", "design_circular_4layers", "design_ecc_right"}) {
        SCOPED_TRACE(name);
        RecordedRun run;
        RunExample(run, name);
        ASSERT_TRUE(run.ranToEnd);
        const CalculationRecord& r = run.record;
        EXPECT_FALSE(r.stop.has_value());

        // Bearing checks come in pairs, Rtc before Pu, mean before corner;
        // the settlement check comes before the footing height is checked.
        // (The footing height's own checks come between; the test below
        // follows them.)
        std::vector<std::string> ids;
        for (const RecordCheck& c : r.checks) {
            if (c.id.rfind("rtc.", 0) == 0 || c.id.rfind("pu.", 0) == 0 || c.id == "settlement") {
                ids.push_back(c.id);
            }
        }
        ASSERT_GE(ids.size(), 5u);
        const bool design = run.problem.options.problemKind == ProblemKind::Design;
        const std::vector<std::string> start =
            design ? std::vector<std::string>{"settlement", "rtc.mean", "rtc.corner", "pu.mean", "pu.corner"}
                   : std::vector<std::string>{"rtc.mean", "rtc.corner", "pu.mean", "pu.corner", "settlement"};
        EXPECT_EQ(std::vector<std::string>(ids.begin(), ids.begin() + 5), start);

        const std::string rtc = run.Report(".RTC");
        const RecordCheck* mean = LastCheck(r, "rtc.mean");
        const RecordCheck* corner = LastCheck(r, "rtc.corner");
        ASSERT_TRUE(mean && corner);
        EXPECT_EQ(Fixed(mean->limit.value, 2), After(rtc, "Rtc = "));
        EXPECT_EQ(Fixed(mean->result.value, 2), After(rtc, "Tại tâm móng : "));
        EXPECT_EQ(Fixed(corner->result.value, 2), After(rtc, "Tại góc móng : "));
        EXPECT_EQ(Fixed(std::min(mean->ratio, corner->ratio), 2), After(rtc, "Hệ số an toàn : "));
        EXPECT_EQ(corner->limit.value, 1.2 * mean->limit.value);
        EXPECT_EQ(mean->holds, mean->result.value < mean->limit.value);

        const std::string cln = run.Report(".CLN");
        const RecordCheck* puMean = LastCheck(r, "pu.mean");
        ASSERT_TRUE(puMean);
        EXPECT_EQ(Fixed(puMean->result.value, 2), After(cln, "Tại tâm móng : "));
        EXPECT_EQ(Fixed(puMean->values[5].value, 2), After(cln, "Pu = "));
        EXPECT_EQ(puMean->values[5].name, "Pu");

        // The settlement table, row by row as .LUN prints it.
        const std::string lun = run.Report(".LUN");
        const RecordCheck* settlement = LastCheck(r, "settlement");
        ASSERT_TRUE(settlement);
        EXPECT_EQ(Fixed(settlement->result.value, 2) + " cm", After(lun, "Độ lún tổng cộng của móng đơn = "));
        EXPECT_TRUE(settlement->holds);
        const RecordTable* points = Table(r, "settlement.points");
        const RecordTable* layers = Table(r, "settlement.layers");
        ASSERT_TRUE(points && layers);
        ASSERT_EQ(points->rows.size(), layers->rows.size() + 1);
        std::size_t p = 0;
        std::size_t l = 0;
        for (const std::string& line : SplitLines(lun)) {
            const auto w = Words(line);
            if (w.size() == 4 && w[0] == std::to_string(p + 1) && p < points->rows.size()) {
                const auto& row = points->rows[p++];
                EXPECT_EQ(w, (std::vector<std::string>{Fixed(row[0], 0), Fixed(row[1], 3), Fixed(row[2], 3),
                                                       Fixed(row[3], 3)}));
            } else if (w.size() == 5 && w[0] == std::to_string(l + 1) && l < layers->rows.size()) {
                const auto& row = layers->rows[l++];
                EXPECT_EQ(w, (std::vector<std::string>{Fixed(row[0], 0), Fixed(row[1], 3), Fixed(row[2], 3),
                                                       Fixed(row[3], 3), Fixed(row[4], 5)}));
            }
        }
        EXPECT_EQ(p, points->rows.size());
        EXPECT_EQ(l, layers->rows.size());

        // A design records each pass that changed the sizes, the last
        // being the final base.
        if (design) {
            ASSERT_FALSE(r.passes.empty());
            for (std::size_t i = 1; i < r.passes.size(); ++i) {
                const RecordPass& a = r.passes[i - 1];
                const RecordPass& b = r.passes[i];
                EXPECT_TRUE(a.BXM != b.BXM || a.AYM != b.AYM || a.HZM != b.HZM) << i;
            }
            EXPECT_EQ(r.passes.back().BXM, run.problem.work.BXM);
            EXPECT_EQ(r.passes.back().AYM, run.problem.work.AYM);
        } else {
            EXPECT_TRUE(r.passes.empty());
        }
    }
}

// The footing height, reinforcement and overturning: every number of .CLM
// from its section 2 on (the sizes of section 4 aside) is a recorded one,
// line by line, and the checks come in the order of the run.
TEST(CalculationRecord, FootingStrengthIsTheClmNumbersInRunOrder) {
    for (const std::string name :
         {"check_rect_ok", "check_edge_lifted", "design_circular_4layers", "design_ecc_right", "design_cm_kg"}) {
        SCOPED_TRACE(name);
        RecordedRun run;
        RunExample(run, name);
        ASSERT_TRUE(run.ranToEnd);
        const CalculationRecord& r = run.record;

        // Each pass of the footing height records its edge pressures and
        // five checks; the overturning comes last, once.
        std::vector<std::string> ids;
        for (const RecordCheck& c : r.checks) {
            if (c.id.rfind("rtc.", 0) != 0 && c.id.rfind("pu.", 0) != 0 && c.id != "settlement") {
                ids.push_back(c.id);
            }
        }
        const std::vector<std::string> height = {"shear.x", "compression.x", "shear.y", "compression.y", "punching"};
        ASSERT_GE(ids.size(), height.size() + 2);
        ASSERT_EQ((ids.size() - 2) % height.size(), 0u);
        const std::size_t heightPasses = (ids.size() - 2) / height.size();
        for (std::size_t i = 0; i + 2 < ids.size(); ++i) {
            EXPECT_EQ(ids[i], height[i % height.size()]) << i;
        }
        EXPECT_EQ(ids[ids.size() - 2], "overturning.x");
        EXPECT_EQ(ids.back(), "overturning.y");
        EXPECT_EQ(r.checks.back().id, "overturning.y");
        // The height is checked after the settlement, before the bearing
        // checks that depend on it.
        std::vector<std::string> all;
        for (const RecordCheck& c : r.checks) {
            all.push_back(c.id);
        }
        const auto afterSettlement = std::find(all.begin(), all.end(), "settlement") - all.begin();
        ASSERT_LT(afterSettlement + 6, static_cast<long>(all.size()));
        EXPECT_EQ(std::vector<std::string>(all.begin() + afterSettlement + 1, all.begin() + afterSettlement + 6),
                  height);
        EXPECT_EQ(all[afterSettlement + 6], "rtc.mean");
        std::size_t edgeTables = 0;
        for (const RecordTable& t : r.tables) {
            edgeTables += t.id == "footing.edgePressures" ? 1 : 0;
        }
        EXPECT_EQ(edgeTables, heightPasses);
        // A check problem checks the height twice, around the bearing checks.
        if (run.problem.options.problemKind != ProblemKind::Design) {
            EXPECT_EQ(heightPasses, 2u);
        }

        std::vector<double> recorded;
        const RecordTable* edges = Table(r, "footing.edgePressures");
        const RecordTable* steel = Table(r, "reinforcement");
        ASSERT_TRUE(edges && steel);
        ASSERT_EQ(edges->rows.size(), 1u);
        ASSERT_EQ(steel->rows.size(), 2u);
        recorded.insert(recorded.end(), edges->rows[0].begin(), edges->rows[0].end());
        for (const char* id : {"shear.x", "shear.y"}) {
            const RecordCheck* shear = LastCheck(r, id);
            const RecordCheck* compression = LastCheck(r, std::string("compression.") + (id + 6));
            ASSERT_TRUE(shear && compression);
            EXPECT_EQ(shear->result.value, compression->result.value);
            recorded.insert(recorded.end(), {shear->result.value, shear->limit.value, compression->limit.value});
        }
        const RecordCheck* punching = LastCheck(r, "punching");
        ASSERT_TRUE(punching);
        ASSERT_EQ(punching->values.size(), 8u);
        recorded.insert(recorded.end(), {punching->values[1].value, punching->values[5].value,
                                         punching->values[6].value, punching->values[7].value,
                                         punching->result.value, punching->limit.value});
        recorded.insert(recorded.end(), {steel->rows[0][0], steel->rows[1][0], steel->rows[0][3], steel->rows[1][3]});
        for (const char* id : {"overturning.x", "overturning.y"}) {
            const RecordCheck* c = LastCheck(r, id);
            ASSERT_TRUE(c);
            recorded.insert(recorded.end(), {c->result.value, c->limit.value});
        }
        EXPECT_EQ(steel->rows[0][3], run.problem.results.AsX);
        EXPECT_EQ(steel->rows[1][3], run.problem.results.AsY);

        std::vector<std::string> printed;
        bool inChecks = false;
        for (const std::string& line : SplitLines(run.Report(".CLM"))) {
            if (line.rfind("2.", 0) == 0 || line.rfind("5.", 0) == 0) {
                inChecks = true;
            } else if (line.rfind("4.", 0) == 0) {
                inChecks = false;
            }
            const auto colon = line.find(':');
            if (inChecks && colon != std::string::npos) {
                std::string value = Trim(line.substr(colon + 1));
                if (value.size() > 4 && value.compare(value.size() - 4, 4, " cm2") == 0) {
                    value.resize(value.size() - 4);
                }
                printed.push_back(value);
            }
        }
        std::vector<std::string> expected;
        for (const double v : recorded) {
            expected.push_back(Fixed(v, 2));
        }
        EXPECT_EQ(printed, expected);

        for (const RecordCheck& c : r.checks) {
            SCOPED_TRACE(c.id);
            const bool strict = c.id.rfind("overturning.", 0) == 0;
            if (c.id.rfind("rtc.", 0) == 0 || c.id.rfind("pu.", 0) == 0 || c.id == "settlement") {
                continue;
            }
            EXPECT_EQ(c.comparison, strict ? "<" : "<=");
            EXPECT_EQ(c.holds, strict ? c.result.value < c.limit.value : c.result.value <= c.limit.value);
            EXPECT_FALSE(c.formula.empty());
            EXPECT_FALSE(c.result.unit.empty());
            EXPECT_EQ(c.result.unit, c.limit.unit);
        }
    }
}

// A plain footing's height is sized, not checked: no punching check and no
// steel, but the shear and the overturning are recorded as for any footing.
TEST(CalculationRecord, APlainFootingRecordsNoPunchingAndNoSteel) {
    RecordedRun run;
    RunExample(run, "check_rect_ok");
    run.problem.options.constructionForm = ConstructionForm::Plain050;
    ScriptedUserInterface ui;
    CalculationRecord record;
    ASSERT_TRUE(RunCalculation(run.problem, ui, &record));
    std::vector<std::string> ids;
    for (const RecordCheck& c : record.checks) {
        if (c.id.rfind("shear.", 0) == 0 || c.id.rfind("compression.", 0) == 0 || c.id == "punching" ||
            c.id.rfind("overturning.", 0) == 0) {
            ids.push_back(c.id);
        }
    }
    const std::vector<std::string> pass = {"shear.x", "compression.x", "shear.y", "compression.y"};
    std::vector<std::string> expected = pass;
    expected.insert(expected.end(), pass.begin(), pass.end());
    expected.insert(expected.end(), {"overturning.x", "overturning.y"});
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(Table(record, "reinforcement"), nullptr);
    ASSERT_NE(Table(record, "footing.edgePressures"), nullptr);
    const std::string clm = run.Report(".CLM");
    const RecordCheck* over = LastCheck(record, "overturning.y");
    ASSERT_TRUE(over);
    EXPECT_EQ(Fixed(over->limit.value, 2), AfterLast(clm, "Khả năng chống lật : "));
}

// A run that stops records where and why, after what it computed before.
TEST(CalculationRecord, AStoppedRunRecordsWhereAndWhy) {
    RecordedRun run;
    RunExample(run, "check_stop_bearing");
    ASSERT_FALSE(run.ranToEnd);
    ASSERT_TRUE(run.record.stop.has_value());
    EXPECT_EQ(run.record.stop->step, "Kiểm tra kích thước đáy móng");
    EXPECT_EQ(run.record.stop->notice, "Không đảm bảo khả năng chịu lực của đất");
    ASSERT_EQ(run.notices.size(), 1u);
    EXPECT_EQ(run.record.stop->notice, run.notices[0]);
    ASSERT_EQ(run.record.checks.size(), 4u);
    EXPECT_FALSE(run.record.checks[2].holds && run.record.checks[3].holds);
    EXPECT_TRUE(run.record.tables.empty());

    // Input the validation refuses stops at its first step, before any check.
    RecordedRun invalid;
    RunExample(invalid, "check_rect_ok");
    ScriptedUserInterface ui;
    invalid.problem.params.allowableSettlement = "x";
    CalculationRecord record;
    EXPECT_FALSE(RunCalculation(invalid.problem, ui, &record));
    ASSERT_TRUE(record.stop.has_value());
    EXPECT_EQ(record.stop->step, "Kiểm tra số liệu");
    EXPECT_EQ(record.stop->notice, kInvalidInputNotice);
    EXPECT_TRUE(record.checks.empty());
}

// Every value the record gives decimals to is printed so by the reports: for
// each shipped example, the last check and table of each id (the ones whose
// report is kept) against the example's expected reports. The sizes and the
// depth stand in the size block of every report (and in section 4 of .CLM),
// so they are looked for in all of them; every other number in the report
// of its check.
TEST(CalculationRecord, EveryValueWithDecimalsIsPrintedSoByItsReport) {
    const std::vector<std::string> names = ExampleNames();
    ASSERT_GE(names.size(), 10u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string from = std::string(FUNDO_EXAMPLES_DIR) + "/" + name + "/" + name;
        RecordedRun run;
        run.name = name;
        const std::string data = run.scratch.File(name + ".FDO");
        WriteFileAtomically(data, ReadWholeFile(from + ".FDO"));
        ScriptedUserInterface ui;
        std::ostringstream err;
        // Answered as the example's reports were made (no answers: the proposed values).
        const std::string answers = from + ".answers";
        ASSERT_TRUE(LoadAnswers(FileExists(answers) ? answers : "", ui, err)) << err.str();
        if (!LoadProblem(data, run.problem, ui, err)) {
            continue;  // an example of a data file the reader refuses: no run
        }
        run.ranToEnd = RunCalculation(run.problem, ui, &run.record);
        const CalculationRecord& r = run.record;

        std::map<std::string, std::string> reports;
        std::string all;
        for (const char* ext : {".RTC", ".CLN", ".LUN", ".CLM"}) {
            if (FileExists(from + ext)) {
                reports[ext] = ReadWholeFile(from + ext);
                all += reports[ext] + "\n";
            }
        }
        std::size_t looked = 0;
        auto expectPrinted = [&](const std::string& id, const RecordValue& v, double value, int decimals) {
            if (decimals < 0) {
                return;
            }
            ++looked;
            const bool size = v.name == "BXM" || v.name == "AYM" || v.name == "HZM" || v.name == "H";
            const std::string text = FormatFixed(value, 0, decimals);
            const auto report = reports.find(ReportOf(id));
            ASSERT_NE(report, reports.end()) << id;
            EXPECT_TRUE(PrintedNumber(size ? all : report->second, text))
                << id << " " << v.name << " = " << text << " (" << decimals << " decimals) not in "
                << (size ? "any report" : report->first);
        };

        std::map<std::string, const RecordCheck*> lastChecks;
        for (const RecordCheck& c : r.checks) {
            lastChecks[c.id] = &c;
        }
        for (const auto& [id, c] : lastChecks) {
            SCOPED_TRACE(id);
            // Every check's result is a number of its report.
            EXPECT_GE(c->result.decimals, 0);
            for (const RecordValue& v : c->values) {
                expectPrinted(id, v, v.value, v.decimals);
            }
            expectPrinted(id, c->result, c->result.value, c->result.decimals);
            expectPrinted(id, c->limit, c->limit.value, c->limit.decimals);
        }
        std::map<std::string, const RecordTable*> lastTables;
        for (const RecordTable& t : r.tables) {
            lastTables[t.id] = &t;
        }
        for (const auto& [id, t] : lastTables) {
            SCOPED_TRACE(id);
            for (const auto& row : t->rows) {
                ASSERT_EQ(row.size(), t->columns.size());
                for (std::size_t k = 0; k < row.size(); ++k) {
                    expectPrinted(id, t->columns[k], row[k], t->columns[k].decimals);
                }
            }
        }
        if (!r.checks.empty()) {
            EXPECT_GE(looked, 10u);
        }
    }
}

// Which values carry decimals, where the reports decide it case by case: a
// limit the report does not print, a lifted edge the shear takes as 0, Rk
// that only the punching prints.
TEST(CalculationRecord, DecimalsOnlyWhereTheReportPrintsTheNumber) {
    RecordedRun run;
    RunExample(run, "check_edge_lifted");
    ASSERT_TRUE(run.ranToEnd);
    const CalculationRecord& r = run.record;
    struct Case {
        const char* id;
        int limitDecimals;
    } cases[] = {{"rtc.mean", 2}, {"rtc.corner", -1},   {"pu.mean", -1}, {"pu.corner", -1},    {"settlement", -1},
                 {"shear.x", 2},  {"compression.y", 2}, {"punching", 2}, {"overturning.x", 2}, {"overturning.y", 2}};
    for (const Case& c : cases) {
        const RecordCheck* check = LastCheck(r, c.id);
        ASSERT_TRUE(check) << c.id;
        EXPECT_EQ(check->limit.decimals, c.limitDecimals) << c.id;
    }
    // The loads are printed by no report.
    for (const char* id : {"rtc.mean", "punching", "overturning.x"}) {
        EXPECT_EQ(Named(*LastCheck(r, id), "N")->decimals, -1) << id;
    }
    // A lifted edge: .CLM prints its negative pressure, the shear takes 0.
    bool lifted = false;
    for (const char* id : {"shear.x", "shear.y"}) {
        for (const RecordValue& v : LastCheck(r, id)->values) {
            if (v.name.rfind("PX", 0) == 0 || v.name.rfind("PY", 0) == 0) {
                lifted = lifted || v.value == 0.0;
                EXPECT_EQ(v.decimals, v.value == 0.0 ? -1 : 2) << id << " " << v.name;
            }
        }
    }
    EXPECT_TRUE(lifted);
    EXPECT_EQ(Named(*LastCheck(r, "shear.x"), "Rk")->decimals, 2);

    RecordedRun plain;
    RunChanged(plain, [](Problem& p) { p.options.constructionForm = ConstructionForm::Plain050; });
    ASSERT_TRUE(plain.ranToEnd);
    EXPECT_EQ(Named(*LastCheck(plain.record, "shear.x"), "Rk")->decimals, -1);
}

// The height raised by the shear loops: each raise is a pass of its step, in
// the order of the loops (the 0.2 minimum first, X before Y, shear before
// compression), each 5 % above the one before, the last being the height
// .CLM prints. The X shear keeps the height X left, which .CLM does not
// print once Y has raised it.
TEST(CalculationRecord, HeightRaisesArePassesInOrder) {
    const std::string minimum = "Chiều cao móng nhỏ hơn 0.2: lấy chiều cao móng 0.2";
    const std::string xShear = "Lực cắt theo phương ngang vượt khả năng chịu cắt: tăng chiều cao móng 5%";
    const std::string xCompression =
        "Lực cắt theo phương ngang vượt khả năng chịu ứng suất nén chính: tăng chiều cao móng 5%";
    const std::string yShear = "Lực cắt theo phương dọc vượt khả năng chịu cắt: tăng chiều cao móng 5%";
    const std::string yCompression =
        "Lực cắt theo phương dọc vượt khả năng chịu ứng suất nén chính: tăng chiều cao móng 5%";
    struct Case {
        const char* HZM;
        const char* Rn;
        std::vector<std::string> reasons;  // consecutive repeats counted once
    } cases[] = {
        {"0.1", "1150", {minimum, xShear, yShear}},
        {"0.19", "1150", {minimum, xShear, yShear}},
        {"0.2", "1150", {xShear, yShear}},  // on the minimum: not raised to it
        {"0.2", "150", {xShear, xCompression, yCompression}},
        {"0.5", "1150", {}},  // high enough: no pass
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.HZM) + " Rn " + c.Rn);
        RecordedRun run;
        RunChanged(run, [&](Problem& p) {
            p.footing.HZM = c.HZM;
            p.params.Rn = c.Rn;
        });
        ASSERT_TRUE(run.ranToEnd);
        const auto& passes = run.record.passes;
        std::vector<std::string> reasons;
        for (std::size_t i = 0; i < passes.size(); ++i) {
            const RecordPass& pass = passes[i];
            EXPECT_EQ(pass.step, "Chiều cao móng");
            EXPECT_EQ(pass.BXM, run.problem.work.BXM);
            EXPECT_EQ(pass.AYM, run.problem.work.AYM);
            if (pass.reason == minimum) {
                EXPECT_EQ(pass.HZM, 0.2);
            } else {
                const double before = i > 0 ? passes[i - 1].HZM : *ParseNumber(c.HZM);
                EXPECT_EQ(pass.HZM, before * 1.05) << i;
            }
            if (reasons.empty() || reasons.back() != pass.reason) {
                reasons.push_back(pass.reason);
            }
        }
        EXPECT_EQ(reasons, c.reasons);
        const std::string clm = run.Report(".CLM");
        if (!passes.empty()) {
            EXPECT_EQ(passes.back().HZM, run.problem.work.HZM);
            EXPECT_EQ(Fixed(passes.back().HZM, 2), After(clm, "   Chiều cao              : "));
        }
        // The X shear's height is printed by .CLM only when Y left it as it was.
        const RecordValue* xHeight = Named(*LastCheck(run.record, "shear.x"), "HZM");
        const bool yRaised = std::find(reasons.begin(), reasons.end(), yShear) != reasons.end() ||
                             std::find(reasons.begin(), reasons.end(), yCompression) != reasons.end();
        EXPECT_EQ(Named(*LastCheck(run.record, "shear.y"), "HZM")->decimals, 2);
        EXPECT_EQ(xHeight->decimals, xHeight->value == run.problem.work.HZM ? 2 : -1);
        if (yRaised) {
            const RecordCheck* firstX = nullptr;
            for (const RecordCheck& check : run.record.checks) {
                if (check.id == "shear.x") {
                    firstX = &check;
                    break;
                }
            }
            ASSERT_TRUE(firstX);
            EXPECT_LT(Named(*firstX, "HZM")->value, run.problem.work.HZM);
            EXPECT_EQ(Named(*firstX, "HZM")->decimals, -1);
        }
    }
}

// The other steps that set the height: the punching sizing of a design, the
// plain-concrete rule, and a height chosen in step mode.
TEST(CalculationRecord, HeightSettingStepsArePasses) {
    const std::string punching =
        "Chiều cao móng từ điều kiện chống chọc thủng: lực gây chọc thủng bằng khả năng chống chọc thủng, thêm 1%";
    for (const std::string name : {"design_rect_basic", "design_step_default", "design_ecc_right"}) {
        SCOPED_TRACE(name);
        RecordedRun run;
        RunExample(run, name);
        ASSERT_TRUE(run.ranToEnd);
        const auto& passes = run.record.passes;
        const auto sized =
            std::find_if(passes.begin(), passes.end(), [&](const RecordPass& pass) { return pass.reason == punching; });
        ASSERT_NE(sized, passes.end());
        ASSERT_NE(sized, passes.begin());
        // Sized from the 0.2 minimum, the base unchanged.
        EXPECT_EQ((sized - 1)->HZM, 0.2);
        EXPECT_GT(sized->HZM, 0.2);
        EXPECT_EQ(sized->BXM, (sized - 1)->BXM);
        EXPECT_EQ(sized->step, "Chiều cao móng");
        // Every pass changed a size, and the last is the final footing.
        for (std::size_t i = 1; i < passes.size(); ++i) {
            const RecordPass& a = passes[i - 1];
            const RecordPass& b = passes[i];
            EXPECT_TRUE(a.BXM != b.BXM || a.AYM != b.AYM || a.HZM != b.HZM) << i;
        }
        EXPECT_EQ(passes.back().HZM, run.problem.work.HZM);
        if (name == "design_step_default") {
            // The proposed height is written with 3 decimals: taking it changes the height.
            EXPECT_EQ(passes.back().reason, "Chiều cao móng do người dùng chọn");
            EXPECT_EQ(passes.back().HZM, 0.297);
        }
    }

    // The plain-concrete rule replaces whatever height the loops found.
    RecordedRun plain;
    RunChanged(plain, [](Problem& p) {
        p.options.constructionForm = ConstructionForm::Plain050;
        p.footing.HZM = "0.1";
    });
    ASSERT_TRUE(plain.ranToEnd);
    const auto& passes = plain.record.passes;
    ASSERT_GE(passes.size(), 3u);
    EXPECT_EQ(passes.back().reason,
              "Móng không cốt thép: chiều cao móng bằng công xôn lớn nhất (BXM − bx)/2, (AYM − ay)/2 chia cho 0.5");
    EXPECT_EQ(passes.back().HZM, (3.2 - 0.4) / 2.0 / 0.5);
    EXPECT_EQ(passes.back().HZM, plain.problem.work.HZM);
    EXPECT_EQ("2.8", After(plain.Report(".CLM"), "Chiều cao móng : "));
    // Calculated a second time, the rule gives the height it had: no pass.
    EXPECT_EQ(std::count_if(passes.begin(), passes.end(),
                            [&](const RecordPass& p) { return p.reason == passes.back().reason; }),
              1);
}

TEST(CalculationRecord, JsonNumbersAndStrings) {
    EXPECT_EQ(JsonNumberOrNull(std::numeric_limits<double>::quiet_NaN()), "null");
    EXPECT_EQ(JsonNumberOrNull(std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(JsonNumberOrNull(-std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(JsonNumberOrNull(8.0), "8");
    EXPECT_EQ(JsonNumberOrNull(0.1), "0.1");
    EXPECT_EQ(std::stod(JsonNumberOrNull(1.0 / 3.0)), 1.0 / 3.0);
    EXPECT_EQ(JsonQuoted("σtb \"a\\b\"\n\t\x01"), "\"σtb \\\"a\\\\b\\\"\\n\\t\\u0001\"");

    CalculationRecord r;
    r.checks.push_back({"x", "bước", "tên", "", {{"v", std::nan(""), ""}}, {"S", 1.0, "cm", 2}, {"[S]", 8.0, "cm"},
                        "<=", std::numeric_limits<double>::infinity(), true});
    r.tables.push_back({"t", "bảng", {{"STT", 0, "", 0}, {"Độ lún", 0, "Mét", 5}, {"Ra", 0, "Tấn/Mét²"}}, {{1, 0.5, 2}}});
    const std::string json = RecordJson(r);
    // Decimals: a number where a report prints the value, else null.
    EXPECT_NE(json.find("\"result\": {\"name\": \"S\", \"value\": 1, \"unit\": \"cm\", \"decimals\": 2},"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"limit\": {\"name\": \"[S]\", \"value\": 8, \"unit\": \"cm\", \"decimals\": null},"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("{\"name\": \"STT\", \"unit\": \"\", \"decimals\": 0},"), std::string::npos) << json;
    EXPECT_NE(json.find("{\"name\": \"Độ lún\", \"unit\": \"Mét\", \"decimals\": 5},"), std::string::npos) << json;
    EXPECT_NE(json.find("{\"name\": \"Ra\", \"unit\": \"Tấn/Mét²\", \"decimals\": null}\n"), std::string::npos)
        << json;
    EXPECT_NE(json.find("{\"name\": \"v\", \"value\": null, \"unit\": \"\", \"decimals\": null}"), std::string::npos)
        << json;
    EXPECT_NE(json.find("\"ratio\": null,"), std::string::npos) << json;
    EXPECT_NE(json.find("\"stop\": null"), std::string::npos) << json;
}

#ifndef _WIN32
// The JSON of an example reads back as JSON, keeps the keys it always had
// and holds the record with the documented keys.
TEST(CalculationRecord, FundoCalcJsonIsValidAndKeyedAsDocumented) {
    if (std::system("python3 -c '' >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no python3";
    }
    for (const std::string name : {"design_circular_4layers", "check_stop_bearing"}) {
        SCOPED_TRACE(name);
        fundo::testing::ScratchDir s;
        const std::string data = s.File(name + ".FDO");
        WriteFileAtomically(data, ReadWholeFile(std::string(FUNDO_EXAMPLES_DIR) + "/" + name + "/" + name + ".FDO"));
        std::ostringstream out;
        std::ostringstream err;
        RunCalcTool({"--json", data}, out, err);
        WriteFileAtomically(s.File("out.json"), out.str());
        EXPECT_EQ(std::system(("python3 -m json.tool '" + s.File("out.json") + "' >/dev/null").c_str()), 0) << out.str();
        const std::string checker = R"(
import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))
def keys(o, want, what):
    if set(o) != set(want):
        sys.exit(what + ": " + repr(sorted(o)))
keys(d, ["ranToEnd", "BXM", "AYM", "HZM", "AsX", "AsY", "settlementCm", "reports", "record", "currentCode"], "top")
r = d["record"]
keys(r, ["schema", "checks", "passes", "tables", "stop"], "record")
assert r["schema"] == 1
for c in r["checks"]:
    keys(c, ["id", "step", "name", "formula", "values", "result", "limit", "comparison", "ratio", "holds"], "check")
    for v in c["values"] + [c["result"], c["limit"]]:
        keys(v, ["name", "value", "unit", "decimals"], "value")
        assert v["value"] is None or isinstance(v["value"], (int, float))
        assert v["decimals"] is None or (isinstance(v["decimals"], int) and v["decimals"] >= 0)
    assert c["comparison"] in ("<", "<=") and isinstance(c["holds"], bool)
for p in r["passes"]:
    keys(p, ["step", "reason", "BXM", "AYM", "HZM"], "pass")
for t in r["tables"]:
    keys(t, ["id", "name", "columns", "rows"], "table")
    for col in t["columns"]:
        keys(col, ["name", "unit", "decimals"], "column")
        assert col["decimals"] is None or (isinstance(col["decimals"], int) and col["decimals"] >= 0)
    for row in t["rows"]:
        assert len(row) == len(t["columns"])
if r["stop"] is not None:
    keys(r["stop"], ["step", "notice"], "stop")
    assert not d["ranToEnd"]
assert "Ứng suất tại tâm móng so với Rtc" in [c["name"] for c in r["checks"]]
if d["ranToEnd"]:
    assert {"shear.x", "compression.y", "punching", "overturning.x", "overturning.y"} <= {c["id"] for c in r["checks"]}
    assert {"footing.edgePressures", "reinforcement"} <= {t["id"] for t in r["tables"]}
cc = d["currentCode"]
keys(cc, ["inputs", "defaults", "allowableSettlementCm", "inputMarks", "checks", "tables", "notes"], "currentCode")
assert set(cc["inputMarks"]) <= set(cc["inputs"]) and cc["inputMarks"]["ktc"] == "[one source]"
assert set(cc["defaults"]) <= set(cc["inputs"])
for c in cc["checks"]:
    keys(c, ["id", "step", "name", "formula", "values", "result", "limit", "comparison", "ratio", "holds",
             "utilization", "clause", "mark", "clauseMark", "marks", "reading", "difference", "classic"], "code check")
    assert c["id"].startswith("code.") and c["comparison"] in ("<", "<=", ">=")
    assert c["mark"] in ("[confirmed]", "[one source]", "[unconfirmed]") and c["clause"]
    for v in c["values"] + [c["result"], c["limit"]]:
        keys(v, ["name", "value", "unit", "decimals"], "code value")
    if c["classic"] is not None:
        keys(c["classic"], ["id", "result", "limit", "ratio", "holds"], "classic")
for t in cc["tables"]:
    for row in t["rows"]:
        assert len(row) == len(t["columns"])
)";
        WriteFileAtomically(s.File("check.py"), checker);
        EXPECT_EQ(std::system(("python3 '" + s.File("check.py") + "' '" + s.File("out.json") + "'").c_str()), 0)
            << out.str();
    }
}
#endif
