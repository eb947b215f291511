// File access for the core: whole-file reads, and writes that never destroy
// the previous file (a temporary file in the same folder renamed over it).
#pragma once

#include <stdexcept>
#include <string>

namespace fundo {

// An input/output failure: the path and the platform's error text.
class FileError : public std::runtime_error {
public:
    FileError(std::string path, std::string reason);
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

private:
    std::string path_;
    std::string reason_;
};

// Reads the whole file; throws FileError when it cannot be opened or read.
std::string ReadWholeFile(const std::string& path);

// Writes `content` to a temporary file beside `path`, flushes it and renames
// it over `path`. On any failure the old file is untouched, the temporary
// file removed and FileError thrown.
void WriteFileAtomically(const std::string& path, const std::string& content);

bool FileExists(const std::string& path);

}  // namespace fundo
