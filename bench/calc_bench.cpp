// Cost of a whole calculation with its four reports, on the example
// problems of data/ (design and check), reports written to a temporary folder.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "calculation.h"
#include "data_file.h"
#include "scripted_ui.h"

namespace {

class Folder {
public:
    Folder() {
        char tmpl[] = "/tmp/fundo-bench-XXXXXX";
        path_ = ::mkdtemp(tmpl);
    }
    ~Folder() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void Calculate(benchmark::State& state, const char* example) {
    Folder folder;
    fundo::ScriptedUserInterface loadUi;
    fundo::Problem loaded;
    fundo::ReadDataFile(loaded, std::string(FUNDO_DATA_DIR) + "/" + example, loadUi);
    loaded.currentDataFile = folder.path() + "/" + example;
    for (auto _ : state) {
        fundo::Problem p = loaded;
        fundo::ScriptedUserInterface ui;
        const bool ok = fundo::RunCalculation(p, ui);
        benchmark::DoNotOptimize(ok);
        if (!ok) {
            state.SkipWithError("calculation stopped");
            break;
        }
    }
}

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
