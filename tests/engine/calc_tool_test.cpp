#include <gtest/gtest.h>

#include "scratch_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "calc_tool.h"
#include "data_file.h"
#include "file_io.h"
#include "scripted_ui.h"
#include "text.h"

using namespace fundo;

namespace {

struct ToolRun {
    int code;
    std::string out, err;
};

ToolRun Calc(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunCalcTool(args, out, err);
    return {code, out.str(), err.str()};
}

// A scratch folder holding copies of example data files.
class Scratch : public fundo::testing::ScratchDir {
public:
    std::string Example(const std::string& name) const {
        const std::string to = File(name + ".FDO");
        WriteFileAtomically(to, ReadWholeFile(std::string(FUNDO_EXAMPLES_DIR) + "/" + name + "/" + name + ".FDO"));
        return to;
    }
};

}  // namespace

TEST(CalcTool, ArgumentsAndUnreadableFiles) {
    EXPECT_EQ(Calc({}).code, 2);
    EXPECT_EQ(Calc({"--bogus", "x.FDO"}).code, 2);
    EXPECT_EQ(Calc({"a.FDO", "b.FDO"}).code, 2);
    EXPECT_EQ(Calc({"--answers"}).code, 2);
    const ToolRun missing = Calc({"/nonexistent/x.FDO"});
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("/nonexistent/x.FDO"), std::string::npos);
}

TEST(CalcTool, FormatErrorAndInvalidInputWithNotices) {
    Scratch s;
    const ToolRun format = Calc({"--notices", s.File("n1.txt"), s.Example("format_lech2")});
    EXPECT_EQ(format.code, 2);
    EXPECT_EQ(format.err, std::string(kFormatErrorNotice) + "\n");
    EXPECT_EQ(ReadWholeFile(s.File("n1.txt")),
              ReadWholeFile(std::string(FUNDO_EXAMPLES_DIR) + "/format_lech2/notices.txt"));

    const ToolRun invalid = Calc({"--notices", s.File("n2.txt"), s.Example("invalid_layer2_friction0")});
    EXPECT_EQ(invalid.code, 1);
    EXPECT_EQ(ReadWholeFile(s.File("n2.txt")),
              ReadWholeFile(std::string(FUNDO_EXAMPLES_DIR) + "/invalid_layer2_friction0/notices.txt"));
}

TEST(CalcTool, ResaveWritesTheLoadedProblem) {
    Scratch s;
    const std::string in = s.Example("design_circular_4layers");
    const std::string out = s.File("chep lai.FDO");
    EXPECT_EQ(Calc({"--resave", out, in}).code, 0);
    auto a = SplitLines(ReadWholeFile(in));
    auto b = SplitLines(ReadWholeFile(out));
    EXPECT_EQ(b[1], " Tệp dữ liệu của bài toán : " + out);
    a[1] = b[1];
    EXPECT_EQ(a, b);
    EXPECT_FALSE(FileExists(s.File("design_circular_4layers.RTC")));  // no calculation
}
