// Output series and vector arguments of the limited-dependent handlers.
#include "instructions/limited/limited_support.h"

#include "base/messages.h"
#include "estimators/limited_dependent/likelihood_model.h"
#include "language/frontend/handler_args.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"

namespace zota {

// The range is extended before the type and data tests, so they judge the storage that will be
// written. The result is indexed by entry number, not from range.start.
double* SeriesForWriting(SERIES* series, const RANGEINFO& range) {
  if (series == nullptr) return nullptr;
  SERIES::ExtendRange(series, range, "Writing");
  if (series->elementType != 2 || series->Data() == nullptr) error(msg::kSeriesDoesNotExist);
  // A start of 0 counts as not yet defined. The defined range only widens: 10 to 50 written over 5
  // to 40 becomes 5 to 50.
  if (series->definedStart == 0 || series->definedStart > range.start)
    series->definedStart = range.start;
  if (series->definedEnd < range.end) series->definedEnd = range.end;
  return reinterpret_cast<double*>(series->Data());
}

double* VectorOfLength(MATRIX* vector, long n) {
  if (vector == nullptr) error(msg::kArrayUnusable);
  if (vector->data == nullptr) error(msg::kArrayNotDimensioned, vector->name);
  // The column form also accepts a column count of 0.
  if (!((vector->rows == 1 && vector->columns == n) || (vector->rows == n && vector->columns <= 1)))
    error(msg::kWrongDimensions, int(n), 1, int(vector->rows), int(vector->columns));
  return static_cast<double*>(vector->data);
}

void WarnClusterWithoutRobust(int robSlot, int cluSlot) {
  if (OptionGiven(cluSlot) && OptionInteger(robSlot) != 1) warn(msg::kClusterNeedsRobust);
}

void WarnBeyondCensoringLimits(const ZMODELINFO& zm) {
  int64_t above = 0, below = 0;
  // Both counts start at zero and are filled in together; each side then warns only if its own
  // count is positive.
  CensoredBeyondLimits(zm, &above, &below);
  if (above > 0) warn(msg::kBeyondCensoringLimit, above, "upper");
  if (below > 0) warn(msg::kBeyondCensoringLimit, below, "lower");
}

}  // namespace zota
