// The calculation record: what a run computed, as it computed it. Every
// check with its formula, the values put into it, its result, its limit and
// its verdict; the tables the reports print; the sizes of each pass that
// changed them; where and why a run stopped. The steps fill it while they
// compute, so anything shown from it (the JSON of fundo-calc, a dossier)
// holds the numbers the reports print and nothing is computed twice.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace fundo {

struct UnitSystem;

inline constexpr int kCalculationRecordSchema = 1;

// A value put into a formula, or one a check yields.
struct RecordValue {
    std::string name;
    double value = 0.0;
    std::string unit;  // empty for a pure number
    // How many decimals the reports print the value with; -1 when no report
    // prints it (a dossier then picks its own). A value is given decimals
    // only where a report prints this very number, in this unit.
    int decimals = -1;
};

struct RecordCheck {
    std::string id;       // short and stable: "rtc.mean", "settlement", ...
    std::string step;     // the step of the run that made the check
    std::string name;     // as the reports word it
    std::string formula;  // readable, e.g. "σtb = N/(BXM·AYM) + γtb·H"
    std::vector<RecordValue> values;
    RecordValue result;
    RecordValue limit;
    // How the result must stand to the limit for the check to hold: "<" or "<=".
    std::string comparison;
    double ratio = 0.0;  // limit / result, the reports' safety factor where they print one
    bool holds = false;
};

// A table of numbers, one row per line of the report that prints it.
struct RecordTable {
    std::string id;
    std::string name;
    // Names, units and the decimals of the column's cells; the values are unused.
    std::vector<RecordValue> columns;
    std::vector<std::vector<double>> rows;
};

// The sizes after a pass of a step that changed them.
struct RecordPass {
    std::string step;
    std::string reason;
    double BXM = 0.0, AYM = 0.0, HZM = 0.0;
};

struct RecordStop {
    std::string step;    // where: the step the run was in
    std::string notice;  // why: the notice the user was shown
};

struct CalculationRecord {
    std::vector<RecordCheck> checks;
    std::vector<RecordPass> passes;
    std::vector<RecordTable> tables;
    std::optional<RecordStop> stop;
    std::string step;  // the step being run, for the stop

    // Records the stop once: the first notice that ended the run.
    void Stop(std::string notice);
    // Adds a pass when the sizes differ from the last recorded ones.
    void Pass(std::string stepName, std::string reason, double bxm, double aym, double hzm);
};

// Unit texts of the problem's units.
std::string LengthUnitText(const UnitSystem& units);
std::string ForceUnitText(const UnitSystem& units);
std::string StressUnitText(const UnitSystem& units);  // force per length squared

// A JSON string literal: quotes, backslashes and control characters escaped,
// UTF-8 kept as it is.
std::string JsonQuoted(const std::string& s);
// A JSON number with every digit a double needs; null for nan and inf.
std::string JsonNumberOrNull(double v);
// A value as a JSON object: name, value, unit, decimals (null when -1).
std::string RecordValueJson(const RecordValue& v);
// The record as a JSON object, each line after the first indented by `indent` blanks.
std::string RecordJson(const CalculationRecord& record, int indent = 0);

// Lines of a JSON text: each line after the first on its own line,
// `indent` + 2·depth blanks in.
class JsonLines {
public:
    explicit JsonLines(int indent) : indent_(indent) {}
    std::string text;
    void Line(int depth, const std::string& s);

private:
    int indent_;
};
// "," after every item of n but the last.
inline std::string JsonComma(std::size_t i, std::size_t n) { return i + 1 < n ? "," : ""; }

// The members of a check ("id" … "holds") and of a table ("id", "name",
// "columns", "rows"), one a line at `depth`, as the record writes them;
// `more` ends the last with a comma, for members the caller adds.
void RecordCheckMembers(JsonLines& j, int depth, const RecordCheck& c, bool more);
void RecordTableMembers(JsonLines& j, int depth, const RecordTable& t, bool more);

// The classic side of a current-code check: the last classic check of
// `id`, or for "reinforcement.x" and "reinforcement.y" the steel area of
// that row of the classic reinforcement table (no check, no limit). None
// when the classic run has neither.
struct ClassicSide {
    RecordValue result;
    const RecordCheck* check = nullptr;
};
std::optional<ClassicSide> ClassicSideOf(const std::string& id, const CalculationRecord& classic);

}  // namespace fundo
