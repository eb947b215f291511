// libFuzzer entry: the fuzzer's bytes are a data file (.FDO), loaded and
// calculated the way fundo-calc does it, with scripted answers.
//
// Input layout: the bytes before the first NUL form the data file; the
// lines after it are the answers to step-mode value prompts (each used
// once, then the proposed value is kept). The seeds hold no NUL, so they run
// with the proposed values; mutations that add one reach the answer checks.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/calculation.h"
#include "model/data_file.h"
#include "model/file_io.h"
#include "model/problem.h"
#include "model/scripted_ui.h"

namespace fs = std::filesystem;

namespace {

// A folder of its own for each input, removed with the reports written
// beside the data file: parallel fuzzers never mix files, and nothing is
// left behind when libFuzzer ends the process without running exit handlers.
class WorkFolder {
public:
    WorkFolder() {
        std::string pattern = (fs::temp_directory_path() / "fundo-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();  // no place to write the input: a setup fault, not a finding
        }
        path_ = pattern;
    }
    ~WorkFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string_view fileText = input.substr(0, nul);

    fundo::ScriptedUserInterface ui;
    if (nul != std::string_view::npos) {
        std::string_view rest = input.substr(nul + 1);
        // Each answer is at least one byte of input, so this ends.
        while (!rest.empty()) {
            const std::size_t eol = rest.find('\n');
            ui.valueAnswers.emplace_back(rest.substr(0, eol));
            rest = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 1);
        }
    }
    const WorkFolder folder;
    const std::string path = (folder.path() / "fuzz.FDO").string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(fileText.data(), static_cast<std::streamsize>(fileText.size()));
        if (!out) {
            std::abort();  // the folder is unusable: a setup fault, not a finding
        }
    }

    fundo::Problem problem;
    fundo::ResetProblem(problem);
    bool loaded = false;
    try {
        loaded = fundo::ReadDataFile(problem, path, ui) == fundo::ReadResult::Loaded;
    } catch (const fundo::FileError&) {
        // An unreadable file is reported to the user as such: not a finding.
    }
    if (loaded) {
        fundo::RunCalculation(problem, ui);
    }
    return 0;
}
