/*
 * Turns the text libraries of concrete, steel and soil into picker rows, and a picked row back
 * into input texts. Lines read from a file are split at commas into an entry, and the entry's
 * fields are joined with TABs to form the row. The take functions undo that TAB layout, so each of
 * them must change together with its row function. The apply functions then store the values as
 * text in the problem or in the caller's array. No state is kept between calls.
 */
#include "model/library_files.h"

#include "model/file_io.h"
#include "model/text.h"

namespace fundo {

namespace {

constexpr char kTab = '\t';

// Gives one row per line in the same order, so row i belongs to line i. An empty line still yields
// a row, made of TABs alone.
template <typename Split, typename Row>
std::vector<std::string> PickerRows(const std::vector<std::string>& lines, Split split, Row row) {
    std::vector<std::string> rows;
    rows.reserve(lines.size());
    for (const std::string& line : lines) {
        rows.push_back(row(split(line)));
    }
    return rows;
}

}  // namespace

std::vector<std::string> LibraryLines(std::string_view content) {
    std::vector<std::string> lines = SplitLines(content);
    for (std::string& line : lines) {
        line = Trim(line);
    }
    return lines;
}

std::vector<std::string> ReadLibraryFile(const std::string& path) {
    // FileTooLargeError derives from FileError, so its handler must come first; otherwise an
    // oversized file would pass for an empty library.
    try {
        return LibraryLines(ReadWholeFile(path));
    } catch (const FileTooLargeError&) {
        throw;  // not a library: the caller says so
    } catch (const FileError&) {
        // A missing or unreadable library is an empty one; nothing is reported.
        return {};
    }
}

std::string_view TextBefore(std::string_view s, char sep) {
    const std::size_t pos = s.find(sep);
    return pos == std::string_view::npos ? std::string_view() : s.substr(0, pos);
}

std::string_view TextAfter(std::string_view s, char sep) {
    const std::size_t pos = s.find(sep);
    return pos == std::string_view::npos ? s : s.substr(pos + 1);
}

ConcreteEntry SplitConcreteLine(std::string_view line) {
    const std::string trimmed = Trim(line);
    // The view points into `trimmed`, which has to outlive it; the entry's fields are copies and
    // can be returned.
    std::string_view s = trimmed;
    ConcreteEntry entry;
    entry.grade = TextBefore(s, ',');
    s = TextAfter(s, ',');
    entry.compressive = TextBefore(s, ',');
    entry.tensile = TextAfter(s, ',');
    return entry;
}

SteelEntry SplitSteelLine(std::string_view line) {
    const std::string trimmed = Trim(line);
    SteelEntry entry;
    entry.type = TextBefore(trimmed, ',');
    entry.strength = TextAfter(trimmed, ',');
    return entry;
}

SoilEntry SplitSoilLine(std::string_view line) {
    std::string s = Trim(line);
    SoilEntry entry;
    // Without a comma the field stays empty and the text is carried on, so a short line ends up in
    // the modulus: "Clay,1.8" gives name "Clay", three empty fields and modulus "1.8".
    for (std::string* field : {&entry.name, &entry.unitWeight, &entry.frictionAngle, &entry.cohesion}) {
        *field = TextBefore(s, ',');
        s = Trim(TextAfter(s, ','));
    }
    entry.modulus = s;
    return entry;
}

std::string ConcreteRow(const ConcreteEntry& e) { return e.grade + kTab + e.compressive + kTab + e.tensile; }

std::string SteelRow(const SteelEntry& e) { return e.type + kTab + e.strength; }

std::string SoilRow(const SoilEntry& e) {
    return e.name + kTab + kTab + e.unitWeight + kTab + e.frictionAngle + kTab + e.cohesion + kTab + e.modulus;
}

std::vector<std::string> ConcreteRows(const std::vector<std::string>& lines) {
    return PickerRows(lines, SplitConcreteLine, ConcreteRow);
}

std::vector<std::string> SteelRows(const std::vector<std::string>& lines) {
    return PickerRows(lines, SplitSteelLine, SteelRow);
}

std::vector<std::string> SoilRows(const std::vector<std::string>& lines) {
    return PickerRows(lines, SplitSoilLine, SoilRow);
}

ConcreteValues TakeConcreteRow(std::string_view row) {
    // "B20", "115" and "9" joined by TABs give Rn "115" and Rk "9"; the grade is dropped.
    const std::string_view s = TrimSpaces(TextAfter(row, kTab));
    return {std::string(TextBefore(s, kTab)), std::string(TextAfter(s, kTab))};
}

std::string TakeSteelRow(std::string_view row) { return std::string(TextAfter(row, kTab)); }

std::array<std::string, 4> TakeSoilRow(std::string_view row) {
    // One TextAfter for each of the two TABs that SoilRow puts after the name.
    std::string_view s = TrimSpaces(TextAfter(TextAfter(row, kTab), kTab));
    std::array<std::string, 4> values;
    for (int i = 0; i < 3; ++i) {
        values[i] = TextBefore(s, kTab);
        s = TrimSpaces(TextAfter(s, kTab));
    }
    values[3] = s;
    return values;
}

void ApplyConcreteRow(Problem& problem, std::string_view row) {
    ConcreteValues values = TakeConcreteRow(row);
    problem.params.Rn = std::move(values.Rn);
    problem.params.Rk = std::move(values.Rk);
}

void ApplySteelRow(Problem& problem, std::string_view row) { problem.params.Ra = TakeSteelRow(row); }

void ApplySoilRow(std::array<std::string, 5>& entryTexts, std::string_view row) {
    std::array<std::string, 4> values = TakeSoilRow(row);
    for (int i = 0; i < 4; ++i) {
        // Shifted by one because [0] holds the thickness, which no library row supplies.
        entryTexts[i + 1] = std::move(values[i]);
    }
}

}  // namespace fundo
