// General linear restrictions on the last regression: the test, the restricted coefficients
// and covariance basis, and their replacing the saved ones.
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "instructions/regression/restriction_state.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/matrix.h"
#include "reports/regression_report.h"

namespace zota {

static_assert(kRestrictOptCoe == kMrestrictOptCoe && kRestrictOptCov == kMrestrictOptCov &&
              kRestrictOptRep == kMrestrictOptRep && kRestrictOptCre == kMrestrictOptCre &&
              kRestrictOptUnr == kMrestrictOptUnr && kRestrictOptVec == kMrestrictOptVec);

namespace {

double* TempDoubles(long n) {
  return static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(n > 0 ? n : 1), sizeof(double)));
}

MATRIX* OutputMatrix(int slot) {
  if (!OptionGiven(slot)) return nullptr;
  auto* matrix = OptionObject<MATRIX>(slot);
  if (matrix == nullptr) error(msg::kArrayUnusable);
  return matrix;
}

// The saved regression's table with the restricted coefficients and the saved basis.
void ShortReport(const TESTOPTIONS& options, const double* coefficients) {
  REGRESSIONINFO record = REGRESSIONINFO::Saved;
  REGOUT out;
  out.Header(&record, options.print, nullptr, "Linear Model", "Restricted Regression");
  out.ShowDepvar(&record, FALSE);
  REGTABLEOUTPUT table;
  table.FromRecord(record);
  table.coefficients = coefficients;
  table.rows = long(record.NReg);
  table.stdErrors = TempDoubles(long(record.NReg));
  out.TableInsert(&table);
  out.Show();
}

}  // namespace

void RestrictionGeneral(const TESTOPTIONS& options, const double* R, const double* r, long m) {
  REGRESSIONINFO& s = REGRESSIONINFO::Saved;
  const long k = long(s.NReg);
  const bool unravel = OptionInteger(kRestrictOptUnr) == 1;
  const bool replace = OptionInteger(kRestrictOptRep) == 1 || OptionInteger(kRestrictOptCre) == 1;
  MATRIX* coe = unravel ? nullptr : OutputMatrix(kRestrictOptCoe);
  MATRIX* cov = unravel ? nullptr : OutputMatrix(kRestrictOptCov);
  const bool wantCovariance = replace || OptionGiven(kRestrictOptCov);
  const bool explicitPrint = options.printGiven && options.print;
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
      restrictedBasis = s.CrossProducts;
    } else {
      restrictedBasis = TempDoubles(k * (k + 1) / 2);
    }
  }
  const WALDTEST test = WaldGeneral(R, r, m, s.Coefficients, s.CrossProducts, k, restricted,
                                    restrictedBasis);
  if (replace) {
    std::memcpy(s.Coefficients, restricted, sizeof(double) * size_t(k));
    if (restrictedBasis != s.CrossProducts) {
      std::memcpy(s.CrossProducts, restrictedBasis, sizeof(double) * size_t(k * (k + 1) / 2));
    }
  }
  RestrictionDoTest(options, options.title, test, m);
  if (OptionInteger(kRestrictOptCre) == 1) return;
  if (explicitPrint && (s.KindFlags & kRegLinearForm) != 0) ShortReport(options, restricted);
}

}  // namespace zota
