// CMOMENT: the cross-moment matrix of a variable list over a sample, kept (with the list and
// the sample) for least squares from moments, or written to a matrix, or crossed with a
// second list. The kept record is marked unusable before anything is changed, so a refused
// or partial run never leaves moments that disagree with their table or sample.
#include "instructions/regression/cmoment_instruction.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "base/memory.h"
#include "base/messages.h"
#include "estimators/work_arrays.h"
#include "instructions/regression/regressor_list.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/cross_moment.h"
#include "language/workspace/equation.h"
#include "language/workspace/instrument_list.h"
#include "language/workspace/matrix.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "numerics/optimisers/cross_products.h"
#include "reports/covariance_report.h"
#include "reports/regressor_labels.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

// A list names series only: an empty slot is refused rather than read as the constant.
double* LaggedData(const VARLAG& v) {
  if (v.series == nullptr) error(msg::kSeriesDoesNotExist);
  return LaggedData(v.series, v.lag);
}

template <typename T>
T* PermCopy(const T* from, int64_t start, int64_t end) {
  auto* block = static_cast<T*>(EMemoryManager::AllocPerm(uint64_t(end - start + 1), sizeof(T)));
  if (block == nullptr) error(msg::kNoMemory, double(end - start + 1) * double(sizeof(T)));
  for (int64_t t = start; t <= end; ++t) block[t - start] = from[t];
  return block - start;
}

// Grows the kept blocks to hold n variables; a smaller list reuses them.
void KeepBlocks(int64_t n) {
  if (CMoment.CurrentSize >= n && CMoment.Matrix != nullptr) return;
  CMomentRelease();
  auto alloc = [](int64_t count, size_t size) {
    void* p = EMemoryManager::AllocPerm(uint64_t(count > 0 ? count : 1), size);
    if (p == nullptr) error(msg::kNoMemory, double(count) * double(size));
    std::memset(p, 0, size_t(count > 0 ? count : 1) * size);
    return p;
  };
  CMoment.Matrix = static_cast<double*>(alloc(PackedSize(long(n)), sizeof(double)));
  CMoment.Table = static_cast<VARLAG*>(alloc(n, sizeof(VARLAG)));
  CMoment.Means = static_cast<double*>(alloc(n, sizeof(double)));
  CMoment.Scales = static_cast<double*>(alloc(n, sizeof(double)));
  CMoment.CurrentSize = n;
}

// SHUFFLE: the entry each entry of the range reads. Every mapped entry must be one whose
// data the variables have.
int64_t* ShuffleMap(RANGE& range, const std::vector<VARLAG>& list) {
  auto* s = OptionObject<SERIES>(kCmomentOptShu);
  if (s == nullptr) error(msg::kSeriesDoesNotExist);
  SERIES::ExtendRange(s, range, "Using");
  auto* map = static_cast<int64_t*>(EMemoryManager::AllocTemp(uint64_t(range.end + 1), sizeof(int64_t)));
  const auto* d = reinterpret_cast<const int64_t*>(s->Data());
  for (int64_t t = range.start; t <= range.end; ++t) {
    const int64_t v = d[t];
    bool ok = v >= range.start && v <= range.end;
    for (const VARLAG& x : list)
      ok = ok && (x.series->computed ||
                  (v - x.lag >= x.series->storageStart && v - x.lag <= x.series->storageEnd));
    if (!ok) ArgumentOutOfRange("SHUFFLE entry", double(v), "an entry with data");
    map[t] = v;
  }
  return map;
}

// The sample: where every variable of both lists has data, under SMPL, SPREAD, WEIGHT and
// SHUFFLE.
RANGE MomentSample(const std::vector<VARLAG>& list, const std::vector<VARLAG>& zlist) {
  const ParamEntries entries = ParamRange(1);
  RANGE range(entries.start, entries.end);
  range.open = (range.start == kEntryNotGiven || range.end == kEntryNotGiven) ? 1 : 0;
  RefineRangeOver(range, list, false);
  RefineRangeOver(range, zlist, false);
  range.Validate();
  range.SMPLSetFromFRML(OptionObject<int64_t>(kCmomentOptSmp));
  RefineRangeOver(range, list, true);
  RefineRangeOver(range, zlist, true);
  if (OptionGiven(kCmomentOptSpr))
    range.spread = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kCmomentOptSpr),
                                          kSmplDropNonPositive);
  if (OptionGiven(kCmomentOptWei))
    range.weights = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kCmomentOptWei),
                                           kSmplDropNegative);
  range.Validate();
  if (OptionGiven(kCmomentOptShu)) range.map = ShuffleMap(range, list);
  return range;
}

// SETUP: only the list and the sample are kept; the moments come with the next use.
void KeepListOnly(const std::vector<VARLAG>& list, const RANGE& range) {
  const long n = long(list.size());
  CMoment.Style = kCMomUnusable;
  KeepBlocks(n);
  std::memcpy(CMoment.Table, list.data(), sizeof(VARLAG) * size_t(n));
  CMoment.Count = n;
  CMoment.Start = range.start;
  CMoment.End = range.end;
  SetStdMatrixOrig("%CMOM", n, n, CMoment.Matrix);
  SetResultNumber("%NCMOM", double(n));
}

// ZXMATRIX: the list crossed with the second list, written to the matrix.
void CrossWithSecondList(MATRIX* zxm, const std::vector<VARLAG>& zlist, const EXTRACTFUNC& x,
                         long n, double* work, const RANGE& range) {
  const long nz = long(zlist.size());
  double** zdata =
      static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(nz > 0 ? nz : 1), sizeof(double*)));
  for (long i = 0; i < nz; ++i) zdata[i] = LaggedData(zlist[size_t(i)]);
  EXTRACTFUNC z = x;
  z.count = nz;
  z.data = zdata;
  double* out = TempDoubles(n * nz);
  const long used = ComputeXZ(out, x, n, work, z, nz, TempDoubles(nz), range);
  auto* m = static_cast<double*>(zxm->Write(n, nz));
  for (long j = 0; j < nz; ++j)
    for (long i = 0; i < n; ++i) m[j * n + i] = out[j * n + i];
  CMoment.Style = kCMomUnusable;
  CMoment.Observations = used;
  SetResultNumber("%NOBS", double(used));
}

// Packed moments to correlations; a variable without variation gets a zero row and column
// and no scale.
void ScaleToCorrelations(double* matrix, double* scales, long n) {
  std::vector<bool> positive(size_t(n), false);
  for (long l = 0; l < n; ++l) {
    double* row = matrix + l * (l + 1) / 2;
    const double d = row[l];
    if (d > 0) {
      scales[l] = std::sqrt(d);
      positive[size_t(l)] = true;
      for (long w = 0; w < l; ++w) row[w] = positive[size_t(w)] ? row[w] / (scales[w] * scales[l]) : 0;
      row[l] = 1;
    } else {
      for (long w = 0; w <= l; ++w) row[w] = 0;
      scales[l] = missing;
    }
  }
}

// The kept record takes the sample the moments were computed over.
void KeepSample(RANGE& range, long used, int32_t style) {
  CMoment.Observations = used;
  CMoment.Start = range.start;
  CMoment.End = range.end;
  CMomentReleaseSample();
  CMoment.SavedSample = range.SMPLCompress();
  if (range.spread != nullptr) CMoment.Spread = PermCopy(range.spread, range.start, range.end);
  if (range.weights != nullptr) CMoment.Weights = PermCopy(range.weights, range.start, range.end);
  if (range.map != nullptr) CMoment.Shuffle = PermCopy(range.map, range.start, range.end);
  CMoment.Style = style;
}

// The moments of the list, kept in the record or (MATRIX) written to a matrix only.
void ListMoments(const std::vector<VARLAG>& list, MATRIX* mat, const EXTRACTFUNC& x,
                 double* work, RANGE& range) {
  const long n = long(list.size());
  const bool cor = OptionInteger(kCmomentOptCor) == 1;
  const int32_t style = cor ? kCMomCorrelation : (OptionInteger(kCmomentOptCen) == 1 ? kCMomCentred : kCMomPlain);
  double* matrix;
  double* means;
  double* scales;
  if (mat != nullptr) {
    CMomentRelease();
    matrix = TempDoubles(PackedSize(n));
    means = TempDoubles(n);
    scales = TempDoubles(n);
  } else {
    CMoment.Style = kCMomUnusable;
    KeepBlocks(n);
    matrix = CMoment.Matrix;
    means = CMoment.Means;
    scales = CMoment.Scales;
    std::memcpy(CMoment.Table, list.data(), sizeof(VARLAG) * size_t(n));
    CMoment.Count = n;
  }
  for (long i = 0; i < n; ++i) scales[i] = 1;
  const long used =
      ComputeXX(matrix, means, x, n, work, range, (style & kCMomCentre) ? kCMomCentre : 0);
  if (cor) ScaleToCorrelations(matrix, scales, n);
  if (OptionInteger(kCmomentOptPri) == 1) {
    REGLABEL* labels = RegressorLabels(list.data(), n, nullptr);
    RegressionOutputVCV(cor ? "Correlation Matrix" : "Cross-Product Matrix", labels, matrix, n,
                        nullptr, FALSE);
  }
  SetResultNumber("%NOBS", double(used));
  SetResultMatrixCopy("%MEANV", n, 1, means, n);
  SetResultMatrixCopy("%SCALEV", n, 1, scales, n);
  SetResultNumber("%NCMOM", double(n));
  if (mat != nullptr) {
    auto* m = static_cast<double*>(mat->Write(n, n));
    std::memcpy(m, matrix, sizeof(double) * size_t(PackedSize(n)));
    SetStdMatrixOrig("%CMOM", n, n, nullptr);
    return;
  }
  SetStdMatrixOrig("%CMOM", n, n, CMoment.Matrix);
  KeepSample(range, used, style);
}

}  // namespace

void CMomentInstruction() {
  const std::vector<VARLAG> list = RegressionVariableList(
      {kCmomentOptLas, kCmomentOptIns, kCmomentOptMod, kCmomentOptEqu, kCmomentOptEnt,
       kCmomentOptDep});
  const long n = long(list.size());
  const bool setOnly = OptionInteger(kCmomentOptSet) == 1;
  auto* zxm = OptionGiven(kCmomentOptZxm) ? OptionObject<MATRIX>(kCmomentOptZxm) : nullptr;
  auto* mat = OptionGiven(kCmomentOptMat) ? OptionObject<MATRIX>(kCmomentOptMat) : nullptr;
  if ((OptionGiven(kCmomentOptZxm) && zxm == nullptr) || (OptionGiven(kCmomentOptMat) && mat == nullptr))
    error(msg::kArrayUnusable);
  // ZXMATRIX crosses the list with the instruments or the regressor card.
  const std::vector<VARLAG> zlist =
      zxm != nullptr && !setOnly
          ? InstrumentsOrCard(OptionInteger(kCmomentOptIns) == 1 && OptionInteger(kCmomentOptLas) == 1)
          : std::vector<VARLAG>();
  RANGE range = MomentSample(list, zlist);

  double** data = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(n > 0 ? n : 1), sizeof(double*)));
  for (long i = 0; i < n; ++i) data[i] = LaggedData(list[size_t(i)]);
  EXTRACTFUNC x = LinearExtractorOver(range);
  x.count = n;
  x.data = data;
  double* work = TempDoubles(n);

  // Everything is checked: from here the kept record changes. It is unusable until done.
  if (setOnly) {
    KeepListOnly(list, range);
  } else if (zxm != nullptr) {
    CrossWithSecondList(zxm, zlist, x, n, work, range);
  } else {
    ListMoments(list, mat, x, work, range);
  }
}

}  // namespace zota
