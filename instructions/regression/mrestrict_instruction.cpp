// MRESTRICT: RESTRICT with the restrictions given as a matrix R and a vector r (zero when
// absent). It makes RESTRICT's checks on the count and on the saved regression.
#include "base/memory.h"
#include "base/messages.h"
#include "instructions/regression/regression_test_instructions.h"
#include "instructions/regression/restriction_state.h"
#include "language/frontend/handler_args.h"
#include "language/workspace/matrix.h"

namespace zota {

void MRestrictInstruction() {
  if (!ParamGiven(1)) ArgumentMissing("MRESTRICT", "restrictions");
  const int64_t m = ParamInteger(1, 0);
  if (m < 1) ArgumentOutOfRange("restrictions parameter", double(m), "positive");
  if (!ParamGiven(2)) ArgumentMissing("MRESTRICT", "R Matrix");
  RequireSavedRegression(kRegHasRange, "RESTRICT/MRESTRICT Instruction");
  const TESTOPTIONS options = ReadTestOptions();
  const long k = long(REGRESSIONINFO::Saved().NReg);
  auto* given = ParamObject<MATRIX>(2);
  if (given == nullptr) error(msg::kArrayUnusable);
  if (given->data == nullptr) error(msg::kArrayNotDimensioned, given->name);
  const int64_t rows = given->transposed ? given->columns : given->rows;
  const int64_t columns = given->transposed ? given->rows : given->columns;
  // Without a column count there is one column: only a one-coefficient R fits it.
  if (rows != m || (columns != k && !(columns == 0 && k == 1))) {
    error(msg::kWrongDimensions, long(m), k, long(rows), long(columns));
  }
  double* R = RestrictionRows(m, k);
  double* r = RestrictionRows(m, 1);
  // A matrix is stored by columns, a transposed one by rows.
  const auto* values = static_cast<const double*>(given->data);
  for (int64_t i = 0; i < m; ++i) {
    for (long j = 0; j < k; ++j) R[i * k + j] = given->transposed ? values[i * k + j] : values[j * m + i];
    r[i] = 0;
  }
  if (ParamGiven(3)) {
    auto* v = ParamObject<MATRIX>(3);
    if (v == nullptr) error(msg::kArrayUnusable);
    if (v->data == nullptr) error(msg::kArrayNotDimensioned, v->name);
    if (!((v->rows == 1 && v->columns == m) || (v->rows == m && v->columns < 2))) {
      error(msg::kWrongDimensions, long(m), 1L, long(v->rows), long(v->columns));
    }
    const auto* rv = static_cast<const double*>(v->data);
    for (int64_t i = 0; i < m; ++i) r[i] = rv[i];
  }
  RestrictionGeneral(options, R, r, long(m), 4);
}

}  // namespace zota
