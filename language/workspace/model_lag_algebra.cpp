// The lag algebra of a model whose equations explain its own dependent series: lag sums,
// the coefficient matrix at one lag, error-correction loadings, the model in levels, the
// companion matrix and its largest root.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "base/thread.h"
#include "language/types/type_table.h"
#include "language/workspace/equation.h"
#include "language/workspace/equation_builder.h"
#include "language/workspace/matrix.h"
#include "language/workspace/model.h"
#include "language/workspace/series.h"
#include "language/workspace/variable_factory.h"
#include "numerics/linalg/eigen_general.h"
#include "numerics/optimisers/extraction.h"

namespace zota {

namespace {

// The entry whose dependent is the series, or -1.
int64_t DependentIndex(const MODEL& m, const SERIES* s) {
  // A term without a series, such as a constant, matches no entry. Series are compared by address,
  // not by name, and the first matching entry wins.
  if (s == nullptr) return -1;
  for (int64_t f = 0; f < m.n; ++f) {
    const Univariate* object = m.entries[f].object;
    if (object != nullptr && object->dependent != nullptr && object->dependent == s) return f;
  }
  return -1;
}

// Returns the elements of a new zeroed n x n matrix. They are stored by columns, so row l, column
// f is a[f * n + l] throughout this algebra.
double* Square(MATRIX** out, int64_t n) {
  *out = MATRIX::TempOf(kTypeRectangularReal);
  auto* a = static_cast<double*>((*out)->Write(long(n), long(n)));
  if (a != nullptr) std::fill(a, a + n * n, 0.0);
  return a;
}

// Calls visit(l, f, lag, coefficient) for every term of equation l on entry f's dependent
// that takes a coefficient: in an error-correction model the terms at the lag depth are
// placeholders without one.
template <typename Visit>
void ForEachDependentTerm(const MODEL& m, Visit visit) {
  const int64_t depth = m.ect != 0 ? m.LagDepth() : -1;
  for (int64_t l = 0; l < m.n; ++l) {
    const EQUATION* e = m.EquationAt(l);
    if (e == nullptr || e->count <= 0) continue;
    const double* c = e->Coefficients();
    // Counts stored coefficients while h counts regressors; the two part at the first placeholder.
    // With depth 2 and regressors y{1}, y{2}, constant, y{2} is passed over and the constant takes
    // c[1].
    int64_t o = 0;
    for (int64_t h = 0; h < e->count; ++h) {
      const VARLAG& term = e->regressors[h];
      const int64_t f = DependentIndex(m, term.series);
      if (f >= 0 && term.lag == depth) continue;
      // An equation without coefficients yields missing values, so its results do not pass for
      // zeros.
      if (f >= 0) visit(l, f, term.lag, c != nullptr ? c[o] : missing);
      ++o;
    }
  }
}

}  // namespace

// Only terms on the model's own dependents count; longer lags of other series are ignored. The
// result is 0 when there are no such lags. In an error-correction model this is also the lag at
// which the placeholders stand.
int64_t MODEL::LagDepth() const {
  int64_t depth = 0;
  for (int64_t l = 0; l < n; ++l) {
    const EQUATION* e = EquationAt(l);
    if (e == nullptr) continue;
    for (int64_t h = 0; h < e->count; ++h) {
      if (DependentIndex(*this, e->regressors[h].series) >= 0) {
        depth = std::max(depth, e->regressors[h].lag);
      }
    }
  }
  return depth;
}

// The identity minus the sum of the lag coefficients, equations in rows and dependents in columns.
// For y = 0.5 y{1} + 0.2 y{2} the element is 1 - 0.7 = 0.3. A formula entry keeps a zero row.
MATRIX* MODEL::LagSums() const {
  MATRIX* out;
  double* a = Square(&out, n);
  for (int64_t l = 0; l < n; ++l) {
    if (EquationAt(l) != nullptr) a[l * n + l] = 1.0;
  }
  ForEachDependentTerm(*this, [&](int64_t l, int64_t f, int64_t, double c) { a[f * n + l] -= c; });
  return out;
}

MATRIX* MODEL::LagMatrix(int64_t k) const {
  MATRIX* out;
  double* a = Square(&out, n);
  if (k == 0) {
    for (int64_t l = 0; l < n; ++l) {
      if (EquationAt(l) != nullptr) a[l * n + l] = 1.0;
    }
  }
  ForEachDependentTerm(*this, [&](int64_t l, int64_t f, int64_t lag, double c) {
    // Lag 0 terms are moved to the left side beside the identity and so change sign: 0.4 on
    // another dependent's current value becomes -0.4. Other lags keep the sign they have in the
    // equation.
    if (lag == k) a[f * n + l] = k == 0 ? -c : c;
  });
  return out;
}

MATRIX* MODEL::AlphaMatrix() const {
  const int64_t r = ect != 0 ? ectCount : 0;
  MATRIX* out = MATRIX::TempOf(kTypeRectangularReal);
  auto* a = static_cast<double*>(out->Write(long(n), long(r)));
  if (a == nullptr || r == 0) return out;
  std::fill(a, a + n * r, 0.0);
  for (int64_t l = 0; l < n; ++l) {
    const EQUATION* e = EquationAt(l);
    if (e == nullptr || e->Coefficients() == nullptr) continue;
    // The loadings are stored where the n placeholders would begin. With 9 coefficients and n = 3
    // the first loading is at position 6. EntrySize and SubstituteECTs count on the same layout.
    const int64_t first = e->CoefficientCount() - n;
    for (int64_t j = 0; j < r; ++j) {
      if (first + j >= 0 && first + j < e->CoefficientCount()) a[j * n + l] = e->Coefficients()[first + j];
    }
  }
  return out;
}

EQUATION* ECTPullEquation(const EQUATION* equation, SERIES* const* series, int64_t m) {
  equation->UseCheck(true);
  EQUATIONEDIT builder;
  builder.Start(nullptr);
  builder.Combine(equation, 1.0, 0);
  SERIES* y = equation->dependent;
  // For y = 2 x with y among the series, the combination becomes 2 x - y. A dependent outside the
  // list is left out.
  if (y != nullptr && std::find(series, series + m, y) != series + m) builder.Add(y, 0, -1.0);
  auto* result = static_cast<EQUATION*>(Datum(kTypeEquation, EMemoryManager::CurrentLevel()));
  return builder.Dump(result, false);
}

EQUATION** MODEL::ExtractECTs() const {
  const int64_t r = ect != 0 ? ectCount : 0;
  if (r == 0) return nullptr;
  auto** out = static_cast<EQUATION**>(EMemoryManager::AllocTemp(uint64_t(r), sizeof(EQUATION*)));
  auto** deps = static_cast<SERIES**>(EMemoryManager::AllocTemp(uint64_t(std::max<int64_t>(n, 1)), sizeof(SERIES*)));
  // An entry without an object leaves a null in its slot; ECTPullEquation looks only for a
  // dependent that is not null.
  for (int64_t i = 0; i < n; ++i) deps[i] = entries[i].object != nullptr ? entries[i].object->dependent : nullptr;
  for (int64_t k = 0; k < r; ++k) out[k] = ECTPullEquation(ectEquations[k], deps, n);
  return out;
}

int64_t MODEL::GenerateFullList(EQUATIONEDIT& builder, bool deps) const {
  builder.Start(nullptr);
  for (int64_t l = 0; l < n; ++l) {
    const EQUATION* e = EquationAt(l);
    if (e == nullptr) continue;
    // The factor 0.0 brings in the equation's terms without its coefficients, as the aim here is
    // the list of regressors. The error-correction terms below keep their weights and enter one
    // lag back.
    builder.Combine(e, 0.0, 0);
    if (deps) builder.Add(e->dependent, 0, 0.0);
  }
  for (int64_t k = 0; ect != 0 && k < ectCount; ++k) {
    const EQUATION* e = ectEquations[k];
    e->UseCheck(true);
    builder.Combine(e, 1.0, 1);
    if (DependentIndex(*this, e->dependent) >= 0) builder.Add(e->dependent, 1, -1.0);
  }
  return int64_t(builder.terms.size());
}

// Turns equations in differences into levels by adding y{1} to both sides and writing each lagged
// difference as two levels. With depth 2, 0.3 on y{1} stands for 0.3 (y{1} - y{2}), so y{1} takes
// 1 + 0.3 and y{2} takes -0.3 before the error-correction terms.
MODEL* MODEL::SubstituteECTs() {
  if (ect == 0) return this;
  const MEMTYPE level = EMemoryManager::CurrentLevel();
  auto* levels = static_cast<MODEL*>(Datum(kTypeModel, level));
  // The slots start empty, so formula entries stay empty and the equations keep their positions.
  levels->ReplaceEntries(n);
  if (covariance != nullptr) levels->SetVCV(covariance);
  auto** deps = static_cast<SERIES**>(EMemoryManager::AllocTemp(uint64_t(std::max<int64_t>(n, 1)), sizeof(SERIES*)));
  for (int64_t i = 0; i < n; ++i) deps[i] = entries[i].object != nullptr ? entries[i].object->dependent : nullptr;
  const int64_t r = ectCount;
  EQUATION** pulled = ExtractECTs();
  const int64_t depth = LagDepth();
  for (int64_t b = 0; b < n; ++b) {
    const EQUATION* q = EquationAt(b);
    if (q == nullptr) continue;
    const double* c = q->Coefficients();
    // With 9 coefficients, n = 3 and r = 1, stored is 7 and regular is 6: positions 0 to 5 belong
    // to regressors and position 6 to the loading.
    const int64_t stored = q->CoefficientCount() - n + r, regular = stored - r;
    EQUATIONEDIT builder;
    builder.Start(nullptr);
    builder.Add(q->dependent, 1, 1.0);
    for (int64_t h = 0, o = 0; o < stored; ++h) {
      if (o >= regular) {
        const EQUATION* p = pulled[o - regular];
        for (int64_t t = 0; t < p->count; ++t) {
          // A combination enters one period back, hence the extra lag. A loading of 0.1 on 2 x - y
          // adds 0.2 on x{1} and -0.1 on y{1}.
          builder.Add(p->regressors[t].series, p->regressors[t].lag + 1, p->Coefficients()[t] * c[o]);
        }
        ++o;
        continue;
      }
      if (h >= q->count) break;
      const VARLAG& term = q->regressors[h];
      if (DependentIndex(*this, term.series) >= 0) {
        // A term at the full depth is a placeholder without a coefficient, so o must stay where it
        // is or every later coefficient would shift.
        if (term.lag < depth) {
          builder.Add(term.series, term.lag, c[o]);
          builder.Add(term.series, term.lag + 1, -c[o]);
          ++o;
        }
      } else {
        builder.Add(term.series, term.lag, c[o]);
        ++o;
      }
    }
    auto* e = static_cast<EQUATION*>(Datum(kTypeEquation, level));
    builder.Dump(e, true);
    // Adding y{1} to both sides leaves the errors unchanged, so residuals and variance carry over
    // as they are.
    e->SetResiduals(q->residuals);
    e->variance = q->variance;
    e->dependent = q->dependent;
    // Model and equation were created at the same level, so the entry is set directly without the
    // copying rule of Store.
    levels->entries[b] = MODELENTRY{e, nullptr, 0};
  }
  return levels;
}

MATRIX* MODEL::Companion() {
  const MODEL* m = this;
  while (m->ect != 0) m = const_cast<MODEL*>(m)->SubstituteECTs();
  const int64_t count = m->n, depth = m->LagDepth(), k = count * depth;
  MATRIX* out;
  double* a = Square(&out, k);
  // The identity block moves each lag down one period. With 2 equations and depth 2 it sets rows 2
  // and 3, columns 0 and 1. At depth 0 the loop does not run and the matrix is empty.
  for (int64_t i = 0; i < count * (depth - 1); ++i) a[i * k + count + i] = 1.0;
  for (int64_t l = 0; l < count; ++l) {
    const EQUATION* e = m->EquationAt(l);
    if (e == nullptr || e->Coefficients() == nullptr) continue;
    for (int64_t t = 0; t < e->count; ++t) {
      const int64_t h = DependentIndex(*m, e->regressors[t].series);
      const int64_t lag = e->regressors[t].lag;
      if (h < 0 || lag < 1) continue;
      // With the error-correction terms substituted there are no placeholders, so regressor t uses
      // coefficient t. For 2 equations, the second series at lag 2 falls in column 2 * 1 + 1 = 3.
      a[(count * (lag - 1) + h) * k + l] = e->Coefficients()[t];
    }
  }
  return out;
}

double MODEL::LargestRoot() {
  MATRIX* c = Companion();
  const int64_t k = c->rows;
  if (k == 0) return missing;  // no lagged dependent terms: no root to speak of
  const auto kk = uint64_t(k * k);
  // One block holds four k x k matrices and four vectors of length k; for k = 4 that is 64 + 16 =
  // 80 doubles.
  auto* work = static_cast<double*>(EMemoryManager::AllocTemp(4 * kk + 4 * uint64_t(k), sizeof(double)));
  double *hr = work, *hi = hr + kk, *zr = hi + kk, *zi = zr + kk;
  double *ortr = zi + kk, *orti = ortr + k, *wr = orti + k, *wi = wr + k;
  std::memcpy(hr, c->data, sizeof(double) * kk);
  // A missing coefficient makes the root missing, as it would any other result.
  if (!std::all_of(hr, hr + kk, [](double x) { return std::isfinite(x); })) return missing;
  std::fill(hi, hi + kk, 0.0);
  // Corth reduces the copy to Hessenberg form in place and leaves in ortr and orti what comqr2
  // needs, so the two must run in this order on the same arrays.
  Corth(long(k), hr, hi, ortr, orti);
  YieldCheck(1);
  if (comqr2(long(k), ortr, orti, hr, hi, wr, wi, zr, zi) != 0) {
    warn(msg::kRootsNotConverged);
    return missing;
  }
  double largest = 0.0;
  // Squared moduli are compared and one root is taken at the end: 0.6 + 0.3i gives 0.36 + 0.09 =
  // 0.45, a modulus of about 0.67.
  for (int64_t j = 0; j < k; ++j) largest = std::max(largest, wr[j] * wr[j] + wi[j] * wi[j]);
  return std::sqrt(largest);
}

double ECTExtract(long t, long i, double**, void* table) {
  ECTRECORD& r = static_cast<ECTRECORD*>(table)[i];
  if (r.kind == 3) return r.data != nullptr ? static_cast<const double*>(r.data)[t] : 1.0;
  if (r.kind == 1) {
    const auto* x = static_cast<const double*>(r.data);
    // A difference reads entry t - 1 as well, so the data must reach one entry before t.
    return x[t] - x[t - 1];
  }
  // The combination is of the previous entry's values; an entry the sample leaves out keeps
  // the values last read.
  long previous = t - 1;
  // The mask is tested on the entry before remapping; the remapped number serves only to read the
  // data. Since work carries over between calls, the result for a masked entry depends on the
  // order in which entries are visited.
  if (!StdSMPLFunc(previous, r.mask)) {
    if (r.remap != nullptr) previous = StdRemapFunc(previous, r.remap);
    for (int64_t l = 0; l < r.count; ++l) {
      r.work[l] = LinearExtract(previous, long(l), static_cast<double**>(r.data), nullptr);
    }
  }
  double sum = 0.0;
  for (int64_t l = 0; l < r.count; ++l) sum += r.work[l] * r.coefficients[l];
  return sum;
}

}  // namespace zota
