// Footing height against shear and punching, reinforcement, overturning.
#pragma once

#include <string>
#include <vector>

#include "engine/report.h"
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

// The footing height against shear and punching (.CLM, sections 1 to 4);
// true when the punching check holds.
bool ComputeFootingHeight(Problem& p, UserInterface& ui, ReportSet& reports);
// The height of a plain-concrete footing by the spreading rule; its lines
// are appended to `report`.
void PlainFootingHeight(Problem& p, std::vector<std::string>& report);
// Sections 5 and 6, appended to the .CLM built by ComputeFootingHeight.
void ComputeReinforcement(Problem& p, ReportSet& reports);
void ComputeOverturning(Problem& p, ReportSet& reports);

// Bar proposals for a steel area in cm² (items "   7 thanh đường kính 12").
std::vector<std::string> BarProposals(double areaCm2);

}  // namespace fundo
