// Writes a Drawing as a DXF R12 file with dxflib. R12 is what every CAD
// program reads without repairs; it has no line weights and no Unicode, so
// each layer has its own colour, heavy kinds are wide polylines and every
// character beyond ASCII is written as \U+XXXX.
#pragma once

#include <string>
#include <string_view>

#include "sheetconv/drawing_model.h"

namespace fundo {

// UTF-8 text as DXF R12 text: ASCII as it is, every other character as
// \U+XXXX (upper-case hex). Characters beyond U+FFFF, which R12 readers
// cannot show, become "?".
std::string DxfText(std::string_view utf8);

// The DXF content is written by dxflib to a scratch file, checked to be
// complete, and then put in place through a temporary file beside `path`
// renamed over it. Throws FileError when it cannot be written; the old
// file, if any, is then untouched. The drawing is taken over and let go
// before the content is read back, so that the two are never in memory
// together.
void WriteDxf(Drawing drawing, const std::string& path);

}  // namespace fundo
