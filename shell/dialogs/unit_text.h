// The unit shown after an input box. Values are typed in the problem's own
// units (a length L, a force F), so most units follow the units dialog;
// a few quantities have fixed units whatever the problem uses.
#pragma once

#include <QString>

#include "model/problem.h"

class QLabel;
class QWidget;

namespace fundo {

enum class Quantity {
    Length,           // L
    Force,            // F
    Moment,           // F·L
    Stress,           // F/L²: pressures, cohesion, moduli, strengths
    UnitWeight,       // F/L³
    Compressibility,  // L²/F
    Degrees,          // angles
    Centimetres,      // the allowable settlement, always in cm
};

// The unit's symbol: "m", "cm", "mm" for the length units, "T", "kG", "kN"
// for the force units (e.g. "T/m²" for a stress in tonnes and metres).
QString UnitText(const UnitSystem& units, Quantity quantity);

// The label standing after `box`, named after it with "Unit" added
// ("ediNz" -> "ediNzUnit"), so the units can be set again when they change.
QLabel* MakeUnitLabel(QWidget* box);

}  // namespace fundo
