// The problem data file (.FDO): positional lines of section headers and
// key=value lines. The writer stores the input texts exactly as typed; the
// reader walks the lines in the writer's order and never compares keys.
// After the end marker follow the sections of model/data_file_trailer.h
// (the title information, the drawing choices), read by key once the
// positional part has loaded.
#pragma once

#include <string>

#include "model/problem.h"
#include "model/user_interface.h"

namespace fundo {

inline constexpr const char* kFormatErrorNotice = "Tệp số liệu không đúng kiểu, mời bạn kiểm tra lại!";

// The whole file text the writer produces for `path` (line 2 names it).
std::string DataFileText(const Problem& problem, const std::string& path);

// Writes the data file (temporary file renamed over the old one). Throws
// FileError when it cannot be written; the old file then stays intact.
void WriteDataFile(const Problem& problem, const std::string& path);

enum class ReadResult { Loaded, FormatError };

// Loads the file into the problem under the progress window. Throws
// FileError (nothing read) when the file cannot be opened. A format error
// shows its one notice and returns FormatError; the fields read before it
// keep their new values.
ReadResult ReadDataFile(Problem& problem, const std::string& path, UserInterface& ui);

// The same, from text already in memory (used by the reader above).
ReadResult ReadDataText(Problem& problem, const std::string& content, const std::string& path,
                        UserInterface& ui);

}  // namespace fundo
