// The handlers of the forecast family built on the shared engine.
#pragma once

namespace zota {

void ForecastInstruction();
void StepsInstruction();
void UForecastInstruction();
void ImpulseInstruction();
void ErrorsInstruction();
void SimulateInstruction();
void ESmoothInstruction();
void HistoryInstruction();
void TheilInstruction();

}  // namespace zota
