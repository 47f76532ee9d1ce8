// Saving the last regression: the record is copied whole, and its per-coefficient arrays
// into permanent blocks that are reused while they are large enough.
#include "reports/regression_info.h"

#include <algorithm>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"

namespace zota {

REGRESSIONINFO REGRESSIONINFO::Saved;
int16_t REGRESSIONINFO::HaveSaved = 0;
void* RegressionMemory[8] = {};
int64_t RegressionSizeBase = 0;

namespace {

void* PermArray(int64_t count, size_t size) {
  void* p = EMemoryManager::AllocPerm(uint64_t(std::max<int64_t>(count, 1)), size);
  if (p == nullptr) error(msg::kNoMemory, double(count) * double(size));
  return p;
}

void FreeRegressionMemory() {
  for (void*& block : RegressionMemory) {
    if (block != nullptr) EMemoryManager::FreePerm(block);
    block = nullptr;
  }
}

}  // namespace

void REGRESSIONINFO::Save() {
  REGRESSIONINFO& saved = Saved;
  REGLABEL* labels = saved.Labels;
  double* cross = saved.CrossProducts;
  double* coefficients = saved.Coefficients;
  double** pointers = saved.DataPointers;
  VARLAG* table = saved.Table;
  double* tstats = saved.TStats;
  double* stderrs = saved.StdErrors;
  long* sample = saved.SavedSample;
  const int64_t capacity = HaveSaved ? saved.Entries : 0;
  saved = *this;
  const int64_t n = NReg + Extra;
  if (n > capacity || labels == nullptr) {
    FreeRegressionMemory();
    const int64_t c = std::max(RegressionSizeBase, n);
    saved.Entries = c;
    RegressionMemory[0] = saved.Labels = static_cast<REGLABEL*>(PermArray(c, sizeof(REGLABEL)));
    RegressionMemory[1] = saved.CrossProducts =
        static_cast<double*>(PermArray(c * (c + 1) / 2, sizeof(double)));
    RegressionMemory[2] = saved.Coefficients = static_cast<double*>(PermArray(c, sizeof(double)));
    RegressionMemory[3] = saved.DataPointers = static_cast<double**>(PermArray(c, sizeof(double*)));
    RegressionMemory[4] = saved.Table = static_cast<VARLAG*>(PermArray(c, sizeof(VARLAG)));
    RegressionMemory[5] = saved.TStats = static_cast<double*>(PermArray(c, sizeof(double)));
    RegressionMemory[6] = saved.StdErrors = static_cast<double*>(PermArray(c, sizeof(double)));
  } else {
    saved.Labels = labels;
    saved.CrossProducts = cross;
    saved.Coefficients = coefficients;
    saved.DataPointers = pointers;
    saved.Table = table;
    saved.TStats = tstats;
    saved.StdErrors = stderrs;
  }
  saved.SavedSample = sample;
  HaveSaved = 1;
  if ((KindFlags & kRegHasArrays) == 0 || n <= 0) return;
  auto copy = [](void* to, const void* from, size_t bytes) {
    if (from != nullptr) std::memcpy(to, from, bytes);
  };
  copy(saved.Labels, Labels, size_t(n) * sizeof(REGLABEL));
  copy(saved.CrossProducts, CrossProducts, size_t(n * (n + 1) / 2) * sizeof(double));
  copy(saved.Coefficients, Coefficients, size_t(n) * sizeof(double));
  copy(saved.DataPointers, DataPointers, size_t(n) * sizeof(double*));
  copy(saved.Table, Table, size_t(n) * sizeof(VARLAG));
  copy(saved.TStats, TStats, size_t(n) * sizeof(double));
  copy(saved.StdErrors, StdErrors, size_t(n) * sizeof(double));
}

void REGRESSIONINFO::ForgetSaved() {
  FreeRegressionMemory();
  if (Saved.SavedSample != nullptr) EMemoryManager::FreePerm(Saved.SavedSample);
  Saved = REGRESSIONINFO();
  HaveSaved = 0;
}

void REGRESSIONINFO::ForgetOnReset() {
  for (void*& block : RegressionMemory) block = nullptr;
  Saved = REGRESSIONINFO();
  HaveSaved = 0;
  RegressionSizeBase = 0;
}

}  // namespace zota
