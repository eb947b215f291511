#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "model/data_file.h"
#include "model/file_io.h"
#include "model/library_files.h"
#include "model/problem.h"
#include "model/scripted_ui.h"
#include "tests/common/scratch_dir.h"

using namespace fundo;
using fundo::testing::ScratchDir;

TEST(FileIo, ReadsUpToSixteenMebibytesAndRefusesMore) {
    ScratchDir s;
    const std::string path = s.File("f.txt");
    WriteFileAtomically(path, "a");
    std::filesystem::resize_file(path, kMaxInputFileBytes);
    EXPECT_EQ(ReadWholeFile(path).size(), kMaxInputFileBytes);
    std::filesystem::resize_file(path, kMaxInputFileBytes + 1);
    EXPECT_THROW(ReadWholeFile(path), FileTooLargeError);
    // A smaller bound of the caller's own, also kept while reading.
    EXPECT_THROW(ReadWholeFile(path, 10), FileTooLargeError);
    EXPECT_EQ(ReadWholeFile("/proc/self/cmdline", 1 << 20).empty(), false);
    EXPECT_THROW(ReadWholeFile("/proc/self/maps", 4), FileTooLargeError);  // size 0 until read
}

TEST(FileIo, TooLargeDataAndLibraryFiles) {
    ScratchDir s;
    const std::string path = s.File("lon.FDO");
    WriteFileAtomically(path, "x");
    std::filesystem::resize_file(path, kMaxInputFileBytes + 1);
    Problem p;
    ResetProblem(p);
    p.currentDataFile = "giu.FDO";
    ScriptedUserInterface ui;
    EXPECT_EQ(ReadDataFile(p, path, ui), ReadResult::FormatError);
    EXPECT_EQ(ui.notices, std::vector<std::string>{kFormatErrorNotice});
    EXPECT_EQ(p.currentDataFile, "giu.FDO");  // refused before anything was read
    EXPECT_THROW(ReadLibraryFile(path), FileTooLargeError);
}

TEST(FileIo, WritingThroughASymbolicLinkReplacesItsTarget) {
    ScratchDir s;
    WriteFileAtomically(s.File("real.FDO"), "old");
    ASSERT_EQ(::symlink("real.FDO", s.File("link.FDO").c_str()), 0);
    ASSERT_EQ(::symlink("link.FDO", s.File("link2.FDO").c_str()), 0);  // a chain of links
    WriteFileAtomically(s.File("link2.FDO"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(s.File("link.FDO")));
    EXPECT_TRUE(std::filesystem::is_symlink(s.File("link2.FDO")));
    EXPECT_EQ(ReadWholeFile(s.File("real.FDO")), "new");
    // A link to a file not yet there creates the file and keeps the link.
    ASSERT_EQ(::symlink("sub/later.FDO", s.File("dangling.FDO").c_str()), 0);
    std::filesystem::create_directory(s.File("sub"));
    WriteFileAtomically(s.File("dangling.FDO"), "made");
    EXPECT_TRUE(std::filesystem::is_symlink(s.File("dangling.FDO")));
    EXPECT_EQ(ReadWholeFile(s.File("sub/later.FDO")), "made");
    // A loop of links is an error, not a hang.
    ASSERT_EQ(::symlink("loop2", s.File("loop1").c_str()), 0);
    ASSERT_EQ(::symlink("loop1", s.File("loop2").c_str()), 0);
    EXPECT_THROW(WriteFileAtomically(s.File("loop1"), "x"), FileError);
    EXPECT_TRUE(std::filesystem::is_symlink(s.File("loop1")));
}

TEST(FileIo, ASetOfFilesIsReplacedWholeOrNotAtAll) {
    ScratchDir s;
    WriteFileAtomically(s.File("a"), "old a");
    WriteFileAtomically(s.File("c"), "old c");
    std::filesystem::create_directory(s.File("b"));  // cannot be replaced
    try {
        WriteFilesAtomically({{s.File("a"), "new a"}, {s.File("b"), "new b"}, {s.File("c"), "new c"}});
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), s.File("b"));
    }
    EXPECT_EQ(ReadWholeFile(s.File("a")), "old a");
    EXPECT_EQ(ReadWholeFile(s.File("c")), "old c");
    EXPECT_EQ(s.Names(), (std::vector<std::string>{"a", "b", "c"}));  // no temporary file left
    std::filesystem::remove(s.File("b"));
    WriteFilesAtomically({{s.File("a"), "new a"}, {s.File("b"), "new b"}});
    EXPECT_EQ(ReadWholeFile(s.File("a")), "new a");
    EXPECT_EQ(ReadWholeFile(s.File("b")), "new b");
}
