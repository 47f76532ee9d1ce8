// The DLM hooks: the engine's callbacks that run the user's functions on its state. The
// vector and matrix handed to a function show the engine's own arrays, so what the function
// stores there is the state the engine goes on with.
#include "base/messages.h"
#include "estimators/work_arrays.h"
#include "instructions/statespace/dlm_inputs.h"
#include "language/code/interpreter_state.h"
#include "language/eval/evaluator.h"
#include "language/types/type_table.h"
#include "language/workspace/matrix.h"

namespace zota {

namespace {

void Call(void* function, DLMHOOKS& h, long t, double* x, double* P, long n) {
  if (userFunctionCall == nullptr) error(msg::kNotAvailable, "FUNCTION");
  evaltime = t;
  h.state->SetView(n, 1, x);
  EVALSTACKTYPE args[2] = {};
  args[0].type = ttypes->Install(kShapeVector, kTypeReal, 0);
  args[0].address = h.state;
  int count = 1;
  if (P != nullptr) {
    h.variance->SetView(n, n, P);
    args[1].type = ttypes->Install(kShapeSymmetric, kTypeReal, 0);
    args[1].address = h.variance;
    count = 2;
  }
  userFunctionCall(function, count, args);
}

void PreFuncCB(long t, double* x, long n, void* data) {
  auto& h = *static_cast<DLMHOOKS*>(data);
  Call(h.pre, h, t, x, nullptr, n);
}

void MidFuncCB(long t, double* x, double*, long n, void* data) {
  auto& h = *static_cast<DLMHOOKS*>(data);
  Call(h.mid, h, t, x, nullptr, n);
}

void PostFuncCB(long t, double* x, double* P, long n, void* data) {
  auto& h = *static_cast<DLMHOOKS*>(data);
  Call(h.post, h, t, x, P, n);
}

void PostSFuncCB(long t, double* x, double* P, long n, void* data) {
  auto& h = *static_cast<DLMHOOKS*>(data);
  Call(h.smoothed, h, t, x, P, n);
}

}  // namespace

void DLMInstallHooks(DLMHOOKS& h, DYNAMICInfo& e, long n) {
  if (h.pre == nullptr && h.mid == nullptr && h.post == nullptr && h.smoothed == nullptr) return;
  h.state = MATRIX::TempOf(ttypes->Install(kShapeVector, kTypeReal, 0));
  h.variance = MATRIX::TempOf(ttypes->Install(kShapeSymmetric, kTypeReal, 0));
  (void)n;
  if (h.pre != nullptr) e.preFunc = {PreFuncCB, &h};
  if (h.mid != nullptr) e.midFunc = {MidFuncCB, &h};
  if (h.post != nullptr) e.postFunc = {PostFuncCB, &h};
  if (h.smoothed != nullptr) e.postSmoothFunc = {PostSFuncCB, &h};
}

}  // namespace zota
