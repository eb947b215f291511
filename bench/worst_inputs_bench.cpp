// The slowest data files known (found by searching perturbed examples and
// by fuzzing): loading and calculating any one of them must stay far below
// 50 ms of CPU. Each file is loaded and calculated as fundo-calc does,
// reports written to a temporary folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/calculation.h"
#include "model/data_file.h"
#include "model/file_io.h"
#include "model/scripted_ui.h"
#include "tests/common/scratch_dir.h"

namespace {

void CalculateFile(benchmark::State& state, const std::string& source) {
    fundo::testing::ScratchDir folder;
    const std::string path = folder.File(std::filesystem::path(source).filename().string());
    fundo::WriteFileAtomically(path, fundo::ReadWholeFile(source));
    for (auto _ : state) {
        fundo::Problem p;
        fundo::ResetProblem(p);
        fundo::ScriptedUserInterface ui;
        if (fundo::ReadDataFile(p, path, ui) == fundo::ReadResult::Loaded) {
            benchmark::DoNotOptimize(fundo::RunCalculation(p, ui));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(FUNDO_WORST_INPUTS_DIR)) {
        files.push_back(e.path().string());
    }
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        benchmark::RegisterBenchmark(std::filesystem::path(f).stem().string().c_str(), CalculateFile, f)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
