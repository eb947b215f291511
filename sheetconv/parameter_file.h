// The converter parameter file (.kqv): eleven CR LF lines written by the
// drawing window's DXF export, read here into plain values.
//
//   1=<scale>            2=<text height, mm on paper>
//   3=<BXM> <AYM> <HZM> <H1M> <D>     metres
//   4=<BXC> <AYC> [<DZC>]            metres; a diameter means a circular column
//   5=<ex> <ey>                       metres, positive ey = up in plan
//   6=<dd> <nd> [0]                  "0": the dowels are not drawn
//   7=<dt> <st>                       tie diameter mm, tie spacing metres
//   8=<diameter> <spacing>            bars along AYM (mark 1), spacing metres
//   9=<diameter> <spacing>            bars along BXM (mark 2)
//   (empty line)
//   KET THUC
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "drawing/rebar_schedule.h"

namespace fundo {

// Every size the drawing takes is at most this, as for the calculation's
// largest base; beyond it coordinates lose their millimetres.
inline constexpr double kMaxSizeMetres = 1000.0;
// A count of bars (or dowels, or ties) beyond this is a typing error, and the
// drawing draws every bar.
inline constexpr long long kMaxBarCount = 100000;
// Upper bounds of the drawing settings, far beyond any sheet.
inline constexpr long long kMaxScale = 100000;
inline constexpr double kMaxTextHeightMm = 1000.0;
inline constexpr double kMaxDiameterMm = 1000.0;
// A bar's diameter text is drawn as it stands, in several labels; "12" or
// "14.5" is what the drawing window writes.
inline constexpr std::size_t kMaxDiameterTextBytes = 16;

// Concrete cover of the dowels and their ties, metres.
inline constexpr double kDowelCover = rebar::kDowelCoverMm / 1000.0;

// A parameter file that cannot be used: the line it concerns (1-based; the
// line where KET THUC was expected when the file stops early) and what is
// wrong, in Vietnamese.
class ParameterFileError : public std::runtime_error {
public:
    ParameterFileError(int line, const std::string& detail);
    int line() const { return line_; }
    const std::string& detail() const { return detail_; }

private:
    int line_;
    std::string detail_;
};

// One bar set as the file gives it: the diameter text as written (it is
// shown on the drawing as it stands) and its value, the spacing in metres.
struct BarSetInput {
    std::string diameterText;
    double diameter = 0;  // mm
    double spacing = 0;   // m
    bool operator==(const BarSetInput&) const = default;
};

struct ConverterParameters {
    long long scale = 20;     // Tyle: the drawing is meant for 1:scale
    double textHeight = 2.5;  // Hchu: mm on paper
    // Footing, metres.
    double BXM = 0, AYM = 0, HZM = 0, H1M = 0, depth = 0;
    // Column, metres; a diameter only for a circular column.
    double BXC = 0, AYC = 0;
    std::optional<double> DZC;
    double ex = 0, ey = 0;
    // Dowels: diameter mm, count; ties: diameter mm, spacing metres.
    double dowelDiameter = 0;
    long long dowelCount = 0;
    bool dowelsSwitchedOff = false;  // third item "0" on line 6
    double tieDiameter = 0, tieSpacing = 0;
    BarSetInput alongAYM;  // mark 1
    BarSetInput alongBXM;  // mark 2

    bool operator==(const ConverterParameters&) const = default;
    bool circular() const { return DZC.has_value(); }
    bool dowelsDrawn() const { return dowelDiameter > 0 && dowelCount >= 4 && !dowelsSwitchedOff; }
    // An edge height of 0 or of the full height is a flat top.
    bool slopedTop() const { return H1M > 0 && H1M < HZM; }
    // Column width seen along X and along Y (the diameter for a circular column).
    double columnWidthX() const { return DZC ? *DZC : BXC; }
    double columnWidthY() const { return DZC ? *DZC : AYC; }
};

// Parses the content of a parameter file (CR LF or LF lines, a leading
// byte-order mark allowed). Throws ParameterFileError.
ConverterParameters ParseParameterFile(std::string_view content);

// Reads and parses a file. Throws FileError when it cannot be read and
// ParameterFileError when its content is not usable.
ConverterParameters ReadParameterFile(const std::string& path);

}  // namespace fundo
