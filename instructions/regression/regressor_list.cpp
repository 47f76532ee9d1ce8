// Regressor cards: a card read as a coded regressor list and expanded into a table.
#include "instructions/regression/regressor_list.h"

#include <algorithm>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "language/frontend/handler_args.h"
#include "language/frontend/supp_cards.h"
#include "language/workspace/equation.h"
#include "language/workspace/series.h"

namespace zota {

int64_t* RegressorList = nullptr;
int64_t RegressorListLength = 0;

namespace {

constexpr ETYPECODE kRegressorListType = 51;

}  // namespace

VARLAG* RegressorCardTable(long fields, int64_t* length) {
  long read = 0;
  RegressorList = static_cast<int64_t*>(SuppCardStandard(kRegressorListType, fields, &read, TRUE));
  RegressorListLength = read;
  const int64_t n = RegressionCountExpanded(RegressorList, RegressorListLength);
  auto* table = static_cast<VARLAG*>(
      EMemoryManager::AllocTemp(uint64_t(std::max<int64_t>(n, 1)), sizeof(VARLAG)));
  if (table == nullptr) error(msg::kNoMemory, double(n) * double(sizeof(VARLAG)));
  RegressionExpandTable(table, RegressorList, RegressorListLength);
  *length = n;
  return table;
}

void SetupRegressionVariables(REGRESSIONINFO& r, SERIES* dependent, EQUATION* equation, bool last,
                              long fields, const char* instruction) {
  long k = 0;
  const VARLAG* source = nullptr;
  if (last) {
    if (!REGRESSIONINFO::HaveSaved || !(REGRESSIONINFO::Saved.KindFlags & kRegLeastSquares))
      error(msg::kNoRegression);
    REGRESSIONINFO saved;
    saved.Reload();
    k = long(saved.NReg);
    source = saved.Table;
    if (dependent == nullptr) dependent = saved.Dependent;
  } else if (equation != nullptr) {
    equation->UseCheck(false);
    k = long(equation->count);
    source = equation->regressors;
    if (dependent == nullptr) dependent = equation->dependent;
  } else {
    int64_t n = 0;
    source = RegressorCardTable(fields, &n);
    k = long(n);
  }
  if (dependent == nullptr) ArgumentMissing(instruction, "dependent variable");
  r.NReg = k;
  r.SetupBlocks(0);
  if (k > 0) std::memcpy(r.Table, source, sizeof(VARLAG) * size_t(k));
  r.Dependent = dependent;
}

}  // namespace zota
