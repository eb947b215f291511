/*
 * Turns the text of a parameter file into checked numbers, or throws an error that names the line
 * at fault. LineReader splits the content once and hands out the items of a value line; small
 * helpers then convert and bound one item each. ParseParameterFile takes the lines in order
 * because later checks use earlier values: the column must fit the footing, and the bars and ties
 * are counted over its sides and height. The first problem found ends the parse, so no partly
 * filled result gets out.
 */
#include "sheetconv/parameter_file.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "model/file_io.h"
#include "model/numbers.h"
#include "model/text.h"

namespace fundo {

ParameterFileError::ParameterFileError(int line, const std::string& detail)
    : std::runtime_error("dòng " + std::to_string(line) + ": " + detail), line_(line), detail_(detail) {}

namespace {

// Lines 1 to 9 carry values; KET THUC follows after an empty line.
constexpr int kValueLines = 9;
// Within this of a footing edge a column still counts as inside (metres):
// the file's sizes are written with 15 significant digits.
constexpr double kEdgeTolerance = 1e-6;

// A run of blanks counts as one separator and blanks at either end give no item, so " 2  3 "
// yields "2" and "3". A text of blanks alone yields an empty list, which the caller's item count
// then rejects.
std::vector<std::string> SplitItems(std::string_view text) {
    std::vector<std::string> items;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') {
            ++i;
        }
        if (i > start) {
            items.emplace_back(text.substr(start, i - start));
        }
    }
    return items;
}

// Names just the two bounds, which reads correctly because the ranges asked for here are a single
// count or two neighbours, such as 2 and 3.
std::string ItemCountText(std::size_t least, std::size_t most) {
    if (least == most) {
        return std::to_string(least);
    }
    return std::to_string(least) + " hoặc " + std::to_string(most);
}

class LineReader {
public:
    explicit LineReader(std::string_view content) : lines_(SplitLines(content)) {}

    // The items of value line n, after its "n=" prefix.
    std::vector<std::string> Items(int n, std::size_t least, std::size_t most) const {
        // Lines are numbered from 1 and the vector from 0, so line n exists only when n is at most
        // the size.
        if (static_cast<std::size_t>(n) > lines_.size()) {
            throw ParameterFileError(n, "thiếu dòng này (tệp bị cắt ngắn)");
        }
        const std::string& line = lines_[static_cast<std::size_t>(n) - 1];
        const std::string prefix = std::to_string(n) + "=";
        // The prefix must stand at the very start: a blank before "3=" or a line out of its place
        // is an error. A line shorter than the prefix compares unequal too.
        if (line.compare(0, prefix.size(), prefix) != 0) {
            throw ParameterFileError(n, "dòng phải bắt đầu bằng \"" + prefix + "\"");
        }
        std::vector<std::string> items = SplitItems(std::string_view(line).substr(prefix.size()));
        if (items.size() < least || items.size() > most) {
            throw ParameterFileError(
                n, "cần " + ItemCountText(least, most) + " giá trị, có " + std::to_string(items.size()));
        }
        return items;
    }

    // After the value lines: empty lines, then KET THUC.
    void ExpectEnd() const {
        for (std::size_t i = kValueLines; i < lines_.size(); ++i) {
            const std::string text = Trim(lines_[i]);
            if (text.empty()) {
                continue;
            }
            if (UpperAscii(text) == "KET THUC") {
                // The search ends here, so whatever follows the closing line is ignored.
                return;
            }
            throw ParameterFileError(static_cast<int>(i + 1), "cần dòng KET THUC, gặp \"" + text + "\"");
        }
        throw ParameterFileError(static_cast<int>(lines_.size() + 1), "thiếu dòng KET THUC (tệp bị cắt ngắn)");
    }

private:
    std::vector<std::string> lines_;
};

double Number(int line, const std::string& item, const std::string& name) {
    const std::optional<double> v = ParseNumber(item);
    if (!v) {
        throw ParameterFileError(line, name + ": \"" + item + "\" không phải là số");
    }
    return *v;
}

// Bounds the magnitude, so an offset of -1200 m is refused like one of 1200 m. Returns the value
// so that checks can be nested in one expression.
double AtMost(int line, double v, double most, const std::string& name, const std::string& unit) {
    if (std::fabs(v) > most) {
        throw ParameterFileError(line, name + " quá lớn (hơn " + FormatGeneral(most) + " " + unit + ")");
    }
    return v;
}

// A size in metres: above 0 and at most 1000 m.
double Size(int line, const std::string& item, const std::string& name) {
    const double v = Number(line, item, name);
    // Written as a negation so that a NaN, which compares false with everything, would fail too.
    if (!(v > 0)) {
        throw ParameterFileError(line, name + " phải lớn hơn 0");
    }
    return AtMost(line, v, kMaxSizeMetres, name, "m");
}

double NotNegative(int line, double v, const std::string& name) {
    if (v < 0) {
        throw ParameterFileError(line, name + " không được âm");
    }
    return v;
}

double Diameter(int line, const std::string& item, const std::string& name, bool mayBeZero) {
    const double v = Number(line, item, name);
    // Diameters that may be 0 belong to dowels and ties, where 0 means none; a main bar needs a
    // real one.
    if (mayBeZero ? v < 0 : !(v > 0)) {
        throw ParameterFileError(line, name + (mayBeZero ? " không được âm" : " phải lớn hơn 0"));
    }
    return AtMost(line, v, kMaxDiameterMm, name, "mm");
}

long long WholeNumber(int line, const std::string& item, const std::string& name, long long least, long long most) {
    const double v = Number(line, item, name);
    // 2.5 differs from its floor 2 and is refused. Both range checks work on the double and come
    // before the cast, because converting a double outside the range of long long is undefined.
    if (v != std::floor(v) || v < static_cast<double>(least)) {
        throw ParameterFileError(line, name + " phải là số nguyên " + (least > 0 ? "dương" : "không âm"));
    }
    if (v > static_cast<double>(most)) {
        throw ParameterFileError(line, name + " quá lớn (hơn " + std::to_string(most) + ")");
    }
    return static_cast<long long>(v);
}

BarSetInput BarSet(const LineReader& r, int line, double footingSide, const char* sideName) {
    const std::vector<std::string> items = r.Items(line, 2, 2);
    BarSetInput s;
    // The text is measured separately because the bound on the value does not limit how many
    // characters spell it.
    if (items[0].size() > kMaxDiameterTextBytes) {
        throw ParameterFileError(line,
                                 "đường kính thép quá dài (hơn " + std::to_string(kMaxDiameterTextBytes) + " ký tự)");
    }
    s.diameterText = items[0];
    s.diameter = Diameter(line, items[0], "đường kính thép", false);
    s.spacing = Size(line, items[1], "khoảng cách thép");
    // The arguments are the same as in FootingDrawingInputOf, so the count bounded here is the
    // count that gets drawn.
    if (rebar::BarCount(footingSide * 1000, s.spacing * 1000) > kMaxBarCount) {
        throw ParameterFileError(line, std::string("số thanh thép theo ") + sideName + " quá lớn (hơn " +
                                           std::to_string(kMaxBarCount) + ")");
    }
    return s;
}

}  // namespace

ConverterParameters ParseParameterFile(std::string_view content) {
    const LineReader r(content);
    ConverterParameters p;

    p.scale = WholeNumber(1, r.Items(1, 1, 1)[0], "tỷ lệ vẽ", 1, kMaxScale);

    const std::string heightItem = r.Items(2, 1, 1)[0];
    p.textHeight = Number(2, heightItem, "chiều cao chữ");
    if (!(p.textHeight > 0)) {
        throw ParameterFileError(2, "chiều cao chữ phải lớn hơn 0");
    }
    AtMost(2, p.textHeight, kMaxTextHeightMm, "chiều cao chữ", "mm");

    const std::vector<std::string> footing = r.Items(3, 5, 5);
    p.BXM = Size(3, footing[0], "BXM");
    p.AYM = Size(3, footing[1], "AYM");
    p.HZM = Size(3, footing[2], "HZM");
    // H1M may be 0. It has no upper bound of its own: the comparison with HZM below, itself at
    // most 1000 m, supplies it.
    p.H1M = NotNegative(3, Number(3, footing[3], "H1M"), "H1M");
    p.depth = AtMost(3, NotNegative(3, Number(3, footing[4], "D"), "D"), kMaxSizeMetres, "D", "m");
    if (p.H1M > p.HZM) {
        throw ParameterFileError(3, "chiều cao mép móng H1M không được lớn hơn chiều cao móng HZM");
    }
    // A bar is the footing side less the cover at both ends.
    for (const auto& [side, name] : {std::pair{p.BXM, "BXM"}, std::pair{p.AYM, "AYM"}}) {
        // With 50 mm at each end a side of 0.1 m leaves a bar of 0 mm and is refused, while 0.15 m
        // leaves 50 mm.
        if (!(side * 1000.0 - 2.0 * rebar::kBarEndCoverMm > 0)) {
            throw ParameterFileError(3, std::string(name) + " phải lớn hơn 0.1 m (lớp bảo vệ 50 mm ở mỗi đầu thanh)");
        }
    }

    const std::vector<std::string> column = r.Items(4, 2, 3);
    // The number of items decides the column's shape: a third one is the diameter, and the first
    // two may then be 0.
    if (column.size() == 3) {
        // A circular column: its diameter is the size; the problem keeps
        // BXC and AYC of a rectangular one, often 0.
        p.DZC = Size(4, column[2], "DZC");
        p.BXC = AtMost(4, NotNegative(4, Number(4, column[0], "BXC"), "BXC"), kMaxSizeMetres, "BXC", "m");
        p.AYC = AtMost(4, NotNegative(4, Number(4, column[1], "AYC"), "AYC"), kMaxSizeMetres, "AYC", "m");
    } else {
        p.BXC = Size(4, column[0], "BXC");
        p.AYC = Size(4, column[1], "AYC");
    }

    const std::vector<std::string> offsets = r.Items(5, 2, 2);
    p.ex = AtMost(5, Number(5, offsets[0], "ex"), kMaxSizeMetres, "ex", "m");
    p.ey = AtMost(5, Number(5, offsets[1], "ey"), kMaxSizeMetres, "ey", "m");
    if (std::fabs(p.ex) + p.columnWidthX() / 2 > p.BXM / 2 + kEdgeTolerance ||
        std::fabs(p.ey) + p.columnWidthY() / 2 > p.AYM / 2 + kEdgeTolerance) {
        throw ParameterFileError(5, "cột nằm ra ngoài móng");
    }

    const std::vector<std::string> dowels = r.Items(6, 2, 3);
    p.dowelDiameter = Diameter(6, dowels[0], "đường kính thép chờ", true);
    p.dowelCount = WholeNumber(6, dowels[1], "số thanh thép chờ", 0, kMaxBarCount);
    // The third item has one legal value, 0; leaving it out keeps the dowels on.
    if (dowels.size() == 3) {
        if (Number(6, dowels[2], "mục thứ ba") != 0) {
            throw ParameterFileError(6, "mục thứ ba chỉ có thể là 0 (không vẽ thép chờ)");
        }
        p.dowelsSwitchedOff = true;
    }

    const std::vector<std::string> ties = r.Items(7, 2, 2);
    // Zero is accepted for the ties at first; they are required only once the dowels are known to
    // be drawn.
    p.tieDiameter = Diameter(7, ties[0], "đường kính cốt đai", true);
    p.tieSpacing = AtMost(7, NotNegative(7, Number(7, ties[1], "khoảng cách cốt đai"), "khoảng cách cốt đai"),
                          kMaxSizeMetres, "khoảng cách cốt đai", "m");
    if (p.dowelsDrawn()) {
        if (!(p.tieDiameter > 0) || !(p.tieSpacing > 0)) {
            throw ParameterFileError(7, "có thép chờ thì đường kính và khoảng cách cốt đai phải lớn hơn 0");
        }
        // The spacing has to be known as positive before ties are counted with it.
        if (rebar::TieCount(p.HZM * 1000, p.dowelDiameter, p.tieSpacing * 1000) > kMaxBarCount) {
            throw ParameterFileError(7, "số cốt đai quá lớn (hơn " + std::to_string(kMaxBarCount) + ")");
        }
        // The dowels stand inside the ties, 1.5 covers from the column faces.
        if (!(p.columnWidthX() > 3 * kDowelCover) || !(p.columnWidthY() > 3 * kDowelCover)) {
            throw ParameterFileError(6, "cột quá nhỏ để đặt thép chờ (lớp bảo vệ 25 mm)");
        }
    }

    p.alongAYM = BarSet(r, 8, p.AYM, "AYM");
    p.alongBXM = BarSet(r, 9, p.BXM, "BXM");
    // Checked last, so an error in a value line is reported before a missing end.
    r.ExpectEnd();
    return p;
}

ConverterParameters ReadParameterFile(const std::string& path) { return ParseParameterFile(ReadWholeFile(path)); }

}  // namespace fundo
