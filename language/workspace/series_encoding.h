// What a series made by ENCODE carries in SERIES::encoding: its (series, lag) components and
// their weights, so that a regression on it can be rewritten on the components.
#pragma once

#include <cstdint>

#include "reports/regression_info.h"

namespace zota {

struct SERIESENCODING {
  int64_t count = 0;
  VARLAG* components = nullptr;  // count entries
  double* weights = nullptr;     // count values
};

}  // namespace zota
