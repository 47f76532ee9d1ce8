// The set-up every instruction of the forecast family shares around the engine
// (estimators/forecasting): the range and its reserved variables, the equations from
// supplementary cards or from a model, the views of series data the engine reads, the
// result series, the covariance options, the solution settings and the report of solved
// values. FORECAST, THEIL and HISTORY use the same steps.
#pragma once

#include <cstdint>

#include "base/types.h"
#include "estimators/forecasting/forecast_engine.h"

namespace zota {

class MATRIX;

// One supplementary card: four field values and their type words (0: field omitted).
struct FSUPP {
  int64_t values[4];
  ETYPECODE types[4];
};

// Card templates: FORECAST's, STEPS', and the one of HISTORY, IMPULSE, ERRORS, SIMULATE.
extern const ETYPECODE kForecastCardTemplate[];
extern const ETYPECODE kStepsCardTemplate[];
extern const ETYPECODE kResponseCardTemplate[];

// A record ready for set-up: zeroed, the criterion and model kind as every handler starts.
void ForecastStart(FORECAST& f);

// The range from the steps, start and end given (kEntryNotGiven when not), %FSTART and
// %FEND. With stepsFromParameter, parameter 2 stands in for missing steps.
void SetRange(FORECAST& f, const char* name, int mode, int64_t steps, int64_t from, int64_t to,
              bool stepsFromParameter);

// The number of equations from parameter 1 (1 when omitted), then one card per equation.
void LinearSuppCards(FORECAST& f, const ETYPECODE* templ, int mode, int64_t start);
// count fresh work records (UFORECAST builds its one record itself).
void ForecastAllocateWork(FORECAST& f, int64_t count);
void LinearSetup(FORECAST& f, const FSUPP* cards, int mode, int64_t start);
void LinearCopyEquation(COMMONEQUATIONWORK& w, EQUATION* equation);
// The records from a model (null: keeps the card-built ones); modelKind set.
void GeneralSetup(FORECAST& f, MODEL* model, bool takeModelSeries);
// Repeated dependent variables (1301) and the stochastic and identity counts.
void StandardChecks(FORECAST& f);
// LinearAnalyze, the views of the series data the terms read, then LinearBlocks.
void ForecastAnalyze(FORECAST& f, int mode);
// Re-takes every view of series data: after a write that may have moved storage.
void BindSeriesData(FORECAST& f);

// STEPS' and SIMULATE's settings from their ITERS, DAM and CVC options.
void SolveSettings(FORECAST& f, int itersSlot, int damSlot, int cvcSlot);
// Solve with formulas evaluated in place; %CVCRIT and %CONVERGED after an iterative solve.
void SolveModel(FORECAST& f);

// Result series: the handles of a RESULTS array (see PrepareResults' flags), and one series
// made ready for writing over the range, as an equation's output (offset: entries ahead).
void PrepareResults(FORECAST& f, int prep);
EntryArray OutputView(FORECAST& f, SERIES* series, int64_t offset, bool clear);
void ClearSeries(SERIES* series);

// The covariance factor from a covariance parameter or option, a FACTOR option, the model's
// covariance, or the equations' own variances.
void FactorFromOptions(FORECAST& f, MATRIX* cv, MATRIX* factorOption, const char* factorName);
// SHO, INP, PAT, MATRIX: shocks prepared and given ones loaded; true when some were given.
bool ShockOptions(FORECAST& f, MATRIX* shocks, bool input, bool paths, MATRIX* matrix,
                  int64_t from, bool always);
// The ACC option's list.
void AccumulatorFromOption(FORECAST& f, MATRIX* list, const char* name);
// LAB and VAR options into the records' labels.
void LabelsFromOption(FORECAST& f, MATRIX* labels, int64_t expected);
void VarLabelsFromOption(FORECAST& f, MATRIX* labels);

// The report of solved values (PRINTS flags).
void WindowSetup(FORECAST& f, long extraColumns, int prints);
void ToReport(FORECAST& f, int prints);
void Print(FORECAST& f, int prints, const char* windowTitle, const char* reportTitle);

}  // namespace zota
