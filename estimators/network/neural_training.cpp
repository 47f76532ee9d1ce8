// Training the network: back-propagation with a per-weight adaptive learning rate (raised
// while the derivative keeps its sign, cut and the last step taken back when it flips, as
// in Jacobs' delta-bar-delta rule, Neural Networks 1, 1988) and momentum; or the mean squared
// error handed to simulated annealing or genetic search. The memory vector always holds the
// best weights seen.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/messages.h"
#include "estimators/network/neural_network.h"
#include "estimators/work_arrays.h"
#include "numerics/optimisers/annealing.h"
#include "numerics/optimisers/differential_evolution.h"
#include "numerics/random/stream.h"

namespace zota {

namespace {

// One step for units * per weights. D is the derivative summed since the last step, S the previous
// one, L the rate and C the last change, all indexed like w.
void UpdateBlock(double* w, double* D, double* S, double* L, double* C, int64_t units, int64_t per,
                 const BPNINFO& b, const char* label) {
  for (int64_t i = 0; i < units * per; ++i) {
    // A sign flip means the last step overshot a minimum along this weight. With phi 0.5 a rate of
    // 0.4 drops to 0.2, and negating C undoes the step. Zeroing S makes the next product 0, so the
    // following call takes an ordinary step without raising the rate.
    if (D[i] * S[i] < 0) {
      L[i] *= b.phi;
      S[i] = 0;
      C[i] = -C[i];
    } else {
      // A rate cut almost to nothing grows by division, since adding kappa would be a huge jump at
      // that size. Otherwise it rises by kappa until it passes 1000.
      if (L[i] < 1e-8) L[i] /= b.phi;
      else if (S[i] != 0 && L[i] <= 1000) L[i] += b.kappa;
      S[i] = D[i];
      // Moves against the derivative, blended with the last change by mu. With mu 0, rate 0.1 and
      // derivative 0.2 the change is -0.02.
      C[i] = b.mu * C[i] - (1 - b.mu) * L[i] * D[i];
    }
    w[i] += C[i];
    if (activeDebug)
      SinkPrintf(b.sink, "%s %ld, Weight %ld, New Coeff %lf, Deriv %lf, SmoothD %lf, Learn %lf, Change %lf\n",
                 label, long(i / per), long(i % per), w[i], D[i], S[i], L[i], C[i]);
    // BackPropagate adds into D, so it must be cleared once used, and only after the debug line
    // has printed it.
    D[i] = 0;
  }
}

// Relies on Learn having checked the vector's length. Only the weights are written; the header and
// the scaling pairs stay as they are.
void SaveWeights(BPNINFO& b) {
  std::memcpy(b.memory + kNetworkHeader, b.weights, sizeof(double) * size_t(b.nWeights));
}

// The weights printed have already taken the step that follows mse. The R-squared is measured
// against refMeanSq: a best error of 0.02 against 0.08 gives 0.75.
void TraceEpoch(const BPNINFO& b, double mse) {
  SinkPrintf(b.sink, "epochs = %ld, thisMeanSqErr = %10.8lf , bestMeanSqErr = %10.8lf , bestRSQ = %10.6lf\n",
             long(b.epochs), mse, b.bestMse, 1 - b.bestMse / b.refMeanSq);
  SinkPrintf(b.sink, "New Coefficients:\n");
  for (int64_t i = 0; i < b.nWeights; ++i)
    SinkPrintf(b.sink, "%14.6lg%s", b.weights[i], (i + 1) % 5 == 0 ? "\n" : " ");
  SinkPrintf(b.sink, "\n");
}

// One observation's forward pass and back-propagated derivatives; returns its squared error.
double BackPropagate(BPNINFO& b, long t) {
  b.Forward(b.inputs, t, b.hiddenWeights, b.outputWeights, b.hiddenOut, b.outputOut);
  const int64_t stride = b.nHidden + 1 + (b.direct ? b.nInputs : 0);
  // Each output adds its share to the hidden deltas, so they start from zero for every
  // observation.
  std::fill(b.hiddenDelta, b.hiddenDelta + b.nHidden, 0.0);
  double squared = 0;
  for (int64_t l = 0; l < b.nOutputs; ++l) {
    const double o = b.outputOut[l], err = o - b.targets[t + l * b.nObs];
    squared += err * err;
    // The factor 2 of the squared error's derivative is left to the learning rate. For a logistic
    // output of 0.8 and a target of 0.5, delta is 0.16 * 0.3 = 0.048.
    const double delta = b.derivative(o) * err;
    // Derivatives use the same layout as the weights in Forward: the constant, the hidden units,
    // then any direct inputs. The strides must stay equal.
    double* d = b.outputGrad + l * stride;
    const double* v = b.outputWeights + l * stride;
    d[0] += delta;
    for (int64_t k = 0; k < b.nHidden; ++k) {
      d[1 + k] += delta * b.hiddenOut[k];
      b.hiddenDelta[k] += delta * v[1 + k];
    }
    if (b.direct)
      for (int64_t j = 0; j < b.nInputs; ++j) d[1 + b.nHidden + j] += delta * b.inputs[t + j * b.nObs];
  }
  // Runs after the output loop, when every output's share of hiddenDelta is in.
  for (int64_t k = 0; k < b.nHidden; ++k) {
    const double delta = b.derivative(b.hiddenOut[k]) * b.hiddenDelta[k];
    double* d = b.hiddenGrad + k * (b.nInputs + 1);
    d[0] += delta;
    for (int64_t j = 0; j < b.nInputs; ++j) d[1 + j] += delta * b.inputs[t + j * b.nObs];
  }
  return squared;
}

// In epoch mode the derivatives of all observations are summed before one step; in example mode
// each observation makes its own step.
void RunBackPropagation(BPNINFO& b) {
  b.epochs = 0;
  b.bestMse = 1e6;
  double mse = 1e6;
  // About a hundred traces a run, but never closer than 10 epochs: a limit of 10000 traces every
  // 100 epochs, one of 500 every 10.
  const int64_t period = b.trace ? std::max<int64_t>(b.epochLimit / 100, 10) : 0;
  while (mse > b.targetMse) {
    double sum = 0;
    for (long t = 0; t < b.nObs; ++t) {
      sum += BackPropagate(b, t);
      if (b.mode == kUpdateExample) b.ChangeWeights();
    }
    mse = sum / double(b.nObs * b.nOutputs);
    if (activeDebug) SinkPrintf(b.sink, "Epoch %ld, meanSqrErr %lf, bestMeanSqErr %lf\n", long(b.epochs), mse, b.bestMse);
    // The first epoch is saved whatever its error, so the vector holds this run's weights from
    // then on. In epoch mode this must come before ChangeWeights, because mse belongs to the
    // weights before the step.
    if (b.epochs == 0 || b.bestMse > mse) {
      SaveWeights(b);
      b.bestMse = mse;
    }
    if (b.mode != kUpdateExample) b.ChangeWeights();
    b.epochs += 1;
    if (period > 0 && b.epochs % period == 0) TraceEpoch(b, mse);
    if (b.epochs % 1000 == 0) OptimiserYield();
    if (b.epochs > b.epochLimit) break;
  }
  // A NaN error ends the loop, since its comparison is false, and for the same reason counts as
  // not converged.
  b.converged = mse <= b.targetMse;
}

// Sets up the optimiser record for either search. The iteration limit is assigned after
// CopySettings and so replaces the one copied with the settings.
void PrepareSearch(BPNINFO& b, NONLININFO& info, int64_t iterLimit) {
  info.CopySettings(b.optimiser);
  info.iterLimit = iterLimit;
  info.trace = b.trace;
  info.n = b.nWeights;
  // One block cut into four vectors of nWeights each.
  double* block = TempDoubles(4 * b.nWeights);
  info.coeffs = block, info.prevCoeffs = block + b.nWeights;
  info.change = block + 2 * b.nWeights, info.direction = block + 3 * b.nWeights;
  std::memcpy(info.coeffs, b.weights, sizeof(double) * size_t(b.nWeights));
  info.StartEstimation();
}

void RunAnnealing(BPNINFO& b) {
  NONLININFO info;
  PrepareSearch(b, info, 30);
  SAINFO sa;
  sa.Layout(long(b.nWeights), TempDoubles(7 * b.nWeights));
  for (int64_t i = 0; i < b.nWeights; ++i) {
    sa.point[i] = b.weights[i];
    // Steps are a tenth of the weight, so -2 gets 0.2. A zero weight needs the fixed 0.01, or its
    // step would be zero; the output constants start at zero when nHidden is even.
    sa.steps[i] = b.weights[i] != 0 ? 0.1 * std::fabs(b.weights[i]) : 0.01;
  }
  sa.temperature = 0;
  sa.Minimize(&info, BPNINFO::EvaluateCB, kAnnealNetwork, &b);
  // The best point found replaces the starting weights before SaveWeights copies them to the
  // memory vector.
  std::memcpy(b.weights, sa.best, sizeof(double) * size_t(b.nWeights));
  b.bestMse = sa.bestValue;
  b.converged = info.status == 1;
  SaveWeights(b);
}

void RunGenetic(BPNINFO& b) {
  NONLININFO info;
  PrepareSearch(b, info, 40);
  DEINFO de;
  // The population grows with the number of weights but never falls below 20: 14 weights and a
  // setting of 10 give 140 members.
  const long np = std::max<long>(20, long(b.nWeights) * info.population);
  de.scale = info.deScale, de.crossProb = info.crossover, de.cooling = info.ascale;
  de.annealing = 1, de.crossType = 1, de.temperature = 0;
  de.Layout(long(b.nWeights), np, TempDoubles(long(DEINFO::BlockSize(long(b.nWeights), np))));
  de.MinimizeGA(&info, b.weights, BPNINFO::EvaluateCB, kAnnealNetwork, &b);
  std::memcpy(b.weights, de.bestPoint, sizeof(double) * size_t(b.nWeights));
  b.bestMse = de.bestValue;
  b.converged = info.status == 1;
  SaveWeights(b);
}

}  // namespace

// Both blocks take their step after a full backward pass, so the hidden deltas were formed with
// the output weights that Forward used.
void BPNINFO::ChangeWeights() {
  UpdateBlock(hiddenWeights, hiddenGrad, hiddenPrevGrad, hiddenRate, hiddenChange, nHidden,
              nInputs + 1, *this, "Hidden");
  UpdateBlock(outputWeights, outputGrad, outputPrevGrad, outputRate, outputChange, nOutputs,
              nHidden + 1 + (direct ? nInputs : 0), *this, "Output");
}

void BPNINFO::Learn(int64_t limit, LOGICAL traceOn, double target) {
  // Without a limit a batch run could train for ever: a default cap, reported as no
  // convergence when reached.
  epochLimit = limit > 0 ? limit : kDefaultEpochLimit;
  trace = traceOn;
  targetMse = target;
  converged = FALSE;
  ChooseActivation();
  // The counts must be set before the length check and the allocations, which depend on them.
  CountWeights();
  if (memory == nullptr || memoryLength < MemoryLength()) error(msg::kNetworkMismatch);
  weights = TempDoubles(nWeights);
  // Hidden and output weights share one block, hidden first, so they can be saved in one copy and
  // EvaluateCB can split a trial vector at nHiddenWeights.
  hiddenWeights = weights, outputWeights = weights + nHiddenWeights;
  hiddenGrad = TempDoubles(nHiddenWeights), outputGrad = TempDoubles(nOutputWeights);
  hiddenPrevGrad = TempDoubles(nHiddenWeights), outputPrevGrad = TempDoubles(nOutputWeights);
  hiddenRate = TempDoubles(nHiddenWeights), outputRate = TempDoubles(nOutputWeights);
  hiddenChange = TempDoubles(nHiddenWeights), outputChange = TempDoubles(nOutputWeights);
  hiddenOut = TempDoubles(nHidden), outputOut = TempDoubles(nOutputs);
  hiddenDelta = TempDoubles(nHidden), outputDelta = TempDoubles(nOutputs);

  // A handed-in network is trusted only when its marker, layout and length fit; anything
  // else starts fresh.
  if (MemoryFits()) {
    std::memcpy(weights, memory + kNetworkHeader, sizeof(double) * size_t(nWeights));
  } else {
    const double spread = double(std::max<int64_t>(1, nInputs));
    // Small random weights keep the net inputs near zero, where the activations are steep: with 4
    // inputs they lie within 0.125 of zero.
    for (int64_t i = 0; i < nHiddenWeights; ++i) weights[i] = (RandomUniform() - 0.5) / spread;
    const int64_t stride = nHidden + 1 + (direct ? nInputs : 0);
    for (int64_t l = 0; l < nOutputs; ++l) {
      double* v = outputWeights + l * stride;
      // With logistic hidden outputs near 0.5, the alternating signs and this constant start the
      // output's net input near zero. For 3 hidden units, 0.5 * (1 - 1 + 1) - 0.5 = 0; for an even
      // number the pairs cancel.
      v[0] = nHidden % 2 ? -0.5 : 0.0;
      for (int64_t k = 0; k < nHidden; ++k) v[1 + k] = k % 2 ? -1.0 : 1.0;
    }
    if (direct)
      for (int64_t l = 0; l < nOutputs; ++l)
        for (int64_t j = 0; j < nInputs; ++j)
          outputWeights[l * stride + 1 + nHidden + j] = (RandomUniform() - 0.5) / double(nHidden + nInputs);
  }
  // kappa serves both as the starting rate and as the later increment.
  std::fill(hiddenRate, hiddenRate + nHiddenWeights, kappa);
  std::fill(outputRate, outputRate + nOutputWeights, kappa);

  switch (method) {
    case kTrainBackProp: RunBackPropagation(*this); break;
    case kTrainAnnealing: RunAnnealing(*this); break;
    case kTrainGenetic: RunGenetic(*this); break;
    default: break;
  }
  // Written after training, this header is what MemoryFits and Test check. Learn does not write
  // the scaling pairs that Test reads behind the weights.
  memory[0] = kNetworkMarker;
  memory[1] = double(nInputs), memory[2] = double(nHidden), memory[3] = double(nOutputs);
  memory[4] = direct ? 1 : 0;
  memory[5] = squash;
}

}  // namespace zota
