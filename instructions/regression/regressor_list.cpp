// Regressor cards: a card read as a coded regressor list and expanded into a table.
#include "instructions/regression/regressor_list.h"

#include <algorithm>

#include "base/memory.h"
#include "base/messages.h"
#include "language/frontend/supp_cards.h"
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

}  // namespace zota
