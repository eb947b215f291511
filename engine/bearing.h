// Base sizing and checks against the conventional design pressure Rtc and
// the ultimate bearing capacity Pu.
#pragma once

#include "engine/report.h"
#include "model/problem.h"
#include "model/user_interface.h"

namespace fundo {

struct BaseStress {
    double mean;    // σtb, at the centre
    double corner;  // σmax
};

// Rtc for a footing of width b (RtcMethod::Computed).
double RtcOfWidth(const Problem& p, double b);
BaseStress BasePressures(const Problem& p);
// The sizing loops' acceptance of a base against a pressure R (Rtc, or Pu
// as the sizing uses it): R ≥ σtb and (1.2·R ≥ σmax or σtb ≥ σmax).
bool SizeAccepted(double R, const BaseStress& s);

struct BearingFactors {
    double Nq, Nc, Ngamma;
};
BearingFactors BearingCapacityFactors(double frictionAngleDegrees);
// Pu for a footing of width b (PuMethod::Computed).
double PuOfWidth(const Problem& p, double b);

// Sizing (design mode) and checking against Rtc and Pu. The checks build
// their report (.RTC, .CLN) into `reports` and record their comparisons in
// its record; the sizing records each pass that changes the sizes in
// `record` when one is given.
void SizeByRtc(Problem& p, UserInterface& ui, CalculationRecord* record = nullptr);
bool CheckRtc(Problem& p, ReportSet& reports);
void SizeByPu(Problem& p, UserInterface& ui, CalculationRecord* record = nullptr);
bool CheckPu(Problem& p, ReportSet& reports);

}  // namespace fundo
