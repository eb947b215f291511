// What every report file shares: its name beside the data file, UTF-8 with
// CR LF, the header block, and the column helpers; and the set of reports
// one calculation writes.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/calculation_record.h"
#include "model/problem.h"

namespace fundo {

inline constexpr const char* kProgramTitle = "Chương trình tính toán móng đơn Fundo - Kora - Veldra";

// The data file's path with the extension of its file name replaced by
// `extension` (".RTC"); a name without a dot gets the extension appended.
std::string ReportPath(const std::string& dataFile, const std::string& extension);

// The reports of one calculation, kept in memory and written together when
// it ends: a design rebuilds each report many times while it enlarges the
// base, and the files of one run replace the previous ones as a set.
// Steps run on their own (outside RunCalculation) get a set of their own
// and Write() it when their reports should reach the disk.
class ReportSet {
public:
    // The content of the report at `path`, or nullptr when the set has none.
    const std::string* Find(const std::string& path) const;
    // Adds the report, or replaces the one of the same path.
    void Put(const std::string& path, std::string content);
    bool empty() const { return reports_.empty(); }

    // From now on the set keeps no text: lines are dropped as they come and
    // nothing is put, read back or written. For runs whose reports nobody
    // reads; the record is kept as ever.
    void DropText() { keepsText_ = false; }
    bool keepsText() const { return keepsText_; }

    // Writes every report and empties the set. When one cannot be written
    // none is replaced and FileError names the one that failed.
    void Write();
    // Hands every report over without writing it and empties the set.
    std::vector<std::pair<std::string, std::string>> Take();

    // The record of the run these reports come from: the steps that build
    // a report record their checks and tables here as they compute them.
    CalculationRecord& record() { return record_; }
    const CalculationRecord& record() const { return record_; }

private:
    std::vector<std::pair<std::string, std::string>> reports_;  // path, content
    CalculationRecord record_;
    bool keepsText_ = true;
};

// A report being built: lines kept in memory until Close() puts them into
// its report set.
class ReportFile {
public:
    ReportFile(ReportSet& reports, std::string path) : reports_(&reports), path_(std::move(path)) {}
    void Line(std::string text = {}) {
        if (reports_->keepsText()) {
            lines_.push_back(std::move(text));
        }
    }
    void Close();
    const std::string& path() const { return path_; }
    const std::vector<std::string>& lines() const { return lines_; }
    std::vector<std::string>& lines() { return lines_; }

private:
    ReportSet* reports_;
    std::string path_;
    std::vector<std::string> lines_;
};

// Starts a report: header lines 1 to 6 and, with `withSizes`, the footing
// block. Records the path in the problem's results.
ReportFile OpenReport(Problem& problem, ReportSet& reports, const std::string& extension, const std::string& title,
                      bool withSizes);

// Continues a report built earlier: the one in `reports`, else the file on
// disk (a missing file starts empty). Records the path as OpenReport does.
ReportFile AppendReport(Problem& problem, ReportSet& reports, const std::string& extension);

// Column headings right-aligned to their width in characters, cut when longer.
std::string PadLeft8(std::string_view text);
std::string PadLeft10(std::string_view text);
std::string PadLeft6(std::string_view text);  // trims first
std::string PadLeft3(std::string_view text);  // trims first

}  // namespace fundo
