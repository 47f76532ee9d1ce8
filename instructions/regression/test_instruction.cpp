// TEST: tests that coefficients of the last regression, given by number (or all), equal
// given values or zero; the coefficients and their covariance basis may be supplied.
#include <cmath>

#include "base/fmt.h"
#include "base/memory.h"
#include "base/messages.h"
#include "instructions/regression/regression_test_instructions.h"
#include "instructions/regression/restriction_state.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/types/type_table.h"
#include "language/workspace/matrix.h"
#include "reports/regressor_labels.h"

namespace zota {

namespace {

// A k-vector option: 1 x k, k x 1 or k x 0; its values.
const double* VectorOption(int slot, long k) {
  auto* v = OptionObject<MATRIX>(slot);
  if (v == nullptr) error(msg::kArrayUnusable);
  if (v->data == nullptr) error(msg::kArrayNotDimensioned, v->name);
  const bool fits = (v->rows == 1 && v->columns == k) || (v->rows == k && v->columns < 2);
  if (!fits) error(msg::kWrongDimensions, k, 1L, long(v->rows), long(v->columns));
  return static_cast<const double*>(v->data);
}

}  // namespace

void TestInstruction() {
  RequireSavedRegression(kRegHasRange, "TEST Instruction");
  const REGRESSIONINFO& s = REGRESSIONINFO::Saved();
  const long k = long(s.NReg);
  const TESTOPTIONS options = ReadTestOptions();
  long m = 0;
  long* picks = nullptr;
  if (OptionInteger(kTestOptAll) == 1) {
    m = k;
    picks = AllPositions(k);
  } else {
    long read = 0;
    const int64_t* numbers = CardList(kTypeInteger, long(OptionInteger(kTestOptEnt)), &read);
    picks = static_cast<long*>(EMemoryManager::AllocTemp(uint64_t(read > 0 ? read : 1), sizeof(long)));
    for (long i = 0; i < read; ++i) {
      if (numbers[i] < 1 || numbers[i] > k) error(msg::kCoefficientOutOfRange, long(numbers[i]), k);
      picks[i] = long(numbers[i] - 1);
    }
    m = read;
  }

  const bool zeros = OptionInteger(kTestOptZer) == 1;
  const double* values = nullptr;
  if (OptionGiven(kTestOptVec)) {
    const double* vec = VectorOption(kTestOptVec, k);
    auto* kept = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(m > 0 ? m : 1), sizeof(double)));
    // A coefficient without a usable hypothesised value drops out of the test.
    long n = 0;
    for (long i = 0; i < m; ++i) {
      const double v = vec[picks[i]];
      if (IsMissing(v) || !std::isfinite(v)) continue;
      picks[n] = picks[i];
      kept[n++] = v;
    }
    m = n;
    values = kept;
  } else if (!zeros) {
    // A short values card is an error: only the values written may be read.
    values = static_cast<const double*>(CardValues(kTypeReal, m, nullptr));
  }

  const double* basis = s.CrossProducts;
  if (OptionGiven(kTestOptCov)) {
    auto* v = OptionObject<MATRIX>(kTestOptCov);
    if (v == nullptr) error(msg::kArrayUnusable);
    if (v->data == nullptr) error(msg::kArrayNotDimensioned, v->name);
    if (v->rows != k || (v->columns != k && v->columns != 0)) {
      error(msg::kWrongDimensions, k, k, long(v->rows), long(v->columns));
    }
    basis = static_cast<const double*>(v->data);
  }
  const double* beta = OptionGiven(kTestOptCoe) ? VectorOption(kTestOptCoe, k) : s.Coefficients;

  if (options.print && options.title != nullptr) fmtOutput("\n%s\n", options.title);
  if (m == 0) return;  // nothing left to test
  if (values == nullptr && options.print && (s.KindFlags & kRegLinearForm) != 0) {
    fmtOutput("\nNull Hypothesis : The Following Coefficients Are Zero\n");
    auto* tested = static_cast<VARLAG*>(EMemoryManager::AllocTemp(uint64_t(m), sizeof(VARLAG)));
    for (long i = 0; i < m; ++i) tested[i] = s.Table[picks[i]];
    RegressionVariablesPrint(tested, m);
  }
  const WALDTEST test = WaldConstantValue(beta, basis, k, picks, m, values);
  RestrictionDoTest(options, nullptr, test, m);
}

}  // namespace zota
