// The report of the soil index statistics: one line per index with its
// number of values, its method and its design value.
#pragma once

#include <string>

#include "model/user_interface.h"
#include "soilstats/soil_index.h"

namespace fundo {

// Name of the report file; it is written to the process's current folder.
inline constexpr const char* kIndexReportName = "fdo$.fdo$";

// The report's text (UTF-8, CR LF). An index reduced by method A to a
// value below 0 is reported all the same, after a notice naming its
// 1-based position.
std::string IndexReportText(const SoilIndexList& list, UserInterface& ui);

// Writes the report over "fdo$.fdo$" in `folder` (the current folder by
// default) and returns the path written. Throws FileError when the file
// cannot be written; the notices of IndexReportText have been shown then.
std::string WriteIndexReport(const SoilIndexList& list, UserInterface& ui, const std::string& folder = "");

}  // namespace fundo
