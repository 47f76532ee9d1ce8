// A linear formula turned back into an equation by running its code with a hook that
// collects terms instead of values.
#pragma once

namespace zota {

class EQUATION;
class FRML;

// A temporary equation equal to the formula, or null when the formula is not linear.
// Error 903 when the formula was never defined.
EQUATION* FormulaToLinear(FRML* formula);
// The formula's listing: its equation's, or nothing when it is not linear.
void FormulaReport(FRML* formula);

}  // namespace zota
