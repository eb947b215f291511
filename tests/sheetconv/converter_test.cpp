// The sheetconv command: where the DXF goes, what it prints, and the exit
// code and message for every way it can fail.
#include "sheetconv/converter.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <filesystem>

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
    for (const Case& c : {Case{"/a/b/mong.kqv", "/a/b/mong.dxf"}, Case{"/du.an/mong", "/du.an/mong.dxf"},
                          Case{"mong.v2.kqv", "mong.v2.dxf"}, Case{"Baitoan1.kqv", "Baitoan1.dxf"},
                          Case{"/Công trình/Móng đơn M1.kqv", "/Công trình/Móng đơn M1.dxf"}}) {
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

// A Vietnamese name in a Vietnamese folder, beside and named; on Windows a
// drawing another program holds open is refused and kept, and a device name
// is no file.
TEST(SheetConverter, VietnameseNamesAndAHeldDrawing) {
    const ScratchDir dir;
    const std::string folder = dir.File("Bản vẽ Đà Nẵng");
    std::filesystem::create_directory(testing::Utf8Path(folder));
    const std::string kqv = folder + "/Móng đơn M1.kqv";
    WriteFileAtomically(kqv, Kqv());
    const Outcome beside = Convert({kqv});
    EXPECT_EQ(beside.code, 0) << beside.err;
    EXPECT_EQ(beside.out, folder + "/Móng đơn M1.dxf\n");
    const std::string dxf = ReadWholeFile(folder + "/Móng đơn M1.dxf", std::size_t{1} << 30);
    EXPECT_EQ(dxf.rfind("EOF\n"), dxf.size() - 4);
#ifdef _WIN32
    const std::string held = folder + "/Móng đơn đang mở.dxf";
    WriteFileAtomically(held, "old");
    {
        HANDLE h = ::CreateFileW(WidePath(held).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                 nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        const Outcome r = Convert({kqv, held});
        ::CloseHandle(h);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err.rfind("Không ghi được tệp DXF: " + held +
                                  " (tệp đang được một chương trình khác mở; hãy đóng tệp ở chương trình đó rồi làm lại (",
                              0),
                  0U)
            << r.err;
    }
    EXPECT_EQ(ReadWholeFile(held), "old");
    const Outcome device = Convert({kqv, folder + "/NUL"});
    EXPECT_EQ(device.code, 2);
    EXPECT_EQ(device.err, "Không ghi được tệp DXF: " + folder + "/NUL (" + kNotARegularFile + ")\n");
    EXPECT_EQ(Convert({kqv, held}).code, 0);  // closed: replaced
    EXPECT_EQ(ReadWholeFile(held, std::size_t{1} << 30), dxf);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(testing::Utf8Path(folder))) {
        const std::u8string name = e.path().filename().u8string();
        names.emplace_back(name.begin(), name.end());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Móng đơn M1.dxf", "Móng đơn M1.kqv", "Móng đơn đang mở.dxf"}));
#endif
}

// Only a regular file is replaced: a device node, a fifo or a folder as the
// output is refused before anything is drawn and left as it was.
TEST(SheetConverter, OutputThatIsNotARegularFileIsRefused) {
    const ScratchDir dir;
    const std::string kqv = dir.File("mong.kqv");
    WriteFileAtomically(kqv, Kqv());
    struct Case {
        std::string output;
        std::filesystem::file_type type;
        std::string reason;
    };
    std::vector<Case> cases;
#ifndef _WIN32
    // Device nodes and fifos are POSIX's, and a symbolic link needs a
    // privilege on Windows: there only the folder is tried.
    // A node of its own (the null device's numbers) where the test may make
    // one, so that a fault would replace that and not the system's.
    std::string node = dir.File("thiet-bi");
    if (::mknod(node.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
        node = "/dev/null";
    }
    ASSERT_EQ(::mkfifo(dir.File("ong").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("ong", dir.File("lien-ket.dxf").c_str()), 0);
    cases = {
        {node, std::filesystem::file_type::character, kNotARegularFile},
        {dir.File("ong"), std::filesystem::file_type::fifo, kNotARegularFile},
        {dir.File("lien-ket.dxf"), std::filesystem::file_type::fifo, kNotARegularFile},  // a link to the fifo
    };
#endif
    ASSERT_TRUE(std::filesystem::create_directory(fundo::testing::Utf8Path(dir.File("thu muc"))));
    cases.push_back({dir.File("thu muc"), std::filesystem::file_type::directory, ErrorReason(EISDIR)});
    const std::vector<std::string> names = dir.Names();
    for (const Case& c : cases) {
        const Outcome r = Convert({kqv, c.output});
        EXPECT_EQ(r.code, 2) << c.output;
        EXPECT_EQ(r.out, "") << c.output;
        EXPECT_EQ(r.err, "Không ghi được tệp DXF: " + c.output + " (" + c.reason + ")\n");
        EXPECT_EQ(std::filesystem::status(fundo::testing::Utf8Path(c.output)).type(), c.type) << c.output;
    }
    EXPECT_EQ(dir.Names(), names);
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("thu muc")));
}

// A symbolic link keeps pointing where it did and its target gets the
// drawing, also a link to a file not yet there; a replaced file keeps its
// mode, a new one gets 0666 under the umask.
TEST(SheetConverter, LinksWriteTheirTargetAndModesAreKept) {
#ifdef _WIN32
    // A symbolic link needs a privilege on Windows, and its files have no
    // POSIX modes to keep.
    GTEST_SKIP() << "no symbolic links without a privilege, no file modes on Windows";
#else
    const ScratchDir dir;
    const std::string kqv = dir.File("mong.kqv");
    WriteFileAtomically(kqv, Kqv());
    ASSERT_EQ(Convert({kqv}).code, 0);
    const std::string dxf = ReadWholeFile(dir.File("mong.dxf"), std::size_t{1} << 30);

    ASSERT_EQ(::mkdir(dir.File("ban ve").c_str(), 0700), 0);
    WriteFileAtomically(dir.File("ban ve/cu.dxf"), "old");
    ASSERT_EQ(::chmod(dir.File("ban ve/cu.dxf").c_str(), 0640), 0);
    ASSERT_EQ(::symlink("ban ve/cu.dxf", dir.File("cu.dxf").c_str()), 0);
    ASSERT_EQ(::symlink("ban ve/moi.dxf", dir.File("moi.dxf").c_str()), 0);
    for (const char* link : {"cu.dxf", "moi.dxf"}) {
        const Outcome r = Convert({kqv, dir.File(link)});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, dir.File(link) + "\n");
        EXPECT_TRUE(std::filesystem::is_symlink(dir.File(link))) << link;
    }
    EXPECT_EQ(ReadWholeFile(dir.File("ban ve/cu.dxf"), std::size_t{1} << 30), dxf);
    EXPECT_EQ(ReadWholeFile(dir.File("ban ve/moi.dxf"), std::size_t{1} << 30), dxf);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(dir.File("ban ve/cu.dxf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640U);
    ASSERT_EQ(::stat(dir.File("ban ve/moi.dxf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666U & ~mask);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"ban ve", "cu.dxf", "moi.dxf", "mong.dxf", "mong.kqv"}));
    std::vector<std::string> inFolder;
    for (const auto& e : std::filesystem::directory_iterator(dir.File("ban ve"))) {
        inFolder.push_back(e.path().filename().string());
    }
    std::sort(inFolder.begin(), inFolder.end());
    EXPECT_EQ(inFolder, (std::vector<std::string>{"cu.dxf", "moi.dxf"}));
#endif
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
