// Polynomial algebra, CLS residuals and the exact likelihood of the ARIMA model record. The
// exact likelihood is the Kalman filter's of the model's state-space form (Gardner, Harvey and
// Phillips 1980, Applied Statistics 29, 311-322).
#include "estimators/arima/arima_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <numeric>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define ZOTA_ARIMA_AVX2 1
#endif

#include "estimators/work_arrays.h"
#include "numerics/linalg/lu.h"
#include "numerics/linalg/schur.h"
#include "numerics/optimisers/least_squares.h"

namespace zota {

namespace {

constexpr double kLargest = 1e100;
constexpr double kStep = 1e-6;             // one-sided difference step, absolute
constexpr double kInvertibleModulus = 0.99;  // smallest MA root accepted
constexpr int64_t kSequenceRoom = int64_t(1) << 21;  // doubles kept of a pass's variance sequence

int64_t* TempLags(long n) {
  return static_cast<int64_t*>(EMemoryManager::AllocTemp(uint64_t(std::max(n, 1L)), sizeof(int64_t)));
}

void PointFilter(FILTERRECORD* f, const int64_t* lags, long count, double* weights) {
  f->count = count;
  f->lags = TempLags(count);
  std::copy(lags, lags + count, f->lags);
  f->weights = weights;
  f->maxLag = 0;
  f->minLag = 0;
  for (long i = 0; i < count; ++i) f->maxLag = std::max(f->maxLag, lags[i]);
}

void ReserveProduct(FILTERRECORD* f, long capacity) {
  f->lags = TempLags(capacity);
  f->weights = TempDoubles(capacity);
  f->count = 0;
  f->maxLag = f->minLag = 0;
}

// An array addressed by entry over [first, last], zero-filled.
double* EntryArray(int64_t first, int64_t last) {
  double* block = TempDoubles(long(std::max<int64_t>(last - first + 1, 1)));
  return block - first;
}

double SumAtLag(const FILTERRECORD& f, int64_t lag) {
  double s = 0;
  for (int64_t k = 0; k < f.count; ++k)
    if (f.lags[k] == lag) s += f.weights[k];
  return s;
}

}  // namespace

void BJINFO::MultiplyFilters(const FILTERRECORD* first, const FILTERRECORD* second,
                             FILTERRECORD* product, bool arSign) {
  const double sign = arSign ? -1.0 : 1.0;
  int64_t n = 0, maxLag = 0;
  auto append = [&](int64_t lag, double w) {
    product->lags[n] = lag;
    product->weights[n] = w;
    maxLag = std::max(maxLag, lag);
    ++n;
  };
  // The implicit lag-0 term of the first polynomial leads, then each of its terms followed
  // by its cross terms with the second.
  for (int64_t i = -1; i < first->count; ++i) {
    int64_t base = 0;
    double c = 1;
    if (i >= 0) {
      base = first->lags[i];
      if (base == 0) continue;
      c = sign * first->weights[i];
      append(base, c);
    }
    for (int64_t j = 0; j < second->count; ++j) {
      if (second->lags[j] == 0) continue;
      append(base + second->lags[j], sign * second->weights[j] * c);
    }
  }
  product->count = n;
  product->maxLag = maxLag;
  product->minLag = 0;
}

void BJINFO::DifferenceFilter(int64_t d, int64_t D, int64_t s, FILTERRECORD* f) {
  const long count = long((d + 1) * (D + 1));
  f->lags = TempLags(count);
  f->weights = TempDoubles(count);
  long k = 0;
  double bi = 1;
  for (int64_t i = 0; i <= d; ++i) {
    double bj = 1;
    for (int64_t j = 0; j <= D; ++j) {
      f->lags[k] = i + s * j;
      f->weights[k] = bi * bj;
      ++k;
      bj = bj * double(j - D) / double(j + 1);
    }
    bi = bi * double(i - d) / double(i + 1);
  }
  f->count = count;
  f->maxLag = d + s * D;
  f->minLag = 0;
}

void BJINFO::Layout(const BJSHAPE& shape) {
  constant = shape.constant;
  nInputs = shape.nInputs;
  nArma = shape.p + shape.P + shape.q + shape.Q;
  nRegCoeffs = 0;
  long inputCoeffs = 0;
  for (long i = 0; i < nInputs; ++i) {
    nRegCoeffs += shape.inputs[i].nNum;
    inputCoeffs += shape.inputs[i].nNum + shape.inputs[i].nDen;
  }
  nCoeffs = (constant ? 1 : 0) + nArma + inputCoeffs;
  nOptimised = nCoeffs;
  coeffs = TempDoubles(nCoeffs);
  double* w = coeffs + (constant ? 1 : 0);
  PointFilter(&arFilter, shape.arLags, shape.p, w);
  w += shape.p;
  PointFilter(&sarFilter, shape.sarLags, shape.P, w);
  w += shape.P;
  PointFilter(&maFilter, shape.maLags, shape.q, w);
  w += shape.q;
  PointFilter(&smaFilter, shape.smaLags, shape.Q, w);
  w += shape.Q;
  inputList = static_cast<BJINPUT*>(EMemoryManager::AllocTemp(uint64_t(std::max(nInputs, 1L)), sizeof(BJINPUT)));
  for (long i = 0; i < nInputs; ++i) {
    const BJINPUTSHAPE& in = shape.inputs[i];
    BJINPUT* x = new (&inputList[i]) BJINPUT;
    PointFilter(&x->numerator, in.numLags, in.nNum, w);
    w += in.nNum;
    PointFilter(&x->denominator, in.denLags, in.nDen, w);
    w += in.nDen;
    x->shift = in.shift;
  }
  regCoeffs = TempDoubles(nRegCoeffs);
  regData = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(std::max(nRegCoeffs, 1L)), sizeof(double*)));
  for (long k = 0; k < nRegCoeffs; ++k) regData[k] = nullptr;
  DifferenceFilter(shape.d, shape.D, shape.span, &diffFilter);
  arSpan = arFilter.maxLag + sarFilter.maxLag;
  maSpan = maFilter.maxLag + smaFilter.maxLag;
  const long arCap = (shape.p + 1) * (shape.P + 1);
  ReserveProduct(&arProduct, arCap);
  ReserveProduct(&maProduct, (shape.q + 1) * (shape.Q + 1));
  ReserveProduct(&fullArProduct, (arCap + 1) * long(diffFilter.count + 1));
}

void BJINFO::AttachInput(long i, double* data, int64_t first, int64_t last) {
  BJINPUT& x = inputList[i];
  x.inData = data;
  x.first = first;
  x.last = last;
  x.inFiltered = data;
  if (data != nullptr && x.denominator.count > 0) x.inFiltered = EntryArray(first - x.denominator.maxLag, last);
  long k = 0;
  for (long j = 0; j < i; ++j) k += long(inputList[j].numerator.count);
  for (int64_t l = 0; l < x.numerator.count; ++l, ++k) {
    // regData[k][t] is the filtered input at t - shift - lag.
    regData[k] = x.inFiltered == nullptr ? nullptr : x.inFiltered - x.shift - x.numerator.lags[l];
  }
}

LOGICAL BJINFO::ProcessInputs() {
  long k = 0;
  for (long i = 0; i < nInputs; ++i) {
    BJINPUT& x = inputList[i];
    const FILTERRECORD& den = x.denominator;
    if (den.count > 0 && x.inData != nullptr) {
      const int64_t c = x.first;
      for (int64_t t = c - den.maxLag; t < c; ++t) x.inFiltered[t] = 0;
      // The smallest presample that satisfies the recursion at the first entry.
      double ss = 1;
      for (int64_t j = 0; j < den.count; ++j) ss += den.weights[j] * den.weights[j];
      const double o = x.inData[c] / ss;
      for (int64_t j = 0; j < den.count; ++j) x.inFiltered[c - den.lags[j]] = -den.weights[j] * o;
      x.inFiltered[c] = o;
      for (int64_t t = c + 1; t <= x.last; ++t) {
        double v = x.inData[t];
        for (int64_t j = 0; j < den.count; ++j) v += den.weights[j] * x.inFiltered[t - den.lags[j]];
        if (!(std::fabs(v) <= kLargest)) return FALSE;
        x.inFiltered[t] = v;
      }
      if (!(std::fabs(o) <= kLargest)) return FALSE;
    }
    for (int64_t l = 0; l < x.numerator.count; ++l) regCoeffs[k++] = x.numerator.weights[l];
  }
  return TRUE;
}

void BJINFO::FormProducts() {
  MultiplyFilters(&arFilter, &sarFilter, &arProduct, true);
  MultiplyFilters(&maFilter, &smaFilter, &maProduct, false);
  if (diffInModel) MultiplyFilters(&arProduct, &diffFilter, &fullArProduct, false);
}

void BJINFO::Prepare(bool exact, bool differencingInModel) {
  exactML = exact;
  diffInModel = exact && differencingInModel;
  const int64_t presample = exact ? 0 : arSpan;
  yData = EntryArray(range.start - presample, range.end);
  trial = EntryArray(range.start - maSpan, range.end);
  if (!exact) return;
  const int64_t pStar = arSpan + (diffInModel ? diffFilter.maxLag : 0);
  r = pStar + maSpan > 0 ? long(std::max(pStar, maSpan + 1)) : 0;
  const long rr = std::max(r, 1L);
  arRow = TempDoubles(rr);
  obsLoad = TempDoubles(rr);
  obsLoad[0] = 1;
  shockVar = TempDoubles(PackedSize(rr));
  presampleVar = TempDoubles(PackedSize(rr));
  psi = TempDoubles(rr);
  maPoly = TempDoubles(long(maSpan) + 1);
  const long q = std::max(long(maSpan), 1L);
  maCompanion = TempDoubles(q * q);
  maSchurQ = TempDoubles(q * q);
  maRootsRe = TempDoubles(q);
  maRootsIm = TempDoubles(q);
  maSchurWork = TempDoubles(3 * q);
  maSchurBWork = static_cast<int*>(EMemoryManager::AllocTemp(uint64_t(q), sizeof(int)));
  solveMatrix = TempDoubles(rr * rr);
  solveRhs = TempDoubles(rr);
  solveX = TempDoubles(rr);
  solvePerm = static_cast<long*>(EMemoryManager::AllocTemp(uint64_t(rr), sizeof(long)));
  svhat = EntryArray(range.start, range.end);
  lastResid = EntryArray(range.start, range.end);
  lastPoint = TempDoubles(std::max(nOptimised, 1L));
  armaKey = TempDoubles(std::max(nArma, 1L));
  armaKnown = false;
  if (r == 0) return;
  dlm.Setup(r, 0, 1, 0);
  dlm.presampleMode = 2;
  dlm.avaFunction = ARMADLMAVAFunction;
  dlm.axFunction = ARMADLMAXFunction;
  dlm.A = SingleArray(arRow);
  dlm.C = SingleArray(obsLoad);
  dlm.SW = SingleArray(shockVar);
  dlm.SX0 = SingleArray(presampleVar);
  dlm.Y = {DPVectorOfScalars, yData};
  dlm.SVHAT = {DPVectorOfScalarsOut, svhat};
  // Room for the cycles a seasonal model's variances settle into (the season's length).
  dlm.cycleCapacity = r + 1;
  dlm.cycleStore = TempDoubles(dlm.cycleCapacity * dlm.CycleSlotSize());
  cycleKeys = static_cast<uint64_t*>(EMemoryManager::AllocTemp(uint64_t(dlm.cycleCapacity), sizeof(uint64_t)));
  const int64_t entries = range.end - range.start + 1;
  if (entries > 0 && entries * (r + 3) <= kSequenceRoom) {
    seqData = TempDoubles(long(entries * (r + 3)));
    seqKey = TempDoubles(r + 2 * PackedSize(r));
  }
  maWork = TempDoubles(2 * r);
  if (r >= 2 && !diffInModel && arFilter.count == 0 && sarFilter.count == 0) {
    // The lanes of points taken four at a time (a pure moving average's road).
    laneRoom = 2 * r + 256;
    laneWork = TempDoubles(4 * (4 * (r + 1) + laneRoom));
    for (long k = 0; k < 4; ++k) {
      laneY[k] = EntryArray(range.start, range.end);
      laneF[k] = EntryArray(range.start, range.end);
      laneV[k] = EntryArray(range.start, range.end);
      laneD[k] = EntryArray(range.start, range.end);
    }
    stashPoint = TempDoubles(std::max(nOptimised, 1L));
    lanePoints = TempDoubles(4 * std::max(nOptimised, 1L));
  }
}

void BJINFO::Adjust(const double* b, int64_t from, int64_t to, bool masked, double* out) {
  if (out == nullptr) out = yData;
  const double c = constant ? b[0] : 0.0;
  for (int64_t t = from; t <= to; ++t) {
    if (masked && !range.InSample(t)) {
      out[t] = missing;
      continue;
    }
    double z = depData[t] - c;
    for (long k = 0; k < nRegCoeffs; ++k) z -= regCoeffs[k] * (regData[k] != nullptr ? regData[k][t] : 1.0);
    out[t] = z;
  }
}

LOGICAL BJINFO::CLSResids(const double* b, double* resid, const RANGEINFO& over) {
  std::copy(b, b + nOptimised, coeffs);
  FormProducts();
  if (!ProcessInputs()) return FALSE;
  Adjust(coeffs, over.start - arSpan, over.end, false);
  const FILTERRECORD& ar = arProduct;
  const FILTERRECORD& ma = maProduct;
  for (int64_t t = over.start; t <= over.end; ++t) {
    double e = yData[t];
    for (int64_t k = 0; k < ar.count; ++k) e += ar.weights[k] * yData[t - ar.lags[k]];
    for (int64_t k = 0; k < ma.count; ++k) e -= ma.weights[k] * resid[t - ma.lags[k]];
    if (!(std::fabs(e) <= kLargest)) return FALSE;
    resid[t] = e;
  }
  return TRUE;
}

// The presample variance P = A P A' + W by the shift structure of A: P is fixed by its
// first column x(0..r-1) and the known offsets P0; the last row gives r equations.
static LOGICAL PresampleFinish(BJINFO& bj);

static LOGICAL PresampleVariance(BJINFO& bj) {
  const long r = bj.r;
  const double* a = bj.arRow;
  const double* W = bj.shockVar;
  double* P0 = bj.presampleVar;  // the offsets first, then P itself
  for (long i = 0; i < r; ++i) {
    P0[PackedIndex(i, 0)] = 0;
    for (long j = 1; j <= i; ++j) P0[PackedIndex(i, j)] = P0[PackedIndex(i - 1, j - 1)] - W[PackedIndex(i - 1, j - 1)];
  }
  double* rhs = bj.solveRhs;
  bool noAR = true;
  for (long k = 0; k < r && noAR; ++k) noAR = a[k] == 0;
  if (noAR) {
    // Without AR terms the system is a permuted identity: equation N gives x(r-1-N) and the
    // corner x(0), as the pivoted solve would give them.
    for (long N = 0; N + 1 < r; ++N) bj.solveX[r - 1 - N] = W[PackedIndex(r - 1, N)] - P0[PackedIndex(r - 1, N)];
    bj.solveX[0] = W[PackedIndex(r - 1, r - 1)] - P0[PackedIndex(r - 1, r - 1)];
    return PresampleFinish(bj);
  }
  double* M = bj.solveMatrix;  // column-major
  std::fill(M, M + r * r, 0.0);
  for (long N = 0; N + 1 < r; ++N) {
    M[N + (r - 1 - N) * r] += 1;
    double s = W[PackedIndex(r - 1, N)] - P0[PackedIndex(r - 1, N)];
    for (long k = 0; k < r; ++k) {
      if (a[k] == 0) continue;
      M[N + std::labs(k - N - 1) * r] -= a[k];
      s += a[k] * P0[PackedIndex(k, N + 1)];
    }
    rhs[N] = s;
  }
  const long c = r - 1;
  M[c] += 1;
  double s = W[PackedIndex(c, c)] - P0[PackedIndex(c, c)];
  for (long i = 0; i < r; ++i) {
    if (a[i] == 0) continue;
    for (long j = 0; j < r; ++j) {
      if (a[j] == 0) continue;
      M[c + std::labs(i - j) * r] -= a[i] * a[j];
      s += a[i] * a[j] * P0[PackedIndex(i, j)];
    }
  }
  rhs[c] = s;
  // Pivoting is needed: with few AR terms the system is close to a permuted identity.
  if (ludecomp(M, r, bj.solvePerm, bj.solveX, &bj.solveParity) == 0) return FALSE;
  lusolver(M, rhs, r, bj.solvePerm, bj.solveX, FALSE);
  std::copy(rhs, rhs + r, bj.solveX);
  return PresampleFinish(bj);
}

// P = P0 + x(i - j), refused where a variance is negative or not finite.
static LOGICAL PresampleFinish(BJINFO& bj) {
  const long r = bj.r;
  double* P0 = bj.presampleVar;
  for (long i = 0; i < r; ++i)
    for (long j = 0; j <= i; ++j) P0[PackedIndex(i, j)] += bj.solveX[i - j];
  for (long i = 0; i < r; ++i) {
    const double v = P0[PackedIndex(i, i)];
    if (!(v >= 0) || !std::isfinite(v)) return FALSE;
  }
  return TRUE;
}

// The MA polynomial m(z) is invertible enough when no root has modulus below 0.99. The roots
// of a product are those of its factors, so each factor is checked alone: its lags share a
// divisor g, making it a polynomial of lower degree in z^g, whose roots in z^g must have
// modulus at least 0.99^g. The roots of a polynomial are the reciprocals of the eigenvalues
// of the companion matrix of its reversed polynomial, so no eigenvalue may exceed 0.99^-g in
// modulus; they come from the real Schur form, which stays accurate for the sparse seasonal
// polynomials on which deflating Laguerre iterations lose the small roots.
static LOGICAL FactorInvertible(BJINFO& bj, const FILTERRECORD& f) {
  if (f.count == 0) return TRUE;
  int64_t g = 0;
  for (int64_t k = 0; k < f.count; ++k) g = std::gcd(g, f.lags[k]);
  if (g < 1) g = 1;
  const long q = long(f.maxLag / g);
  if (q < 1) return TRUE;
  double* poly = bj.maSchurWork;  // q + 1 <= 3q; read before the Schur form needs it
  std::fill(poly, poly + q + 1, 0.0);
  for (int64_t k = 0; k < f.count; ++k) poly[f.lags[k] / g] += f.weights[k];
  for (long k = 1; k <= q; ++k)
    if (!std::isfinite(poly[k])) return FALSE;
  const double bound = std::pow(1.0 / kInvertibleModulus, double(g));
  if (q == 1) return std::fabs(poly[1]) > bound ? FALSE : TRUE;
  double* C = bj.maCompanion;
  std::fill(C, C + q * q, 0.0);
  for (long j = 0; j < q; ++j) C[0 + j * q] = -poly[j + 1];
  for (long i = 1; i < q; ++i) C[i + (i - 1) * q] = 1;
  long outside = 0;
  const int info = RealSchurSorted(q, C, bj.maSchurQ, bj.maRootsRe, bj.maRootsIm, bound, &outside,
                                   bj.maSchurWork, 3 * q, bj.maSchurBWork);
  return info == 0 && outside == 0;
}

static LOGICAL MAInvertible(BJINFO& bj) {
  return FactorInvertible(bj, bj.maFilter) && FactorInvertible(bj, bj.smaFilter);
}

LOGICAL BJINFO::ARMADLMSetup(const double* b) {
  std::copy(b, b + nOptimised, coeffs);
  FormProducts();
  if (!ProcessInputs()) return FALSE;
  if (r == 0) return TRUE;
  // The state-space part depends on the AR and MA weights alone: at the weights of the last
  // setup (the same point again, a displaced constant or regression coefficient) it stands.
  const double* weights = coeffs + (constant ? 1 : 0);
  const size_t bytes = sizeof(double) * size_t(nArma);
  if (armaKnown && std::memcmp(armaKey, weights, bytes) == 0) return armaVerdict;
  armaVerdict = ARMAPartSetup();
  armaKnown = armaKey != nullptr;
  if (armaKnown) std::memcpy(armaKey, weights, bytes);
  return armaVerdict;
}

LOGICAL BJINFO::ARMAPartSetup() {
  const FILTERRECORD& ar = diffInModel ? fullArProduct : arProduct;
  const FILTERRECORD& ma = maProduct;
  std::fill(arRow, arRow + r, 0.0);
  for (int64_t k = 0; k < ar.count; ++k) arRow[r - ar.lags[k]] -= ar.weights[k];
  psi[0] = 1;
  for (long k = 1; k < r; ++k) {
    double g = SumAtLag(ma, k);
    for (int64_t j = 0; j < ar.count; ++j)
      if (ar.lags[j] <= k) g -= ar.weights[j] * psi[k - ar.lags[j]];
    psi[k] = g;
  }
  if (ma.count > 0) {
    std::fill(maPoly, maPoly + maSpan + 1, 0.0);
    maPoly[0] = 1;
    for (int64_t k = 0; k < ma.count; ++k) maPoly[ma.lags[k]] += ma.weights[k];
    if (!MAInvertible(*this)) return FALSE;
  }
  const double f = IsMissing(knownVariance) ? 1.0 : knownVariance;
  for (long i = 0; i < r; ++i)
    for (long j = 0; j <= i; ++j) shockVar[PackedIndex(i, j)] = f * psi[i] * psi[j];
  if (diffInModel) {
    if (!dlm.G.Given()) {
      double* A = solveMatrix;  // the full transition, column-major
      std::fill(A, A + r * r, 0.0);
      for (long i = 0; i + 1 < r; ++i) A[i + (i + 1) * r] = 1;
      for (long j = 0; j < r; ++j) A[(r - 1) + j * r] = arRow[j];
      DLMStationarySetup(r, r, &dlm.transform);
      const long k = DLMStationaryRank(A, r, &dlm.transform);
      if (k < 0) return FALSE;
      gMatrix = TempDoubles(std::max(k, 1L) * r);
      DLMStationaryGMatrix(gMatrix, r, &dlm.transform);
      dlm.G = SingleArray(gMatrix);
      dlm.nGRows = k;
    }
    return TRUE;
  }
  return PresampleVariance(*this);
}

void ARMADLMAXFunction(double* x, double* out, void* record) {
  auto* d = static_cast<DYNAMICInfo*>(record);
  const long r = d->nState;
  if (r < 1) {
    out[0] = 0;
    return;
  }
  const double* a = static_cast<const double*>(d->A.data);
  double s = 0;
  for (long l = 0; l < r; ++l) s += x[l] * a[l];
  for (long i = 0; i + 1 < r; ++i) out[i] = x[i + 1];
  out[r - 1] = s;
}

void ARMADLMAVAFunction(double* V, double* out, void* record) {
  auto* d = static_cast<DYNAMICInfo*>(record);
  const long r = d->nState;
  if (r < 1) {
    out[0] = 0;
    return;
  }
  const double* a = static_cast<const double*>(d->A.data);
  bool noAR = true;
  for (long l = 0; l < r && noAR; ++l) noAR = a[l] == 0;
  if (noAR) {
    // A pure moving average: the prediction is a shift of V, its last row and column zero.
    for (long i = 0; i + 1 < r; ++i)
      std::memcpy(out + i * (i + 1) / 2, V + (i + 1) * (i + 2) / 2 + 1, sizeof(double) * size_t(i + 1));
    std::fill(out + (r - 1) * r / 2, out + r * (r + 1) / 2, 0.0);
    return;
  }
  double* h = d->stateVec1;  // V a
  for (long i = 0; i < r; ++i) {
    double s = 0;
    for (long l = 0; l < r; ++l) s += V[PackedIndex(i, l)] * a[l];
    h[i] = s;
  }
  for (long i = 0; i + 1 < r; ++i)
    for (long j = 0; j <= i; ++j) out[PackedIndex(i, j)] = V[PackedIndex(i + 1, j + 1)];
  double c = 0;
  for (long l = 0; l < r; ++l) c += h[l] * a[l];
  for (long j = 0; j + 1 < r; ++j) out[PackedIndex(r - 1, j)] = h[j + 1];
  out[PackedIndex(r - 1, r - 1)] = c;
}

namespace {

// The loading picks the state's first element (as the ARMA model's does).
bool UnitLoading(const double* c, long r) {
  bool unit = c[0] == 1;
  for (long i = 1; i < r && unit; ++i) unit = c[i] == 0;
  return unit;
}

bool AllFinite(const double* x, long r) {
  uint64_t carried = 0;
  for (long i = 0; i < r; ++i) {
    uint64_t bits;
    std::memcpy(&bits, &x[i], sizeof bits);
    carried |= (bits & 0x7FF0000000000000ULL) + 0x0010000000000000ULL;
  }
  return (carried >> 63) == 0;
}

// The state vector in a window that slides: each period's shift moves the window's start by
// one instead of copying every element onto its neighbour (whose loads wait on the stores
// just made), and the window goes back to the start of its room once it reaches the end.
// A state too large for the room shifts in place.
class StateWindow {
 public:
  StateWindow(double* home, long r) : home_(home), r_(r), x_(2 * r <= kRoom ? room_ : home) {
    if (x_ != home_) std::memcpy(x_, home_, sizeof(double) * size_t(r_));
  }
  double* x() const { return x_; }
  void Shift(double s) {
    if (x_ == home_) {
      for (long i = 0; i + 1 < r_; ++i) x_[i] = x_[i + 1];
    } else if (x_ + r_ + 1 > room_ + kRoom) {
      std::memmove(room_, x_ + 1, sizeof(double) * size_t(r_ - 1));
      x_ = room_;
    } else {
      ++x_;
    }
    x_[r_ - 1] = s;
  }
  // The state back where the record keeps it.
  void Done() {
    if (x_ != home_) std::memcpy(home_, x_, sizeof(double) * size_t(r_));
  }

 private:
  static constexpr long kRoom = 1024;
  double* home_;
  long r_;
  double room_[kRoom];
  double* x_;
};

// x'a, then the shift of x with x'a last, and the loading's c'x: the sums from zero. Of finite
// x, a zero row's sum is +0 and a unit loading's x(0) + 0, which skips both chains of adds.
double PredictAndLoad(StateWindow& w, const double* a, const double* c, long r, bool noAR, bool unit) {
  double* x = w.x();
  const bool finite = (noAR || unit) && AllFinite(x, r);
  double s = 0;
  if (!(noAR && finite))
    for (long l = 0; l < r; ++l) s += x[l] * a[l];
  w.Shift(s);
  x = w.x();
  double fit = 0;
  if (unit && finite) return fit + x[0];
  for (long i = 0; i < r; ++i) fit += c[i] * x[i];
  return fit;
}

// The state updated by the innovation v through the gain, e = m v; returns e^2.
double UpdateState(double* x, const double* gain, long r, double m, double v) {
  double e = 0;
  e += m * v;
  double ee = 0;
  ee += e * e;
  for (long i = 0; i < r; ++i) {
    double g = 0;
    g += gain[i] * e;
    x[i] += g;
  }
  return ee;
}

// The state's recursion over [from, to] with each period's gain, its inverse factor, F and
// log F from source(t, &gain, &m, &F, &ld).
template <class Source>
void ARMAStateSteps(DYNAMICInfo* d, long from, long to, const Source& source) {
  const long r = d->nState;
  const double* a = static_cast<const double*>(d->A.data);
  const double* c = static_cast<const double*>(d->C.data);
  const double* y = static_cast<const double*>(d->Y.data);
  double* vhat = static_cast<double*>(d->VHAT.data);
  double* svhat = static_cast<double*>(d->SVHAT.data);
  StateWindow x(d->x, r);
  double sumLogL = d->sumLogL, sumLogDet = d->sumLogDet, sumConst = d->sumConst, sumRank = d->sumRank,
         sumSquares = d->sumSquares;
  long used = 0;
  bool noAR = true;
  for (long l = 0; l < r && noAR; ++l) noAR = a[l] == 0;
  const bool unit = UnitLoading(c, r);
  for (long t = from; t <= to; ++t) {
    const double* gain;
    double m, sv, ld;
    source(t, &gain, &m, &sv, &ld);
    const double fit = PredictAndLoad(x, a, c, r, noAR, unit);
    svhat[t] = sv;
    const double v = y[t] - fit;
    const double ee = UpdateState(x.x(), gain, r, m, v);
    vhat[t] = v;
    if (t >= d->firstEntry) {
      ++used;
      sumLogL += -0.5 * ld - 0.5 * ee - kHalfLog2Pi * 1.0;
      sumLogDet += ld;
      sumConst += -kHalfLog2Pi * 1.0;
      sumRank += 1.0;
      sumSquares += ee;
    }
  }
  d->sumLogL = sumLogL, d->sumLogDet = sumLogDet, d->sumConst = sumConst, d->sumRank = sumRank;
  d->sumSquares = sumSquares;
  d->nUsed += used, d->nObsUsed += used;
  x.Done();
  std::memcpy(d->xPred, d->x, sizeof(double) * size_t(r));
}

// The period a whole number of cycles of k back within the cycle ending at `end`.
long CyclePhase(long t, long end, long k) {
  const long j = (t - end) % k;
  return j == 0 ? end : end - k + j;
}

// CyclePhase of consecutive periods past `end`, and the phase's slot of a ring of `cap`,
// stepped without a division a period (the periods of a long series pay for nothing else).
struct CycleWalk {
  long phase, slot, end, k, cap, back;
  // t > end, k >= 1, cap >= 1.
  CycleWalk(long t, long end_, long k_, long cap_) : end(end_), k(k_), cap(cap_), back(k_ % cap_) {
    phase = CyclePhase(t, end, k);
    slot = phase % cap;
  }
  void Next() {
    ++phase;
    if (++slot == cap) slot = 0;
    if (phase > end) {
      phase -= k;
      slot -= back;
      if (slot < 0) slot += cap;
    }
  }
};

}  // namespace

// The ARMA filter's periods past the freeze, every entry observed: the general steps'
// arithmetic term for term (the sums start from zero as theirs do, so even the sign of a zero
// is the same) for the one observable, the state's first element.
void ARMADLMFrozenSteps(DYNAMICInfo* d, long from, long to, double logDet) {
  const long r = d->nState, np = d->nStatePacked, slotSize = d->CycleSlotSize();
  const long k = d->cyclePeriod, end = d->limitEntry;
  const double* slot = nullptr;
  CycleWalk walk(from, end, std::max(k, 1L), k > 1 ? d->cycleCapacity : 1);
  ARMAStateSteps(d, from, to, [&](long t, const double** gain, double* m, double* sv, double* ld) {
    *gain = d->obsState2, *m = d->FInv[0], *sv = d->lastSVHAT[0], *ld = logDet;
    if (t > from) walk.Next();
    if (k > 1) {
      slot = d->cycleStore + walk.slot * slotSize;
      *gain = slot + np;
      *m = slot[np + r];
      *sv = slot[np + r + d->nObsPacked];
      *ld = slot[np + r + 2 * d->nObsPacked];
    }
  });
  if (slot != nullptr) {
    std::memcpy(d->PPred, slot, sizeof(double) * size_t(np));
    std::memcpy(d->P, slot, sizeof(double) * size_t(np));
  }
}

namespace {

// The variance update's rows above the last: nxt(i, j) = (cur(i + 1, j + 1) + W(i, j)) -
// g(i) g(j), each row a contiguous run of cur's next row, with the bits that differ from
// cur(i, j) folded in (none: the variance repeats).
uint64_t VarianceRowsScalar(const double* cur, double* nxt, const double* W, const double* g, long r) {
  uint64_t changed = 0;
  for (long i = 0; i + 1 < r; ++i) {
    const long at = i * (i + 1) / 2;
    const double* wi = W + at;
    const double* old = cur + at;
    const double* src = cur + at + i + 2;
    double* row = nxt + at;
    const double gi = g[i];
    for (long j = 0; j <= i; ++j) {
      double u = 0;
      u += gi * g[j];
      const double value = (src[j] + wi[j]) + -1.0 * u;
      uint64_t bits, before;
      std::memcpy(&bits, &value, sizeof bits);
      std::memcpy(&before, &old[j], sizeof before);
      changed |= bits ^ before;
      row[j] = value;
    }
  }
  return changed;
}

#ifdef ZOTA_ARIMA_AVX2
// The same operations four entries a vector, a row's last partial vector masked (its lanes
// neither read nor written): the rows are short, so their tails are most of the work.
__attribute__((target("avx2"))) uint64_t VarianceRowsAvx2(const double* cur, double* nxt, const double* W,
                                                          const double* g, long r) {
  alignas(32) static const int64_t kTail[4][4] = {{0, 0, 0, 0}, {-1, 0, 0, 0}, {-1, -1, 0, 0}, {-1, -1, -1, 0}};
  const __m256d zero = _mm256_setzero_pd(), minusOne = _mm256_set1_pd(-1.0);
  __m256i changed = _mm256_setzero_si256();
  for (long i = 0; i + 1 < r; ++i) {
    const long at = i * (i + 1) / 2, n = i + 1;
    const double* wi = W + at;
    const double* old = cur + at;
    const double* src = cur + at + i + 2;
    double* row = nxt + at;
    const __m256d gi = _mm256_set1_pd(g[i]);
    long j = 0;
    for (; j + 4 <= n; j += 4) {
      const __m256d u = _mm256_add_pd(zero, _mm256_mul_pd(gi, _mm256_loadu_pd(g + j)));
      const __m256d v = _mm256_add_pd(_mm256_add_pd(_mm256_loadu_pd(src + j), _mm256_loadu_pd(wi + j)),
                                      _mm256_mul_pd(minusOne, u));
      const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(old + j));
      changed = _mm256_or_si256(changed, _mm256_xor_si256(_mm256_castpd_si256(v), before));
      _mm256_storeu_pd(row + j, v);
    }
    if (j < n && i + 4 <= r) {
      // Rows well above the last: the whole vector's reads stay inside g and the variances,
      // and the lanes past the row land on later rows (written after this one), so only the
      // changed bits take the mask; the masked reads and writes are slow to pass on.
      const __m256i mask = _mm256_load_si256(reinterpret_cast<const __m256i*>(kTail[n - j]));
      const __m256d u = _mm256_add_pd(zero, _mm256_mul_pd(gi, _mm256_loadu_pd(g + j)));
      const __m256d v = _mm256_add_pd(_mm256_add_pd(_mm256_loadu_pd(src + j), _mm256_loadu_pd(wi + j)),
                                      _mm256_mul_pd(minusOne, u));
      const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(old + j));
      changed = _mm256_or_si256(changed, _mm256_and_si256(mask, _mm256_xor_si256(_mm256_castpd_si256(v), before)));
      _mm256_storeu_pd(row + j, v);
    } else if (j < n) {
      const __m256i mask = _mm256_load_si256(reinterpret_cast<const __m256i*>(kTail[n - j]));
      const __m256d u = _mm256_add_pd(zero, _mm256_mul_pd(gi, _mm256_maskload_pd(g + j, mask)));
      const __m256d v = _mm256_add_pd(
          _mm256_add_pd(_mm256_maskload_pd(src + j, mask), _mm256_maskload_pd(wi + j, mask)),
          _mm256_mul_pd(minusOne, u));
      const __m256i before = _mm256_castpd_si256(_mm256_maskload_pd(old + j, mask));
      changed = _mm256_or_si256(changed, _mm256_and_si256(mask, _mm256_xor_si256(_mm256_castpd_si256(v), before)));
      _mm256_maskstore_pd(row + j, mask, v);
    }
  }
  alignas(32) uint64_t lanes[4];
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), changed);
  return lanes[0] | lanes[1] | lanes[2] | lanes[3];
}
#endif

uint64_t VarianceRows(const double* cur, double* nxt, const double* W, const double* g, long r) {
#ifdef ZOTA_ARIMA_AVX2
  if (__builtin_cpu_supports("avx2")) return VarianceRowsAvx2(cur, nxt, W, g, r);
#endif
  return VarianceRowsScalar(cur, nxt, W, g, r);
}

// resid = scale v / sqrt(F) over [from, to], four entries a vector where the processor has
// AVX2: the same operations either way.
void StandardiseScalar(double* resid, const double* F, long from, long to, double scale) {
  for (long t = from; t <= to; ++t) resid[t] = scale * resid[t] / std::sqrt(F[t]);
}

#ifdef ZOTA_ARIMA_AVX2
__attribute__((target("avx2"))) void StandardiseAvx2(double* resid, const double* F, long from, long to,
                                                     double scale) {
  const __m256d s = _mm256_set1_pd(scale);
  long t = from;
  for (; t + 3 <= to; t += 4)
    _mm256_storeu_pd(resid + t, _mm256_div_pd(_mm256_mul_pd(s, _mm256_loadu_pd(resid + t)),
                                              _mm256_sqrt_pd(_mm256_loadu_pd(F + t))));
  StandardiseScalar(resid, F, t, to, scale);
}
#endif

// The standardising of a fully observed range where every v is finite and every F finite and
// positive (the usual case); false, with nothing written, where one is not.
bool StandardiseObserved(double* resid, const double* F, long from, long to, double scale) {
  if (to < from || !AllFinite(resid + from, to - from + 1)) return false;
  // A positive finite double's bits less one lie below those of the largest finite double.
  uint64_t bad = 0;
  for (long t = from; t <= to; ++t) {
    uint64_t bits;
    std::memcpy(&bits, &F[t], sizeof bits);
    bad |= uint64_t(bits - 1 > 0x7FEFFFFFFFFFFFFEULL);
  }
  if (bad != 0) return false;
#ifdef ZOTA_ARIMA_AVX2
  if (__builtin_cpu_supports("avx2")) {
    StandardiseAvx2(resid, F, from, to, scale);
    return true;
  }
#endif
  StandardiseScalar(resid, F, from, to, scale);
  return true;
}

// One period's variance step: F and the gain from the predicted variance's first column,
// then the updated variance into nxt, its bits compared with cur's and folded into a key.
struct ARMAVarianceStep {
  double F = 0, m = 0, ld = 0;
  bool same = false;
  uint64_t key = 0;
};

bool ARMAVarianceUpdate(DYNAMICInfo& d, const double* cur, double* nxt, bool noAR, bool unit,
                        ARMAVarianceStep& step) {
  const long r = d.nState;
  const double* a = static_cast<const double*>(d.A.data);
  const double* c = static_cast<const double*>(d.C.data);
  const double* W = static_cast<const double*>(d.SW.data);
  double* h = d.stateVec1;
  double* col = d.obsState1;
  double* g = d.obsState2;
  if (!noAR)
    for (long i = 0; i < r; ++i) {
      double hs = 0;
      for (long l = 0; l < r; ++l) hs += cur[PackedIndex(i, l)] * a[l];
      h[i] = hs;
    }
  double last = 0;
  if (!noAR)
    for (long l = 0; l < r; ++l) last += h[l] * a[l];
  // (A P A')(i, j) is P(i + 1, j + 1) above the last row; the last row comes from P a.
  auto lastRow = [&](long j) { return noAR ? 0.0 : j + 1 < r ? h[j + 1] : last; };
  // cur(i + 1, 1) and W(i, 0) walked down their columns.
  for (long i = 0, at = 2, w0 = 0; i + 1 < r; at += i + 2, w0 += i + 1, ++i) col[i] = (cur[at] + W[w0]) + 0.0;
  col[r - 1] = (lastRow(0) + W[PackedIndex(r - 1, 0)]) + 0.0;
  // A unit loading's sum of finite terms is 0 + col(0) (its zero terms add signed zeros), which
  // spares the chain of adds.
  double F = 0;
  if (unit && AllFinite(col, r)) F += col[0];
  else
    for (long l = 0; l < r; ++l) F += c[l] * col[l];
  step.F = F;
  if (!(F > 0)) return false;
  step.ld = std::log(F);
  const double m = step.m = 1.0 / std::sqrt(F);
  for (long l = 0; l < r; ++l) {
    double gs = 0;
    gs += col[l] * m;
    g[l] = gs;
  }
  uint64_t changed = VarianceRows(cur, nxt, W, g, r);
  // The cycle test's key folds the last row alone: equal variances still give equal keys,
  // and the key only spares comparisons of the whole variance.
  uint64_t key = 0;
  {
    const long i = r - 1, at = i * (i + 1) / 2;
    const double gi = g[i];
    for (long j = 0; j <= i; ++j) {
      double u = 0;
      u += gi * g[j];
      const double value = (lastRow(j) + W[at + j]) + -1.0 * u;
      uint64_t bits, before;
      std::memcpy(&bits, &value, sizeof bits);
      std::memcpy(&before, &cur[at + j], sizeof before);
      changed |= bits ^ before;
      key ^= bits + uint64_t(at + j);
      nxt[at + j] = value;
    }
  }
  step.same = changed == 0;
  step.key = key;
  return true;
}

// The period's variance results into its slot of the cycle store (at = t % cap), whose
// variance the update already wrote; TRUE when that variance repeats the variance of one of
// the `run` periods recorded before it, the cycle's end.
bool ARMACycleRecord(DYNAMICInfo& d, long at, const ARMAVarianceStep& step, uint64_t* keys, long run) {
  const long r = d.nState, np = d.nStatePacked, cap = d.cycleCapacity, slotSize = d.CycleSlotSize();
  double* slot = d.cycleStore + at * slotSize;
  const double* P = slot;
  std::memcpy(slot + np, d.obsState2, sizeof(double) * size_t(r));
  slot[np + r] = step.m;
  slot[np + r + 1] = step.F;
  slot[np + r + 2] = step.ld;
  keys[at] = step.key;
  for (long k = 2; k <= std::min(run, cap - 1); ++k) {
    const long back = at >= k ? at - k : at - k + cap;
    const double* earlier = d.cycleStore + back * slotSize;
    if (keys[back] == step.key && std::memcmp(earlier, P, sizeof(double) * size_t(np)) == 0) {
      d.cyclePeriod = k;
      return true;
    }
  }
  return false;
}


// A pure moving average's variances by their increments. From the stationary presample the
// predicted variance P(t) falls by a rank-one step, P(t+1) - P(t) = mu(t) w(t) w(t)', and with
// the transition S a shift the step carries itself forward: w(t+1) = S (w(t) - (u/F) col(t)),
// mu(t+1) = mu(t) F(t) / F(t+1), u = w(t)(0), starting from w = S col, mu = -1/F. The filter
// needs only the first column col = P(t) c and F = col(0): col(t+1) = col(t) + mu u w(t). So a
// period costs a few passes over the state instead of one over its variance.
struct MARun {
  long next;    // the period after the last run
  bool frozen;  // the variance stopped changing there
  bool failed;  // F not positive
  double ld;    // log F of the last period run
};

// The sum of log F over [t0, t1], a logarithm of eight F's product at a time (a product that
// nears the range of a double takes them one by one). A recording gets each block's log at its
// last period and 0 at the others, so that a replay's sum is this one's. Periods t0 ..
// t1 (none when t1 < t0).
double MALogDeterminant(const double* F, long t0, long t1, double* seq, long r) {
  constexpr long kBlock = 8;
  double sum = 0;
  for (long s = t0; s <= t1; s += kBlock) {
    const long end = std::min(t1, s + kBlock - 1);
    double product = 1;
    for (long k = s; k <= end; ++k) product *= F[k];
    double ld = 0;
    if (product > 1e-280 && product < 1e280) {
      ld = std::log(product);
    } else {
      for (long k = s; k <= end; ++k) ld += std::log(F[k]);
    }
    sum += ld;
    if (seq != nullptr) {
      for (long k = s; k < end; ++k) seq[(k - t0) * (r + 3) + r + 2] = 0;
      seq[(end - t0) * (r + 3) + r + 2] = ld;
    }
  }
  return sum;
}

// The periods from t0 on until the variance is steady for more than r periods or the range
// ends: F into svhat, the innovations into vhat, the gains into seq (when recording); log F
// is taken after the loop, off the recursion's path. The state stays finite as long as every
// innovation is (the shift brings in zeros), which spares testing it each period.
__attribute__((always_inline)) inline MARun MAIncrementBody(DYNAMICInfo& d, StateWindow& x, long t0, long t1,
                                                            const double* y, double* vhat, double* svhat, double* seq,
                                                            double* work, const double* cur) {
  const long r = d.nState;
  const double* W = static_cast<const double*>(d.SW.data);
  double* col = work;
  double* w = work + r;
  double* g = d.obsState2;
  // The first period's column as the general steps form it, from the presample.
  for (long i = 0, at = 2, w0 = 0; i + 1 < r; at += i + 2, w0 += i + 1, ++i) col[i] = (cur[at] + W[w0]) + 0.0;
  col[r - 1] = (0.0 + W[PackedIndex(r - 1, 0)]) + 0.0;
  for (long i = 0; i + 1 < r; ++i) w[i] = col[i + 1];
  w[r - 1] = 0;
  double F = col[0], mu = -1.0 / F, sumSquares = 0;
  long steady = 0, t = t0;
  MARun run{t1 + 1, false, false, 0.0};
  for (; t <= t1; ++t) {
    x.Shift(0.0);
    double* xs = x.x();
    const double fit = xs[0];
    svhat[t] = F;
    const double v = y[t] - fit;
    if (!(F > 0) || !std::isfinite(F) || !std::isfinite(v)) {
      run.failed = true;
      return run;
    }
    const double m = 1.0 / std::sqrt(F);
    for (long l = 0; l < r; ++l) g[l] = col[l] * m;
    sumSquares += UpdateState(xs, g, r, m, v);
    vhat[t] = v;
    if (seq != nullptr) {
      double* rec = seq + (t - t0) * (r + 3);
      std::memcpy(rec, g, sizeof(double) * size_t(r));
      rec[r] = m, rec[r + 1] = F;
    }
    // The next period's column and the step after it (each from the old col and w).
    const double u = w[0], ratio = u / F, step = mu * u;
    uint64_t changed = 0;
    for (long i = 0; i + 1 < r; ++i) {
      const double next = col[i] + step * w[i];
      uint64_t bits, before;
      std::memcpy(&bits, &next, sizeof bits);
      std::memcpy(&before, &col[i], sizeof before);
      changed |= bits ^ before;
      w[i] = w[i + 1] - ratio * col[i + 1];
      col[i] = next;
    }
    {
      const double next = col[r - 1] + step * w[r - 1];
      uint64_t bits, before;
      std::memcpy(&bits, &next, sizeof bits);
      std::memcpy(&before, &col[r - 1], sizeof before);
      changed |= bits ^ before;
      w[r - 1] = 0.0;
      col[r - 1] = next;
    }
    const double Fnext = col[0];
    mu = mu * (F / Fnext);
    F = Fnext;
    // Unchanged over more than a season's periods (the state's length): the variance has
    // reached its fixed point, and the rest of the range runs on the last period's gain.
    steady = changed == 0 ? steady + 1 : 0;
    if (steady > r && t < t1) {
      run.frozen = true;
      break;
    }
  }
  if (t > t1) t = t1;
  // The last period's log alone: a frozen range's later periods take it.
  run.ld = std::log(svhat[t]);
  const double sumLogDet = MALogDeterminant(svhat, t0, t - 1, seq, r) + run.ld;
  if (seq != nullptr) seq[(t - t0) * (r + 3) + r + 2] = run.ld;
  const double n = double(t - t0 + 1);
  d.nUsed += t - t0 + 1, d.nObsUsed += t - t0 + 1;
  d.sumLogDet += sumLogDet, d.sumConst += -kHalfLog2Pi * n, d.sumRank += n, d.sumSquares += sumSquares;
  d.sumLogL += -0.5 * sumLogDet - 0.5 * sumSquares - kHalfLog2Pi * n;
  d.FInv[0] = 1.0 / std::sqrt(svhat[t]);
  d.lastSVHAT[0] = svhat[t];
  run.next = t + 1;
  return run;
}

#ifdef ZOTA_ARIMA_AVX2
// The same with the state's short loops four entries a vector (no fused multiply-adds: the
// same operations).
__attribute__((target("avx2"))) MARun MAIncrementAvx2(DYNAMICInfo& d, StateWindow& x, long t0, long t1,
                                                      const double* y, double* vhat, double* svhat, double* seq,
                                                      double* work, const double* cur) {
  return MAIncrementBody(d, x, t0, t1, y, vhat, svhat, seq, work, cur);
}
#endif

MARun MAIncrementSteps(DYNAMICInfo& d, StateWindow& x, long t0, long t1, const double* y, double* vhat,
                       double* svhat, double* seq, double* work, const double* cur) {
#ifdef ZOTA_ARIMA_AVX2
  if (__builtin_cpu_supports("avx2")) return MAIncrementAvx2(d, x, t0, t1, y, vhat, svhat, seq, work, cur);
#endif
  return MAIncrementBody(d, x, t0, t1, y, vhat, svhat, seq, work, cur);
}

// The filter over a fully observed range of the ARMA model, the general steps' arithmetic term
// for term, with their passes over the variance (prediction, shocks, update, freeze test)
// fused into one: the same freeze of a fixed point or a cycle, then the frozen loop. The
// variances stay finite on this road (a stationary presample, an invertible MA part), where
// the general steps' products with non-finite values would matter. FALSE when the innovation
// variance is not positive, as the general steps then fail the range.
bool ARMAFilterComplete(DYNAMICInfo& d, long t0, long t1, const double* y, double* vhat, double* svhat,
                        uint64_t* keys, double* seq, double* work) {
  const long r = d.nState, np = d.nStatePacked;
  const double* a = static_cast<const double*>(d.A.data);
  const double* c = static_cast<const double*>(d.C.data);
  StateWindow x(d.x, r);
  const double* g = d.obsState2;
  double* cur = d.P;
  double* nxt = d.PPred;
  bool noAR = true;
  for (long l = 0; l < r && noAR; ++l) noAR = a[l] == 0;
  const bool cycles = d.cycleCapacity > 2 && d.cycleStore != nullptr;
  const bool unit = UnitLoading(c, r);
  long run = 0;
  // With cycles looked for, each period's variance is written straight into its slot of the
  // cycle store (t % cap), which then holds the variances the test compares.
  const long cap = d.cycleCapacity, slotSize = d.CycleSlotSize();
  long ring = cycles ? t0 % cap : 0;
  long from = t0;
  if (noAR && unit && work != nullptr && r >= 2) {
    // P and PPred keep the presample: nothing after the filter reads them on this road.
    const MARun run = MAIncrementSteps(d, x, t0, t1, y, vhat, svhat, seq, work, cur);
    if (run.failed) return false;
    if (run.frozen) {
      d.limitEntry = run.next - 1;
      x.Done();
      ARMADLMFrozenSteps(&d, run.next, t1, run.ld);
      return true;
    }
    from = run.next;
  }
  ARMAVarianceStep step;
  for (long t = from; t <= t1; ++t) {
    const double fit = PredictAndLoad(x, a, c, r, noAR, unit);
    if (cycles) nxt = d.cycleStore + ring * slotSize;
    const bool ok = ARMAVarianceUpdate(d, cur, nxt, noAR, unit, step);
    svhat[t] = step.F;
    if (!ok) return false;
    const double v = y[t] - fit;
    const double ee = UpdateState(x.x(), g, r, step.m, v);
    vhat[t] = v;
    ++d.nUsed, ++d.nObsUsed;
    d.sumLogL += -0.5 * step.ld - 0.5 * ee - kHalfLog2Pi * 1.0;
    d.sumLogDet += step.ld;
    d.sumConst += -kHalfLog2Pi * 1.0;
    d.sumRank += 1.0;
    d.sumSquares += ee;
    d.FInv[0] = step.m;
    d.lastSVHAT[0] = step.F;
    if (seq != nullptr) {
      double* at = seq + (t - t0) * (r + 3);
      std::memcpy(at, g, sizeof(double) * size_t(r));
      at[r] = step.m, at[r + 1] = step.F, at[r + 2] = step.ld;
    }
    std::swap(cur, nxt);
    if (t == t1) break;
    if (step.same || (cycles && ARMACycleRecord(d, ring, step, keys, run++))) {
      d.limitEntry = t;
      if (cur != d.P) std::memcpy(d.P, cur, sizeof(double) * size_t(np));
      std::memcpy(d.PPred, d.P, sizeof(double) * size_t(np));
      x.Done();
      ARMADLMFrozenSteps(&d, t + 1, t1, step.ld);
      return true;
    }
    if (cycles && ++ring == cap) ring = 0;
  }
  if (cur != d.P) std::memcpy(d.P, cur, sizeof(double) * size_t(np));
  std::memcpy(d.PPred, d.P, sizeof(double) * size_t(np));
  x.Done();
  std::memcpy(d.xPred, d.x, sizeof(double) * size_t(r));
  return true;
}

// The general filter's start and finish around the fused loop; false where this road does
// not apply or the range failed (the general filter then runs it).
bool ARMAFilterFast(DYNAMICInfo& d, long t0, long t1, const double* y, double* vhat, double* svhat,
                    uint64_t* keys, double* seq, double* work) {
  if (t1 < t0 || d.limit > 0 || d.nState < 1) return false;
  d.InitialState(t0);
  if (d.presampleFailed || d.nDiffuse != 0 || d.nFree != 0) return false;
  d.sumLogL = d.sumLogDet = d.sumConst = d.sumRank = d.sumSquares = 0;
  d.nUsed = d.nFailed = d.nObsUsed = 0;
  d.limitEntry = t1 + 1;
  d.diffuseEnd = t0 - 1;
  d.cyclePeriod = 0;
  if (!ARMAFilterComplete(d, t0, t1, y, vhat, svhat, keys, seq, work)) return false;
  d.FilterFinish();
  return true;
}

// A fully observed pass whose variance sequence was recorded: the state's recursion alone.
bool ARMAReplay(DYNAMICInfo& d, long t0, long t1, const double* seq, long end, long period) {
  d.InitialState(t0);
  if (d.presampleFailed || d.nDiffuse != 0 || d.nFree != 0) return false;
  d.sumLogL = d.sumLogDet = d.sumConst = d.sumRank = d.sumSquares = 0;
  d.nUsed = d.nFailed = d.nObsUsed = 0;
  const long r = d.nState, k = std::max(period, 1L);
  const long first = std::max(t0, end + 1);
  CycleWalk walk(first, end, k, 1);
  ARMAStateSteps(&d, t0, t1, [&](long t, const double** gain, double* m, double* sv, double* ld) {
    if (t > first) walk.Next();
    const double* at = seq + ((t <= end ? t : walk.phase) - t0) * (r + 3);
    *gain = at, *m = at[r], *sv = at[r + 1], *ld = at[r + 2];
  });
  d.limitEntry = end < t1 ? end : t1 + 1;
  d.cyclePeriod = period;
  d.FilterFinish();
  return true;
}

// Up to four points of a pure moving average at once, a lane each: the recursion of
// MAIncrementBody for every lane in step, the same operations lane by lane (so each lane's
// numbers are those of the point alone), its chains of divisions and square roots shared.
struct MALanes {
  static constexpr long kLanes = 4;
  long r = 0, t0 = 0, t1 = -1;
  const double* y[kLanes] = {};  // by entry
  double* vhat[kLanes] = {};
  double* svhat[kLanes] = {};
  double* work = nullptr;  // col, w, their next copies (r + 1 rows of four each), the state
  long room = 0;           // state rows
  double sumSquares[kLanes] = {};
  long frozenAt[kLanes] = {};  // the period a lane froze at, or t1
  bool failed[kLanes] = {};
};

// One period's state update of the four lanes: x += (col m) e, element by element.
__attribute__((always_inline)) inline void MALanesState(double* __restrict x, const double* __restrict col,
                                                        const double* __restrict m, const double* __restrict e,
                                                        long r) {
  for (long i = 0; i < r; ++i)
    for (long k = 0; k < 4; ++k) {
      double g = 0;
      g += (col[4 * i + k] * m[k]) * e[k];
      x[4 * i + k] += g;
    }
}

// One period's variance step of the four lanes (a frozen lane keeps its column and step),
// with the bits of each lane's column that changed.
__attribute__((always_inline)) inline void MALanesVariance(const double* __restrict col, const double* __restrict w,
                                                           double* __restrict colNext, double* __restrict wNext,
                                                           const double* __restrict ratio,
                                                           const double* __restrict step,
                                                           const uint64_t* __restrict keep, long r,
                                                           uint64_t* __restrict changed) {
  uint64_t c[4] = {0, 0, 0, 0};
  for (long i = 0; i < r; ++i)
    for (long k = 0; k < 4; ++k) {
      const double next = col[4 * i + k] + step[k] * w[4 * i + k];
      const double wn = w[4 * (i + 1) + k] - ratio[k] * col[4 * (i + 1) + k];
      uint64_t bits, before, wbits, wbefore;
      std::memcpy(&bits, &next, sizeof bits);
      std::memcpy(&before, &col[4 * i + k], sizeof before);
      std::memcpy(&wbits, &wn, sizeof wbits);
      std::memcpy(&wbefore, &w[4 * i + k], sizeof wbefore);
      c[k] |= bits ^ before;
      // A kept (frozen) lane's bits stay: keep is all ones there.
      const uint64_t outBits = (bits & ~keep[k]) | (before & keep[k]);
      const uint64_t outW = (wbits & ~keep[k]) | (wbefore & keep[k]);
      std::memcpy(&colNext[4 * i + k], &outBits, sizeof outBits);
      std::memcpy(&wNext[4 * i + k], &outW, sizeof outW);
    }
  for (long k = 0; k < 4; ++k) changed[k] = c[k];
}

__attribute__((always_inline)) inline void MALanesBody(MALanes& L) {
  constexpr long K = MALanes::kLanes;
  const long r = L.r;
  double* col = L.work;
  double* w = col + K * (r + 1);
  double* colNext = w + K * (r + 1);
  double* wNext = colNext + K * (r + 1);
  double* xs = wNext + K * (r + 1);  // rows of the state window
  const double* y[K] = {L.y[0], L.y[1], L.y[2], L.y[3]};
  double* vhat[K] = {L.vhat[0], L.vhat[1], L.vhat[2], L.vhat[3]};
  double* svhat[K] = {L.svhat[0], L.svhat[1], L.svhat[2], L.svhat[3]};
  long base = 0;
  std::fill(xs, xs + K * L.room, 0.0);
  double F[K], mu[K], sq[K] = {0, 0, 0, 0};
  long steady[K] = {0, 0, 0, 0}, frozenAt[K];
  uint64_t keep[K] = {0, 0, 0, 0};
  bool failed[K] = {false, false, false, false};
  for (long k = 0; k < K; ++k) F[k] = col[k], mu[k] = -1.0 / F[k], frozenAt[k] = L.t1;
  for (long t = L.t0; t <= L.t1; ++t) {
    // The shift: the window moves a row, the new last row zero.
    if (base + r + 1 > L.room) {
      std::memmove(xs, xs + K * (base + 1), sizeof(double) * size_t(K * (r - 1)));
      base = 0;
    } else {
      ++base;
    }
    double* x = xs + K * base;
    for (long k = 0; k < K; ++k) x[K * (r - 1) + k] = 0.0;
    double v[K], m[K], e[K];
    for (long k = 0; k < K; ++k) {
      v[k] = y[k][t] - x[k];
      m[k] = 1.0 / std::sqrt(F[k]);
      e[k] = 0;
      e[k] += m[k] * v[k];
      double ee = 0;
      ee += e[k] * e[k];
      sq[k] += ee;
    }
    for (long k = 0; k < K; ++k) {
      svhat[k][t] = F[k];
      vhat[k][t] = v[k];
      if (!(F[k] > 0) || !std::isfinite(F[k]) || !std::isfinite(v[k])) failed[k] = true;
    }
    MALanesState(x, col, m, e, r);
    double ratio[K], step[K];
    uint64_t changed[K];
    for (long k = 0; k < K; ++k) ratio[k] = w[k] / F[k], step[k] = mu[k] * w[k];
    MALanesVariance(col, w, colNext, wNext, ratio, step, keep, r, changed);
    std::swap(col, colNext);
    std::swap(w, wNext);
    for (long k = 0; k < K; ++k) {
      if (keep[k] != 0) continue;
      const double Fnext = col[k];
      mu[k] = mu[k] * (F[k] / Fnext);
      F[k] = Fnext;
      steady[k] = changed[k] == 0 ? steady[k] + 1 : 0;
      if (steady[k] > r && t < L.t1) keep[k] = ~uint64_t(0), frozenAt[k] = t;
    }
  }
  for (long k = 0; k < K; ++k) L.sumSquares[k] = sq[k], L.frozenAt[k] = frozenAt[k], L.failed[k] = failed[k];
}

#ifdef ZOTA_ARIMA_AVX2
__attribute__((target("avx2"))) void MALanesAvx2(MALanes& L) { MALanesBody(L); }
#endif

void MALanesRun(MALanes& L) {
#ifdef ZOTA_ARIMA_AVX2
  if (__builtin_cpu_supports("avx2")) return MALanesAvx2(L);
#endif
  MALanesBody(L);
}

// A lane's log determinant as the point alone sums it: the periods up to its freeze as
// MAIncrementBody does, then the frozen periods' one at a time.
double MALaneLogDet(const double* F, long t0, long t1, long frozenAt) {
  const double ld = std::log(F[frozenAt]);
  double sum = MALogDeterminant(F, t0, frozenAt - 1, nullptr, 0) + ld;
  for (long t = frozenAt + 1; t <= t1; ++t) sum += ld;
  return sum;
}

}  // namespace

// The model part the variance sequence depends on, against the recorded one's (or recorded).
bool BJINFO::SameVarianceModel(bool record) {
  if (seqKey == nullptr) return false;
  const long np = PackedSize(r);
  double* key = seqKey;
  if (record) {
    std::memcpy(key, arRow, sizeof(double) * size_t(r));
    std::memcpy(key + r, shockVar, sizeof(double) * size_t(np));
    std::memcpy(key + r + np, presampleVar, sizeof(double) * size_t(np));
    return true;
  }
  return std::memcmp(key, arRow, sizeof(double) * size_t(r)) == 0 &&
         std::memcmp(key + r, shockVar, sizeof(double) * size_t(np)) == 0 &&
         std::memcmp(key + r + np, presampleVar, sizeof(double) * size_t(np)) == 0;
}

bool BJINFO::FilterObserved(const RANGEINFO& over, double* resid) {
  const long t0 = long(over.start), t1 = long(over.end);
  if (seqValid && seqFrom == over.start && seqTo == over.end && SameVarianceModel(false))
    return ARMAReplay(dlm, t0, t1, seqData, seqEnd, seqPeriod);
  double* seq = displacedPass ? nullptr : seqData;
  if (seq != nullptr) seqValid = false;
  if (!ARMAFilterFast(dlm, t0, t1, yData, resid, svhat, cycleKeys, seq, maWork)) return false;
  if (seq != nullptr) {
    seqValid = SameVarianceModel(true);
    seqFrom = over.start, seqTo = over.end;
    seqEnd = std::min(dlm.limitEntry, t1);
    seqPeriod = dlm.cyclePeriod;
  }
  return true;
}

// The residuals of the last pass at the centre of a search (not a derivative's displaced
// point) over a fully observed range are kept: the optimiser asks for the same point again
// (the gradient at the point a step's trial reached), and the copy is the same bits.
bool BJINFO::LastResiduals(const double* b, double* resid, const RANGEINFO& over) const {
  if (!lastValid || finalPass || over.start != lastFrom || over.end != lastTo) return false;
  if (std::memcmp(b, lastPoint, sizeof(double) * size_t(nOptimised)) != 0) return false;
  std::memcpy(resid + over.start, lastResid + over.start, sizeof(double) * size_t(over.end - over.start + 1));
  return true;
}

void BJINFO::KeepResiduals(const double* b, const double* resid, const RANGEINFO& over, bool complete) {
  lastValid = false;
  if (!complete || finalPass || displacedPass || lastResid == nullptr || over.start < range.start ||
      over.end > range.end)
    return;
  std::memcpy(lastPoint, b, sizeof(double) * size_t(nOptimised));
  std::memcpy(lastResid + over.start, resid + over.start, sizeof(double) * size_t(over.end - over.start + 1));
  lastFrom = over.start, lastTo = over.end;
  lastValid = true;
}

bool BJINFO::LanesApply(const RANGEINFO& over) const {
  return laneWork != nullptr && exactML && !regArima && !diffInModel && !generalFilter && !finalPass && r >= 2 &&
         dlm.limit <= 0 && over.start >= range.start && over.end <= range.end && over.start <= over.end;
}

void BJINFO::MLResidsLanes(const double* const* points, double* const* resid, long count, const RANGEINFO& over,
                           bool* done) {
  constexpr long K = MALanes::kLanes;
  for (long k = 0; k < count; ++k) done[k] = false;
  if (!LanesApply(over) || count < 1 || count > K) return;
  MALanes L;
  L.r = r, L.t0 = long(over.start), L.t1 = long(over.end), L.work = laneWork, L.room = laneRoom;
  double* col = laneWork;
  double* w = col + K * (r + 1);
  bool set[K] = {false, false, false, false};
  long first = -1;
  for (long k = 0; k < count; ++k) {
    if (!ARMADLMSetup(points[k])) continue;
    Adjust(coeffs, over.start, over.end, true, laneY[k]);
    bool complete = true;
    for (int64_t t = over.start; t <= over.end && complete; ++t)
      complete = over.InSample(t) && !IsMissing(laneY[k][t]) && std::isfinite(laneY[k][t]);
    if (!complete) continue;
    // The first period's column as the point alone forms it, from its presample.
    const double* P = presampleVar;
    const double* W = shockVar;
    for (long i = 0, at = 2, w0 = 0; i + 1 < r; at += i + 2, w0 += i + 1, ++i) col[K * i + k] = (P[at] + W[w0]) + 0.0;
    col[K * (r - 1) + k] = (0.0 + W[PackedIndex(r - 1, 0)]) + 0.0;
    for (long i = 0; i + 1 < r; ++i) w[K * i + k] = col[K * (i + 1) + k];
    w[K * (r - 1) + k] = 0;
    L.y[k] = laneY[k], L.vhat[k] = resid[k], L.svhat[k] = laneF[k];
    set[k] = true;
    if (first < 0) first = k;
  }
  if (first < 0) return;
  for (long k = 0; k < K; ++k) {
    if (set[k]) continue;
    // A spare lane repeats a set one into its own arrays (its results are dropped).
    for (long i = 0; i < r; ++i) col[K * i + k] = col[K * i + first], w[K * i + k] = w[K * i + first];
    L.y[k] = L.y[first], L.vhat[k] = laneV[k], L.svhat[k] = laneV[k];
  }
  MALanesRun(L);
  const long n = L.t1 - L.t0 + 1;
  for (long k = 0; k < count; ++k) {
    if (!set[k] || L.failed[k]) continue;
    const double sumLogDet = MALaneLogDet(laneF[k], L.t0, L.t1, L.frozenAt[k]);
    const double logL = -0.5 * (sumLogDet + L.sumSquares[k]) - kHalfLog2Pi * double(n);
    if (IsMissing(logL)) continue;
    const double scale = std::exp(0.5 * (sumLogDet / double(n)));
    double* out = resid[k];
    if (!StandardiseObserved(out, laneF[k], L.t0, L.t1, scale))
      for (long t = L.t0; t <= L.t1; ++t) {
        const double v = out[t], F = laneF[k][t];
        out[t] = (IsMissing(v) || IsMissing(F) || F <= 0) ? 0.0 : scale * v / std::sqrt(F);
      }
    done[k] = true;
  }
}

LOGICAL BJINFO::MLResids(const double* b, double* resid, const RANGEINFO& over) {
  if (LastResiduals(b, resid, over)) return TRUE;
  lastValid = false;
  if (!ARMADLMSetup(b)) return FALSE;
  Adjust(coeffs, over.start, over.end, true);
  const bool concentrated = IsMissing(knownVariance);
  double scale = 1;
  if (r == 0) {
    // White noise around the regression part: unit variances.
    double ss = 0;
    long n = 0;
    for (int64_t t = over.start; t <= over.end; ++t) {
      if (!over.InSample(t) || IsMissing(yData[t])) {
        resid[t] = 0;
        continue;
      }
      ss += yData[t] * yData[t];
      svhat[t] = 1;
      ++n;
    }
    nTotal = n;
    if (n < 1) return FALSE;
    const double f = concentrated ? ss / double(n) : knownVariance;
    variance = concentrated ? f : knownVariance;
    logL = concentrated ? (ss > 0 ? -0.5 * double(n) * (std::log(f) + 1) - kHalfLog2Pi * double(n) : missing)
                        : -0.5 * (double(n) * std::log(f) + ss / f) - kHalfLog2Pi * double(n);
    for (int64_t t = over.start; t <= over.end; ++t)
      if (over.InSample(t) && !IsMissing(yData[t])) resid[t] = yData[t];
    return TRUE;
  }
  // The gain may freeze once steady only where every entry of the range is observed.
  bool complete = true;
  for (int64_t t = over.start; t <= over.end && complete; ++t)
    complete = over.InSample(t) && !IsMissing(yData[t]);
  dlm.autoLimit = complete;
  dlm.frozenSteps = complete && !generalFilter ? ARMADLMFrozenSteps : nullptr;
  if (generalFilter) dlm.cycleCapacity = 0;
  dlm.VHAT = {DPVectorOfScalarsOut, resid};
  dlm.varianceMode = (!finalPass || !concentrated) ? 1 : 2;
  dlm.firstEntry = long(over.start);
  dlm.pass = 0;
  RANGEINFO filterRange = over;
  if (!complete || generalFilter || diffInModel || !FilterObserved(over, resid)) dlm.KalmanFilter(&filterRange);
  if (IsMissing(dlm.logL)) return FALSE;
  if (!finalPass) scale = std::exp(0.5 * dlm.meanLogDet);
  else if (!concentrated) scale = std::sqrt(knownVariance);
  if (!complete || !StandardiseObserved(resid, svhat, long(over.start), long(over.end), scale))
    for (int64_t t = over.start; t <= over.end; ++t) {
      if (!over.InSample(t)) continue;
      const double v = resid[t], F = svhat[t];
      resid[t] = (IsMissing(v) || IsMissing(F) || F <= 0) ? 0.0 : scale * v / std::sqrt(F);
    }
  if (finalPass) {
    logL = dlm.logL;
    variance = concentrated ? dlm.variance : knownVariance;
    nTotal = dlm.nTotal;
  }
  KeepResiduals(b, resid, over, complete);
  return TRUE;
}

LOGICAL BJINFO::CLSResidsCB(double* b, double* resid, RANGEINFO* range, void* user) {
  return static_cast<BJINFO*>(user)->CLSResids(b, resid, *range);
}

LOGICAL BJINFO::MLResidsCB(double* b, double* resid, RANGEINFO* range, void* user) {
  return static_cast<BJINFO*>(user)->MLResids(b, resid, *range);
}

void BJINFO::ObjectiveLanes(const double* points, int64_t m, int64_t n, void* user, double* values) {
  auto* bj = static_cast<BJINFO*>(user);
  RANGEINFO over = bj->nl->range;
  const bool lanes = bj->nl->residualsFn == MLResidsCB && bj->LanesApply(over);
  for (int64_t j = 0; j < m;) {
    const long count = lanes ? long(std::min<int64_t>(4, m - j)) : 1;
    bool done[4] = {false, false, false, false};
    // A point alone costs less alone than in four lanes.
    if (lanes && count > 1) {
      const double* at[4];
      for (long k = 0; k < count; ++k) at[k] = points + (j + k) * n;
      bj->MLResidsLanes(at, bj->laneV, count, over, done);
    }
    for (long k = 0; k < count; ++k) {
      double* p = const_cast<double*>(points + (j + k) * n);
      values[j + k] = done[k] ? ComputeLSObjective(bj->laneV[k], &over, nullptr) : Objective(p, user);
    }
    j += count;
  }
}

double BJINFO::Objective(double* b, void* user) {
  auto* bj = static_cast<BJINFO*>(user);
  RANGEINFO over = bj->nl->range;
  if (!bj->nl->residualsFn(b, bj->trial, &over, user)) return missing;
  return ComputeLSObjective(bj->trial, &over, nullptr);
}

// A one-sided difference with an absolute step. A trial point whose residuals cannot be
// computed gives missing derivatives, which fail the step that asked for them.
// The displaced points' residuals of coefficients i .. i+3 at b, taken in lanes when the
// first of them is asked for, serve the calls for the others at the same point.
bool BJINFO::DisplacedFromLanes(const double* b, long i, double* deriv, const RANGEINFO& over) {
  if (nl->residualsFn != MLResidsCB || !LanesApply(over)) return false;
  const long n = nOptimised;
  const bool stashed = stashValid && i >= stashFrom && i < stashFrom + stashCount && over.start == stashRange.start &&
                       over.end == stashRange.end && std::memcmp(b, stashPoint, sizeof(double) * size_t(n)) == 0;
  if (!stashed) {
    stashValid = false;
    const long count = std::min(4L, n - i);
    if (count < 2) return false;
    const double* points[4];
    for (long k = 0; k < count; ++k) {
      double* p = lanePoints + k * n;
      std::copy(b, b + n, p);
      p[i + k] = b[i + k] + kStep;
      points[k] = p;
    }
    MLResidsLanes(points, laneD, count, over, stashDone);
    std::copy(b, b + n, stashPoint);
    stashFrom = i, stashCount = count, stashRange = over;
    stashValid = true;
  }
  const long k = i - stashFrom;
  if (!stashDone[k]) return false;
  for (int64_t t = over.start; t <= over.end; ++t)
    if (over.InSample(t)) deriv[t] = laneD[k][t];
  return true;
}

void BJINFO::Derivatives(double* b, double* deriv, long i, double* resid, RANGEINFO* range,
                         void* user) {
  auto* bj = static_cast<BJINFO*>(user);
  if (bj->DisplacedFromLanes(b, i, deriv, *range)) {
    for (int64_t t = range->start; t <= range->end; ++t) {
      if (!range->InSample(t)) continue;
      deriv[t] = (deriv[t] - resid[t]) / kStep;
    }
    return;
  }
  const double saved = b[i];
  b[i] = saved + kStep;
  bj->displacedPass = true;
  const LOGICAL ok = bj->nl->residualsFn(b, deriv, range, user);
  bj->displacedPass = false;
  b[i] = saved;
  for (int64_t t = range->start; t <= range->end; ++t) {
    if (!range->InSample(t)) continue;
    deriv[t] = ok ? (deriv[t] - resid[t]) / kStep : missing;
  }
}

void BJINFO::Gradient(NONLININFO* info, void* user) {
  RANGEINFO over = info->range;
  if (!info->residualsFn(info->coeffs, info->residuals, &over, user)) return;
  ++info->functionCalls;
  for (long i = 0; i < long(info->n); ++i)
    info->derivativeFn(info->coeffs, info->derivatives[i], i, info->residuals, &over, user);
  info->lsGradientFn(info->gradient, &info->extract, info->residuals, long(info->n), info->rowWork, &over,
                     info->lsData);
}

}  // namespace zota
