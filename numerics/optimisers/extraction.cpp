// Standard extraction members and the entry protocol.
#include "numerics/optimisers/extraction.h"

namespace zota {

double LinearExtract(long mappedEntry, long valueIndex, double** data, void*) {
  const double* series = data[valueIndex];
  return series ? series[mappedEntry] : 1.0;
}

LOGICAL StdSMPLFunc(long entry, void* smplData) {
  const auto* flags = static_cast<const int16_t*>(smplData);
  return flags && flags[entry] == 0;
}

long StdRemapFunc(long entry, void* remapData) {
  // No null test here: LinearExtractorOver installs this function only when the range has a map.
  return static_cast<const long*>(remapData)[entry];
}

EXTRACTFUNC LinearExtractorOver(const RANGEINFO& range) {
  EXTRACTFUNC x;
  x.extractFunc = LinearExtract;
  if (range.smpl != nullptr) {
    x.smplFunc = StdSMPLFunc;
    // The record borrows the range's arrays, so they must outlive it.
    x.smplData = range.smpl;
  }
  if (range.map != nullptr) {
    x.remapFunc = StdRemapFunc;
    x.remapData = range.map;
  }
  return x;
}

LOGICAL ExtractEntry(const EXTRACTFUNC& x, long entry, double* values) {
  // The first test sees the original entry; the second test, the extractor and postFunc see the
  // mapped one. If entry 3 maps to 7, smplFunc gets 3 and extractFunc 7. An entry left out leaves
  // values untouched.
  if (x.smplFunc && x.smplFunc(entry, x.smplData)) return FALSE;
  const long mapped = x.remapFunc ? x.remapFunc(entry, x.remapData) : entry;
  if (x.mappedSmplFunc && x.mappedSmplFunc(mapped, x.mappedSmplData)) return FALSE;
  if (x.extractFunc)
    for (long i = 0; i < x.count; ++i) values[i] = x.extractFunc(mapped, i, x.data, x.extractData);
  if (x.postFunc) x.postFunc(mapped, values, x.count, x.postData);
  return TRUE;
}

}  // namespace zota
