/*
 * Unpacks single members of a zip archive held in memory and splits XML text into a stream of
 * events. Open finds the directory at the end of the bytes and lists its entries; Read uses such
 * an entry to locate, check and inflate one member. The archive points at the caller's bytes
 * instead of copying them, so they must stay alive and unchanged while it is in use. XmlReader is
 * pulled by repeated calls to Next, which move a position through the text and count open
 * elements. Next gives false at the end and on errors alike, so a caller has to ask failed()
 * afterwards.
 */
#include "reactions/zip_xml.h"

#include "model/text.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>

#include "reactions/reactions.h"

namespace fundo::reactions {

namespace {

// Reads a little-endian number of up to four bytes, highest byte first: 50 4B 05 06 gives
// 0x06054b50. It checks no bounds, so callers test that `at + bytes` lies within the string.
std::uint32_t Le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int k = bytes - 1; k >= 0; --k) {
        v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(k)]);
    }
    return v;
}

constexpr std::size_t kMaxEntries = 10000;

}  // namespace

bool ZipArchive::Open(const std::string& bytes, std::string& reason) {
    bytes_ = &bytes;
    entries_.clear();
    // The end record is in the last 22 + 65535 bytes (its comment).
    if (bytes.size() < 22) {
        reason = "tệp zip bị cắt cụt";
        return false;
    }
    std::size_t end = std::string::npos;
    const std::size_t lowest = bytes.size() > 22 + 65535 ? bytes.size() - 22 - 65535 : 0;
    // The search runs backwards, so the last end record wins. The test compares before it
    // decrements: with 100 bytes `at` starts at 79, the first offset tried is 78 and the last is
    // `lowest` itself.
    for (std::size_t at = bytes.size() - 22 + 1; at-- > lowest;) {
        if (Le(bytes, at, 4) == 0x06054b50) {
            end = at;
            break;
        }
    }
    if (end == std::string::npos) {
        reason = "không tìm thấy thư mục của tệp zip (tệp hỏng hoặc bị cắt cụt)";
        return false;
    }
    const std::size_t count = Le(bytes, end + 10, 2);
    const std::size_t dirSize = Le(bytes, end + 12, 4);
    const std::size_t dirOffset = Le(bytes, end + 16, 4);
    // These all-ones values mean that the real numbers stand in a zip64 record.
    if (count == 0xFFFF || dirOffset == 0xFFFFFFFF) {
        reason = "tệp zip64 không được hỗ trợ";
        return false;
    }
    if (count > kMaxEntries) {
        reason = "tệp zip có quá nhiều thành phần";
        return false;
    }
    // The offset is tested first, so that `end - dirOffset` cannot wrap below zero.
    if (dirOffset > end || dirSize > end - dirOffset) {
        reason = "thư mục của tệp zip hỏng";
        return false;
    }
    std::size_t at = dirOffset;
    for (std::size_t k = 0; k < count; ++k) {
        // 46 bytes is the fixed part of a directory entry. It is tested before any field is read,
        // and the variable parts are tested again below once their lengths are known.
        if (at + 46 > end || Le(bytes, at, 4) != 0x02014b50) {
            reason = "thư mục của tệp zip hỏng";
            return false;
        }
        Entry e;
        const unsigned flags = Le(bytes, at + 8, 2);
        e.method = Le(bytes, at + 10, 2);
        e.compressedSize = Le(bytes, at + 20, 4);
        e.size = Le(bytes, at + 24, 4);
        const std::size_t nameLen = Le(bytes, at + 28, 2);
        const std::size_t extraLen = Le(bytes, at + 30, 2);
        const std::size_t commentLen = Le(bytes, at + 32, 2);
        e.localOffset = Le(bytes, at + 42, 4);
        if (at + 46 + nameLen + extraLen + commentLen > end) {
            reason = "thư mục của tệp zip hỏng";
            return false;
        }
        e.name = bytes.substr(at + 46, nameLen);
        // One encrypted member refuses the whole archive, even if it would not be read.
        if (flags & 1) {
            reason = "tệp zip được mã hoá (có mật khẩu)";
            return false;
        }
        entries_.push_back(std::move(e));
        at += 46 + nameLen + extraLen + commentLen;
    }
    return true;
}

bool ZipArchive::Has(const std::string& name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
}

std::optional<std::string> ZipArchive::Read(const std::string& name, std::string& reason) const {
    // Names are compared exactly, with case and folder; of two entries with the same name the
    // first is taken.
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
    if (it == entries_.end() || bytes_ == nullptr) {
        reason = "tệp zip không có " + name;
        return std::nullopt;
    }
    const std::string& b = *bytes_;
    const std::size_t at = it->localOffset;
    if (at + 30 > b.size() || Le(b, at, 4) != 0x04034b50) {
        reason = name + " hỏng trong tệp zip";
        return std::nullopt;
    }
    // The two lengths come from the local header, since its extra field may differ from the one in
    // the directory. The sizes are taken from the directory entry.
    const std::size_t dataAt = at + 30 + Le(b, at + 26, 2) + Le(b, at + 28, 2);
    if (dataAt > b.size() || it->compressedSize > b.size() - dataAt) {
        reason = name + " bị cắt cụt trong tệp zip";
        return std::nullopt;
    }
    // A member that declares too much is refused before any memory is set aside for it.
    if (it->size > kMaxUnzippedBytes) {
        reason = name + " lớn quá " + std::to_string(kMaxUnzippedBytes / (1024 * 1024)) + " MB khi giải nén";
        return std::nullopt;
    }
    if (it->method == 0) {
        return b.substr(dataAt, it->compressedSize);
    }
    if (it->method != 8) {
        reason = name + ": kiểu nén " + std::to_string(it->method) + " không được hỗ trợ";
        return std::nullopt;
    }
    z_stream z{};
    // Negative window bits select raw deflate: zip members carry no zlib header or checksum.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) {
        reason = "không khởi tạo được bộ giải nén";
        return std::nullopt;
    }
    std::string out;
    // The declared size is a hint only: the inflated data are bounded
    // whatever the directory says. One byte past the bound tells a member
    // exactly on it from a larger one.
    const std::size_t limit = kMaxUnzippedBytes + 1;
    // The extra byte keeps a member of exactly the declared size from filling the buffer, so it
    // needs no resize. A size of 10000 starts with 10001 bytes, a size of 100 with 4096.
    out.resize(std::min(std::max<std::size_t>(it->size + 1, 4096), limit));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(b.data() + dataAt));
    z.avail_in = static_cast<uInt>(it->compressedSize);
    int rc = Z_OK;
    std::size_t produced = 0;
    while (rc == Z_OK) {
        if (produced == out.size()) {
            if (out.size() >= limit) {
                break;
            }
            out.resize(std::min(out.size() * 2, limit));
        }
        // Set anew on each pass, because the resize may have moved the buffer. The input position
        // is carried on by zlib itself.
        z.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        z.avail_out = static_cast<uInt>(out.size() - produced);
        const uInt before = z.avail_out;
        rc = inflate(&z, Z_NO_FLUSH);
        produced += before - z.avail_out;
        if (rc == Z_BUF_ERROR && z.avail_in == 0) {
            break;  // input ended before the stream did
        }
        if (rc == Z_BUF_ERROR) {
            rc = Z_OK;
        }
    }
    inflateEnd(&z);
    // Tested before `rc`: leaving the loop at the limit keeps `rc` at Z_OK, and the next test
    // would call an oversized member damaged.
    if (produced > kMaxUnzippedBytes) {
        reason = name + " lớn quá " + std::to_string(kMaxUnzippedBytes / (1024 * 1024)) + " MB khi giải nén";
        return std::nullopt;
    }
    if (rc != Z_STREAM_END) {
        reason = name + " hỏng trong tệp zip (giải nén không được)";
        return std::nullopt;
    }
    out.resize(produced);
    return out;
}

// Matches the full key with its prefix, such as "office:value". The pointer leads into this event
// and is good until Next() clears the attributes; null means the attribute is absent.
const std::string* XmlEvent::Attribute(std::string_view attrName) const {
    for (const auto& [key, value] : attributes) {
        if (key == attrName) {
            return &value;
        }
    }
    return nullptr;
}

// "table:table-row" gives "table-row". The result is a view into the argument, so it lasts only as
// long as that string is unchanged.
std::string_view LocalName(std::string_view name) {
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

namespace {

void AppendCodePoint(std::string& out, unsigned long c) {
    // Zero, surrogates and values past U+10FFFF are no characters XML text may hold, so U+FFFD
    // stands in for them.
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
        c = 0xFFFD;
    }
    AppendUtf8(out, static_cast<char32_t>(c));
}

// Decodes the five named entities and character references; an unknown
// entity stays as written.
std::string Decode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        const std::size_t semi = s.find(';', i);
        // An ampersand without a semicolon close behind is kept as plain text; the characters
        // after it are then copied one by one.
        if (semi == std::string_view::npos || semi - i > 12) {
            out += s[i];
            continue;
        }
        const std::string_view ent = s.substr(i + 1, semi - i - 1);
        if (ent == "amp") {
            out += '&';
        } else if (ent == "lt") {
            out += '<';
        } else if (ent == "gt") {
            out += '>';
        } else if (ent == "quot") {
            out += '"';
        } else if (ent == "apos") {
            out += '\'';
        } else if (ent.size() > 1 && ent[0] == '#') {
            // "&#x41;" leaves the digits "41", read in base 16 as 65, which is "A".
            const bool hex = ent[1] == 'x' || ent[1] == 'X';
            const std::string digits(ent.substr(hex ? 2 : 1));
            if (digits.empty() || digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") !=
                                      std::string::npos) {
                out += s[i];
                continue;
            }
            AppendCodePoint(out, std::stoul(digits, nullptr, hex ? 16 : 10));
        } else {
            out += s[i];
            continue;
        }
        // Continues after the semicolon, so decoded text is not decoded again: "&amp;lt;" gives
        // "&lt;".
        i = semi;
    }
    return out;
}

bool IsNameChar(char c) {
    return c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '/' && c != '>' && c != '=';
}

}  // namespace

// The caller's event is reused from call to call, so names, texts and attributes must be copied if
// they are needed later. A self-closing tag comes as a single Start event with `selfClosing` set
// and no End event.
bool XmlReader::Next(XmlEvent& event) {
    // Each pass consumes at least one character, so the loop ends.
    while (pos_ < xml_.size()) {
        event.attributes.clear();
        event.selfClosing = false;
        event.name.clear();
        event.text.clear();
        if (xml_[pos_] != '<') {
            const std::size_t lt = xml_.find('<', pos_);
            const std::size_t stop = lt == std::string_view::npos ? xml_.size() : lt;
            event.kind = XmlEvent::Text;
            // Blanks and line ends between tags arrive as Text too; callers filter them by where
            // they stand.
            event.text = Decode(xml_.substr(pos_, stop - pos_));
            pos_ = stop;
            return true;
        }
        // Comments and CDATA must be tested before the general "<!" below, which would end them at
        // the first '>' inside.
        if (xml_.compare(pos_, 4, "<!--") == 0) {
            const std::size_t e = xml_.find("-->", pos_ + 4);
            if (e == std::string_view::npos) {
                error_ = "chú thích XML không đóng";
                return false;
            }
            pos_ = e + 3;
            continue;
        }
        if (xml_.compare(pos_, 9, "<![CDATA[") == 0) {
            const std::size_t e = xml_.find("]]>", pos_ + 9);
            if (e == std::string_view::npos) {
                error_ = "CDATA không đóng";
                return false;
            }
            event.kind = XmlEvent::Text;
            // CDATA is taken literally, without decoding entities. It can split the text of one
            // element into several events, so callers append.
            event.text = std::string(xml_.substr(pos_ + 9, e - pos_ - 9));
            pos_ = e + 3;
            return true;
        }
        if (xml_.compare(pos_, 2, "<?") == 0 || xml_.compare(pos_, 2, "<!") == 0) {
            const std::size_t e = xml_.find('>', pos_);
            if (e == std::string_view::npos) {
                error_ = "thẻ XML không đóng";
                return false;
            }
            pos_ = e + 1;
            continue;
        }
        std::size_t p = pos_ + 1;
        const bool closing = p < xml_.size() && xml_[p] == '/';
        if (closing) {
            ++p;
        }
        const std::size_t nameStart = p;
        while (p < xml_.size() && IsNameChar(xml_[p])) {
            ++p;
        }
        if (p == nameStart) {
            error_ = "thẻ XML không có tên";
            return false;
        }
        event.name = std::string(xml_.substr(nameStart, p - nameStart));
        event.kind = closing ? XmlEvent::End : XmlEvent::Start;
        // Attributes up to '>' or "/>".
        while (true) {
            while (p < xml_.size() && (xml_[p] == ' ' || xml_[p] == '\t' || xml_[p] == '\r' || xml_[p] == '\n')) {
                ++p;
            }
            if (p >= xml_.size()) {
                error_ = "thẻ XML không đóng";
                return false;
            }
            if (xml_[p] == '>') {
                ++p;
                break;
            }
            if (xml_[p] == '/' && p + 1 < xml_.size() && xml_[p + 1] == '>') {
                event.selfClosing = true;
                p += 2;
                break;
            }
            const std::size_t keyStart = p;
            while (p < xml_.size() && IsNameChar(xml_[p])) {
                ++p;
            }
            const std::string key(xml_.substr(keyStart, p - keyStart));
            while (p < xml_.size() && (xml_[p] == ' ' || xml_[p] == '\t' || xml_[p] == '\r' || xml_[p] == '\n')) {
                ++p;
            }
            // An attribute without "=" is an error. The test for an empty key also stops at a
            // stray character such as a lone '/', where the loop would not move on.
            if (key.empty() || p >= xml_.size() || xml_[p] != '=') {
                error_ = "thuộc tính XML hỏng trong <" + event.name + ">";
                return false;
            }
            ++p;
            while (p < xml_.size() && (xml_[p] == ' ' || xml_[p] == '\t' || xml_[p] == '\r' || xml_[p] == '\n')) {
                ++p;
            }
            if (p >= xml_.size() || (xml_[p] != '"' && xml_[p] != '\'')) {
                error_ = "thuộc tính XML hỏng trong <" + event.name + ">";
                return false;
            }
            const char q = xml_[p++];
            // Only the same kind of quote ends the value, so it may hold the other kind or a '>'.
            const std::size_t e = xml_.find(q, p);
            if (e == std::string_view::npos) {
                error_ = "thuộc tính XML không đóng";
                return false;
            }
            event.attributes.emplace_back(key, Decode(xml_.substr(p, e - p)));
            p = e + 1;
        }
        pos_ = p;
        if (closing) {
            // Only the number of open elements is kept, not their names.
            if (depth_ == 0) {
                error_ = "thẻ đóng </" + event.name + "> thừa";
                return false;
            }
            --depth_;
        } else if (!event.selfClosing) {
            ++depth_;
        }
        return true;
    }
    // Text that runs out with elements still open, such as "<a><b></b>" with a depth of 1, is
    // reported as cut off instead of passing for a normal end.
    if (depth_ > 0 && error_.empty()) {
        error_ = "XML bị cắt cụt";
    }
    return false;
}

}  // namespace fundo::reactions
