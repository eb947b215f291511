// Every example problem calculated by fundo-calc: the reports, notices and
// exit code must match the expected ones byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "cli/calc_tool.h"
#include "model/file_io.h"
#include "model/text.h"
#include "tests/common/scratch_dir.h"

using namespace fundo;

namespace {

// The error_code overload leaves the iterator at its end when the directory cannot be opened, so
// the list is then empty instead of an exception being thrown. Directory order is unspecified,
// hence the sort, which keeps the test order stable.
std::vector<std::string> ExampleNames() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(FUNDO_EXAMPLES_DIR, ec)) {
        const std::string name = e.path().filename().string();
        if (!name.empty() && name[0] != '.') {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

class Examples : public ::testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(Examples, ReportsMatch) {
    const std::string name = GetParam();
    const std::string from = std::string(FUNDO_EXAMPLES_DIR) + "/" + name + "/";
    const fundo::testing::ScratchDir scratch;
    const std::string& dir = scratch.path();
    const std::string data = dir + "/" + name + ".FDO";
    // The tool runs on a copy because its reports are looked for beside the data file, so the
    // examples directory keeps only the expected ones.
    WriteFileAtomically(data, ReadWholeFile(from + name + ".FDO"));
    std::vector<std::string> args = {"--notices", dir + "/notices.txt"};
    if (FileExists(from + name + ".answers")) {
        args.insert(args.end(), {"--answers", from + name + ".answers"});
    }
    args.push_back(data);
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunCalcTool(args, out, err);
    // Trim drops the line end of the stored exit code before the comparison as text.
    EXPECT_EQ(std::to_string(code), Trim(ReadWholeFile(from + "exit_code")));
    EXPECT_EQ(ReadWholeFile(dir + "/notices.txt"), ReadWholeFile(from + "notices.txt"));
    for (const char* ext : {".RTC", ".CLN", ".LUN", ".CLM"}) {
        const std::string expected = from + name + ext;
        const std::string actual = dir + "/" + name + ext;
        // Presence is compared both ways, so a report that nobody expected fails the test just as
        // a lacking one does.
        EXPECT_EQ(FileExists(actual), FileExists(expected)) << ext;
        if (FileExists(expected) && FileExists(actual)) {
            EXPECT_EQ(ReadWholeFile(actual), ReadWholeFile(expected)) << ext;
        }
    }
}

// Directory names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(All, Examples, ::testing::ValuesIn(ExampleNames()),
                         [](const auto& example) { return example.param; });
