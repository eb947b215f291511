// The figure writer when writes fail: the old file stays, no temporary file
// is left and the failure is reported (exception, notice, fundo-draw exit 2
// with the reason). Writes are failed at a chosen byte by RLIMIT_FSIZE with
// SIGXFSZ ignored (a write past the limit fails with EFBIG), in this process
// around one call or in a fundo-draw child; no root and no seam in the
// writer itself, so the code under test is the code that runs. The rename is
// failed by making the old file immutable, which needs root: skipped
// without it. Windows has neither the limit nor the flag, nor fifos and
// devices as files: there only the folder cases run.
#include <QProcess>

#ifndef _WIN32
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>

#include "drawing/stress_diagram.h"
#include "engine/calculation.h"
#include "model/data_file.h"
#include "model/file_io.h"
#include "model/scripted_ui.h"
#include "output/figure_files.h"
#include "output/qt_canvas.h"
#include "output/qt_error_text.h"
#include "shell/figures/figure_export.h"
#include "tests/common/scratch_dir.h"
#include "tests/shell/shell_test.h"

using fundo::testing::ScratchDir;

namespace {

const char* kRect = "vidu_thietke_cotchunhat.FDO";
const QStringList kEnoughBars = {"--bars-bxm", "20/120", "--bars-aym", "20/120"};

#ifndef _WIN32
// Writes that would make a file larger than `limit` bytes fail while it
// lives; everything is put back afterwards.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

// The file cannot be replaced (a rename over it fails) while it lives.
class Immutable {
public:
    explicit Immutable(const std::string& path) : path_(path) { ok_ = Set(true); }
    ~Immutable() {
        if (ok_) Set(false);
    }
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;
    bool ok() const { return ok_; }

private:
    bool Set(bool on) {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }
    std::string path_;
    bool ok_ = false;
};
#endif

struct Calculated {
    ScratchDir dir;
    fundo::Problem problem;
    fundo::QtTextMetrics metrics;
    fundo::Picture stress;
    Calculated() {
        fundo::ScriptedUserInterface ui;
        const std::string data = dir.File("bai.FDO");
        fundo::WriteFileAtomically(data, fundo::ReadWholeFile(std::string(FUNDO_DATA_DIR) + "/" + kRect));
        fundo::ReadDataFile(problem, data, ui);
        fundo::RunCalculation(problem, ui);
        stress = fundo::RecordStressDiagram(problem, fundo::StressLayoutFor(800, 600), metrics);
    }
};

// Every way a figure reaches a file.
struct Writer {
    const char* name;
    std::function<void(const Calculated&, const std::string&)> write;
};

std::vector<Writer> Writers() {
    auto figure = [](const Calculated& c, const std::string& path) { fundo::WriteFigureFile(c.stress, c.metrics, path); };
    return {
        {"a.WMF", figure},
        {"a.emf", figure},
        {"a.pdf", figure},
        {"a.svg", figure},
        {"a.png", figure},
        {"print.pdf",
         [](const Calculated& c, const std::string& path) {
             fundo::PrintPictureToPdfFile(path,
                                          fundo::RecordStressPrint(c.problem, fundo::kPrintA4Width,
                                                                   fundo::kPrintA4Height, fundo::kPrintPageDpi,
                                                                   c.metrics),
                                          c.metrics);
         }},
        {"picture print.pdf",
         [](const Calculated& c, const std::string& path) {
             fundo::PrintPictureToPdfFile(path, c.stress, c.metrics);
         }},
    };
}

#ifndef _WIN32
// For the tests of failing writes, which Windows goes without.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::uintmax_t Size(const std::string& path) { return std::filesystem::file_size(path); }
#endif

struct Run {
    int code = -1;
    QString err;
};

// fundo-draw in `folder`; `limit` bounds the size of every file it writes.
Run Draw(const std::string& folder, const QStringList& args, std::optional<std::uintmax_t> limit = std::nullopt) {
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(folder));
#ifndef _WIN32
    if (limit) {
        const rlim_t bytes = *limit;
        process.setChildProcessModifier([bytes] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit r{};
            ::getrlimit(RLIMIT_FSIZE, &r);
            r.rlim_cur = bytes;
            ::setrlimit(RLIMIT_FSIZE, &r);
        });
    }
#else
    (void)limit;  // no file-size limit for a child on Windows
#endif
    process.start(QStringLiteral(FUNDO_DRAW_BIN), args);
    Run r;
    if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit) {
        r.code = process.exitCode();
    }
    r.err = QString::fromUtf8(process.readAllStandardError());
    return r;
}

void PutDataFile(const ScratchDir& dir) {
    fundo::WriteFileAtomically(dir.File("bai.FDO"),
                               fundo::ReadWholeFile(std::string(FUNDO_DATA_DIR) + "/" + kRect));
}

// The fundo-draw outputs, each with a name of its kind.
struct Output {
    QStringList option;  // the option, the name following
    const char* name;
    bool sheet;  // needs the sheet's bar choice
};

const Output kOutputs[] = {
    {{"--stress"}, "o.WMF", false},     {{"--stress"}, "o.emf", false},      {{"--stress"}, "o.pdf", false},
    {{"--stress"}, "o.svg", false},     {{"--stress"}, "o.png", false},      {{"--stress-print"}, "p.pdf", false},
    {{"--sheet"}, "s.svg", true},       {{"--sheet"}, "s.png", true},        {{"--sheet-print"}, "sp.pdf", true},
    {{"--kqv"}, "k.kqv", true},         {{"--dxf"}, "d.dxf", true},
};

QStringList ArgsFor(const Output& out, const QString& path) {
    QStringList args = out.option;
    args << path;
    if (out.sheet) args += kEnoughBars;
    args << QStringLiteral("bai.FDO");
    return args;
}

}  // namespace

class FigureFilesTest : public QObject {
    Q_OBJECT
private slots:
    // First byte, middle, last byte: each fails, the old file stays and no
    // temporary file is left; a limit exactly the file's size writes it.
    void aWriteThatFailsKeepsTheOldFile() {
#ifdef _WIN32
        QSKIP("no file-size limit (RLIMIT_FSIZE) on Windows to fail a write with");
#else
        const Calculated c;
        for (const Writer& w : Writers()) {
            const std::string probe = c.dir.File(std::string("probe ") + w.name);
            w.write(c, probe);
            const std::uintmax_t size = Size(probe);
            QVERIFY2(size > 8, w.name);
            const std::string path = c.dir.File(w.name);
            const std::vector<std::string> before = [&] {
                fundo::WriteFileAtomically(path, "old");
                return Names(c.dir.path());
            }();
            for (const std::uintmax_t limit : {std::uintmax_t{0}, size / 2, size - 1}) {
                std::optional<fundo::FileError> error;
                {
                    const FileSizeLimit bound(static_cast<rlim_t>(limit));
                    try {
                        w.write(c, path);
                    } catch (const fundo::FileError& e) {
                        error = e;
                    }
                }
                QVERIFY2(error.has_value(), w.name);
                QCOMPARE(error->path(), path);
                QCOMPARE(error->reason(), fundo::ErrorReason(EFBIG));
                QCOMPARE(fundo::ReadWholeFile(path), std::string("old"));
                QCOMPARE(Names(c.dir.path()), before);
            }
            {
                const FileSizeLimit bound(static_cast<rlim_t>(size));
                w.write(c, path);
            }
            QCOMPARE(Size(path), size);
            QCOMPARE(Names(c.dir.path()), before);
        }
#endif
    }

    void aRenameThatFailsKeepsTheOldFile() {
#ifdef _WIN32
        QSKIP("no immutable flag on Windows to fail a rename with");
#else
        const Calculated c;
        for (const Writer& w : Writers()) {
            const std::string path = c.dir.File(w.name);
            fundo::WriteFileAtomically(path, "old");
            const std::vector<std::string> before = Names(c.dir.path());
            const Immutable locked(path);
            if (!locked.ok()) {
                QSKIP("the old file cannot be made immutable here (needs root and a file system that has it)");
            }
            QVERIFY_THROWS_EXCEPTION(fundo::FileError, w.write(c, path));
            QCOMPARE(fundo::ReadWholeFile(path), std::string("old"));
            QCOMPARE(Names(c.dir.path()), before);
        }
#endif
    }

    // Only regular files are replaced; a link writes its target.
    void onlyRegularFilesAreReplaced() {
        const Calculated c;
        const std::string folder = c.dir.File("thu muc.svg");
        std::filesystem::create_directory(folder);
        struct Refused {
            std::string path;
            std::string reason;
        };
        std::vector<Refused> refused = {{folder, fundo::ErrorReason(EISDIR)}};
#ifndef _WIN32
        // No fifos and no device files on Windows, and a symbolic link needs a privilege.
        const std::string fifo = c.dir.File("ong.pdf");
        QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
        const std::string device = c.dir.File("null.png");
        std::filesystem::create_symlink("/dev/null", device);
        refused.push_back({fifo, fundo::kNotARegularFile});
        refused.push_back({device, fundo::kNotARegularFile});
#endif
        for (const auto& r : refused) {
            for (const Writer& w : Writers()) {
                try {
                    w.write(c, r.path);
                    QFAIL(("written: " + r.path).c_str());
                } catch (const fundo::FileError& e) {
                    QCOMPARE(e.reason(), r.reason);
                }
            }
        }
        QVERIFY(std::filesystem::is_directory(folder));
#ifndef _WIN32
        QVERIFY(std::filesystem::is_fifo(fifo));
        QVERIFY(std::filesystem::is_symlink(device));

        fundo::WriteFileAtomically(c.dir.File("that.svg"), "old");
        std::filesystem::create_symlink("that.svg", c.dir.File("link.svg"));
        fundo::WriteFigureFile(c.stress, c.metrics, c.dir.File("link.svg"));
        QVERIFY(std::filesystem::is_symlink(c.dir.File("link.svg")));
        QCOMPARE(fundo::ReadWholeFile(c.dir.File("that.svg")).substr(0, 5), std::string("<?xml"));
#endif
    }

    void theWindowsExportSaysSoAndKeepsTheOldFile() {
#ifdef _WIN32
        QSKIP("no file-size limit (RLIMIT_FSIZE) on Windows, and no /dev/null to link to");
#else
        const Calculated c;
        fundo::AppState state;
        state.lastDir = QString::fromStdString(c.dir.path());
        fundo::ScriptedUserInterface ui;
        QString answer;
        int asked = 0;
        fundo::FigureExportHooks hooks;
        hooks.askSaveFileName = [&](const QString&, const QString&, const QString&, const QString&, QString*) {
            return answer;
        };
        hooks.confirmOverwrite = [&](const QString&) {
            ++asked;
            return true;
        };
        const std::string path = c.dir.File("hinh.svg");
        fundo::WriteFileAtomically(path, "old");
        answer = QString::fromStdString(path);
        {
            const FileSizeLimit bound(100);
            QCOMPARE(fundo::ExportFigure(c.stress, c.metrics, state, ui, hooks), QString());
        }
        QCOMPARE(ui.notices.size(), std::size_t{1});
        QCOMPARE(ui.notices[0], "Không ghi được tệp " + path + " : " + fundo::ErrorReason(EFBIG));
        QCOMPARE(fundo::ReadWholeFile(path), std::string("old"));

        // A device is refused before the overwrite question.
        std::filesystem::create_symlink("/dev/null", c.dir.File("null.svg"));
        answer = QString::fromStdString(c.dir.File("null.svg"));
        asked = 0;
        QCOMPARE(fundo::ExportFigure(c.stress, c.metrics, state, ui, hooks), QString());
        QCOMPARE(asked, 0);
        QCOMPARE(ui.notices.size(), std::size_t{2});
        QCOMPARE(ui.notices[1], "Không ghi được tệp " + c.dir.File("null.svg") + " : " + fundo::kNotARegularFile);
#endif
    }

    // In a PDF each text is one run that pdftotext (poppler-utils) gives
    // back whole, Vietnamese included.
    void pdfTextsComeOutWhole() {
#ifdef _WIN32
        QSKIP("the outside reader is a Linux program run through the POSIX shell");
#endif
        if (QProcess::execute(QStringLiteral("sh"), {"-c", "command -v pdftotext >/dev/null"}) != 0) {
            QSKIP("pdftotext is not installed (Debian poppler-utils)");
        }
        const ScratchDir dir;
        const fundo::QtTextMetrics metrics;
        fundo::RecordingCanvas canvas(metrics, 400, 200, 96);
        fundo::FontStyle f;
        f.pointSize = 12;
        canvas.SetFont(f);
        canvas.Text({10, 10}, "3100");
        canvas.Text({10, 60}, "Bảng thống kê cốt thép");
        const std::string path = dir.File("chu.pdf");
        fundo::WriteFigureFile(canvas.TakePicture(), metrics, path);
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QString::fromStdString(path), QStringLiteral("-")});
        QVERIFY(text.waitForFinished(60000));
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(out.contains(QStringLiteral("3100")), qPrintable(out));
        QVERIFY2(out.contains(QString::fromUtf8("Bảng thống kê cốt thép")), qPrintable(out));
        // One text object per text, not one per character.
        const QByteArray pdf = QByteArray::fromStdString(fundo::ReadWholeFile(path));
        int objects = 0;
        for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at + 1)) {
            const qsizetype end = pdf.indexOf("endstream", at);
            if (end < 0) break;
            QByteArray zipped = pdf.mid(at + 7, end - at - 7);
            if (!zipped.startsWith('\x78')) continue;  // not a zlib stream (an embedded font)
            zipped.prepend(QByteArray("\x00\x10\x00\x00", 4));  // qUncompress's size guess
            const QByteArray content = qUncompress(zipped);
            objects += static_cast<int>(content.count("BT\n"));
        }
        QCOMPARE(objects, 2);
    }

    // fundo-draw refuses every output that is a device, a fifo or a folder
    // before the calculation (no report is written), and writes through a
    // link.
    void fundoDrawRefusesWhatIsNoRegularFile() {
        for (const Output& out : kOutputs) {
            const ScratchDir dir;
            PutDataFile(dir);
            const std::string ext = std::filesystem::path(out.name).extension().string();
            const std::string folder = dir.File("folder" + ext);
            std::filesystem::create_directory(folder);
            struct Target {
                std::string path;
                std::string reason;
            };
            std::vector<Target> targets = {{folder, fundo::ErrorReason(EISDIR)}};
#ifndef _WIN32
            // No fifos and no device files on Windows, and a symbolic link needs a privilege.
            const std::string fifo = dir.File("fifo" + ext);
            QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
            const std::string device = dir.File("null" + ext);
            std::filesystem::create_symlink("/dev/null", device);
            targets.push_back({fifo, fundo::kNotARegularFile});
            targets.push_back({device, fundo::kNotARegularFile});
#endif
            for (const auto& t : targets) {
                const Run r = Draw(dir.path(), ArgsFor(out, QString::fromStdString(t.path)));
                QCOMPARE(r.code, 2);
                QVERIFY2(r.err.contains(QString::fromStdString("Không ghi được tệp " + t.path + " : " + t.reason)),
                         qPrintable(r.err));
                QVERIFY(!std::filesystem::exists(dir.File("bai.RTC")));
            }
            QVERIFY(std::filesystem::is_directory(folder));
#ifndef _WIN32
            QVERIFY(std::filesystem::is_fifo(fifo));
            QVERIFY(std::filesystem::is_symlink(device));

            fundo::WriteFileAtomically(dir.File(std::string("target") + ext), "old");
            std::filesystem::create_symlink(std::string("target") + ext, dir.File(out.name));
            const Run r = Draw(dir.path(), ArgsFor(out, QString::fromUtf8(out.name)));
            QVERIFY2(r.code == 0, qPrintable(r.err));
            QVERIFY(std::filesystem::is_symlink(dir.File(out.name)));
            QVERIFY2(fundo::ReadWholeFile(dir.File(std::string("target") + ext)) != "old", out.name);
#endif
        }
#ifndef _WIN32
        // /dev/null itself, where no extension is asked for.
        const ScratchDir dir;
        PutDataFile(dir);
        for (const char* option : {"--kqv", "--dxf"}) {
            const Run r = Draw(dir.path(), QStringList{option, "/dev/null"} + kEnoughBars + QStringList{"bai.FDO"});
            QCOMPARE(r.code, 2);
            QVERIFY2(r.err.contains(QString::fromStdString(std::string("Không ghi được tệp /dev/null : ") +
                                                           fundo::kNotARegularFile)),
                     qPrintable(r.err));
        }
#endif
    }

    // A write that fails in the middle or at the last byte: exit 2 with the
    // reason, the old file kept, no temporary file. The limit stays above
    // the reports' sizes, which the calculation writes first.
    void fundoDrawSaysSoWhenAWriteFails() {
#ifdef _WIN32
        QSKIP("no file-size limit (RLIMIT_FSIZE) on Windows to fail a write with");
#else
        for (const Output& out : kOutputs) {
            if (out.option[0] == QStringLiteral("--dxf") || out.option[0] == QStringLiteral("--kqv")) {
                continue;  // the converter's own and a few hundred bytes: the writer test above
            }
            const ScratchDir dir;
            PutDataFile(dir);
            const Run probe = Draw(dir.path(), ArgsFor(out, QString::fromUtf8(out.name)));
            QVERIFY2(probe.code == 0, qPrintable(probe.err));
            const std::uintmax_t size = Size(dir.File(out.name));
            std::uintmax_t reports = 0;
            for (const char* report : {"bai.RTC", "bai.CLN", "bai.LUN", "bai.CLM"}) {
                reports = std::max(reports, Size(dir.File(report)));
            }
            QVERIFY2(reports + 2 < size, out.name);
            fundo::WriteFileAtomically(dir.File(out.name), "old");
            const std::vector<std::string> before = Names(dir.path());
            for (const std::uintmax_t limit : {(reports + size) / 2, size - 1}) {
                const Run r = Draw(dir.path(), ArgsFor(out, QString::fromUtf8(out.name)), static_cast<rlim_t>(limit));
                QCOMPARE(r.code, 2);
                QVERIFY2(r.err.contains(QString::fromStdString("Không ghi được tệp " + std::string(out.name) +
                                                               " : " + fundo::ErrorReason(EFBIG))),
                         qPrintable(r.err));
                QCOMPARE(fundo::ReadWholeFile(dir.File(out.name)), std::string("old"));
                QCOMPARE(Names(dir.path()), before);
            }
            const Immutable locked(dir.File(out.name));
            if (locked.ok()) {
                const Run r = Draw(dir.path(), ArgsFor(out, QString::fromUtf8(out.name)));
                QCOMPARE(r.code, 2);
                QVERIFY2(r.err.contains(QString::fromStdString(fundo::ErrorReason(EPERM))), qPrintable(r.err));
                QCOMPARE(fundo::ReadWholeFile(dir.File(out.name)), std::string("old"));
                QCOMPARE(Names(dir.path()), before);
            }
        }
#endif
    }
};
FUNDO_SHELL_TEST(FigureFilesTest);

class QtErrorTextTest : public QObject {
    Q_OBJECT
private slots:
    void qtTextsInVietnameseWithTheOriginal() {
        const struct {
            const char* qt;
            const char* shown;
        } cases[] = {
            {"Unknown error", "lỗi không rõ (Unknown error)"},
            {"Writing canceled by application", "việc ghi đã bị chương trình hủy (Writing canceled by application)"},
            {"Existing file /a/b c.pdf is not writable",
             "tệp đang có /a/b c.pdf không ghi được (Existing file /a/b c.pdf is not writable)"},
            {"Existing file /thư mục/hình.pdf is not writable",
             "tệp đang có /thư mục/hình.pdf không ghi được (Existing file /thư mục/hình.pdf is not writable)"},
            {"Filename refers to a directory", "tên tệp là tên một thư mục (Filename refers to a directory)"},
            // The platform's words inside Qt's text are given in Vietnamese too.
            {"Cannot create /x for output: No space left on device",
             "không tạo được tệp /x để ghi: đĩa đã đầy (Cannot create /x for output: No space left on device)"},
            {"Cannot open /x for input", "không mở được tệp /x để đọc (Cannot open /x for input)"},
            {"Failure to write block: Permission denied",
             "không ghi được một khối dữ liệu: không có quyền truy cập (Failure to write block: Permission denied)"},
            {"Device not writable", "thiết bị không ghi được (Device not writable)"},
            {"Unsupported image format", "kiểu ảnh không được hỗ trợ (Unsupported image format)"},
            // A platform text as ErrorReason gives it.
            {"No space left on device", "đĩa đã đầy (No space left on device)"},
            // Near misses of a table text are not it.
            {"Unknown error 42", "lỗi của thư viện Qt (Unknown error 42)"},
            {"Existing file /x is not writable!", "lỗi của thư viện Qt (Existing file /x is not writable!)"},
            {"Cannot open /x for inputs", "lỗi của thư viện Qt (Cannot open /x for inputs)"},
            // Already Vietnamese: as it stands; nothing: said so.
            {"đĩa đã đầy (No space left on device)", "đĩa đã đầy (No space left on device)"},
            {"", "lỗi không rõ"},
        };
        for (const auto& c : cases) {
            QCOMPARE(fundo::QtErrorReason(QString::fromUtf8(c.qt)), std::string(c.shown));
        }
    }
};
FUNDO_SHELL_TEST(QtErrorTextTest);

#include "figure_files_test.moc"
