/*
 * Builds the schedule from the drawing's own input, so both use the same millimetre values and bar
 * counts.
 */
#include "sheetconv/schedule.h"

#include "drawing/footing_drawing.h"
#include "sheetconv/footing_sheet.h"

namespace fundo {

std::vector<RebarScheduleRow> BuildSchedule(const ConverterParameters& p) {
    return BuildRebarSchedule(ScheduleInputOf(FootingDrawingInputOf(p)));
}

}  // namespace fundo
