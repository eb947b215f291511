// Cost of the reinforcement sheet of a calculated example with a bar
// configuration and dowels: one drawing pass as the window records it at
// each showing and repaint (rectangular and circular column, two screens),
// and the export of the window's picture as an enhanced metafile and as PDF.
// A pass must stay well under a millisecond so that resizing stays smooth.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdlib>
#include <string>

#include "drawing/drawing_parameters.h"
#include "drawing/reinforcement_sheet.h"
#include "engine/calculation.h"
#include "model/data_file.h"
#include "model/scripted_ui.h"
#include "output/figure_files.h"
#include "output/program_fonts.h"
#include "output/qt_canvas.h"
#include "tests/common/scratch_dir.h"

namespace {

fundo::testing::ScratchDir& Folder() {
    static fundo::testing::ScratchDir folder;
    return folder;
}

// A calculated example confirmed in the chooser form as a user would: the
// first candidate rows, every size question answered yes, eight dowels.
struct Example {
    fundo::Problem problem;
    fundo::DrawingParameters params;

    explicit Example(const char* name) {
        fundo::ScriptedUserInterface ui;
        ui.defaultYesNo = true;
        fundo::ReadDataFile(problem, std::string(FUNDO_DATA_DIR) + "/" + name, ui);
        problem.currentDataFile = Folder().File(name);
        fundo::RunCalculation(problem, ui);
        fundo::ChooserForm form;
        fundo::ShowChooser(problem, form);
        form.dowels = true;
        form.dowelDiameter = "20";
        // Strings, not the literals: a false -Wrestrict in GCC 12.
        form.dowelCount = std::string("8");
        form.dowelTieDiameter = std::string("8");
        form.dowelTieSpacing = "200";
        fundo::ConfirmChooser(problem, form, params, ui);
    }
    fundo::SheetInput Input() const { return {problem, params, true}; }
};

const Example& Rectangular() {
    static const Example example("vidu_thietke_cotchunhat.FDO");
    return example;
}

const Example& Circular() {
    static const Example example("vidu_thietke_cottron.FDO");
    return example;
}

bool Usable(benchmark::State& state, const Example& e) {
    if (!e.params.configChosen || e.params.dowelCount < 4) {
        state.SkipWithError("the example gave no bar configuration or no dowels");
        return false;
    }
    return true;
}

// Args: column (0 rectangular, 1 circular), sheet width, sheet height.
void DrawingPass(benchmark::State& state) {
    const Example& e = state.range(0) == 0 ? Rectangular() : Circular();
    if (!Usable(state, e)) return;
    const fundo::QtTextMetrics metrics;
    const int width = static_cast<int>(state.range(1));
    const int height = static_cast<int>(state.range(2));
    std::size_t records = 0;
    for (auto _ : state) {
        fundo::Picture picture = fundo::RecordReinforcementSheet(e.Input(), width, height, metrics);
        records = picture.Records().size();
        benchmark::DoNotOptimize(picture);
    }
    state.counters["records"] = static_cast<double>(records);
}

void PrintPass(benchmark::State& state) {
    const Example& e = Rectangular();
    if (!Usable(state, e)) return;
    const fundo::QtTextMetrics metrics;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            fundo::RecordReinforcementPrint(e.Input(), fundo::kSheetA4Width, fundo::kSheetA4Height, metrics));
    }
}

// The window's picture on a 1024 x 768 screen, written as the export does.
void Export(benchmark::State& state, const char* name) {
    const Example& e = Rectangular();
    if (!Usable(state, e)) return;
    const fundo::QtTextMetrics metrics;
    const fundo::Picture picture = fundo::RecordReinforcementSheet(e.Input(), 1024, 768, metrics);
    const std::string path = Folder().File(name);
    for (auto _ : state) {
        fundo::WriteFigureFile(picture, metrics, path);
    }
}

void PrintToPdf(benchmark::State& state) {
    const Example& e = Rectangular();
    if (!Usable(state, e)) return;
    const fundo::QtTextMetrics metrics;
    const fundo::Picture picture =
        fundo::RecordReinforcementPrint(e.Input(), fundo::kSheetA4Width, fundo::kSheetA4Height, metrics);
    const std::string path = Folder().File("ban_ve_in.pdf");
    for (auto _ : state) {
        fundo::PrintPictureToPdfFile(path, picture, metrics);
    }
}

}  // namespace

BENCHMARK(DrawingPass)
    ->ArgNames({"round", "w", "h"})
    ->Args({0, 800, 600})
    ->Args({0, 1024, 768})
    ->Args({1, 800, 600})
    ->Args({1, 1024, 768})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(PrintPass)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Export, emf, "ban_ve.WMF")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Export, pdf, "ban_ve.pdf")->Unit(benchmark::kMillisecond);
BENCHMARK(PrintToPdf)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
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
