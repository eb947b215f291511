// The sheetconv command: where the DXF goes, what it prints, and the exit
// code and message for every way it can fail.
#include "sheetconv/converter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "model/file_io.h"
#include "tests/common/scratch_dir.h"
#include "tests/sheetconv/kqv_text.h"

namespace fundo {
namespace {

using testing::Kqv;
using testing::ScratchDir;

struct Outcome {
    int code;
    std::string out, err;
};

// Runs the command inside the test process with string streams for its two outputs, so a test can
// compare the exit code and both texts from one call.
Outcome Convert(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = RunSheetConverter(args, out, err);
    return {code, out.str(), err.str()};
}

TEST(SheetConverter, DefaultPathIsBesideTheParameterFile) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Just the extension of the last path component is replaced. The dot in the folder /du.an does
    // not count, so mong simply gains .dxf, and mong.v2.kqv loses .kqv but keeps .v2.
    for (const Case& c : {Case{"/a/b/mong.kqv", "/a/b/mong.dxf"}, Case{"/du.an/mong", "/du.an/mong.dxf"},
                          Case{"mong.v2.kqv", "mong.v2.dxf"}, Case{"Baitoan1.kqv", "Baitoan1.dxf"}}) {
        EXPECT_EQ(DefaultDxfPath(c.in), c.out) << c.in;
    }
}

TEST(SheetConverter, WritesTheDrawingAndPrintsItsPath) {
    const ScratchDir dir;
    const std::string kqv = dir.File("mong.kqv");
    WriteFileAtomically(kqv, Kqv());

    const Outcome beside = Convert({kqv});
    EXPECT_EQ(beside.code, 0) << beside.err;
    EXPECT_EQ(beside.out, dir.File("mong.dxf") + "\n");
    EXPECT_EQ(beside.err, "");
    const std::string dxf = ReadWholeFile(dir.File("mong.dxf"), std::size_t{1} << 30);
    // The end marker and its line feed are four bytes, so finding the last match at size - 4
    // proves that nothing follows it.
    EXPECT_EQ(dxf.rfind("EOF\n"), dxf.size() - 4);
    EXPECT_NE(dxf.find("AC1009"), std::string::npos);
    // The escape takes four hex digits, so the T after 1EB6 is already the next letter of the
    // word. 0xE1 is the first UTF-8 byte of both accented letters here.
    EXPECT_NE(dxf.find("M\\U+1EB6T C\\U+1EAET 1-1"), std::string::npos);  // MẶT CẮT 1-1
    EXPECT_EQ(dxf.find("\xE1"), std::string::npos);                       // no raw UTF-8 left

    // An existing file is replaced; no temporary file stays behind.
    WriteFileAtomically(dir.File("ban ve.dxf"), "old");
    const Outcome named = Convert({kqv, dir.File("ban ve.dxf")});
    EXPECT_EQ(named.code, 0) << named.err;
    EXPECT_EQ(named.out, dir.File("ban ve.dxf") + "\n");
    // The same parameters under another name must give the same bytes, so the content cannot
    // depend on the output path.
    EXPECT_EQ(ReadWholeFile(dir.File("ban ve.dxf"), std::size_t{1} << 30), dxf);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"ban ve.dxf", "mong.dxf", "mong.kqv"}));
}

TEST(SheetConverter, FailuresExitWithTwoAndSayWhy) {
    const ScratchDir dir;
    const std::string good = dir.File("mong.kqv");
    WriteFileAtomically(good, Kqv());
    const std::string bad = dir.File("hong.kqv");
    // The second item alone is spoilt, so BXM still reads as 2 and the message has to name AYM.
    WriteFileAtomically(bad, Kqv({{3, "3=2 x 0.6 0.4 1.5"}}));
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const std::string err;  // the start of the message
    };
    const Case cases[] = {
        {"missing file", {dir.File("khong-co.kqv")}, "Không đọc được tệp tham số: " + dir.File("khong-co.kqv")},
        {"bad content", {bad}, "Tệp tham số hỏng: " + bad + ", dòng 3: AYM: \"x\" không phải là số"},
        {"a folder as parameter file", {dir.path()}, "Không đọc được tệp tham số: " + dir.path()},
        {"folder of the output missing",
         {good, dir.File("khong/co.dxf")},
         "Không ghi được tệp DXF: " + dir.File("khong/co.dxf")},
        {"output over the parameter file", {good, good}, "Tệp DXF không được trùng với tệp tham số"},
        {"no file", {}, "Cách dùng: sheetconv"},
        {"three files", {good, dir.File("a.dxf"), dir.File("b.dxf")}, "Cách dùng: sheetconv"},
        {"unknown option", {"--scale", good}, "Tham số không hợp lệ: --scale"},
    };
    for (const Case& c : cases) {
        const Outcome r = Convert(c.args);
        EXPECT_EQ(r.code, 2) << c.name;
        // The path is printed on success alone, so a caller that reads standard output gets
        // nothing to open after a failure.
        EXPECT_EQ(r.out, "") << c.name;
        // Searching backwards from position 0 can match at the start only, and more text may
        // follow the expected part.
        EXPECT_EQ(r.err.rfind(c.err, 0), 0U) << c.name << ": " << r.err;
    }
    // Nothing was written, and the parameter file is as it was.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"hong.kqv", "mong.kqv"}));
    // The case that names one path twice would have destroyed its own input if the refusal came
    // after writing.
    EXPECT_EQ(ReadWholeFile(good), Kqv());
}

TEST(SheetConverter, HelpPrintsUsage) {
    for (const char* flag : {"--help", "-h"}) {
        // Asked for, the usage goes to standard output with code 0. After a wrong number of files
        // the same opening goes to the error stream with code 2.
        const Outcome r = Convert({flag});
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.out.rfind("Cách dùng: sheetconv", 0), 0U);
        EXPECT_EQ(r.err, "");
    }
}

}  // namespace
}  // namespace fundo
