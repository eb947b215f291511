// CSV and TSV as the analysis programs and spreadsheets write them.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

#include "reactions/reactions.h"
#include "model/text.h"
#include "reactions/table_limits.h"

namespace fundo::reactions {

namespace {

// Spreadsheets save "Unicode text" as UTF-16 with a byte-order mark; the
// rest of the reader works on UTF-8.
std::string Utf16ToUtf8(const std::string& bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size() / 2);
    auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (char32_t{a} << 8 | b) : (char32_t{b} << 8 | a);
    };
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            } else {
                c = 0xFFFD;
            }
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

// Labels go on as UTF-8 text (JSON, the project file): a byte that does
// not belong to a UTF-8 sequence (a table saved in a legacy code page)
// becomes U+FFFD; valid text is returned unchanged.
std::string ValidUtf8(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool ok = len > 0 && i + len <= s.size();
        for (std::size_t k = 1; ok && k < len; ++k) {
            ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        }
        if (ok && len > 1) {
            // Overlong forms, surrogates and code points past U+10FFFF.
            const auto c1 = static_cast<unsigned char>(s[i + 1]);
            ok = !(c == 0xC0 || c == 0xC1 || (c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0) ||
                   (c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 >= 0x90) || c > 0xF4);
        }
        if (ok) {
            out.append(s, i, len);
            i += len;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

// The separator by the first lines (outside quotes): a tab wins, then the
// semicolon when there are at least as many of them as commas (a
// semicolon table with decimal commas holds both), else the comma.
char GuessSeparator(const std::string& text) {
    std::size_t tabs = 0, semicolons = 0, commas = 0, lines = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size() && lines < 20; ++i) {
        const char c = text[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == '\n') {
            ++lines;
        } else if (c == '\t') {
            ++tabs;
        } else if (c == ';') {
            ++semicolons;
        } else if (c == ',') {
            ++commas;
        }
    }
    if (tabs > 0) {
        return '\t';
    }
    if (semicolons > 0 && semicolons >= commas) {
        return ';';
    }
    return ',';
}

bool IsBlankRow(const std::vector<std::string>& cells) {
    return std::all_of(cells.begin(), cells.end(), [](const std::string& c) {
        return c.find_first_not_of(" \t") == std::string::npos;
    });
}

}  // namespace

TableRead ParseTextTable(const std::string& input) {
    TableRead result;
    if (input.size() > kMaxTableBytes) {
        result.refusal = TooLargeReason();
        return result;
    }
    std::string text;
    if (input.size() >= 2 && static_cast<unsigned char>(input[0]) == 0xFF &&
        static_cast<unsigned char>(input[1]) == 0xFE) {
        text = Utf16ToUtf8(input, false);
    } else if (input.size() >= 2 && static_cast<unsigned char>(input[0]) == 0xFE &&
               static_cast<unsigned char>(input[1]) == 0xFF) {
        text = Utf16ToUtf8(input, true);
    } else if (input.rfind("\xEF\xBB\xBF", 0) == 0) {
        text = ValidUtf8(input.substr(3));
    } else {
        text = ValidUtf8(input);
    }
    if (text.find('\0') != std::string::npos) {
        result.refusal = "tệp không phải là bảng văn bản (có byte 0)";
        return result;
    }

    RawTable table;
    table.format = TableFormat::Text;
    table.separator = GuessSeparator(text);
    table.decimalComma = table.separator != ',';

    // One record at a time: a quoted field may hold separators and line
    // ends, so a record can span lines; it is numbered by its first line.
    std::size_t line = 1;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const std::size_t recordLine = line;
        std::vector<std::string> cells(1);
        std::string problem;
        bool quoted = false;
        bool ended = false;
        while (i < n && !ended) {
            const char c = text[i++];
            if (quoted) {
                if (c == '"') {
                    if (i < n && text[i] == '"') {
                        cells.back() += '"';
                        ++i;
                    } else {
                        quoted = false;
                    }
                } else {
                    if (c == '\n') {
                        ++line;
                    }
                    cells.back() += c;
                }
            } else if (c == '"' && cells.back().find_first_not_of(" ") == std::string::npos) {
                cells.back().clear();
                quoted = true;
            } else if (c == table.separator) {
                cells.emplace_back();
            } else if (c == '\n') {
                ++line;
                ended = true;
            } else if (c == '\r' && (i >= n || text[i] == '\n')) {
                // CR LF: the LF ends the record.
            } else {
                cells.back() += c;
            }
            if (cells.back().size() > kMaxCellBytes && problem.empty()) {
                problem = "một ô dài quá " + std::to_string(kMaxCellBytes) + " byte";
            }
            if (cells.size() > kMaxColumns && problem.empty()) {
                problem = "nhiều hơn " + std::to_string(kMaxColumns) + " cột";
            }
            if (!problem.empty()) {
                // The rest of the record is skipped up to its line end.
                cells.resize(1);
                cells.back().clear();
            }
        }
        if (quoted) {
            result.unread.push_back({recordLine, "dấu ngoặc kép mở không được đóng đến hết tệp"});
            break;
        }
        if (!problem.empty()) {
            result.unread.push_back({recordLine, problem});
            continue;
        }
        if (IsBlankRow(cells)) {
            continue;
        }
        if (table.rows.size() >= kMaxRows) {
            result.refusal = TooManyRowsReason();
            return result;
        }
        table.rows.push_back({recordLine, std::move(cells)});
    }
    result.table = std::move(table);
    return result;
}

std::optional<double> ParseCellNumber(const std::string& cell, bool decimalComma) {
    std::size_t b = cell.find_first_not_of(" \t");
    std::size_t e = cell.find_last_not_of(" \t");
    if (b == std::string::npos) {
        return std::nullopt;
    }
    std::string s = cell.substr(b, e - b + 1);
    if (!s.empty() && s[0] == '+') {
        s.erase(0, 1);
    }
    if (decimalComma) {
        const std::size_t comma = s.find(',');
        if (comma != std::string::npos) {
            // One comma and no point: the comma is the decimal separator.
            if (s.find(',', comma + 1) != std::string::npos || s.find('.') != std::string::npos) {
                return std::nullopt;
            }
            s[comma] = '.';
        }
    }
    if (s.empty()) {
        return std::nullopt;
    }
    double v = 0;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
    if (ec != std::errc() || ptr != last) {
        return std::nullopt;
    }
    // from_chars reads "inf" and "nan"; a force is never either.
    if (!(v == v) || v > 1e300 || v < -1e300) {
        return std::nullopt;
    }
    return v;
}

}  // namespace fundo::reactions
