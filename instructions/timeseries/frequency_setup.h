// How the complex-series instructions read their source, range, target and new start:
// one-input instructions (source, start, end, target, new start) and two-input ones
// (first, second, start, end, target, new start). Both make the target's storage cover
// the target range and add it to its defined range before the sources are checked.
#pragma once

#include "base/types.h"
#include "language/workspace/range.h"

namespace zota {

class SERIES;

struct UNITRANSFORM {
  RANGE source;                  // ends not given come from the source's defined range
  RANGE target;                  // the source range shifted to the new start
  COMPLEX* targetData = nullptr;  // addressed by entry number
  COMPLEX* sourceData = nullptr;
  SERIES* sourceSeries = nullptr;
  SERIES* targetSeries = nullptr;
};

struct BITRANSFORM {
  RANGE range;  // by default the entries both sources define
  RANGE target;
  COMPLEX* targetAt = nullptr;  // the entries at the first of each range
  COMPLEX* firstAt = nullptr;
  COMPLEX* secondAt = nullptr;
};

// Parameters 1 source (506 when missing), 2-3 range, 4 target (default the source), 5 new
// start.
void StdUniTransformSetup(UNITRANSFORM& u);
// Parameters 1 and 2 the sources, 3-4 range, 5 target (default the first), 6 new start.
void BiTransformSetup(BITRANSFORM& b);

// The source range of an instruction that reads parameters 1-3 like the one-input set-up
// but writes a range of its own (CSAMPLE, FOLD, POLAR, CXTR): 506 without a source.
RANGE ComplexSourceRange(SERIES** source);

}  // namespace zota
