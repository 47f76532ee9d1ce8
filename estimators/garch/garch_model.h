// The working state of one GARCH estimation: the model's sizes and form, where each block
// of coefficients sits in the vector, the entry-indexed histories of variances and residual
// products, the optimiser record, and the likelihood and derivative routines chosen for the
// model. Everything the likelihoods touch is allocated once by Allocate, so the thousands of
// evaluations of an estimation allocate nothing. Formulas, user densities and parameter sets
// belong to the interpreter: the model reaches them through GarchHooks only.
#pragma once

#include <cstdint>

#include "base/rangeinfo.h"
#include "base/types.h"
#include "numerics/optimisers/optimiser_record.h"

namespace zota {

// The shape of one lag's block of variance coefficients.
enum MVCOEFFBLOCK : int32_t {
  kBlockAbsent = 0,
  kBlockPacked = 1,       // symmetric, lower triangle by rows (m)
  kBlockDiagonal = 2,     // one per variable (n)
  kBlockFull = 3,         // n x n by rows
  kBlockLower = 4,        // lower triangular by rows (m)
  kBlockStrictLower = 5,  // n(n-1)/2
  kBlockVech = 6,         // m x m acting on packed vectors
  kBlockNamed = 7,        // labels only
};

// Multivariate forms, in the order of the MV choices.
enum GarchForm : int32_t {
  kFormDVE = 1, kFormBEKK = 2, kFormDiagonal = 3, kFormCC = 4, kFormDCC = 5, kFormVECH = 6,
  kFormADCC = 7, kFormEWMA = 8, kFormTBEKK = 9, kFormDBEKK = 10, kFormCholesky = 11,
};
// How DCC's recursion treats the residual products, in the order of the DCC choices.
enum DccForm : int32_t { kDccCov = 1, kDccCor = 2, kDccCdc = 3, kDccTes = 4 };

enum GarchDistribution : int32_t { kGarchNormal = 1, kGarchT = 2, kGarchGED = 3 };
enum GarchIntegration : int32_t { kGarchNotIntegrated = 0, kGarchNoDrift = 1, kGarchDrift = 2 };

// What a mean regressor reads at entry t: its data (lag applied), 1, the first variable's
// residual `lag` entries back, or the equation's own variance `lag` entries back.
enum GarchRegressorKind : int32_t {
  kMeanData = 0,
  kMeanConstant = 1,
  kMeanLaggedResidual = 2,
  kMeanLaggedVariance = 3,
};
struct GarchRegressor {
  const double* data = nullptr;  // entry-indexed
  int64_t lag = 0;
  int32_t kind = kMeanData;
};

// The interpreter's side of the model, called at the points the likelihood names.
struct GarchHooks {
  void* data = nullptr;
  void (*start)(void* data) = nullptr;                  // before every evaluation
  void (*hAdjust)(void* data, int64_t t) = nullptr;     // once H(t) is formed
  void (*uAdjust)(void* data, int64_t t) = nullptr;     // once u(t) is formed
  void (*storeParameters)(const double* b, void* data) = nullptr;  // a parameter set's values
  // A user log density of the entry: the packed H and u, or (h, u) for one variable.
  double (*density)(void* data, const double* h, const double* u, long n) = nullptr;
};

struct GARCHINFO {
  using Likelihood = double (GARCHINFO::*)(double* coeffs, double* obsLogL);
  using Variances = LOGICAL (GARCHINFO::*)(const double* coeffs, int64_t t);
  // (coefficients, iteration, first call, BHHH, packed start inverse Hessian or null, model)
  using Derivatives = void (*)(double* coeffs, long iteration, LOGICAL first, LOGICAL bhhh,
                               const double* hessian, GARCHINFO* model);

  // Sizes and form.
  long nVar = 1, nPacked = 1, garchLags = 1, archLags = 1;
  int32_t cBlock = kBlockDiagonal, aBlock = kBlockDiagonal, bBlock = kBlockDiagonal,
          dBlock = kBlockDiagonal;
  long cSize = 1, aSize = 1, bSize = 1, dSize = 1, nExtra = 0;
  long nMeanCoeffs = 0, nVarianceCoeffs = 0, nVarianceRegressors = 0, nParmsetCoeffs = 0;
  long nFree = 0;  // coefficients the optimiser moves
  long meanStart = 0, cStart = 0, aStart = 0, bStart = 0, dStart = 0, xStart = 0,
       extraStart = 0, shapeIndex = -1, parmsStart = 0;
  int32_t mvForm = kFormDVE;
  int32_t dccForm = kDccCov;
  int32_t distribution = kGarchNormal;
  int32_t integration = kGarchNotIntegrated;
  int16_t asymmetric = 0, egarch = 0, condition = 0, meanConstants = 0, shapeIsFree = 0,
          analyticDerivatives = 0;
  int16_t xbetaSeparate = 0;  // BEKK: each variance regressor adds x^2 X X' (else shifts C)
  double guessA = 0.05, guessB = 0.45, guessD = 0.02;

  // Data: the range (unbroken), dependent data, mean regressors per variable, variance
  // regressors (one data pointer per regressor, entry-indexed).
  RANGEINFO range{0, -1};
  const double** depData = nullptr;
  long* meanCounts = nullptr;
  GarchRegressor** meanRegressors = nullptr;  // [variable][coefficient]
  const double** varianceRegressors = nullptr;
  const double* signs = nullptr;  // SIG, n values, or null
  long residualLead = 0;          // rows of residuals kept before the range (lagged residuals)

  // Histories and work, entry-indexed where said.
  double* variance = nullptr;       // packed H(t); log h(t) for EGARCH; P presample rows
  double* varianceCopy = nullptr;   // H(t) as reported
  double* residProducts = nullptr;  // u u'; |z| for EGARCH; Q presample rows
  double* negProducts = nullptr;    // asymmetric products; z for EGARCH
  double* obsLogL = nullptr;
  double* obsPlus = nullptr;
  double* obsPlus2 = nullptr;
  double* obsMinus2 = nullptr;
  double* logWork = nullptr;        // logs of the variances of one pass, or of a block of lanes
  // GARCH(1,1)'s passes four lanes to a vector (set by Allocate where the processor can; the
  // same bits either way).
  bool vectorPasses = false;
  double** obsGradient = nullptr;   // per free coefficient
  double** dH = nullptr;            // analytic derivative histories, per coefficient
  double** dUU = nullptr;
  double* presample = nullptr;      // Sigma, m
  double* varianceWork = nullptr;   // m
  double* packedWork = nullptr;     // m
  double* resid = nullptr;          // u(t), n
  double* dccQ = nullptr;           // the DCC recursion matrix, m
  double* qBar = nullptr;           // its target, m
  double* nBar = nullptr;           // ADCC: the asymmetric target, m
  const double* qBarInput = nullptr;  // QBA, packed, or null
  const double* dccFixed = nullptr;   // TES: fixed a and b
  double* dccScale = nullptr;       // n
  double* factorWork = nullptr;     // n x n, an expanded lag matrix
  double* lowerWork = nullptr;      // n x n, the Cholesky loadings
  double* vectorWork = nullptr;     // n
  double** residSeries = nullptr;   // per variable, entry-indexed
  double* shape = nullptr;          // where the shape is read

  // Per-entry outputs, entry-indexed, or null.
  double* hSeriesData = nullptr;
  double* residsData = nullptr;

  GarchHooks hooks;
  NONLININFO nonlin;
  Likelihood likelihood = &GARCHINFO::StandardLikelihood;
  Derivatives derivatives = NumericalGradientAndHessian;
  Variances variances = &GARCHINFO::DiagonalVariances;

  // Allocates histories and work for the sizes and range set above (temporary memory).
  void Allocate();

  // The pieces of every likelihood.
  void InitializePresample();
  void MeanResiduals(const double* coeffs, int64_t t);
  void ComputeUU(int64_t t);
  void AdjustForIntegration(double* coeffs);
  double ObsValue(const double* h);

  double StandardLikelihood(double* coeffs, double* obsLogL);
  double EGARCHLikelihood(double* coeffs, double* obsLogL);
  double BEKKLikelihood(double* coeffs, double* obsLogL);
  double VECHLikelihood(double* coeffs, double* obsLogL);
  double MVDiagLikelihood(double* coeffs, double* obsLogL);
  double CCLikelihood(double* coeffs, double* obsLogL);
  double DCCLikelihood(double* coeffs, double* obsLogL);
  double CholeskyLikelihood(double* coeffs, double* obsLogL);

  // Component recursions: the diagonal of H(t); FALSE when a variance cannot be formed.
  LOGICAL DiagonalVariances(const double* coeffs, int64_t t);
  LOGICAL VARMAVariances(const double* coeffs, int64_t t);
  LOGICAL EGARCHVariances(const double* coeffs, int64_t t);

  // The model in VECH form (m values of C, m x m of A, B, D by columns), for DVE, the BEKK
  // family and VECH; FALSE for the other forms.
  bool SaveVECH(const double* coeffs, double* c, double* a, double* b, double* d) const;

  // The per-entry outputs and the density of entry t once H(t) is complete; the entry's
  // log density, NA when it cannot be formed.
  double FinishEntry(double* coeffs, int64_t t, const double* h, double* obs);

  // Minus the log likelihood at coeffs (parameters stored first), NA where inadmissible.
  double Evaluate(double* coeffs, double* obs);

  // Derivative routines (gradient of minus the log likelihood into nonlin.gradient).
  static void NumericalGradientAndHessian(double* coeffs, long iteration, LOGICAL first,
                                          LOGICAL bhhh, const double* hessian, GARCHINFO* model);
  static void AnalyticalGradientAndHessian(double* coeffs, long iteration, LOGICAL first,
                                           LOGICAL bhhh, const double* hessian,
                                           GARCHINFO* model);
  void UnivariateAnalyticalGradient(const double* coeffs);
  static void BEKKGradientAndHessian(double* coeffs, long iteration, LOGICAL first, LOGICAL bhhh,
                                     const double* hessian, GARCHINFO* model);
  double* bekkWork = nullptr;  // analytic derivatives: BEKK lag matrices, C and products; sums
  // The point whose per-entry values obsLogL holds (the last evaluation into it), so the
  // numerical gradient need not evaluate again the point the line search just accepted.
  double* obsLogLPoint = nullptr;
  bool obsLogLKnown = false;
  bool ObsLogLHolds(const double* coeffs) const;
  // Likewise the point the histories (variances, residual products) were last formed at,
  // for the analytic gradients.
  double* historyPoint = nullptr;
  bool historyKnown = false;
  bool HistoriesHold(const double* coeffs) const;

  // Differences of every entry's log density in each free coefficient with steps[i], forward
  // from base (the values at coeffs) for order 1, central for order 2, into obsGradient with
  // the gradient's sum in nonlin.gradient, all coefficients in one pass over the data: the
  // same values, bit for bit, as one likelihood pass per displaced point, and the histories
  // left as the last of those passes leaves them. FALSE (nothing done) outside the plain
  // GARCH(1,1) case.
  bool PlainDifferenceGradient(const double* coeffs, const double* steps, int order, const double* base);

  // Optimiser callbacks: the objective, and the gradient step of the variable-metric stages.
  static double StaticLikelihood(double* coeffs, void* user);
  // StaticLikelihood at m points of n coefficients into values, the same values; the plain
  // GARCH(1,1) runs eight to a pass where its vector passes do.
  static void StaticBatch(const double* points, int64_t m, int64_t n, void* user, double* values);
  static void Gradient(NONLININFO* nonlin, int32_t request, void* user);
  const double* startHessian = nullptr;  // HES, packed, for the first BFGS iteration
  // The inverse of the likelihood's Hessian at coeffs by central differences into the packed
  // covariance, NA for the coefficients it does not identify; -1 when it cannot be formed.
  long HessianCovariance(double* coeffs, double* covariance);
  // After BHHH converged at coeffs: Newton steps with central differences finish the climb
  // (BHHH stops while its steps are a share of the distance left, at about four digits),
  // and the outer-product matrix is formed again at the point reached. Returns the steps.
  int FinishBHHH(double* coeffs);

  // The start pattern of one block over its lags; returns the value on the diagonal.
  double InitializePattern(double* block, int32_t shape, long step, long lags, double total) const;

  // Rows kept before the range in the histories: the lags the recursions and the mean's
  // lagged residuals and variances reach back.
  long PresampleRows() const;

  // Whether an entry's contribution is summed (CON drops the first Q entries).
  bool Summed(int64_t t) const { return !condition || t >= range.start + archLags; }

 private:
  bool AsymmetricProducts() const { return asymmetric || mvForm == kFormADCC; }
  void ExpectedAsymmetricProducts(const double* S, double* out) const;
  double PlainUnivariate(double* coeffs, double* obsLogL);
  int64_t PlainGarch11(double c, double mu, double a1, double b1, double* obs, double* total);
  int64_t PlainGarch11Vectors(double c, double mu, double a1, double b1, double* obs, double* total);
  void PlainGarch11Sums(int64_t from, int64_t to, double* obs, double* total) const;
  int64_t PlainGarch11Recursion(int64_t from, int64_t to, double c, double mu, double a1, double b1,
                                double* hPrevious, double* uuPrevious);
  void KeepDifference(long i, int64_t t, double d, bool summed, double* sums);
  void FinishDifferences(const double* sums, long k, double total);
  bool PlainCase() const;
  template <int K, int Points>
  bool PlainDifferenceLanes(const double (*lane)[4], const double* steps, const double* base);
  bool PlainDifferenceVectors(const double (*lane)[4], long k, int points, const double* steps, const double* base);
  bool PlainPointValues(const double* points, int count, double* values);
  bool PlainGarch11Case() const;
  long CoefficientRole(long i) const;  // 0 mean, 1 C, 2 A, 3 B in the plain case, else -1
  void HessianDecision(long iteration, LOGICAL first, LOGICAL bhhh, const double* hessian);
  double VarianceRegressorTerm(const double* coeffs, long k, int64_t t) const;
};

}  // namespace zota
