/*
 * Builds the text of the reports in memory and hands it to a set that goes to disk in one step.
 * OpenReport or AppendReport ties a ReportFile to a ReportSet; the caller adds lines and then
 * calls Close, without which the lines never reach the set. Write or Take later empties the set.
 * Both openers store the path in the problem's results at once, before any file is written.
 */
#include "engine/report.h"

#include "engine/engine_common.h"
#include "model/file_io.h"
#include "model/numbers.h"
#include "model/text.h"

namespace fundo {

namespace {

// Counts characters, not bytes, because a Vietnamese letter may take several bytes in UTF-8.
// "Usbt" in a width of 8 gets four leading spaces.
std::string PadLeft(std::string_view text, std::size_t width) {
    const std::size_t n = CharCount(text);
    // Cutting here also protects the subtraction below: both sizes are unsigned, so a longer text
    // would wrap to a huge number of spaces.
    if (n > width) {
        return FirstChars(text, width);
    }
    return std::string(width - n, ' ') + std::string(text);
}

// Where the problem's results record the path of a report.
std::string& RecordedPath(Problem& p, const std::string& extension) {
    if (extension == ".RTC") {
        return p.results.reportRtc;
    }
    if (extension == ".CLN") {
        return p.results.reportCln;
    }
    if (extension == ".LUN") {
        return p.results.reportLun;
    }
    // Every other extension lands here, so a new kind of report needs its own branch or it
    // overwrites this path.
    return p.results.reportClm;
}

}  // namespace

std::string ReportPath(const std::string& dataFile, const std::string& extension) {
    const std::size_t sep = dataFile.find_last_of("/\\");
    const std::size_t nameStart = sep == std::string::npos ? 0 : sep + 1;
    const std::size_t dot = dataFile.find_last_of('.');
    // A dot before the file name belongs to a directory. In "runs.v2/data" the last dot is at 4
    // and the name starts at 8, so ".RTC" is appended to the whole path.
    if (dot == std::string::npos || dot < nameStart) {
        return dataFile + extension;
    }
    return dataFile.substr(0, dot) + extension;
}

// The pointer leads into the set's own storage: use it before the next Put, Write or Take.
const std::string* ReportSet::Find(const std::string& path) const {
    for (const auto& [reportPath, content] : reports_) {
        if (reportPath == path) {
            return &content;
        }
    }
    return nullptr;
}

void ReportSet::Put(const std::string& path, std::string content) {
    for (auto& [reportPath, held] : reports_) {
        if (reportPath == path) {
            held = std::move(content);
            return;
        }
    }
    reports_.emplace_back(path, std::move(content));
}

void ReportSet::Write() {
    // The list is moved out first, so the set is empty even when the write throws, and a second
    // Write has nothing to retry.
    const auto reports = std::move(reports_);
    reports_.clear();
    // The reports of one calculation belong together: either all of them
    // replace the previous ones or none does.
    WriteFilesAtomically(reports);
}

std::vector<std::pair<std::string, std::string>> ReportSet::Take() {
    auto reports = std::move(reports_);
    reports_.clear();
    return reports;
}

void ReportFile::Close() {
    if (reports_->keepsText()) {
        reports_->Put(path_, JoinLinesCrLf(lines_));
    }
}

ReportFile OpenReport(Problem& p, ReportSet& reports, const std::string& extension, const std::string& title,
                      bool withSizes) {
    ReportFile file(reports, ReportPath(p.currentDataFile, extension));
    RecordedPath(p, extension) = file.path();
    file.Line(std::string("  ") + kProgramTitle);
    file.Line("  " + title);
    file.Line();
    file.Line("1. Đơn vị sử dụng");
    file.Line(std::string("      Đơn vị chiều dài :") + p.units.lengthLabel());
    // The two branches differ only in the spaces before the colon.
    if (extension == ".CLM") {
        file.Line(std::string("      Đơn vị lực :") + p.units.forceLabel());
    } else {
        file.Line(std::string("      Đơn vị lực       :") + p.units.forceLabel());
    }
    if (withSizes) {
        const auto& w = p.work;
        file.Line();
        file.Line("2. Kích thước móng");
        file.Line("      Kích thước BXM   : " + FormatFixed(w.BXM, 0, kFieldDecimals));
        file.Line("      Kích thước AYM   : " + FormatFixed(w.AYM, 0, kFieldDecimals));
        file.Line("      Chiều cao        : " + FormatFixed(w.HZM, 0, kFieldDecimals));
        file.Line("      Chiều sâu        : " + FormatFixed(w.depth, 0, kFieldDecimals));
        file.Line();
    }
    return file;
}

ReportFile AppendReport(Problem& p, ReportSet& reports, const std::string& extension) {
    ReportFile file(reports, ReportPath(p.currentDataFile, extension));
    RecordedPath(p, extension) = file.path();
    if (!reports.keepsText()) {
        return file;
    }
    // The set is asked before the disk because the file there may still hold the text of an
    // earlier calculation until Write replaces it.
    if (const std::string* built = reports.Find(file.path())) {
        file.lines() = SplitLines(*built);
    } else if (FileExists(file.path())) {
        file.lines() = SplitLines(ReadWholeFile(file.path()));
    }
    return file;
}

std::string PadLeft8(std::string_view text) { return PadLeft(text, 8); }
std::string PadLeft10(std::string_view text) { return PadLeft(text, 10); }
std::string PadLeft6(std::string_view text) { return PadLeft(Trim(text), 6); }
std::string PadLeft3(std::string_view text) { return PadLeft(Trim(text), 3); }

}  // namespace fundo
