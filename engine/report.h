// What every report file shares: its name beside the data file, UTF-8 with
// CR LF, the header block, and the column helpers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/problem.h"

namespace fundo {

inline constexpr const char* kProgramTitle = "Chương trình tính toán móng đơn Fundo - Kora - Veldra";

// The data file's path with the extension of its file name replaced by
// `extension` (".RTC"); a name without a dot gets the extension appended.
std::string ReportPath(const std::string& dataFile, const std::string& extension);

// A report being written: lines kept in memory, written to disk in one go
// (temporary file renamed over the old report) by Close().
class ReportFile {
public:
    ReportFile(Problem& problem, std::string path) : problem_(&problem), path_(std::move(path)) {}
    void Line(std::string text = {}) { lines_.push_back(std::move(text)); }
    // Writes the file (or hands it to the problem's deferred store); throws
    // FileError when it cannot be written.
    void Close();
    const std::string& path() const { return path_; }
    const std::vector<std::string>& lines() const { return lines_; }
    std::vector<std::string>& lines() { return lines_; }

private:
    Problem* problem_;
    std::string path_;
    std::vector<std::string> lines_;
};

// Starts keeping reports in memory; FlushReports writes each one once and
// stops deferring. The reports are replaced as a set: when one cannot be
// written none is replaced and FileError names the one that failed.
void DeferReports(Problem& problem);
void FlushReports(Problem& problem);

// Starts a report: header lines 1 to 6 and, with `withSizes`, the footing
// block. Records the path in the problem's results.
ReportFile OpenReport(Problem& problem, const std::string& extension, const std::string& title, bool withSizes);

// Continues a report written earlier in the same calculation (its lines are
// read back; a missing file starts empty).
ReportFile AppendReport(Problem& problem, const std::string& extension);

std::string PadLeft8(std::string_view text);
std::string PadLeft10(std::string_view text);
std::string PadLeft6(std::string_view text);  // trims first
std::string PadLeft3(std::string_view text);  // trims first
std::string Spaces(int n);

}  // namespace fundo
