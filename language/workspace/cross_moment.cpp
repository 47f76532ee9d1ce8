// The kept cross-moment matrix and what LINREG(CMO) reads of it.
#include "language/workspace/cross_moment.h"

#include <cstring>
#include <type_traits>

#include "base/memory.h"
#include "base/messages.h"
#include "language/workspace/range.h"
#include "reports/regressor_labels.h"

namespace zota {

CMOMENTINFO CMoment;

namespace {

void FreeIf(void* p) {
  if (p != nullptr) EMemoryManager::FreePerm(p);
}

long Position(const VARLAG& v) {
  for (int64_t i = 0; i < CMoment.Count; ++i)
    if (CMoment.Table[i].series == v.series && CMoment.Table[i].lag == v.lag) return long(i);
  char label[kRegressorLabelBytes];
  RegressorLabel(v, label);
  error(msg::kNotInCrossMoment, label);
}

}  // namespace

void CMomentRelease() {
  FreeIf(CMoment.Table);
  FreeIf(CMoment.Matrix);
  FreeIf(CMoment.SavedSample);
  if (CMoment.Spread != nullptr) FreeIf(CMoment.Spread + CMoment.Start);
  if (CMoment.Weights != nullptr) FreeIf(CMoment.Weights + CMoment.Start);
  if (CMoment.Shuffle != nullptr) FreeIf(CMoment.Shuffle + CMoment.Start);
  CMomentForget();
}

void CMomentForget() { CMoment = CMOMENTINFO(); }

void CMomentRange(RANGE* range) {
  if (CMoment.Style != kCMomPlain || CMoment.Count == 0 || CMoment.Matrix == nullptr)
    error(msg::kCrossMomentUnusable);
  range->start = CMoment.Start;
  range->end = CMoment.End;
  range->open = 0;
  range->smpl = nullptr;
  if (CMoment.SavedSample != nullptr) range->SMPLExpand(CMoment.SavedSample);
  const int64_t n = CMoment.End + 1;
  auto copy = [&](const auto* from, auto*& to) {
    using T = std::remove_const_t<std::remove_pointer_t<decltype(from)>>;
    if (from == nullptr) return;
    to = static_cast<T*>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(T)));
    for (int64_t t = CMoment.Start; t <= CMoment.End; ++t) to[t] = from[t];
  };
  copy(CMoment.Spread, range->spread);
  copy(CMoment.Weights, range->weights);
  copy(CMoment.Shuffle, range->map);
}

void CMomentCrossProducts(REGRESSIONINFO* r) {
  const long k = long(r->NReg);
  long* at = static_cast<long*>(EMemoryManager::AllocTemp(uint64_t(k > 0 ? k : 1), sizeof(long)));
  for (long i = 0; i < k; ++i) at[i] = Position(r->Table[i]);
  const long y = Position(VARLAG{r->Dependent, 0});
  auto element = [](long i, long j) {
    return CMoment.Matrix[i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i];
  };
  for (long i = 0; i < k; ++i) {
    for (long j = 0; j <= i; ++j) r->CrossProducts[i * (i + 1) / 2 + j] = element(at[i], at[j]);
    r->RightHandSide[i] = element(at[i], y);
  }
}

}  // namespace zota
