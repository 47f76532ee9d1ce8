// The cross-moment matrix CMOMENT keeps for later least squares (LINREG(CMO)), with the
// sample and variable table it was built over. Interpreter thread only.
#pragma once

#include <cstdint>

#include "reports/regression_info.h"

namespace zota {

struct RANGE;

enum : int32_t {
  kCMomPlain = 0,       // cross-products
  kCMomCentred = 1,     // centred cross-products
  kCMomCorrelation = 2,
  kCMomGone = 8,        // released, replaced by a matrix or resized: unusable
};

struct CMOMENTINFO {
  int32_t Style = kCMomGone;
  int64_t Count = 0;          // variables
  VARLAG* Table = nullptr;    // permanent, Count entries
  double* Matrix = nullptr;   // permanent, packed Count
  int64_t Start = 0, End = 0;
  long* SavedSample = nullptr;  // compressed SMPL list, or null
  double* Spread = nullptr;     // permanent copies over Start..End (entry-addressed), or null
  double* Weights = nullptr;
  int64_t* Shuffle = nullptr;
};

extern CMOMENTINFO CMoment;

// Frees what CMoment holds and marks it unusable (release, MAT, SET, resize of %CMOM).
void CMomentRelease();
// The same after the permanent storage was released whole.
void CMomentForget();
// The kept sample into the range (mask, spread, weights and map in temporary storage);
// 1402 unless the kept matrix holds plain cross-products.
void CMomentRange(RANGE* range);
// Least-squares cross-products of the record's regressors and the right-hand side from the
// kept matrix; 1405 with the label of a variable that is not in it.
void CMomentCrossProducts(REGRESSIONINFO* record);

}  // namespace zota
