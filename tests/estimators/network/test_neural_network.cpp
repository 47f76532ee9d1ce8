// The network: forward pass, back-propagated derivatives against central differences,
// epoch limits, seeded repeatability and the checks on a memory vector read from a program.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/memory.h"
#include "estimators/network/neural_network.h"
#include "numerics/random/stream.h"
#include "tests/base/raised_error.h"

using namespace zota;

namespace {

// Two inputs, one output, eight observations on the 0-to-1 scale.
struct Network {
  TempScope scope;
  std::vector<double> inputs = {0.1, 0.4, 0.9, 0.3, 0.7, 0.2, 0.6, 0.8,   // input 1
                                0.5, 0.2, 0.8, 0.9, 0.1, 0.6, 0.3, 0.7};  // input 2
  std::vector<double> targets = {0.3, 0.5, 0.9, 0.6, 0.4, 0.35, 0.5, 0.85};
  std::vector<double> memory;
  BPNINFO b;
  explicit Network(long hidden, bool direct = false) {
    b.nInputs = 2, b.nHidden = hidden, b.nOutputs = 1, b.direct = direct;
    b.nObs = 8, b.inputs = inputs.data(), b.targets = targets.data();
    b.CountWeights();
    memory.assign(size_t(b.MemoryLength()), 0.0);
    b.memory = memory.data(), b.memoryLength = long(memory.size());
  }
};

TEST(NeuralNetwork, LogisticDerivativesAreThoseOfTheSquaredError) {
  Network n(3, true);
  // A trained network handed in: its weights are the start.
  std::vector<double> start = {0.2, -0.4, 0.7, -0.3, 0.5, 0.1, 0.6, -0.8, 0.25,
                               0.1, 0.9, -0.6, 0.4, -0.2, 0.3};
  ASSERT_EQ(long(start.size()), n.b.nWeights);
  n.memory[0] = kNetworkMarker, n.memory[1] = 2, n.memory[2] = 3, n.memory[3] = 1, n.memory[4] = 1, n.memory[5] = 1;
  std::copy(start.begin(), start.end(), n.memory.begin() + kNetworkHeader);
  // One epoch (the target is met after it), no momentum: each weight moves by -kappa D.
  n.b.Learn(0, FALSE, 1e5);
  EXPECT_EQ(n.b.epochs, 1);
  const double h = 1e-6;
  for (size_t i = 0; i < start.size(); ++i) {
    std::vector<double> up = start, down = start;
    up[i] += h, down[i] -= h;
    // EvaluateCB is the mean; back-propagation works on half the sum of squares.
    const double numeric = (BPNINFO::EvaluateCB(up.data(), &n.b) - BPNINFO::EvaluateCB(down.data(), &n.b)) / (2 * h) * 8 / 2;
    const double analytic = (start[i] - n.b.weights[i]) / n.b.kappa;
    EXPECT_NEAR(analytic, numeric, 1e-8) << "weight " << i;
  }
}

TEST(NeuralNetwork, EpochLimitTargetAndDefaultCap) {
  {
    Network n(2);
    RandomSeed(11);
    n.b.Learn(5, FALSE, 0);  // an unreachable target
    EXPECT_EQ(n.b.epochs, 6);
    EXPECT_FALSE(n.b.converged);
    EXPECT_EQ(n.memory[0], kNetworkMarker);
    EXPECT_NEAR(BPNINFO::EvaluateCB(n.memory.data() + kNetworkHeader, &n.b), n.b.bestMse, 1e-15);
  }
  {
    Network n(2);
    n.b.Learn(0, FALSE, 1e6);  // no epoch runs
    EXPECT_EQ(n.b.epochs, 0);
    EXPECT_EQ(n.b.bestMse, 1e6);
  }
  {
    // No limit in batch: the default cap ends it, reported as not converged.
    Network n(2);
    n.b.Learn(0, FALSE, 0);
    EXPECT_EQ(n.b.epochs, kDefaultEpochLimit + 1);
    EXPECT_FALSE(n.b.converged);
  }
}

TEST(NeuralNetwork, SeededTrainingRepeats) {
  for (int32_t method : {kTrainBackProp, kTrainAnnealing, kTrainGenetic}) {
    std::vector<double> first;
    for (int run = 0; run < 2; ++run) {
      Network n(2);
      n.b.method = method;
      RandomSeed(5);
      n.b.Learn(50, FALSE, 0);
      if (run == 0) first = n.memory;
      else EXPECT_EQ(first, n.memory) << method;
      EXPECT_LT(n.b.bestMse, 0.2) << method;
    }
  }
}

TEST(NeuralNetwork, StartingWeightsAndNoInputs) {
  Network even(2), odd(3);
  even.b.Learn(0, FALSE, 1e6), odd.b.Learn(0, FALSE, 1e6);
  const double* e = even.b.outputWeights;
  EXPECT_EQ(e[0], 0);
  EXPECT_EQ(e[1], 1);
  EXPECT_EQ(e[2], -1);
  EXPECT_EQ(odd.b.outputWeights[0], -0.5);
  // A network without inputs starts from finite weights.
  Network none(2);
  none.b.nInputs = 0;
  none.b.Learn(3, FALSE, 0);
  for (int64_t i = 0; i < none.b.nWeights; ++i) EXPECT_TRUE(std::isfinite(none.b.weights[i]));
}

TEST(NeuralNetwork, TestRunsASavedNetworkAndRefusesOthers) {
  Network n(0, true);  // no hidden nodes: each output is the activation of its direct terms
  n.b.Learn(0, FALSE, 1e6);
  const double w[3] = {0.5, -1, 2};  // bias, input 1, input 2
  std::copy(w, w + 3, n.memory.begin() + kNetworkHeader);
  // Input 1 on [10, 20], input 2 constant (range 1), the output on [100, 200].
  double* scale = n.memory.data() + kNetworkHeader + 3;
  scale[0] = 10, scale[1] = 20, scale[2] = 3, scale[3] = 3, scale[4] = 100, scale[5] = 200;
  std::vector<double> x = {15, 12, 3.5, 3.25}, y(2);
  BPNINFO t;
  t.memory = n.memory.data(), t.memoryLength = long(n.memory.size());
  EXPECT_TRUE(IsMissing(t.Test(2, 2, 1, x.data(), y.data(), FALSE)));
  EXPECT_NEAR(y[0], 100 + 100 * BPNLogistic(0.5 - 0.5 + 2 * 0.5), 1e-12);
  EXPECT_NEAR(y[1], 100 + 100 * BPNLogistic(0.5 - 0.2 + 2 * 0.25), 1e-12);
  // Validation on the 0-to-1 scale, NA actual values skipped.
  std::vector<double> x2 = {15, 12, 3.5, 3.25}, actual = {150, missing};
  const double mse = t.Test(2, 2, 1, x2.data(), actual.data(), TRUE);
  EXPECT_NEAR(mse, std::pow(BPNLogistic(1.0) - 0.5, 2), 1e-12);
  std::vector<double> allMissing = {missing, missing};
  EXPECT_TRUE(IsMissing(t.Test(2, 2, 1, x2.data(), allMissing.data(), TRUE)));
  EXPECT_TRUE(IsMissing(t.Test(0, 2, 1, x2.data(), allMissing.data(), TRUE)));

  // A vector that is not a trained network of this shape is error 1217, never read past.
  std::vector<double> bad = n.memory;
  struct Case {
    const char* what;
    long length, inputs;
    double marker, hidden;
  } cases[] = {
      {"inputs differ", long(bad.size()), 3, kNetworkMarker, 0},
      {"no marker", long(bad.size()), 2, 7, 0},
      {"too short", long(bad.size()) - 1, 2, kNetworkMarker, 0},
      {"layout beyond the vector", long(bad.size()), 2, kNetworkMarker, 1e6},
      {"shorter than a header", 5, 2, kNetworkMarker, 0},
  };
  for (const Case& c : cases) {
    bad[0] = c.marker, bad[2] = c.hidden;
    BPNINFO r;
    r.memory = bad.data(), r.memoryLength = c.length;
    EXPECT_EQ(zota::testing::RaisedError([&] { r.Test(2, c.inputs, 1, x.data(), y.data(), FALSE); }), 1217) << c.what;
  }
  // Learn does not trust a handed-in vector of another layout: it starts fresh.
  Network fresh(2);
  fresh.memory[0] = kNetworkMarker, fresh.memory[1] = 2, fresh.memory[2] = 5;
  fresh.b.Learn(0, FALSE, 1e6);
  EXPECT_EQ(fresh.b.outputWeights[1], 1);
  EXPECT_EQ(fresh.memory[2], 2);
}

TEST(NeuralNetwork, ActivationPairs) {
  EXPECT_EQ(BPNLogistic(-701), 0);
  EXPECT_NEAR(BPNLogistic(0), 0.5, 1e-15);
  EXPECT_NEAR(BPNDLogistic(0.25), 0.1875, 1e-15);
  // The tanh partners take the unit's output, as saved networks were trained with.
  EXPECT_NEAR(BPNDTanh(0.5), 1 / std::pow(std::cosh(0.5), 2), 1e-15);
  EXPECT_NEAR(BPNTanh2(1), std::tanh(0.5), 1e-15);
  EXPECT_NEAR(BPNDTanh2(1), 1 / std::pow(std::cosh(0.5), 2), 1e-15);
}

}  // namespace
