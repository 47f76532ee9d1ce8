// The per-entry data-extraction record through which every estimator reads regressors,
// instruments, residuals and derivatives, its standard members and the entry protocol that
// every kernel walking a sample follows.
#pragma once

#include <cstdint>

#include "base/rangeinfo.h"
#include "base/types.h"

namespace zota {

// A plain record copied by value; a null function member skips its step.
struct EXTRACTFUNC {
  long count = 0;             // values extracted per entry
  double** data = nullptr;    // handed to the extractor unchanged
  LOGICAL (*smplFunc)(long entry, void* smplData) = nullptr;  // true: leave the entry out
  void* smplData = nullptr;
  double (*extractFunc)(long mappedEntry, long valueIndex, double** data,
                        void* extractData) = nullptr;
  void* extractData = nullptr;
  void (*postFunc)(long mappedEntry, double* values, long count, void* postData) = nullptr;
  void* postData = nullptr;
  long (*remapFunc)(long entry, void* remapData) = nullptr;
  void* remapData = nullptr;
  LOGICAL (*mappedSmplFunc)(long mappedEntry, void* mappedSmplData) = nullptr;
  void* mappedSmplData = nullptr;
};

// Cross-product styles, as bit flags.
using CMOMSTYLE = int;
constexpr CMOMSTYLE kCMomCentre = 1;   // remove the weighted means first
constexpr CMOMSTYLE kCMomAverage = 2;  // divide by the sum of weights

// Element mappedEntry of data array valueIndex; 1.0 for a null array (the constant term).
double LinearExtract(long mappedEntry, long valueIndex, double** data, void* extractData);
// Leaves out entries whose 16-bit flag in smplData is 0; a null array leaves out nothing.
LOGICAL StdSMPLFunc(long entry, void* smplData);
// The entry read for an entry: element `entry` of the long array in remapData.
long StdRemapFunc(long entry, void* remapData);

// A linear extractor that leaves out what the range's sample drops and reads entries through
// its SHUFFLE map, if it has them; count and data are the caller's.
EXTRACTFUNC LinearExtractorOver(const RANGEINFO& range);

// The entry protocol for one entry: FALSE when a sample test leaves it out, else TRUE with
// the values extracted and post-processed.
LOGICAL ExtractEntry(const EXTRACTFUNC& x, long entry, double* values);

// Data index of entry t: where spread, weight, dependent and residual arrays are read.
inline int64_t DataIndex(const RANGEINFO& range, int64_t t) {
  return range.map ? range.map[t] : t;
}

}  // namespace zota
