// Footing height against shear and punching, reinforcement, overturning.
#pragma once

#include <string>
#include <vector>

#include "model/problem.h"
#include "model/user_interface.h"

namespace fundo {

// One direction of the base for the shear and moment checks: side A and
// side B with their edge pressures and cantilever lengths.
struct Direction {
    double W = 0;      // base length along the direction
    double Wperp = 0;  // base width across it
    double c = 0;      // column width along it
    double PA = 0, PB = 0;
    double cA = 0, cB = 0;
    double sA = 0, sB = 0;  // face pressures, filled by FacePressures
};

// Face pressures from the straight pressure line; a lifted edge (negative
// pressure) is set to 0 and the contact length rule shortens the cantilever.
void FacePressures(Direction& d);

// Edge pressures under the design load with the current height.
EdgePressures ComputeEdgePressures(const Problem& p);

bool ComputeFootingHeight(Problem& p, UserInterface& ui);
void PlainFootingHeight(Problem& p, std::vector<std::string>& report);
void ComputeReinforcement(Problem& p);
void ComputeOverturning(Problem& p);

// Bar proposals for a steel area in cm² (items "   7 thanh đường kính 12").
std::vector<std::string> BarProposals(double areaCm2);

}  // namespace fundo
