// A project against the same calculations alone. "Alone" runs every design
// and check a project of 50 columns makes, one after another, as fundo-calc
// runs one (RunSingle, and the current codes after a check that reaches
// them); "InProject/50/1" runs that project on one thread. Their per_calc_us
// counters compare like with like: the difference is what the project adds
// (grouping, building the problems, the envelope, the governing). Then the
// same project of 100 columns on 1, 2, 4, 8 and all cores (the speed-up),
// and 125, 250, 500 columns on all cores (per_calc stays flat when the cost
// grows linearly). A summary follows the table.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/current_codes.h"
#include "engine/report_current_codes.h"
#include "model/file_io.h"
#include "project/parallel.h"
#include "project/project.h"
#include "project/project_run.h"

namespace {

constexpr int kCombinations = 20;

// `columns` columns of two sections, `kCombinations` design combinations
// each (the Nz spread over ±25 %, so several types form), one service one.
fundo::Project MakeProject(int columns) {
    fundo::Project p;
    p.templateText = fundo::ReadWholeFile(std::string(FUNDO_DATA_DIR) + "/vidu_thietke_cotchunhat.FDO");
    for (int c = 0; c < columns; ++c) {
        fundo::ProjectColumn col;
        col.label = "C" + std::to_string(c + 1);
        col.section.BXC = c % 2 ? 0.3 : 0.4;
        col.section.AYC = 0.45;
        const double n = 110 + (c * 37 % 70);
        for (int k = 0; k < kCombinations; ++k) {
            col.combinations.push_back({"TH" + std::to_string(k + 1), fundo::CombinationKind::Design,
                                        {n * (0.85 + 0.01 * (k % 15)), 2.0 + k % 5, 1.0 + k % 3, 5.0 + k % 7,
                                         4.0 + k % 9}});
        }
        col.combinations.push_back({"TC", fundo::CombinationKind::Service, {n / 1.15, 2, 1, 5, 4}});
        p.columns.push_back(std::move(col));
    }
    return p;
}

// The problems RunProject runs for `project`, designs then checks (the
// checks with the sizes the project found for each type).
std::vector<std::pair<fundo::Problem, bool>> ProjectProblems(const fundo::Project& original) {
    fundo::Project project = original;
    fundo::GroupColumns(project);
    const fundo::Problem base = fundo::TemplateProblem(project);
    const fundo::ProjectResult result = fundo::RunProject(original);
    std::map<std::string, fundo::FootingSizes> sizes;
    for (const auto& t : result.types) {
        if (t.sized) {
            sizes[t.name] = t.sizes;
        }
    }
    std::vector<std::string> warnings;
    std::vector<std::pair<fundo::Problem, bool>> designs, checks;
    for (const auto& t : project.types) {
        for (const auto& c : project.columns) {
            if (c.type != t.name) {
                continue;
            }
            for (const auto& k : fundo::ColumnCombinations(c, project.combinationRules, warnings)) {
                if (k.kind == fundo::CombinationKind::Design) {
                    designs.emplace_back(fundo::CalculationProblem(base, c, k, std::nullopt), false);
                }
                if (sizes.count(t.name) != 0) {
                    checks.emplace_back(fundo::CalculationProblem(base, c, k, sizes[t.name]), true);
                }
            }
        }
    }
    for (auto& c : checks) {
        designs.push_back(std::move(c));
    }
    return designs;
}

// Wall time per calculation of each run, for the summary.
std::map<std::string, double>& PerCalc() {
    static std::map<std::string, double> m;
    return m;
}

void Record(benchmark::State& state, const std::string& key, double seconds, std::size_t calculations) {
    const double per = seconds / static_cast<double>(state.iterations()) / static_cast<double>(calculations);
    PerCalc()[key] = per;
    state.counters["calculations"] = static_cast<double>(calculations);
    state.counters["per_calc_us"] = per * 1e6;
}

// Alone/1 builds the reports, as fundo-calc does; Alone/0 builds none, as
// the project's runs do: the project's overhead is measured against that.
void Alone(benchmark::State& state) {
    const bool reports = state.range(0) != 0;
    const auto problems = ProjectProblems(MakeProject(50));
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const auto& [problem, check] : problems) {
            const fundo::SingleCalculation run = fundo::RunSingle(problem, reports);
            if (check && fundo::CurrentCodesCanRun(run.record)) {
                benchmark::DoNotOptimize(fundo::RunCurrentCodes(run.problem, run.problem.currentCode).checks.size());
            }
            benchmark::DoNotOptimize(run.ranToEnd);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    Record(state, reports ? "alone" : "alone without reports", seconds, problems.size());
}
BENCHMARK(Alone)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void InProject(benchmark::State& state) {
    const int columns = static_cast<int>(state.range(0));
    const unsigned threads = static_cast<unsigned>(state.range(1));
    const fundo::Project p = MakeProject(columns);
    fundo::ProjectRunOptions o;
    o.threads = threads;
    std::size_t calculations = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const fundo::ProjectResult r = fundo::RunProject(p, o);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        calculations = r.calculations;
        benchmark::DoNotOptimize(r.types.size());
    }
    Record(state, std::to_string(columns) + "/" + std::to_string(threads), seconds, calculations);
}

std::vector<unsigned> ThreadCounts() {
    const unsigned cores = fundo::DefaultThreads();
    std::vector<unsigned> out;
    for (unsigned t = 1; t < cores && t <= 8; t *= 2) {
        out.push_back(t);
    }
    out.push_back(cores);
    return out;
}

void Runs(benchmark::internal::Benchmark* b) {
    const long cores = static_cast<long>(fundo::DefaultThreads());
    b->Args({50, 1});
    for (unsigned t : ThreadCounts()) {
        b->Args({100, static_cast<long>(t)});
    }
    for (long columns : {125, 250, 500}) {  // the building: 500 columns, 20 combinations each
        b->Args({columns, cores});
    }
}
BENCHMARK(InProject)->Apply(Runs)->Unit(benchmark::kMillisecond)->UseRealTime();

void Summary() {
    auto& m = PerCalc();
    auto at = [&](const std::string& key) { return m.count(key) != 0 ? m[key] : 0.0; };
    const double alone = at("alone");
    const double bare = at("alone without reports");
    const double inProject = at("50/1");
    if (alone > 0 && bare > 0 && inProject > 0) {
        std::printf("\nPer calculation: alone %.1f us (without reports %.1f us), in a project on one thread %.1f us:"
                    " the project adds %+.1f %% to the same runs alone\n",
                    alone * 1e6, bare * 1e6, inProject * 1e6, (inProject / bare - 1) * 100);
    }
    const double one = at("100/1");
    if (one > 0) {
        std::printf("Speed-up of a project of 100 columns:");
        for (unsigned t : ThreadCounts()) {
            const double v = at("100/" + std::to_string(t));
            if (v > 0) {
                std::printf("  %u: %.2fx", t, one / v);
            }
        }
        std::printf("\n");
    }
    const std::string cores = std::to_string(fundo::DefaultThreads());
    std::printf("Per calculation on all cores:");
    for (int columns : {125, 250, 500}) {
        const double v = at(std::to_string(columns) + "/" + cores);
        if (v > 0) {
            std::printf("  %d columns: %.2f us", columns, v * 1e6);
        }
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Summary();
    return 0;
}
