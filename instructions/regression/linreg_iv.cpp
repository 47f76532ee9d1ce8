// LINREG's instrumental-variables and linear GMM passes: two-stage least squares with
// W = (Z'Z)^-1, a user's weight matrix, two-step or iterated GMM with W = S^-1, and the
// statistics of the over-identifying restrictions.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/fmt.h"
#include "base/messages.h"
#include "estimators/covariance/moment_covariance.h"
#include "estimators/covariance/robust_covariance.h"
#include "estimators/least_squares/regression_residuals.h"
#include "estimators/work_arrays.h"
#include "instructions/regression/linreg_instruction.h"
#include "instructions/regression/regressor_list.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/instrument_list.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"
#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/cross_products.h"

namespace zota {

namespace {

// W from IWM (inverted), WMA (as is) or (Z'Z)^-1; returns 2 for a user's matrix, else 1.
int SetWMatrix(GMMINFO* g, const double* wma, const double* iwm, const RANGEINFO& range) {
  // IWM wins when both matrices are given. The sample filter is put on the instruments first
  // because the cross products, here and in the caller, are taken through them.
  const long L = g->nInstruments;
  g->instruments.smplFunc = range.smpl != nullptr ? StdSMPLFunc : nullptr;
  g->instruments.smplData = range.smpl;
  g->wMatrix = TempDoubles(PackedSize(L));
  int result = 2;
  long singularity = 0;
  if (iwm != nullptr) {
    std::memcpy(g->wMatrix, iwm, sizeof(double) * size_t(PackedSize(L)));
    g->wRank = symalg(g->wMatrix, L, SYMALG_INVERSE, nullptr, nullptr, &singularity);
  } else if (wma != nullptr) {
    std::memcpy(g->wMatrix, wma, sizeof(double) * size_t(PackedSize(L)));
    // A WMA matrix is used without being factored, so its rank is taken to be full and the
    // singularity warning below cannot arise for it.
    g->wRank = L;
  } else {
    // Z'Z is accumulated over a copy of the range with spread and weights removed; the caller's
    // range keeps both for the later passes.
    RANGEINFO plain = range;
    plain.spread = nullptr;
    plain.weights = nullptr;
    ComputeXX(g->wMatrix, nullptr, g->instruments, L, g->zValues, plain, 0);
    g->wRank = symalg(g->wMatrix, L, SYMALG_INVERSE, nullptr, nullptr, &singularity);
    result = 1;
  }
  // A rank below L only warns: the estimation goes on with the inverse symalg left.
  if (g->wRank != L) warn(msg::kSingularWeightMatrix, int(singularity));
  return result;
}

// The moment covariance S of the current residuals, by the settings' kernel.
void MomentCovariance(LINREGIV* iv) {
  GMMINFO* g = iv->gmm;
  // A non-null zuMean is the signal to centre the moments; LinregIVSetup allocates it only for the
  // CEN option.
  const CMOMSTYLE style = g->zuMean != nullptr ? kCMomCentre : 0;
  const int flags = g->mcov != nullptr ? g->mcov->flags : kMCovDependent;
  // Clusters are tested first, so they win when both flags are set. Without covariance settings
  // the dependent form is used.
  if (flags & kMCovClusters) {
    MCovGroup(g->sMatrix, iv->residuals, g, style, *iv->range);
  } else if (flags & kMCovDependent) {
    MCovZudep(g->sMatrix, iv->residuals, g, style, *iv->range);
  } else {
    MCovNoZudep(g->sMatrix, iv->residuals, g, style, *iv->range);
  }
}

// g = Z'v through the instruments, less n m with ZUM; returns n.
long MomentVector(LINREGIV* iv, double* out, const double* v, const double* means) {
  GMMINFO* g = iv->gmm;
  // The number of entries used comes back from the cross product and scales the means: with n = 50
  // and a mean of 0.2, the element of Z'v is reduced by 10.
  const long n = ComputeXY(out, g->instruments, g->nInstruments, g->zValues, *iv->range, v);
  if (means != nullptr)
    for (long i = 0; i < g->nInstruments; ++i) out[i] -= double(n) * means[i];
  return n;
}

const double* kMeans = nullptr;  // ZUM's values for the current LINREG, or null

}  // namespace

void LinregIVSetup(LINREGIV* iv) {
  REGRESSIONINFO* r = iv->record;
  GMMINFO* g = iv->gmm;
  const long K = long(r->NReg);
  const long L = long(NumberInstruments);
  // Fewer instruments than regressors cannot identify the coefficients, so this refuses before any
  // block is sized. L equal to K passes and leaves no over-identifying restrictions.
  if (L < K) error(msg::kTooFewInstruments, int(K), int(L));
  g->SetupBlocks(L, K);
  for (long i = 0; i < L; ++i) {
    SERIES* s = InstrumentTable[i].series;
    // Shifting the pointer back by the lag lets entry t be read directly: at lag 1, index 10
    // reaches the series' entry 9. Computed series and those without data get null, having no
    // stored values to point into.
    g->instrumentSeries[i] = s == nullptr || s->computed || s->Data() == nullptr
                                 ? nullptr
                                 : reinterpret_cast<double*>(s->Data()) - InstrumentTable[i].lag;
  }
  const double* iwm = SymmetricOption(kLinregOptIwm, L);
  const double* wma = SymmetricOption(kLinregOptWma, L);
  iv->userWeights = SetWMatrix(g, wma, iwm, *iv->range) == 2;
  iv->wRank = g->wRank;
  if (iv->userWeights) r->StatisticType = 2;
  // Z'X does not depend on the weights W, so it is formed once here and reused by each pass. It
  // must follow SetWMatrix, which sets the instruments' sample filter.
  ComputeXZ(g->zx, g->instruments, L, g->zValues, r->Extractor, K, r->RowBuffer, *iv->range);
  if (OptionInteger(kLinregOptCen) == 1) g->zuMean = TempDoubles(L);
  // Cleared on each set-up because the pointer is file-wide: ZUM values of an earlier LINREG would
  // otherwise reach LinregIVEstimate.
  kMeans = nullptr;
  if (OptionGiven(kLinregOptZum)) {
    auto* m = OptionObject<MATRIX>(kLinregOptZum);
    if (m == nullptr) error(msg::kArrayUnusable);
    if (m->data == nullptr) error(msg::kArrayNotDimensioned, m->name);
    if (!((m->rows == 1 && m->columns == L) || (m->rows == L && m->columns <= 1)))
      error(msg::kWrongDimensions, int(L), 1, int(m->rows), int(m->columns));
    kMeans = static_cast<const double*>(m->data);
  }
  // An explicit UPD decides the method even beside a user's weight matrix. Failing that, a given
  // matrix means one pass with that matrix, and OPT asks for iteration only when neither is
  // present.
  if (OptionGiven(kLinregOptUpd)) {
    iv->method = int(OptionInteger(kLinregOptUpd));
  } else if (OptionGiven(kLinregOptWma) || OptionGiven(kLinregOptIwm)) {
    iv->method = 1;
  } else {
    iv->method = OptionInteger(kLinregOptOpt) == 1 ? 3 : 1;
  }
  // Beyond a 16-bit count the passes would wrap: the count is kept usable instead.
  const int64_t ite = std::min<int64_t>(OptionInteger(kLinregOptIte), 32767);
  iv->limit = 1;
  // With a count below 2, method 3 keeps a limit of 1 and runs the same passes as two-step;
  // iterated then stays false, and the report gets no optimiser record.
  if (iv->method == 3 && ite >= 2) {
    iv->limit = long(ite);
    iv->iterated = true;
  }
  const bool robust = OptionInteger(kLinregOptRob) == 1;
  iv->jChoice = OptionGiven(kLinregOptJro) ? int(OptionInteger(kLinregOptJro))
                                            : (robust ? 1 : 0);
  iv->trace = OptionInteger(kLinregOptTra) == 1;
}

void LinregIVEstimate(LINREGIV* iv) {
  REGRESSIONINFO* r = iv->record;
  GMMINFO* g = iv->gmm;
  const long K = long(r->NReg);
  const long L = g->nInstruments;
  const RANGEINFO& range = *iv->range;
  // The robust J statistic follows the covariance actually computed (set after the set-up).
  if (!OptionGiven(kLinregOptJro)) iv->jChoice = iv->robust ? 1 : 0;
  double* zy = TempDoubles(L);
  double* wzx = TempDoubles(L * K);
  double* wzy = TempDoubles(L);
  // Pass 0 estimates with the starting W, and later passes reweight. Method 1 runs pass 1 alone,
  // method 2 runs passes 0 and 1, and method 3 with a limit of 10 runs passes 0 to 10, eleven
  // estimates.
  for (long pass = iv->method == 1 ? 1 : 0; pass <= iv->limit; ++pass) {
    if (pass > 0 && iv->method != 1) {
      // S is built from the residuals the previous pass left in iv->residuals, so this must come
      // before they are recomputed below. It is copied because the inversion works in place and
      // sMatrix has to survive.
      MomentCovariance(iv);
      std::memcpy(g->wMatrix, g->sMatrix, sizeof(double) * size_t(PackedSize(L)));
      long singularity = 0;
      const long rank = symalg(g->wMatrix, L, SYMALG_INVERSE, nullptr, nullptr, &singularity);
      if (rank != L) warn(msg::kSingularWeightMatrix, int(singularity));
    }
    MomentVector(iv, zy, r->DependentData, kMeans);
    // Z'X is stored by regressor, L values each, so regressor c starts at c * L; the product W Z'X
    // keeps that layout.
    for (long c = 0; c < K; ++c) PackedTimes(g->wMatrix, g->zx + c * L, wzx + c * L, L);
    PackedTimes(g->wMatrix, zy, wzy, L);
    for (long a = 0; a < K; ++a) {
      for (long b = 0; b <= a; ++b) {
        double s = 0;
        for (long i = 0; i < L; ++i) s += g->zx[a * L + i] * wzx[b * L + i];
        // Only the lower triangle of X'Z W Z'X is formed, packed by rows: a = 2, b = 1 goes to
        // element 4.
        r->CrossProducts[a * (a + 1) / 2 + b] = s;
      }
      double c = 0;
      for (long i = 0; i < L; ++i) c += g->zx[a * L + i] * wzy[i];
      r->RightHandSide[a] = c;
    }
    // The inverse overwrites the cross products, so the next line gets the coefficients by one
    // multiplication, and the same array is the plain covariance factor after the last pass.
    r->Rank = symalg(r->CrossProducts, K, SYMALG_INVERSE, nullptr, nullptr);
    PackedTimes(r->CrossProducts, r->RightHandSide, r->Coefficients, K);
    RegressionComputeResiduals(iv->residuals, r->DependentData, r->Extractor, r->Coefficients, K,
                               r->RowBuffer, range);
    iv->nonlin->iterations = pass;
    std::memcpy(g->coefWork, r->Coefficients, sizeof(double) * size_t(K));
    if (iv->trace) {
      fmtOutput("\nLinear GMM Zezorotion, Iteration %ld\n", long(pass));
      fmtOutput("New Coefficients:\n");
      for (long i = 0; i < K; ++i) fmtOutput("%14.6lg%s", r->Coefficients[i], (i + 1) % 5 ? " " : "\n");
      fmtOutput("\n");
    }
  }
  // This takes the plain inverse, so it has to run before the robust covariance is written over
  // the same array.
  g->RobustSetup(r->CrossProducts);
  if (iv->robust) {
    ComputeIVRobustCovariance(r->CrossProducts, iv->residuals, &r->Extractor, range, g, FALSE);
  }
  // Instrument statistics.
  MomentVector(iv, g->zu, iv->residuals, kMeans);
  // The quadratic form uses the W of the last pass with moments from the final residuals.
  r->UZWZU = PackedQuadratic(g->wMatrix, g->zu, g->zu, L);
  // Five independent instruments and three estimated coefficients give 2 degrees; an exactly
  // identified model gives 0.
  r->JDegrees = double(iv->wRank - r->Rank);
  if (iv->jChoice == 0) {
    r->JStat = r->UZWZU;
    r->JForm = r->StatisticType == 1 ? -2 : -1;
    return;
  }
  // The robust J figures are read from g after this computation. Its matrix goes to scratch, so
  // the reported covariance stays the plain one.
  if (!iv->robust) {
    double* scratch = TempDoubles(PackedSize(K));
    ComputeIVRobustCovariance(scratch, iv->residuals, &r->Extractor, range, g, FALSE);
  }
  if (iv->jChoice == 1) {
    r->JStat = g->RobustJStatistic();
    r->JForm = 1;
  } else {
    r->JStat = r->UZWZU;
    r->JSignif = g->JRobustSignif(r->UZWZU);
    r->JForm = 2;
  }
}

}  // namespace zota
