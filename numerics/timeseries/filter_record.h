// The lag filter record shared by the filters, the ARMA start values, equations and the
// equation builder: output at entry t is the sum over terms of weight_j x[t - lag_j].
#pragma once

#include <cstdint>

namespace zota {

struct FILTERRECORD {
  int64_t* lags = nullptr;    // negative values are leads; temporary storage
  double* weights = nullptr;  // one per lag
  int64_t count = 0;          // number of terms
  int64_t maxLag = 0;         // largest lag
  int64_t minLag = 0;         // smallest lag
};

}  // namespace zota
