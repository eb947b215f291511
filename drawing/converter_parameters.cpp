/*
 * Writes the text of the parameter file, builds its path, and looks up the scales and text heights
 * offered by the DXF dialog and the command line. Three small templates do the lookups for both
 * tables, so the integer list and the real list follow the same rules. The parameter text is put
 * together line by line from the sheet's input, and the reals it formats pass through
 * GeneralNumber, which keeps them independent of the locale.
 */
#include "drawing/converter_parameters.h"

#include <charconv>
#include <cmath>

#include "drawing/drawing_parameters.h"

namespace fundo {

namespace {

template <typename T, std::size_t N>
T ValueAt(const DxfChoice<T> (&list)[N], int index, int fallback) {
    // Both -1 and, in a list of three, 3 give the fallback entry, whose own index is not checked
    // and must be valid.
    return index >= 0 && static_cast<std::size_t>(index) < N ? list[index].value : list[fallback].value;
}

template <typename T, std::size_t N>
std::optional<T> ValueTyped(const DxfChoice<T> (&list)[N], const std::string& text) {
    for (const DxfChoice<T>& choice : list) {
        if (text == choice.typed) {
            return choice.value;
        }
    }
    return std::nullopt;
}

template <typename T, std::size_t N>
std::string Listed(const DxfChoice<T> (&list)[N], ChoiceListing listing) {
    std::string s;
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) {
            s += listing == ChoiceListing::Usage ? "|" : i + 1 == N ? " hoặc " : ", ";
        }
        s += list[i].typed;
    }
    return s;
}

}  // namespace

int DxfScaleAt(int index) { return ValueAt(kDxfScales, index, kDxfDefaultScaleIndex); }

double DxfTextHeightAt(int index) { return ValueAt(kDxfTextHeights, index, kDxfDefaultTextHeightIndex); }

std::optional<int> DxfScaleTyped(const std::string& text) { return ValueTyped(kDxfScales, text); }

std::optional<double> DxfTextHeightTyped(const std::string& text) { return ValueTyped(kDxfTextHeights, text); }

std::string DxfScaleChoices(ChoiceListing listing) { return Listed(kDxfScales, listing); }

std::string DxfTextHeightChoices(ChoiceListing listing) { return Listed(kDxfTextHeights, listing); }

std::string ConverterParameterPath(const std::string& currentDataFile) {
    // On Windows a folder ends at a slash or a backslash; elsewhere a
    // backslash is a letter of the name.
#ifdef _WIN32
    const std::size_t slash = currentDataFile.find_last_of("/\\");
#else
    const std::size_t slash = currentDataFile.find_last_of('/');
#endif
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = currentDataFile.find_last_of('.');
    // A dot counts only inside the name: in "/a.b/c" the name starts at 5 and the last dot is at
    // 2, so the whole path is kept and the result is "/a.b/c.kqv".
    const std::size_t end = dot != std::string::npos && dot >= nameStart ? dot : currentDataFile.size();
    return currentDataFile.substr(0, end) + ".kqv";
}

std::string GeneralNumber(double v) {
    if (!std::isfinite(v)) v = 0.0;
    if (v == 0.0) v = 0.0;  // no "-0"
    char buffer[64];
    // Fifteen digits with sign, point and exponent stay well below 64 characters. to_chars adds no
    // terminating zero, so the string is built up to the returned end pointer.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
}

std::string ConverterParameterText(const SheetInput& in, const DxfOptions& options) {
    const WorkingValues& w = in.problem.work;
    const DrawingParameters& dp = in.params;
    double f = in.problem.units.lengthToCm();
    // f is centimetres per length unit; a zero, negative, NaN or infinite factor is taken as
    // metres. With f = 0.1 (millimetres), 1200 is written as 1200 * 0.1 / 100 = 1.2.
    if (!(f > 0.0) || !std::isfinite(f)) f = 100.0;
    // A problem in metres writes its values as they stand.
    auto m = [&](double v) { return GeneralNumber(f == 100.0 ? v : v * f / 100.0); };
    auto mm = [](double v) { return GeneralNumber(v / 1000.0); };
    const bool circular = in.problem.options.footingShape == FootingShape::CircularColumn;
    const bool dowelValues = dp.dowelDiameter != 0 || dp.dowelCount != 0;
    // Fewer than four dowels are not drawn: a stored diameter of 16 with a count of 2 gives "6=16
    // 2 0", while 0 and 0 give "6=0 0" with no third item.
    const bool dowelsDrawn = in.dowels && dp.dowelCount >= 4;

    std::string s;
    auto line = [&](const std::string& text) { s += text + "\r\n"; };
    line("1=" + std::to_string(options.scale));
    line("2=" + GeneralNumber(options.textHeight));
    line("3=" + m(w.BXM) + " " + m(w.AYM) + " " + m(w.HZM) + " " + m(dp.stepHeight) + " " + m(w.depth));
    line("4=" + m(w.BXC) + " " + m(w.AYC) + (circular ? " " + m(w.DZC) : std::string()));
    line("5=" + m(w.ex) + " " + m(w.ey));
    line("6=" + std::to_string(dp.dowelDiameter) + " " + std::to_string(dp.dowelCount) +
         (dowelValues && !dowelsDrawn ? " 0" : ""));
    line("7=" + std::to_string(dp.dowelTieDiameter) + " " + mm(dp.dowelTieSpacing));
    line("8=" + dp.diameterTextAYM + " " + mm(LeadingNumber(dp.spacingTextAYM)));
    line("9=" + dp.diameterTextBXM + " " + mm(LeadingNumber(dp.spacingTextBXM)));
    line("");
    line("KET THUC");
    return s;
}

}  // namespace fundo
