// A project made from a reaction table and a template: shared by
// `fundo-calc --import` and the program's import dialog.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/problem.h"
#include "project/project.h"
#include "reactions/reactions.h"

namespace fundo {

// The template's column as the project's section: the data file's text
// read as a number, above 0; nothing when it is not.
std::optional<Section> TemplateSection(const Problem& templateProblem);

// One column per joint, in the order the joints first appear, every row a
// design combination of its column. A joint of the same label on two
// stories is two columns, the second and later named with their story; a
// label still taken gets a number.
std::vector<ProjectColumn> ColumnsFromReactions(const std::vector<reactions::Reaction>& rows, const Section& section);

// Table case names to the rules' case names ("DEAD" → "TT").
using CaseNameMap = std::map<std::string, std::string>;

// The rows read as load cases: the columns (made as ColumnsFromReactions
// makes them) with no combination of their own, and the rows that are no
// load case.
struct LoadCaseColumns {
    std::vector<ProjectColumn> columns;
    std::vector<reactions::RowProblem> refused;  // in line order
};

// Every row a load case of its column, named by `names` (a name the map
// has not stays as the table gives it). Refused: a row of an envelope or
// of any step (Max, Min, Step …), a row whose case type is a combination,
// and a row whose name, once mapped, its column has already.
LoadCaseColumns LoadCaseColumnsFromReactions(const std::vector<reactions::Reaction>& rows, const Section& section,
                                             const CaseNameMap& names);

// The case names of the rows in the order they first appear.
std::vector<std::string> TableCaseNames(const std::vector<reactions::Reaction>& rows);

// "DEAD=TT,LIVE=HT": each pair a table name, "=", a rules' name, blanks
// around them dropped, each table name once. Nothing, with the reason in
// Vietnamese in `error`, when it does not read.
std::optional<CaseNameMap> ParseCaseNameMap(const std::string& text, std::string& error);

// The rules a project of load cases starts with: the preset built into the
// program (data/tohop_co_ban.json).
std::vector<CombinationRule> PresetCombinationRules();

}  // namespace fundo
