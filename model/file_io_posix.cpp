// The file layer's POSIX side: descriptors, lstat/readlink for symbolic
// links, mkstemp and rename.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/file_io.h"
#include "model/file_io_system.h"

namespace fundo {

namespace {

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

namespace file_system {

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

void RenameOverTarget(const PreparedFile& file) {
    if (::rename(file.temporary.c_str(), file.target.c_str()) != 0) {
        throw FileError(file.path, ErrorReason(errno));
    }
}

void RemoveTemporary(const std::string& temporary) { ::unlink(temporary.c_str()); }

// The C library's words are all there is here; ErrorReason knows them.
std::optional<std::string> ReasonForSystemText(std::string_view) { return std::nullopt; }

}  // namespace file_system

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

void UseUtf8Console() {}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace fundo
