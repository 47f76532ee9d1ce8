// DSGE's work on the model itself: the intake of its formulas and variables, the scan of the
// lags and leads the formulas read, the steady state by Newton's method on exact
// derivatives, and the first-order expansion around it into a linear system. Every series
// reference override set here is removed again on every way out, an error included.
#pragma once

#include <cstdint>
#include <vector>

#include "estimators/dsge/linear_system.h"

namespace zota {

class FRML;
class SERIES;

struct DsgeFormulaRecord {
  int64_t* code = nullptr;
  SERIES* dependent = nullptr;
  int64_t dependentIndex = -1;  // the dependent series' place in the variable list
  int16_t identity = 0;
  FRML* frml = nullptr;
};

struct DsgeVariableRecord {
  SERIES* series = nullptr;
  DsgeReach reach;  // longest constant lag and lead read by any formula
  int64_t stateIndex = 0;
};

struct DsgeModel {
  std::vector<DsgeFormulaRecord> formulas;
  std::vector<DsgeVariableRecord> variables;
  std::vector<double> steady;  // the steady state (the starting values until solved)
  int64_t shocks = 0;          // formulas that are not identities
};

// Reads MODEL, INITIAL and the paired variable list; scans the formulas. log: EXP=LOG.
void DsgeIntake(DsgeModel& model, bool log);

struct DsgeSteadyOptions {
  bool log = false;
  bool svd = false;
  bool trace = false;
  int64_t iters = 50;
  double cvcrit = 1e-5;
};

// Solves for the steady state in place; sets %CVCRIT and %CONVERGED, warns 1314 when the
// limit is reached first.
void DsgeSteadyState(DsgeModel& model, const DsgeSteadyOptions& options);

// The first-order expansion in the form, the last atEnd variables at the end of the state;
// steadyOut receives the steady level that each state position stands for.
void DsgeExpand(DsgeModel& model, DsgeForm form, bool log, int64_t atEnd, DsgeSystem& system,
                std::vector<double>& steadyOut);

}  // namespace zota
