// File access for the core: whole-file reads with a size bound, and writes
// that never destroy the previous file (a temporary file in the same folder
// renamed over it).
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fundo {

// No file the program reads is anywhere near this size; a larger one is
// refused before it is read into memory.
inline constexpr std::size_t kMaxInputFileBytes = std::size_t{16} * 1024 * 1024;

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

// A file refused by ReadWholeFile because it is larger than its bound.
class FileTooLargeError : public FileError {
public:
    explicit FileTooLargeError(std::string path);
};

// Reads the whole file; throws FileError when it cannot be opened or read,
// FileTooLargeError when it holds more than `maxBytes` bytes.
std::string ReadWholeFile(const std::string& path, std::size_t maxBytes = kMaxInputFileBytes);

// Writes `content` to a temporary file beside `path`, flushes it and renames
// it over `path`. A symbolic link is followed: the file it points to is
// replaced and the link kept. On any failure the old file is untouched, the
// temporary file removed and FileError thrown.
void WriteFileAtomically(const std::string& path, const std::string& content);

// The same for a set of files that belong together (path, content): every
// file is written to its temporary file first and the temporary files are
// renamed only when all were written. On a failure before the renames no
// file is replaced, no temporary file stays and FileError names the file
// that failed.
void WriteFilesAtomically(const std::vector<std::pair<std::string, std::string>>& files);

bool FileExists(const std::string& path);

// The reason given when a write would replace something that is not a
// regular file (a device node, a fifo, a socket).
inline constexpr const char* kNotARegularFile =
    "đây không phải là tệp thông thường (thiết bị, ống dẫn hoặc socket) nên không ghi đè";

// The reason given on Windows when a write would replace a file marked
// read-only (Explorer refuses it too; on POSIX the folder's rights decide).
inline constexpr const char* kReadOnlyFile = "tệp được đánh dấu chỉ đọc (Read-only) nên không ghi đè";

// The file that a write to `path` replaces: symbolic links followed (also a
// link to a file that does not exist yet). Throws FileError when that file
// exists and is not a regular file; every writer here replaces regular
// files only.
std::string ReplaceableTarget(const std::string& path);

// The reason shown for a failed file operation: a Vietnamese text with the
// platform's own words in brackets, "không có quyền truy cập (Permission
// denied)". Every FileError this module throws carries such a reason.
std::string ErrorReason(int err);
// The same for the platform's words as a library hands them on (the text of
// an errno value, as QFile::errorString() gives it); any other text is
// returned as it stands, so a reason is never translated twice.
std::string ErrorReason(std::string_view platformText);

// The program's arguments after its name, as UTF-8 text: as given on POSIX;
// on Windows from the wide command line, as the narrow one loses every
// letter outside the ANSI code page ("Móng đơn M1.FDO").
std::vector<std::string> ProgramArguments(int argc, char** argv);

// The console shows the program's UTF-8 output as it is: on Windows the
// console is told so (it would read the bytes in its OEM code page); on
// POSIX nothing is to be done.
void UseUtf8Console();

#ifdef _WIN32
// Paths are UTF-8 everywhere in the program and UTF-16 at the system's
// boundary. Throws FileError for text that is not UTF-8 or holds a NUL;
// a long path gets the "\\?\" form that lifts the 260-character limit.
std::wstring WidePath(const std::string& utf8);
// The reason for a Windows error code (GetLastError), as ErrorReason for
// an errno value: Vietnamese with the system's words in brackets.
std::string SystemErrorReason(unsigned long code);
#endif

}  // namespace fundo
