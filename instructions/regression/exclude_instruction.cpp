// EXCLUDE: tests that the coefficients of the listed regressors (or all) of the last
// regression are zero.
#include "base/fmt.h"
#include "instructions/regression/regression_test_instructions.h"
#include "instructions/regression/restriction_state.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "reports/regressor_labels.h"

namespace zota {

void ExcludeInstruction() {
  // Must come first, since everything below reads the saved regression.
  RequireSavedRegression(kRegLinearForm, "EXCLUDE Instruction");
  const REGRESSIONINFO& s = REGRESSIONINFO::Saved();
  const TESTOPTIONS options = ReadTestOptions();
  long m = 0;
  long* picks = nullptr;
  const VARLAG* tested = s.Table;
  if (OptionInteger(kExcludeOptAll) == 1) {
    // Testing all coefficients makes m equal to NReg, so the saved table itself serves for the
    // printed list. Otherwise picks holds the positions of the m listed regressors, and tested
    // points to the matching table for the labels.
    m = long(s.NReg);
    picks = AllPositions(m);
  } else {
    VARLAG* table = nullptr;
    picks = RestrictionGetVariables(long(OptionInteger(kExcludeOptEnt)), &m, &table);
    tested = table;
  }
  if (options.print && options.title != nullptr) fmtOutput("\n%s\n", options.title);
  if (options.print) {
    fmtOutput("\nNull Hypothesis : The Following Coefficients Are Zero\n");
    RegressionVariablesPrint(tested, m);
  }
  // No hypothesised values are passed, in keeping with the printed null hypothesis that the picked
  // coefficients are zero.
  const WALDTEST test = WaldConstantValue(s.Coefficients, s.CrossProducts, long(s.NReg), picks,
                                          m, nullptr);
  RestrictionDoTest(options, nullptr, test, m);
}

}  // namespace zota
