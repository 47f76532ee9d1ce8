// INSTRUMENTS. The new list is assembled apart and replaces the old one only when complete,
// so a refused line leaves the list as it was.
#include "instructions/regression/instruments_instruction.h"

#include <vector>

#include "base/fmt.h"
#include "base/messages.h"
#include "instructions/regression/regressor_list.h"
#include "language/code/instruction_slots.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/instrument_list.h"
#include "reports/regressor_labels.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

// Two entries match only when both the series pointer and the lag agree, so one series at lags 1
// and 2 counts as two instruments.
bool Holds(const std::vector<VARLAG>& table, const VARLAG& v) {
  for (const VARLAG& t : table)
    if (t.series == v.series && t.lag == v.lag) return true;
  return false;
}

}  // namespace

void InstrumentsInstruction() {
  const long count = ParamCount();
  std::vector<int64_t> list;
  for (long i = 1; i <= count; ++i)
    if (ParamGiven(i)) list.push_back(ParamInteger(i, 0));
  const int64_t n = RegressionCountExpanded(list.data(), int64_t(list.size()));
  // An empty list ends here, before any option is read, so the current instruments and %NINSTR
  // stay untouched.
  if (n == 0) return;
  std::vector<VARLAG> listed(size_t(n), VARLAG{nullptr, 0});
  RegressionExpandTable(listed.data(), list.data(), int64_t(list.size()));
  const bool add = OptionInteger(kInstrumentsOptAdd) == 1;
  const bool drop = OptionInteger(kInstrumentsOptDro) == 1;
  if (add && drop) error(msg::kCannotBeTogether, "ADD", "DROP");
  std::vector<VARLAG> build;
  // Entries reach the new list only through this test, so a variable named twice, or added when
  // already present, is kept once at its first position.
  auto append = [&](const VARLAG& v) {
    if (!Holds(build, v)) build.push_back(v);
  };
  // With ADD the old entries go in first and the listed ones follow; without ADD or DROP the build
  // starts empty, so the listed ones replace the list.
  if (add)
    for (int64_t i = 0; i < NumberInstruments; ++i) append(InstrumentTable[i]);
  if (drop) {
    // The survivors keep their old order, and a listed variable that was not an instrument has no
    // effect: old A, B, C with B and D listed gives A, C.
    for (int64_t i = 0; i < NumberInstruments; ++i)
      if (!Holds(listed, InstrumentTable[i])) append(InstrumentTable[i]);
  } else {
    for (const VARLAG& v : listed) append(v);
  }
  InstrumentListSet(build.data(), int64_t(build.size()));
  if (OptionInteger(kInstrumentsOptPri) == 1) {
    fmtOutput("\nList of Instrumental Variables - %ld Total\n", long(NumberInstruments));
    RegressionVariablesPrint(InstrumentTable, long(NumberInstruments));
    fmtOutput("\n");
  }
  SetResultNumber("%NINSTR", double(NumberInstruments));
}

}  // namespace zota
