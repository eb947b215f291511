#include "project/project_run.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <string_view>

#include "engine/calculation.h"
#include "engine/current_codes.h"
#include "engine/footing_strength.h"
#include "engine/report_current_codes.h"
#include "drawing/drawing_parameters.h"
#include "model/data_file.h"
#include "model/numbers.h"
#include "model/scripted_ui.h"
#include "project/parallel.h"

namespace fundo {

namespace {

// The shortest text that reads back as the same double.
std::string LoadText(double v) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// The last of each check id in a record (the one its report prints), in
// the order the ids first appear.
std::vector<const RecordCheck*> LastChecks(const CalculationRecord& record) {
    std::vector<const RecordCheck*> out;
    for (const auto& c : record.checks) {
        auto it = std::find_if(out.begin(), out.end(), [&](const RecordCheck* k) { return k->id == c.id; });
        if (it == out.end()) {
            out.push_back(&c);
        } else {
            *it = &c;
        }
    }
    return out;
}

// A piece of an outcome's text.
struct TextSpan {
    std::size_t at = 0, size = 0;
};

struct CheckOutcome {
    TextSpan id, name;
    double ratio = 0;
    bool holds = false;
};

struct CodeOutcome {
    TextSpan id, name, clause, classicId;
    double utilization = 0;
    bool holds = false;
};

// What the envelope and the governing need of a run. An outcome of every
// calculation lives until the end and is freed by the thread that gathers
// them, so its texts share one buffer: a handful of allocations a run, not
// one per check (frees across threads contend in the allocator).
struct Outcome {
    bool ranToEnd = false;
    std::string stop;
    FootingSizes sizes;
    double depth = 0;
    double AsX = 0, AsY = 0;
    std::vector<CheckOutcome> checks;  // the last of each id
    bool codesRan = false;
    std::vector<CodeOutcome> codeChecks;  // every check of the current codes, in their order
    std::string text;                     // the ids, names and clauses above

    TextSpan Keep(std::string_view s) {
        const TextSpan span{text.size(), s.size()};
        text.append(s);
        return span;
    }
    std::string_view View(TextSpan span) const { return std::string_view(text).substr(span.at, span.size); }
};

// `check`: a check run, whose checks are gathered and which also goes
// through the current codes when it got past its validation; a design's
// outcome needs only its sizes and steel.
Outcome Summarise(const SingleCalculation& run, bool check) {
    Outcome o;
    o.ranToEnd = run.ranToEnd;
    if (run.record.stop) {
        o.stop = run.record.stop->notice;
    }
    o.sizes = {run.problem.work.BXM, run.problem.work.AYM, run.problem.work.HZM};
    o.depth = run.problem.work.depth;
    o.AsX = run.problem.results.AsX;
    o.AsY = run.problem.results.AsY;
    if (!check) {
        return o;
    }
    for (const RecordCheck* c : LastChecks(run.record)) {
        const TextSpan id = o.Keep(c->id);
        o.checks.push_back({id, o.Keep(c->name), c->ratio, c->holds});
    }
    if (CurrentCodesCanRun(run.record)) {
        o.codesRan = true;
        const CurrentCodeRun codes = RunCurrentCodes(run.problem, run.problem.currentCode);
        o.codeChecks.reserve(codes.checks.size());
        for (const CurrentCodeCheck& c : codes.checks) {
            CodeOutcome g;
            g.id = o.Keep(c.check.id);
            g.name = o.Keep(c.check.name);
            g.clause = o.Keep(c.clause);
            g.classicId = o.Keep(c.classicId);
            g.utilization = c.utilization;
            g.holds = c.check.holds;
            o.codeChecks.push_back(g);
        }
    }
    return o;
}

// The project reads no run's reports: a type's are made when it is opened
// or written, by a run of its own.
constexpr bool kNoReports = false;

// One calculation to make: which type, column and combination.
struct Job {
    std::size_t type, column, combination;
};

// The entry of `id` in `list`, or its end. The runs of one type mostly make
// the same checks in the same order: the entry at `hint` is tried first.
template <class List>
auto FindById(List& list, std::size_t hint, std::string_view id) {
    if (hint < list.size() && list[hint].id == id) {
        return list.begin() + static_cast<std::ptrdiff_t>(hint);
    }
    return std::find_if(list.begin(), list.end(), [&](const auto& k) { return k.id == id; });
}

// A smaller ratio governs; a ratio that is not a number never does.
bool Tighter(double ratio, double than) { return !std::isnan(ratio) && (std::isnan(than) || ratio < than); }

}  // namespace

bool CodeCheckGoverns(double utilization, bool holds, double than, bool thanHolds) {
    if (holds != thanHolds) {
        return !holds;
    }
    return !std::isnan(utilization) && (std::isnan(than) || utilization > than);
}

Problem TemplateProblem(const Project& project) {
    Problem p;
    ScriptedUserInterface ui;
    const std::string name = project.templateName.empty() ? std::string("mau.FDO") : project.templateName;
    if (ReadDataText(p, project.templateText, name, ui) != ReadResult::Loaded) {
        throw ProjectError("Tệp mẫu của công trình (" + name + ") không đúng kiểu tệp số liệu");
    }
    // The bars chosen for the template's own footing belong to no type.
    p.drawingChoices.reset();
    return p;
}

Problem CalculationProblem(const Problem& base, const ProjectColumn& column, const Combination& combination,
                           const std::optional<FootingSizes>& sizes) {
    Problem p = base;
    p.options.footingShape = column.section.circular ? FootingShape::CircularColumn : FootingShape::RectangularColumn;
    if (column.section.circular) {
        p.column.DZC = LoadText(column.section.DZC);
    } else {
        p.column.BXC = LoadText(column.section.BXC);
        p.column.AYC = LoadText(column.section.AYC);
    }
    const Loads& l = combination.loads;
    p.loads = {LoadText(l.Nz), LoadText(l.Qx), LoadText(l.Qy), LoadText(l.Mx), LoadText(l.My)};
    if (sizes) {
        p.options.problemKind = ProblemKind::Check;
        p.footing.BXM = FormatGeneral(sizes->BXM);
        p.footing.AYM = FormatGeneral(sizes->AYM);
        p.footing.HZM = FormatGeneral(sizes->HZM);
    } else {
        p.options.problemKind = ProblemKind::Design;
        // A check-mode template has no ratio: the base is then square.
        if (p.footing.aspectRatio.empty()) {
            p.footing.aspectRatio.assign(1, '1');  // (not = "1": a false -Wrestrict of GCC 12)
        }
    }
    return p;
}

SingleCalculation RunSingle(Problem problem, bool reports) {
    SingleCalculation run;
    run.problem = std::move(problem);
    ScriptedUserInterface ui;
    run.ranToEnd = reports ? RunCalculationInMemory(run.problem, ui, &run.record, run.reports)
                           : RunCalculationWithoutReports(run.problem, ui, &run.record);
    run.notices = std::move(ui.notices);
    return run;
}

double RoundUpToStep(double value, double step) {
    if (!(step > 0) || !std::isfinite(value)) {
        return value;
    }
    const double k = value / step;
    // A size on a multiple of the step, but for the last bits of the
    // division, stays where it is.
    const double below = std::floor(k);
    const double whole = k - below <= 1e-9 * std::max(1.0, k) ? below : std::ceil(k);
    return std::stod(FormatGeneral(whole * step));
}

ProjectResult RunProject(const Project& original, const ProjectRunOptions& options) {
    ProjectResult result;
    Project project = original;
    result.problems = GroupColumns(project);
    Problem base;
    try {
        base = TemplateProblem(project);
    } catch (const ProjectError& e) {
        result.problems.push_back(e.what());
    }
    if (!result.problems.empty()) {
        return result;
    }
    std::vector<std::vector<Combination>> combos(project.columns.size());
    for (std::size_t c = 0; c < project.columns.size(); ++c) {
        combos[c] = ColumnCombinations(project.columns[c], project.combinationRules, result.warnings);
    }
    auto& types = result.types;
    for (const auto& t : project.types) {
        TypeResult r;
        r.name = t.name;
        types.push_back(std::move(r));
    }
    std::vector<Job> designJobs, checkJobs;
    for (std::size_t t = 0; t < types.size(); ++t) {
        for (std::size_t c = 0; c < project.columns.size(); ++c) {
            if (project.columns[c].type != types[t].name) {
                continue;
            }
            types[t].columns.push_back(project.columns[c].label);
            bool anyDesign = false;
            for (std::size_t k = 0; k < combos[c].size(); ++k) {
                if (combos[c][k].kind == CombinationKind::Design) {
                    designJobs.push_back({t, c, k});
                    anyDesign = true;
                }
                checkJobs.push_back({t, c, k});
            }
            if (!anyDesign) {
                types[t].failures.push_back("Cột " + project.columns[c].label + " không có tổ hợp tính toán nào");
            }
        }
    }
    const std::size_t total = designJobs.size() + checkJobs.size();
    std::atomic<std::size_t> finished{0};
    // None when nobody listens: the pool then takes no lock between jobs.
    std::function<void(std::size_t)> progress;
    if (options.progress) {
        progress = [&](std::size_t) { options.progress(++finished, total); };
    }
    auto failure = [&](const Job& j, const char* mode, const std::string& notice) {
        return "Cột " + project.columns[j.column].label + ", tổ hợp " + combos[j.column][j.combination].name + " (" +
               mode + "): " + notice;
    };

    // The designs; each writes only its own outcome.
    std::vector<Outcome> designs(designJobs.size());
    if (!ParallelFor(
            designJobs.size(), options.threads,
            [&](std::size_t i) {
                const Job& j = designJobs[i];
                designs[i] = Summarise(RunSingle(CalculationProblem(base, project.columns[j.column],
                                                                    combos[j.column][j.combination], {}),
                                                 kNoReports),
                                       false);
            },
            options.cancel, progress)) {
        result.cancelled = true;
        result.types.clear();
        return result;
    }
    const double step = project.roundingMm / 10.0 / base.units.lengthToCm();
    for (std::size_t i = 0; i < designJobs.size(); ++i) {
        TypeResult& t = types[designJobs[i].type];
        const Outcome& o = designs[i];
        ++t.designRuns;
        if (!o.ranToEnd) {
            t.failures.push_back(failure(designJobs[i], "thiết kế", o.stop));
            continue;
        }
        t.sized = true;
        t.sizes.BXM = std::max(t.sizes.BXM, o.sizes.BXM);
        t.sizes.AYM = std::max(t.sizes.AYM, o.sizes.AYM);
        t.sizes.HZM = std::max(t.sizes.HZM, o.sizes.HZM);
        t.AsX = std::max(t.AsX, o.AsX);
        t.AsY = std::max(t.AsY, o.AsY);
    }
    for (TypeResult& t : types) {
        t.sizes = {RoundUpToStep(t.sizes.BXM, step), RoundUpToStep(t.sizes.AYM, step),
                   RoundUpToStep(t.sizes.HZM, step)};
    }

    // The checks with the types' sizes.
    std::erase_if(checkJobs, [&](const Job& j) { return !types[j.type].sized; });
    std::vector<Outcome> checks(checkJobs.size());
    if (!ParallelFor(
            checkJobs.size(), options.threads,
            [&](std::size_t i) {
                const Job& j = checkJobs[i];
                checks[i] = Summarise(RunSingle(CalculationProblem(base, project.columns[j.column],
                                                                   combos[j.column][j.combination],
                                                                   types[j.type].sizes),
                                                kNoReports),
                                      true);
            },
            options.cancel, progress)) {
        result.cancelled = true;
        result.types.clear();
        return result;
    }
    std::vector<double> worst(types.size(), std::numeric_limits<double>::quiet_NaN());
    std::vector<char> stopped(types.size(), 0);  // (not vector<bool>: the types are gathered at once)
    auto govern = [&](TypeResult& t, const Job& j) {
        t.governingColumn = project.columns[j.column].label;
        t.governingCombination = combos[j.column][j.combination].name;
        t.governingSection = project.columns[j.column].section;
        t.governingLoads = combos[j.column][j.combination].loads;
    };
    // Each type gathers its own checks, in their order, on its own thread;
    // an outcome is freed once gathered.
    std::vector<std::vector<std::size_t>> byType(types.size());
    for (std::size_t i = 0; i < checkJobs.size(); ++i) {
        byType[checkJobs[i].type].push_back(i);
    }
    auto gather = [&](std::size_t i) {
        const Job& j = checkJobs[i];
        TypeResult& t = types[j.type];
        const Outcome& o = checks[i];
        ++t.checkRuns;
        t.depth = std::max(t.depth, o.depth);
        t.AsX = std::max(t.AsX, o.AsX);
        t.AsY = std::max(t.AsY, o.AsY);
        if (!o.ranToEnd) {
            t.failures.push_back(failure(j, "kiểm tra", o.stop));
            if (!stopped[j.type]) {
                stopped[j.type] = 1;
                govern(t, j);
            }
        }
        for (std::size_t n = 0; n < o.checks.size(); ++n) {
            const CheckOutcome& c = o.checks[n];
            const std::string_view id = o.View(c.id);
            auto g = FindById(t.checks, n, id);
            if (g == t.checks.end()) {
                t.checks.push_back({std::string(id), std::string(o.View(c.name)), project.columns[j.column].label,
                                    combos[j.column][j.combination].name, c.ratio, c.holds});
                g = t.checks.end() - 1;
            } else {
                g->holds = g->holds && c.holds;
                if (Tighter(c.ratio, g->ratio)) {
                    g->column = project.columns[j.column].label;
                    g->combination = combos[j.column][j.combination].name;
                    g->ratio = c.ratio;
                }
            }
            if (!stopped[j.type] && (Tighter(c.ratio, worst[j.type]) || t.governingColumn.empty())) {
                if (Tighter(c.ratio, worst[j.type])) {
                    worst[j.type] = c.ratio;
                }
                govern(t, j);
            }
        }
        if (o.codesRan) {
            ++t.codeRuns;
        }
        for (std::size_t n = 0; n < o.codeChecks.size(); ++n) {
            const CodeOutcome& c = o.codeChecks[n];
            const std::string& column = project.columns[j.column].label;
            const std::string& combination = combos[j.column][j.combination].name;
            const std::string_view id = o.View(c.id);
            auto take = [&](GoverningCodeCheck& g) {
                g.id = id;
                g.name = o.View(c.name);
                g.clause = o.View(c.clause);
                g.classicId = o.View(c.classicId);
                g.column = column;
                g.combination = combination;
                g.utilization = c.utilization;
            };
            auto g = FindById(t.codeChecks, n, id);
            if (g == t.codeChecks.end()) {
                take(t.codeChecks.emplace_back());
                t.codeChecks.back().holds = c.holds;
            } else {
                const bool holdsEverywhere = g->holds && c.holds;
                if (CodeCheckGoverns(c.utilization, c.holds, g->utilization, g->holds)) {
                    // The name and the clause of the governing one: a check
                    // may be worded by its case (partial contact one way or both).
                    take(*g);
                }
                g->holds = holdsEverywhere;
            }
        }
    };
    ParallelFor(types.size(), options.threads, [&](std::size_t type) {
        for (std::size_t i : byType[type]) {
            gather(i);
            checks[i] = Outcome{};
        }
    });
    for (TypeResult& t : types) {
        // The type's governing by the current codes: the governing of its
        // governing checks, by the same rule (each check's own verdict there).
        const GoverningCodeCheck* top = nullptr;
        for (const GoverningCodeCheck& c : t.codeChecks) {
            if (top == nullptr || CodeCheckGoverns(c.utilization, c.holds, top->utilization, top->holds)) {
                top = &c;
            }
        }
        if (top != nullptr) {
            t.codeGoverningId = top->id;
            t.codeGoverningColumn = top->column;
            t.codeGoverningCombination = top->combination;
        }
        t.codeHolds = t.codeRuns > 0 && std::all_of(t.codeChecks.begin(), t.codeChecks.end(),
                                                    [](const GoverningCodeCheck& c) { return c.holds; });
        t.barsBXM = BarProposals(t.AsX);
        t.barsAYM = BarProposals(t.AsY);
        t.holds = t.sized && t.failures.empty() &&
                  std::all_of(t.checks.begin(), t.checks.end(), [](const GoverningCheck& c) { return c.holds; });
    }
    result.calculations = designJobs.size() + checkJobs.size();
    return result;
}

Problem TypeProblem(const Project& project, const TypeResult& type) {
    Problem base = TemplateProblem(project);
    ProjectColumn column;
    column.section = type.governingSection;
    Problem p = CalculationProblem(base, column, Combination{type.governingCombination, CombinationKind::Design,
                                                             type.governingLoads},
                                   type.sizes);
    p.title = project.title;
    p.title.footingMark = type.name;
    const auto choices = std::find_if(project.types.begin(), project.types.end(),
                                      [&](const TypeChoices& c) { return c.name == type.name; });
    if (choices != project.types.end()) {
        p.drawingChoices = TypeDrawingChoices(p, *choices);
    }
    return p;
}

std::optional<StoredDrawingChoices> TypeDrawingChoices(const Problem& typeProblem, const TypeChoices& choices) {
    if (!choices.manualBars && choices.notes.empty()) {
        return std::nullopt;
    }
    // The choices are kept against the calculation the chooser will follow,
    // which is the one of this very problem.
    SingleCalculation run = RunSingle(typeProblem);
    Problem& q = run.problem;
    if (!run.ranToEnd || q.results.barProposalsBXM.empty() || q.results.barProposalsAYM.empty()) {
        return std::nullopt;
    }
    const ChooserBasis basis = CalculatedBasis(q);
    ChooserForm form;
    ShowChooser(q, form);
    if (choices.manualBars) {
        SetManualChoice(q, form, true);
        q.drawing.manualDiameterBXM = choices.diameterBXM;
        q.drawing.manualSpacingBXM = choices.spacingBXM;
        q.drawing.manualDiameterAYM = choices.diameterAYM;
        q.drawing.manualSpacingAYM = choices.spacingAYM;
        ManualEditsChanged(q);
    } else {
        // Notes alone: the rows are those the schedule takes (else the first).
        for (const BarSet set : {BarSet::AlongBXM, BarSet::AlongAYM}) {
            SelectProposal(q, form, set, std::max(0, PracticalProposal(q, set)));
        }
    }
    if (!choices.notes.empty()) {
        q.drawing.notes = choices.notes;
    }
    KeepConfirmedChoices(q, form, basis);
    return q.drawingChoices;
}

}  // namespace fundo
