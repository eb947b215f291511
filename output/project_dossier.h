// The project's dossier: one document with the project's general part once
// (title information, template data, columns and combinations, the
// grouping rule, the schedule of footings), then each footing type's part:
// its governing checks and the single dossier of its data file.
#pragma once

#include <string>
#include <vector>

#include "drawing/canvas.h"
#include "project/project.h"
#include "project/project_run.h"

namespace fundo {

// Writes the dossier of `result` (a run of `project`) to `path`, PDF or ODT
// by its extension, through WriteFileAtomically: a failure keeps the old
// file. Each type's data file is calculated again in memory, its bars
// chosen as the sheet's chooser takes them (the type's drawing choices, or
// the first rows that give enough steel). What leaves a type's drawing out
// goes to `warnings`. Throws FileError, or ProjectError when the project
// cannot be taken (a broken template, a run that stopped before its types).
void WriteProjectDossier(const Project& project, const ProjectResult& result, const TextMetrics& metrics,
                         const std::string& path, const std::string& today, std::vector<std::string>& warnings);

}  // namespace fundo
