/*
 * Runs the command-line calculator inside the test process and checks its exit code, its two
 * output streams and the files it leaves. Exit code 0 means the request was carried out, 1 that a
 * calculation stopped early, and 2 that the arguments or an input file were refused. Tests that
 * need a data file work on a copy in their own scratch folder, because the reports are written
 * beside the data file. The memory test alone starts the built program as a separate process, so
 * that its limit does not hit the test runner.
 */
#include <gtest/gtest.h>

#include "tests/common/scratch_dir.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "cli/calc_tool.h"
#include "model/data_file.h"
#include "model/file_io.h"
#include "model/scripted_ui.h"
#include "model/text.h"

using namespace fundo;

namespace {

struct ToolRun {
    int code;
    std::string out, err;
};

// The list holds the arguments alone, without a program name in front. Fresh string streams on
// each call keep one run's messages out of the next.
ToolRun Calc(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunCalcTool(args, out, err);
    return {code, out.str(), err.str()};
}

// A scratch folder holding copies of example data files.
class Scratch : public fundo::testing::ScratchDir {
public:
    // Keeps the example's own base name, since the reports take theirs from the data file:
    // check_rect_ok.FDO gives check_rect_ok.RTC in the same folder.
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
    // The option stands last, so its value is missing.
    EXPECT_EQ(Calc({"--answers"}).code, 2);
    const ToolRun missing = Calc({"/nonexistent/x.FDO"});
    EXPECT_EQ(missing.code, 2);
    // Code 2 is shared with bad arguments, so the path in the message is what shows that the file
    // was the reason.
    EXPECT_NE(missing.err.find("/nonexistent/x.FDO"), std::string::npos);
}

// The usage names every option; --help prints it on standard output and
// ends well, a refusal prints it on standard error after the reason.
TEST(CalcTool, UsageListsEveryOption) {
    const std::string usage =
        "Cách dùng: fundo-calc [--answers TỆP] [--notices TỆP] [--json] [--resave RA.FDO] [--] TỆP.FDO\n"
        "       fundo-calc --project CÔNGTRÌNH [--xlsx RA.xlsx] [--json] [--notices TỆP]\n";
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"-h"}, {"--json", "--help"}}) {
        const ToolRun help = Calc(args);
        EXPECT_EQ(help.code, 0);
        EXPECT_EQ(help.out, usage);
        EXPECT_EQ(help.err, "");
    }
    const ToolRun unknown = Calc({"--bogus", "x.FDO"});
    EXPECT_EQ(unknown.err, "Tham số không hợp lệ: --bogus\n" + usage);
    // An option without its value prints the usage alone, with no reason line before it.
    EXPECT_EQ(Calc({"--resave"}).err, usage);
}

// Each option at most once: a second use is refused before the data file is
// read, so nothing is written; the option once is accepted.
TEST(CalcTool, AnOptionGivenTwiceIsRefused) {
    Scratch s;
    const std::string in = s.Example("check_rect_ok");
    // The answers file must exist for the accepted run below; empty is enough.
    WriteFileAtomically(s.File("traloi.txt"), "");
    const struct {
        std::vector<std::string> once, again;
    } cases[] = {
        {{"--answers", s.File("traloi.txt")}, {"--answers", s.File("traloi.txt")}},
        {{"--notices", s.File("n1.txt")}, {"--notices", s.File("n2.txt")}},
        {{"--resave", s.File("r1.FDO")}, {"--resave", s.File("r2.FDO")}},
        {{"--json"}, {"--json"}},
    };
    // Output files only. The .RTC stands for a calculation having run, so a refusal must leave it
    // absent too.
    const std::vector<std::string> written = {"n1.txt", "n2.txt", "r1.FDO", "r2.FDO", "check_rect_ok.RTC"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.again.front());
        std::vector<std::string> twice = c.once;
        twice.insert(twice.end(), c.again.begin(), c.again.end());
        twice.push_back(in);
        const ToolRun refused = Calc(twice);
        EXPECT_EQ(refused.code, 2);
        EXPECT_EQ(refused.err.rfind("Tham số " + c.again.front() + " được cho hai lần\n", 0), 0u) << refused.err;
        EXPECT_EQ(refused.out, "");
        for (const auto& name : written) {
            EXPECT_FALSE(FileExists(s.File(name))) << name;
        }
        std::vector<std::string> once = c.once;
        once.push_back(in);
        EXPECT_EQ(Calc(once).code, 0);
        // Clears the way for the next case, which expects none of these files. Removing a name
        // that does not exist is no error, so one list serves every option.
        for (const auto& name : written) {
            std::filesystem::remove(s.File(name));
        }
    }
}

TEST(CalcTool, FormatErrorAndInvalidInputWithNotices) {
    Scratch s;
    // A file that cannot be parsed gives code 2, while one that loads but holds invalid values
    // gives code 1 below. Either way the notices file must match the example's, byte for byte.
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
    // The second line holds the file's own path, so it must differ between the two. It is checked
    // first, then copied over so that all the other lines can be compared at once.
    EXPECT_EQ(b[1], " Tệp dữ liệu của bài toán : " + out);
    a[1] = b[1];
    EXPECT_EQ(a, b);
    EXPECT_FALSE(FileExists(s.File("design_circular_4layers.RTC")));  // no calculation
}

TEST(CalcTool, DoubleDashEndsTheOptions) {
    Scratch s;
    s.Example("check_rect_ok");
    std::filesystem::rename(s.File("check_rect_ok.FDO"), s.File("-bai.FDO"));
    // Only a bare relative name starts with a dash, so the runs need the scratch folder as current
    // directory. That setting belongs to the whole process and is put back before the checks.
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(s.path());
    const ToolRun asOption = Calc({"-bai.FDO"});
    const ToolRun asFile = Calc({"--json", "--", "-bai.FDO"});
    // After the double dash, still only one data file is accepted.
    const ToolRun twoFiles = Calc({"--", "-bai.FDO", "x.FDO"});
    std::filesystem::current_path(before);
    EXPECT_EQ(asOption.code, 2);
    EXPECT_EQ(asFile.code, 0) << asFile.err;
    EXPECT_NE(asFile.out.find("\"RTC\": \"-bai.RTC\""), std::string::npos) << asFile.out;
    EXPECT_TRUE(FileExists(s.File("-bai.CLM")));
    EXPECT_EQ(twoFiles.code, 2);
}

TEST(CalcTool, JsonListsOnlyReportsThatExist) {
    Scratch s;
    const std::string in = s.Example("check_rect_ok");
    // The set cannot be written.
    ASSERT_TRUE(std::filesystem::create_directory(fundo::testing::Utf8Path(s.File("check_rect_ok.CLM"))));
    const ToolRun run = Calc({"--json", in});
    EXPECT_EQ(run.code, 1);
    // Only the .CLM is blocked, yet no report is listed, because the reports are replaced as a set
    // or not at all. The JSON is printed even though the run failed.
    EXPECT_NE(run.out.find("\"reports\": {}"), std::string::npos) << run.out;
}

TEST(CalcTool, FilesBeyondSixteenMebibytesAreRefused) {
    Scratch s;
    const std::string in = s.Example("check_rect_ok");
    const std::string big = s.File("lon.FDO");
    WriteFileAtomically(big, ReadWholeFile(in));
    // One byte over the bound is the smallest size refused. An oversized data file is reported as
    // a format error, an oversized answers file as unreadable.
    std::filesystem::resize_file(big, kMaxInputFileBytes + 1);
    const ToolRun data = Calc({big});
    EXPECT_EQ(data.code, 2);
    EXPECT_EQ(data.err, std::string(kFormatErrorNotice) + "\n");

    const std::string answers = s.File("traloi.txt");
    WriteFileAtomically(answers, "1\r\n");
    std::filesystem::resize_file(answers, kMaxInputFileBytes + 1);
    const ToolRun tooMany = Calc({"--answers", answers, in});
    EXPECT_EQ(tooMany.code, 2);
    EXPECT_NE(tooMany.err.find("Không đọc được tệp " + answers), std::string::npos) << tooMany.err;
    // Exactly at the bound the answers are read.
    std::filesystem::resize_file(answers, kMaxInputFileBytes);
    EXPECT_EQ(Calc({"--answers", answers, in}).code, 0);
}

TEST(CalcTool, ResaveOntoASymbolicLinkKeepsTheLink) {
#ifdef _WIN32
    // A symbolic link needs a privilege (or developer mode) on Windows.
    GTEST_SKIP() << "no symbolic link without a privilege on Windows";
#else
    Scratch s;
    const std::string in = s.Example("design_circular_4layers");
    WriteFileAtomically(s.File("that.FDO"), "cũ\r\n");
    // The target is relative, so it resolves against the link's own folder.
    ASSERT_EQ(::symlink("that.FDO", s.File("link.FDO").c_str()), 0);
    EXPECT_EQ(Calc({"--resave", s.File("link.FDO"), in}).code, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(s.File("link.FDO")));
    // The new content reaches the target, but the path written inside is the link's, as given on
    // the command line.
    EXPECT_EQ(SplitLines(ReadWholeFile(s.File("that.FDO")))[1], " Tệp dữ liệu của bài toán : " + s.File("link.FDO"));
#endif
}

// Out of memory is a message and exit code 2, not an abort: a data file of
// millions of empty lines read under a small address-space limit.
TEST(CalcTool, RunningOutOfMemoryEndsWithAMessage) {
#ifdef _WIN32
    // The limit is set by the POSIX shell's ulimit; Windows has no such
    // per-process address-space limit to start a program under.
    GTEST_SKIP() << "no address-space limit (ulimit -v) on Windows";
#else
    Scratch s;
    const std::string big = s.File("dong.FDO");
    // Just under the size bound, so the file is not refused for its length before memory runs out.
    WriteFileAtomically(big, std::string(kMaxInputFileBytes - 2, '\n'));
    // The limit is in KiB, about 391 MiB. With exec the program replaces the shell, so the status
    // below is its own and a death by signal is not turned into an ordinary exit code.
    const std::string command = "ulimit -v 400000; exec '" + std::string(FUNDO_CALC_BIN) + "' '" + big + "' 2>'" +
                                s.File("err.txt") + "'";
    const int status = std::system(command.c_str());
    // An abort would end the process by a signal; the exit code means something only after a
    // normal exit.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(ReadWholeFile(s.File("err.txt")), "Không đủ bộ nhớ để tiếp tục\n");
#endif
}
