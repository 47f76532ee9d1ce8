// The record of the kept cross-moment matrix. Its type sits below the workspace so that the
// one instance (CMoment) lives with the interpreter's other state (interpreter_state.h).
#pragma once

#include <cstdint>

#include "reports/regression_info.h"

namespace zota {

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

}  // namespace zota
