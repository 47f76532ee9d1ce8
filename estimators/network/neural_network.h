// A one-hidden-layer feed-forward network: the record the training and test instructions
// share, the memory vector that saves a trained network (layout, weights, scaling), the
// activation pairs, the forward pass, the mean-squared-error objective handed to the global
// optimisers, and running a saved network over new data.
#pragma once

#include <cstdint>

#include "base/types.h"
#include "numerics/optimisers/optimiser_record.h"

namespace zota {

constexpr double kNetworkMarker = 1001;   // entry 0 of a trained network's memory vector
constexpr long kNetworkHeader = 12;       // weights start here
constexpr int64_t kDefaultEpochLimit = 10000;

enum : int32_t { kSquashLogistic = 1, kSquashTanh = 2, kSquashTanhHalf = 3 };
enum : int32_t { kTrainBackProp = 1, kTrainAnnealing = 2, kTrainGenetic = 3 };
enum : int32_t { kUpdateEpoch = 1, kUpdateExample = 2 };

double BPNLogistic(double x);
double BPNDLogistic(double o);
double BPNTanh(double x);
double BPNDTanh(double o);
double BPNTanh2(double x);
double BPNDTanh2(double o);

// A plain record owned by the instruction; Learn takes its work arrays from the temporary pool.
struct BPNINFO {
  NONLINSETTINGS optimiser;  // the settings of the annealing and genetic searches
  int64_t nInputs = 0;
  int64_t nHidden = 0;
  int64_t nOutputs = 0;
  LOGICAL direct = FALSE;
  int32_t method = kTrainBackProp;
  double kappa = 0.1;
  double phi = 0.5;
  double theta = 0.7;
  double mu = 0;
  int32_t squash = kSquashLogistic;
  int32_t mode = kUpdateEpoch;
  int64_t nObs = 0;
  double* inputs = nullptr;   // nObs x nInputs by columns
  double* targets = nullptr;  // nObs x nOutputs by columns
  double* memory = nullptr;   // the memory vector
  int64_t memoryLength = 0;   // its length, checked before it is trusted
  double (*activation)(double) = BPNLogistic;
  double (*derivative)(double) = BPNDLogistic;
  double refMeanSq = 1;
  double targetMse = 1e-5;
  int64_t epochs = 0;
  int64_t epochLimit = 0;
  LOGICAL trace = FALSE;
  const OptimiserSink* sink = nullptr;  // where the trace and the debug lines go (null: nowhere)
  int64_t nHiddenWeights = 0;
  int64_t nOutputWeights = 0;
  int64_t nWeights = 0;
  double* weights = nullptr;
  double* hiddenWeights = nullptr;
  double* outputWeights = nullptr;
  double *hiddenGrad = nullptr, *outputGrad = nullptr;
  double *hiddenPrevGrad = nullptr, *outputPrevGrad = nullptr;
  double *hiddenRate = nullptr, *outputRate = nullptr;
  double *hiddenChange = nullptr, *outputChange = nullptr;
  double* hiddenOut = nullptr;
  double* outputOut = nullptr;
  double* hiddenDelta = nullptr;
  double* outputDelta = nullptr;
  double bestMse = 0;
  LOGICAL converged = FALSE;  // Learn: the target was reached within the epoch limit

  // Picks the activation pair of `squash`.
  void ChooseActivation();
  // Sets the three weight counts from the layout.
  void CountWeights();
  // Length of a memory vector for this layout.
  int64_t MemoryLength() const { return kNetworkHeader + nWeights + 2 * (nInputs + nOutputs); }
  void Forward(const double* in, long t, const double* hiddenW, const double* outputW, double* hOut,
               double* oOut) const;
  static double EvaluateCB(double* weights, void* user);
  // Runs the network in `memory` (memoryLength values) over new data: outputs in the data's
  // units, or with validate the mean squared error on the 0-to-1 scale. Error 1217 when the
  // vector is not a trained network of this shape.
  double Test(long nObs, long nInputs, long nOutputs, double* inputs, double* outputs, LOGICAL validate);
  // Trains (neural_training.cpp); the memory vector must have room for this layout (else
  // error 1217).
  void Learn(int64_t epochLimit, LOGICAL trace, double targetMse);
  // The update rule over both weight blocks with their derivative, previous derivative,
  // learning-rate and change arrays.
  void ChangeWeights();

  // True when the memory vector holds a trained network of this record's shape.
  bool MemoryFits() const;
};

}  // namespace zota
