// Small helpers the limited-dependent handlers share: output series made ready for writing
// over a range, and vector options checked for their shape.
#pragma once

#include "base/rangeinfo.h"

namespace zota {

class SERIES;
class MATRIX;

// The series' storage extended over the range (context "Writing") and its defined range
// widened to include it; returns its entry-addressed values. Null for a null series.
double* SeriesForWriting(SERIES* series, const RANGEINFO& range);
// The values of a VECTOR option that must hold n values (1 x n or n x 1): error 601 without
// data, 605 for another shape.
double* VectorOfLength(MATRIX* vector, long n);

}  // namespace zota
