/*
 * Exercises reading and replacing whole files, mostly on real files in a fresh ScratchDir. Reads
 * are tried at a size bound and just past it; writes go to plain files, links, folders, fifos and
 * devices, and the folder is then looked at again to see what the call left there. Refusals are
 * expected as exceptions; where the error's own fields matter, the call stands in a try block with
 * ADD_FAILURE after it, so a call that wrongly succeeds is reported too. Cases that rest on POSIX
 * calls or messages are compiled out on Windows.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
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
    // resize_file needs an existing file. Growing it that way fills it with zero bytes, so no
    // string of 16 MiB has to be built here.
    WriteFileAtomically(path, "a");
    std::filesystem::resize_file(path, kMaxInputFileBytes);
    EXPECT_EQ(ReadWholeFile(path).size(), kMaxInputFileBytes);
    // One byte past the bound. Together with the read above this pins the limit as inclusive:
    // kMaxInputFileBytes passes, kMaxInputFileBytes + 1 does not.
    std::filesystem::resize_file(path, kMaxInputFileBytes + 1);
    EXPECT_THROW(ReadWholeFile(path), FileTooLargeError);
    // A smaller bound of the caller's own, also kept while reading.
    EXPECT_THROW(ReadWholeFile(path, 10), FileTooLargeError);
#ifndef _WIN32
    // Files under /proc report a length of 0 although they have content, so a reader that trusted
    // the reported length would return an empty string.
    EXPECT_EQ(ReadWholeFile("/proc/self/cmdline", 1 << 20).empty(), false);
    // A reported length of 0 is within the bound of 4, so the refusal has to come from counting
    // the bytes as they arrive.
    EXPECT_THROW(ReadWholeFile("/proc/self/maps", 4), FileTooLargeError);  // size 0 until read
#endif
}

TEST(FileIo, TooLargeDataAndLibraryFiles) {
    ScratchDir s;
    const std::string path = s.File("lon.FDO");
    WriteFileAtomically(path, "x");
    std::filesystem::resize_file(path, kMaxInputFileBytes + 1);
    Problem p;
    ResetProblem(p);
    // A name set beforehand, so the check at the end can tell an untouched problem from one that
    // took over the refused file's name.
    p.currentDataFile = "giu.FDO";
    ScriptedUserInterface ui;
    // ReadDataFile turns the size error into a result and a notice for the user, while
    // ReadLibraryFile below lets the exception through to its caller.
    EXPECT_EQ(ReadDataFile(p, path, ui), ReadResult::FormatError);
    EXPECT_EQ(ui.notices, std::vector<std::string>{kFormatErrorNotice});
    EXPECT_EQ(p.currentDataFile, "giu.FDO");  // refused before anything was read
    EXPECT_THROW(ReadLibraryFile(path), FileTooLargeError);
}

// Symbolic links, fifos, devices and errno texts as POSIX has them; the
// Windows side has its own cases in file_layer_test.cpp.
#ifndef _WIN32
TEST(FileIo, WritingThroughASymbolicLinkReplacesItsTarget) {
    ScratchDir s;
    WriteFileAtomically(s.File("real.FDO"), "old");
    // The link holds a relative name, which is resolved against the link's own folder and not
    // against the working directory. A writer that follows links by hand has to join the two.
    ASSERT_EQ(::symlink("real.FDO", s.File("link.FDO").c_str()), 0);
    ASSERT_EQ(::symlink("link.FDO", s.File("link2.FDO").c_str()), 0);  // a chain of links
    WriteFileAtomically(s.File("link2.FDO"), "new");
    // A rename onto the link's own name would put a regular file there and leave real.FDO with
    // "old", so both links and the target's content are checked.
    EXPECT_TRUE(std::filesystem::is_symlink(s.File("link.FDO")));
    EXPECT_TRUE(std::filesystem::is_symlink(s.File("link2.FDO")));
    EXPECT_EQ(ReadWholeFile(s.File("real.FDO")), "new");
    // A link to a file not yet there creates the file and keeps the link.
    ASSERT_EQ(::symlink("sub/later.FDO", s.File("dangling.FDO").c_str()), 0);
    // Made after the link but before the write: the target file may be missing, its folder may
    // not.
    std::filesystem::create_directory(s.File("sub"));
    WriteFileAtomically(s.File("dangling.FDO"), "made");
    EXPECT_TRUE(std::filesystem::is_symlink(s.File("dangling.FDO")));
    EXPECT_EQ(ReadWholeFile(s.File("sub/later.FDO")), "made");
    // A loop of links is an error, not a hang.
    ASSERT_EQ(::symlink("loop2", s.File("loop1").c_str()), 0);
    // Closes the circle loop1, loop2, loop1, so following the links never reaches a file.
    ASSERT_EQ(::symlink("loop1", s.File("loop2").c_str()), 0);
    EXPECT_THROW(WriteFileAtomically(s.File("loop1"), "x"), FileError);
    EXPECT_TRUE(std::filesystem::is_symlink(s.File("loop1")));
}

#endif  // !_WIN32

TEST(FileIo, ASetOfFilesIsReplacedWholeOrNotAtAll) {
    ScratchDir s;
    WriteFileAtomically(s.File("a"), "old a");
    WriteFileAtomically(s.File("c"), "old c");
    // The folder stands in the middle of the set on purpose: "a" comes before the failure and "c"
    // after it, so both a rollback and an early stop are covered.
    std::filesystem::create_directory(s.File("b"));  // cannot be replaced
    try {
        WriteFilesAtomically({{s.File("a"), "new a"}, {s.File("b"), "new b"}, {s.File("c"), "new c"}});
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        // The error names the member that failed, not the first one of the set.
        EXPECT_EQ(e.path(), s.File("b"));
    }
    EXPECT_EQ(ReadWholeFile(s.File("a")), "old a");
    EXPECT_EQ(ReadWholeFile(s.File("c")), "old c");
    EXPECT_EQ(s.Names(), (std::vector<std::string>{"a", "b", "c"}));  // no temporary file left
    // With the folder gone, the second call mixes an existing file, "a", with a new one, "b".
    std::filesystem::remove(s.File("b"));
    WriteFilesAtomically({{s.File("a"), "new a"}, {s.File("b"), "new b"}});
    EXPECT_EQ(ReadWholeFile(s.File("a")), "new a");
    EXPECT_EQ(ReadWholeFile(s.File("b")), "new b");
}

#ifndef _WIN32
TEST(FileIo, ErrorReasonsAreVietnameseAndKeepThePlatformsWords) {
    // gtest's main leaves the C locale, so the platform's words are English.
    struct Case {
        int err;
        const char* reason;
    };
    const Case cases[] = {
        {EACCES, "không có quyền truy cập (Permission denied)"},
        {ENOENT, "không có tệp hoặc thư mục này (No such file or directory)"},
        {ENOSPC, "đĩa đã đầy (No space left on device)"},
        {EDQUOT, "đã hết hạn mức dung lượng đĩa của người dùng (Disk quota exceeded)"},
        {EROFS, "hệ thống tệp chỉ cho phép đọc (Read-only file system)"},
        {ETXTBSY, "tệp đang được sử dụng (Text file busy)"},
        {EBUSY, "tệp hoặc thiết bị đang bận (Device or resource busy)"},
        {EISDIR, "đây là một thư mục (Is a directory)"},
        {ENOTDIR, "một phần của đường dẫn không phải là thư mục (Not a directory)"},
        {ENAMETOOLONG, "tên tệp quá dài (File name too long)"},
        {ELOOP, "quá nhiều liên kết tượng trưng nối tiếp nhau (Too many levels of symbolic links)"},
        // An error no file operation expects still says what it is.
        {ECHILD, "lỗi của hệ thống (No child processes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The overload for error numbers wraps an unknown code such as ECHILD in a general reason.
        // The overload for text returns words it has no reason for unchanged, which is why the
        // next check treats ECHILD apart.
        EXPECT_EQ(ErrorReason(c.err), c.reason);
        // The platform's words handed on by a library (QFile::errorString)
        // get the same text, and a reason already made is left alone.
        EXPECT_EQ(ErrorReason(std::string_view(std::strerror(c.err))), c.err == ECHILD ? std::strerror(c.err) : c.reason);
        // Running a finished reason through again must not nest it in a second pair of
        // parentheses.
        EXPECT_EQ(ErrorReason(std::string_view(c.reason)), c.reason);
    }
    EXPECT_EQ(ErrorReason(std::string_view("tệp lớn hơn 16 MiB")), "tệp lớn hơn 16 MiB");
}

TEST(FileIo, FailedReadsAndWritesCarryTheVietnameseReason) {
    ScratchDir s;
    std::filesystem::create_directory(s.File("thu muc"));
    // Opening a fifo for writing waits until a reader appears, so the kind of target has to be
    // checked before any such open, or the test would hang.
    ASSERT_EQ(::mkfifo(s.File("ong").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/null", s.File("null.FDO").c_str()), 0);
    struct Case {
        const char* what;
        // The calls are kept as lambdas so that the loop below can run each one inside the same
        // try block.
        std::function<void()> operation;
        std::string path;
        std::string reason;
    };
    const std::string missing = "không có tệp hoặc thư mục này (No such file or directory)";
    const std::string folder = "đây là một thư mục (Is a directory)";
    const Case cases[] = {
        {"read a missing file", [&] { ReadWholeFile(s.File("khong co.FDO")); }, s.File("khong co.FDO"), missing},
        {"read a folder", [&] { ReadWholeFile(s.File("thu muc")); }, s.File("thu muc"), folder},
        {"write into a missing folder", [&] { WriteFileAtomically(s.File("khong co/a.FDO"), "x"); },
         s.File("khong co/a.FDO"), missing},
        {"write over a folder", [&] { WriteFileAtomically(s.File("thu muc"), "x"); }, s.File("thu muc"), folder},
        // Only regular files are replaced: a device or a fifo stays what it is.
        {"write over a device node", [&] { WriteFileAtomically("/dev/null", "x"); }, "/dev/null", kNotARegularFile},
        {"write over a fifo", [&] { WriteFileAtomically(s.File("ong"), "x"); }, s.File("ong"), kNotARegularFile},
        {"write through a link to a device", [&] { WriteFileAtomically(s.File("null.FDO"), "x"); },
         s.File("null.FDO"), kNotARegularFile},
        {"ask about a folder", [&] { ReplaceableTarget(s.File("thu muc")); }, s.File("thu muc"), folder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.operation();
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            // The path is the one the caller gave, also for null.FDO, where the refusal is really
            // about the device behind the link.
            EXPECT_EQ(e.path(), c.path);
            EXPECT_EQ(e.reason(), c.reason);
            EXPECT_EQ(std::string(e.what()), c.path + ": " + c.reason);
        }
    }
    // lstat looks at the directory entry itself. A fifo replaced by a regular file would fail the
    // S_ISFIFO check.
    struct stat st {};
    ASSERT_EQ(::lstat(s.File("ong").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(std::filesystem::is_symlink(s.File("null.FDO")));
    EXPECT_EQ(s.Names(), (std::vector<std::string>{"null.FDO", "ong", "thu muc"}));  // no temporary file left
    EXPECT_EQ(ReplaceableTarget(s.File("moi.FDO")), s.File("moi.FDO"));  // a new file may be made
}
#endif  // !_WIN32
