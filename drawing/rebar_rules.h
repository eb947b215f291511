// The detailing rules the rebar schedule follows, in millimetres: one place
// for the sheet's schedule and the converter's, so the two always agree.
// Header only, so the converter uses them without linking the figures.
#pragma once

#include <numbers>

namespace fundo::rebar {

// Cover of the dowels and their ties.
inline constexpr double kDowelCoverMm = 25.0;

// Weight of one metre of a bar of `diameterMm` (steel of 7850 kg/m³).
inline double KilogramsPerMetre(double diameterMm) {
    const double d = diameterMm / 1000.0;
    return std::numbers::pi * d * d / 4.0 * 7850.0;
}

// A dowel: from the base to the ground, the lap above it and the foot.
inline double DowelLengthMm(double depthMm, double dowelDiameterMm) {
    return depthMm - 100.0 + 20.0 * dowelDiameterMm + 200.0;
}

inline double RectangularTieLengthMm(double bxcMm, double aycMm) {
    return 2.0 * (bxcMm + aycMm - 4.0 * kDowelCoverMm) + 100.0;
}

inline double CircularTieLengthMm(double dzcMm) { return std::numbers::pi * (dzcMm - kDowelCoverMm) + 100.0; }

// Ties of a dowel cage before rounding: the footing's height less the
// cover, with the lap, over the tie spacing.
inline double TiesBeforeRounding(double hzmMm, double dowelDiameterMm, double tieSpacingMm) {
    return (hzmMm - 100.0 + 20.0 * dowelDiameterMm + 200.0) / tieSpacingMm;
}

}  // namespace fundo::rebar
