// The converter as a process: killed half-way, limited in file size or
// given an unusable TMPDIR, it leaves the target's folder as it was or
// writes the drawing; never a scratch file behind.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "model/file_io.h"
#include "sheetconv/dxf_output.h"
#include "sheetconv/footing_sheet.h"
#include "sheetconv/parameter_file.h"
#include "tests/common/scratch_dir.h"
#include "tests/sheetconv/kqv_text.h"

extern char** environ;

namespace fundo {
namespace {

using testing::Kqv;
using testing::KqvBigButAccepted;
using testing::ScratchDir;

// Tries at catching a converter in the middle of its write; each try that
// comes too late has written the whole drawing, which is fine, and tries again.
constexpr int kAttempts = 50;

struct Child {
    pid_t pid = -1;
    int errors = -1;  // the read end of its stderr
};

// Starts `run` in a child process with its stderr on a pipe and stdout on
// /dev/null; `prepare` runs first in the child.
Child Fork(const std::function<int()>& run, const std::function<void()>& prepare = {}) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], 2);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::close(pipeFds[0]);
        if (prepare) {
            prepare();
        }
        ::_exit(run());
    }
    ::close(pipeFds[1]);
    return {pid, pipeFds[0]};
}

// The real converter with these arguments; `env` entries replace those of
// the same name.
Child StartConverter(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                     const std::function<void()>& prepare = {}) {
    return Fork(
        [&] {
            std::vector<std::string> strings{FUNDO_SHEETCONV_PROGRAM};
            strings.insert(strings.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (std::string& s : strings) {
                argv.push_back(s.data());
            }
            argv.push_back(nullptr);
            std::vector<std::string> envStrings = env;
            for (char** e = environ; *e != nullptr; ++e) {
                const std::string entry(*e);
                bool replaced = false;
                for (const std::string& mine : env) {
                    replaced = replaced || entry.compare(0, mine.find('=') + 1, mine, 0, mine.find('=') + 1) == 0;
                }
                if (!replaced) {
                    envStrings.push_back(entry);
                }
            }
            std::vector<char*> envp;
            for (std::string& s : envStrings) {
                envp.push_back(s.data());
            }
            envp.push_back(nullptr);
            ::execve(argv[0], argv.data(), envp.data());
            return 127;
        },
        prepare);
}

struct Ended {
    int status = 0;
    std::string errors;
    bool exited(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
    bool killedBy(int sig) const { return WIFSIGNALED(status) && WTERMSIG(status) == sig; }
};

Ended Wait(const Child& c) {
    Ended e;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(c.errors, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0) {
            e.errors.append(buf, static_cast<std::size_t>(n));
        }
    }
    ::close(c.errors);
    while (::waitpid(c.pid, &e.status, 0) < 0 && errno == EINTR) {
    }
    return e;
}

// Not yet ended (the end is left to Wait).
bool Running(pid_t pid) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

// The descriptor through which `pid` writes an anonymous file in `folder`
// ("FOLDER/#INODE (deleted)"), or -1.
int AnonymousFileOf(pid_t pid, const std::string& folder) {
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    DIR* d = ::opendir(fds.c_str());
    if (d == nullptr) {
        return -1;
    }
    int found = -1;
    while (const dirent* e = ::readdir(d)) {
        char target[4096];
        const ssize_t n = ::readlink((fds + "/" + e->d_name).c_str(), target, sizeof target - 1);
        if (n > 0) {
            const std::string t(target, static_cast<std::size_t>(n));
            if (t.rfind(folder + "/#", 0) == 0 && t.find("(deleted)") != std::string::npos) {
                found = std::atoi(e->d_name);
            }
        }
    }
    ::closedir(d);
    return found;
}

// How far the process has written through descriptor `fd`.
long long WrittenThrough(pid_t pid, int fd) {
    const std::string info = "/proc/" + std::to_string(pid) + "/fdinfo/" + std::to_string(fd);
    try {
        const std::string text = ReadWholeFile(info);
        const std::size_t pos = text.find("pos:");
        return pos == std::string::npos ? 0 : std::atoll(text.c_str() + pos + 4);
    } catch (const FileError&) {
        return 0;
    }
}

// A converter killed with SIGKILL while it writes its DXF leaves no file in
// the target's folder, and the old DXF is as it was.
TEST(ConverterProcess, KilledHalfWayLeavesNothing) {
    const ScratchDir dir;
    WriteFileAtomically(dir.File("mong.kqv"), KqvBigButAccepted());
    int caught = 0;
    for (int attempt = 0; attempt < kAttempts && caught < 3; ++attempt) {
        WriteFileAtomically(dir.File("mong.dxf"), "old");
        const Child c = StartConverter({dir.File("mong.kqv")});
        ASSERT_GT(c.pid, 0);
        bool killed = false;
        while (!killed && Running(c.pid)) {
            const int fd = AnonymousFileOf(c.pid, dir.path());
            if (fd < 0) {
                continue;
            }
            ::kill(c.pid, SIGSTOP);
            if (WrittenThrough(c.pid, fd) > 0) {
                ::kill(c.pid, SIGKILL);
                killed = true;
            }
            ::kill(c.pid, SIGCONT);
        }
        const Ended e = Wait(c);
        if (killed && e.killedBy(SIGKILL)) {
            ++caught;
            EXPECT_EQ(dir.Names(), (std::vector<std::string>{"mong.dxf", "mong.kqv"}));
            EXPECT_EQ(ReadWholeFile(dir.File("mong.dxf")), "old");
        } else {
            ASSERT_TRUE(e.exited(0)) << e.errors;
            EXPECT_EQ(dir.Names(), (std::vector<std::string>{"mong.dxf", "mong.kqv"}));
        }
    }
    EXPECT_GT(caught, 0) << "never caught the converter while it wrote";
}

// The converter writes nothing to TMPDIR: one that is missing, not a folder
// or a folder where nothing can be created (as a full disk) does not matter.
TEST(ConverterProcess, TmpdirDoesNotMatter) {
    const ScratchDir reference;
    WriteDxf(BuildFootingSheet(ParseParameterFile(Kqv())), reference.File("mong.dxf"));
    const ScratchDir dir;
    WriteFileAtomically(dir.File("mong.kqv"), Kqv());
    WriteFileAtomically(dir.File("tep"), "x");
    for (const std::string& tmpdir : {std::string("/nonexistent"), dir.File("tep"), std::string("/proc")}) {
        const Ended e = Wait(StartConverter({dir.File("mong.kqv")}, {"TMPDIR=" + tmpdir}));
        EXPECT_TRUE(e.exited(0)) << tmpdir << ": " << e.errors;
        EXPECT_EQ(ReadWholeFile(dir.File("mong.dxf"), std::size_t{1} << 30),
                  ReadWholeFile(reference.File("mong.dxf"), std::size_t{1} << 30))
            << tmpdir;
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"mong.dxf", "mong.kqv", "tep"}));
        ::unlink(dir.File("mong.dxf").c_str());
    }
}

// A file-size limit that the DXF exceeds, as a full disk would: the
// converter says so, exit 2, and the old DXF stays.
void LimitFileSize() {
    ::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit { 16384, 16384 };
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

TEST(ConverterProcess, FailingWriteKeepsTheOldDxf) {
    const ScratchDir dir;
    WriteFileAtomically(dir.File("mong.kqv"), Kqv());
    WriteFileAtomically(dir.File("mong.dxf"), "old");
    const Ended e = Wait(StartConverter({dir.File("mong.kqv")}, {}, LimitFileSize));
    EXPECT_TRUE(e.exited(2)) << e.status;
    EXPECT_EQ(e.errors, "Không ghi được tệp DXF: " + dir.File("mong.dxf") + " (" + ErrorReason(EFBIG) + ")\n");
    EXPECT_EQ(ReadWholeFile(dir.File("mong.dxf")), "old");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"mong.dxf", "mong.kqv"}));
}

// How the DXF reaches the disk does not change what it holds: the default
// example, byte for byte, both ways.
TEST(ConverterProcess, DxfIsTheGoldenOneWhicheverWayItIsWritten) {
    const std::string golden = ReadWholeFile(std::string(FUNDO_SHEETCONV_GOLDEN_DIR) + "/mong.dxf");
    const Drawing d = BuildFootingSheet(ParseParameterFile(Kqv()));
    const ScratchDir dir;
    WriteDxf(d, dir.File("vo danh.dxf"), TemporaryKind::Anonymous);
    WriteDxf(d, dir.File("co ten.dxf"), TemporaryKind::Named);
    EXPECT_EQ(ReadWholeFile(dir.File("vo danh.dxf")), golden);
    EXPECT_EQ(ReadWholeFile(dir.File("co ten.dxf")), golden);
}

// The named temporary file, for folders without anonymous files: written
// and renamed in place, removed on a failed write and by SIGTERM.
TEST(ConverterProcess, NamedTemporaryFileIsRemovedWhateverHappens) {
    const Drawing small = BuildFootingSheet(ParseParameterFile(Kqv()));
    const ScratchDir dir;
    const std::string dxf = dir.File("mong.dxf");

    WriteDxf(small, dxf, TemporaryKind::Named);
    const std::string written = ReadWholeFile(dxf, std::size_t{1} << 30);
    WriteDxf(small, dir.File("vo danh.dxf"), TemporaryKind::Anonymous);
    EXPECT_EQ(ReadWholeFile(dir.File("vo danh.dxf"), std::size_t{1} << 30), written);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"mong.dxf", "vo danh.dxf"}));

    // A failed write, both ways: the reason, the old file kept, nothing left.
    for (TemporaryKind kind : {TemporaryKind::Named, TemporaryKind::Anonymous}) {
        WriteFileAtomically(dxf, "old");
        const Ended e = Wait(Fork(
            [&] {
                try {
                    WriteDxf(small, dxf, kind);
                } catch (const FileError& error) {
                    std::fputs(error.reason().c_str(), stderr);
                    return 3;
                }
                return 0;
            },
            LimitFileSize));
        EXPECT_TRUE(e.exited(3)) << e.status;
        EXPECT_EQ(e.errors, ErrorReason(EFBIG));
        EXPECT_EQ(ReadWholeFile(dxf), "old");
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"mong.dxf", "vo danh.dxf"}));
    }

    // SIGTERM half-way through the write: the handler removes the file and
    // the process ends by the signal as it would have.
    const Drawing big = BuildFootingSheet(ParseParameterFile(KqvBigButAccepted()));
    int caught = 0;
    for (int attempt = 0; attempt < kAttempts && caught < 3; ++attempt) {
        WriteFileAtomically(dxf, "old");
        const Child c = Fork([&] {
            WriteDxf(big, dxf, TemporaryKind::Named);
            return 0;
        });
        ASSERT_GT(c.pid, 0);
        bool killed = false;
        while (!killed && Running(c.pid)) {
            for (const std::string& name : dir.Names()) {
                struct stat st {};
                if (name.rfind(".mong.dxf.", 0) == 0 && ::stat(dir.File(name).c_str(), &st) == 0 && st.st_size > 0) {
                    ::kill(c.pid, SIGTERM);
                    killed = true;
                    break;
                }
            }
        }
        const Ended e = Wait(c);
        if (killed && e.killedBy(SIGTERM)) {
            ++caught;
            EXPECT_EQ(ReadWholeFile(dxf), "old");
        } else {
            ASSERT_TRUE(e.exited(0)) << e.status;
        }
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"mong.dxf", "vo danh.dxf"}));
    }
    EXPECT_GT(caught, 0) << "never caught the write half-way";
}

}  // namespace
}  // namespace fundo
