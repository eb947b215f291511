// Cost of one footing's calculation dossier, in process, from the same
// input fundo-draw builds after a calculation: the record, the stress
// diagram, the printed sheet with its schedule. The PDF (laid out, paged,
// its contents numbered) and the ODT, each into memory and through the
// file write. A dossier must take well under a second.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QGuiApplication>

#include <cstdlib>
#include <optional>
#include <string>

#include "drawing/drawing_parameters.h"
#include "drawing/reinforcement_sheet.h"
#include "drawing/stress_diagram.h"
#include "engine/calculation.h"
#include "engine/calculation_record.h"
#include "model/data_file.h"
#include "model/scripted_ui.h"
#include "output/dossier.h"
#include "output/program_fonts.h"
#include "output/qt_canvas.h"
#include "tests/common/scratch_dir.h"

namespace {

fundo::testing::ScratchDir& Folder() {
    static fundo::testing::ScratchDir folder;
    return folder;
}

// The example calculated, then confirmed in the chooser form with the first
// rows of steel that give enough (as fundo-draw takes them by default).
struct Footing {
    fundo::Problem calculated;
    fundo::Problem chosen;
    fundo::CalculationRecord record;
    fundo::DrawingParameters params;
    std::optional<fundo::Picture> stress, sheet;
    std::optional<fundo::DossierBars> bars;
    bool ranToEnd = false;

    explicit Footing(const fundo::TextMetrics& metrics) {
        fundo::ScriptedUserInterface ui;
        const std::string name = "design_rect_basic.FDO";
        fundo::ReadDataFile(calculated, std::string(FUNDO_EXAMPLES_DIR) + "/design_rect_basic/" + name, ui);
        calculated.currentDataFile = Folder().File(name);
        ranToEnd = fundo::RunCalculation(calculated, ui, &record);
        chosen = calculated;
        fundo::ChooserForm form;
        fundo::ShowChooser(chosen, form);
        for (const fundo::BarSet set : {fundo::BarSet::AlongBXM, fundo::BarSet::AlongAYM}) {
            const auto& list =
                set == fundo::BarSet::AlongBXM ? chosen.results.barProposalsBXM : chosen.results.barProposalsAYM;
            for (std::size_t i = 0; i < list.size(); ++i) {
                if (fundo::ProposalGivesEnoughSteel(chosen, set, static_cast<int>(i))) {
                    fundo::SelectProposal(chosen, form, set, static_cast<int>(i));
                    break;
                }
            }
        }
        fundo::ConfirmChooser(chosen, form, params, ui);
        stress = fundo::RecordStressDiagram(calculated, fundo::StressLayoutFor(800, 600), metrics);
        const fundo::SheetInput input{chosen, params, false};
        if (params.configChosen) {
            sheet = fundo::RecordReinforcementPrint(input, fundo::kSheetA4Width, fundo::kSheetA4Height, metrics);
            bars.emplace(fundo::DossierBars{params, fundo::ScheduleRows(input)});
        }
    }

    fundo::DossierInput Input() const {
        return {calculated,
                record,
                &*stress,
                sheet ? &*sheet : nullptr,
                bars ? &*bars : nullptr,
                QDate(2025, 1, 1).toString(QStringLiteral("dd/MM/yyyy")).toStdString()};
    }
};

const fundo::QtTextMetrics& Metrics() {
    static const fundo::QtTextMetrics metrics;
    return metrics;
}

const Footing& Example() {
    static const Footing footing(Metrics());
    return footing;
}

bool Usable(benchmark::State& state) {
    if (!Example().ranToEnd || !Example().sheet) {
        state.SkipWithError("the example did not run to the end or gave no bars");
        return false;
    }
    return true;
}

void Pdf(benchmark::State& state) {
    if (!Usable(state)) return;
    const fundo::DossierInput in = Example().Input();
    for (auto _ : state) {
        benchmark::DoNotOptimize(fundo::DossierPdfBytes(in, Metrics(), "thuyetminh.pdf"));
    }
}

void Odt(benchmark::State& state) {
    if (!Usable(state)) return;
    const fundo::DossierInput in = Example().Input();
    for (auto _ : state) {
        benchmark::DoNotOptimize(fundo::DossierOdtBytes(in, Metrics(), "thuyetminh.odt"));
    }
}

// As fundo-draw writes it: built, then written over the last one.
void WriteFile(benchmark::State& state, const char* name) {
    if (!Usable(state)) return;
    const fundo::DossierInput in = Example().Input();
    const std::string path = Folder().File(name);
    for (auto _ : state) {
        fundo::WriteDossierFile(in, Metrics(), path);
    }
}

}  // namespace

BENCHMARK(Pdf)->Unit(benchmark::kMillisecond);
BENCHMARK(Odt)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteFile, pdf, "thuyetminh.pdf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteFile, odt, "thuyetminh.odt")->Unit(benchmark::kMillisecond);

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
