#include "sheetconv/dxf_output.h"

#include "sheetconv/dxf_writer.h"

#include <dl_attributes.h>
#include <dl_codes.h>
#include <dl_dxf.h>
#include <dl_entities.h>
#include <dl_writer_ascii.h>
#ifndef _WIN32
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "model/file_io.h"
#include "model/text.h"

namespace fundo {

namespace {

const char* const kTextStyle = kDxfTextStyle;
// A bar seen end-on is a polygon of this many sides.
constexpr int kDotSides = 12;

// The values are the DXF codes for horizontal justification in a TEXT entity; VJust gives the
// vertical ones.
int HJust(HAlign h) {
    switch (h) {
        case HAlign::Left: return 0;
        case HAlign::Centre: return 1;
        case HAlign::Right: return 2;
    }
    return 0;
}

int VJust(VAlign v) {
    switch (v) {
        case VAlign::Baseline: return 0;
        case VAlign::Bottom: return 1;
        case VAlign::Middle: return 2;
        case VAlign::Top: return 3;
    }
    return 0;
}

// Writes a header variable that holds a 3D point: its name, then x, y and a zero z.
void Var(DL_WriterA& dw, const char* name, double x, double y) {
    dw.dxfString(9, name);
    dw.dxfReal(10, x);
    dw.dxfReal(20, y);
    dw.dxfReal(30, 0.0);
}

void WriteHeader(DL_Dxf& dxf, DL_WriterA& dw, const Drawing& d, const Box& ext) {
    // dxflib leaves the header section open after this call, so the variables below still belong
    // to it and sectionEnd must come last.
    dxf.writeHeader(dw);
    Var(dw, "$INSBASE", 0, 0);
    Var(dw, "$EXTMIN", ext.minX, ext.minY);
    Var(dw, "$EXTMAX", ext.maxX, ext.maxY);
    // The limits are 2D points without a z value, so Var does not fit them.
    dw.dxfString(9, "$LIMMIN");
    dw.dxfReal(10, ext.minX);
    dw.dxfReal(20, ext.minY);
    dw.dxfString(9, "$LIMMAX");
    dw.dxfReal(10, ext.maxX);
    dw.dxfReal(20, ext.maxY);
    dw.dxfString(9, "$TEXTSIZE");
    dw.dxfReal(40, d.textHeight);
    dw.dxfString(9, "$TEXTSTYLE");
    dw.dxfString(7, kTextStyle);
    // Dimensions a user adds later come out at the drawing's scale.
    dw.dxfString(9, "$DIMSCALE");
    dw.dxfReal(40, d.scale);
    // Decimal units with no decimal places, so a CAD program shows whole millimetres.
    dw.dxfString(9, "$LUNITS");
    dw.dxfInt(70, 2);
    dw.dxfString(9, "$LUPREC");
    dw.dxfInt(70, 0);
    dw.sectionEnd();
}

}  // namespace

// The active viewport shows the whole drawing when a CAD program opens it.
void WriteDxfViewport(DL_WriterA& dw, const Box& ext) {
    const double aspect = 1.5;
    const double height = 1.05 * std::max(ext.height(), ext.width() / aspect);
    dw.table("VPORT", 1);
    dw.dxfString(0, "VPORT");
    dw.dxfString(2, "*ACTIVE");
    dw.dxfInt(70, 0);
    dw.dxfReal(10, 0.0);
    dw.dxfReal(20, 0.0);
    dw.dxfReal(11, 1.0);
    dw.dxfReal(21, 1.0);
    dw.dxfReal(12, (ext.minX + ext.maxX) / 2);
    dw.dxfReal(22, (ext.minY + ext.maxY) / 2);
    dw.dxfReal(13, 0.0);
    dw.dxfReal(23, 0.0);
    dw.dxfReal(14, 10.0);
    dw.dxfReal(24, 10.0);
    dw.dxfReal(15, 10.0);
    dw.dxfReal(25, 10.0);
    dw.dxfReal(16, 0.0);
    dw.dxfReal(26, 0.0);
    dw.dxfReal(36, 1.0);
    dw.dxfReal(17, 0.0);
    dw.dxfReal(27, 0.0);
    dw.dxfReal(37, 0.0);
    dw.dxfReal(40, height > 0 ? height : 1.0);
    dw.dxfReal(41, aspect);
    dw.dxfReal(42, 50.0);
    dw.dxfReal(43, 0.0);
    dw.dxfReal(44, 0.0);
    dw.dxfReal(50, 0.0);
    dw.dxfReal(51, 0.0);
    dw.dxfInt(71, 0);
    dw.dxfInt(72, 100);
    dw.dxfInt(73, 1);
    dw.dxfInt(74, 3);
    dw.dxfInt(75, 0);
    dw.dxfInt(76, 0);
    dw.dxfInt(77, 0);
    dw.dxfInt(78, 0);
    dw.tableEnd();
}

namespace {

void WriteTables(DL_Dxf& dxf, DL_WriterA& dw, const Drawing& d, const Box& ext) {
    dw.sectionTables();
    WriteDxfViewport(dw, ext);

    dw.tableLinetypes(1);
    dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
    dw.tableEnd();

    dw.tableLayers(static_cast<int>(kLayerStyles.size()) + 1);
    dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", 7, 0, "CONTINUOUS", 1.0));
    for (const LayerStyle& s : kLayerStyles) {
        dxf.writeLayer(dw, DL_LayerData(s.name, 0), DL_Attributes("", s.colour, 0, "CONTINUOUS", 1.0));
    }
    dw.tableEnd();

    // A TrueType font with the Vietnamese letters; readers without it
    // substitute one of their own.
    dw.tableStyle(2);
    dxf.writeStyle(dw, DL_StyleData("STANDARD", 0, 0.0, 1.0, 0.0, 0, d.textHeight, "txt", ""));
    dxf.writeStyle(dw, DL_StyleData(kTextStyle, 0, 0.0, 1.0, 0.0, 0, d.textHeight, "tahoma.ttf", ""));
    dw.tableEnd();

    dxf.writeView(dw);
    dxf.writeUcs(dw);
    dw.tableAppid(1);
    dxf.writeAppid(dw, "ACAD");
    dw.tableEnd();
    const double paper = d.textHeight / d.scale;
    dxf.writeDimStyle(dw, paper, paper / 2, paper / 4, paper / 4, paper);
    dw.sectionEnd();
}

void WritePolyline(DL_Dxf& dxf, DL_WriterA& dw, const DL_Attributes& a, const std::vector<Point>& points, bool closed,
                   double width, double bulge) {
    dxf.writePolyline(dw, DL_PolylineData(static_cast<int>(points.size()), 0, 0, closed ? 1 : 0), a);
    // These are the default start and end widths of the whole polyline, so they must come after
    // its header and before the first vertex. Width 0 is left out.
    if (width > 0) {
        dw.dxfReal(40, width);
        dw.dxfReal(41, width);
    }
    for (const Point& p : points) {
        dxf.writeVertex(dw, DL_VertexData(p.x, p.y, 0.0, bulge));
    }
    dxf.writePolylineEnd(dw);
}

void WriteEntity(DL_Dxf& dxf, DL_WriterA& dw, const Entity& e) {
    WriteDxfShape(dxf, dw, StyleOf(e.layer).name, e.shape);
}

void WriteContent(const Drawing& d, DL_WriterA& dw) {
    const Box ext = d.Extents();
    DL_Dxf dxf;
    // dxflib takes the version its entities follow only from out(); a name
    // that cannot be opened sets it without creating anything.
    delete dxf.out("", DL_Codes::AC1009);
    WriteHeader(dxf, dw, d, ext);
    WriteTables(dxf, dw, d, ext);
    dw.sectionBlocks();
    dw.sectionEnd();
    dw.sectionEntities();
    for (const Entity& e : d.entities) {
        WriteEntity(dxf, dw, e);
    }
    dw.sectionEnd();
    dw.dxfEOF();
}

#ifndef _WIN32
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The signals that end the converter and can be caught: the desktop's
// stop, Ctrl+C, a closed terminal, a file-size limit.
constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGXFSZ};

// Holds the ending signals back for its lifetime, so that a step of a few
// system calls (link and rename) is not cut in two by them.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t set;
        ::sigemptyset(&set);
        for (int sig : kEndingSignals) {
            ::sigaddset(&set, sig);
        }
        ::sigprocmask(SIG_BLOCK, &set, &old_);
    }
    ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t old_;
};

// The named temporary file, when there is one, for the signal handler to
// remove. Plain storage, as a handler may touch nothing else.
char g_namedTemporary[PATH_MAX];
volatile std::sig_atomic_t g_namedTemporarySet = 0;
struct sigaction g_oldActions[std::size(kEndingSignals)];

extern "C" void RemoveNamedTemporaryAndEnd(int sig) {
    if (g_namedTemporarySet != 0) {
        ::unlink(g_namedTemporary);
        g_namedTemporarySet = 0;
    }
    // What the signal did before this handler (usually: end the program)
    // it now does.
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
        if (kEndingSignals[i] == sig) {
            ::sigaction(sig, &g_oldActions[i], nullptr);
        }
    }
    ::raise(sig);
}

// The output on its way: a file beside the target that becomes the target
// only when complete. Without a commit it leaves nothing behind.
//
// An anonymous file (O_TMPFILE) has no name until it is linked just before
// the rename, so even a killed converter leaves nothing. A file system
// without anonymous files gets a named temporary file ".NAME.XXXXXX",
// removed on every error and by the ending signals; only SIGKILL (or a
// power cut) in the middle of the write may then leave it.
class OutputFile {
public:
    OutputFile(const std::string& path, TemporaryKind kind)
        : path_(path), target_(ReplaceableTarget(path)), folder_(FolderOf(target_)) {
        // Keep the mode of the file being replaced; a new file gets the
        // usual mode under the umask.
        struct stat st {};
        if (::stat(target_.c_str(), &st) == 0) {
            mode_ = st.st_mode & 07777;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode_ = 0666 & ~mask;
        }
        if (kind == TemporaryKind::Anonymous) {
            fd_ = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
            if (fd_ < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
                throw FileError(path_, ErrorReason(errno));
            }
        }
        if (fd_ < 0) {
            OpenNamed();
        }
        if (::fchmod(fd_, mode_) != 0) {
            const int err = errno;
            Discard();
            throw FileError(path_, ErrorReason(err));
        }
    }
    ~OutputFile() { Discard(); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }

    // Puts the complete file in the target's place.
    void Commit() {
        const SignalsHeld held;
        if (named_.empty()) {
            LinkAnonymous();
        }
        if (::close(fd_) != 0) {
            fd_ = -1;
            Fail(errno);
        }
        fd_ = -1;
        if (::rename(named_.c_str(), target_.c_str()) != 0) {
            Fail(errno);
        }
        ForgetNamed();
    }

private:
    std::string Template() const { return folder_ + "/." + NameOf(target_) + ".XXXXXX"; }

    void OpenNamed() {
        std::string name = Template();
        if (name.size() >= sizeof g_namedTemporary) {
            throw FileError(path_, ErrorReason(ENAMETOOLONG));
        }
        const SignalsHeld held;
        fd_ = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd_ < 0) {
            throw FileError(path_, ErrorReason(errno));
        }
        named_ = name;
        std::memcpy(g_namedTemporary, name.c_str(), name.size() + 1);
        g_namedTemporarySet = 1;
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
            struct sigaction old {};
            ::sigaction(kEndingSignals[i], nullptr, &old);
            g_oldActions[i] = old;
            // A signal the caller ignores stays ignored.
            if (old.sa_handler != SIG_IGN) {
                struct sigaction remove {};
                remove.sa_handler = RemoveNamedTemporaryAndEnd;
                ::sigemptyset(&remove.sa_mask);
                ::sigaction(kEndingSignals[i], &remove, nullptr);
            }
        }
        handlersSet_ = true;
    }

    // Gives the anonymous file a name beside the target, for the rename.
    void LinkAnonymous() {
        char fdPath[64];
        std::snprintf(fdPath, sizeof fdPath, "/proc/self/fd/%d", fd_);
        std::mt19937 random(static_cast<unsigned>(::getpid()) ^ static_cast<unsigned>(std::time(nullptr)) ^
                            static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this)));
        const char* const letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        int err = EEXIST;
        for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
            std::string name = Template();
            for (std::size_t i = name.size() - 6; i < name.size(); ++i) {
                name[i] = letters[random() % 62];
            }
            if (::linkat(AT_FDCWD, fdPath, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
                // Without /proc: the same through the descriptor itself.
                (errno != EEXIST && ::linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0)) {
                named_ = name;
                return;
            }
            err = errno;
        }
        Fail(err);
    }

    [[noreturn]] void Fail(int err) {
        Discard();
        throw FileError(path_, ErrorReason(err));
    }

    void Discard() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
        if (!named_.empty()) {
            const SignalsHeld held;
            ::unlink(named_.c_str());
            ForgetNamed();
        }
    }

    void ForgetNamed() {
        named_.clear();
        if (handlersSet_) {
            g_namedTemporarySet = 0;
            for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
                ::sigaction(kEndingSignals[i], &g_oldActions[i], nullptr);
            }
            handlersSet_ = false;
        }
    }

    std::string path_;    // as the caller named it (for messages)
    std::string target_;  // the file replaced
    std::string folder_;
    mode_t mode_ = 0600;
    int fd_ = -1;
    std::string named_;  // the temporary file's name, once it has one
    bool handlersSet_ = false;
};

#endif  // !_WIN32

// dxflib's ASCII writer with its output going to a descriptor through a
// buffer, every write checked: dxflib's own writer takes only a file name
// and says nothing of a full disk. The numbers and strings come out as
// dxflib writes them. On Windows the whole text stays in the buffer and
// goes to the file layer at the end.
class DescriptorWriter final : public DL_WriterA {
public:
#ifdef _WIN32
    explicit DescriptorWriter(std::string path) : DL_WriterA("", DL_Codes::AC1009), path_(std::move(path)) {
        buffer_.reserve(kBufferBytes);
    }
    const std::string& Text() const { return buffer_; }
#else
    DescriptorWriter(int fd, std::string path) : DL_WriterA("", DL_Codes::AC1009), fd_(fd), path_(std::move(path)) {
        buffer_.reserve(kBufferBytes);
    }
#endif

    void dxfReal(int gc, double value) const override {
        // dxflib: "%.16f", cut after the last digit that is not 0 but keep
        // one digit after the point; always a "." whatever the locale.
        char text[400];
        const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 16);
        std::string_view v =
            ec == std::errc() ? std::string_view(text, static_cast<std::size_t>(end - text)) : std::string_view("0.0");
        const std::size_t dot = v.find('.');
        if (dot != std::string_view::npos) {
            std::size_t keep = dot + 2;
            for (std::size_t i = dot + 1; i < v.size(); ++i) {
                if (v[i] != '0') {
                    keep = i + 1;
                }
            }
            v = v.substr(0, std::min(keep, v.size()));
        }
        Group(gc, v);
    }
    void dxfInt(int gc, int value) const override { Group(gc, std::to_string(value)); }
    void dxfHex(int gc, int value) const override {
        char text[16];
        std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(value));
        Group(gc, text);
    }
    void dxfString(int gc, const char* value) const override {
        if (value == nullptr) {
            throw std::invalid_argument("DXF: null string");
        }
        Group(gc, value);
    }
    void dxfString(int gc, const std::string& value) const override { Group(gc, value); }

#ifndef _WIN32
    // Writes out what is still in the buffer and checks that the file holds
    // every byte; throws FileError.
    void Finish() const {
        Flush();
        struct stat st {};
        if (::fstat(fd_, &st) != 0) {
            throw FileError(path_, ErrorReason(errno));
        }
        if (static_cast<std::uintmax_t>(st.st_size) != written_) {
            throw FileError(path_, ErrorReason(EIO));
        }
    }
#endif

private:
    static constexpr std::size_t kBufferBytes = std::size_t{1} << 20;

    void Group(int gc, std::string_view value) const {
        buffer_ += gc < 10 ? "  " : (gc < 100 ? " " : "");
        buffer_ += std::to_string(gc);
        buffer_ += '\n';
        buffer_ += value;
        buffer_ += '\n';
#ifndef _WIN32
        if (buffer_.size() >= kBufferBytes) {
            Flush();
        }
#endif
    }

#ifndef _WIN32
    void Flush() const {
        std::size_t done = 0;
        while (done < buffer_.size()) {
            const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                throw FileError(path_, ErrorReason(n < 0 ? errno : EIO));
            }
            done += static_cast<std::size_t>(n);
        }
        written_ += buffer_.size();
        buffer_.clear();
    }

    int fd_;
    mutable std::uintmax_t written_ = 0;
#endif
    std::string path_;
    mutable std::string buffer_;
};

}  // namespace

// A justified text's start (left end of the baseline), as CAD programs
// write it beside the alignment point: readers that ignore the
// justification place the text by it. Estimated with a typical width.
Point DxfTextStart(const TextShape& t) {
    const double w = TypicalTextWidth(t.text, t.height);
    double dx = 0, dy = 0;
    switch (t.h) {
        case HAlign::Left: dx = 0; break;
        case HAlign::Centre: dx = -w / 2; break;
        case HAlign::Right: dx = -w; break;
    }
    switch (t.v) {
        case VAlign::Baseline: dy = 0; break;
        case VAlign::Bottom: dy = 0.25 * t.height; break;
        case VAlign::Middle: dy = -0.5 * t.height; break;
        case VAlign::Top: dy = -t.height; break;
    }
    const double a = t.angleDegrees * std::numbers::pi / 180.0;
    return {t.at.x + dx * std::cos(a) - dy * std::sin(a), t.at.y + dx * std::sin(a) + dy * std::cos(a)};
}

void WriteDxfShape(DL_Dxf& dxf, DL_WriterA& dw, const std::string& layer, const Shape& shape) {
    const DL_Attributes a(layer, 256, 0, "BYLAYER", 1.0);
    if (const auto* l = std::get_if<LineShape>(&shape)) {
        dxf.writeLine(dw, DL_LineData(l->a.x, l->a.y, 0.0, l->b.x, l->b.y, 0.0), a);
    } else if (const auto* p = std::get_if<PolylineShape>(&shape)) {
        WritePolyline(dxf, dw, a, p->points, p->closed, p->width, 0.0);
    } else if (const auto* c = std::get_if<CircleShape>(&shape)) {
        dxf.writeCircle(dw, DL_CircleData(c->centre.x, c->centre.y, 0.0, c->radius), a);
    } else if (const auto* d = std::get_if<DotShape>(&shape)) {
        // A ring of radius r/2 drawn r wide fills the disc. A polygon rather
        // than two arcs: readers that ignore widths still show a small circle.
        const double r = d->radius;
        std::vector<Point> ring;
        for (int i = 0; i < kDotSides; ++i) {
            const double t = 2 * std::numbers::pi * i / kDotSides;
            ring.push_back({d->centre.x + r / 2 * std::cos(t), d->centre.y + r / 2 * std::sin(t)});
        }
        WritePolyline(dxf, dw, a, ring, true, r, 0.0);
    } else if (const auto* t = std::get_if<TextShape>(&shape)) {
        const Point start = DxfTextStart(*t);
        dxf.writeText(
            dw,
            DL_TextData(start.x, start.y, 0.0, t->at.x, t->at.y, 0.0, t->height, 1.0, 0, HJust(t->h), VJust(t->v),
                        DxfText(t->text), kTextStyle, t->angleDegrees * std::numbers::pi / 180.0),
            a);
    }
}

std::string DxfText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char32_t c : DecodeUtf8(utf8)) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c <= 0xFFFF) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(c));
            out += "\\U+";
            out += buf;
        } else {
            out += '?';
        }
    }
    return out;
}

#ifdef _WIN32
// Windows has neither anonymous files nor signals to clean up after: the
// drawing is made in memory (a sheet is a few hundred kilobytes) and the
// file layer writes it to a named temporary file beside the target, removed
// on every error, and renames it over the target (MoveFileExW).
void WriteDxfStreamed(const std::string& path, TemporaryKind, const std::function<void(DL_WriterA&)>& content) {
    ReplaceableTarget(path);
    DescriptorWriter writer(path);
    content(writer);
    WriteFileAtomically(path, writer.Text());
}
#else
void WriteDxfStreamed(const std::string& path, TemporaryKind kind, const std::function<void(DL_WriterA&)>& content) {
    OutputFile file(path, kind);
    DescriptorWriter writer(file.fd(), path);
    content(writer);
    writer.Finish();
    file.Commit();
}
#endif

void WriteDxf(const Drawing& drawing, const std::string& path, TemporaryKind kind) {
    WriteDxfStreamed(path, kind, [&drawing](DL_WriterA& dw) { WriteContent(drawing, dw); });
}

}  // namespace fundo
