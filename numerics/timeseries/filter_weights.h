// More lag filters beside the flat and Henderson averages: Spencer's 15- and 21-term
// averages, the flat lagging average, filters from a vector of weights, the product of
// ordinary and seasonal differences, and the band a filter makes in the rows of a matrix.
// Arrays are in temporary storage at the caller's level.
#pragma once

#include <cstdint>

#include "numerics/timeseries/filter_record.h"

namespace zota {

// Spencer's average of s = 15 or 21 terms, lags -(s/2)..s/2; false for another s.
bool FilterSetSpencer(int64_t s, FILTERRECORD* f);
// The mean of the entry and the n - 1 before it (n below 1 means 1).
void FilterSetLagging(int64_t n, FILTERRECORD* f);
// Weights v(0..h-1) at lags 0..h-1 (lagging), or at lags 0, 1, -1, ..., h-1, -(h-1) with
// weight v(|lag|) (centred); with unitSum every weight divided by the sum of all.
void FilterSetWeights(const double* v, int64_t h, bool centred, bool unitSum, FILTERRECORD* f);
// (1 - L)^d (1 - L^s)^D expanded: for i = 0..d, j = 0..D the term of lag i + j s, in that
// order. d and D must not be negative.
void FilterSetDifference(int64_t d, int64_t D, int64_t s, FILTERRECORD* f);
// Writes the filter into rows r0..rlast - 1 of a rows x columns matrix stored by columns:
// row r has each term's weight at column c0 + (r - r0) + lag, where that column exists.
void FilterBand(const FILTERRECORD& f, double* matrix, int64_t rows, int64_t columns, int64_t r0,
                int64_t c0, int64_t rlast);

}  // namespace zota
