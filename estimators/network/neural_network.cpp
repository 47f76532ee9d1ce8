// The network's arithmetic and its saved form. Inputs and outputs live on a 0-to-1 scale;
// the memory vector carries each series' minimum and maximum to map new data onto it.
#include "estimators/network/neural_network.h"

#include <cmath>
#include <cstring>

#include "base/messages.h"
#include "estimators/work_arrays.h"

namespace zota {

// Below -700 the result is 0 without calling exp, whose value would soon overflow a double:
// exp(700) is already about 1e304.
double BPNLogistic(double x) { return x < -700 ? 0.0 : 1.0 / (1.0 + std::exp(-x)); }
// Takes the unit's output, not its net input, so no second exp is needed: an output of 0.5 gives
// 0.25, and one near 0 or 1 gives almost 0.
double BPNDLogistic(double o) { return o * (1 - o); }
double BPNTanh(double x) { return std::tanh(x); }
// Applied to the unit's output, as the trained networks on file were fitted with.
double BPNDTanh(double o) { return 1 / (std::cosh(o) * std::cosh(o)); }
double BPNTanh2(double x) { return std::tanh(x / 2); }
double BPNDTanh2(double o) { return 1 / (std::cosh(o / 2) * std::cosh(o / 2)); }

// Forward and BackPropagate use the two pointers as a pair, so they change together. An unknown
// squash falls back to the logistic pair.
void BPNINFO::ChooseActivation() {
  switch (squash) {
    case kSquashTanh: activation = BPNTanh, derivative = BPNDTanh; break;
    case kSquashTanhHalf: activation = BPNTanh2, derivative = BPNDTanh2; break;
    default: activation = BPNLogistic, derivative = BPNDLogistic; break;
  }
}

// Each unit has one extra weight, its constant. With 3 inputs, 2 hidden units, 1 output and direct
// links: 2 * 4 = 8 hidden weights, 1 * (2 + 1 + 3) = 6 output weights, 14 in all.
void BPNINFO::CountWeights() {
  nHiddenWeights = nHidden * (nInputs + 1);
  nOutputWeights = nOutputs * (nHidden + 1 + (direct ? nInputs : 0));
  nWeights = nHiddenWeights + nOutputWeights;
}

// Needs CountWeights first, because MemoryLength reads nWeights.
bool BPNINFO::MemoryFits() const {
  if (memory == nullptr || memoryLength < kNetworkHeader || memory[0] != kNetworkMarker) return false;
  for (int i = 1; i <= 5; ++i)
    if (!std::isfinite(memory[i])) return false;
  // Compared as doubles, so a fractional entry such as 2.5 cannot pass for 2 by truncation.
  if (double(nInputs) != memory[1] || double(nHidden) != memory[2] || double(nOutputs) != memory[3] ||
      (memory[4] != 0) != (direct != 0))
    return false;
  return memoryLength >= MemoryLength();
}

// The weights are arguments so that a search can try any vector. Row t of in is read with nObs as
// the column length, so nObs must match the array passed.
void BPNINFO::Forward(const double* in, long t, const double* hiddenW, const double* outputW,
                      double* hOut, double* oOut) const {
  for (int64_t k = 0; k < nHidden; ++k) {
    const double* w = hiddenW + k * (nInputs + 1);
    double net = w[0];
    for (int64_t j = 0; j < nInputs; ++j) net += w[1 + j] * in[t + j * nObs];
    hOut[k] = activation(net);
  }
  const int64_t stride = nHidden + 1 + (direct ? nInputs : 0);
  for (int64_t l = 0; l < nOutputs; ++l) {
    const double* v = outputW + l * stride;
    double net = v[0];
    for (int64_t k = 0; k < nHidden; ++k) net += v[1 + k] * hOut[k];
    if (direct)
      for (int64_t j = 0; j < nInputs; ++j) net += v[1 + nHidden + j] * in[t + j * nObs];
    oOut[l] = activation(net);
  }
}

double BPNINFO::EvaluateCB(double* weights, void* user) {
  auto* b = static_cast<BPNINFO*>(user);
  double sum = 0;
  for (int64_t t = 0; t < b->nObs; ++t) {
    b->Forward(b->inputs, long(t), weights, weights + b->nHiddenWeights, b->hiddenOut, b->outputOut);
    for (int64_t l = 0; l < b->nOutputs; ++l) {
      const double d = b->outputOut[l] - b->targets[t + l * b->nObs];
      sum += d * d;
    }
  }
  return sum / double(b->nOutputs * b->nObs);
}

double BPNINFO::Test(long obs, long in, long out, double* x, double* y, LOGICAL validate) {
  // The vector is the user's: its marker, layout and length are checked before any weight
  // is read through it.
  if (memory == nullptr || memoryLength < kNetworkHeader || memory[0] != kNetworkMarker) error(msg::kNetworkMismatch);
  // The bounds come before the casts, since converting an out-of-range double to an integer is
  // undefined. They also keep the weight counts, at most about 3e18, within int64_t.
  for (int i = 1; i <= 5; ++i)
    if (!std::isfinite(memory[i]) || memory[i] < 0 || memory[i] > 1e9) error(msg::kNetworkMismatch);
  nInputs = int64_t(memory[1]), nHidden = int64_t(memory[2]), nOutputs = int64_t(memory[3]);
  direct = memory[4] != 0;
  squash = int32_t(memory[5]);
  if (nInputs != in || nOutputs != out) error(msg::kNetworkMismatch);
  CountWeights();
  if (memoryLength < MemoryLength()) error(msg::kNetworkMismatch);
  nObs = obs, inputs = x, targets = y;
  ChooseActivation();
  if (obs < 1) return missing;
  double* w = TempDoubles(nWeights);
  std::memcpy(w, memory + kNetworkHeader, sizeof(double) * size_t(nWeights));
  hiddenOut = TempDoubles(nHidden);
  outputOut = TempDoubles(nOutputs);
  // The minimum and maximum pairs follow the weights, inputs first. With 3 inputs and 14 weights
  // the input pairs start at entry 26 and the output pairs at 32.
  const double* inScale = memory + kNetworkHeader + nWeights;
  const double* outScale = inScale + 2 * nInputs;
  // A constant series gets a width of 1, which avoids a division by zero.
  auto range = [](const double* pair) { return pair[1] == pair[0] ? 1.0 : pair[1] - pair[0]; };
  // Rescales the caller's x in place, so the same array must not be passed twice. With a range of
  // 10 to 20, 15 becomes 0.5 and 25 becomes 1.5.
  for (int64_t j = 0; j < nInputs; ++j)
    for (long t = 0; t < obs; ++t) x[t + j * obs] = (x[t + j * obs] - inScale[2 * j]) / range(inScale + 2 * j);
  double sum = 0;
  long counted = 0;
  for (long t = 0; t < obs; ++t) {
    Forward(x, t, w, w + nHiddenWeights, hiddenOut, outputOut);
    for (int64_t l = 0; l < nOutputs; ++l) {
      const double* pair = outScale + 2 * l;
      double& target = y[t + l * obs];
      // Without validate y is filled with predictions; with it y is only read, and missing targets
      // are left out of both sum and count.
      if (!validate) {
        target = outputOut[l] * range(pair) + pair[0];
      } else if (!IsMissing(target)) {
        const double d = outputOut[l] - (target - pair[0]) / range(pair);
        sum += d * d;
        counted += 1;
      }
    }
  }
  if (!validate || counted == 0) return missing;
  return sum / double(counted);
}

}  // namespace zota
