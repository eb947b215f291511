// A drawing's description (millimetres, Y up) painted on a Canvas: the
// screen's and the picture files' back end beside the DXF writer. Each
// entity is one canvas call in the layer's colour; heavy kinds keep their
// width at the given scale.
#pragma once

#include "drawing/canvas.h"
#include "drawing/drawing_model.h"
#include "drawing/picture.h"

namespace fundo {

// Screen colour of a layer: the colour its DXF index stands for, black for
// the outlines (white in CAD, on a white page here).
Rgb LayerColour(Layer layer);

// How the model lands on the canvas: `unitsPerMm` device units for each
// millimetre of the model, the drawing's extents `margin` units in from the
// top-left corner.
struct DrawingPlacement {
    double unitsPerMm = 0.1;
    int margin = 10;
};

// The device size the drawing takes with that placement, margins included.
DrawPoint PaintedSize(const Drawing& drawing, const DrawingPlacement& placement);

// Paints every entity in order. Coordinates go through DeviceCoord, so an
// absurd size gives clamped coordinates, never an overflow.
void PaintDrawing(const Drawing& drawing, const DrawingPlacement& placement, Canvas& canvas);

// A drawing placed by an explicit mapping, as a sheet places its views:
// device = origin + model × unitsPerMm, Y turned down.
struct DrawingMapping {
    double unitsPerMm = 0.1;
    double originX = 0, originY = 0;
    bool black = false;  // every layer black, as a print for the site
};
void PaintDrawingMapped(const Drawing& drawing, const DrawingMapping& mapping, Canvas& canvas);

// The drawing recorded on a white picture of PaintedSize at `dpi`.
Picture RecordDrawing(const Drawing& drawing, const DrawingPlacement& placement, const TextMetrics& metrics,
                      int dpi = 96);

}  // namespace fundo
