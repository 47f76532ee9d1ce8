// The one stream of pseudo-random numbers (L'Ecuyer's combined multiple recursive
// generator MRG32k3a, "Good parameters and implementations for combined multiple recursive
// random number generators", Operations Research 47, 1999) and the draws built on it.
// Reproducibility is a contract: every routine consumes uniforms in a fixed order, so a
// seeded program gives the same draws on every machine.
#pragma once

#include <bit>
#include <cstdint>

#include "base/types.h"

namespace zota {

// Generator state: whole numbers, s10 the oldest value of the first component and s12 the
// newest, likewise s20..s22 for the second; and the log kernel of the last draw, summed over
// its components (the value of %RANLOGKERNEL). The interpreter owns the one a program draws
// from and installs its accessor at start-up; until then, and in programs without an
// interpreter, a state of this floor's own serves.
struct RandomState {
  double s10 = 12345, s11 = 12345, s12 = 12345, s20 = 12345, s21 = 12345, s22 = 12345;
  double randomLogKernel = 0;
  int64_t lastClockSeed = 0;  // the last seed taken from the clock
};

RandomState& CurrentRandomState();
void InstallRandomState(RandomState& (*current)());

constexpr double kRandomM1 = 4294967087.0;
constexpr double kRandomM2 = 4294944443.0;
constexpr double kRandomNorm = 2.328306549295728e-10;

// The six state values held in locals for the length of a loop; Store() writes them back.
// Next() is the generator step; FillUniforms and UniformBlocks give the same values by
// whole-number steps, many at a time.
struct RandomStream {
  double a0, a1, a2, b0, b1, b2;

  RandomStream() {
    const RandomState& s = CurrentRandomState();
    a0 = s.s10, a1 = s.s11, a2 = s.s12;
    b0 = s.s20, b1 = s.s21, b2 = s.s22;
  }
  void Store() const {
    RandomState& s = CurrentRandomState();
    s.s10 = a0, s.s11 = a1, s.s12 = a2;
    s.s20 = b0, s.s21 = b1, s.s22 = b2;
  }

  // One step; the uniform lies strictly between 0 and 1.
  double Next() {
    double p1 = 1403580.0 * a1 - 810728.0 * a0;
    p1 -= static_cast<double>(static_cast<int64_t>(p1 / kRandomM1)) * kRandomM1;
    if (p1 < 0) p1 += kRandomM1;
    double p2 = 527612.0 * b2 - 1370589.0 * b0;
    p2 -= static_cast<double>(static_cast<int64_t>(p2 / kRandomM2)) * kRandomM2;
    if (p2 < 0) p2 += kRandomM2;
    a0 = a1, a1 = a2, a2 = p1;
    b0 = b1, b1 = b2, b2 = p2;
    return p1 > p2 ? (p1 - p2) * kRandomNorm : (p1 - p2 + kRandomM1) * kRandomNorm;
  }
};

// n uniforms into out, the very values n calls of rng.Next() give, in the same order, and
// rng left where those calls leave it; made by whole-number steps in interleaved lanes.
void FillUniforms(RandomStream& rng, double* out, long n);

// The same with the whole-number steps on vectors or not (vectors only where the processor
// has them): the same values either way, both roads open so that both can be checked.
void FillUniforms(RandomStream& rng, double* out, long n, bool vectors);
bool VectorStepsAvailable();

// The stream read one uniform at a time from blocks made ahead by the same steps as
// FillUniforms; Store() leaves the shared state just after the last uniform read, so the
// values made ahead and not read are not consumed. `expected` sizes the first block.
class UniformBlocks {
 public:
  explicit UniformBlocks(long expected = kSize);
  double Next() {
    if (at_ == count_) return Refill();
    return values_[at_++];
  }
  // The uniform of one step from its two component values, as Next() forms it; the modulus
  // is added under a mask, since a branch on the sign would be mispredicted half the time.
  static double UniformOf(uint32_t p1, uint32_t p2) {
    int64_t d = int64_t(p1) - int64_t(p2);
    d += int64_t(kRandomM1) & ((d - 1) >> 63);
    // d (below 2^32) as a double exactly, by its bits under those of 2^52: the compiler
    // runs this several values at a time, which a conversion it cannot.
    return (std::bit_cast<double>(uint64_t(d) | 0x4330000000000000u) - 0x1p52) * kRandomNorm;
  }
  // For a caller that looks ahead before it reads: the values made and not yet read (none
  // until the state is in whole-number form), ReadTo(p) reads those before p, and Blocks()
  // counts the blocks made, so that a look-ahead can tell when it went stale.
  const double* Unread(int& n) const {
    n = whole_ ? count_ - at_ : 0;
    return values_ + at_;
  }
  void ReadTo(const double* next) { at_ = int(next - values_); }
  unsigned Blocks() const { return blocks_; }
  void Store();
  // Starts reading anew as a fresh UniformBlocks(expected) would, from the shared state as
  // it is; but where that state is the one the last Store() left, the values made ahead and
  // not read are read on (the very values the steps give next): a caller that draws a
  // stretch at a time keeps one instance and throws none away.
  void Resume(long expected);

 private:
  static constexpr int kSize = 1024;
  double Refill();
  RandomStream scalar_;  // until the state is in whole-number form, and for it
  RandomStream left_{};  // the state the last Store() left
  bool stored_ = false;
  bool whole_ = false;
  long expected_;
  int at_ = 0, count_ = 0;
  unsigned blocks_ = 0;
  // The three values before the block, then the block's own, and their uniforms (made
  // with the block, several at a time: read one by one they stood on the draws' path).
  uint32_t z1_[kSize + 3], z2_[kSize + 3];
  double values_[kSize];
};

// One uniform from the shared stream (for callers that draw one at a time).
inline double RandomUniform() {
  RandomStream rng;
  double u = rng.Next();
  rng.Store();
  return u;
}

// The SEED arithmetic: sets the six state values from a seed; 0 means the current time in
// seconds. Negative seeds give negative values, which the generator's steps bring into range.
void RandomSeed(int64_t seed);

void randomNormals(double* x, long n);
// n normals as n calls of randomNormals(x + k, 1) give them, each starting its own carried
// uniform, with the log kernel of the last: a stretch of one-at-a-time draws in one loop.
void randomNormalsOneByOne(double* x, long n);
// Shapes above this are beyond the gamma generator: its acceptance test loses all precision
// (and past 9e307 never accepts), so such a shape draws NA.
constexpr double kGammaShapeLimit = 1e12;
inline bool GammaShapeInRange(double a) { return a > 0 && a <= kGammaShapeLimit; }
void randomGammas(double* x, long n, double a);
void randomWishart(double* w, long n, double nu, double* logDet);
void randomTruncate(double* x, long n, double mu, double sigma, double lower, double upper);
void randomBernoulli(double* x, long n, double p);
// FALSE (nothing drawn, out untouched) when hi < lo, count < 0, or count exceeds the range
// without replacement.
LOGICAL randomIntegers(long* out, long count, long lo, long hi, LOGICAL replace);
double KSCDraw(double y, double mu, double sigma2);

}  // namespace zota
