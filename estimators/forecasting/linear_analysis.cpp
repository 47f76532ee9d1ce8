// The linear structure of a model: which equation's variable each term reads, how far back
// each variable is read, where the simultaneous block begins and its inverse, the lag
// buffers before the range, and where every term's value at an entry is found.
#include <algorithm>
#include <cstring>

#include "base/messages.h"
#include "base/message_numbers.h"
#include "estimators/forecasting/forecast_engine.h"
#include "estimators/work_arrays.h"
#include "numerics/linalg/gauss_jordan.h"

namespace zota {

EntryArray EntryArray::Allocate(int64_t first, int64_t last) {
  EntryArray a;
  a.first = first;
  a.last = last;
  a.values = TempDoubles(long(last - first + 1));
  return a;
}

void EntryArray::Zero(int64_t from, int64_t to) {
  for (int64_t t = std::max(from, first); t <= std::min(to, last); ++t) values[t - first] = 0;
}

namespace {

// ERRORS' and HISTORY's modes analyse like the dynamic one.
int AnalysisMode(int mode) { return mode == kModelFromEntryOne || mode == kModelHistory ? 0 : mode; }

int64_t EquationOf(const FORECAST& f, const SERIES* series) {
  for (int64_t j = 0; j < f.count; ++j)
    if (f.work[j].dependent == series) return j;
  return -1;
}

}  // namespace

void FORECAST::LinearAnalyze(int mode) {
  mode = AnalysisMode(mode);
  if (mode != kModelResponses) {
    ones = EntryArray::Allocate(range.first, range.last);
    for (int64_t t = range.first; t <= range.last; ++t) ones[t] = 1.0;
  }
  firstSimultaneous = count;
  for (int64_t l = 0; l < count; ++l) {
    COMMONEQUATIONWORK& w = work[l];
    if (w.kind == 1) continue;
    if (w.termCount == 0) w.maxMALag = 0;
    for (int64_t k = 0; k < w.termCount; ++k) {
      const int64_t lag = w.terms[k].lag;
      const SERIES* series = w.terms[k].series;
      if (w.termKind[k] == kTermMovingAverage) {
        w.maxMALag = std::max(w.maxMALag, lag);
        if (mode != kModelResponses && w.residuals == nullptr)
          error(msg::kEquationNoResiduals, w.name);
        series = w.residuals;
      }
      const int64_t o = series != nullptr ? EquationOf(*this, series) : -1;
      w.termEquation[k] = o;
      if (o < 0) continue;
      work[o].maxLagUsed = std::max(work[o].maxLagUsed, lag);
      if (lag != 0) continue;
      // Static solutions read lagged variables from the data, so any lag-0 use of a model
      // variable ties the whole model together.
      if (mode == kModelStatic) firstSimultaneous = 0;
      else if (o > l) firstSimultaneous = std::min(firstSimultaneous, l);
    }
  }
  simultaneousCount = 0;
  if (modelKind != 0) return;
  simultaneousCount = count - firstSimultaneous;
  const long n = long(simultaneousCount);
  if (n == 0) return;
  // Row-major A = I - C, C[i][j] the lag-0 coefficient of block variable j in block
  // equation i (summed over repeated terms, so an equation's own variable at lag 0 moves
  // to the left side). The column-major inverse routine, given A row-major, leaves A^-1
  // row-major.
  blockInverse = TempDoubles(n * n);
  for (long i = 0; i < n; ++i) blockInverse[i * n + i] = 1.0;
  for (long i = 0; i < n; ++i) {
    const COMMONEQUATIONWORK& w = work[firstSimultaneous + i];
    for (int64_t k = 0; k < w.termCount; ++k) {
      const int64_t j = w.termEquation[k] - firstSimultaneous;
      if (w.terms[k].lag != 0 || w.termKind[k] == kTermMovingAverage || j < 0 || j >= n) continue;
      blockInverse[i * n + j] -= w.coefficients[k];
    }
  }
  auto* order = static_cast<long*>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(long)));
  double* scratch = TempDoubles(2 * n);
  bool finite = true;
  for (long i = 0; i < n * n; ++i) finite = finite && !IsMissing(blockInverse[i]);
  if (!finite || ginv(blockInverse, n, order, scratch, nullptr) != 0) error(msg::kSingularModelBlock);
  blockRhs = TempDoubles(n);
}

void FORECAST::LinearBlocks(int mode) {
  mode = AnalysisMode(mode);
  const int64_t first = range.first;
  for (int64_t i = 0; i < count; ++i) {
    COMMONEQUATIONWORK& w = work[i];
    if (w.kind == 1) continue;
    if (w.maxMALag > 0) {
      const int64_t from = first - w.maxMALag;
      if (!w.shocks.Has() || w.shocks.first > from || w.shocks.last < range.last)
        w.shocks = EntryArray::Allocate(from, range.last);
      else
        w.shocks.Zero(from, range.last);
      if (mode != kModelResponses)
        for (int64_t t = from; t < first; ++t) w.shocks[t] = w.residualValues.At(t);
    }
    if (modelKind != 0) continue;
    w.solution = EntryArray::Allocate(first - w.maxLagUsed, range.last);
    if (mode == kModelResponses) continue;
    for (int64_t t = first - w.maxLagUsed; t < first; ++t) w.solution[t] = w.depValues.At(t);
  }
}

void FORECAST::LinearPointers(int mode) {
  mode = AnalysisMode(mode);
  for (int64_t i = 0; i < count; ++i) {
    COMMONEQUATIONWORK& w = work[i];
    if (w.kind == 1) continue;
    for (int64_t k = 0; k < w.termCount; ++k) {
      TermPointer& p = w.termData[k];
      const int64_t lag = w.terms[k].lag;
      const int64_t o = w.termEquation[k];
      p = TermPointer{};
      if (w.termKind[k] == kTermMovingAverage) {
        p = {&w.shocks, lag};
      } else if (modelKind != 0 || o < 0) {
        if (mode == kModelResponses) continue;
        p = w.termKind[k] == kTermConstant ? TermPointer{&ones, 0} : TermPointer{&w.termValues[k], lag};
      } else if (lag == 0 && o >= firstSimultaneous) {
        continue;  // solved with the block
      } else {
        p = mode == kModelStatic ? TermPointer{&w.termValues[k], lag} : TermPointer{&work[o].solution, lag};
      }
    }
  }
}

}  // namespace zota
