// The concrete, steel and soil libraries (tvbetong.thv, tvthep.thv,
// tvdat.thv): reading a library file, splitting its lines into fields, the
// row texts the pickers show, and taking the values of a picked row into
// the problem (or the soil dialog's entry texts). Values are texts, copied
// as they stand: never validated or converted.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/problem.h"

namespace fundo {

inline constexpr const char* kConcreteLibraryFile = "tvbetong.thv";
inline constexpr const char* kSteelLibraryFile = "tvthep.thv";
inline constexpr const char* kSoilLibraryFile = "tvdat.thv";

// Every line of a library file, an empty one included, with the blanks at
// both ends removed. UTF-8; a leading byte-order mark is dropped; CR LF and
// LF both end a line (a final line end gives no extra empty line). A file
// that is missing or cannot be read gives an empty list and reports nothing;
// a file larger than kMaxInputFileBytes throws FileTooLargeError.
std::vector<std::string> ReadLibraryFile(const std::string& path);
// The same rules applied to a file's content already in memory.
std::vector<std::string> LibraryLines(std::string_view content);

// The text before the first `sep`, empty when there is none.
std::string_view TextBefore(std::string_view s, char sep);
// The text after the first `sep`, the whole text when there is none.
std::string_view TextAfter(std::string_view s, char sep);

struct ConcreteEntry {
    std::string grade, compressive, tensile;
};
struct SteelEntry {
    std::string type, strength;
};
struct SoilEntry {
    std::string name, unitWeight, frictionAngle, cohesion, modulus;
};

// Splitting a line (its outer blanks are removed first).
// Concrete: grade, compressive := the text before the first comma in turn;
// tensile := the rest, not trimmed.
ConcreteEntry SplitConcreteLine(std::string_view line);
// Steel: type := the text before the first comma; strength := the rest.
SteelEntry SplitSteelLine(std::string_view line);
// Soil: name, γ, φ, c := the text before the first comma in turn, the rest
// trimmed each time; E0 := what remains.
SoilEntry SplitSoilLine(std::string_view line);

// Picker rows (TAB between the fields; two after the soil name).
std::string ConcreteRow(const ConcreteEntry& entry);
std::string SteelRow(const SteelEntry& entry);
std::string SoilRow(const SoilEntry& entry);

// The rows a picker shows for the lines of its file.
std::vector<std::string> ConcreteRows(const std::vector<std::string>& lines);
std::vector<std::string> SteelRows(const std::vector<std::string>& lines);
std::vector<std::string> SoilRows(const std::vector<std::string>& lines);

// Taking the values of a picked row.
struct ConcreteValues {
    std::string Rn, Rk;
};
// The row after its first TAB, outer blanks removed; Rn := the part before
// the next TAB, Rk := the part after it.
ConcreteValues TakeConcreteRow(std::string_view row);
// Ra := the row after its first TAB, unchanged.
std::string TakeSteelRow(std::string_view row);
// What follows the two TABs after the name, outer blanks removed; γ, φ and c
// in turn the part before the next TAB, the part after it trimmed and
// carried on; E0 := what remains. Order: γ, φ, c, E0.
std::array<std::string, 4> TakeSoilRow(std::string_view row);

// Write the taken values: Rn and Rk, and Ra, into the problem; γ, φ, c and
// E0 into [1..4] of the soil dialog's five entry texts (thickness, γ, φ, c,
// E0), whose thickness [0] stays.
void ApplyConcreteRow(Problem& problem, std::string_view row);
void ApplySteelRow(Problem& problem, std::string_view row);
void ApplySoilRow(std::array<std::string, 5>& entryTexts, std::string_view row);

}  // namespace fundo
