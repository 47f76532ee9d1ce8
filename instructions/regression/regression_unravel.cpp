// Unravelling: a linear map from the estimated coefficients to those of the base series.
#include "instructions/regression/regression_unravel.h"

#include <vector>

#include "estimators/work_arrays.h"
#include "language/workspace/series.h"
#include "language/workspace/series_encoding.h"

namespace zota {

namespace {

// Replaces each encoded regressor of a finished regression by the series it was built from. A
// first pass collects the distinct components in order of first use, a second fills the weight
// matrix T, and the coefficients and covariance are then carried through T into local arrays. The
// record is rebuilt last, because the products still read its old table, coefficients and
// covariance.
const SERIESENCODING* EncodingOf(const VARLAG& v) {
  return v.series != nullptr ? static_cast<const SERIESENCODING*>(v.series->encoding) : nullptr;
}

// Series and lag must both match, so x at lag 0 and x at lag 1 are separate base variables; -1
// means not found.
long Find(const std::vector<VARLAG>& base, SERIES* s, int64_t lag) {
  for (size_t i = 0; i < base.size(); ++i)
    if (base[i].series == s && base[i].lag == lag) return long(i);
  return -1;
}

}  // namespace

void RegressionUnravel(REGRESSIONINFO* reg, int64_t trailing) {
  const long K = long(reg->NReg);
  const long plain = K - long(trailing);
  bool any = false;
  for (long j = 0; j < plain; ++j) any = any || EncodingOf(reg->Table[j]) != nullptr;
  if (!any) return;
  std::vector<VARLAG> base;
  auto add = [&](SERIES* s, int64_t lag) {
    // A component shared by several regressors gets one row, where their contributions add up.
    if (Find(base, s, lag) < 0) base.push_back(VARLAG{s, lag});
  };
  for (long j = 0; j < plain; ++j) {
    const VARLAG& v = reg->Table[j];
    if (const SERIESENCODING* e = EncodingOf(v)) {
      for (int64_t c = 0; c < e->count; ++c)
        add(e->table[c].series, v.lag + e->table[c].lag);
    } else {
      add(v.series, v.lag);
    }
  }
  const long m = long(base.size());
  const long F = m + long(trailing);
  // Suppose the first regressor encodes 0.5 x + 0.5 x{1} and the second is x{1} itself. The base
  // is x, x{1} and T has rows (0.5, 0) and (0.5, 1), so coefficients (2, 3) become (1, 4).
  std::vector<double> T(size_t(F) * size_t(K), 0.0);  // F x K, rows
  for (long j = 0; j < plain; ++j) {
    const VARLAG& v = reg->Table[j];
    if (const SERIESENCODING* e = EncodingOf(v)) {
      for (int64_t c = 0; c < e->count; ++c)
        T[size_t(Find(base, e->table[c].series, v.lag + e->table[c].lag)) * K + j] =
            e->weights[c];
    } else {
      T[size_t(Find(base, v.series, v.lag)) * K + j] = 1;
    }
  }
  for (long i = 0; i < long(trailing); ++i) T[size_t(m + i) * K + plain + i] = 1;
  std::vector<double> b(size_t(F), 0.0), v(size_t(PackedSize(F)), 0.0), tv(size_t(F) * K, 0.0);
  for (long i = 0; i < F; ++i)
    for (long j = 0; j < K; ++j) b[i] += T[size_t(i) * K + j] * reg->Coefficients[j];
  // T V is formed first, so each entry of T V T' below needs a single sum over K. PackedIndex is
  // called here with l on either side of j and must accept both orders.
  for (long i = 0; i < F; ++i)
    for (long j = 0; j < K; ++j)
      for (long l = 0; l < K; ++l)
        tv[size_t(i) * K + j] += T[size_t(i) * K + l] * reg->CrossProducts[PackedIndex(l, j)];
  for (long i = 0; i < F; ++i)
    for (long h = 0; h <= i; ++h) {
      double s = 0;
      for (long j = 0; j < K; ++j) s += tv[size_t(i) * K + j] * T[size_t(h) * K + j];
      v[size_t(PackedIndex(i, h))] = s;
    }
  reg->NReg = F;
  // NReg has to hold F before this call, which lays out the arrays for the new count.
  reg->SetupBlocks(0);
  for (long i = 0; i < m; ++i) {
    reg->Table[i] = base[size_t(i)];
    SERIES* s = base[size_t(i)].series;
    // The pointer is shifted back by the lag, so index t reads the value at t - lag. Constants and
    // computed series have no stored values to point at and get null.
    reg->DataPointers[i] = s == nullptr || s->computed || s->Data() == nullptr
                               ? nullptr
                               : reinterpret_cast<double*>(s->Data()) - base[size_t(i)].lag;
  }
  for (long i = m; i < F; ++i) {
    reg->Table[i] = VARLAG{nullptr, 0};
    reg->DataPointers[i] = nullptr;
  }
  for (long i = 0; i < F; ++i) reg->Coefficients[i] = b[size_t(i)];
  for (long i = 0; i < PackedSize(F); ++i) reg->CrossProducts[i] = v[size_t(i)];
}

}  // namespace zota
