// The encoding a series made by ENCODE carries: the regressors it combines and its weights,
// so that a regression on encoded series can be restated in terms of those regressors.
#pragma once

#include <cstdint>

#include "language/workspace/series.h"
#include "reports/regression_info.h"

namespace zota {

// Kept in permanent storage in one block (the record, then the table, then the weights)
// and pointed to by SERIES::encoding.
struct SERIESENCODING {
  VARLAG* table = nullptr;    // the regressors (series, lag), count of them
  double* weights = nullptr;  // the series' weight on each regressor
  int64_t count = 0;
  int16_t created = 0;        // ENCODE made the series itself (and deletes it when clearing)
};

// The encoding of a series, or null.
inline const SERIESENCODING* SeriesEncoding(const SERIES* series) {
  return series != nullptr ? static_cast<const SERIESENCODING*>(series->encoding) : nullptr;
}

// Attaches a copy of the table and weights, replacing an earlier encoding.
void SeriesEncodingAttach(SERIES* series, const VARLAG* table, const double* weights,
                          int64_t count, bool created);
// Releases the series' encoding, if any.
void SeriesEncodingRelease(SERIES* series);

}  // namespace zota
