// Rewriting a series with residuals in one write per entry, against the clear-then-copy it
// replaced (kept below as the reference): the same storage, defined range and bits of
// every entry, and the same refusal, for series without storage, storage wider, narrower
// or overlapping the range, one entry, no values, values read from the series itself and
// ranges the storage cannot take.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/memory.h"
#include "instructions/regression/residual_series.h"
#include "language/workspace/series.h"
#include "language/workspace/series_test_support.h"

namespace zota::test {
namespace {

void ReferenceRewrite(SERIES* s, const double* values, const RANGEINFO& range) {
  s->definedStart = s->definedEnd = 0;
  if (s->elementType == kTypeReal && s->Data() != nullptr) {
    auto* d = reinterpret_cast<double*>(s->Data());
    for (int64_t t = s->storageStart; t <= s->storageEnd; ++t) d[t] = missing;
  }
  RANGEINFO span;
  span.start = range.start;
  span.end = range.end;
  SERIES::ExtendRange(s, span, "Writing");
  if (range.end < range.start) return;
  s->definedStart = range.start;
  s->definedEnd = range.end;
  if (values == nullptr || s->elementType != kTypeReal) return;
  auto* d = reinterpret_cast<double*>(s->Data());
  for (int64_t t = range.start; t <= range.end; ++t) d[t] = values[t];
}

struct Case {
  const char* name;
  int64_t heldFirst, heldLast;  // values the series holds before; none when first is 0
  int64_t start, end;           // the range rewritten
  bool noValues = false;
  bool ownValues = false;       // values read from the series' own storage
};

class ResidualSeriesTest : public SeriesTest {
 protected:
  SERIES* Holding(const Case& c) {
    if (c.heldFirst == 0) return NewSeries("R");
    std::vector<double> v(size_t(c.heldLast - c.heldFirst + 1));
    for (size_t i = 0; i < v.size(); ++i) v[i] = 100.0 + double(i);
    return SeriesWith("R", c.heldFirst, v);
  }
  // Entry-addressed values over 0..end, with a value that is not finite but not missing
  // and a missing one, whose bits must pass unchanged.
  static std::vector<double> Residuals(int64_t end) {
    std::vector<double> v(size_t(std::max<int64_t>(end, 0) + 1));
    for (size_t t = 0; t < v.size(); ++t) v[t] = 0.5 * double(t) - 3;
    if (v.size() > 3) v[3] = Bits(0x7FF4000000000001ULL);
    if (v.size() > 5) v[5] = missing;
    return v;
  }
  struct State {
    int64_t storageStart, storageEnd, definedStart, definedEnd;
    int error;
    std::vector<uint64_t> bits;
  };
  static State Run(SERIES* s, const Case& c, void (*rewrite)(SERIES*, const double*,
                                                            const RANGEINFO&)) {
    std::vector<double> own = Residuals(c.end);
    const double* values = c.noValues ? nullptr : own.data();
    if (c.ownValues) values = reinterpret_cast<const double*>(s->Data());
    RANGEINFO range;
    range.start = c.start;
    range.end = c.end;
    const int error = RaisedBy([&] { rewrite(s, values, range); }).number;
    State state{s->storageStart, s->storageEnd, s->definedStart, s->definedEnd, error, {}};
    if (s->Data() != nullptr) {
      for (int64_t t = s->storageStart; t <= s->storageEnd; ++t) {
        uint64_t b;
        std::memcpy(&b, s->Data() + t * 8, 8);
        state.bits.push_back(b);
      }
    }
    return state;
  }
  TempScope scope_;
};

TEST_F(ResidualSeriesTest, OneWriteMatchesClearThenCopy) {
  const Case cases[] = {
      {"no storage", 0, 0, 20, 60},
      {"no storage, start moved to 1", 0, 0, 4, 30},
      {"storage wider than the range", 1, 100, 20, 60},
      {"storage inside the range", 30, 40, 20, 60},
      {"storage overlapping the start", 1, 30, 20, 60},
      {"storage overlapping the end", 50, 90, 20, 60},
      {"storage after the range", 80, 90, 20, 60},
      {"the same range", 20, 60, 20, 60},
      {"one entry", 1, 10, 7, 7},
      {"empty range", 1, 10, 7, 6},
      {"no values", 1, 100, 20, 60, true},
      {"values of the series itself", 1, 100, 20, 60, false, true},
      {"range before the first entry", 1, 100, 0, 60},
      {"empty range marker", 1, 100, kEntryEmpty, kEntryEmpty},
  };
  for (const Case& c : cases) {
    SERIES* built = Holding(c);
    SERIES* reference = Holding(c);
    const State got = Run(built, c, SeriesRewrite);
    const State want = Run(reference, c, ReferenceRewrite);
    EXPECT_EQ(got.error, want.error) << c.name;
    EXPECT_EQ(got.storageStart, want.storageStart) << c.name;
    EXPECT_EQ(got.storageEnd, want.storageEnd) << c.name;
    EXPECT_EQ(got.definedStart, want.definedStart) << c.name;
    EXPECT_EQ(got.definedEnd, want.definedEnd) << c.name;
    EXPECT_EQ(got.bits, want.bits) << c.name;
  }
}

}  // namespace
}  // namespace zota::test
