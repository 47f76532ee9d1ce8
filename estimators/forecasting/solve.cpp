// The period-by-period solution of a model over the range: one direct pass per entry for an
// all-linear model (the simultaneous block by its precomputed inverse), Gauss-Seidel passes
// with optional damping for a model with formulas; then cumulation and the result copy.
#include <algorithm>
#include <cmath>

#include "base/memory.h"
#include "base/messages.h"
#include "base/message_numbers.h"
#include "estimators/forecasting/forecast_engine.h"

namespace zota {

namespace {

constexpr double kOverflow = 1e100;

// The equation's value at t from its resolved terms: missing as soon as a term is.
inline double LinearValue(const COMMONEQUATIONWORK& w, int64_t t) {
  double value = 0;
  for (int64_t k = 0; k < w.termCount; ++k) {
    const TermPointer& p = w.termData[k];
    if (p.source == nullptr) continue;
    const double x = p.source->At(t - p.lag);
    if (IsMissing(x)) return missing;
    value += x * w.coefficients[k];
  }
  return value;
}

inline double WithShock(const COMMONEQUATIONWORK& w, double value, int64_t t) {
  if (w.shocks.Has() && !IsMissing(value)) value += w.shocks.At(t);
  return value;
}

void StoreLinear(FORECAST& f, COMMONEQUATIONWORK& w, int64_t t, double value) {
  w.solution[t] = value;
  if (f.isStatic && w.shocks.Has()) w.shocks[t] = w.depValues.At(t) - value;
}

// A term resolved for the direct pass: its value at t is values[t - offset] when that index
// lies below length, else missing (series storage ends where it ends).
struct HotTerm {
  const double* values;
  int64_t offset;
  uint64_t length;
  double coefficient;
};

struct HotEquation {
  const HotTerm* terms;
  int64_t count;
};

// The terms of every equation with their sources' spans read once per solution, so that
// the per-entry sums are plain multiply-adds with one unsigned bounds test.
HotEquation* ResolveTerms(const FORECAST& f) {
  int64_t total = 0;
  for (int64_t j = 0; j < f.count; ++j) total += f.work[j].termCount;
  auto* equations = static_cast<HotEquation*>(EMemoryManager::AllocTemp(uint64_t(std::max<int64_t>(f.count, 1)), sizeof(HotEquation)));
  auto* terms = static_cast<HotTerm*>(EMemoryManager::AllocTemp(uint64_t(std::max<int64_t>(total, 1)), sizeof(HotTerm)));
  for (int64_t j = 0; j < f.count; ++j) {
    const COMMONEQUATIONWORK& w = f.work[j];
    equations[j] = {terms, 0};
    for (int64_t k = 0; k < w.termCount; ++k) {
      const TermPointer& p = w.termData[k];
      if (p.source == nullptr) continue;
      const EntryArray& a = *p.source;
      const uint64_t length = a.values != nullptr && a.last >= a.first ? uint64_t(a.last - a.first + 1) : 0;
      terms[equations[j].count++] = {a.values, a.first + p.lag, length, w.coefficients[k]};
    }
    terms += equations[j].count;
  }
  return equations;
}

// Missing and infinite values propagate through the sum, so the one test is at its end.
inline double HotTermValue(const HotTerm& h, int64_t t) {
  const uint64_t i = uint64_t(t - h.offset);
  return (i < h.length ? h.values[i] : missing) * h.coefficient;
}

// Four partial sums keep the multiply-adds from waiting on one another.
inline double HotValue(const HotEquation& e, int64_t t) {
  double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  int64_t k = 0;
  for (; k + 4 <= e.count; k += 4) {
    s0 += HotTermValue(e.terms[k], t);
    s1 += HotTermValue(e.terms[k + 1], t);
    s2 += HotTermValue(e.terms[k + 2], t);
    s3 += HotTermValue(e.terms[k + 3], t);
  }
  for (; k < e.count; ++k) s0 += HotTermValue(e.terms[k], t);
  const double value = (s0 + s1) + (s2 + s3);
  return IsMissing(value) ? missing : value;
}

void SolveLinear(FORECAST& f) {
  const int64_t n = f.simultaneousCount;
  const HotEquation* hot = ResolveTerms(f);
  for (int64_t t = f.range.first; t <= f.range.last; ++t) {
    for (int64_t j = 0; j < f.count; ++j) {
      COMMONEQUATIONWORK& w = f.work[j];
      const double value = WithShock(w, HotValue(hot[j], t), t);
      if (j < f.firstSimultaneous) StoreLinear(f, w, t, value);
      else f.blockRhs[j - f.firstSimultaneous] = value;
    }
    for (int64_t i = 0; i < n; ++i) {
      double value = 0;
      for (int64_t k = 0; k < n && !IsMissing(value); ++k) {
        const double a = f.blockInverse[i * n + k];
        if (a == 0) continue;
        value = IsMissing(f.blockRhs[k]) ? missing : value + a * f.blockRhs[k];
      }
      StoreLinear(f, f.work[f.firstSimultaneous + i], t, value);
    }
  }
}

// Puts the data back into the dependent variables over first..through.
void RestoreSaved(FORECAST& f, int64_t through) {
  for (int64_t j = 0; j < f.count; ++j) {
    COMMONEQUATIONWORK& w = f.work[j];
    for (int64_t t = f.range.first; t <= through; ++t) w.depValues[t] = w.saved[t];
  }
}

// One Gauss-Seidel pass at entry t; false when a value overflowed.
bool Pass(FORECAST& f, int64_t t, long pass, double* measure) {
  double m = 0;
  for (int64_t j = 0; j < f.count; ++j) {
    COMMONEQUATIONWORK& w = f.work[j];
    const double old = w.depValues[t];
    double value = w.kind == 1 ? f.hooks.evaluate(f.hooks.context, j, t) : LinearValue(w, t);
    if (!IsMissing(value) && std::fabs(value) > kOverflow) return false;
    if (IsMissing(value)) {
      value = missing;
      if (!w.naWarned) {
        char date[32] = "";
        if (f.hooks.entryText != nullptr) f.hooks.entryText(t, date, sizeof date);
        warn(msg::kMissingValueInPass, w.label, date, pass);
        w.naWarned = TRUE;
      }
    }
    value = WithShock(w, value, t);
    if (!IsMissing(value) && !IsMissing(old)) {
      const double d = std::fabs(value - old) / std::max(std::fabs(value) + std::fabs(old), 1e-8);
      m = std::max(m, d);
      if (f.damped) value = old + f.damping * (value - old);
    }
    w.depValues[t] = value;
  }
  *measure = m;
  return true;
}

void SolveGeneral(FORECAST& f) {
  f.measured = TRUE;
  double overall = 0;
  for (int64_t t = f.range.first; t <= f.range.last; ++t) {
    for (int64_t j = 0; j < f.count; ++j) {
      COMMONEQUATIONWORK& w = f.work[j];
      w.saved[t] = w.depValues[t];
      w.depValues[t] = w.solution[t];
    }
    double m = 0;
    for (long pass = 1; pass <= std::max<int64_t>(f.iterations, 1); ++pass) {
      if (!Pass(f, t, pass, &m)) {
        // Entries before t keep their solutions; the rest were never solved.
        RestoreSaved(f, t);
        for (int64_t j = 0; j < f.count; ++j)
          for (int64_t u = t; u <= f.range.last; ++u) f.work[j].solution[u] = missing;
        warn(msg::kSolutionDiverged);
        f.convergenceMeasure = missing;
        f.converged = FALSE;
        return;
      }
      if (m < f.cvcrit) break;
    }
    overall = std::max(overall, m);
    for (int64_t j = 0; j < f.count; ++j) {
      COMMONEQUATIONWORK& w = f.work[j];
      const double solved = w.depValues[t];
      w.solution[t] = solved;
      if (f.isStatic) {
        if (w.shocks.Has()) w.shocks[t] = w.saved[t] - solved;
        w.depValues[t] = w.saved[t];
      }
      if (t < f.range.last) w.solution[t + 1] = solved;
    }
  }
  RestoreSaved(f, f.range.last);
  f.convergenceMeasure = overall;
  // A measure equal to the criterion is not convergence, and says so.
  f.converged = overall < f.cvcrit ? TRUE : FALSE;
  if (!f.converged) warn(msg::kSolutionNotConverged, f.iterations);
}

}  // namespace

void FORECAST::Solve() {
  if (range.last < range.first) return;
  if (modelKind == 0) SolveLinear(*this);
  else SolveGeneral(*this);
  Cumulate();
}

void FORECAST::Cumulate() {
  for (const long i : accumulate) {
    EntryArray& s = work[i].solution;
    double sum = 0;
    for (int64_t t = range.first; t <= range.last; ++t) s[t] = sum += s[t];
  }
}

void FORECAST::CopyResults() {
  const int64_t from = range.first + skip, to = range.first + steps - 1;
  for (int64_t i = 0; i < count; ++i) {
    COMMONEQUATIONWORK& w = work[i];
    for (int64_t t = from; t <= to; ++t) {
      if (w.output.Has()) w.output[t] = w.solution[t];
      if (w.output2.Has()) {
        const double actual = w.depValues.At(t), solved = w.solution[t];
        w.output2[t] = IsMissing(actual) || IsMissing(solved) ? missing : actual - solved;
      }
    }
  }
}

}  // namespace zota
