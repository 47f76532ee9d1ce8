// The sample a statistic or fit works on: a contiguous range of entries, optionally
// thinned by an SMPL mask, weighted and read through an entry map; and the SMPL list,
// the compact form in which a mask outlives the instruction that built it.
#pragma once

#include <cstdint>

#include "base/types.h"

namespace zota {

// A plain record, usually a local of the caller; it owns none of the arrays it points
// to. Every array is addressed by entry number (element t belongs to entry t).
struct RANGEINFO {
  int64_t start = 1;
  int64_t end = 0;             // end < start is an empty range
  int16_t* smpl = nullptr;     // 0 skipped, non-zero in the sample; null: all in sample
  double* spread = nullptr;    // variance per observation
  double* weights = nullptr;   // weight per observation
  int64_t* map = nullptr;      // data of entry t are read at index map[t]

  // The SMPL list of the mask over start..end in permanent storage (the caller frees it
  // with EMemoryManager::FreePerm), or null without a mask. A list holds, for each run of
  // skipped entries in increasing order, its first entry and, for runs longer than one,
  // its last entry negated; 0 ends it. Skipped entries at or below 0 cannot be written
  // (error 511).
  long* SMPLCompress() const;
  // A mask for start..end in temporary storage at the caller's level, built from an SMPL
  // list; a null list clears the mask. An empty range is error 511.
  void SMPLExpand(const long* list);

  int64_t Count() const { return end >= start ? end - start + 1 : 0; }
  bool InSample(int64_t t) const { return smpl == nullptr || smpl[t] != 0; }
};

}  // namespace zota
