// General linear restrictions on the last regression: the test, the restricted coefficients
// and covariance basis, and their replacing the saved ones.
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "instructions/regression/restriction_state.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/types/type_table.h"
#include "language/workspace/matrix.h"
#include "estimators/least_squares/regression_residuals.h"
#include "instructions/regression/regression_unravel.h"
#include "instructions/regression/residual_series.h"
#include "language/workspace/equation.h"
#include "language/workspace/frml.h"
#include "language/workspace/series.h"
#include "reports/regression_ending.h"
#include "reports/regression_report.h"
#include "reports/regression_results.h"
#include "reports/regressor_labels.h"

namespace zota {

// Carries a general linear restriction test through from options to output. RestrictionGeneral
// works out which results the options call for, has WaldGeneral compute them with the statistic,
// writes them over the saved regression under REP or CRE, and prints the test. Under CRE,
// RestrictedRegression then refits from that same saved regression, so the replacement has to come
// first. Otherwise an explicit PRI ends in ShortReport, which works on a copy of the record.
// RESTRICT's slot names serve MRESTRICT too, which holds only while the slots compared here agree.
static_assert(kRestrictOptCoe == kMrestrictOptCoe && kRestrictOptCov == kMrestrictOptCov &&
              kRestrictOptRep == kMrestrictOptRep && kRestrictOptCre == kMrestrictOptCre &&
              kRestrictOptUnr == kMrestrictOptUnr && kRestrictOptVec == kMrestrictOptVec);

namespace {

double* TempDoubles(long n) {
  // A count of zero still asks for one element, so a regression without regressors never requests
  // an empty block.
  return static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(n > 0 ? n : 1), sizeof(double)));
}

// Null means only that the option was not written; one written without a usable matrix is an
// error, so callers can read null as no output wanted.
MATRIX* OutputMatrix(int slot) {
  if (!OptionGiven(slot)) return nullptr;
  auto* matrix = OptionObject<MATRIX>(slot);
  if (matrix == nullptr) error(msg::kArrayUnusable);
  return matrix;
}

// The saved regression's table with the restricted coefficients and the saved basis.
void ShortReport(const TESTOPTIONS& options, const double* coefficients) {
  REGRESSIONINFO record = REGRESSIONINFO::Saved();
  REGOUT out;
  out.Header(&record, options.print, nullptr, "Linear Model", "Restricted Regression");
  out.ShowDepvar(&record, FALSE);
  REGTABLEOUTPUT table;
  table.FromRecord(record);
  // Set after FromRecord, since the record still holds the unrestricted coefficients when neither
  // REP nor CRE was given.
  table.coefficients = coefficients;
  table.rows = long(record.NReg);
  table.stdErrors = TempDoubles(long(record.NReg));
  out.TableInsert(&table);
  out.Show();
}

// The saved regression, now holding the restricted coefficients and basis, fitted again in
// full: report, result variables, equation, formula, residuals and coefficients series; it
// becomes the last regression. Its degrees of freedom gain the restrictions' rank.
void RestrictedRegression(const TESTOPTIONS& options, long rank, long slot) {
  const REGRESSIONINFO& s = REGRESSIONINFO::Saved();
  REGRESSIONINFO r;
  r.Reload();
  if (OptionInteger(kRestrictOptUnr) == 1) {
    RegressionUnravel(&r, 0);
    RegressorLabels(r.Table, long(r.NReg), r.Labels);
  }
  // Read after the unravelling, which can change the number of regressors; the arrays below are
  // sized by this count.
  const long k = long(r.NReg);
  r.StatisticType = options.fForm ? 1 : 2;
  RANGEINFO& range = r.Range;
  auto** pointers = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(k > 0 ? k : 1),
                                                                    sizeof(double*)));
  // Each pointer is indexed by the entry of the fit with the lag already built in; a null one
  // stands for the constant.
  for (long i = 0; i < k; ++i) pointers[i] = RegressorData(r.Table[i].series, r.Table[i].lag, range);
  r.DataPointers = pointers;
  r.Extractor.count = k;
  r.Extractor.data = pointers;
  r.DependentData = RegressorData(r.Dependent, 0, range);
  if (r.DependentData == nullptr) error(msg::kSeriesDoesNotExist);
  // Indexed by entry number, hence the size: a range of 5 to 104 takes 105 values, and entries 0
  // to 4 stay missing.
  double* residuals = TempDoubles(long(range.end + 1));
  for (int64_t t = 0; t <= range.end; ++t) residuals[t] = missing;
  double* row = TempDoubles(k + 1);
  RegressionComputeResiduals(residuals, r.DependentData, r.Extractor, r.Coefficients, k, row,
                             range);
  // Keeps NReg plus SecondCorrection at its old total less the rank, whatever unravelling did to
  // k. With 5 regressors, no earlier correction and rank 2, k = 5 gives -2 and k = 7 gives -4;
  // both total 3. It must be taken before EndRegression, while s still describes the earlier fit.
  r.SecondCorrection = s.SecondCorrection + s.NReg - (k + rank);

  RegressionEnding ending;
  ending.print = options.print;
  ending.model = "Linear Model";
  ending.method = "Restricted Regression";
  ending.residuals = residuals;
  ending.range = &range;
  ending.printCovariance = OptionInteger(kRestrictOptVcv) == 1 ? TRUE : FALSE;
  EndRegression(&r, ending);

  auto* define = OptionObject<EQUATION>(kRestrictOptDef);
  if (define != nullptr && define != EQUATION::kNotGiven) RegressionDefineEquation(&r, define, residuals);
  if (OptionGiven(kRestrictOptFrm)) RegressionSaveFormula(&r, OptionObject<FRML>(kRestrictOptFrm));
  RegressionSaveResiduals(&r, ParamSeries(slot), residuals, range);
  RegressionSaveCoefficients(&r, ParamSeries(slot + 1));
}

}  // namespace

void RestrictionGeneral(const TESTOPTIONS& options, const double* R, const double* r, long m,
                        long slot) {
  REGRESSIONINFO& s = REGRESSIONINFO::Saved();
  const long k = long(s.NReg);
  const bool unravel = OptionInteger(kRestrictOptUnr) == 1;
  const bool replace = OptionInteger(kRestrictOptRep) == 1 || OptionInteger(kRestrictOptCre) == 1;
  MATRIX* coe = unravel ? nullptr : OutputMatrix(kRestrictOptCoe);
  MATRIX* cov = unravel ? nullptr : OutputMatrix(kRestrictOptCov);
  const bool wantCovariance = replace || OptionGiven(kRestrictOptCov);
  const bool explicitPrint = options.printGiven && options.print;
  // Replacing needs coefficients and basis together, so wanting the covariance implies wanting the
  // coefficients. PRI counts only when written on the line, because printing is on by default.
  const bool wantCoefficients = wantCovariance || OptionGiven(kRestrictOptCoe) ||
                                OptionInteger(kRestrictOptVec) == 1 || explicitPrint;

  double* restricted = nullptr;
  if (wantCoefficients) {
    restricted = coe != nullptr ? static_cast<double*>(coe->Write(k, 1)) : TempDoubles(k);
  }
  double* restrictedBasis = nullptr;
  if (wantCovariance) {
    if (cov != nullptr) {
      restrictedBasis = static_cast<double*>(cov->Write(k, k));
    } else if (replace) {
      // The saved basis is then both input and output of WaldGeneral, which has to work in place;
      // no copy is needed afterwards.
      restrictedBasis = s.CrossProducts;
    } else {
      restrictedBasis = TempDoubles(k * (k + 1) / 2);
    }
  }
  const WALDTEST test = WaldGeneral(R, r, m, s.Coefficients, s.CrossProducts, k, restricted,
                                    restrictedBasis);
  if (replace) {
    std::memcpy(s.Coefficients, restricted, sizeof(double) * size_t(k));
    // Only a COV matrix leaves the basis elsewhere. It is copied as a packed triangle, 6 values
    // for k = 3.
    if (restrictedBasis != s.CrossProducts) {
      std::memcpy(s.CrossProducts, restrictedBasis, sizeof(double) * size_t(k * (k + 1) / 2));
    }
  }
  // Comes before the refit, because the test scales by the saved SEESQ and NDF, which the refit
  // replaces.
  RestrictionDoTest(options, options.title, test, m);
  if (OptionInteger(kRestrictOptCre) == 1) {
    // When the residuals cannot be recomputed, CRE stops at the replaced coefficients and basis,
    // and the short report is skipped as well.
    if ((s.KindFlags & kRegResidualsRecomputable) != 0) RestrictedRegression(options, test.rank, slot);
    return;
  }
  if (explicitPrint && (s.KindFlags & kRegLinearForm) != 0) ShortReport(options, restricted);
}

}  // namespace zota
