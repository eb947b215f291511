// The converter parameter file (.kqv): the footing, the column, the dowels
// and the two bar sets in eleven lines, read by our DXF converter
// `sheetconv`. Written beside the data file under its base name.
#pragma once

#include <optional>
#include <string>

#include "drawing/reinforcement_sheet.h"

namespace fundo {

inline constexpr const char* kDxfDialogCaption = "Tỷ lệ vẽ và chiều cao chữ";
inline constexpr const char* kDxfWriteError = "Có lỗi khi ghi tệp tin, mời bạn kiểm tra lại trước khi thực hiện ghi!";

// One choice of the DXF dialog's two lists: its value, the text the list
// shows, and the text fundo-draw's option takes.
template <typename T>
struct DxfChoice {
    T value;
    const char* listed;
    const char* typed;
};

// The scale denominators and the text heights on paper (mm), in the order
// of the lists; the dialog, the parameter file's defaults and fundo-draw
// all take them from here.
inline constexpr DxfChoice<int> kDxfScales[] = {{20, "20", "20"}, {25, "25", "25"}, {50, "50", "50"}};
inline constexpr DxfChoice<double> kDxfTextHeights[] = {{2.0, "   2", "2"}, {2.5, "2.5", "2.5"}, {3.0, "   3", "3"}};
// Chosen when the dialog is shown: "20" and "2.5".
inline constexpr int kDxfDefaultScaleIndex = 0;
inline constexpr int kDxfDefaultTextHeightIndex = 1;

// Scale denominator and text height by list position; a position outside
// the lists gives the default.
int DxfScaleAt(int index);            // 20, 25, 50
double DxfTextHeightAt(int index);    // 2, 2.5, 3

// The value whose command-line text is exactly `text`; none for another text.
std::optional<int> DxfScaleTyped(const std::string& text);
std::optional<double> DxfTextHeightTyped(const std::string& text);

// The command-line texts of a list, as a usage line shows them ("20|25|50")
// or as a message names them ("20, 25 hoặc 50").
enum class ChoiceListing { Usage, Message };
std::string DxfScaleChoices(ChoiceListing listing);
std::string DxfTextHeightChoices(ChoiceListing listing);

struct DxfOptions {
    int scale = kDxfScales[kDxfDefaultScaleIndex].value;
    double textHeight = kDxfTextHeights[kDxfDefaultTextHeightIndex].value;
};

// The data file's path with its name cut at the name's last "." and ".kqv"
// added: "/a.b/c.FDO" -> "/a.b/c.kqv", "Baitoan1" -> "Baitoan1.kqv".
std::string ConverterParameterPath(const std::string& currentDataFile);

// A real in the shortest general form (up to 15 significant digits, "."
// whatever the locale): 1.2, 0.15, 2.5, 3.
std::string GeneralNumber(double v);

// The file's content, CR LF lines. Sizes are metres whatever the problem's
// length unit. Two items beyond the lines' own: line 4 carries the
// diameter as a third item for a circular column, and line 6 a third item
// "0" when dowel values are stored but the dowels are not drawn.
std::string ConverterParameterText(const SheetInput& in, const DxfOptions& options);

}  // namespace fundo
