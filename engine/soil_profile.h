// Questions the engine asks of the working soil profile. Pure functions:
// the layer boundaries are accumulated from layer 1 on every call.
#pragma once

#include "model/problem.h"

namespace fundo {

// 1-based index of the layer holding depth z; a depth on a boundary belongs
// to the upper layer. Depths below the profile give the last layer; an
// empty profile gives 0.
int LayerAt(const SoilProfile& soil, double z);

// As LayerAt, but a depth on a boundary belongs to the lower layer.
int BearingLayerAt(const SoilProfile& soil, double z);

// Self-weight stress of the soil above depth z.
double SelfWeightStress(const SoilProfile& soil, double z);

// Deformation modulus of LayerAt(z) (0 for an empty profile).
double ModulusAt(const SoilProfile& soil, double z);

// Vertical stress under the centre of a uniformly loaded L x B rectangle at
// depth z, as a fraction of the surface pressure.
double CentreInfluenceFactor(double L, double B, double z);

}  // namespace fundo
