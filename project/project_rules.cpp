// Combinations built from load cases, and the grouping of columns into types.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "project/project.h"

namespace fundo {

namespace {

TypeChoices NewType(const std::string& name) {
    TypeChoices t;
    t.name = name;
    return t;
}

}  // namespace

// Follows the order of the rules and sums each rule's load cases times their factors: Nz of 100 at
// 1.1 and 50 at 1.2 gives 110 + 60 = 170. If the column has two cases of one name, the first is
// used.
std::vector<Combination> BuildCombinations(const ProjectColumn& column, const std::vector<CombinationRule>& rules,
                                           std::vector<std::string>& warnings) {
    std::vector<Combination> out;
    for (const auto& rule : rules) {
        Combination c{rule.name, rule.kind, {}};
        bool complete = true;
        for (const auto& [caseName, factor] : rule.factors) {
            const auto it = std::find_if(column.loadCases.begin(), column.loadCases.end(),
                                         [&](const LoadCase& lc) { return lc.name == caseName; });
            // A partial sum would pass for a real combination with too little load, so the whole
            // rule is dropped for this column. The search ends at the first missing case, which
            // gives one warning per rule even if several are missing.
            if (it == column.loadCases.end()) {
                warnings.push_back("Cột " + column.label + ": tổ hợp " + rule.name + " cần trường hợp tải \"" +
                                   caseName + "\" mà cột không có: bỏ qua tổ hợp này");
                complete = false;
                break;
            }
            c.loads.Nz += factor * it->loads.Nz;
            c.loads.Qx += factor * it->loads.Qx;
            c.loads.Qy += factor * it->loads.Qy;
            c.loads.Mx += factor * it->loads.Mx;
            c.loads.My += factor * it->loads.My;
        }
        if (complete) {
            out.push_back(std::move(c));
        }
    }
    return out;
}

// Combinations given with the column win, and its load cases are then ignored. A column with
// neither returns an empty list at once, which spares it a warning for every rule.
std::vector<Combination> ColumnCombinations(const ProjectColumn& column, const std::vector<CombinationRule>& rules,
                                            std::vector<std::string>& warnings) {
    if (!column.combinations.empty() || column.loadCases.empty()) {
        return column.combinations;
    }
    return BuildCombinations(column, rules, warnings);
}

// Service combinations do not count. The flag lets the first design force in whatever its sign:
// with -50 and -20 the result is -20, where a plain maximum from 0 would give 0. Without a design
// combination the result is 0.
double DesignForce(const std::vector<Combination>& combinations) {
    bool any = false;
    double largest = 0;
    for (const auto& c : combinations) {
        if (c.kind == CombinationKind::Design && (!any || c.loads.Nz > largest)) {
            largest = c.loads.Nz;
            any = true;
        }
    }
    return largest;
}

// Changes the project it is given: the list of types is rebuilt, and automatic grouping also
// overwrites each column's type. RunProject passes a copy for this reason. Problems come only from
// grouping by hand.
std::vector<std::string> GroupColumns(Project& project) {
    std::vector<std::string> problems;
    auto& columns = project.columns;
    if (project.grouping.mode == GroupingMode::ByHand) {
        std::vector<TypeChoices> types;
        for (const auto& c : columns) {
            if (c.type.empty()) {
                problems.push_back("Cột " + c.label + " chưa thuộc kiểu móng nào");
                continue;
            }
            // Types follow the columns' order of first use. One already in the project keeps its
            // choices, and one that no column names any more drops out.
            if (std::none_of(types.begin(), types.end(), [&](const TypeChoices& t) { return t.name == c.type; })) {
                const auto kept = std::find_if(project.types.begin(), project.types.end(),
                                               [&](const TypeChoices& t) { return t.name == c.type; });
                types.push_back(kept != project.types.end() ? *kept : NewType(c.type));
            }
        }
        project.types = std::move(types);
        return problems;
    }
    // Sections in the order they first appear; in each, the heaviest column
    // not yet placed leads a new type and takes every column within the
    // percentage of its force.
    std::vector<std::size_t> order(columns.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::vector<Section> sections;
    std::vector<std::size_t> sectionOf(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // A linear search needs only equality, and the position found serves as the section's rank
        // in the sort.
        auto it = std::find(sections.begin(), sections.end(), columns[i].section);
        if (it == sections.end()) {
            sections.push_back(columns[i].section);
            it = sections.end() - 1;
        }
        sectionOf[i] = static_cast<std::size_t>(it - sections.begin());
    }
    std::vector<double> force(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        std::vector<std::string> unused;  // said when the project runs
        force[i] = DesignForce(ColumnCombinations(columns[i], project.combinationRules, unused));
    }
    // Indexes are sorted, so the columns themselves stay in place. Section comes first to keep its
    // columns adjacent, which the grouping loop relies on; equal forces keep the project's order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (sectionOf[a] != sectionOf[b]) {
            return sectionOf[a] < sectionOf[b];
        }
        return force[a] > force[b];
    });
    const double share = project.grouping.percent / 100.0;
    std::vector<TypeChoices> types;
    std::vector<bool> placed(columns.size(), false);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t lead = order[k];
        if (placed[lead]) {
            continue;
        }
        // Numbers run on across sections. Saved choices are found by this name, so they follow the
        // number and not the columns that once had it.
        const std::string name = "M" + std::to_string(types.size() + 1);
        const auto kept = std::find_if(project.types.begin(), project.types.end(),
                                       [&](const TypeChoices& t) { return t.name == name; });
        types.push_back(kept != project.types.end() ? *kept : NewType(name));
        // The lead's force less the percentage of its size: a force on that
        // bound still belongs to the type.
        const double lowest = force[lead] - std::abs(force[lead]) * share;
        // Starts at the lead itself and stops where the section changes. With 10 percent and
        // forces 1000, 900 and 899 the bound is 900: the first two form M1 and 899 leads M2. For a
        // lead of -100 the bound is -110, below the lead, so it still takes its own place.
        for (std::size_t m = k; m < order.size() && sectionOf[order[m]] == sectionOf[lead]; ++m) {
            const std::size_t i = order[m];
            if (!placed[i] && force[i] >= lowest) {
                placed[i] = true;
                columns[i].type = name;
            }
        }
    }
    project.types = std::move(types);
    return problems;
}

}  // namespace fundo
