// Cost of the stress diagram of a calculated example: recording the
// window's picture, recording the printed page, and writing the window's
// picture as an enhanced metafile (in memory and as a file).
#include <benchmark/benchmark.h>

#include <string>

#include "drawing/emf_canvas.h"
#include "drawing/stress_diagram.h"
#include "engine/calculation.h"
#include "model/data_file.h"
#include "model/scripted_ui.h"
#include "tests/common/scratch_dir.h"

namespace {

// The design example, calculated once; its reports go to a temporary folder.
const fundo::Problem& CalculatedExample() {
    // The lambda runs at the first call only. Whichever benchmark comes first triggers the
    // calculation, and the later ones get a reference to the same constant problem. The benchmarks
    // therefore don't depend on their order or on which of them a filter selects.
    static const fundo::Problem problem = [] {
        fundo::testing::ScratchDir folder;
        fundo::Problem p;
        fundo::ScriptedUserInterface ui;
        const std::string name = "vidu_thietke_cotchunhat.FDO";
        fundo::ReadDataFile(p, std::string(FUNDO_DATA_DIR) + "/" + name, ui);
        p.currentDataFile = folder.path() + "/" + name;
        fundo::RunCalculation(p, ui);
        return p;
    }();
    return problem;
}

bool HasTable(benchmark::State& state, const fundo::Problem& p) {
    // The diagram needs at least two points, the same limit fundo-draw applies before drawing: 1
    // point skips the benchmark, 2 let it run. Callers must return on false, before they enter
    // their loop.
    if (p.results.pointCount < 2) {
        state.SkipWithError("the example gave fewer than 2 stress points");
        return false;
    }
    return true;
}

void RecordWindow(benchmark::State& state) {
    const fundo::Problem& p = CalculatedExample();
    if (!HasTable(state, p)) return;
    const fundo::FixedTextMetrics metrics;
    // Worked out once, since it depends only on the window size; the loop then times the recording
    // alone.
    const fundo::StressLayout layout = fundo::StressLayoutFor(1024, 768);
    for (auto _ : state) {
        fundo::Picture picture = fundo::RecordStressDiagram(p, layout, metrics);
        // Without this the compiler could drop a picture that nothing reads.
        benchmark::DoNotOptimize(picture);
    }
}

void RecordPrint(benchmark::State& state) {
    const fundo::Problem& p = CalculatedExample();
    if (!HasTable(state, p)) return;
    const fundo::FixedTextMetrics metrics;
    for (auto _ : state) {
        fundo::Picture picture = fundo::RecordStressPrint(p, 7016, 4961, 600, metrics);
        benchmark::DoNotOptimize(picture);
    }
}

void EmfInMemory(benchmark::State& state) {
    const fundo::Problem& p = CalculatedExample();
    if (!HasTable(state, p)) return;
    const fundo::FixedTextMetrics metrics;
    // Recorded ahead of the loop, so that only the conversion to metafile bytes is timed.
    const fundo::Picture picture = fundo::RecordStressDiagram(p, fundo::StressLayoutFor(1024, 768), metrics);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string emf = fundo::PictureAsEmf(picture, metrics);
        // The string ends with each pass, so its size is saved for the counter below. Each pass
        // converts the same picture, so the last size stands for them all.
        bytes = emf.size();
        benchmark::DoNotOptimize(emf.data());
    }
    // Set after the loop, outside the timing; both figures are printed beside the times and show
    // how much output a time belongs to.
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["records"] = static_cast<double>(picture.Records().size());
}

void EmfFile(benchmark::State& state) {
    const fundo::Problem& p = CalculatedExample();
    if (!HasTable(state, p)) return;
    const fundo::FixedTextMetrics metrics;
    const fundo::Picture picture = fundo::RecordStressDiagram(p, fundo::StressLayoutFor(1024, 768), metrics);
    fundo::testing::ScratchDir folder;
    // One path serves all passes, so they write to the same file name instead of filling the
    // folder. The function called in the loop settles the format, whatever the extension says.
    const std::string path = folder.File("Baitoan1.WMF");
    for (auto _ : state) {
        fundo::WritePictureAsEmf(picture, metrics, path);
    }
}

}  // namespace

BENCHMARK(RecordWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(RecordPrint)->Unit(benchmark::kMicrosecond);
BENCHMARK(EmfInMemory)->Unit(benchmark::kMicrosecond);
BENCHMARK(EmfFile)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
