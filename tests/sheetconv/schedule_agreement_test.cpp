// The sheet's schedule and the converter's agree: every example through the
// calculation and the chooser's defaults gives the sheet's rows, and the
// parameter file written from the same state gives the converter's; both
// are adapters over one schedule, so their printed cells are the same.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "drawing/converter_parameters.h"
#include "drawing/drawing_parameters.h"
#include "drawing/reinforcement_sheet.h"
#include "engine/calculation.h"
#include "model/data_file.h"
#include "model/numbers.h"
#include "model/scripted_ui.h"
#include "model/text.h"
#include "sheetconv/parameter_file.h"
#include "sheetconv/schedule.h"

namespace fundo {
namespace {

namespace fs = std::filesystem;

// The data files: the program's examples and the test examples.
std::vector<std::string> ExampleFiles() {
    std::vector<std::string> files;
    for (const char* dir : {FUNDO_DATA_DIR, FUNDO_EXAMPLES_DIR}) {
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
            if (e.is_regular_file() && e.path().extension() == ".FDO") {
                files.push_back(e.path().string());
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A row's cells as printed: mark, diameter, count, length, total, weight.
using Cells = std::vector<std::string>;

// The sheet writes its numbers itself, with no decimals but the weight's.
Cells SheetCells(const SheetScheduleRow& r) {
    return {std::to_string(r.mark), std::to_string(r.diameter),       std::to_string(r.count),
            Trim(FormatFixed(r.length, 6, 0)), Trim(FormatFixed(r.total, 6, 0)), Trim(FormatFixed(r.weight, 8, 2))};
}

Cells ConverterCells(const RebarScheduleRow& r) {
    return {std::to_string(r.mark), r.diameterText, std::to_string(r.count), r.lengthText(), r.totalText(),
            r.weightText()};
}

TEST(ScheduleAgreement, SheetAndConverterListTheSameRowsForEveryExample) {
    const std::vector<std::string> files = ExampleFiles();
    ASSERT_GE(files.size(), 10u);
    // The calculation writes its reports beside the data file: each runs on
    // a copy in a folder of its own, never in the source tree.
    const fs::path scratch = fs::temp_directory_path() / ("fundo_schedule_agreement_" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    int compared = 0;
    for (const std::string& source : files) {
        const std::string file = (scratch / fs::path(source).filename()).string();
        fs::copy_file(source, file, fs::copy_options::overwrite_existing);
        for (const bool dowels : {false, true}) {
            const std::string name = source + (dowels ? " with dowels" : "");
            ScriptedUserInterface ui;
            ui.defaultYesNo = true;  // a smaller size or steel is accepted
            Problem p;
            if (ReadDataFile(p, file, ui) != ReadResult::Loaded || !RunCalculation(p, ui) ||
                p.results.pointCount < 2) {
                continue;  // an example whose calculation stops draws no sheet
            }
            ChooserForm form;
            ShowChooser(p, form);
            if (dowels) {
                form.dowels = true;
                form.dowelDiameter = "16";
                form.dowelCount = "8";
                form.dowelTieDiameter = "8";
                form.dowelTieSpacing = "200";
            }
            DrawingParameters params;
            if (!ConfirmChooser(p, form, params, ui).confirmed || !params.configChosen) {
                continue;
            }
            const SheetInput sheet{p, params, dowels};
            const std::vector<SheetScheduleRow> sheetRows = ScheduleRows(sheet);
            const std::vector<RebarScheduleRow> converterRows =
                BuildSchedule(ParseParameterFile(ConverterParameterText(sheet, DxfOptions{})));
            ASSERT_EQ(sheetRows.size(), converterRows.size()) << name;
            EXPECT_EQ(sheetRows.size(), dowels ? 4u : 2u) << name;
            for (std::size_t i = 0; i < sheetRows.size(); ++i) {
                EXPECT_EQ(SheetCells(sheetRows[i]), ConverterCells(converterRows[i])) << name << " row " << i + 1;
            }
            ++compared;
        }
    }
    fs::remove_all(scratch);
    // 15 of the 19 examples draw a sheet, each with and without dowels; a
    // change that makes them stop is a fault.
    EXPECT_GE(compared, 30) << "examples compared";
}

}  // namespace
}  // namespace fundo
