// Cost of reading a building's reactions: 500 joints with 20 combinations
// (10 000 rows) as a semicolon CSV with decimal commas and as an XLSX
// sheet, read and mapped onto the footings' loads.
#include <benchmark/benchmark.h>

#include <string>

#include "reactions/reactions.h"

namespace {

// Builds the same table of synthetic reactions twice, as CSV text and as a hand-assembled zip
// holding one sheet, and times parsing plus import on each. Both builders walk joints and
// combinations in the same order and take their values from the same generator, so the two timings
// cover equal numbers. Each input is built once, on first use, and kept in a static. The shared
// timing routine also checks that the import returned the full row count.
constexpr int kJoints = 500;
constexpr int kCombinations = 20;

// Gives a whole part from -48 to 48 and up to three fraction digits without zero padding: i = 50,
// j = 3 gives "2,353", and i = 1, j = 2 gives "-47,9". There is always exactly one comma, which
// the sheet builder relies on.
std::string Number(int i, int j) { return std::to_string(i % 97 - 48) + "," + std::to_string((i * 7 + j) % 1000); }

const std::string& Csv() {
    static const std::string text = [] {
        std::string t = "Story;Label;Unique Name;Output Case;Case Type;Step Type;FX;FY;FZ;MX;MY;MZ\r\n";
        t += ";;;;;;kN;kN;kN;kN-m;kN-m;kN-m\r\n";
        for (int j = 0; j < kJoints; ++j) {
            for (int c = 0; c < kCombinations; ++c) {
                // The third field stays unique because there are fewer than 100 combinations: j =
                // 3, c = 5 gives 305. The trailing semicolon, followed by the one before the first
                // number, leaves Step Type empty.
                t += "Base;" + std::to_string(j + 1) + ";" + std::to_string(j * 100 + c) + ";\"COMB" +
                     std::to_string(c + 1) + "\";Combination;";
                for (int k = 0; k < 6; ++k) {
                    t += ";" + Number(j + k, c);
                }
                t += "\r\n";
            }
        }
        return t;
    }();
    return text;
}

// Appends the low bytes of v, least significant first, as zip fields require: 0x04034b50 in 4
// bytes becomes 50 4b 03 04.
void Put(std::string& b, unsigned long v, int bytes) {
    for (int k = 0; k < bytes; ++k) {
        b += static_cast<char>((v >> (8 * k)) & 0xFF);
    }
}

// The same rows as the one sheet of a stored (uncompressed) zip: the cost
// measured is the reader's, not zlib's.
const std::string& Xlsx() {
    static const std::string bytes = [] {
        std::string sheet = "<worksheet><sheetData>";
        sheet += "<row r=\"1\">";
        const char* const header[] = {"Story", "Label", "Output Case", "FX", "FY", "FZ", "MX", "MY", "MZ"};
        for (const char* h : header) {
            sheet += std::string("<c t=\"inlineStr\"><is><t>") + h + "</t></is></c>";
        }
        sheet += "</row>";
        // Row 1 is the header, so data starts at 2.
        int r = 2;
        for (int j = 0; j < kJoints; ++j) {
            for (int c = 0; c < kCombinations; ++c) {
                sheet += "<row r=\"" + std::to_string(r++) + "\"><c t=\"inlineStr\"><is><t>Base</t></is></c><c><v>" +
                         std::to_string(j + 1) + "</v></c><c t=\"inlineStr\"><is><t>COMB" + std::to_string(c + 1) +
                         "</t></is></c>";
                for (int k = 0; k < 6; ++k) {
                    std::string n = Number(j + k, c);
                    // A cell value in the sheet's XML takes a decimal point, whatever the locale.
                    n[n.find(',')] = '.';
                    sheet += "<c><v>" + n + "</v></c>";
                }
                sheet += "</row>";
            }
        }
        sheet += "</sheetData></worksheet>";
        const std::string name = "xl/worksheets/sheet1.xml";
        std::string out, dir;
        // Writes the local header or the longer central directory entry, which share their middle
        // fields. The sheet must be complete by now, since its length is written as both the
        // compressed and uncompressed size; they are equal because method 0 stores the data as is.
        auto header2 = [&](std::string& b, bool central) {
            Put(b, central ? 0x02014b50 : 0x04034b50, 4);
            if (central) {
                Put(b, 20, 2);
            }
            Put(b, 20, 2);
            Put(b, 0, 2);
            Put(b, 0, 2);
            Put(b, 0, 4);
            Put(b, 0, 4);
            Put(b, sheet.size(), 4);
            Put(b, sheet.size(), 4);
            Put(b, name.size(), 2);
            Put(b, 0, 2);
            if (central) {
                Put(b, 0, 2);
                Put(b, 0, 2);
                Put(b, 0, 2);
                Put(b, 0, 4);
                // Offset of the local header: the only entry starts at byte 0.
                Put(b, 0, 4);
            }
            b += name;
        };
        header2(out, false);
        out += sheet;
        header2(dir, true);
        // Taken after the sheet and before the directory is appended, because the end record must
        // point to where the directory begins.
        const unsigned long dirOffset = out.size();
        out += dir;
        Put(out, 0x06054b50, 4);
        Put(out, 0, 4);
        Put(out, 1, 2);
        Put(out, 1, 2);
        Put(out, dir.size(), 4);
        Put(out, dirOffset, 4);
        Put(out, 0, 2);
        return out;
    }();
    return bytes;
}

void Read(benchmark::State& state, const std::string& bytes) {
    fundo::reactions::Mapping mapping;
    // Source and target units differ, so the import has conversions to do as well.
    mapping.force = fundo::reactions::ParseForceUnit("kN");
    mapping.length = fundo::reactions::ParseLengthUnit("m");
    mapping.intoForce = fundo::reactions::ParseForceUnit("T");
    mapping.intoLength = fundo::reactions::ParseLengthUnit("Mét");
    std::size_t rows = 0;
    for (auto _ : state) {
        const auto read = fundo::reactions::ParseTable(bytes);
        const auto result = fundo::reactions::ImportReactions(*read.table, mapping);
        rows = result.rows.size();
        benchmark::DoNotOptimize(result.rows.data());
    }
    // Expects 500 * 20 = 10000 rows from the last pass; the header and units lines must not count.
    // A partial read is reported as an error instead of as a fast result.
    if (rows != static_cast<std::size_t>(kJoints * kCombinations)) {
        state.SkipWithError("not every row was read");
    }
    state.counters["rows"] = static_cast<double>(rows);
    // The row count is for one pass; this flag multiplies it by the iterations before dividing by
    // the time.
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
}

// The argument is evaluated before the call, so building the text stays outside the timed loop.
void ReadCsv(benchmark::State& state) { Read(state, Csv()); }
BENCHMARK(ReadCsv)->Unit(benchmark::kMillisecond);

void ReadXlsx(benchmark::State& state) { Read(state, Xlsx()); }
BENCHMARK(ReadXlsx)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
