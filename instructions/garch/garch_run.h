// GARCH's run, in the order the handler takes it: the settings it read, the model it builds
// from them (garch_build), the estimation and covariance (garch_estimate) and the report
// and the series it writes (garch_report). Private to the GARCH handler.
#pragma once

#include <cstdint>

#include "base/types.h"
#include "estimators/garch/garch_model.h"
#include "instructions/garch/garch_bindings.h"
#include "instructions/garch/garch_error_correction.h"
#include "instructions/garch/garch_settings.h"
#include "instructions/score_covariance.h"
#include "language/workspace/range.h"
#include "numerics/optimisers/constrained_step.h"
#include "numerics/optimisers/parameter_binding.h"
#include "reports/regression_info.h"

namespace zota {

class EQUATION;
class MODEL;
class SERIES;

struct GarchRun {
  GarchSettings settings;
  GARCHINFO g;
  REGRESSIONINFO r;
  RANGE range;
  SERIES** dependents = nullptr;
  long n = 0;
  // Mean regressors per variable: one shared list (EQUATION, REGRESSORS) or each
  // equation's own (MODEL); meanRegressors is their total over the variables.
  VARLAG** meanTables = nullptr;
  int64_t* meanCountOf = nullptr;
  long* meanFirst = nullptr;
  int64_t meanRegressors = 0;
  MODEL* model = nullptr;
  GarchErrorCorrection ect;  // with an error-correction MODEL: its regressors
  VARLAG* varianceTable = nullptr;
  int64_t varianceRegressorCount = 0;
  EQUATION* equation = nullptr;
  bool shapeFixed = false;
  double fixedShape = 0;
  long rows = 0;  // free coefficients plus a fixed shape
  int32_t stages[2] = {0, 0};
  int64_t limits[2] = {0, 0};
  int stageCount = 0;
  double logL = missing;
  bool covarianceValid = false;
  GarchBindings formulas;
  NLPARMWORKINGINFO parms;  // the parameter set, placed after GARCH's own coefficients
  NLPARMWORKINGINFO constraintView;  // its constraints over the whole vector
  ConstrainedProblem constrained;
  bool HasConstraints() const { return g.nParmsetCoeffs > 0 && parms.nconstraints > 0; }
  RobustSettings robust;
  char heading[256] = "";

  void ReadModel();
  void ChooseForm();
  void ReadData();
  void SetSample();
  void LayOut();
  void PlaceCoefficients();
  void LabelCoefficients();
  void BindMeanRegressors(double** ectValues);
  void BindData();
  void PrepareHooks();
  void StartValues();
  void MeanStartValues();
  void Estimate();
  void Covariance();
  void ReportAndStore();
  bool FinalEvaluation();
  void FillRecord();
  void Report();
  void WriteBack();
  void StandardisedResiduals(bool computed);
  void VechMatrices();
  void SeriesOutputs(bool computed);
};

// SYMMETRIC arrays keep their lower triangle packed by rows, as packed ones do.
bool IsPackedShape(ETYPECODE shape);
// A REAL array option as n x n packed (601 undimensioned, 605 wrong size); null when absent.
const double* SquareArray(const GivenObject<MATRIX>& option, long n);

}  // namespace zota
