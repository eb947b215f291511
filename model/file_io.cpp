// The part of the file layer that is the same on every system; the system's
// own calls are in file_io_posix.cpp and file_io_windows.cpp.
#include "model/file_io.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "model/file_io_system.h"

namespace fundo {

namespace {

// The Vietnamese words for the errors a file operation meets in practice.
struct ErrorWords {
    int err;
    const char* text;
};

// Windows' C library knows no quota and no stale handles; mingw-w64 names
// ETXTBSY and ELOOP, but the C library has no words for them ("Unknown
// error"), which would make every unknown error one of those.
constexpr ErrorWords kErrorWords[] = {
    {EACCES, "không có quyền truy cập"},
    {EPERM, "thao tác không được phép"},
    {ENOENT, "không có tệp hoặc thư mục này"},
    {ENOTDIR, "một phần của đường dẫn không phải là thư mục"},
    {EISDIR, "đây là một thư mục"},
    {ENOSPC, "đĩa đã đầy"},
#ifdef EDQUOT
    {EDQUOT, "đã hết hạn mức dung lượng đĩa của người dùng"},
#endif
    {EROFS, "hệ thống tệp chỉ cho phép đọc"},
#if defined(ETXTBSY) && !defined(_WIN32)
    {ETXTBSY, "tệp đang được sử dụng"},
#endif
    {EBUSY, "tệp hoặc thiết bị đang bận"},
    {EEXIST, "tệp đã có"},
    {ENAMETOOLONG, "tên tệp quá dài"},
#if defined(ELOOP) && !defined(_WIN32)
    {ELOOP, "quá nhiều liên kết tượng trưng nối tiếp nhau"},
#endif
    {EIO, "lỗi đọc ghi thiết bị"},
    {EFBIG, "tệp quá lớn"},
    {EMFILE, "quá nhiều tệp đang mở"},
    {ENFILE, "quá nhiều tệp đang mở trong hệ thống"},
    {ENOMEM, "không đủ bộ nhớ"},
    {EINVAL, "tham số không hợp lệ"},
    {ENXIO, "không có thiết bị hoặc địa chỉ này"},
    {ENODEV, "không có thiết bị này"},
    {EAGAIN, "tài nguyên tạm thời không dùng được"},
#ifdef ESTALE
    {ESTALE, "tệp trên mạng không còn truy cập được"},
#endif
    {EXDEV, "không thể chuyển tệp sang ổ đĩa khác"},
};

}  // namespace

// The base class is initialised before the members, so the message is built while both strings are
// still intact; only then are they moved.
FileError::FileError(std::string path, std::string reason)
    : std::runtime_error(path + ": " + reason), path_(std::move(path)), reason_(std::move(reason)) {}

FileTooLargeError::FileTooLargeError(std::string path) : FileError(std::move(path), "tệp lớn hơn 16 MiB") {}

void WriteFileAtomically(const std::string& path, const std::string& content) {
    WriteFilesAtomically({{path, content}});
}

void WriteFilesAtomically(const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<file_system::PreparedFile> prepared;
    prepared.reserve(files.size());
    auto discard = [&](std::size_t from) {
        for (std::size_t i = from; i < prepared.size(); ++i) {
            file_system::RemoveTemporary(prepared[i].temporary);
        }
    };
    try {
        for (const auto& [path, content] : files) {
            prepared.push_back(file_system::WriteTemporary(path, content));
        }
    } catch (...) {
        discard(0);
        throw;
    }
    for (std::size_t i = 0; i < prepared.size(); ++i) {
        try {
            file_system::RenameOverTarget(prepared[i]);
        } catch (...) {
            discard(i);
            throw;
        }
    }
}

std::string ErrorReason(int err) {
    // Copied at once, since a later strerror call may reuse its buffer.
    const std::string platform = std::strerror(err);
    for (const ErrorWords& words : kErrorWords) {
        if (words.err == err) {
            return std::string(words.text) + " (" + platform + ")";
        }
    }
    return "lỗi của hệ thống (" + platform + ")";
}

std::string ErrorReason(std::string_view platformText) {
    for (const ErrorWords& words : kErrorWords) {
        if (platformText == std::strerror(words.err)) {
            return ErrorReason(words.err);
        }
    }
    if (std::optional<std::string> reason = file_system::ReasonForSystemText(platformText)) {
        return *reason;
    }
    return std::string(platformText);
}

}  // namespace fundo
