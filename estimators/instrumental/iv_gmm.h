// Instrumental-variables and GMM estimation work: the record holding the instrument
// extraction, weight matrix, moment vector and its covariance; the objective, direction and
// gradient callbacks that replace the least-squares ones in the Gauss-Newton step; and the
// statistics of over-identifying restrictions valid when the weight matrix is not optimal.
#pragma once

#include "base/rangeinfo.h"
#include "base/types.h"
#include "numerics/optimisers/extraction.h"

namespace zota {

struct MCOVINFO;

// A plain record owned by the instruction run; every array lives in the temporary pool.
// L instruments, K coefficients, M moments; packed = lower triangle by rows.
struct GMMINFO {
  long nInstruments = 0;
  long wRank = 0;
  EXTRACTFUNC instruments;
  double** instrumentSeries = nullptr;  // L series, the same array as instruments.data
  double* zValues = nullptr;            // L
  double* wSingle = nullptr;            // packed L
  double* lagWork = nullptr;            // L x L
  long nCoefficients = 0;
  double* coefWork = nullptr;           // K
  double* bread = nullptr;              // packed K, by RobustSetup
  long nMoments = 0;
  double* wMatrix = nullptr;            // packed M
  double* zx = nullptr;                 // M x K, column k holds M values
  double* wzx = nullptr;                // M x K
  double* sandwichWork = nullptr;       // K x M, rows
  double* zu = nullptr;                 // M
  double* gWork[2] = {nullptr, nullptr};
  double* zuCentre = nullptr;           // given centre of the moments, or null
  double* zuMean = nullptr;             // computed mean when centring, or null
  double* sysWork[2] = {nullptr, nullptr};
  double* sMatrix = nullptr;            // packed M (full M x M for asymmetric windows)
  double* jWork = nullptr;              // packed M
  MCOVINFO* mcov = nullptr;
  double* momentMask = nullptr;         // systems: non-zero keeps an (equation, instrument) pair

  void SetupBlocks(long L, long K);
  // Keeps a copy of the packed K matrix as the bread of the sandwich.
  void RobustSetup(const double* packedK);
  // J statistic that stays chi-square with a non-optimal weight matrix.
  double RobustJStatistic();
  // P(weighted chi-square sum > x) for an objective x computed with wMatrix.
  double JRobustSignif(double x);
};

// The three Gauss-Newton callbacks with a GMMINFO as their data.
double ComputeIVObjective(double* residuals, RANGEINFO* range, void* gmm);
long ComputeIVDirectionVector(double* packedOut, double* out, double* direction, double* diagonal,
                              EXTRACTFUNC* derivatives, double* residuals, long k, double* values,
                              RANGEINFO* range, void* gmm);
LOGICAL ComputeIVGradient(double* gradient, EXTRACTFUNC* derivatives, double* residuals, long k,
                          double* values, RANGEINFO* range, void* gmm);

// Fills zu with the moment vector (centred by N times zuCentre); returns N.
long GMMMomentVector(GMMINFO* gmm, double* residuals, const RANGEINFO& range);

}  // namespace zota
