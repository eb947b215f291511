// The system's side of the file layer (file_io_posix.cpp or
// file_io_windows.cpp): what the common part of file_io.cpp builds on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fundo::file_system {

// A file written to its temporary name beside its target, waiting to be
// renamed over it.
struct PreparedFile {
    std::string path;    // as the caller named it (for messages)
    std::string target;  // the file replaced
    std::string temporary;
};

// Writes `content` to a new temporary file beside ReplaceableTarget(path);
// throws FileError naming `path`, leaving no temporary file.
PreparedFile WriteTemporary(const std::string& path, const std::string& content);

// Puts the temporary file in its target's place; throws FileError naming
// the caller's path, the temporary file then still there.
void RenameOverTarget(const PreparedFile& file);

void RemoveTemporary(const std::string& temporary);

// The reason for the system's own words for an error, when they are the
// words of one the system's table knows (ErrorReason(std::string_view)).
std::optional<std::string> ReasonForSystemText(std::string_view platformText);

}  // namespace fundo::file_system
