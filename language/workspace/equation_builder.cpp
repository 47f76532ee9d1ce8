// The equation builder: merging terms and writing them out in insertion or canonical order.
#include "language/workspace/equation_builder.h"

#include <utility>

#include "base/memory.h"
#include "language/workspace/series.h"

namespace zota {

namespace {

bool IsConstant(const SERIES* s) { return s != nullptr && s->number == 0; }

}  // namespace

void EQUATIONEDIT::Start(const EQUATION* equation) {
  terms.clear();
  terms.reserve(20);
  dependent = nullptr;
  if (equation == nullptr) return;
  dependent = equation->dependent;
  variance = equation->variance;
  const double* c = equation->Coefficients();
  for (int64_t i = 0; i < equation->count; ++i) {
    terms.push_back({c != nullptr ? c[i] : missing, equation->regressors[i].series,
                     equation->regressors[i].lag});
  }
}

void EQUATIONEDIT::Add(SERIES* series, int64_t lag, double coefficient) {
  if (series == nullptr) series = SERIES::GetHandle(0);
  for (EQUATIONTERM& t : terms) {
    if (t.series == series && (t.lag == lag || IsConstant(series))) {
      t.coefficient += coefficient;
      return;
    }
  }
  terms.push_back({coefficient, series, lag});
}

void EQUATIONEDIT::AddFromWork() {
  Add(work.series, work.lag, work.coefficient);
  workPending = false;
}

void EQUATIONEDIT::Combine(const EQUATION* e, double weight, int64_t shift) {
  const double* c = e->Coefficients();
  for (int64_t i = 0; i < e->count; ++i) {
    Add(e->regressors[i].series, e->regressors[i].lag + shift,
        weight * (c != nullptr ? c[i] : missing));
  }
  if (weight == 1.0 && shift == 0 && dependent == nullptr) {
    dependent = e->dependent;
    variance = e->variance;
  }
}

void EQUATIONEDIT::Lag(const EQUATION* e, int64_t shift) {
  const double* c = e->Coefficients();
  for (int64_t i = 0; i < e->count; ++i) {
    Add(e->regressors[i].series, e->regressors[i].lag + shift, c != nullptr ? c[i] : missing);
  }
}

EQUATION* EQUATIONEDIT::Dump(EQUATION* target, bool ordered) {
  const auto n = int64_t(terms.size());
  count = n;
  int64_t m = n;
  if (ordered) {
    for (int64_t i = 0; i < n; ++i) {
      const SERIES* prev = i > 0 ? terms[size_t(i - 1)].series : nullptr;
      for (int64_t j = i + 1; j < n; ++j) {
        const EQUATIONTERM& cur = terms[size_t(i)];
        const EQUATIONTERM& cand = terms[size_t(j)];
        if (cand.series == nullptr) continue;
        if (cur.series == cand.series && cur.lag <= cand.lag) continue;
        if (IsConstant(cur.series)) continue;
        const bool draw = cand.series == prev || cur.series == cand.series ||
                          cur.series == nullptr || IsConstant(cand.series) ||
                          cur.series->number == kSeriesMovingAverage;
        if (draw) std::swap(terms[size_t(i)], terms[size_t(j)]);
      }
    }
    m = 0;
    for (const EQUATIONTERM& t : terms) m += t.series != nullptr ? 1 : 0;
  }
  if (target == nullptr) target = EQUATION::Create(kTemporary);
  target->Write(m);
  double* c = target->Coefficients();
  for (int64_t i = 0; i < m; ++i) {
    target->regressors[i] = VARLAG{terms[size_t(i)].series, terms[size_t(i)].lag};
    c[i] = terms[size_t(i)].coefficient;
  }
  target->dependent = dependent;
  target->variance = variance;
  return target;
}

}  // namespace zota
