// The statistics a description of one sample reports from its moments: mean, variance and
// the t test of a zero mean, bias-adjusted skewness and excess kurtosis with their normal
// tests, and the Jarque-Bera test.
#pragma once

#include "base/rangeinfo.h"

namespace zota {

struct MomentTests {
  double mean = 0, variance = 0, stdDev = 0, stdErrMean = 0;
  double t = 0, tSignif = 0;
  bool hasSkewness = false, hasKurtosis = false;  // Neff of at least 3 and 4, a spread
  double skewness = 0, skewSignif = 0;
  double kurtosis = 0, kurtSignif = 0;
  double jarqueBera = 0, jbSignif = 0;
};

// m: total weight, mean and the second to fourth moments divided by the total weight (about
// the mean when centred, about zero otherwise); neff = (sum w)^2 / sum w^2. Missing values
// mark what cannot be formed.
MomentTests DescribeMoments(const double m[5], double neff, bool centred);

// The fractiles of the sample's valid values (entry map applied, weights not) for count
// fractions, by the rule of SortedFractile, found by selection rather than a full sort;
// missing for an empty sample. Returns the number of valid values.
long SampleFractiles(const double* x, const RANGEINFO& range, const double* fractions,
                     long count, double* out);

}  // namespace zota
