// Runs each optimiser on a problem of the table the way an estimation does (calling
// protocol, callbacks, record read back): shared by the tests and the benchmark.
#pragma once

#include <string>
#include <vector>

#include "base/memory.h"
#include "numerics/optimisers/annealing.h"
#include "numerics/optimisers/conjugate_gradient.h"
#include "numerics/optimisers/differential_evolution.h"
#include "numerics/optimisers/gauss_newton.h"
#include "numerics/optimisers/least_squares.h"
#include "numerics/optimisers/nelder_mead.h"
#include "numerics/optimisers/quasi_newton.h"
#include "numerics/optimisers/variable_metric.h"
#include "tests/numerics/optimisers/mgh_problems.h"

namespace zota::mgh {

// Solve runs one optimiser on one problem and returns what it found as an Outcome. Prepare fills
// the record the optimisers share, the branch for the chosen method adds its own workspace and
// runs the search, and Finish reads the result back. The callbacks reach the problem through the
// Context passed as the user pointer. Record, context and arrays are locals of Solve that point
// into one another, so they must stay in place until the search has returned.
struct Outcome {
  double f = 0;
  std::vector<double> x;
  int status = 0;
  int64_t calls = 0;
  int64_t gradients = 0;
  int64_t iterations = 0;
  std::string text;  // everything the run sent to its sink
};

// What the callbacks see: the problem, counters and, for Gauss-Newton, residual storage.
struct Context {
  // Borrowed from the caller. It must be set before a callback runs, because they all dereference
  // it.
  const Problem* problem;
  int64_t gradients = 0;
  std::vector<double> residuals;               // by entry, 1..m
  std::vector<std::vector<double>> derivs;     // per parameter, by entry
  std::vector<double*> derivPointers;
};

inline double Objective(double* b, void* user) {
  return Value(*static_cast<Context*>(user)->problem, b);
}

inline void GradientCallback(NONLININFO* info, void* user) {
  auto* ctx = static_cast<Context*>(user);
  // Counted here because Outcome::gradients is read from the context, not from the optimiser's
  // record.
  ++ctx->gradients;
  Gradient(*ctx->problem, info->coeffs, info->gradient);
}

inline void Capture(const char* text, void* data) { *static_cast<std::string*>(data) += text; }

// Protocol steps 1 to 6 for a gradient method; tweak adjusts the settings.
template <typename Tweak>
void Prepare(NONLININFO& info, Context& ctx, std::vector<double>& arrays, Outcome& out,
             Tweak tweak) {
  const Problem& p = *ctx.problem;
  info.CopySettings(NONLINSETTINGS{});
  // Runs after the defaults, so its changes win, and before the sizes and pointers below, which it
  // therefore cannot upset.
  tweak(info);
  // One allocation cut into four runs of n. With n = 3 coeffs starts at 0, prevCoeffs at 3, change
  // at 6 and direction at 9. Resizing the vector later would leave these pointers dangling.
  arrays.assign(4 * size_t(p.n), 0.0);
  info.n = p.n;
  info.coeffs = arrays.data();
  info.prevCoeffs = info.coeffs + p.n;
  info.change = info.prevCoeffs + p.n;
  info.direction = info.change + p.n;
  std::copy(p.start.begin(), p.start.end(), info.coeffs);
  info.StartEstimation();
  QNSetup(&info, p.n, FALSE);
  // Identity matrix in packed lower-triangular storage, element (i, j) at i(i+1)/2 + j. For n = 3
  // that is six values with the diagonal at 0, 2 and 5.
  for (int i = 0; i < p.n * (p.n + 1) / 2; ++i) info.hinv[i] = 0;
  for (int i = 0; i < p.n; ++i) info.hinv[i * (i + 1) / 2 + i] = 1;
  info.objective = Objective;
  info.gradientFn = GradientCallback;
  info.firstHessianUpdate = VMHessianAlreadyDone;
  info.hessianUpdate = VMHessianBFGS;
  info.sink.text = Capture;
  info.sink.alert = Capture;
  info.sink.data = &out.text;
}

inline Outcome Finish(const NONLININFO& info, const Context& ctx, const double* x) {
  Outcome out;
  out.x.assign(x, x + ctx.problem->n);
  // Evaluated afresh at the returned point, so f belongs to x whatever value the optimiser kept.
  // This evaluation is not part of calls.
  out.f = Value(*ctx.problem, x);
  out.status = info.status;
  out.calls = info.functionCalls;
  out.gradients = ctx.gradients;
  out.iterations = info.iterations;
  return out;
}

enum class Method { kBFGS, kCG, kSimplex, kGaussNewton, kMarquardt, kGenetic, kAnnealing };

inline const char* MethodName(Method m) {
  switch (m) {
    case Method::kBFGS: return "BFGS";
    case Method::kCG: return "CG";
    case Method::kSimplex: return "Simplex";
    case Method::kGaussNewton: return "GaussNewton";
    case Method::kMarquardt: return "Marquardt";
    case Method::kGenetic: return "Genetic";
    case Method::kAnnealing: return "Annealing";
  }
  return "";
}

inline LOGICAL GNResiduals(double* b, double* resid, RANGEINFO*, void* user) {
  auto* ctx = static_cast<Context*>(user);
  // Entries are numbered from 1, so the first residual goes to resid[1] and resid[0] is left
  // alone.
  ctx->problem->residuals(b, resid + 1);
  // A NaN or infinite residual rejects the whole point, as when HelicalValley is asked at x[0] =
  // x[1] = 0.
  for (int i = 0; i < ctx->problem->m; ++i)
    if (!std::isfinite(resid[i + 1])) return FALSE;
  return TRUE;
}

inline void GNDerivative(double* b, double* deriv, long i, double*, RANGEINFO*, void* user) {
  auto* ctx = static_cast<Context*>(user);
  const Problem& p = *ctx->problem;
  double J[64];
  // Computes the full Jacobian and keeps only column i, counted from 0. With n = 3 and i = 1,
  // deriv[2] takes J[4].
  p.jacobian(b, J);
  for (int t = 0; t < p.m; ++t) deriv[t + 1] = J[t * p.n + i];
}

template <typename Tweak>
Outcome Solve(const Problem& p, Method method, Tweak tweak) {
  // Declared first so that it is destroyed last, after everything that may use temporary memory.
  TempScope scope;
  NONLININFO info;
  Context ctx;
  ctx.problem = &p;
  std::vector<double> arrays;
  Outcome out;
  Prepare(info, ctx, arrays, out, tweak);
  // Finish reads the answer here, so each branch has to leave its final point in info.coeffs.
  const double* result = info.coeffs;
  switch (method) {
    case Method::kBFGS:
      info.method = kMethodBFGS;
      VariableMetric(&info, &ctx);
      break;
    case Method::kCG:
      info.method = kMethodConjugateGradient;
      CGMinimize(&info, &ctx);
      break;
    case Method::kSimplex: {
      info.method = kMethodSimplex;
      SXINFO sx;
      sx.Setup(p.n, info.coeffs, FALSE);
      sx.Minimize(&info, Objective, nullptr, &ctx);
      break;
    }
    case Method::kGaussNewton:
    case Method::kMarquardt: {
      info.method = kMethodGaussNewton;
      // Marquardt takes the Gauss-Newton path and differs only by this flag.
      if (method == Method::kMarquardt) info.marquardt = 1;
      ctx.residuals.assign(size_t(p.m) + 1, 0.0);
      ctx.derivs.assign(size_t(p.n), std::vector<double>(size_t(p.m) + 1, 0.0));
      // Taken once derivs has its final size, since growing a column would move its data. The
      // derivative callback's columns and the extractor's are the same storage.
      for (auto& d : ctx.derivs) ctx.derivPointers.push_back(d.data());
      info.residualsFn = GNResiduals;
      info.derivativeFn = GNDerivative;
      info.residuals = ctx.residuals.data();
      info.derivatives = ctx.derivPointers.data();
      info.extract.count = p.n;
      info.extract.data = ctx.derivPointers.data();
      info.extract.extractFunc = LinearExtract;
      info.range.start = 1;
      info.range.end = p.m;
      info.directionFn = ComputeLSDirectionVector;
      info.lsObjectiveFn = ComputeLSObjective;
      GaussNewton(&info, &ctx);
      break;
    }
    case Method::kGenetic: {
      info.method = kMethodGenetic;
      DEINFO de;
      // At least 20 members: two parameters with a population setting of 8 would give 16, which is
      // raised to 20.
      const long np = std::max<long>(20, long(p.n) * info.population);
      auto* block = static_cast<double*>(
          EMemoryManager::AllocTemp(DEINFO::BlockSize(p.n, np), sizeof(double)));
      de.Layout(p.n, np, block);
      de.scale = info.deScale, de.crossProb = info.crossover, de.cooling = info.ascale;
      de.annealing = 1, de.crossType = 1;
      // A copy, because the table is const and Minimize gets a writable pointer.
      std::vector<double> start(p.start);
      de.Minimize(&info, start.data(), Objective, &ctx);
      break;
    }
    case Method::kAnnealing: {
      info.method = kMethodAnnealing;
      SAINFO sa;
      std::vector<double> block(7 * size_t(p.n));
      sa.Layout(p.n, block.data());
      for (int j = 0; j < p.n; ++j) {
        sa.point[j] = p.start[size_t(j)];
        // A tenth of the start's size, or 0.01 where that would be 0: a start of -1.2 gets 0.12.
        sa.steps[j] = p.start[size_t(j)] == 0 ? 0.01 : 0.1 * std::fabs(p.start[size_t(j)]);
      }
      sa.Minimize(&info, Objective, kAnnealGeneral, &ctx);
      // Annealing keeps its best point in its own block, which goes away with this branch.
      std::copy(sa.best, sa.best + p.n, info.coeffs);
      break;
    }
  }
  Outcome done = Finish(info, ctx, result);
  // The sink wrote into the local out, while Finish built a new Outcome with empty text.
  done.text = out.text;
  return done;
}

inline Outcome Solve(const Problem& p, Method method) {
  return Solve(p, method, [](NONLININFO&) {});
}

}  // namespace zota::mgh
