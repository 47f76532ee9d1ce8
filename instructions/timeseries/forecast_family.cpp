// The family of instructions that solve models with the forecast engine: static forecasts,
// single-equation forecasts, impulse responses, variance decompositions and simulations;
// and exponential smoothing, the single-series forecasts beside them.
#include "instructions/instruction_registry.h"
#include "instructions/timeseries/forecast_family.h"
#include "language/tables/instruction_table.h"

namespace zota {

InstructionFamily ForecastInstructionFamily() {
  static constexpr InstructionRow rows[] = {
      {kInstrForecast, ForecastInstruction},
      {kInstrSteps, StepsInstruction},
      {kInstrUforecast, UForecastInstruction},
      {kInstrImpulse, ImpulseInstruction},
      {kInstrErrors, ErrorsInstruction},
      {kInstrSimulate, SimulateInstruction},
      {kInstrEsmooth, ESmoothInstruction},
      {kInstrHistory, HistoryInstruction},
      {kInstrTheil, TheilInstruction},
  };
  return rows;
}

}  // namespace zota
