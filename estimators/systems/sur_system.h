// The state of a linear system estimated jointly: the equations' data, the distinct
// (series, lag) variables of the whole system with their cross products, and the maps from
// regressor slots to variables and to coefficients. Every pass forms its normal equations
// from those cross products alone; only residuals are read from the data again.
#pragma once

#include "base/rangeinfo.h"
#include "estimators/systems/system_regression.h"

namespace zota {

// One equation of the system.
struct SUREQINFO {
  double** regressorData = nullptr;  // n entry-indexed arrays, lag applied; null: the constant
  double* coefficients = nullptr;    // n, written by SURINFO::Residuals
  long nRegressors = 0;
  long dependentVariable = -1;       // variable number of (dependent, lag 0)
  double* dependentData = nullptr;   // entry-indexed
  double* residuals = nullptr;       // entry-indexed, written by SURINFO::Residuals
};

// Regressor slots run over the equations in order: equation e's follow those of 0..e-1.
struct SURINFO : SYSREGINFO {
  SUREQINFO* equations = nullptr;   // nEquations records
  long nVariables = 0;              // V
  double* variableCross = nullptr;  // packed V: the variables' cross products
  double** variableData = nullptr;  // V entry-indexed arrays, lag applied; null: the constant
  double* workRow = nullptr;        // V values
  long nSlots = 0;                  // S
  long* slotVariable = nullptr;     // S
  long* slotCoefficient = nullptr;  // S; nCoefficients (K) distinct numbers 0..K-1

  // GLS normal equations of the system with the weight sigmaWeight (the inverse residual
  // covariance): h (packed K) = sum over i, j of w_ij X_i'X_j, g (K) = sum of w_ij X_i'y_j.
  void MDHessian(double* h, double* g) const;
  // Hands the system coefficients b (K) to the equations through the slot map and recomputes
  // every residual over the range (missing where the sample leaves an entry out); row holds
  // the largest regressor count of values.
  void Residuals(const double* b, double* row, const RANGEINFO& range);
  // sigmaHat = U'U / n over the residual extraction; n becomes nObservations and is returned.
  long ResidualCovariance(const RANGEINFO& range);
};

}  // namespace zota
