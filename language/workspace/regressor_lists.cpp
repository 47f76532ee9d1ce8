// Regressor lists: one walk both counts and expands, so the table never receives more
// entries than were counted. The last entry seen stays pending until the next one, since a
// lag field or a range may replace it; only entries that stay are written.
#include "language/workspace/regressor_lists.h"

#include <algorithm>

#include "base/messages.h"
#include "language/workspace/series.h"

namespace zota {

namespace {

constexpr int64_t kTo = kListTo;
constexpr int64_t kOpen = kListOpen;
constexpr int64_t kClose = kListClose;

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

bool RegressionListValid(const int64_t* list, int64_t count) {
  int to = 0;       // 0 none, 1 may start a range, 2 waiting for its end
  int brace = 0;    // 0 outside, 1 just after a series, 2 inside a field
  for (int64_t i = 0; i < count; ++i) {
    const int64_t v = list[i];
    if (v == kListTo) {
      if (to != 1) return false;
      to = 2;
    } else if (v == kListClose) {
      if (to == 2 || brace != 2) return false;
      brace = to = 0;
    } else if (v == kListOpen) {
      if (to == 2 || brace != 1) return false;
      brace = 2;
      to = 0;
    } else if (to == 2) {
      to = 0;
      if (brace != 2) {
        // A series range: every number must name a series, and no field may follow.
        for (int64_t s = std::min(list[i - 2], v); s <= std::max(list[i - 2], v); ++s)
          if (!SERIES::NumberValid(s)) return false;
        brace = 0;
      }
    } else {
      if (brace != 2) {
        if (!SERIES::NumberValid(v)) return false;
        brace = 1;
      }
      to = 1;
    }
  }
  return to != 2 && brace != 2;
}

}  // namespace zota
