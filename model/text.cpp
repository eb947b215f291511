/*
 * Counts, cuts, trims, splits and joins UTF-8 text held in byte strings, and converts between
 * UTF-8 and code points. Positions given in characters go through CharLength, so counting, cutting
 * and decoding agree on where a character starts, even in malformed input. Trimming, upper-casing
 * and splitting work on single bytes instead; an ASCII byte never occurs inside a multi-byte UTF-8
 * character, so they cannot cut one in half. No state is kept between calls.
 */
#include "model/text.h"

namespace fundo {

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Byte length of the character that starts at text[i].
std::size_t CharLength(std::string_view text, std::size_t i) {
    // `i` must be below text.size(). The cast matters where char is signed: a lead byte would be
    // negative and fail the comparisons below.
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t len = 1;
    if (c >= 0xF0) {
        len = 4;
    } else if (c >= 0xE0) {
        len = 3;
    } else if (c >= 0xC0) {
        len = 2;
    }
    // A broken sequence counts byte by byte.
    for (std::size_t k = 1; k < len; ++k) {
        // A character cut off by the end of the text, such as E1 BA without its third byte, thus
        // counts as two characters of one byte each.
        if (i + k >= text.size() || !IsContinuation(static_cast<unsigned char>(text[i + k]))) {
            return 1;
        }
    }
    return len;
}

// Byte offset of the character with the given index (or the size).
std::size_t ByteOffset(std::string_view text, std::size_t chars) {
    std::size_t i = 0;
    // An index past the end stops at text.size(), so FirstChars then returns the whole text and
    // CharsFrom an empty one.
    while (chars > 0 && i < text.size()) {
        i += CharLength(text, i);
        --chars;
    }
    return i;
}

// Takes in tabs, line ends and the other control characters. Without the cast, a signed char would
// make UTF-8 bytes from 0x80 up negative and so blank.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

std::size_t CharCount(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); i += CharLength(text, i)) {
        ++n;
    }
    return n;
}

std::string FirstChars(std::string_view text, std::size_t n) {
    return std::string(text.substr(0, ByteOffset(text, n)));
}

std::string CharsFrom(std::string_view text, std::size_t from) {
    return std::string(text.substr(ByteOffset(text, from)));
}

std::string TrimLeft(std::string_view text) {
    std::size_t b = 0;
    while (b < text.size() && IsBlank(text[b])) {
        ++b;
    }
    return std::string(text.substr(b));
}

std::string TrimRight(std::string_view text) {
    std::size_t e = text.size();
    while (e > 0 && IsBlank(text[e - 1])) {
        --e;
    }
    return std::string(text.substr(0, e));
}

// Strips only the space character, unlike Trim, and returns a view into the caller's bytes, which
// must outlive it.
std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

std::string Trim(std::string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && IsBlank(text[b])) {
        ++b;
    }
    while (e > b && IsBlank(text[e - 1])) {
        --e;
    }
    return std::string(text.substr(b, e - b));
}

std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

std::vector<std::string> Split(std::string_view text, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t pos = text.find(sep, start);
        // The last part is added even when empty: "a,,b," split at "," gives "a", "", "b", "", and
        // an empty text gives one empty part.
        if (pos == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, pos - start));
        start = pos + 1;
    }
}

std::string ReplaceChar(std::string_view text, char from, char to) {
    std::string out(text);
    for (char& c : out) {
        if (c == from) {
            c = to;
        }
    }
    return out;
}

std::vector<std::string> SplitLines(std::string_view content) {
    // A leading byte order mark would otherwise become part of the first line.
    if (content.size() >= 3 && content.substr(0, 3) == "\xEF\xBB\xBF") {
        content.remove_prefix(3);
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A final line end adds no empty line: "a\n\nb\n" gives "a", "", "b", and empty content gives
    // no lines.
    while (start < content.size()) {
        std::size_t pos = content.find('\n', start);
        const std::size_t end = pos == std::string_view::npos ? content.size() : pos;
        std::string_view line = content.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        if (pos == std::string_view::npos) {
            break;
        }
        start = pos + 1;
    }
    return lines;
}

std::string JoinLinesCrLf(const std::vector<std::string>& lines) {
    std::string out;
    std::size_t size = 0;
    for (const auto& l : lines) {
        // The 2 is for the CR LF that follows every line, the last included.
        size += l.size() + 2;
    }
    out.reserve(size);
    for (const auto& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // For example U+1EA5 becomes E1 BA A5.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::u32string DecodeUtf8(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // The same character boundaries as CharCount.
        const std::size_t len = CharLength(utf8, i);
        char32_t cp = 0;
        if (len == 1) {
            // A stray continuation byte or the lead of a broken sequence gives one replacement
            // character per byte.
            cp = c < 0x80 ? c : kReplacementCharacter;
        } else {
            static constexpr unsigned char kLeadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
            // Smallest code point that needs each length: C0 80 decodes to 0, below 0x80, so it is
            // overlong.
            static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
            cp = c & kLeadMask[len];
            for (std::size_t k = 1; k < len; ++k) {
                cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
            }
            const bool overlong = cp < kMinimum[len];
            const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
            // The lead byte needs its own test because the mask drops its high bits: F9 80 80 80
            // would pass as 0x40000. A rejected sequence still yields one code point, so the
            // result's length equals CharCount.
            if (overlong || surrogate || cp > 0x10FFFF || c >= 0xF8) {
                cp = kReplacementCharacter;
            }
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

}  // namespace fundo
