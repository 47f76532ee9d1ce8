// The kept cross-moment matrix and what LINREG(CMO) reads of it. A reader checks that %CMOM
// still shows the kept block with its dimensions: a program that redimensioned or replaced
// it has detached it, and the kept moments no longer describe what %CMOM holds.
#include "language/workspace/cross_moment.h"

#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "language/workspace/matrix.h"
#include "language/workspace/range.h"
#include "language/workspace/symbol_table.h"
#include "reports/regressor_labels.h"

namespace zota {

namespace {

void FreeIf(void* p) {
  if (p != nullptr) EMemoryManager::FreePerm(p);
}

// Returns the zero-based row of the first table entry whose series and lag both match, so the same
// series at lags 0 and 1 counts as two variables. No match raises the error with the label of the
// variable sought.
long Position(const VARLAG& v) {
  for (int64_t i = 0; i < CMoment.Count; ++i)
    if (CMoment.Table[i].series == v.series && CMoment.Table[i].lag == v.lag) return long(i);
  char label[kRegressorLabelBytes];
  RegressorLabel(v, label);
  error(msg::kNotInCrossMoment, label);
}

// The test is by address: a %CMOM given fresh storage fails even when its dimensions and values
// equal the kept ones.
bool StillShown() {
  HASHENTRY* e = hashGlobal != nullptr ? hashGlobal->Find("%CMOM") : nullptr;
  auto* m = e != nullptr ? static_cast<MATRIX*>(e->value) : nullptr;
  return m != nullptr && m->data == CMoment.Matrix && m->rows == CMoment.Count;
}

}  // namespace

// Spread, Weights and Shuffle are held shifted back by Start so that entry t sits at index t;
// adding Start gives back the address to free. This must therefore run before the record, and
// Start with it, is reset. SavedSample is not shifted.
void CMomentReleaseSample() {
  FreeIf(CMoment.SavedSample);
  if (CMoment.Spread != nullptr) FreeIf(CMoment.Spread + CMoment.Start);
  if (CMoment.Weights != nullptr) FreeIf(CMoment.Weights + CMoment.Start);
  if (CMoment.Shuffle != nullptr) FreeIf(CMoment.Shuffle + CMoment.Start);
  CMoment.SavedSample = nullptr;
  CMoment.Spread = CMoment.Weights = nullptr;
  CMoment.Shuffle = nullptr;
}

void CMomentRelease() {
  CMomentReleaseSample();
  FreeIf(CMoment.Table);
  FreeIf(CMoment.Matrix);
  FreeIf(CMoment.Means);
  FreeIf(CMoment.Scales);
  CMomentForget();
}

void CMomentForget() { CMoment = CMOMENTINFO(); }

void CMomentRange(RANGE* range, bool anyStyle) {
  const bool styleFits =
      anyStyle ? (CMoment.Style & kCMomUnusable) == 0 : CMoment.Style == kCMomPlain;
  if (!styleFits || CMoment.Count == 0 || CMoment.Matrix == nullptr || !StillShown())
    error(msg::kCrossMomentUnusable);
  range->start = CMoment.Start;
  range->end = CMoment.End;
  range->open = 0;
  range->smpl = nullptr;
  range->spread = range->weights = nullptr;
  range->map = nullptr;
  if (CMoment.SavedSample != nullptr) range->SMPLExpand(CMoment.SavedSample);
  // The copies are indexed by entry number from 0: with Start 5 and End 104, 105 elements are
  // allocated and the loops fill 5 to 104.
  const uint64_t n = uint64_t(CMoment.End + 1);
  if (CMoment.Spread != nullptr) {
    range->spread = static_cast<double*>(EMemoryManager::AllocTemp(n, sizeof(double)));
    for (int64_t t = CMoment.Start; t <= CMoment.End; ++t) range->spread[t] = CMoment.Spread[t];
  }
  if (CMoment.Weights != nullptr) {
    range->weights = static_cast<double*>(EMemoryManager::AllocTemp(n, sizeof(double)));
    for (int64_t t = CMoment.Start; t <= CMoment.End; ++t) range->weights[t] = CMoment.Weights[t];
  }
  if (CMoment.Shuffle != nullptr) {
    range->map = static_cast<int64_t*>(EMemoryManager::AllocTemp(n, sizeof(int64_t)));
    for (int64_t t = CMoment.Start; t <= CMoment.End; ++t) range->map[t] = CMoment.Shuffle[t];
  }
}

void CMomentCrossProducts(REGRESSIONINFO* r) {
  const long k = long(r->NReg);
  long* at = static_cast<long*>(EMemoryManager::AllocTemp(uint64_t(k > 0 ? k : 1), sizeof(long)));
  // All positions are found before anything is stored, so a variable not in the table leaves the
  // record's arrays untouched.
  for (long i = 0; i < k; ++i) at[i] = Position(r->Table[i]);
  const long y = Position(VARLAG{r->Dependent, 0});
  // The matrix is a lower triangle packed by rows. Positions need not ascend, so the larger index
  // is taken as the row: (1,3) and (3,1) both read 3*4/2 + 1 = 7.
  auto element = [](long i, long j) {
    return CMoment.Matrix[i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i];
  };
  for (long i = 0; i < k; ++i) {
    for (long j = 0; j <= i; ++j) r->CrossProducts[i * (i + 1) / 2 + j] = element(at[i], at[j]);
    r->RightHandSide[i] = element(at[i], y);
  }
}

}  // namespace zota
