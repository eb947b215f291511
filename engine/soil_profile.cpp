/*
 * Answers depth queries on layered soil by walking the thicknesses down from the surface; the
 * queries share a 1-based layer index, with 0 for an empty profile. The influence factor for a
 * loaded rectangle stands apart and uses no layers.
 */
#include "engine/soil_profile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fundo {

namespace {

// 1 + the number of layer bottoms above z (or at z when `boundaryBelow`),
// capped at the last layer.
int LayerIndex(const SoilProfile& soil, double z, bool boundaryBelow) {
    if (soil.empty()) {
        return 0;
    }
    int i = 1;
    double bottom = 0.0;
    for (const auto& layer : soil) {
        bottom += layer.thickness;
        // Only a depth exactly on a boundary differs: with layers 2 and 3 thick, z = 2 gives layer
        // 1, or 2 with boundaryBelow.
        if (bottom < z || (boundaryBelow && bottom == z)) {
            ++i;
        }
    }
    return std::min(i, static_cast<int>(soil.size()));
}

}  // namespace

int LayerAt(const SoilProfile& soil, double z) { return LayerIndex(soil, z, false); }

int BearingLayerAt(const SoilProfile& soil, double z) { return LayerIndex(soil, z, true); }

double SelfWeightStress(const SoilProfile& soil, double z) {
    const int i = LayerAt(soil, z);
    if (i == 0) {
        return 0.0;
    }
    double sigma = 0.0;
    double top = 0.0;
    for (int j = 1; j < i; ++j) {
        const auto& layer = soil[static_cast<std::size_t>(j - 1)];
        sigma += layer.unitWeight * layer.thickness;
        top += layer.thickness;
    }
    // Below the profile the capped index extends the last layer's unit weight downwards.
    return sigma + soil[static_cast<std::size_t>(i - 1)].unitWeight * (z - top);
}

double ModulusAt(const SoilProfile& soil, double z) {
    const int i = LayerAt(soil, z);
    return i == 0 ? 0.0 : soil[static_cast<std::size_t>(i - 1)].modulus;
}

double CentreInfluenceFactor(double L, double B, double z) {
    // The arctangent's argument divides by z; 1 is the limit as z nears 0.
    if (z == 0.0) {
        return 1.0;
    }
    // Half sides, because the centre is the common corner of four equal quarters.
    const double l = L / 2.0;
    const double b = B / 2.0;
    const double R = std::sqrt(l * l + b * b + z * z);
    return (2.0 / std::numbers::pi) * (std::atan(l * b / (z * R)) + l * b * z * (l * l + b * b + 2.0 * z * z) /
                                                                        (R * (l * l + z * z) * (b * b + z * z)));
}

}  // namespace fundo
