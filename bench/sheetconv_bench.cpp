// Cost of the converter on the largest drawing it accepts (kMaxSheetEntities
// entities, mostly bars seen end-on) and on an absurd file it refuses: the
// count, the drawing and the DXF written beside its target.
#include <benchmark/benchmark.h>

#include <string>

#include "sheetconv/dxf_output.h"
#include "sheetconv/footing_sheet.h"
#include "sheetconv/parameter_file.h"
#include "tests/common/scratch_dir.h"
#include "tests/sheetconv/kqv_text.h"

namespace {

using fundo::testing::Kqv;

// 42 m sides with bars every 10 mm: just under the bound.
const fundo::ConverterParameters& Largest() {
    static const fundo::ConverterParameters p = fundo::ParseParameterFile(fundo::testing::KqvBigButAccepted());
    return p;
}

void CountLargest(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(fundo::CountFootingSheet(Largest()));
    }
}
BENCHMARK(CountLargest)->Unit(benchmark::kMillisecond);

void ConvertLargest(benchmark::State& state) {
    const fundo::testing::ScratchDir dir;
    const std::string dxf = dir.File("mong.dxf");
    state.counters["entities"] = static_cast<double>(fundo::CountFootingSheet(Largest()).entities);
    for (auto _ : state) {
        fundo::CheckFootingSheetSize(Largest());
        fundo::WriteDxf(fundo::BuildFootingSheet(Largest()), dxf);
    }
}
BENCHMARK(ConvertLargest)->Unit(benchmark::kMillisecond);

// 1000 m sides, bars every 10 mm and 100000 dowels: counted and refused.
void RefuseAbsurd(benchmark::State& state) {
    const fundo::ConverterParameters p = fundo::ParseParameterFile(Kqv({{3, "3=999.99 999.99 900 0.4 1.5"},
                                                                        {4, "4=2 2 2"},
                                                                        {6, "6=16 100000"},
                                                                        {7, "7=8 10"},
                                                                        {8, "8=12 0.01"},
                                                                        {9, "9=14 0.01"}}));
    for (auto _ : state) {
        benchmark::DoNotOptimize(fundo::CountFootingSheet(p));
    }
}
BENCHMARK(RefuseAbsurd)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
