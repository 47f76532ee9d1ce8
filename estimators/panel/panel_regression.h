// The state of one panel regression and the least-squares kernels every panel method is
// built from: one packed cross-product matrix of all variables (regressors, dependent,
// extra instruments), transformed as the method requires, solved by FromCMOM. Fixed
// effects, between, pooled and first-difference fits live here; the random-effects and
// cross-individual SUR fits use the same state and kernels.
#pragma once

#include "base/rangeinfo.h"
#include "estimators/instrumental/iv_gmm.h"
#include "estimators/panel/panel_groupings.h"

namespace zota {

// Method codes, in the order of the METHOD choice.
enum PANELMETHOD : int {
  kPanelFixed = 1,
  kPanelRandom = 2,
  kPanelFirstDifference = 3,
  kPanelSUR = 4,
  kPanelBetween = 5,
  kPanelPooled = 6,
};

// Flags of PanelSimpleCrossProduct.
constexpr int kCrossIndividuals = 1;
constexpr int kCrossPeriods = 2;
constexpr int kCrossWhole = 4;
constexpr int kCrossTotals = 8;       // accepted; the plain totals are the default
constexpr int kCrossByCounts = 16;    // S_g S_g' / c_g: means weighted by the counts

// Plain record on the handler's stack; every array is temporary storage of the instruction.
// The variable table: positions 0..k-1 the regressors, k the dependent series, k+1.. the
// instruments not already among them. Data arrays are entry-addressed (shifted by the lag),
// null for the constant.
struct PREGRESSINFO : PANELINFO {
  // The fit: k regressors; inverse and coefficients are the regression record's arrays.
  long nRegressors = 0;             // k
  double* inverse = nullptr;        // packed k: X'X inverse, or the robust covariance
  double* coefficients = nullptr;   // k
  long rank = 0;
  double rss = 0;
  double variance = missing;        // the fit's own variance where it sets one (between)
  double uzwzu = 0;                 // over-identification statistic and its degrees of freedom
  double jDegrees = 0;
  int32_t jForm = 0;
  LOGICAL robust = FALSE;           // the robust covariance replaces the inverse

  long nVariables = 0;              // m
  double** variables = nullptr;     // m data pointers
  const RANGEINFO* range = nullptr;
  EXTRACTFUNC extract;              // linear over the m variables, with the sample test
  double* cmom = nullptr;           // packed m: the transformed cross products
  double* rawXX = nullptr;          // packed k, untransformed, no centring
  double* tolerance = nullptr;      // packed k: what a pivot is judged against
  double* rightHandSide = nullptr;  // k
  double* row = nullptr;            // m values of one entry
  double* sums = nullptr;           // m

  LOGICAL instrumental = FALSE;
  long nInstruments = 0;
  long* instrumentIndex = nullptr;  // position of each instrument in the table
  GMMINFO gmm;
  long instrumentRank = 0;

  int method = kPanelFixed;
  double* feInverse = nullptr;      // fixed-effects X'X inverse and coefficients, for Hausman
  double* feCoefficients = nullptr;
  double sigmaE = 1;                // error, individual and period variances
  double sigmaU = missing;
  double sigmaL = missing;
  double hausman = 0;
  long hausmanDf = 0;

  // Transformed data: one entry-addressed array per variable over the range, and the
  // extraction reading them (the robust covariance's regressors).
  double** transformed = nullptr;
  EXTRACTFUNC transformedExtract;

  long absorbed = 0;                // fixed effects absorbed by the transformation
  long groupsUsed = 0;              // between: the groups with entries, its observations
  long varianceParameters = 1;
  double* residuals = nullptr;      // entry-addressed
  double* dependentValues = nullptr;  // entry-addressed: what the fit statistics read

  // Sizes the arrays for k regressors (inverse and coefficients set) and m variables
  // over the range; extract must be set.
  void Setup(long m, const RANGEINFO& sampleRange);
  // X'X inverse, coefficients, RSS and rank from cmom; with instruments the IV form and the
  // over-identification statistic.
  void FromCMOM();
  // Fixed effects by the within transformation of the effects code; the inverse and the
  // coefficients are kept for the Hausman test.
  void FERE();
  // Within residuals e(t) from the effect estimates in states (effect groups per variable,
  // individual columns before period columns); the transformed data of every variable go
  // to the transformed table. Entries outside the sample get the missing value.
  void FEREResiduals(double* e, const double* b, const RANGEINFO& over);
  // The between fit on the group means (periods for effects 2, else individuals).
  void Between(int32_t effects);
  // The robust covariance of the between fit, over its group rows (the residuals are the
  // group means Between left); a no-op unless the record asks for it.
  void BetweenRobustErrors(int32_t effects);
  // Pooled least squares over the sample.
  void Pooled();
  // Least squares on differences between an entry and the previous entry of its
  // individual; the sample must already hold only entries that have one (FirstDiffSample).
  void FirstDifference(const long* previous);
  // The robust covariance replaces the X'X inverse when the record asks for it; x reads
  // the regressors as the fit saw them.
  void RobustErrors(EXTRACTFUNC* x);
};

// Packed m cross products of group sums S_g over the layout's groups chosen by flags.
// row and sums: m doubles each. Returns the groups that had used entries.
long PanelSimpleCrossProduct(double* out, long m, double* row, double* sums, PANELINFO* layout,
                             const EXTRACTFUNC& x, int flags, const RANGEINFO& range);

// previous[t] for the entries of the range: the entry before t of t's individual in the
// layout's order, or -1 for an individual's first entry. Entry-addressed, temporary.
long* PanelPreviousEntries(PANELINFO* layout, const RANGEINFO& range);

}  // namespace zota
