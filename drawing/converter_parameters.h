// The converter parameter file (.kqv): the footing, the column, the dowels
// and the two bar sets in eleven lines, read by our DXF converter
// `sheetconv`. Written beside the data file under its base name.
#pragma once

#include <string>

#include "drawing/reinforcement_sheet.h"

namespace fundo {

inline constexpr const char* kDxfDialogCaption = "Tỷ lệ vẽ và chiều cao chữ";
inline constexpr const char* kDxfWriteError = "Có lỗi khi ghi tệp tin, mời bạn kiểm tra lại trước khi thực hiện ghi!";

// Scale denominator and text height on paper (mm), by list position of
// the dialog; a position outside the lists gives the default.
int DxfScaleAt(int index);            // 20, 25, 50
double DxfTextHeightAt(int index);    // 2, 2.5, 3

struct DxfOptions {
    int scale = 20;
    double textHeight = 2.5;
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
