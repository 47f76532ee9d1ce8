// The optimiser record every nonlinear estimation drives its minimiser through: a settings
// head copied from the program-wide defaults, and a work part with counters, status,
// coefficient vectors, the packed inverse Hessian, the step-search state and the callbacks
// that reach the objective. All optimisers minimise; a maximising caller hands them the
// negated function and sets `negated` so that traces print natural signs.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "base/rangeinfo.h"
#include "base/types.h"
#include "numerics/optimisers/extraction.h"

namespace zota {

// Method codes: 1 + the index of the name in the table of OptimiserMethodName.
enum NonlinMethod : int32_t {
  kMethodBFGS = 1,
  kMethodBFGSInequalities = 2,
  kMethodBHHH = 3,
  kMethodSimplex = 4,
  kMethodGenetic = 5,
  kMethodGaussNewton = 6,
  kMethodNewtonRaphson = 7,
  kMethodConjugateGradient = 8,
  kMethodAnnealing = 9,
  kMethodGeneticAnnealing = 10,
  kMethodEvaluateOnly = 11,
  kMethodGridSearch = 12,
  kMethodInitialGuess = 13,
};

// The method's name; empty outside 1..13.
const char* OptimiserMethodName(int32_t method);

// The user's settings: the part of the record copied, by assignment, from the program-wide
// defaults, which the interpreter holds (baseNonlin) and the handlers pass down.
struct NONLINSETTINGS {
  double cvcrit = 1e-5;          // convergence threshold
  double delta = 0.1;            // acceptance band of the step-length search
  double alpha = 1e-5;           // base minimum cosine between direction and gradient
  double theta = 0.01;           // damping threshold of the BFGS update
  double deScale = 0.7;          // differential evolution's scale factor F
  double crossover = 0.5;        // differential evolution's crossover probability
  int16_t mutate = 2;            // 1 SIM, 2 SHR, 3 BES, 4 DOU
  int16_t population = 6;        // population = max(20, population x n)
  int16_t marquardt = 0;         // Marquardt steps in place of the line search
  double marquardtFactor = 10.0;
  double initialScale = 0.01;    // the Marquardt parameter at the start
  int64_t jiggle = 30;           // simplex steps between restarts
  double ascale = 0.85;          // cooling factor of the annealing searches
  int64_t ainner = 20;           // sweeps per step-size adjustment
  double aouter = 3.0;           // adjustments (generations) per temperature, times n
  double avadjust = 2.0;         // annealing step-size adjustment factor
  int32_t derives = 1;           // numerical derivatives: 1 first, 2 second, 3 fourth order
  int32_t criterion = 0;         // 0 coefficients, 1 function value
  int16_t exactLine = 0;         // exact line search after bracketing
  double penalty = 0.2;          // carried for the callers; no optimiser here reads it
  int64_t iterLimit = 100;
  int16_t subiterations = 30;
  int16_t trace = 0;
  int16_t negated = 0;           // the objective is the negative of the reported function
};

struct NONLININFO;

// Where traces, closing texts and alerts go. Null members mean the listing's sink for text
// and the alert hook for alerts; tests install their own to capture them.
struct OptimiserSink {
  void (*text)(const char* text, void* data) = nullptr;
  void (*alert)(const char* text, void* data) = nullptr;
  void* data = nullptr;
};

// The listing, as the application installs it at start-up: the optimisers print nothing
// themselves, and without it their text goes nowhere.
extern OptimiserSink ListingSink;

// printf-style text (the output engine's conversions, %t included) to a sink's text
// function; nothing when the sink or its function is null. An estimator's trace goes
// through one of these, the one its caller hands it.
void SinkPrintf(const OptimiserSink* sink, const char* format, ...);
void SinkPrintV(const OptimiserSink* sink, const char* format, va_list args);

using ObjectiveFn = double (*)(double* b, void* user);
using RecordCallback = void (*)(NONLININFO* info, void* user);
using ResidualsFn = LOGICAL (*)(double* b, double* resid, RANGEINFO* range, void* user);
using DerivativeFn = void (*)(double* b, double* deriv, long i, double* resid, RANGEINFO* range,
                              void* user);
using DirectionKernel = long (*)(double* packed, double* work, double* direction, double* diag,
                                 EXTRACTFUNC* extract, double* resid, long k, double* values,
                                 RANGEINFO* range, void* data);
using ObjectiveKernel = double (*)(double* resid, RANGEINFO* range, void* data);
using GradientKernel = LOGICAL (*)(double* gradient, EXTRACTFUNC* extract, double* resid, long k,
                                   double* values, RANGEINFO* range, void* data);

// Trace event flags.
constexpr int32_t kEventSignsSwitched = 1;
constexpr int32_t kEventDirectionAdjusted = 2;
constexpr int32_t kEventBFGSAdjusted = 4;

// Room for the longest closing message (the stalled case with all its lines).
constexpr size_t kFinalMessageSize = 640;

// A plain record owned by the estimation; it owns none of the arrays it points to.
struct NONLININFO : NONLINSETTINGS {
  int64_t n = 0;
  int64_t iterations = 0;
  int64_t iter = 0;
  int64_t functionCalls = 0;
  int32_t status = 0;           // 0 not converged, 1 converged, 2 stalled, 3 not computable
  double* coeffs = nullptr;
  double* prevCoeffs = nullptr;
  double* change = nullptr;
  double* direction = nullptr;
  double critValue = 0;
  ObjectiveFn objective = nullptr;
  int16_t subiterCount = 0;     // -1 after an exact line search
  double distanceScale = 0;     // last step, or the Marquardt parameter
  double loStep = 0, loValue = 0;
  double hiStep = 0, hiValue = 0;
  double bestStep = 0, bestValue = 0;
  double trialStep = 0;
  double trialValue = 0;
  double secondStep = 0, secondValue = 0;
  double prevTrialStep = 0;
  double lastStep = 1;
  double prevTrialValue = 0;
  int16_t halfGradient = 0;
  int16_t smallStep = 0;
  double cosine = 0;
  double slope = 0;
  double gradNorm = 0;
  double diagnostic = 0;
  double alphaUsed = 0;
  int32_t eventFlags = 0;
  int16_t stallCount = 0;
  double* hinv = nullptr;       // packed lower triangle by rows, n(n+1)/2
  double* hwork = nullptr;
  double* stepCoeffs = nullptr;
  double* gradient = nullptr;
  double* oldCoeffs = nullptr;
  double* oldGradient = nullptr;
  double* derivWork = nullptr;
  double* derivScale = nullptr;
  double* rowWork = nullptr;
  double* work1 = nullptr;
  double* work2 = nullptr;
  // The largest diagonal of the cross products each coefficient has had on this road of
  // Gauss-Newton steps: the damped steps scale by it (J. J. More, 1978), so that a
  // coefficient whose derivatives fade is not let loose to run off.
  double* dampingScale = nullptr;
  // The inverse of the curvature a converged BFGS point was confirmed with, as
  // CurvatureCovariance gives it, and that point; confirmedRank is -1 when there is none.
  double* confirmedInverse = nullptr;
  double* confirmedPoint = nullptr;
  uint8_t* confirmedFlags = nullptr;  // the parameters it found unidentified
  long confirmedRank = -1;
  RecordCallback gradientFn = nullptr;
  RecordCallback hessianUpdate = nullptr;
  RecordCallback firstHessianUpdate = nullptr;
  ResidualsFn residualsFn = nullptr;
  DerivativeFn derivativeFn = nullptr;
  double* residuals = nullptr;
  double** derivatives = nullptr;
  EXTRACTFUNC extract;
  RANGEINFO range;
  DirectionKernel directionFn = nullptr;
  ObjectiveKernel lsObjectiveFn = nullptr;
  GradientKernel lsGradientFn = nullptr;
  void* lsData = nullptr;
  int32_t method = 0;
  OptimiserSink sink;

  // Takes the user's defaults; the work part is left as it is.
  void CopySettings(const NONLINSETTINGS& from) { static_cast<NONLINSETTINGS&>(*this) = from; }
  // Clears the counters and health fields as every estimation does before it starts.
  void StartEstimation();

  // The convergence test on coefficients or on the value; stores the criterion in critValue.
  LOGICAL Converged(double oldValue, double newValue);
  // The trace of one iteration, through the sink.
  void TraceStdClimb(double oldValue, double newValue);
  // The closing message into text (at most size bytes); 0 and text untouched for methods
  // 11, 12 and 13.
  LOGICAL FinalMessage(char* text, size_t size);
  // The Euclidean norm of the last gradient, or gradNorm when there is none.
  double FinalGradientNorm() const;

  // Sends text to the sink (the listing by default).
  void Print(const char* text);
  void Alert(const char* text);
  // printf-style text through the sink (the output engine's conversions, %t included).
  void Printf(const char* format, ...);
  // "Old Function ... New Function" and the coefficient lines shared by every trace.
  void PrintValuesAndCoefficients(double oldValue, double newValue, const double* b);
};

// A double is valid when it is not NA, infinite or NaN.
inline bool IsValidNumber(double x) { return !IsMissing(x); }

// The coefficient criterion: relative change for coefficients of size at least 1,
// absolute change for smaller ones; 0 when n is 0.
double CoefficientCriterion(const double* change, const double* coeffs, int64_t n);

// Gives the application a chance to honour a stop request.
void OptimiserYield();

}  // namespace zota
