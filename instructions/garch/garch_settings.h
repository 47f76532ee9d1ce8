// GARCH's settings: every option read once, before the model is built. Arrays, formulas
// and the objects options name are kept as given; they are checked where the model's
// sizes are known, so that each refusal comes at the step it always came at.
#pragma once

#include <cstdint>

namespace zota {

class EQUATION;
class HASH;
class MATRIX;
class MODEL;
class PARMSET;
class SERIES;

// VARIANCES choices.
enum : int32_t { kVarSimple = 1, kVarVARMA = 2, kVarExponential = 3, kVarSpillover = 4, kVarKoutmos = 5 };

// An option that names an object: whether it was given, and what it names (may be null).
template <typename T>
struct GivenObject {
  bool given = false;
  T* object = nullptr;
};

struct GarchSettings {
  // The report and the results.
  bool print = true, vcv = false;
  const char* title = nullptr;

  // The optimiser: PMETHOD for PITERS iterations, then METHOD for ITERATIONS.
  bool trace = false;
  bool cvcGiven = false;
  double cvc = 0;  // the CVCRIT option's value; missing when it has none
  bool subGiven = false;
  int64_t subiterations = 30, iterations = 200, piters = 0;
  int32_t preliminaryStage = 0, stage = 0;
  GivenObject<MATRIX> hessian;
  double temperature = 0;

  // The model: lags, the mean's source, the variance form and the density.
  bool pGiven = false, qGiven = false;
  int64_t p = 0, q = 0;
  EQUATION* equation = nullptr;
  MODEL* model = nullptr;
  bool asymmetric = false, exponential = false, condition = false;
  int32_t integration = 0, distribution = 0;
  GivenObject<PARMSET> parmset;
  bool xbetaSeparate = false;
  bool shapeGiven = false;
  double shape = 0;  // the SHAPE option's value; missing when it has none
  int64_t form = 0, variances = 0, dccForm = 0;
  bool dccGiven = false;
  GivenObject<MATRIX> qBar, signs;
  MATRIX* tes = nullptr;
  GivenObject<void> density;
  bool analytic = false;
  bool meanConstants = false, regressorCard = false, varianceRegressors = false;

  // Start values and the formulas run around each evaluation (STA, HAD, UAD).
  GivenObject<MATRIX> presample, initial;
  GivenObject<int64_t> start, hAdjust, uAdjust;

  // Outputs.
  GivenObject<SERIES> hSeries, resids, rVectors, hMatrices, likelihoods;
  GivenObject<MATRIX> standardised, residualSeries, varianceSeries, derivatives;
  GivenObject<HASH> vech;
  bool eigenFactor = false;
};

// The robust-error options are read with the sample, which their cluster formula refines
// (ReadRobustSettings).
GarchSettings ReadGarchSettings();

}  // namespace zota
