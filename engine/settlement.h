// Settlement under the base centre by elementary-layer summation.
#pragma once

#include "problem.h"

namespace fundo {

// Writes .LUN and fills the settlement results; true when the settlement is
// not computed or does not exceed the allowance.
bool ComputeSettlement(Problem& p);

}  // namespace fundo
