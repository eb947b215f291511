// The file layer's Windows side: UTF-8 paths become UTF-16 at the boundary
// (the narrow calls would read them in the ANSI code page), files are
// handles, and the replace is a MoveFileExW of a temporary file written
// beside the target.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "model/file_io.h"
#include "model/file_io_system.h"

namespace fundo {

namespace {

// The Vietnamese words for the Windows errors a file operation meets in
// practice, as the errno table does for POSIX.
struct SystemWords {
    DWORD code;
    const char* text;
};

// Not named by mingw-w64's headers; what NTFS quotas give.
constexpr DWORD kErrorDiskQuotaExceeded = 1295;

constexpr SystemWords kSystemWords[] = {
    {ERROR_FILE_NOT_FOUND, "không có tệp này"},
    {ERROR_PATH_NOT_FOUND, "không có thư mục này"},
    {ERROR_TOO_MANY_OPEN_FILES, "quá nhiều tệp đang mở"},
    {ERROR_ACCESS_DENIED, "không có quyền truy cập"},
    {ERROR_NOT_ENOUGH_MEMORY, "không đủ bộ nhớ"},
    {ERROR_OUTOFMEMORY, "không đủ bộ nhớ"},
    {ERROR_INVALID_DRIVE, "không có ổ đĩa này"},
    {ERROR_NOT_SAME_DEVICE, "không thể chuyển tệp sang ổ đĩa khác"},
    {ERROR_WRITE_PROTECT, "đĩa đang được chống ghi"},
    {ERROR_NOT_READY, "ổ đĩa chưa sẵn sàng"},
    {ERROR_WRITE_FAULT, "lỗi ghi thiết bị"},
    {ERROR_READ_FAULT, "lỗi đọc thiết bị"},
    {ERROR_GEN_FAILURE, "lỗi đọc ghi thiết bị"},
    {ERROR_SHARING_VIOLATION, "tệp đang được một chương trình khác mở; hãy đóng tệp ở chương trình đó rồi làm lại"},
    {ERROR_LOCK_VIOLATION, "tệp đang bị một chương trình khác khoá; hãy đóng tệp ở chương trình đó rồi làm lại"},
    {ERROR_USER_MAPPED_FILE, "tệp đang được một chương trình khác mở; hãy đóng tệp ở chương trình đó rồi làm lại"},
    {ERROR_HANDLE_DISK_FULL, "đĩa đã đầy"},
    {ERROR_DISK_FULL, "đĩa đã đầy"},
    {kErrorDiskQuotaExceeded, "đã hết hạn mức dung lượng đĩa của người dùng"},
    {ERROR_BAD_NETPATH, "không tìm thấy đường dẫn mạng"},
    {ERROR_BAD_NET_NAME, "không có tên mạng này"},
    {ERROR_UNEXP_NET_ERR, "kết nối mạng tới tệp bị lỗi"},
    {ERROR_NETNAME_DELETED, "tệp trên mạng không còn truy cập được"},
    {ERROR_FILE_EXISTS, "tệp đã có"},
    {ERROR_ALREADY_EXISTS, "tệp đã có"},
    {ERROR_INVALID_PARAMETER, "tham số không hợp lệ"},
    {ERROR_BUFFER_OVERFLOW, "tên tệp quá dài"},
    {ERROR_FILENAME_EXCED_RANGE, "tên tệp quá dài"},
    {ERROR_INVALID_NAME, "tên tệp, thư mục hoặc ổ đĩa không hợp lệ"},
    {ERROR_DIRECTORY, "tên thư mục không hợp lệ"},
    {ERROR_NO_UNICODE_TRANSLATION, "tên tệp có ký tự không hợp lệ"},
    {ERROR_CANT_RESOLVE_FILENAME, "quá nhiều liên kết tượng trưng nối tiếp nhau"},
};

std::string Narrow(const wchar_t* wide, std::size_t size) {
    if (size == 0 || size > static_cast<std::size_t>(INT_MAX)) {
        return {};
    }
    const int length = static_cast<int>(size);
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) {
        return {};
    }
    std::string out(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide, length, out.data(), bytes, nullptr, nullptr);
    return out;
}

std::string Narrow(const std::wstring& wide) { return Narrow(wide.data(), wide.size()); }

// The system's own words for a code, in the user's language, as Qt gives
// them in QFile::errorString() (the line end cut off).
std::string SystemText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
        MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    std::string text = length > 0 && buffer != nullptr ? Narrow(buffer, length) : std::string();
    if (buffer != nullptr) {
        ::LocalFree(buffer);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    return text.empty() ? "mã lỗi " + std::to_string(code) : text;
}

std::string Trimmed(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

// Closes the handle on every way out.
class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
    // False when the system reports an error on closing (a delayed write).
    bool Close() {
        const bool ok = !valid() || ::CloseHandle(h_) != 0;
        h_ = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE h_;
};

// Everything before the last name of a path ("C:\dir\", "C:", ""), so that
// a name beside it is that prefix followed by the name.
std::string FolderPrefix(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    if (slash != std::string::npos) {
        return path.substr(0, slash + 1);
    }
    if (path.size() >= 2 && path[1] == ':') {
        return path.substr(0, 2);  // "C:name": relative to that drive's folder
    }
    return {};
}

std::string NameOf(const std::string& path) { return path.substr(FolderPrefix(path).size()); }

// The names Windows gives to devices in every folder ("NUL", "CON",
// "COM1", also with an extension: "nul.txt"). A write there would reach the
// device, not a file.
bool IsDeviceName(const std::string& path) {
    std::string base = NameOf(path);
    base = base.substr(0, base.find_first_of(".:"));
    while (!base.empty() && base.back() == ' ') {
        base.pop_back();
    }
    for (char& c : base) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL" || base == "CONIN$" || base == "CONOUT$") {
        return true;
    }
    if (base.size() >= 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0)) {
        const std::string number = base.substr(3);
        // 1 to 9, or the superscript digits ¹ ² ³ that Windows counts too.
        return (number.size() == 1 && number[0] >= '1' && number[0] <= '9') || number == "\xC2\xB9" ||
               number == "\xC2\xB2" || number == "\xC2\xB3";
    }
    return false;
}

// "\\?\C:\dir\file" as GetFinalPathNameByHandleW gives it, as an ordinary
// path again ("\\?\UNC\server\share" becomes "\\server\share").
std::wstring WithoutLongPrefix(std::wstring path) {
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) {
        return L"\\" + path.substr(7);
    }
    if (path.rfind(L"\\\\?\\", 0) == 0) {
        return path.substr(4);
    }
    return path;
}

// Letters for the temporary names; std::random_device is the system's
// generator on mingw-w64.
std::string RandomLetters(std::mt19937& random) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string letters(6, 'X');
    for (char& c : letters) {
        c = kLetters[random() % 62];
    }
    return letters;
}

// Whether a file the rename could not replace is held by another program
// (opened without sharing, or in use so that it cannot be superseded)
// rather than closed to this user by its rights.
bool HeldByAnotherProgram(const std::wstring& target) {
    Handle probe(::CreateFileW(target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return probe.valid() || ::GetLastError() != ERROR_ACCESS_DENIED;
}

}  // namespace

std::wstring WidePath(const std::string& utf8) {
    if (utf8.find('\0') != std::string::npos) {
        throw FileError(utf8, SystemErrorReason(ERROR_INVALID_NAME));
    }
    if (utf8.empty()) {
        return {};
    }
    if (utf8.size() > static_cast<std::size_t>(INT_MAX)) {
        throw FileError(utf8, SystemErrorReason(ERROR_FILENAME_EXCED_RANGE));
    }
    const int length = static_cast<int>(utf8.size());
    const int chars = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
    if (chars <= 0) {
        throw FileError(utf8, SystemErrorReason(ERROR_NO_UNICODE_TRANSLATION));
    }
    std::wstring wide(static_cast<std::size_t>(chars), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, wide.data(), chars);
    // Beyond the classic limit (a folder's name must leave room for a file
    // name of 12) only the "\\?\" form of the full path goes through.
    constexpr std::size_t kClassicLimit = MAX_PATH - 12;
    if (wide.size() < kClassicLimit || wide.rfind(L"\\\\?\\", 0) == 0 || wide.rfind(L"\\\\.\\", 0) == 0) {
        return wide;
    }
    const DWORD need = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (need == 0) {
        return wide;
    }
    std::wstring full(need, L'\0');
    const DWORD got = ::GetFullPathNameW(wide.c_str(), need, full.data(), nullptr);
    if (got == 0 || got >= need) {
        return wide;
    }
    full.resize(got);
    if (full.rfind(L"\\\\", 0) == 0) {
        return L"\\\\?\\UNC\\" + full.substr(2);
    }
    return L"\\\\?\\" + full;
}

std::string SystemErrorReason(unsigned long code) {
    const std::string platform = SystemText(code);
    for (const SystemWords& words : kSystemWords) {
        if (words.code == code) {
            return std::string(words.text) + " (" + platform + ")";
        }
    }
    return "lỗi của hệ thống (" + platform + ")";
}

std::string ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    const std::wstring wide = WidePath(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        throw FileError(path, ErrorReason(EISDIR));
    }
    // Other programs may keep the file open, even for writing, while it is read.
    Handle file(::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.valid()) {
        throw FileError(path, SystemErrorReason(::GetLastError()));
    }
    LARGE_INTEGER size{};
    const bool sized = ::GetFileType(file.get()) == FILE_TYPE_DISK && ::GetFileSizeEx(file.get(), &size) != 0;
    if (sized && size.QuadPart > 0 && static_cast<std::uintmax_t>(size.QuadPart) > maxBytes) {
        throw FileTooLargeError(path);
    }
    std::string content;
    if (sized && size.QuadPart > 0) {
        content.reserve(static_cast<std::size_t>(size.QuadPart));
    }
    char buf[65536];
    // A pipe or a growing file has no trustworthy size: the bound is kept
    // while reading too, and every pass adds bytes or ends.
    for (;;) {
        DWORD n = 0;
        if (::ReadFile(file.get(), buf, sizeof buf, &n, nullptr) == 0) {
            const DWORD err = ::GetLastError();
            if (err == ERROR_BROKEN_PIPE || err == ERROR_HANDLE_EOF) {
                break;
            }
            throw FileError(path, SystemErrorReason(err));
        }
        if (n == 0) {
            break;
        }
        if (content.size() + n > maxBytes) {
            throw FileTooLargeError(path);
        }
        content.append(buf, n);
    }
    return content;
}

std::string ReplaceableTarget(const std::string& path) {
    if (IsDeviceName(path)) {
        throw FileError(path, kNotARegularFile);
    }
    const std::wstring wide = WidePath(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return path;  // a new file (or one out of sight: the write says why)
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        throw FileError(path, ErrorReason(EISDIR));
    }
    // Open for no access at all (nothing is held from other programs) to
    // learn what it is and, for a symbolic link, which file it names.
    Handle probe(::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!probe.valid()) {
        return path;
    }
    if (::GetFileType(probe.get()) != FILE_TYPE_DISK) {
        throw FileError(path, kNotARegularFile);
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return path;
    }
    std::wstring final(MAX_PATH, L'\0');
    for (int pass = 0; pass < 2; ++pass) {
        const DWORD got = ::GetFinalPathNameByHandleW(probe.get(), final.data(), static_cast<DWORD>(final.size()),
                                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (got == 0) {
            return path;
        }
        if (got < final.size()) {
            final.resize(got);
            break;
        }
        final.assign(got + 1, L'\0');
    }
    const std::string target = Narrow(WithoutLongPrefix(final));
    if (target.empty()) {
        return path;
    }
    const DWORD targetAttributes = ::GetFileAttributesW(WidePath(target).c_str());
    if (targetAttributes != INVALID_FILE_ATTRIBUTES && (targetAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        throw FileError(path, ErrorReason(EISDIR));
    }
    return target;
}

namespace file_system {

PreparedFile WriteTemporary(const std::string& path, const std::string& content) {
    const std::string target = ReplaceableTarget(path);
    const DWORD old = ::GetFileAttributesW(WidePath(target).c_str());
    if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_READONLY) != 0) {
        throw FileError(path, kReadOnlyFile);
    }
    std::random_device seed;
    std::mt19937 random(seed());
    const std::string stem = FolderPrefix(target) + "." + NameOf(target) + ".";
    std::string temporary;
    std::wstring wideTemporary;
    HANDLE made = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && made == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = stem + RandomLetters(random);
        wideTemporary = WidePath(temporary);
        // No sharing: nobody reads the file half-written.
        made =
            ::CreateFileW(wideTemporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (made == INVALID_HANDLE_VALUE) {
            const DWORD err = ::GetLastError();
            if (err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) {
                throw FileError(path, SystemErrorReason(err));
            }
        }
    }
    if (made == INVALID_HANDLE_VALUE) {
        throw FileError(path, SystemErrorReason(ERROR_FILE_EXISTS));
    }
    Handle file(made);
    auto fail = [&](DWORD err) {
        file.Close();
        ::DeleteFileW(wideTemporary.c_str());
        throw FileError(path, SystemErrorReason(err));
    };
    std::size_t done = 0;
    while (done < content.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.size() - done, std::size_t{1} << 30));
        DWORD n = 0;
        if (::WriteFile(file.get(), content.data() + done, chunk, &n, nullptr) == 0) {
            fail(::GetLastError());
        }
        if (n == 0) {
            fail(ERROR_WRITE_FAULT);
        }
        done += n;
    }
    if (::FlushFileBuffers(file.get()) == 0) {
        fail(::GetLastError());
    }
    // What reached the file is what was meant for it, or nothing replaces
    // the old one.
    LARGE_INTEGER written{};
    if (::GetFileSizeEx(file.get(), &written) == 0) {
        fail(::GetLastError());
    }
    if (static_cast<std::uintmax_t>(written.QuadPart) != content.size()) {
        fail(ERROR_WRITE_FAULT);
    }
    if (!file.Close()) {
        const DWORD err = ::GetLastError();
        ::DeleteFileW(wideTemporary.c_str());
        throw FileError(path, SystemErrorReason(err));
    }
    // The replaced file's hidden and archive marks stay, as a mode does.
    if (old != INVALID_FILE_ATTRIBUTES) {
        const DWORD kept = old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
        if (kept != 0) {
            ::SetFileAttributesW(wideTemporary.c_str(), kept);
        }
    }
    return {path, target, temporary};
}

void RenameOverTarget(const PreparedFile& file) {
    const std::wstring target = WidePath(file.target);
    if (::MoveFileExW(WidePath(file.temporary).c_str(), target.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
        return;
    }
    DWORD err = ::GetLastError();
    // A file another program has open cannot be replaced; Windows says
    // "access denied" for some of those, which would send the user looking
    // at the file's rights.
    if ((err == ERROR_ACCESS_DENIED || err == ERROR_SHARING_VIOLATION) && HeldByAnotherProgram(target)) {
        err = ERROR_SHARING_VIOLATION;
    }
    throw FileError(file.path, SystemErrorReason(err));
}

void RemoveTemporary(const std::string& temporary) {
    try {
        ::DeleteFileW(WidePath(temporary).c_str());
    } catch (const FileError&) {
        // A name that was made here converts; nothing to remove otherwise.
    }
}

std::optional<std::string> ReasonForSystemText(std::string_view platformText) {
    const std::string text = Trimmed(platformText);
    if (text.empty()) {
        return std::nullopt;
    }
    for (const SystemWords& words : kSystemWords) {
        if (SystemText(words.code) == text) {
            return SystemErrorReason(words.code);
        }
    }
    return std::nullopt;
}

}  // namespace file_system

void UseUtf8Console() {
    ::SetConsoleOutputCP(CP_UTF8);
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) {
        return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
    }
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i) {
        args.push_back(Narrow(std::wstring(wide[i])));
    }
    ::LocalFree(wide);
    return args;
}

bool FileExists(const std::string& path) {
    if (IsDeviceName(path)) {
        return false;
    }
    try {
        const DWORD attributes = ::GetFileAttributesW(WidePath(path).c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    } catch (const FileError&) {
        return false;
    }
}

}  // namespace fundo
