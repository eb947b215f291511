// A project: one soil profile and one set of materials (a template data
// file), many columns with their load combinations, grouped into footing
// types. The project file is JSON (docs/project-file.md).
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/title_info.h"

namespace fundo {

inline constexpr const char* kProjectFormat = "fundo-project";
inline constexpr int kProjectVersion = 1;

enum class CombinationKind { Design, Service };  // "design" (tính toán), "service" (tiêu chuẩn)

// The five loads at the column foot, in the template's units and signs.
struct Loads {
    double Nz = 0, Qx = 0, Qy = 0, Mx = 0, My = 0;
    friend bool operator==(const Loads&, const Loads&) = default;
};

struct Combination {
    std::string name;
    CombinationKind kind = CombinationKind::Design;
    Loads loads;
    friend bool operator==(const Combination&, const Combination&) = default;
};

// A load case of a column (dead, live, wind ...) before it is combined.
struct LoadCase {
    std::string name;
    Loads loads;
    friend bool operator==(const LoadCase&, const LoadCase&) = default;
};

// A combination built from load cases: the sum of factor times case.
struct CombinationRule {
    std::string name;
    CombinationKind kind = CombinationKind::Design;
    std::vector<std::pair<std::string, double>> factors;  // load case, factor
    friend bool operator==(const CombinationRule&, const CombinationRule&) = default;
};

// The column's section in the template's length unit: BXC and AYC of a
// rectangular column, or DZC of a round one.
struct Section {
    bool circular = false;
    double BXC = 0, AYC = 0, DZC = 0;
    friend bool operator==(const Section&, const Section&) = default;
};

struct Position {
    double x = 0, y = 0;
    friend bool operator==(const Position&, const Position&) = default;
};

struct ProjectColumn {
    std::string label;
    Section section;
    std::optional<Position> position;
    std::string type;  // the footing type it belongs to; empty before grouping
    // From the reaction table, or built from the load cases by the rules.
    std::vector<Combination> combinations;
    std::vector<LoadCase> loadCases;
    friend bool operator==(const ProjectColumn&, const ProjectColumn&) = default;
};

enum class GroupingMode { Rule, ByHand };

// Same section, and the largest design Nz within `percent` of the type's largest.
struct GroupingRule {
    GroupingMode mode = GroupingMode::Rule;
    double percent = 10.0;
    friend bool operator==(const GroupingRule&, const GroupingRule&) = default;
};

// What the engineer chose for a type's drawing; kept for the drawing of
// its data file (the bars chosen by hand, the notes).
struct TypeChoices {
    std::string name;  // "M1"
    bool manualBars = false;
    std::string diameterBXM, spacingBXM, diameterAYM, spacingAYM;
    std::string notes;
    friend bool operator==(const TypeChoices&, const TypeChoices&) = default;
};

struct Project {
    TitleInfo title;
    std::string templateName;  // where the template was taken from (shown only)
    std::string templateText;  // the template data file, as that file holds it
    double roundingMm = 50.0;  // footing sizes are rounded up to this
    GroupingRule grouping;
    std::vector<CombinationRule> combinationRules;
    std::vector<ProjectColumn> columns;
    std::vector<TypeChoices> types;
    friend bool operator==(const Project&, const Project&) = default;
};

// A project file that cannot be taken: the message, in Vietnamese, names
// the file and the line or the entry at fault.
class ProjectError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The project file text (UTF-8 JSON, LF line ends, a final LF).
std::string ProjectText(const Project& project);
// Writes it through a temporary file renamed over `path`; FileError when it cannot.
void WriteProjectFile(const Project& project, const std::string& path);

// Reads the project file text; `name` is how the messages call the file.
// A file that is not JSON, not a project, of a newer version or wrong in
// its structure throws ProjectError and `project` is left as it was. A
// combination row that cannot be read is skipped and said in `warnings`.
void ReadProjectText(const std::string& text, const std::string& name, Project& project,
                     std::vector<std::string>& warnings);
// The same from a file; FileError when it cannot be read.
void ReadProjectFile(const std::string& path, Project& project, std::vector<std::string>& warnings);

// The 1-based line of byte `offset` of `text` (an offset past the end: the last line).
int LineOfOffset(const std::string& text, std::size_t offset);

// The combinations of `column` built by `rules` from its load cases. A
// rule naming a case the column has not is skipped and said in `warnings`.
std::vector<Combination> BuildCombinations(const ProjectColumn& column, const std::vector<CombinationRule>& rules,
                                           std::vector<std::string>& warnings);

// Reads a preset of combination rules (data/*.json). ProjectError when it cannot be taken.
std::vector<CombinationRule> ReadCombinationPreset(const std::string& text, const std::string& name);

// A preset with what it says of itself: its name and its note (where its
// factors come from and that they are to be checked), both may be empty.
struct CombinationPreset {
    std::string name, note;
    std::vector<CombinationRule> rules;
};
CombinationPreset ReadCombinationPresetWithNote(const std::string& text, const std::string& name);

// Puts every column into a type by the project's rule (types M1, M2, ... in
// the order they are made; the choices of a type whose name stays are
// kept) or, by hand, checks that every column names a type and lists each
// type once. Returns the problems (empty: every column is in exactly one type).
std::vector<std::string> GroupColumns(Project& project);

// The combinations a column is calculated with: its own when it has any,
// else those the rules build from its load cases.
std::vector<Combination> ColumnCombinations(const ProjectColumn& column, const std::vector<CombinationRule>& rules,
                                            std::vector<std::string>& warnings);

// The largest Nz of the design combinations (0 without one).
double DesignForce(const std::vector<Combination>& combinations);

}  // namespace fundo
