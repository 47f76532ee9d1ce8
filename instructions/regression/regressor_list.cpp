// Regressor lists: one walk both counts and expands, so the table never receives more
// entries than were counted. The last entry seen stays pending until the next one, since a
// lag field or a range may replace it; only entries that stay are written.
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

constexpr int64_t kTo = -32766;
constexpr int64_t kOpen = -32763;
constexpr int64_t kClose = -32764;
constexpr ETYPECODE kRegressorListType = 51;

int64_t Walk(const int64_t* list, int64_t count, VARLAG* out) {
  enum { kNone, kCanStart, kWaiting } to = kNone;
  enum { kOutside, kAfterSeries, kInside } brace = kOutside;
  int64_t n = 0, last = 0;
  SERIES* current = nullptr;
  VARLAG pending{nullptr, 0};
  bool isPending = false;
  auto flush = [&] {
    if (!isPending) return;
    if (out != nullptr) out[n] = pending;
    ++n;
    isPending = false;
  };
  auto put = [&](SERIES* s, int64_t lag) {
    flush();
    pending = VARLAG{s, lag};
    isPending = true;
  };
  auto takeBack = [&] { isPending = false; };
  for (int64_t i = 0; i < count; ++i) {
    const int64_t v = list[i];
    if (v == kTo) {
      if (to != kCanStart) error(msg::kMisplacedTo);
      to = kWaiting;
    } else if (v == kClose) {
      if (to == kWaiting) error(msg::kMisplacedTo);
      if (brace != kInside) error(msg::kMisplacedInRegressorList, "}");
      brace = kOutside;
      to = kNone;
    } else if (v == kOpen) {
      if (to == kWaiting) error(msg::kMisplacedTo);
      if (brace != kAfterSeries) error(msg::kMisplacedInRegressorList, "{");
      takeBack();  // the lags replace the series' own entry
      brace = kInside;
      to = kNone;
    } else if (to == kWaiting) {
      takeBack();  // the range includes its start
      to = kNone;
      if (last == 1 && v == 0) continue;  // "1 to 0" is empty, so x{1 to n} works for n = 0
      const int64_t low = std::min(last, v), high = std::max(last, v);
      for (int64_t k = low; k <= high; ++k) {
        if (brace == kInside) {
          put(current, k);
        } else {
          put(SERIES::GetHandle(k), 0);
        }
      }
      // A lag field after a series range would reach only its first series: refused.
      if (brace != kInside) brace = kOutside;
    } else if (brace == kInside) {
      put(current, v);
      to = kCanStart;
      last = v;
    } else {
      current = SERIES::GetHandle(v);
      put(current, 0);
      brace = kAfterSeries;
      to = kCanStart;
      last = v;
    }
  }
  if (to == kWaiting) error(msg::kMisplacedTo);
  if (brace == kInside) error(msg::kLagFieldNotClosed);
  flush();
  return n;
}

}  // namespace

int64_t RegressionCountExpanded(const int64_t* list, int64_t count) {
  return count > 0 ? Walk(list, count, nullptr) : 0;
}

void RegressionExpandTable(VARLAG* table, const int64_t* list, int64_t count) {
  if (count > 0) Walk(list, count, table);
}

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
