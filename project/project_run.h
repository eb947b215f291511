// A project's run: every column and combination through the described
// calculation, each type sized as the envelope of its members' designs and
// checked with those sizes against every combination.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/calculation_record.h"
#include "model/problem.h"
#include "project/project.h"

namespace fundo {

struct FootingSizes {
    double BXM = 0, AYM = 0, HZM = 0;
};

// One calculation of a project, kept whole.
struct SingleCalculation {
    Problem problem;  // after the run: working values and results
    bool ranToEnd = false;
    CalculationRecord record;
    std::vector<std::pair<std::string, std::string>> reports;  // path, content
    std::vector<std::string> notices;
};

// The template of the project as a problem; ProjectError when it is not a
// data file the reader takes.
Problem TemplateProblem(const Project& project);

// The problem of one calculation: the template with the column's section
// and the combination's loads; in design mode, or, with `sizes`, in check
// mode with those sizes.
Problem CalculationProblem(const Problem& base, const ProjectColumn& column, const Combination& combination,
                           const std::optional<FootingSizes>& sizes);

// Runs that problem alone, in memory, answering as fundo-calc does.
// Without `reports` none is built (`reports` stays empty); the problem,
// the record and the notices are the same.
SingleCalculation RunSingle(Problem problem, bool reports = true);

// A size rounded up to the step (a size on a multiple of it stays).
double RoundUpToStep(double value, double step);

// For one check id, the column and combination where it is tightest.
struct GoverningCheck {
    std::string id, name;
    std::string column, combination;
    double ratio = 0;
    bool holds = false;  // at every column and combination
};

// For one check id of the current codes ("code.…"), the column and
// combination where it is tightest: a failing one before any that holds,
// then the largest utilisation (demand / capacity), the first on a tie; a
// utilisation that is not a number (p_min ≥ 0) governs only by failing.
struct GoverningCodeCheck {
    std::string id, name, clause;
    std::string classicId;  // the classic check it stands beside, empty when none
    std::string column, combination;
    double utilization = 0;
    bool holds = false;  // at every column and combination where it was made
};

// Whether a current-code check (utilisation, verdict) governs over another.
bool CodeCheckGoverns(double utilization, bool holds, double than, bool thanHolds);

struct TypeResult {
    std::string name;
    std::vector<std::string> columns;
    bool sized = false;  // some design ran to its end
    FootingSizes sizes;
    double depth = 0;         // the foundation depth of the check runs
    double AsX = 0, AsY = 0;  // cm², the largest of the designs and checks
    std::vector<std::string> barsBXM, barsAYM;
    std::vector<GoverningCheck> checks;  // in the order of the calculation record
    // The loads the type's data file carries: the first check that stopped,
    // else the smallest ratio of all checks.
    std::string governingColumn, governingCombination;
    Section governingSection;
    Loads governingLoads;
    std::vector<std::string> failures;  // "Cột C1, tổ hợp TH2 (thiết kế): notice"
    bool holds = false;
    std::size_t designRuns = 0, checkRuns = 0;
    // The current codes (the template's inputs) on every check run that got
    // past its validation, beside the classic checks; they do not decide
    // `holds`, which stays the classic method's.
    std::vector<GoverningCodeCheck> codeChecks;  // in the order they first appear
    std::string codeGoverningId, codeGoverningColumn, codeGoverningCombination;  // of all code checks
    bool codeHolds = false;  // some check run reached the codes and every code check holds
    std::size_t codeRuns = 0;
};

struct ProjectRunOptions {
    unsigned threads = 0;  // 0: one per core
    const std::atomic<bool>* cancel = nullptr;
    // (calculations done, calculations in all), from the worker threads, one call at a time.
    std::function<void(std::size_t, std::size_t)> progress;
};

struct ProjectResult {
    bool cancelled = false;
    // What stopped the run before any calculation (the template, the
    // grouping); the types are then empty.
    std::vector<std::string> problems;
    // Rows skipped (combinations that cannot be built) while running.
    std::vector<std::string> warnings;
    std::vector<TypeResult> types;
    std::size_t calculations = 0;
};

// Groups a copy of the project (GroupColumns), then designs and checks every type.
ProjectResult RunProject(const Project& project, const ProjectRunOptions& options = {});

// A type as an ordinary data file: the template in check mode with the
// type's sizes and its governing column's section and loads, the project's
// title information with the type's mark, and the type's drawing choices
// as the bar chooser's stored choices.
Problem TypeProblem(const Project& project, const TypeResult& type);

// A type's drawing choices as the stored choices the bar chooser shows after
// calculating `typeProblem` (TypeProblem without them): the bars by hand
// each way, or else the default rows of the lists, and the notes as the
// drawing's memo. None when the choices hold neither bars by hand nor notes,
// or when the calculation gives no bars to choose.
std::optional<StoredDrawingChoices> TypeDrawingChoices(const Problem& typeProblem, const TypeChoices& choices);

}  // namespace fundo

namespace fundo {

struct FootingSchedule;  // project/project_schedule.h

// The result as fundo-calc --project prints it: a text for people, or
// JSON (docs/project-file.md); sizes in `units`' length unit. With a
// schedule, the text ends with it and the JSON holds it as "schedule".
std::string ProjectResultText(const ProjectResult& result, const UnitSystem& units,
                              const FootingSchedule* schedule = nullptr);
std::string ProjectResultJson(const ProjectResult& result, const UnitSystem& units,
                              const FootingSchedule* schedule = nullptr);

}  // namespace fundo
