// Cost of the stress diagram through Qt: recording with Qt's font metrics,
// and writing the window's picture as PDF and as an enhanced metafile file.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdlib>
#include <string>

#include "drawing/stress_diagram.h"
#include "engine/calculation.h"
#include "model/data_file.h"
#include "model/scripted_ui.h"
#include "output/figure_files.h"
#include "output/program_fonts.h"
#include "output/qt_canvas.h"
#include "tests/common/scratch_dir.h"

namespace {

// Reads and calculates one example problem on first use, then keeps it in a static so the
// benchmarks below share it unchanged. One benchmark records the diagram anew in each pass, while
// the other records it once and times only the file write. Output goes to a scratch folder that is
// likewise created on first use. main needs the Qt application and the fonts in place before any
// benchmark runs, because the text metrics come from Qt.
fundo::testing::ScratchDir& Folder() {
    static fundo::testing::ScratchDir folder;
    return folder;
}

const fundo::Problem& CalculatedExample() {
    static const fundo::Problem problem = [] {
        fundo::Problem p;
        fundo::ScriptedUserInterface ui;
        const std::string name = "vidu_thietke_cotchunhat.FDO";
        fundo::ReadDataFile(p, std::string(FUNDO_DATA_DIR) + "/" + name, ui);
        // Set after reading and before calculating, so the problem no longer names the file in the
        // data directory.
        p.currentDataFile = Folder().File(name);
        fundo::RunCalculation(p, ui);
        return p;
    }();
    return problem;
}

void RecordWithQtMetrics(benchmark::State& state) {
    const fundo::QtTextMetrics metrics;
    const fundo::StressLayout layout = fundo::StressLayoutFor(1024, 768);
    for (auto _ : state) {
        benchmark::DoNotOptimize(fundo::RecordStressDiagram(CalculatedExample(), layout, metrics));
    }
}

void WriteFile(benchmark::State& state, const char* name) {
    const fundo::QtTextMetrics metrics;
    const fundo::Picture picture =
        fundo::RecordStressDiagram(CalculatedExample(), fundo::StressLayoutFor(1024, 768), metrics);
    const std::string path = Folder().File(name);
    for (auto _ : state) {
        fundo::WriteFigureFile(picture, metrics, path);
    }
}

}  // namespace

BENCHMARK(RecordWithQtMetrics)->Unit(benchmark::kMicrosecond);
// The two captures differ only in the file name, so its extension is what selects the format.
BENCHMARK_CAPTURE(WriteFile, pdf, "ung_suat.pdf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteFile, emf, "ung_suat.WMF")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Qt picks its platform plugin when the application object is constructed, so this has to come
    // first; a value already set is kept.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QGuiApplication app(argc, argv);
    fundo::SubstituteProgramFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
