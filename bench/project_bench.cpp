// A project against single calculations: the time per calculation inside a
// project (grouping, envelope, checks, in memory) against one calculation
// alone (RunSingle), and the run of the whole project on 1, 2, 4 ... cores.
// Counters: "per_calc" is the wall time per calculation of the project.
#include <benchmark/benchmark.h>

#include <string>
#include <thread>

#include "model/file_io.h"
#include "project/parallel.h"
#include "project/project.h"
#include "project/project_run.h"

namespace {

// `columns` columns of two sections, `combos` design combinations each
// (the Nz spread over ±25 %, so several types form), one service one.
fundo::Project MakeProject(int columns, int combos) {
    fundo::Project p;
    p.templateText = fundo::ReadWholeFile(std::string(FUNDO_DATA_DIR) + "/vidu_thietke_cotchunhat.FDO");
    for (int c = 0; c < columns; ++c) {
        fundo::ProjectColumn col;
        col.label = "C" + std::to_string(c + 1);
        col.section.BXC = c % 2 ? 0.3 : 0.4;
        col.section.AYC = 0.45;
        const double n = 110 + (c * 37 % 70);
        for (int k = 0; k < combos; ++k) {
            col.combinations.push_back({"TH" + std::to_string(k + 1), fundo::CombinationKind::Design,
                                        {n * (0.85 + 0.01 * (k % 15)), 2.0 + k % 5, 1.0 + k % 3, 5.0 + k % 7,
                                         4.0 + k % 9}});
        }
        col.combinations.push_back({"TC", fundo::CombinationKind::Service, {n / 1.15, 2, 1, 5, 4}});
        p.columns.push_back(std::move(col));
    }
    return p;
}

void SingleCalculation(benchmark::State& state) {
    const fundo::Project p = MakeProject(1, 1);
    const fundo::Problem base = fundo::TemplateProblem(p);
    const fundo::Problem problem =
        fundo::CalculationProblem(base, p.columns[0], p.columns[0].combinations[0], std::nullopt);
    for (auto _ : state) {
        benchmark::DoNotOptimize(fundo::RunSingle(problem).ranToEnd);
    }
}
BENCHMARK(SingleCalculation)->Unit(benchmark::kMicrosecond);

void WholeProject(benchmark::State& state) {
    const fundo::Project p = MakeProject(static_cast<int>(state.range(0)), 20);
    fundo::ProjectRunOptions o;
    o.threads = static_cast<unsigned>(state.range(1));
    std::size_t calculations = 0;
    for (auto _ : state) {
        const fundo::ProjectResult r = fundo::RunProject(p, o);
        calculations = r.calculations;
        benchmark::DoNotOptimize(r.types.size());
    }
    state.counters["calculations"] = static_cast<double>(calculations);
    state.counters["per_calc"] = benchmark::Counter(static_cast<double>(calculations),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void Threads(benchmark::internal::Benchmark* b) {
    const long cores = static_cast<long>(fundo::DefaultThreads());
    for (long t = 1; t < cores; t *= 2) {
        b->Args({50, t});
    }
    b->Args({50, cores});
    b->Args({500, cores});  // the building: 500 columns, 20 combinations each
}
BENCHMARK(WholeProject)->Apply(Threads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
