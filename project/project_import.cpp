#include "project/project_import.h"

#include <map>
#include <set>
#include <string>
#include <utility>

#include "model/numbers.h"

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

// One column per joint, in the order the joints first appear. A joint of
// the same label on two stories is two columns, the second and later
// named with their story; a label still taken gets a number.
std::vector<ProjectColumn> ColumnsFromReactions(const std::vector<reactions::Reaction>& rows, const Section& section) {
    std::vector<ProjectColumn> columns;
    std::map<std::pair<std::string, std::string>, std::size_t> index;  // (story, joint) → column
    std::set<std::string> labels;
    for (const reactions::Reaction& row : rows) {
        const auto key = std::make_pair(row.story, row.joint);
        auto it = index.find(key);
        if (it == index.end()) {
            std::string label = row.joint;
            if (labels.count(label) && !row.story.empty()) {
                label = row.joint + " (" + row.story + ")";
            }
            // Bounded: each try below is a label no column has yet, or
            // the next number; there are fewer columns than rows.
            for (std::size_t n = 2; labels.count(label) && n <= rows.size() + 1; ++n) {
                label = row.joint + " #" + std::to_string(n);
            }
            ProjectColumn c;
            c.label = label;
            c.section = section;
            labels.insert(label);
            it = index.emplace(key, columns.size()).first;
            columns.push_back(std::move(c));
        }
        // The tables mark no combination as a service one: every row is a
        // design load until the engineer says otherwise in the project.
        const reactions::FootingLoads& l = row.loads;
        columns[it->second].combinations.push_back(
            {row.combination, CombinationKind::Design, {l.Nz, l.Qx, l.Qy, l.Mx, l.My}});
    }
    return columns;
}

}  // namespace fundo
