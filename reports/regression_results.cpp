// Setting the reserved result variables after a regression. The saved copy is the one
// %BETA and %XX look at, so they are set after the record is saved.
#include "reports/regression_results.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/memory.h"
#include "base/messages.h"
#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/optimiser_record.h"
#include "reports/covariance_report.h"
#include "numerics/optimisers/parameter_binding.h"
#include "reports/result_variables.h"

namespace zota {

// Works out standard errors and hands a finished regression record over to the reserved result
// variables. RegressionFinishUp sets the order: the covariance is printed, then this function
// fills the record's StdErrors and TStats, then the record is saved, and most variables are set
// after that from the record or its saved copy. Its bits argument picks the steps. The remaining
// functions stand apart from that sequence and set variables from a residual covariance, an
// optimiser or a test.
void RegressionStdErrVect(REGRESSIONINFO* r) {
  const long n = long(r->NReg + r->Extra);
  for (long i = 0; i < n; ++i) {
    // The lower triangle is packed by rows, so diagonal i sits at i * (i + 1) / 2 + i: elements 0,
    // 2 and 5 for the first three coefficients. Only statistic type 1 is scaled by SEESQ;
    // otherwise the matrix is used as the covariance itself.
    const double v = r->CrossProducts[i * (i + 1) / 2 + i] * (r->StatisticType == 1 ? r->SEESQ : 1);
    const double b = r->Coefficients[i];
    // A variance that is not positive (or lost in rounding) has no standard error: NA
    // rather than 0, which would make a t statistic look meaningful.
    if (IsMissing(v) || !(v > 0) || std::sqrt(v) < std::fabs(b) * precision) {
      r->StdErrors[i] = missing;
      r->TStats[i] = missing;
    } else {
      r->StdErrors[i] = std::sqrt(v);
      r->TStats[i] = b / r->StdErrors[i];
    }
  }
  SetResultMatrixCopy("%STDERRS", n, 1, r->StdErrors, n);
  SetResultMatrixCopy("%TSTATS", n, 1, r->TStats, n);
}

// Collects the names into a single warning. A null label array or a blank label falls back to the
// position counted from 1, so unlabelled gaps at 0 and 2 are reported as "1, 3".
void WarnUnidentified(const REGLABEL* labels, const double* covariance, long n) {
  std::string names;
  for (long i = 0; i < n; ++i) {
    if (!IsMissing(covariance[i * (i + 1) / 2 + i])) continue;
    if (!names.empty()) names += ", ";
    names += labels != nullptr && labels[i][0] != '\0' ? std::string(labels[i]) : std::to_string(i + 1);
  }
  if (!names.empty()) warn(msg::kNotIdentified, names.c_str());
}

void RegressionFinishUp(REGRESSIONINFO* r, LOGICAL printCovariance, long bits) {
  if (printCovariance && r->HaveCovariance) RegressionOutputVCVCoeffs(r);
  if ((bits & kRegVarStdErrs) && r->HaveCovariance) RegressionStdErrVect(r);
  if (bits & kRegVarSave) r->Save();
  const long n = long(r->NReg);
  // Since packing is by rows, the leading n by n block is simply the first n * (n + 1) / 2
  // elements of the larger matrix. With NReg 2 and Extra 1, %XX takes 3 of the 6 elements %XXSYS
  // takes, from the same start.
  const long all = long(r->NReg + r->Extra);
  if (bits & kRegVarBeta) {
    // %BETA and %XX look at the saved copy when there is one; they must not point into the
    // instruction's temporary storage.
    const bool saved = (bits & kRegVarSave) && (r->KindFlags & kRegHasArrays);
    double* beta = saved ? REGRESSIONINFO::Saved().Coefficients : r->Coefficients;
    if (saved) {
      SetResultMatrixView("%BETA", n, 1, beta, n);
    } else {
      SetResultMatrixCopy("%BETA", n, 1, beta, n);
    }
    SetResultMatrixCopy("%BETASYS", all, 1, r->Coefficients, all);
    if (r->HaveCovariance) {
      // The packed cross-products are the symmetric matrix's own storage.
      double* xx = saved ? REGRESSIONINFO::Saved().CrossProducts : r->CrossProducts;
      if (saved) {
        SetResultMatrixView("%XX", n, n, xx, n * (n + 1) / 2);
      } else {
        SetResultMatrixCopy("%XX", n, n, xx, n * (n + 1) / 2);
      }
      SetResultMatrixCopy("%XXSYS", all, all, r->CrossProducts, all * (all + 1) / 2);
    } else {
      // Empty matrices replace those of an earlier regression, which would otherwise stay beside
      // the new %BETA.
      SetResultMatrixCopy("%XX", 0, 0, nullptr, 0);
      SetResultMatrixCopy("%XXSYS", 0, 0, nullptr, 0);
    }
  }
  if (bits & kRegVarSample) {
    REGRESSIONINFO& s = REGRESSIONINFO::Saved();
    // The saved record owns its compressed sample, so the previous one is released before the
    // pointer is overwritten.
    if (s.SavedSample != nullptr) EMemoryManager::FreePerm(s.SavedSample);
    s.SavedSample = r->Range.SMPLCompress();
  }
  SetResultNumber("%NREG", double(r->NReg));
  SetResultNumber("%NFREE", double(r->NFree));
  if (bits & kRegVarFit) {
    SetResultNumber("%SIGMASQ", r->SIGMASQ);
    SetResultNumber("%RSS", r->RSS);
    SetResultNumber("%SSERROR", r->RSS);
    if (!(bits & kRegVarKeepNDF)) {
      SetResultNumber("%NDF", double(r->NDF));
      SetResultNumber("%SEESQ", r->NDF > 0 ? r->SEESQ : missing);
    }
  }
  if (bits & kRegVarObs) {
    SetResultNumber("%NOBS", double(r->NObs));
    SetResultNumber("%NMISS", double(r->NMiss));
  }
}

double RegressionSystemDeterm(const double* packed, long n) {
  const size_t size = size_t(n) * size_t(n + 1) / 2;
  SetResultMatrixCopy("%SIGMA", n, n, packed, long(size));
  // The factorisation gets a copy because the caller's matrix is const.
  std::vector<double> work(packed, packed + size);
  double logdet = missing;
  const long rank = n > 0 ? symalg(work.data(), n, SYMALG_FACTORSTRICT, &logdet, nullptr) : 0;
  // A rank below n means a singular matrix, so anything symalg put in logdet is discarded for NA.
  if (rank < n || n <= 0) logdet = missing;
  SetResultNumber("%LOGDET", logdet);
  return logdet;
}

// Either argument may be null, and its variables then keep their earlier values, as %LAGRANGE does
// without constraints. Only status 1 counts as converged.
void NonlinFinishUp(const NONLININFO* nonlin, const NLPARMWORKINGINFO* binding) {
  if (nonlin != nullptr) {
    SetResultNumber("%CONVCRIT", nonlin->critValue);
    SetResultNumber("%CVCRIT", nonlin->critValue);
    SetResultNumber("%ITERS", double(nonlin->iterations));
    SetResultNumber("%CONVERGED", nonlin->status == 1 ? 1 : 0);
  }
  if (binding != nullptr && binding->nconstraints > 0 && binding->multipliers != nullptr) {
    SetResultMatrixCopy("%LAGRANGE", long(binding->nconstraints), 1, binding->multipliers,
                        long(binding->nconstraints));
  }
}

void SetStdTestVariables(double statistic, double significance) {
  SetResultNumber("%CDSTAT", statistic);
  SetResultNumber("%SIGNIF", significance);
}

}  // namespace zota
