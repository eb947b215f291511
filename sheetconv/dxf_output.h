// Writes a Drawing as a DXF R12 file with dxflib. R12 is what every CAD
// program reads without repairs; it has no line weights and no Unicode, so
// each layer has its own colour, heavy kinds are wide polylines and every
// character beyond ASCII is written as \U+XXXX.
#pragma once

#include <string>
#include <string_view>

#include "drawing/drawing_model.h"

namespace fundo {

// UTF-8 text as DXF R12 text: ASCII as it is, every other character as
// \U+XXXX (upper-case hex). Characters beyond U+FFFF, which R12 readers
// cannot show, become "?".
std::string DxfText(std::string_view utf8);

// How the output waits beside its target until it is complete: an
// anonymous file where the file system has them (a killed converter leaves
// nothing), else a named temporary file removed on every error and by the
// ending signals. Named is also what a test asks for to try that road.
enum class TemporaryKind { Anonymous, Named };

// Streams the drawing as DXF into a file beside the target of `path` and
// renames it over the target when every byte is written. The target is
// the file a symbolic link names; a folder, a device node or a fifo is
// refused. A replaced file keeps its mode; a new one gets 0666 under the
// umask. Throws FileError naming `path`; the old file, if any, is then
// untouched and nothing is left in the folder.
void WriteDxf(const Drawing& drawing, const std::string& path, TemporaryKind kind = TemporaryKind::Anonymous);

}  // namespace fundo
