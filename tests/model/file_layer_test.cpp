// What the file layer promises on every system it runs on: Vietnamese names
// reach the disk as they are, a target another program holds or a
// read-only one is handled as that system's users expect, and a replace
// that fails leaves the old file as it was and no temporary file behind.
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
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "model/file_io.h"
#include "tests/common/scratch_dir.h"

using namespace fundo;
using fundo::testing::ScratchDir;
using fundo::testing::Utf8Path;

namespace {

#ifdef _WIN32
// Lets the table of cases choose expected values in plain expressions. Code that calls one
// system's functions still needs the preprocessor, since both sides of such an expression are
// compiled.
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

// Another program with the file open. Windows: a handle with the sharing it
// allows others (0: none). POSIX has no such lock.
class HeldOpen {
public:
#ifdef _WIN32
    // OPEN_EXISTING never creates the file. A failed open is kept as INVALID_HANDLE_VALUE instead
    // of thrown, so callers ask held() before they rely on the lock.
    HeldOpen(const std::string& path, DWORD sharing)
        : h_(::CreateFileW(WidePath(path).c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING, 0, nullptr)) {}
    // Closing the handle is what ends the hold; the cases below do it by resetting the optional
    // that contains the object.
    ~HeldOpen() {
        if (h_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(h_);
        }
    }
    bool held() const { return h_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE h_;
#endif
};

// The ASSERT macros need a function that returns void, and they leave only that function: the
// calling test goes on after a failure here.
void MakeFolder(const std::string& path) {
#ifdef _WIN32
    // std::filesystem on mingw-w64 stops at 260 characters; the layer does not.
    ASSERT_NE(::CreateDirectoryW(WidePath(path).c_str(), nullptr), 0) << path;
#else
    // create_directory also returns false when the folder is already there, so a leftover of an
    // earlier case counts as a failure.
    ASSERT_TRUE(std::filesystem::create_directory(Utf8Path(path))) << path;
#endif
}

// Results are ignored because this also runs as clean-up when the file may never have been made.
// The read-only mark goes first on Windows, where DeleteFileW refuses a marked file.
void RemoveFile(const std::string& path) {
#ifdef _WIN32
    ::SetFileAttributesW(WidePath(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileW(WidePath(path).c_str());
#else
    ::unlink(path.c_str());
#endif
}

// Both calls remove empty folders only, so nested folders have to go from the innermost outwards.
void RemoveFolder(const std::string& path) {
#ifdef _WIN32
    ::RemoveDirectoryW(WidePath(path).c_str());
#else
    ::rmdir(path.c_str());
#endif
}

// Windows: the read-only mark. POSIX: no write permission for anybody.
void MarkReadOnly(const std::string& path) {
#ifdef _WIN32
    ASSERT_NE(::SetFileAttributesW(WidePath(path).c_str(), FILE_ATTRIBUTE_READONLY), 0);
#else
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
#endif
}

#ifndef _WIN32
// Permission bits do not stop root, so a case built on a folder without write permission cannot be
// made then.
bool RunsAsRoot() { return ::geteuid() == 0; }
#endif

// The names in a folder, sorted.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
#ifdef _WIN32
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW((WidePath(folder) + L"\\*").c_str(), &found);
    // The loop normally ends when FindNextFileW returns 0; the count of 1000 caps it in any event.
    // A failed search never enters it and gives an empty list.
    for (int i = 0; i < 1000 && search != INVALID_HANDLE_VALUE; ++i) {
        const std::wstring name = found.cFileName;
        // directory_iterator leaves these two entries out by itself, so skipping them here makes
        // both systems return the same list.
        if (name != L"." && name != L"..") {
            // The system's names are UTF-16. They are compared with UTF-8 literals, and since
            // u8string() holds char8_t, its bytes are copied one by one into a std::string.
            const std::u8string utf8 = std::filesystem::path(name).u8string();
            names.emplace_back(utf8.begin(), utf8.end());
        }
        if (::FindNextFileW(search, &found) == 0) {
            break;
        }
    }
    if (search != INVALID_HANDLE_VALUE) {
        ::FindClose(search);
    }
#else
    for (const auto& e : std::filesystem::directory_iterator(Utf8Path(folder))) {
        names.push_back(e.path().filename().string());
    }
#endif
    // Neither system promises an order for the entries; sorting by bytes lets callers compare
    // whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

// Searching backwards from position 0 can match at the very start only, so the rest of the text is
// not scanned.
bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

}  // namespace

TEST(FileLayer, ReplacesOrRefusesAsTheSystemsUsersExpect) {
    ScratchDir s;
    // The cases share this folder, and several share the file in it, so each has to hand both back
    // usable to the next.
    const std::string folder = s.File("Công trình Đà Nẵng");
    MakeFolder(folder);
    const std::string vietnamese = folder + "/Móng đơn M1.FDO";
    // Beyond Windows' classic 260 characters, every name well within 255.
    const std::string longFolder = folder + "/" + std::string(110, 'a') + " thư mục dài";
    const std::string longerFolder = longFolder + "/" + std::string(110, 'b') + " móng";
    // The names alone pass the limit wherever the scratch folder lies: 122 and 115 characters for
    // the folders, 26 for the file and two slashes make 265. The later check against 300 uses
    // size(), which counts UTF-8 bytes and is larger.
    const std::string longFile = longerFolder + "/Móng đơn có tên dài M2.FDO";

    enum class Outcome { Replaced, Refused };
    // One row of the table. The loop writes old, calls arrange, tries the write, compares it with
    // outcome and reason, calls check while the arranged state still holds, and calls undo at the
    // end. An empty function means there is nothing to do at that step.
    struct Case {
        const char* what;
        std::string target;
        std::optional<std::string> old;                       // the file's content before, when there is one
        std::function<std::optional<std::string>()> arrange;  // a reason to skip, when the case cannot be made
        Outcome outcome;
        std::string reason;  // how the refusal's reason starts
        std::function<void()> check;
        // Runs for skipped cases too, so it must cope with an arrange that changed nothing.
        std::function<void()> undo;
    };
    // Lives outside the lambdas because arrange takes the hold and undo releases it, with the
    // write in between.
    std::optional<HeldOpen> held;
    const std::string heldReason =
        "tệp đang được một chương trình khác mở; hãy đóng tệp ở chương trình đó rồi làm lại (";
    // Windows has separate errors for a missing file and a missing folder; POSIX reports ENOENT
    // for both.
    const std::string noFolderReason = kWindows ? "không có thư mục này (" : "không có tệp hoặc thư mục này (";
    const std::vector<Case> cases = {
        {"a Vietnamese name in a Vietnamese folder", vietnamese, "cũ", nullptr, Outcome::Replaced, "",
         [&] { EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"Móng đơn M1.FDO"}); }, nullptr},
        {"a new file with a Vietnamese name", folder + "/Móng băng ở Huế.FDO", std::nullopt, nullptr, Outcome::Replaced,
         "", [&] { EXPECT_TRUE(FileExists(folder + "/Móng băng ở Huế.FDO")); },
         [&] { RemoveFile(folder + "/Móng băng ở Huế.FDO"); }},
        {"a target another program holds without sharing", vietnamese, "cũ",
         [&]() -> std::optional<std::string> {
#ifdef _WIN32
             // A sharing mode of 0 shuts out readers as well, hence this case's extra check that
             // ReadWholeFile fails. emplace builds the object in place, so no temporary closes the
             // handle.
             held.emplace(vietnamese, 0);
             return held->held() ? std::nullopt : std::optional<std::string>("cannot hold the file");
#else
             return "POSIX has no mandatory file locks";
#endif
         },
         Outcome::Refused, heldReason, [&] { EXPECT_THROW(ReadWholeFile(vietnamese), FileError); },
         [&] { held.reset(); }},
        // An editor with the file open lets others read it, not replace it.
        {"a target another program holds for reading", vietnamese, "cũ",
         [&]() -> std::optional<std::string> {
#ifdef _WIN32
             // Sharing for reading alone: others may open the file to read, but neither write to
             // it nor delete or rename it.
             held.emplace(vietnamese, FILE_SHARE_READ);
             return held->held() ? std::nullopt : std::optional<std::string>("cannot hold the file");
#else
             return "POSIX has no mandatory file locks";
#endif
         },
         Outcome::Refused, heldReason, nullptr, [&] { held.reset(); }},
        // The folder decides on POSIX (the mode stays); Windows refuses, as
        // Explorer does.
        {"a read-only target", vietnamese, "cũ",
         [&]() -> std::optional<std::string> {
             MarkReadOnly(vietnamese);
             return std::nullopt;
         },
         kWindows ? Outcome::Refused : Outcome::Replaced, kReadOnlyFile,
         [&] {
#ifndef _WIN32
             // The replacement is a new file under the old name, so the mode has to be carried
             // over to it. The mask 07777 keeps the permission bits and drops the file type.
             struct stat st {};
             ASSERT_EQ(::stat(vietnamese.c_str(), &st), 0);
             EXPECT_EQ(st.st_mode & 07777, 0444u);
#endif
         },
         [&] {
#ifdef _WIN32
             ::SetFileAttributesW(WidePath(vietnamese).c_str(), FILE_ATTRIBUTE_NORMAL);
#else
             ::chmod(vietnamese.c_str(), 0644);
#endif
         }},
        {"a folder where no file may be made", vietnamese, "cũ",
         [&]() -> std::optional<std::string> {
#ifdef _WIN32
             return "a folder's read-only mark does not keep files out on Windows";
#else
             if (RunsAsRoot()) {
                 return "root writes into any folder";
             }
             // Without write permission on the folder, no temporary file can be made beside the
             // target. EXPECT is used because ASSERT cannot stand in a lambda that returns a
             // value.
             EXPECT_EQ(::chmod(folder.c_str(), 0555), 0);
             return std::nullopt;
#endif
         },
         Outcome::Refused, "không có quyền truy cập (", nullptr,
         [&] {
#ifndef _WIN32
             ::chmod(folder.c_str(), 0755);
#endif
         }},
        {"a folder as target", folder, std::nullopt, nullptr, Outcome::Refused, "đây là một thư mục (", nullptr,
         nullptr},
        {"a file in a folder that is not there", folder + "/không có/Móng.FDO", std::nullopt, nullptr, Outcome::Refused,
         noFolderReason, nullptr, nullptr},
        // A device has a name in every folder on Windows, also with an
        // extension; a write there would reach the device.
        {"a device", kWindows ? folder + "/NUL" : "/dev/null", std::nullopt, nullptr, Outcome::Refused,
         kNotARegularFile, [&] { EXPECT_FALSE(FileExists(kWindows ? folder + "/NUL" : "/dev/null")); }, nullptr},
        {"a device name with an extension", kWindows ? folder + "/con.txt" : "/dev/zero", std::nullopt, nullptr,
         Outcome::Refused, kNotARegularFile, nullptr, nullptr},
        {"a path longer than 260 characters", longFile, std::nullopt,
         [&]() -> std::optional<std::string> {
             // These folders are made after the loop has listed the names, so undo has to remove
             // them again or the final comparison would fail.
             MakeFolder(longFolder);
             MakeFolder(longerFolder);
             return std::nullopt;
         },
         Outcome::Replaced, "", [&] { EXPECT_GT(longFile.size(), 300u); },
         [&] {
             RemoveFile(longFile);
             RemoveFolder(longerFolder);
             RemoveFolder(longFolder);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.old) {
            // This write relies on the previous case's undo: a file still held or still marked
            // read-only could not be given its old content on Windows.
            WriteFileAtomically(c.target, *c.old);
        }
        // Taken after the old content is written and before arrange, so the list holds the target
        // itself but nothing the case adds.
        const std::vector<std::string> before = NamesIn(folder);
        const std::optional<std::string> skip = c.arrange ? c.arrange() : std::nullopt;
        if (skip) {
            // Printed by hand in GoogleTest's style, since GTEST_SKIP would leave the whole test
            // and drop the remaining cases.
            std::cout << "[ SKIPPED  ] " << c.what << ": " << *skip << "\n";
        } else {
            std::optional<FileError> error;
            try {
                WriteFileAtomically(c.target, "mới");
            } catch (const FileError& e) {
                error = e;
            }
            if (c.outcome == Outcome::Replaced) {
                // The streamed message is evaluated only when the check fails, that is when error
                // holds a value, so the dereference is sound.
                EXPECT_FALSE(error) << error->what();
                EXPECT_EQ(ReadWholeFile(c.target), "mới");
            } else {
                // ASSERT, because the next lines read the error's fields.
                ASSERT_TRUE(error);
                EXPECT_EQ(error->path(), c.target);
                // Only the start is compared: the words in parentheses come from the system and
                // differ with its language.
                EXPECT_TRUE(StartsWith(error->reason(), c.reason)) << error->reason();
            }
            if (c.check) {
                c.check();
            }
        }
        if (c.undo) {
            // Has to come before the content is read back, as a target held without sharing cannot
            // be read.
            c.undo();
        }
        if (c.old) {
            // Refused or skipped: the old content, as it was.
            EXPECT_EQ(ReadWholeFile(c.target), !skip && c.outcome == Outcome::Replaced ? "mới" : *c.old);
        }
        // No temporary file stays beside the target, whatever happened.
        EXPECT_EQ(NamesIn(folder), before);
    }
}

TEST(FileLayer, VietnameseNamesReadBackAndListAsWritten) {
    ScratchDir s;
    const std::string folder = s.File("Thư mục Ứng suất");
    MakeFolder(folder);
    const std::vector<std::string> names = {"Móng đơn M1.FDO", "Móng đơn M1.RTC", "Đất nền lớp 2.txt"};
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string& name : names) {
        // The content repeats the file's own name, so two files written with each other's content
        // would not pass.
        files.emplace_back(folder + "/" + name, "nội dung của " + name);
    }
    WriteFilesAtomically(files);
    for (const auto& [path, content] : files) {
        EXPECT_TRUE(FileExists(path)) << path;
        EXPECT_EQ(ReadWholeFile(path), content);
    }
    std::vector<std::string> sorted = names;
    // Byte order, as in NamesIn: the first byte of "Đ" is above every ASCII letter, so the third
    // name sorts behind those that begin with "M".
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(NamesIn(folder), sorted);
    // A folder does not count as a file, even though the path exists.
    EXPECT_FALSE(FileExists(folder));
    EXPECT_FALSE(FileExists(folder + "/Móng đơn M2.FDO"));
    try {
        ReadWholeFile(folder + "/Móng đơn M2.FDO");
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), folder + "/Móng đơn M2.FDO");
        // Here the folder exists and just the file is missing, so Windows speaks of the file,
        // where the earlier case with a missing folder speaks of the folder.
        EXPECT_TRUE(StartsWith(e.reason(), kWindows ? "không có tệp này (" : "không có tệp hoặc thư mục này ("))
            << e.reason();
    }
}

#ifdef _WIN32
TEST(FileLayer, WindowsErrorReasonsAreVietnameseAndKeepTheSystemsWords) {
    struct Case {
        DWORD code;
        const char* start;
    };
    const Case cases[] = {
        {ERROR_ACCESS_DENIED, "không có quyền truy cập ("},
        {ERROR_SHARING_VIOLATION,
         "tệp đang được một chương trình khác mở; hãy đóng tệp ở chương trình đó rồi làm lại ("},
        {ERROR_LOCK_VIOLATION, "tệp đang bị một chương trình khác khoá; hãy đóng tệp ở chương trình đó rồi làm lại ("},
        {ERROR_DISK_FULL, "đĩa đã đầy ("},
        {ERROR_HANDLE_DISK_FULL, "đĩa đã đầy ("},
        {ERROR_FILE_NOT_FOUND, "không có tệp này ("},
        {ERROR_PATH_NOT_FOUND, "không có thư mục này ("},
        {ERROR_WRITE_PROTECT, "đĩa đang được chống ghi ("},
        {ERROR_INVALID_NAME, "tên tệp, thư mục hoặc ổ đĩa không hợp lệ ("},
        {ERROR_FILENAME_EXCED_RANGE, "tên tệp quá dài ("},
        // An error no file operation expects still says what it is.
        {ERROR_BAD_EXE_FORMAT, "lỗi của hệ thống ("},
    };
    for (const Case& c : cases) {
        const std::string reason = SystemErrorReason(c.code);
        SCOPED_TRACE(reason);
        // Both checks are ASSERTs because the substr below counts on this start and on a closing
        // parenthesis at the end.
        ASSERT_TRUE(StartsWith(reason, c.start));
        ASSERT_EQ(reason.back(), ')');
        // Cuts the system's own words out of the reason: from "đĩa đã đầy (X)" the start takes
        // everything up to the parenthesis and the final -1 drops the last character, which leaves
        // "X".
        const std::string words =
            reason.substr(std::string(c.start).size(), reason.size() - std::string(c.start).size() - 1);
        EXPECT_FALSE(words.empty());
        // The system's words as Qt hands them on (QFile::errorString(), its
        // line end cut or not) get the same reason; a reason made is kept.
        if (c.code != ERROR_BAD_EXE_FORMAT) {
            // Looked up by text alone, with no error code. The general reason is left out of this
            // check because it does not stand for one known message.
            EXPECT_EQ(ErrorReason(std::string_view(words)), reason);
            EXPECT_EQ(ErrorReason(std::string_view(words + "\r\n")), reason);
        }
        EXPECT_EQ(ErrorReason(std::string_view(reason)), reason);
    }
}

TEST(FileLayer, NamesThatAreNoUtf8AreRefusedBeforeTheSystemSeesThem) {
    ScratchDir s;
    // The byte F3 opens a four-byte sequence in UTF-8 and must be followed by continuation bytes;
    // "n" is none, so the name cannot be converted.
    const std::string bad = s.File("M\xF3ng.FDO");  // Latin-1, not UTF-8
    EXPECT_THROW(WriteFileAtomically(bad, "x"), FileError);
    EXPECT_THROW(ReadWholeFile(bad), FileError);
    // Asking about such a name answers false, whereas reading or writing it throws.
    EXPECT_FALSE(FileExists(bad));
    EXPECT_EQ(s.Names(), std::vector<std::string>{});
    try {
        // The length is given because the literal would otherwise end at the zero byte. Windows
        // calls stop there too and would act on "a", a different file.
        WidePath(std::string("a\0b", 3));
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_TRUE(StartsWith(e.reason(), "tên tệp, thư mục hoặc ổ đĩa không hợp lệ (")) << e.reason();
    }
    EXPECT_EQ(WidePath("Móng đơn.FDO"), L"M\u00F3ng \u0111\u01A1n.FDO");
}
#endif
