// Variance-coefficient labels. With one variable a block is its name, or name{lag} for
// each of two or more lags; with several, each coefficient also carries its position:
// (j) for a diagonal block, (j,k) for triangular and full ones, (j,k)(c) for VECH.
#include "instructions/garch/garch_layout.h"

#include <cstdio>

#include "estimators/garch/garch_model.h"

namespace zota {

namespace {

// "name", "name{lag}", followed by the position text.
void Put(REGLABEL& label, const char* name, long lag, bool lagged, const char* position) {
  if (lagged) {
    std::snprintf(label, kRegressorLabelBytes, "%s{%ld}%s", name, lag, position);
  } else {
    std::snprintf(label, kRegressorLabelBytes, "%s%s", name, position);
  }
}

}  // namespace

void BuildLabels(REGLABEL* labels, long n, long lags, int32_t shape, const char* name) {
  const bool lagged = lags >= 2;
  const long count = lags > 1 ? lags : 1;
  long at = 0;
  char position[24];
  if (n == 1) {
    if (shape == kBlockStrictLower) return;
    for (long l = 1; l <= count; ++l) Put(labels[at++], name, l, lagged, "");
    return;
  }
  const long m = n * (n + 1) / 2;
  for (long l = 1; l <= count; ++l) {
    switch (shape) {
      case kBlockDiagonal:
        for (long j = 1; j <= n; ++j) {
          std::snprintf(position, sizeof position, "(%ld)", j);
          Put(labels[at++], name, l, lagged, position);
        }
        break;
      case kBlockPacked:
      case kBlockLower:
        for (long j = 1; j <= n; ++j)
          for (long k = 1; k <= j; ++k) {
            std::snprintf(position, sizeof position, "(%ld,%ld)", j, k);
            Put(labels[at++], name, l, lagged, position);
          }
        break;
      case kBlockFull:
        for (long j = 1; j <= n; ++j)
          for (long k = 1; k <= n; ++k) {
            std::snprintf(position, sizeof position, "(%ld,%ld)", j, k);
            Put(labels[at++], name, l, lagged, position);
          }
        break;
      case kBlockVech:
        for (long j = 1; j <= n; ++j)
          for (long k = 1; k <= j; ++k)
            for (long c = 1; c <= m; ++c) {
              std::snprintf(position, sizeof position, "(%ld,%ld)(%ld)", j, k, c);
              Put(labels[at++], name, l, lagged, position);
            }
        break;
      default: break;
    }
  }
}

}  // namespace zota
