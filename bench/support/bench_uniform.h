// Reproducible uniform numbers for the benchmark data: a 64-bit linear congruential generator,
// so every run on every machine times the same design.
#pragma once

#include <cstdint>

namespace zota {

class BenchUniform {
 public:
  explicit BenchUniform(uint64_t seed = 12345) : state_(seed) {}
  // Uniform on [0, 1) from the top 53 bits.
  double operator()() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return double(state_ >> 11) / 9007199254740992.0;
  }

 private:
  uint64_t state_;
};

}  // namespace zota
