// The cross-moment matrix CMOMENT keeps for later least squares (LINREG(CMO)), with the
// sample and variable table it was built over. %CMOM shows the kept matrix itself.
// Interpreter thread only.
#pragma once

#include <cstdint>

#include "reports/regression_info.h"

namespace zota {

struct RANGE;

// What the kept matrix holds (Style).
enum : int32_t {
  kCMomPlain = 0,        // cross-products
  kCMomCentred = 1,      // centred cross-products
  kCMomCorrelation = 5,  // centred, then scaled
  kCMomUnusable = 8,     // nothing a reader may use
};

struct CMOMENTINFO {
  int32_t Style = kCMomUnusable;
  int64_t Count = 0;          // variables
  int64_t Observations = 0;
  int64_t CurrentSize = 0;    // capacity of the blocks below, in variables
  int64_t UserSize = 0;       // the size ALLOCATE's CMO asked for; 0 when none
  VARLAG* Table = nullptr;    // permanent
  double* Matrix = nullptr;   // permanent, packed Count
  double* Means = nullptr;
  double* Scales = nullptr;
  int64_t Start = 0, End = 0;
  long* SavedSample = nullptr;  // compressed SMPL list, or null
  double* Spread = nullptr;     // permanent copies addressed by entry over Start..End, or null
  double* Weights = nullptr;
  int64_t* Shuffle = nullptr;
};

extern CMOMENTINFO CMoment;

// Frees what CMoment holds and marks it unusable (release).
void CMomentRelease();
// Marks it unusable without freeing (the permanent storage was released whole).
void CMomentForget();
// Frees the saved sample copies.
void CMomentReleaseSample();
// The kept sample into the range (mask, spread, weights and map in temporary storage);
// 1402 unless %CMOM still shows the kept matrix and it holds plain cross-products, or, for a
// reader that undoes the centring and scaling itself (anyStyle), any usable style.
void CMomentRange(RANGE* range, bool anyStyle = false);
// Least-squares cross-products of the record's regressors and the right-hand side from the
// kept matrix; 1405 with the label of a variable that is not in it.
void CMomentCrossProducts(REGRESSIONINFO* record);

}  // namespace zota
