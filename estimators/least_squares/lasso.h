// Penalised least squares by cyclic coordinate descent on X'X and X'y alone: lasso (L1
// penalty) or ridge (L2 penalty), with per-coefficient penalty weights and one coefficient
// that may be held fixed.
#pragma once

#include <cstdint>

namespace zota {

// A plain record filled by the caller; K = nCoefficients.
struct LASSOPARAMS {
  double* xx = nullptr;        // packed K
  double* xy = nullptr;        // K; becomes the partial residual vector when partial is null
  double lambda = 0;
  double xyMax = 0;            // out: largest |xy| at entry
  double* beta = nullptr;      // K start values in, solution out
  double* partial = nullptr;   // xy - xx beta, used as given when not null; out: the final one
  void* reserved = nullptr;
  int32_t nCoefficients = 0;
  int32_t fixedIndex = 0;      // 1-based coefficient never updated; 0 none
  int32_t maxIterations = 1000;
  int32_t iterations = 0;      // out: passes made
  double delta = 0;            // out: largest change in the last pass
  double remaining = 0;        // out: the distance to the solution the last passes imply
  double tolerance = 1e-7;     // convergence threshold and the smallest usable diagonal
  double* penaltyWeights = nullptr;  // K, or null: ones from the temporary pool
  int* unitWeightList = nullptr;     // indices whose weight becomes 1, ended by a negative
  int32_t penaltyType = 1;           // 1 L1; any other value L2
};

constexpr int32_t kPenaltyL1 = 1;
constexpr int32_t kPenaltyL2 = 2;

// Passes stop when the distance left to the solution, as the contraction of the last two
// passes bounds it, is within the tolerance (a pass's own change understates it when the
// passes contract slowly), or at the pass limit. Returns true; results in the record.
bool ccd_common(LASSOPARAMS* p);

}  // namespace zota
