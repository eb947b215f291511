/*
 * Turns an error text from Qt into a Vietnamese reason, usually with the Qt text in brackets
 * behind it. QtErrorReason tries ErrorReason first and then the table of known texts, where Match
 * pulls the filled-in values out and Fill sets them into the Vietnamese words. Such a value can be
 * a platform error itself, so it goes through ErrorReason as well.
 */
#include "output/qt_error_text.h"

#include <optional>
#include <string_view>
#include <vector>

#include "model/file_io.h"

namespace fundo {

namespace {

// Qt's texts (with its %1 and %2) and their Vietnamese words.
struct QtWords {
    const char* qt;
    const char* vi;
};

// Searched from the top, and the first match wins; the whole text has to match, capitals and full
// stops included. Match numbers the values by their place, so a Qt text must have %1 before %2,
// while the Vietnamese side may use them in either order.
constexpr QtWords kQtWords[] = {
    // QIODevice, QImageWriter
    {"Unknown error", "lỗi không rõ"},
    // QSaveFile
    {"Existing file %1 is not writable", "tệp đang có %1 không ghi được"},
    {"Filename refers to a directory", "tên tệp là tên một thư mục"},
    {"Writing canceled by application", "việc ghi đã bị chương trình hủy"},
    // QFile, QTemporaryFile
    {"Cannot create %1 for output: %2", "không tạo được tệp %1 để ghi: %2"},
    {"Cannot open %1 for input", "không mở được tệp %1 để đọc"},
    {"Cannot open for output: %1", "không mở được tệp để ghi: %1"},
    {"Cannot open destination file: %1", "không mở được tệp đích: %1"},
    {"Cannot remove source file", "không xóa được tệp nguồn"},
    {"Destination file exists", "tệp đích đã có"},
    {"Destination file is the same file.", "tệp đích chính là tệp nguồn"},
    {"Source file does not exist.", "tệp nguồn không có"},
    {"Error while renaming: %1", "lỗi khi đổi tên tệp: %1"},
    {"Failure to write block: %1", "không ghi được một khối dữ liệu: %1"},
    {"Will not rename sequential file using block copy", "không đổi tên tệp tuần tự bằng cách chép từng khối"},
    {"No file engine available", "không có bộ truy cập tệp"},
    {"No file engine available or engine does not support UnMapExtension",
     "không có bộ truy cập tệp hoặc bộ truy cập không hỗ trợ bỏ ánh xạ"},
    // QImageWriter, QPdfWriter
    {"Device is not set", "chưa có thiết bị để ghi"},
    {"Device not writable", "thiết bị không ghi được"},
    {"Image is empty", "ảnh trống"},
    {"Unsupported image format", "kiểu ảnh không được hỗ trợ"},
    {"Cannot open device for writing: %1", "không mở được thiết bị để ghi: %1"},
};

// The texts standing for %1, %2 ... when `text` is `pattern` with them
// filled in; nothing when it is not. A placeholder takes the shortest text
// that lets the rest match, so "%1 for output: %2" splits at the first
// " for output: ".
std::optional<std::vector<std::string>> Match(std::string_view pattern, std::string_view text) {
    std::vector<std::string> args;
    std::size_t p = 0;
    std::size_t t = 0;
    while (p < pattern.size()) {
        // With the pattern "Cannot create %1 for output: %2" and the text "Cannot create a.pdf for
        // output: Disk full", %1 ends at " for output: " and takes "a.pdf". Nothing follows %2, so
        // it takes the rest, "Disk full".
        if (pattern[p] == '%' && p + 1 < pattern.size() && pattern[p + 1] >= '1' && pattern[p + 1] <= '9') {
            p += 2;
            // The literal up to the next placeholder or the end.
            std::size_t next = pattern.find('%', p);
            const std::string_view literal = pattern.substr(p, next == std::string_view::npos ? next : next - p);
            std::size_t at = 0;
            if (literal.empty()) {
                at = text.size();
            } else if (next == std::string_view::npos) {
                // The last literal is tied to the end of the text, so a file name that itself
                // holds " is not writable" does not cut the value short. The length test keeps the
                // literal off what is already matched and the subtraction from wrapping around.
                if (text.size() < t + literal.size() || text.substr(text.size() - literal.size()) != literal) {
                    return std::nullopt;
                }
                at = text.size() - literal.size();
            } else {
                at = text.find(literal, t);
                if (at == std::string_view::npos) {
                    return std::nullopt;
                }
            }
            args.emplace_back(text.substr(t, at - t));
            // `t` stops before the literal, not behind it; the next rounds of the loop compare it
            // character by character.
            t = at;
            continue;
        }
        if (t >= text.size() || text[t] != pattern[p]) {
            return std::nullopt;
        }
        ++p;
        ++t;
    }
    // Text left over means that the pattern fits only its beginning, which is no match.
    if (t != text.size()) {
        return std::nullopt;
    }
    return args;
}

// The Vietnamese words of a platform error text alone (no brackets), or the
// text itself when it is none.
std::string PlatformWords(const std::string& text) {
    const std::string reason = ErrorReason(text);
    const std::string tail = " (" + text + ")";
    // Fill's result gets the full Qt text in brackets at its end, so a bracketed tail is cut off
    // here to avoid a second one inside. The strict size test means the words left are never
    // empty.
    if (reason.size() > tail.size() && reason.compare(reason.size() - tail.size(), tail.size(), tail) == 0) {
        return reason.substr(0, reason.size() - tail.size());
    }
    return text;
}

std::string Fill(std::string_view vi, const std::vector<std::string>& args) {
    std::string out;
    for (std::size_t i = 0; i < vi.size(); ++i) {
        if (vi[i] == '%' && i + 1 < vi.size() && vi[i + 1] >= '1' && vi[i + 1] <= '9') {
            // %1 is index 0. A placeholder without a value is dropped, not printed.
            const std::size_t k = static_cast<std::size_t>(vi[i + 1] - '1');
            if (k < args.size()) {
                out += PlatformWords(args[k]);
            }
            ++i;
            continue;
        }
        out += vi[i];
    }
    return out;
}

}  // namespace

std::string QtErrorReason(const QString& qtText) {
    const std::string text = qtText.toStdString();
    if (text.empty()) {
        return "lỗi không rõ";
    }
    // An unchanged answer counts as a text ErrorReason has no words for, and only then is the
    // table tried.
    if (const std::string platform = ErrorReason(text); platform != text) {
        return platform;
    }
    for (const QtWords& words : kQtWords) {
        if (const auto args = Match(words.qt, text)) {
            return Fill(words.vi, *args) + " (" + text + ")";
        }
    }
    // One non-ASCII byte is enough to return the text as it came, without the Qt wording below.
    // The loop needs unsigned char: where plain char is signed, no byte would ever reach 0x80.
    for (const unsigned char c : text) {
        if (c >= 0x80) {
            return text;
        }
    }
    return "lỗi của thư viện Qt (" + text + ")";
}

}  // namespace fundo
