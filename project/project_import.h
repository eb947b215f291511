// A project made from a reaction table and a template: shared by
// `fundo-calc --import` and the program's import dialog.
#pragma once

#include <optional>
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

}  // namespace fundo
