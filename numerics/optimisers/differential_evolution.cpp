// Differential evolution and genetic annealing.
#include "numerics/optimisers/differential_evolution.h"

#include <algorithm>
#include <cmath>

#include "base/messages.h"
#include "numerics/optimisers/annealing.h"
#include "numerics/random/stream.h"

namespace zota {

namespace {

// Strictly better, a value that is not valid ranking below every valid one: an NA member or
// best gives way to any valid value, and -inf never wins.
bool Better(double f, double than) { return IsValidNumber(f) && (!IsValidNumber(than) || f < than); }

// A uniform pick among count members, skipping the excluded ones (ascending).
long PickOther(long count, const long* excluded, int nExcluded) {
  // Draws from the members left and steps past each excluded index, so no redraw is needed. With 6
  // members and 1 and 3 excluded, count is 4; a draw of 2 passes 1 to become 3, then passes 3 to
  // become 4.
  long r = long(RandomUniform() * double(count));
  for (int k = 0; k < nExcluded; ++k)
    if (r >= excluded[k]) ++r;
  return r;
}

void SortSmall(long* a, int n) { std::sort(a, a + n); }

}  // namespace

uint64_t DEINFO::BlockSize(long n, long np) {
  // Two populations of n by NP, three vectors of n (trial, bestPoint, generationBest) and NP
  // fitness values: n = 2 and NP = 20 give 80 + 6 + 20 = 106. The casts come before the products
  // so they are formed in 64 bits.
  return 2 * uint64_t(n) * uint64_t(np) + 3 * uint64_t(n) + uint64_t(np);
}

void DEINFO::Layout(long n, long np, double* work) {
  // The arrays lie end to end and fill exactly what BlockSize counts, so the two must change
  // together. Nothing here frees the block, and bestPoint lies inside it, so a caller must read
  // the result while the block still exists.
  dim = n, members = np, block = work;
  currentPopulation = work;
  nextPopulation = currentPopulation + n * np;
  trial = nextPopulation + n * np;
  bestPoint = trial + n;
  generationBest = bestPoint + n;
  fitness = generationBest + n;
}

void DEINFO::InitializePopulation(double* start) {
  const long n = dim;
  // Half-width of the sampling box relative to the start, shared by all members: a start of 3
  // gives -3 to 9, a start of 0 gives -2 to 2. It shrinks by a quarter after each invalid value
  // and doubles after a new best.
  double d = 2.0;
  for (long m = 0; m < members; ++m) {
    double* x = currentPopulation + m * n;
    double f = missing;
    for (int attempt = 0; attempt < 25; ++attempt) {
      // Member 0 is the start itself, so the best value can never be worse than the start's.
      if (m == 0) {
        std::copy(start, start + n, x);
      } else {
        for (long j = 0; j < n; ++j) {
          const double lo = start[j] == 0 ? -d : start[j] * (1 - d);
          const double hi = start[j] == 0 ? d : start[j] * (1 + d);
          x[j] = lo + RandomUniform() * (hi - lo);
        }
      }
      f = fn(x, user);
      ++info->functionCalls;
      if (IsValidNumber(f)) break;
      d *= 0.75;
    }
    // A member still invalid after 25 attempts keeps its invalid fitness; Better then lets the
    // first valid trial replace it.
    fitness[m] = f;
    // Member 0 sets the best unconditionally, which clears a value left by an earlier run.
    if (m == 0 || Better(f, bestValue)) {
      bestValue = f;
      std::copy(x, x + n, bestPoint);
      d *= 2;
    }
  }
  std::copy(bestPoint, bestPoint + n, generationBest);
  if (info->coeffs) std::copy(bestPoint, bestPoint + n, info->coeffs);
}

// One generation. Donors are read from currentPopulation and survivors written to nextPopulation,
// so the order of the members does not change which points a mutation sees. Needs at least four
// members: the member itself and three distinct donors.
void DEINFO::DoMutations() {
  OptimiserYield();
  accepted = tried = improved = 0;
  const long n = dim;
  const double F = scale;
  for (long i = 0; i < members; ++i) {
    long ex[3] = {i, 0, 0};
    const long a = PickOther(members - 1, ex, 1);
    ex[1] = a;
    // PickOther's shifting is right only for ascending exclusions, hence a sort after each pick.
    SortSmall(ex, 2);
    const long b = PickOther(members - 2, ex, 2);
    ex[2] = b;
    SortSmall(ex, 3);
    const long c = PickOther(members - 3, ex, 3);
    const double* xi = currentPopulation + i * n;
    const double* xa = currentPopulation + a * n;
    const double* xb = currentPopulation + b * n;
    const double* xc = currentPopulation + c * n;
    std::copy(xi, xi + n, trial);
    long j = long(double(n) * RandomUniform());
    // Strategies that read trial[k] rely on it still holding the member's own coordinate, so each
    // crossover below sets a coordinate at most once.
    auto mutant = [&](long k) {
      switch (info->mutate) {
        case 1: return xa[k] + F * (xb[k] - xc[k]);
        case 2: return trial[k] + F * (generationBest[k] - trial[k] + xa[k] - xb[k]);
        case 3: return generationBest[k] + F * (xa[k] - xb[k]);
        case 4: return xc[k] + F * (xa[k] - xb[k]);
        default: return trial[k];
      }
    };
    // Exponential crossover mutates one unbroken run from j, wrapping at n; the run has at least
    // one coordinate and at most n. Binomial crossover mutates j for certain and every other
    // coordinate independently.
    if (crossType == 0) {
      long set = 0;
      do {
        trial[j] = mutant(j);
        j = (j + 1) % n;
      } while (RandomUniform() < crossProb && ++set < n);
    } else if (crossType == 1) {
      trial[j] = mutant(j);
      for (long k = 1; k < n; ++k) {
        const long jj = (j + k) % n;
        if (RandomUniform() < crossProb) trial[jj] = mutant(jj);
      }
    }
    const double f = fn(trial, user);
    ++tried;
    ++info->functionCalls;
    const double old = fitness[i];
    bool accept = false;
    // Validity comes first, so the Metropolis rule sees two valid values. For old = 1.0, f = 1.2
    // and temperature 0.2 a worse trial is accepted with probability exp(-1), about 0.37.
    if (!IsValidNumber(f))
      accept = false;
    else if (Better(f, old))
      accept = true;
    else if (annealing)
      accept = std::exp((old - f) / temperature) > RandomUniform();
    double* next = nextPopulation + i * n;
    if (accept) {
      if (activeDebug)
        info->Printf("Element %ld at temperature %lf, %lf vs %lf\n", i, temperature, f, old);
      // Worse trials accepted by annealing count here but not in improved; MinimizeGA steers scale
      // by the one and crossProb by the other.
      ++accepted;
      if (Better(f, old)) ++improved;
      fitness[i] = f;
      std::copy(trial, trial + n, next);
      if (Better(f, bestValue)) {
        bestValue = f;
        std::copy(trial, trial + n, bestPoint);
      }
    } else {
      std::copy(xi, xi + n, next);
    }
  }
  // generationBest moves only now, so all mutations of a generation pull towards the same point
  // even when bestPoint changes midway.
  std::copy(bestPoint, bestPoint + n, generationBest);
  std::copy(nextPopulation, nextPopulation + n * members, currentPopulation);
}

double DEINFO::SpreadCriterion() const {
  double crit = 0;
  for (long m = 0; m < members; ++m)
    for (long j = 0; j < dim; ++j) {
      // The gap is relative where the best coordinate is at least 1 in size and absolute below
      // that: 202 against 200 gives 0.01, 0.52 against 0.5 gives 0.02. The largest gap decides.
      const double gap = std::fabs(currentPopulation[m * dim + j] - bestPoint[j]);
      const double b = std::fabs(bestPoint[j]);
      const double d = b >= 1 ? gap / b : gap;
      if (!(d <= crit)) crit = d;
    }
  return crit;
}

namespace {

void TraceImprovement(DEINFO* de, double old) {
  NONLININFO* info = de->info;
  info->PrintValuesAndCoefficients(old, de->bestValue, info->coeffs);
}

// Status 1 only within cvcrit and at a valid best value.
void SetStatus(DEINFO* de) {
  NONLININFO* info = de->info;
  info->critValue = de->SpreadCriterion();
  info->status = info->critValue <= info->cvcrit && IsValidNumber(de->bestValue) ? 1 : 0;
}

}  // namespace

void DEINFO::Minimize(NONLININFO* rec, double* start, ObjectiveFn objective, void* userWord) {
  info = rec, fn = objective, user = userWord;
  temperature = 0;
  InitializePopulation(start);
  for (int64_t g = 1; g <= info->iterLimit; ++g) {
    // Kept before the generation because DoMutations overwrites bestValue.
    prevBest = bestValue;
    DoMutations();
    if (Better(bestValue, prevBest) && info->coeffs) {
      std::copy(bestPoint, bestPoint + dim, info->coeffs);
      if (info->trace) {
        info->Printf("\nGenetic Optimization, Generation %ld. Function Calls: %ld\n", long(g),
                     long(info->functionCalls));
        TraceImprovement(this, prevBest);
      }
    }
    info->iterations = g;
    SetStatus(this);
    if (info->status == 1) break;
  }
  if (info->coeffs) std::copy(bestPoint, bestPoint + dim, info->coeffs);
}

void DEINFO::MinimizeGA(NONLININFO* rec, double* start, ObjectiveFn objective, int kind,
                        void* userWord) {
  info = rec, fn = objective, user = userWord;
  // Generations run at one temperature; iterLimit and iterations count these stages, not
  // generations.
  const long perStage = std::max(25L, long(double(dim) * info->aouter));
  InitializePopulation(start);
  // A positive temperature from the caller stands. The others are scaled from bestValue, so this
  // must follow InitializePopulation: a sum of squares of 50 starts at 10.
  if (!IsValidNumber(temperature) || temperature <= 0) {
    temperature = kind == kAnnealNetwork      ? std::min(0.1 * bestValue, 0.05)
                  : kind == kAnnealSumOfSquares ? 0.2 * bestValue
                                                : DefaultTemperature(dim);
    // A zero or invalid best value gives no temperature.
    if (!IsValidNumber(temperature) || temperature <= 0) temperature = DefaultTemperature(dim);
  }
  // Replaces the caller's scale, crossProb and mutation strategy; both factors adapt from here.
  scale = 0.25;
  crossProb = 0.5;
  info->mutate = 2;
  for (int64_t g = 1; g <= info->iterLimit; ++g) {
    bool stageImproved = false;
    for (long k = 0; k < perStage; ++k) {
      prevBest = bestValue;
      DoMutations();
      if (!Better(bestValue, prevBest)) {
        // Acceptance between 0.4 and 0.6 leaves scale alone: 0.8 multiplies it by 1.25, 0.2
        // divides it by 1.25.
        const double r = double(accepted) / double(tried);
        if (r > 0.6)
          scale *= 1 + (r - 0.6) * 0.5 / 0.4;
        else if (r < 0.4)
          scale /= 1 + (0.4 - r) * 0.5 / 0.4;
        const double u = RandomUniform();
        // Moves crossProb towards a random value, less the more trials improved: with none it
        // becomes u, with a fifth it goes about 0.37 of the way.
        crossProb += (u - crossProb) * std::exp(-(double(improved) / double(tried)) / 0.2);
      } else {
        stageImproved = true;
        if (!info->coeffs) continue;
        std::copy(bestPoint, bestPoint + dim, info->coeffs);
        if (info->trace) {
          info->Printf("\nGenetic Annealing Optimization, Temperature %lf. Function Calls: %ld\n",
                       temperature, long(info->functionCalls));
          info->Printf("Crossover probability %lf, Shrinkage Factor %lf\n", crossProb, scale);
          TraceImprovement(this, prevBest);
        }
      }
    }
    info->iterations = g;
    SetStatus(this);
    if (info->status == 1) break;
    if (!stageImproved) scale = std::min(1 / scale, 0.25);
    info->mutate = 2;
    // Cooling follows the convergence test, so a converged run keeps its last stage's temperature.
    temperature *= cooling;
  }
  if (info->coeffs) std::copy(bestPoint, bestPoint + dim, info->coeffs);
}

}  // namespace zota
