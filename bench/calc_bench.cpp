// Cost of a whole calculation with its four reports, on the example
// problems of data/ (design and check), reports written to a temporary folder.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/calculation.h"
#include "model/data_file.h"
#include "model/scripted_ui.h"
#include "tests/common/scratch_dir.h"

namespace {


// The example is read once, before the loop, so the timing covers the copy of the problem and the
// calculation but not the reading. The folder object lives until the function returns and so
// outlasts every pass.
void Calculate(benchmark::State& state, const char* example) {
    fundo::testing::ScratchDir folder;
    fundo::ScriptedUserInterface loadUi;
    fundo::Problem loaded;
    fundo::ReadDataFile(loaded, std::string(FUNDO_DATA_DIR) + "/" + example, loadUi);
    // Must be set before the loop, because each pass copies the path along with the rest of the
    // problem.
    loaded.currentDataFile = folder.path() + "/" + example;
    for (auto _ : state) {
        // RunCalculation fills in the problem it is given, so each pass starts from a fresh copy
        // and not from the previous pass's results.
        fundo::Problem p = loaded;
        fundo::ScriptedUserInterface ui;
        const bool ok = fundo::RunCalculation(p, ui);
        benchmark::DoNotOptimize(ok);
        // SkipWithError only marks the run as failed; the break is what ends the loop.
        if (!ok) {
            state.SkipWithError("calculation stopped");
            break;
        }
    }
}

// Problem and user interface are built anew in each pass, so their construction is part of the
// measured time.
void LoadDataFile(benchmark::State& state) {
    const std::string path = std::string(FUNDO_DATA_DIR) + "/vidu_thietke_cotchunhat.FDO";
    for (auto _ : state) {
        fundo::Problem p;
        fundo::ScriptedUserInterface ui;
        benchmark::DoNotOptimize(fundo::ReadDataFile(p, path, ui));
    }
}

}  // namespace

BENCHMARK_CAPTURE(Calculate, design_rectangular, "vidu_thietke_cotchunhat.FDO")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Calculate, design_circular, "vidu_thietke_cottron.FDO")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Calculate, check_eccentric, "vidu_kiemtra_cotlechtam.FDO")->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadDataFile)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
