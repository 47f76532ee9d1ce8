// FMATRIX: a lag filter (from an equation or cards, or the product of ordinary and seasonal
// differences) written into the rows of a matrix as a band, each row one column to the
// right of the row above.
#include <algorithm>

#include "base/dateinfo.h"
#include "base/messages.h"
#include "instructions/timeseries/filter_get.h"
#include "instructions/timeseries/frequency_handlers.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/equation.h"
#include "language/workspace/matrix.h"
#include "numerics/timeseries/filter_weights.h"

namespace zota {

void FMatrixInstruction() {
  const int64_t d = OptionInteger(kFmatrixOptDif);
  const int64_t seasonal = OptionInteger(kFmatrixOptSdi);
  if (d < 0) ArgumentOutOfRange("DIF", double(d), ">=0");
  if (seasonal < 0) ArgumentOutOfRange("SDI", double(seasonal), ">=0");
  FILTERRECORD filter;
  if (d == 0 && seasonal == 0) {
    filterGet(OptionObject<EQUATION>(kFmatrixOptEqu), &filter);
  } else {
    const int64_t span = OptionInteger(kFmatrixOptSpa) != 0 ? OptionInteger(kFmatrixOptSpa) : BaseDate().periods;
    FilterSetDifference(d, seasonal, span, &filter);
  }
  if (OptionGiven(kFmatrixOptSca)) {
    const double scale = OptionReal(kFmatrixOptSca, 1.0);
    for (int64_t j = 0; j < filter.count; ++j) filter.weights[j] *= scale;
  }
  MATRIX* matrix = ParamObject<MATRIX>(1);
  if (matrix == nullptr) error(msg::kArrayUnusable);
  long rows = 0, columns = 0;
  auto* a = static_cast<double*>(MATRIX::Check(matrix)->Use(&rows, &columns));
  if (OptionInteger(kFmatrixOptZer) != 0) std::fill(a, a + int64_t(rows) * columns, 0.0);
  const int64_t r0 = ParamInteger(2, 0) > 0 ? ParamInteger(2, 0) - 1 : 0;
  const int64_t c0 = ParamInteger(3, 0) > 0 ? ParamInteger(3, 0) - 1 : 0;
  const int64_t rlast = ParamInteger(4, 0) >= 1 ? ParamInteger(4, 0) : rows;
  FilterBand(filter, a, rows, columns, r0, c0, rlast);
}

}  // namespace zota
