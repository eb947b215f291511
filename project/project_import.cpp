#include "project/project_import.h"

#include <map>
#include <set>
#include <string>
#include <utility>

#include "model/numbers.h"
#include "project/preset_rules.h"

namespace fundo {

// The template's column as the project's section: the data file's text
// read as a number, above 0.
std::optional<Section> TemplateSection(const Problem& p) {
    auto positive = [](const std::string& text) -> std::optional<double> {
        const auto v = ParseNumber(text);
        return v && *v > 0 ? v : std::nullopt;
    };
    Section s;
    if (p.options.footingShape == FootingShape::CircularColumn) {
        const auto d = positive(p.column.DZC);
        if (!d) {
            return std::nullopt;
        }
        s.circular = true;
        s.DZC = *d;
        return s;
    }
    const auto b = positive(p.column.BXC);
    const auto a = positive(p.column.AYC);
    if (!b || !a) {
        return std::nullopt;
    }
    s.BXC = *b;
    s.AYC = *a;
    return s;
}

namespace {

// The columns of the rows' joints, in the order they first appear. A joint
// of the same label on two stories is two columns, the second and later
// named with their story; a label still taken gets a number.
class JointColumns {
public:
    JointColumns(const Section& section, std::size_t rowCount) : section_(section), rowCount_(rowCount) {}

    ProjectColumn& Of(const reactions::Reaction& row) {
        const auto key = std::make_pair(row.story, row.joint);
        auto it = index_.find(key);
        if (it == index_.end()) {
            std::string label = row.joint;
            if (labels_.count(label) && !row.story.empty()) {
                label = row.joint + " (" + row.story + ")";
            }
            // Bounded: each try below is a label no column has yet, or
            // the next number; there are fewer columns than rows.
            for (std::size_t n = 2; labels_.count(label) && n <= rowCount_ + 1; ++n) {
                label = row.joint + " #" + std::to_string(n);
            }
            ProjectColumn c;
            c.label = label;
            c.section = section_;
            labels_.insert(label);
            it = index_.emplace(key, columns.size()).first;
            columns.push_back(std::move(c));
        }
        return columns[it->second];
    }

    std::vector<ProjectColumn> columns;

private:
    Section section_;
    std::size_t rowCount_;
    std::map<std::pair<std::string, std::string>, std::size_t> index_;  // (story, joint) → column
    std::set<std::string> labels_;
};

Loads LoadsOf(const reactions::Reaction& row) {
    const reactions::FootingLoads& l = row.loads;
    return {l.Nz, l.Qx, l.Qy, l.Mx, l.My};
}

std::string Trimmed(const std::string& s) {
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) {
        return {};
    }
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

std::string Lower(std::string s) {
    for (char& ch : s) {
        if (ch >= 'A' && ch <= 'Z') {
            ch = static_cast<char>(ch - 'A' + 'a');
        }
    }
    return s;
}

}  // namespace

std::vector<ProjectColumn> ColumnsFromReactions(const std::vector<reactions::Reaction>& rows, const Section& section) {
    JointColumns joints(section, rows.size());
    for (const reactions::Reaction& row : rows) {
        // The tables mark no combination as a service one: every row is a
        // design load until the engineer says otherwise in the project.
        joints.Of(row).combinations.push_back({row.combination, CombinationKind::Design, LoadsOf(row)});
    }
    return std::move(joints.columns);
}

LoadCaseColumns LoadCaseColumnsFromReactions(const std::vector<reactions::Reaction>& rows, const Section& section,
                                             const CaseNameMap& names) {
    LoadCaseColumns out;
    JointColumns joints(section, rows.size());
    // (column label, case name) → the line that gave it.
    std::map<std::pair<std::string, std::string>, std::size_t> seen;
    for (const reactions::Reaction& row : rows) {
        // An envelope's Max and Min, or one step of a case, are not the
        // case itself: the rules would add an extreme to an extreme.
        if (!row.stepType.empty()) {
            out.refused.push_back({row.line, "dòng " + row.stepType + " của " + row.outputCase +
                                                 " (bao hoặc một bước), không phải một trường hợp tải"});
            continue;
        }
        if (Lower(row.caseType) == "combination") {
            out.refused.push_back(
                {row.line, row.outputCase + " là một tổ hợp (Case Type " + row.caseType + "), không phải trường hợp tải"});
            continue;
        }
        const auto mapped = names.find(row.outputCase);
        const std::string name = mapped != names.end() ? mapped->second : row.outputCase;
        ProjectColumn& column = joints.Of(row);
        const auto [it, inserted] = seen.emplace(std::make_pair(column.label, name), row.line);
        if (!inserted) {
            out.refused.push_back({row.line, "cột " + column.label + " đã có trường hợp tải " + name + " (dòng " +
                                                 std::to_string(it->second) + ")"});
            continue;
        }
        column.loadCases.push_back({name, LoadsOf(row)});
    }
    out.columns = std::move(joints.columns);
    return out;
}

std::vector<std::string> TableCaseNames(const std::vector<reactions::Reaction>& rows) {
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const reactions::Reaction& row : rows) {
        if (seen.insert(row.outputCase).second) {
            names.push_back(row.outputCase);
        }
    }
    return names;
}

std::optional<CaseNameMap> ParseCaseNameMap(const std::string& text, std::string& error) {
    CaseNameMap map;
    std::size_t start = 0;
    // Bounded: each pass takes the text up to the next comma, or the rest.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            comma = text.size();
        }
        const std::string pair = text.substr(start, comma - start);
        const std::size_t eq = pair.find('=');
        const std::string from = Trimmed(pair.substr(0, eq));
        const std::string to = eq == std::string::npos ? std::string() : Trimmed(pair.substr(eq + 1));
        if (eq == std::string::npos || from.empty() || to.empty() || to.find('=') != std::string::npos) {
            error = "\"" + pair + "\" không có dạng TÊNBẢNG=TÊNTỔHỢP";
            return std::nullopt;
        }
        if (!map.emplace(from, to).second) {
            error = "tên " + from + " được đổi hai lần";
            return std::nullopt;
        }
        start = comma + 1;
    }
    return map;
}

std::vector<CombinationRule> PresetCombinationRules() {
    return ReadCombinationPreset(kPresetRulesText, kPresetRulesName);
}

}  // namespace fundo
