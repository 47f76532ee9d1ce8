// A sample for the statistical kernels' tests: data addressed by entry with optional
// weights, SMPL mask and entry map, and the RANGEINFO that points at them.
#pragma once

#include <cstdint>
#include <vector>

#include "base/rangeinfo.h"

namespace zota {

// Data addressed by entry: element 0 is unused, so entries run from 1. The range's pointers
// are refreshed on each use, so a Sample may be copied.
struct Sample {
  std::vector<double> x, w;
  std::vector<int16_t> mask;
  std::vector<int64_t> map;
  long start = 1, end = 0;
  RANGEINFO range;

  explicit Sample(std::vector<double> values) : x(std::move(values)) {
    x.insert(x.begin(), -999.0);
    end = static_cast<long>(x.size()) - 1;
  }
  Sample& Weights(std::vector<double> v) {
    w = std::move(v);
    w.insert(w.begin(), 0.0);
    return *this;
  }
  Sample& Mask(std::vector<int16_t> v) {
    mask = std::move(v);
    mask.insert(mask.begin(), 0);
    return *this;
  }
  Sample& Map(std::vector<int64_t> v) {
    map = std::move(v);
    map.insert(map.begin(), 0);
    return *this;
  }
  RANGEINFO& R() {
    range = RANGEINFO{};
    range.start = start, range.end = end;
    range.weights = w.empty() ? nullptr : w.data();
    range.smpl = mask.empty() ? nullptr : mask.data();
    range.map = map.empty() ? nullptr : map.data();
    return range;
  }
};

}  // namespace zota
