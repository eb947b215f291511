// What the two DXF outputs (the converter's drawing and the construction
// sheet) share: dxflib's writer streamed through checked output into a file
// that replaces its target only when complete, and the shapes as R12
// entities. Inside sheetconv only: it names dxflib's types.
#pragma once

#include <dl_dxf.h>
#include <dl_writer_ascii.h>

#include <functional>
#include <string>

#include "drawing/drawing_model.h"
#include "sheetconv/dxf_output.h"

namespace fundo {

// The text style of every text: a TrueType font with the Vietnamese letters.
inline constexpr const char* kDxfTextStyle = "TAHOMA";

// Runs `content` on a writer whose every group goes, checked, to the file
// beside the target of `path` that is renamed over it at the end (see
// WriteDxf). Throws FileError naming `path`; the old file is then kept.
void WriteDxfStreamed(const std::string& path, TemporaryKind kind, const std::function<void(DL_WriterA&)>& content);

// One shape as R12 entities on `layer` with the layer's colour. A
// DimensionShape is not written here: it needs its block.
void WriteDxfShape(DL_Dxf& dxf, DL_WriterA& dw, const std::string& layer, const Shape& shape);

// The VPORT table: the active viewport shows `ext` when the file is opened.
void WriteDxfViewport(DL_WriterA& dw, const Box& ext);

// Where a justified text starts (the left end of its baseline), for
// readers that ignore the justification.
Point DxfTextStart(const TextShape& t);

}  // namespace fundo
