// Saving the last regression: the record is copied whole, and its per-coefficient arrays
// into permanent blocks that are reused while they are large enough. Copies a program keeps
// (%REGSAVE) sit in a registry and are named by handle, so a stored vector never carries an
// address that a later load would trust.
#include "reports/regression_info.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/memory.h"
#include "base/messages.h"

namespace zota {

namespace {

// The record used until the interpreter installs its own, and in programs without one.
SAVEDREGRESSION ownSaved;
SAVEDREGRESSION& OwnSaved() { return ownSaved; }
using SavedAccessor = SAVEDREGRESSION& (*)();
constinit SavedAccessor currentSaved = OwnSaved;

}  // namespace

void InstallSavedRegression(SAVEDREGRESSION& (*current)()) {
  currentSaved = current != nullptr ? current : OwnSaved;
}

REGRESSIONINFO& REGRESSIONINFO::Saved() { return currentSaved().record; }
int16_t& REGRESSIONINFO::HaveSaved() { return currentSaved().have; }
void SetRegressionSizeBase(int64_t entries) { currentSaved().sizeBase = entries; }

namespace {

// The most entries whose packed cross products, in bytes, an int64_t still counts.
constexpr int64_t kLargestPackedEntries = 1 << 30;

void* PermArray(int64_t count, size_t size) {
  const uint64_t n = uint64_t(std::max<int64_t>(count, 1));
  void* p = EMemoryManager::AllocPerm(n, size);
  if (p == nullptr) error(msg::kNoMemory, double(count) * double(size));
  // Blocks may be handed out before anything is copied into them: never expose old bytes.
  std::memset(p, 0, n * size);
  return p;
}

void* TempArray(int64_t count, size_t size) {
  const uint64_t n = uint64_t(std::max<int64_t>(count, 1));
  void* p = EMemoryManager::AllocTemp(n, size);
  if (p == nullptr) error(msg::kNoMemory, double(count) * double(size));
  // An estimator that fills only some blocks (an ARIMA model has no regressor table) must
  // not save old bytes that a reader of the last regression would follow.
  std::memset(p, 0, n * size);
  return p;
}

void FreeRegressionMemory() {
  for (void*& block : currentSaved().memory) {
    if (block != nullptr) EMemoryManager::FreePerm(block);
    block = nullptr;
  }
}

void FreeExpanded(REGRESSIONINFO& r) {
  if (r.ExpandedTable != nullptr) EMemoryManager::FreePerm(r.ExpandedTable);
  if (r.ExpandedCoefficients != nullptr) EMemoryManager::FreePerm(r.ExpandedCoefficients);
  r.ExpandedTable = nullptr;
  r.ExpandedCoefficients = nullptr;
  r.ExpandedCount = 0;
}

// The per-coefficient arrays of n entries, copied from one record to another.
void CopyArrays(REGRESSIONINFO& to, const REGRESSIONINFO& from, int64_t n) {
  if (n <= 0) return;
  auto copy = [](void* dst, const void* src, size_t bytes) {
    if (src != nullptr && dst != nullptr) std::memcpy(dst, src, bytes);
  };
  copy(to.Labels, from.Labels, size_t(n) * sizeof(REGLABEL));
  copy(to.CrossProducts, from.CrossProducts, size_t(n * (n + 1) / 2) * sizeof(double));
  copy(to.Coefficients, from.Coefficients, size_t(n) * sizeof(double));
  copy(to.DataPointers, from.DataPointers, size_t(n) * sizeof(double*));
  copy(to.Table, from.Table, size_t(n) * sizeof(VARLAG));
  copy(to.TStats, from.TStats, size_t(n) * sizeof(double));
  copy(to.StdErrors, from.StdErrors, size_t(n) * sizeof(double));
}

int64_t NextCheck() {
  // splitmix64: distinct, unpredictable-looking words from a counter.
  uint64_t z = (currentSaved().keptSerial += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return int64_t((z ^ (z >> 31)) >> 1) | 1;
}

void FreeCopy(REGRESSIONINFO* c) {
  void* arrays[] = {c->Labels,   c->CrossProducts, c->Coefficients,         c->DataPointers,
                    c->Table,    c->TStats,        c->StdErrors,            c->ExpandedTable,
                    c->ExpandedCoefficients,       c->SavedSample};
  for (void* a : arrays)
    if (a != nullptr) EMemoryManager::FreePerm(a);
  if (c->Residuals != nullptr) EMemoryManager::FreePerm(c->Residuals + c->Range.start);
  EMemoryManager::FreePerm(c);
}

}  // namespace

void REGRESSIONINFO::SetupBlocks(int64_t extra) {
  Extra = extra;
  Entries = NReg + extra;
  const int64_t n = Entries;
  Labels = static_cast<REGLABEL*>(TempArray(n, sizeof(REGLABEL)));
  CrossProducts = static_cast<double*>(TempArray(n * (n + 1) / 2, sizeof(double)));
  Coefficients = static_cast<double*>(TempArray(n, sizeof(double)));
  StdErrors = static_cast<double*>(TempArray(n, sizeof(double)));
  TStats = static_cast<double*>(TempArray(n, sizeof(double)));
  DataPointers = static_cast<double**>(TempArray(n, sizeof(double*)));
  Table = static_cast<VARLAG*>(TempArray(n, sizeof(VARLAG)));
  RightHandSide = static_cast<double*>(TempArray(n, sizeof(double)));
  RowBuffer = static_cast<double*>(TempArray(n, sizeof(double)));
  LeastSquares = 0;
  CovarianceNote = 0;
  FHasConstant = 1;
  FUncentred = 0;
  ExpandedCount = 0;
  ExpandedTable = nullptr;
  ExpandedCoefficients = nullptr;
  ParameterPointers = nullptr;
}

void REGRESSIONINFO::PermBlocks() {
  Entries = NReg + Extra;
  const int64_t n = Entries;
  Labels = static_cast<REGLABEL*>(PermArray(n, sizeof(REGLABEL)));
  CrossProducts = static_cast<double*>(PermArray(n * (n + 1) / 2, sizeof(double)));
  Coefficients = static_cast<double*>(PermArray(n, sizeof(double)));
  DataPointers = static_cast<double**>(PermArray(n, sizeof(double*)));
  Table = static_cast<VARLAG*>(PermArray(n, sizeof(VARLAG)));
  TStats = static_cast<double*>(PermArray(n, sizeof(double)));
  StdErrors = static_cast<double*>(PermArray(n, sizeof(double)));
  Residuals = nullptr;
  if (Range.end >= Range.start && Range.start > -32766) {
    auto* r = static_cast<double*>(PermArray(Range.end - Range.start + 1, sizeof(double)));
    for (int64_t i = 0; i <= Range.end - Range.start; ++i) r[i] = missing;
    Residuals = r - Range.start;  // entry-addressed
  }
}

void REGRESSIONINFO::Save() {
  // Blocks a size ALLOCATE asked for would need that no memory could hold (their packed
  // cross products not even countable) are refused before the saved copy is touched.
  const int64_t n = NReg + Extra;
  if (std::max(currentSaved().sizeBase, n) > kLargestPackedEntries)
    error(msg::kNoMemory, double(currentSaved().sizeBase) * double(currentSaved().sizeBase) * 4.0);
  REGRESSIONINFO& saved = Saved();
  // The blocks are taken from their list, not from the record, which a save that failed
  // half way may have left pointing elsewhere.
  void** memory = currentSaved().memory;
  auto* labels = static_cast<REGLABEL*>(memory[0]);
  auto* cross = static_cast<double*>(memory[1]);
  auto* coefficients = static_cast<double*>(memory[2]);
  auto* pointers = static_cast<double**>(memory[3]);
  auto* table = static_cast<VARLAG*>(memory[4]);
  auto* tstats = static_cast<double*>(memory[5]);
  auto* stderrs = static_cast<double*>(memory[6]);
  long* sample = saved.SavedSample;
  const int64_t capacity = HaveSaved() ? saved.Entries : 0;
  // The previous expanded form is not carried over; the record's own, if any, is copied.
  FreeExpanded(saved);
  saved = *this;
  saved.ExpandedTable = nullptr;
  saved.ExpandedCoefficients = nullptr;
  saved.ExpandedCount = 0;
  saved.SavedSample = sample;
  if (n > capacity || labels == nullptr) {
    // No last regression while its blocks are remade: a failed allocation leaves none
    // rather than a record that points at the instruction's temporary storage.
    HaveSaved() = 0;
    FreeRegressionMemory();
    const int64_t c = std::max(currentSaved().sizeBase, n);
    saved.Entries = c;
    memory[0] = saved.Labels = static_cast<REGLABEL*>(PermArray(c, sizeof(REGLABEL)));
    memory[1] = saved.CrossProducts = static_cast<double*>(PermArray(c * (c + 1) / 2, sizeof(double)));
    memory[2] = saved.Coefficients = static_cast<double*>(PermArray(c, sizeof(double)));
    memory[3] = saved.DataPointers = static_cast<double**>(PermArray(c, sizeof(double*)));
    memory[4] = saved.Table = static_cast<VARLAG*>(PermArray(c, sizeof(VARLAG)));
    memory[5] = saved.TStats = static_cast<double*>(PermArray(c, sizeof(double)));
    memory[6] = saved.StdErrors = static_cast<double*>(PermArray(c, sizeof(double)));
  } else {
    // The kept blocks' size, not the new record's: a record may say it has more entries
    // than it fills, and the next save must not take that for the blocks' capacity.
    saved.Entries = capacity;
    saved.Labels = labels;
    saved.CrossProducts = cross;
    saved.Coefficients = coefficients;
    saved.DataPointers = pointers;
    saved.Table = table;
    saved.TStats = tstats;
    saved.StdErrors = stderrs;
  }
  // These point into the saving instruction's temporary storage, gone when it ends: the
  // mask survives as SavedSample, the residuals as %RESIDS.
  saved.Residuals = nullptr;
  saved.RowBuffer = nullptr;
  saved.RightHandSide = nullptr;
  saved.Extractor = EXTRACTFUNC();
  saved.Range.smpl = nullptr;
  saved.Range.spread = nullptr;
  saved.Range.weights = nullptr;
  saved.Range.map = nullptr;
  saved.ParameterPointers = nullptr;
  HaveSaved() = 1;
  if (ExpandedCount > 0 && ExpandedTable != nullptr)
    SaveExpanded(ExpandedCount, ExpandedTable, ExpandedCoefficients);
  if ((KindFlags & kRegHasArrays) == 0 || n <= 0) return;
  CopyArrays(saved, *this, n);
  saved.Extractor.count = long(n);
  saved.Extractor.data = saved.DataPointers;
  saved.Extractor.extractFunc = LinearExtract;
}

void REGRESSIONINFO::Reload() {
  const REGRESSIONINFO& s = Saved();
  *this = s;
  SetupBlocks(0);
  CopyArrays(*this, s, NReg);
  if (s.ExpandedCount > 0 && s.ExpandedTable != nullptr) {
    ExpandedCount = s.ExpandedCount;
    ExpandedTable = static_cast<VARLAG*>(TempArray(ExpandedCount, sizeof(VARLAG)));
    ExpandedCoefficients = static_cast<double*>(TempArray(ExpandedCount, sizeof(double)));
    std::memcpy(ExpandedTable, s.ExpandedTable, size_t(ExpandedCount) * sizeof(VARLAG));
    std::memcpy(ExpandedCoefficients, s.ExpandedCoefficients,
                size_t(ExpandedCount) * sizeof(double));
  }
  Residuals = nullptr;
  Range.smpl = nullptr;
  if (s.SavedSample != nullptr && Range.end >= Range.start) Range.SMPLExpand(s.SavedSample);
  Extractor = LinearExtractorOver(Range);  // the saved range keeps no SHUFFLE map
  Extractor.count = long(NReg);
  Extractor.data = DataPointers;
}

void REGRESSIONINFO::SaveExpanded(int64_t count, const VARLAG* table, const double* coefficients) {
  REGRESSIONINFO& s = Saved();
  FreeExpanded(s);
  if (count <= 0) return;
  s.ExpandedTable = static_cast<VARLAG*>(PermArray(count, sizeof(VARLAG)));
  s.ExpandedCoefficients = static_cast<double*>(PermArray(count, sizeof(double)));
  std::memcpy(s.ExpandedTable, table, size_t(count) * sizeof(VARLAG));
  if (coefficients != nullptr)
    std::memcpy(s.ExpandedCoefficients, coefficients, size_t(count) * sizeof(double));
  s.ExpandedCount = count;
}

int64_t REGRESSIONINFO::PermSave(const double* residuals) {
  if (!HaveSaved()) return 0;
  const REGRESSIONINFO& s = Saved();
  auto* copy = static_cast<REGRESSIONINFO*>(PermArray(1, sizeof(REGRESSIONINFO)));
  *copy = s;
  copy->SavedSample = nullptr;
  copy->PermBlocks();
  CopyArrays(*copy, s, copy->Entries);
  copy->ExpandedTable = nullptr;
  copy->ExpandedCoefficients = nullptr;
  copy->ExpandedCount = 0;
  if (s.ExpandedCount > 0 && s.ExpandedTable != nullptr) {
    copy->ExpandedTable = static_cast<VARLAG*>(PermArray(s.ExpandedCount, sizeof(VARLAG)));
    copy->ExpandedCoefficients = static_cast<double*>(PermArray(s.ExpandedCount, sizeof(double)));
    std::memcpy(copy->ExpandedTable, s.ExpandedTable, size_t(s.ExpandedCount) * sizeof(VARLAG));
    std::memcpy(copy->ExpandedCoefficients, s.ExpandedCoefficients,
                size_t(s.ExpandedCount) * sizeof(double));
    copy->ExpandedCount = s.ExpandedCount;
  }
  if (s.SavedSample != nullptr) {
    long n = 0;
    while (s.SavedSample[n] != 0) ++n;
    copy->SavedSample = static_cast<long*>(PermArray(n + 1, sizeof(long)));
    std::memcpy(copy->SavedSample, s.SavedSample, size_t(n + 1) * sizeof(long));
  }
  if (copy->Residuals != nullptr && residuals != nullptr) {
    for (int64_t t = copy->Range.start; t <= copy->Range.end; ++t) copy->Residuals[t] = residuals[t];
  } else if (copy->Residuals != nullptr) {
    EMemoryManager::FreePerm(copy->Residuals + copy->Range.start);
    copy->Residuals = nullptr;
  }
  std::vector<KEPTREGRESSION>& kept = currentSaved().kept;
  kept.push_back({copy, NextCheck()});
  return int64_t(kept.size());
}

REGRESSIONINFO* REGRESSIONINFO::PermCopy(int64_t handle) {
  const std::vector<KEPTREGRESSION>& kept = currentSaved().kept;
  if (handle < 1 || handle > int64_t(kept.size())) return nullptr;
  return kept[size_t(handle - 1)].copy;
}

int64_t REGRESSIONINFO::HandleCheck(int64_t handle) {
  const std::vector<KEPTREGRESSION>& kept = currentSaved().kept;
  if (handle < 1 || handle > int64_t(kept.size())) return 0;
  return kept[size_t(handle - 1)].check;
}

void REGRESSIONINFO::PermReload(REGRESSIONINFO* copy) {
  // Save reuses or grows the saved copy's own blocks, so %BETA and %XX (views of them) are
  // re-pointed by the caller after this; the copy's arrays stay the copy's.
  long* sample = Saved().SavedSample;
  Saved().SavedSample = nullptr;
  if (sample != nullptr) EMemoryManager::FreePerm(sample);
  copy->Save();
  if (copy->SavedSample != nullptr) {
    long n = 0;
    while (copy->SavedSample[n] != 0) ++n;
    Saved().SavedSample = static_cast<long*>(PermArray(n + 1, sizeof(long)));
    std::memcpy(Saved().SavedSample, copy->SavedSample, size_t(n + 1) * sizeof(long));
  }
}

void REGRESSIONINFO::ForgetSaved() {
  FreeRegressionMemory();
  FreeExpanded(Saved());
  if (Saved().SavedSample != nullptr) EMemoryManager::FreePerm(Saved().SavedSample);
  for (KEPTREGRESSION& k : currentSaved().kept) FreeCopy(k.copy);
  currentSaved().kept.clear();
  Saved() = REGRESSIONINFO();
  HaveSaved() = 0;
}

void REGRESSIONINFO::ForgetOnReset() {
  SAVEDREGRESSION& s = currentSaved();
  for (void*& block : s.memory) block = nullptr;
  s.kept.clear();
  s.record = REGRESSIONINFO();
  s.have = 0;
  s.sizeBase = 0;
}

}  // namespace zota
