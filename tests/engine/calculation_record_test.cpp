// The calculation record against the reports of the same run, the stop of
// a run that ends early, and the JSON fundo-calc prints from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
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

TEST(CalculationRecord, JsonNumbersAndStrings) {
    EXPECT_EQ(JsonNumberOrNull(std::numeric_limits<double>::quiet_NaN()), "null");
    EXPECT_EQ(JsonNumberOrNull(std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(JsonNumberOrNull(-std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(JsonNumberOrNull(8.0), "8");
    EXPECT_EQ(JsonNumberOrNull(0.1), "0.1");
    EXPECT_EQ(std::stod(JsonNumberOrNull(1.0 / 3.0)), 1.0 / 3.0);
    EXPECT_EQ(JsonQuoted("σtb \"a\\b\"\n\t\x01"), "\"σtb \\\"a\\\\b\\\"\\n\\t\\u0001\"");

    CalculationRecord r;
    r.checks.push_back({"x", "bước", "tên", "", {{"v", std::nan(""), ""}}, {"S", 1.0, "cm"}, {"[S]", 8.0, "cm"},
                        "<=", std::numeric_limits<double>::infinity(), true});
    const std::string json = RecordJson(r);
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
keys(d, ["ranToEnd", "BXM", "AYM", "HZM", "AsX", "AsY", "settlementCm", "reports", "record"], "top")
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
)";
        WriteFileAtomically(s.File("check.py"), checker);
        EXPECT_EQ(std::system(("python3 '" + s.File("check.py") + "' '" + s.File("out.json") + "'").c_str()), 0)
            << out.str();
    }
}
#endif
