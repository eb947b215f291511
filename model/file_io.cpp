#include "model/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace fundo {

namespace {

// The Vietnamese words for the errors a file operation meets in practice.
struct ErrorWords {
    int err;
    const char* text;
};

constexpr ErrorWords kErrorWords[] = {
    {EACCES, "không có quyền truy cập"},
    {EPERM, "thao tác không được phép"},
    {ENOENT, "không có tệp hoặc thư mục này"},
    {ENOTDIR, "một phần của đường dẫn không phải là thư mục"},
    {EISDIR, "đây là một thư mục"},
    {ENOSPC, "đĩa đã đầy"},
    {EDQUOT, "đã hết hạn mức dung lượng đĩa của người dùng"},
    {EROFS, "hệ thống tệp chỉ cho phép đọc"},
    {ETXTBSY, "tệp đang được sử dụng"},
    {EBUSY, "tệp hoặc thiết bị đang bận"},
    {EEXIST, "tệp đã có"},
    {ENAMETOOLONG, "tên tệp quá dài"},
    {ELOOP, "quá nhiều liên kết tượng trưng nối tiếp nhau"},
    {EIO, "lỗi đọc ghi thiết bị"},
    {EFBIG, "tệp quá lớn"},
    {EMFILE, "quá nhiều tệp đang mở"},
    {ENFILE, "quá nhiều tệp đang mở trong hệ thống"},
    {ENOMEM, "không đủ bộ nhớ"},
    {EINVAL, "tham số không hợp lệ"},
    {ENXIO, "không có thiết bị hoặc địa chỉ này"},
    {ENODEV, "không có thiết bị này"},
    {EAGAIN, "tài nguyên tạm thời không dùng được"},
    {ESTALE, "tệp trên mạng không còn truy cập được"},
    {EXDEV, "không thể chuyển tệp sang ổ đĩa khác"},
};

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

FileError::FileError(std::string path, std::string reason)
    : std::runtime_error(path + ": " + reason), path_(std::move(path)), reason_(std::move(reason)) {}

FileTooLargeError::FileTooLargeError(std::string path) : FileError(std::move(path), "tệp lớn hơn 16 MiB") {}

std::string ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw FileError(path, ErrorReason(errno));
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        throw FileError(path, ErrorReason(EISDIR));
    }
    if (st.st_size > 0 && static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        ::close(fd);
        throw FileTooLargeError(path);
    }
    std::string content;
    if (st.st_size > 0) {
        content.reserve(static_cast<std::size_t>(st.st_size));
    }
    char buf[65536];
    // A pipe or a growing file has no trustworthy size: the bound is kept
    // while reading too.
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int err = errno;
            ::close(fd);
            throw FileError(path, ErrorReason(err));
        }
        if (n == 0) {
            break;
        }
        if (content.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            throw FileTooLargeError(path);
        }
        content.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return content;
}

namespace {

// The file a path names, following symbolic links (also a link to a file
// that does not exist yet), so that a save replaces the target and keeps
// the link.
std::string FollowLinks(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return current;
        }
        std::vector<char> buf(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(current.c_str(), buf.data(), buf.size());
        if (n < 0 || static_cast<std::size_t>(n) >= buf.size()) {
            return current;
        }
        std::string target(buf.data(), static_cast<std::size_t>(n));
        if (!target.empty() && target[0] != '/') {
            const std::size_t slash = current.find_last_of('/');
            if (slash != std::string::npos) {
                target = current.substr(0, slash + 1) + target;
            }
        }
        current = std::move(target);
    }
    throw FileError(path, ErrorReason(ELOOP));
}

}  // namespace

std::string ReplaceableTarget(const std::string& path) {
    const std::string target = FollowLinks(path);
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            throw FileError(path, ErrorReason(EISDIR));
        }
        // A rename over a device node or a fifo would put a plain file in
        // its place (as root that damages the system), so only regular
        // files are replaced.
        if (!S_ISREG(st.st_mode)) {
            throw FileError(path, kNotARegularFile);
        }
    }
    return target;
}

namespace {

// A file written to its temporary name, waiting to be renamed.
struct PreparedFile {
    std::string path;    // as the caller named it (for messages)
    std::string target;  // the file replaced
    std::string temporary;
};

PreparedFile WriteTemporary(const std::string& path, const std::string& content) {
    const std::string target = ReplaceableTarget(path);
    std::string tmpl = FolderOf(target) + "/." + NameOf(target) + ".XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        throw FileError(path, ErrorReason(errno));
    }
    const std::string tmpPath(name.data());
    auto fail = [&](int err) {
        ::close(fd);
        ::unlink(tmpPath.c_str());
        throw FileError(path, ErrorReason(err));
    };
    // Keep the mode of the file being replaced; a new file gets the usual
    // mode under the umask rather than mkstemp's private 0600.
    struct stat st {};
    mode_t mode = 0;
    if (::stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0) {
        fail(errno);
    }
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    // What reached the file is what was meant for it, or nothing replaces
    // the old one.
    struct stat written {};
    if (::fstat(fd, &written) != 0) {
        fail(errno);
    }
    if (static_cast<std::uintmax_t>(written.st_size) != content.size()) {
        fail(EIO);
    }
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tmpPath.c_str());
        throw FileError(path, ErrorReason(err));
    }
    return {path, target, tmpPath};
}

}  // namespace

void WriteFileAtomically(const std::string& path, const std::string& content) {
    WriteFilesAtomically({{path, content}});
}

void WriteFilesAtomically(const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<PreparedFile> prepared;
    prepared.reserve(files.size());
    auto discard = [&](std::size_t from) {
        for (std::size_t i = from; i < prepared.size(); ++i) {
            ::unlink(prepared[i].temporary.c_str());
        }
    };
    try {
        for (const auto& [path, content] : files) {
            prepared.push_back(WriteTemporary(path, content));
        }
    } catch (...) {
        discard(0);
        throw;
    }
    for (std::size_t i = 0; i < prepared.size(); ++i) {
        if (::rename(prepared[i].temporary.c_str(), prepared[i].target.c_str()) != 0) {
            const int err = errno;
            discard(i);
            throw FileError(prepared[i].path, ErrorReason(err));
        }
    }
}

std::string ErrorReason(int err) {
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
    return std::string(platformText);
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace fundo
