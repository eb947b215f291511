// A settlement table small enough to check the diagram by hand.
//
// Base at D = 1.5 below the top of layer 1, compressible zone Ha = 2.5, so
// the bottom of the zone lies at 4.0; slices of 0.5; five points at
// z = 2.0 .. 4.0. Layers 2.0 and 2.0 thick with the last one large: the
// third layer's top lies exactly at the bottom of the zone.
#pragma once

#include <initializer_list>

#include "model/problem.h"

namespace fundo::testing {

inline Problem StressProblem(std::initializer_list<double> thicknesses = {2.0, 2.0, 100.0}) {
    Problem p;
    p.work.depth = 1.5;
    p.work.sliceThickness = 0.5;
    const double gammas[] = {1.8, 2.0, 1.9, 1.9, 1.9, 1.9};
    std::size_t i = 0;
    for (const double h : thicknesses) {
        WorkingLayer layer;
        layer.unitWeight = gammas[i < 5 ? i : 5];
        layer.thickness = h;
        p.work.soil.push_back(layer);
        ++i;
    }
    p.results.compressibleDepth = 2.5;
    const double z[] = {2.0, 2.5, 3.0, 3.5, 4.0};
    const double bt[] = {3.6, 4.6, 5.6, 6.6, 7.6};
    const double gl[] = {10.0, 7.5, 5.25, 3.5, 0.125};
    for (int k = 0; k < 5; ++k) {
        p.results.settlementPoints.push_back(SettlementPoint{k + 1, z[k], bt[k], gl[k]});
    }
    p.results.pointCount = 5;
    return p;
}

}  // namespace fundo::testing
