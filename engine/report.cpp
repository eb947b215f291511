#include "engine/report.h"

#include "model/file_io.h"
#include "model/numbers.h"
#include "model/text.h"

namespace fundo {

namespace {

std::string PadLeft(std::string_view text, std::size_t width) {
    const std::size_t n = CharCount(text);
    if (n > width) {
        return FirstChars(text, width);
    }
    return std::string(width - n, ' ') + std::string(text);
}

std::string& PathFor(Problem& p, const std::string& extension) {
    if (extension == ".RTC") {
        return p.results.reportRtc;
    }
    if (extension == ".CLN") {
        return p.results.reportCln;
    }
    if (extension == ".LUN") {
        return p.results.reportLun;
    }
    return p.results.reportClm;
}

}  // namespace

std::string ReportPath(const std::string& dataFile, const std::string& extension) {
    const std::size_t sep = dataFile.find_last_of("/\\");
    const std::size_t nameStart = sep == std::string::npos ? 0 : sep + 1;
    const std::size_t dot = dataFile.find_last_of('.');
    if (dot == std::string::npos || dot < nameStart) {
        return dataFile + extension;
    }
    return dataFile.substr(0, dot) + extension;
}

void ReportFile::Close() {
    auto& store = problem_->results.reportStore;
    if (!store.deferred) {
        WriteFileAtomically(path_, JoinLinesCrLf(lines_));
        return;
    }
    for (auto& [path, content] : store.pending) {
        if (path == path_) {
            content = JoinLinesCrLf(lines_);
            return;
        }
    }
    store.pending.emplace_back(path_, JoinLinesCrLf(lines_));
}

void DeferReports(Problem& p) {
    p.results.reportStore.deferred = true;
    p.results.reportStore.pending.clear();
}

void FlushReports(Problem& p) {
    auto& store = p.results.reportStore;
    store.deferred = false;
    auto pending = std::move(store.pending);
    store.pending.clear();
    // The reports of one calculation belong together: either all of them
    // replace the previous ones or none does.
    WriteFilesAtomically(pending);
}

ReportFile OpenReport(Problem& p, const std::string& extension, const std::string& title, bool withSizes) {
    ReportFile file(p, ReportPath(p.currentDataFile, extension));
    PathFor(p, extension) = file.path();
    file.Line(std::string("  ") + kProgramTitle);
    file.Line("  " + title);
    file.Line();
    file.Line("1. Đơn vị sử dụng");
    file.Line(std::string("      Đơn vị chiều dài :") + p.units.lengthLabel());
    if (extension == ".CLM") {
        file.Line(std::string("      Đơn vị lực :") + p.units.forceLabel());
    } else {
        file.Line(std::string("      Đơn vị lực       :") + p.units.forceLabel());
    }
    if (withSizes) {
        const auto& w = p.work;
        file.Line();
        file.Line("2. Kích thước móng");
        file.Line("      Kích thước BXM   : " + FormatFixed(w.BXM, 0, 2));
        file.Line("      Kích thước AYM   : " + FormatFixed(w.AYM, 0, 2));
        file.Line("      Chiều cao        : " + FormatFixed(w.HZM, 0, 2));
        file.Line("      Chiều sâu        : " + FormatFixed(w.depth, 0, 2));
        file.Line();
    }
    return file;
}

ReportFile AppendReport(Problem& p, const std::string& extension) {
    ReportFile file(p, ReportPath(p.currentDataFile, extension));
    PathFor(p, extension) = file.path();
    if (p.results.reportStore.deferred) {
        for (const auto& [path, content] : p.results.reportStore.pending) {
            if (path == file.path()) {
                file.lines() = SplitLines(content);
                return file;
            }
        }
    }
    if (FileExists(file.path())) {
        file.lines() = SplitLines(ReadWholeFile(file.path()));
    }
    return file;
}

std::string PadLeft8(std::string_view text) { return PadLeft(text, 8); }
std::string PadLeft10(std::string_view text) { return PadLeft(text, 10); }
std::string PadLeft6(std::string_view text) { return PadLeft(Trim(text), 6); }
std::string PadLeft3(std::string_view text) { return PadLeft(Trim(text), 3); }
std::string Spaces(int n) { return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') : std::string(); }

}  // namespace fundo
