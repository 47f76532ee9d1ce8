// The ARIMA model record: differencing, regular and seasonal AR and MA polynomials whose
// weights live in the coefficient vector, an optional constant and regression terms, with
// the residuals of conditional least squares and of the exact likelihood (the ARMA part as
// a state-space model run through the Kalman filter). The model, with w the differenced
// data and z = w - c - sum omega x:
//   phi(L) PHI(L^s) z(t) = theta(L) THETA(L^s) e(t),
// AR weights stored as they enter 1 - sum phi L^l, MA weights as in 1 + sum theta L^l.
// Every array is taken from the calling thread's temporary pool; nothing allocates once the
// layout is made.
#pragma once

#include <cstdint>

#include "base/rangeinfo.h"
#include "base/types.h"
#include "estimators/state_space/dynamic_info.h"
#include "numerics/optimisers/optimiser_record.h"
#include "numerics/timeseries/filter_record.h"

namespace zota {

// One input's shape: numerator lags (lag 0 first), denominator lags and the delay.
struct BJINPUTSHAPE {
  const int64_t* numLags = nullptr;
  long nNum = 0;
  const int64_t* denLags = nullptr;
  long nDen = 0;
  int64_t shift = 0;
};

// An input or regressor: x(t) = u(t) + sum delta_l x(t - l) over its range, each numerator
// lag a regression term on x at t - shift - lag.
struct BJINPUT {
  FILTERRECORD numerator, denominator;
  double* inData = nullptr;      // by entry over [first, last]; null for the constant (1.0)
  double* inFiltered = nullptr;  // by entry from first - largest denominator lag
  int64_t first = 0, last = 0;
  int64_t shift = 0;
};

// The lag lists that shape the model (seasonal lags already multiplied by the span).
struct BJSHAPE {
  const int64_t* arLags = nullptr;
  long p = 0;
  const int64_t* sarLags = nullptr;
  long P = 0;
  const int64_t* maLags = nullptr;
  long q = 0;
  const int64_t* smaLags = nullptr;
  long Q = 0;
  int64_t d = 0, D = 0, span = 1;
  bool constant = false;
  const BJINPUTSHAPE* inputs = nullptr;
  long nInputs = 0;
};

// A regression term of a RegARIMA model: an input or regressor, or an outlier found.
enum BJTERMKIND : int { kTermInput = 1, kTermAO = 2, kTermLS = 3, kTermTC = 4 };
struct BJREGTERM {
  int termKind = kTermInput;
  int64_t termPeriod = 0;
};

struct BJINFO {
  FILTERRECORD diffFilter, arFilter, sarFilter, maFilter, smaFilter;
  FILTERRECORD arProduct, maProduct, fullArProduct;
  RANGEINFO range;        // the estimation range (its mask is the optimiser's)
  double* depData = nullptr;  // by entry: w(t) from range.start - arSpan (CLS), else y or w
  double* yData = nullptr;    // by entry: z(t), the data the recursions and the filter read
  double** regData = nullptr;  // per regression term, by entry (lags applied); null = 1.0
  double* regCoeffs = nullptr;  // the numerator coefficients of all inputs, gathered
  BJINPUT* inputList = nullptr;
  long nInputs = 0;
  double* coeffs = nullptr;     // constant, AR, SAR, MA, SMA, regression terms
  long nCoeffs = 0;
  int64_t arSpan = 0, maSpan = 0;
  long nArma = 0;
  long nRegCoeffs = 0;
  bool constant = false;
  bool exactML = false;
  bool diffInModel = false;  // differencing carried by the state-space model
  double knownVariance = missing;  // SV: the innovation variance, when known

  // Exact likelihood: state dimension and the companion form.
  long r = 0;
  double* arRow = nullptr;
  double* obsLoad = nullptr;
  double* shockVar = nullptr;
  double* presampleVar = nullptr;
  double* psi = nullptr;
  double* maPoly = nullptr;
  double* maCompanion = nullptr;  // the invertibility check's work (maSpan squared)
  double* maSchurQ = nullptr;
  double* maRootsRe = nullptr;
  double* maRootsIm = nullptr;
  double* maSchurWork = nullptr;
  int* maSchurBWork = nullptr;
  double* solveMatrix = nullptr;  // r x r presample system and its right side
  double* solveRhs = nullptr;
  double* solveX = nullptr;
  long* solvePerm = nullptr;
  short solveParity = 1;
  double* svhat = nullptr;  // by entry over the range: innovation variances
  double* gMatrix = nullptr;
  DYNAMICInfo dlm;
  bool finalPass = false;
  uint64_t* cycleKeys = nullptr;  // a key of each recorded variance, to test for a cycle cheaply
  // The variance sequence of the last fully observed pass (gain, inverse factor, F and log F
  // by entry up to its freeze) and the model part it comes from: a pass with the same AR row,
  // shock and presample variances (a displaced constant or regression coefficient, the same
  // point again) replays it. Derivative passes replay but do not record.
  double* seqData = nullptr;
  double* seqKey = nullptr;
  int64_t seqFrom = 0, seqTo = -1;
  long seqEnd = 0, seqPeriod = 0;
  bool seqValid = false;
  bool displacedPass = false;
  double* maWork = nullptr;  // a pure moving average's variance columns and steps (4(r + 1))
  bool generalFilter = false;  // the filter's general steps throughout (tests compare the roads)
  double logL = missing;     // of the last final pass
  double variance = missing;  // of the last final pass (concentrated scale)
  long nTotal = 0;

  // Lays out coeffs and the filters for the shape; the weights point into coeffs.
  void Layout(const BJSHAPE& shape);
  // Work arrays over the range (depData and yData from range.start - arSpan under CLS),
  // and for the exact likelihood the state-space record. Call after range is set.
  void Prepare(bool exact, bool differencingInModel);

  // The product term list of two polynomials: plus
  // convention out, each input read with the AR sign (1 - sum) or the MA sign (1 + sum).
  // Repeated lags are kept; lag-0 terms and their cross terms are dropped.
  static void MultiplyFilters(const FILTERRECORD* first, const FILTERRECORD* second,
                              FILTERRECORD* product, bool arSign);
  // (1 - L)^d (1 - L^s)^D with its lag-0 term.
  static void DifferenceFilter(int64_t d, int64_t D, int64_t s, FILTERRECORD* f);

  void FormProducts();
  // Gives input i its data over [first, last] (null for the constant) and points its
  // regression terms at the filtered input.
  void AttachInput(long i, double* data, int64_t first, int64_t last);
  // Runs the inputs through their denominators and gathers the numerator coefficients;
  // false when a filtered value overflows.
  LOGICAL ProcessInputs();
  // yData = depData - constant - regression part over [from, to] (entries the mask keeps
  // when masked is set).
  void Adjust(const double* b, int64_t from, int64_t to, bool masked, double* out = nullptr);

  LOGICAL CLSResids(const double* b, double* resid, const RANGEINFO& over);
  // The companion form at b: transition row, psi weights, invertibility, presample.
  LOGICAL ARMADLMSetup(const double* b);
  LOGICAL ARMAPartSetup();  // the part of it the AR and MA weights decide
  double* armaKey = nullptr;  // the weights of the last setup of that part, and its verdict
  bool armaKnown = false;
  LOGICAL armaVerdict = FALSE;
  LOGICAL MLResids(const double* b, double* resid, const RANGEINFO& over);
  // The filter of a fully observed range on the ARMA model's own loops, replaying the
  // recorded variance sequence where the model part is the same; false where the general
  // filter must run it.
  bool FilterObserved(const RANGEINFO& over, double* resid);
  // The last centre pass's residuals (exact ML over a fully observed range), by point.
  bool LastResiduals(const double* b, double* resid, const RANGEINFO& over) const;
  void KeepResiduals(const double* b, const double* resid, const RANGEINFO& over, bool complete);
  // Up to four points at once where a pure moving average's road applies (exact ML over a
  // fully observed range, not the final pass): each lane's residuals are the point's alone;
  // done[k] is false for a lane left to the point alone (refused, or its road failed).
  bool LanesApply(const RANGEINFO& over) const;
  void MLResidsLanes(const double* const* points, double* const* resid, long count, const RANGEINFO& over,
                     bool* done);
  double* laneWork = nullptr;
  long laneRoom = 0;
  double* laneY[4] = {};
  double* laneF[4] = {};
  double* laneV[4] = {};
  double* lanePoints = nullptr;
  double* lastPoint = nullptr;
  double* lastResid = nullptr;  // by entry over the range
  int64_t lastFrom = 0, lastTo = -1;
  bool lastValid = false;
  bool SameVarianceModel(bool record);

  // Optimiser callbacks; user is the BJINFO.
  static LOGICAL CLSResidsCB(double* b, double* resid, RANGEINFO* range, void* user);
  static LOGICAL MLResidsCB(double* b, double* resid, RANGEINFO* range, void* user);
  static double Objective(double* b, void* user);  // needs `nl` set
  static void Derivatives(double* b, double* deriv, long i, double* resid, RANGEINFO* range,
                          void* user);
  static void Gradient(NONLININFO* info, void* user);
  // The objective at m points of n coefficients (rows of points), four at a time where the
  // lanes apply: the values of Objective one by one.
  static void ObjectiveLanes(const double* points, int64_t m, int64_t n, void* user, double* values);
  bool DisplacedFromLanes(const double* b, long i, double* deriv, const RANGEINFO& over);
  double* laneD[4] = {};  // the displaced points' residuals of the last lanes of derivatives
  double* stashPoint = nullptr;
  long stashFrom = 0, stashCount = 0;
  RANGEINFO stashRange;
  bool stashDone[4] = {};
  bool stashValid = false;

  // RegARIMA: the optimiser works on the ARMA coefficients alone and the regression terms
  // (inputs, then outliers found) are concentrated out by GLS through the filter.
  bool regArima = false;
  long nOptimised = 0;  // coefficients the optimiser moves: nCoeffs, or nArma in RegARIMA
  long nRegTerms = 0;
  long termCapacity = 0;
  BJREGTERM* termList = nullptr;
  double** xFiltered = nullptr;  // per term, by entry over the range: the filtered regressor
  double* yFiltered = nullptr;
  double* beta = nullptr;        // the GLS coefficients of the terms
  double* regXXInv = nullptr;    // packed (X~'X~)^-1 of the last GLS
  double* regWork = nullptr;
  long regRank = 0;
  // Sets up RegARIMA mode for the inputs as regression terms, with room for `outliers`
  // more. Call after Prepare.
  void PrepareRegArima(long outliers);
  LOGICAL RegARIMAResids(const double* b, double* resid, const RANGEINFO& over);
  // out = the standardised innovations of source (null: 1.0) through the filter.
  bool FilterStandardised(const double* source, double* out, const RANGEINFO& over);
  static LOGICAL RegARIMAResidsCB(double* b, double* resid, RANGEINFO* range, void* user);

  NONLININFO* nl = nullptr;  // the optimiser block the callbacks reach through
  double* trial = nullptr;   // residuals of objective evaluations, by entry
};

// The companion-form operations of the ARMA state-space model (record: the DYNAMICInfo
// whose A access holds the transition's last row).
void ARMADLMAVAFunction(double* V, double* out, void* dlm);
void ARMADLMAXFunction(double* x, double* out, void* dlm);

}  // namespace zota
