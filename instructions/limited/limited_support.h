// Small helpers the limited-dependent handlers share: output series made ready for writing
// over a range, and vector options checked for their shape.
#pragma once

#include "base/rangeinfo.h"

namespace zota {

class SERIES;
class MATRIX;
struct ZMODELINFO;

// The series' storage extended over the range (context "Writing") and its defined range
// widened to include it; returns its entry-addressed values. Null for a null series.
double* SeriesForWriting(SERIES* series, const RANGEINFO& range);
// The values of a VECTOR option that must hold n values (1 x n or n x 1): error 601 without
// data, 605 for another shape.
double* VectorOfLength(MATRIX* vector, long n);
// These models compute clustered standard errors only with ROBUSTERRORS: CLUSTER alone
// gets warning 1944 once, so plain standard errors are not taken for clustered ones.
void WarnClusterWithoutRobust(int robSlot, int cluSlot);
// A censored model censors only the values equal to a limit: values past it get warning
// 1946 with their count, once for each side.
void WarnBeyondCensoringLimits(const ZMODELINFO& zm);

}  // namespace zota
