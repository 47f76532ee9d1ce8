// The optimiser record's defaults, convergence test, iteration trace and closing message.
#include "numerics/optimisers/optimiser_record.h"

#include <cmath>
#include <cstdarg>
#include <cstring>

#include "base/fmt.h"
#include "base/user_interface.h"
#include "base/thread.h"

namespace zota {

namespace {

// Holds what the optimisers share around their numerical work: resetting the record before a run,
// testing each iteration for convergence, tracing it and wording the result. StartEstimation comes
// first, then Converged stores its criterion in critValue, and FinalMessage later reads that field
// together with the status set elsewhere. Text goes to the record's own sink if it has a text
// function, otherwise to ListingSink. The order of the names below must follow NonlinMethod.
const char* const kMethodNames[] = {
    "BFGS",           "BFGS with inequalities", "BHHH",
    "Simplex",        "Genetic",                "Gauss-Newton",
    "Newton-Raphson", "Conjugate Gradient",     "Simulated Annealing",
    "Genetic Annealing", "Evaluate Only",       "Grid search",
    "Initial Guess",
};

}  // namespace

const char* OptimiserMethodName(int32_t method) {
  // Codes start at 1, so kMethodGaussNewton (6) reads entry 5. A new method needs its name in the
  // table and a higher upper bound here.
  return method >= 1 && method <= 13 ? kMethodNames[method - 1] : "";
}

void OptimiserYield() {
  YieldCheck(1);
}

double CoefficientCriterion(const double* change, const double* coeffs, int64_t n) {
  double crit = 0;
  for (int64_t i = 0; i < n; ++i) {
    const double c = std::fabs(coeffs[i]);
    // The two scales meet at size 1: a change of 0.002 in a coefficient of 200 counts as 1e-5, the
    // same as a change of 1e-5 in a coefficient of 0.5.
    const double d = c >= 1 ? std::fabs(change[i] / coeffs[i]) : std::fabs(change[i]);
    // A NaN change must not pass as small: it makes the criterion NaN, which never converges.
    if (!(d <= crit)) crit = d;
  }
  return crit;
}

void NONLININFO::StartEstimation() {
  iterations = functionCalls = 0;
  status = 0;
  subiterCount = 0;
  gradNorm = diagnostic = 0;
  stallCount = 0;
  eventFlags = 0;
  // Forgets any curvature confirmed by an earlier run, whose arrays keep their old contents.
  confirmedRank = -1;
  lastStep = 1;
  // Reads a setting, so CopySettings has to come before this call.
  distanceScale = initialScale;
}

LOGICAL NONLININFO::Converged(double oldValue, double newValue) {
  // Yields ahead of the validity test, so a stop request is honoured even when a value is missing.
  OptimiserYield();
  if (!IsValidNumber(oldValue) || !IsValidNumber(newValue)) return FALSE;
  double crit;
  if (criterion == 1)
    crit = oldValue == 0 ? 0 : std::fabs((newValue - oldValue) / oldValue);
  else
    crit = CoefficientCriterion(change, coeffs, n);
  // An invalid value returns earlier and leaves the previous criterion here, which is what the
  // closing message then prints.
  critValue = crit;
  return crit <= cvcrit ? TRUE : FALSE;
}

OptimiserSink ListingSink;

void NONLININFO::Print(const char* text) {
  // Function and data pointer are taken from the same sink, never mixed.
  const OptimiserSink& to = sink.text != nullptr ? sink : ListingSink;
  if (to.text != nullptr) to.text(text, to.data);
}

void NONLININFO::Alert(const char* text) {
  // Alerts do not fall back to ListingSink: without a handler of its own the record uses the
  // application's hook, and with neither the text is dropped.
  if (sink.alert)
    sink.alert(text, sink.data);
  else if (ShowAlert)
    ShowAlert(text);
}

void SinkPrintV(const OptimiserSink* sink, const char* format, va_list args) {
  // No fallback to the listing here; callers that want one choose the sink before calling.
  if (sink == nullptr || sink->text == nullptr) return;
  char line[kFmtLineSize];
  fmtStringV(line, sizeof line, format, args);
  sink->text(line, sink->data);
}

void SinkPrintf(const OptimiserSink* sink, const char* format, ...) {
  va_list args;
  va_start(args, format);
  SinkPrintV(sink, format, args);
  va_end(args);
}

void NONLININFO::Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  SinkPrintV(sink.text != nullptr ? &sink : &ListingSink, format, args);
  va_end(args);
}

void NONLININFO::PrintValuesAndCoefficients(double oldValue, double newValue, const double* b) {
  // The optimisers work on the negated function, so with negated set a stored 12.5 prints as
  // -12.5.
  const double sign = negated ? -1.0 : 1.0;
  // Adding 0 turns a negated zero into a plain one, so no "-0.000000" is printed.
  Printf("Old Function = %lf%32tNew Function = %lf\n", sign * oldValue + 0.0,
         sign * newValue + 0.0);
  Print("New Coefficients:\n");
  // Five coefficients to a line: with n = 7 the break follows b[4], and the closing newline ends
  // the second line.
  for (int64_t i = 0; i < n; ++i)
    Printf("%14.6lg%s", b[i], (i + 1) % 5 == 0 ? "\n" : " ");
  Print("\n");
}

void NONLININFO::TraceStdClimb(double oldValue, double newValue) {
  Printf("\n%s Optimization, Iteration %ld. Function Calls %ld.\n", OptimiserMethodName(method),
         long(iterations), long(functionCalls));
  // Tested before marquardt, so that setting does not alter a conjugate gradient trace.
  if (method == kMethodConjugateGradient) {
    Printf(" Distance scale %12.9lg\n", distanceScale);
  } else if (marquardt) {
    Printf(" Marquardt Subiterations %ld. Distance scale %12.9lg\n", long(subiterCount),
           distanceScale);
  } else {
    Printf(" Cosine of Angle between Direction and Gradient %10.7lf. Alpha used was %lf\n", cosine,
           alphaUsed);
    // The flags are bits and can combine: 5 prints both the switched signs and the BFGS
    // adjustment.
    if (eventFlags & kEventSignsSwitched)
      Print(" Signs switched on negative diagonal elements of inverse Hessian\n");
    if (eventFlags & kEventDirectionAdjusted) Print(" Direction vector adjusted.\n");
    if (eventFlags & kEventBFGSAdjusted) Print(" BFGS update adjusted.\n");
    Printf(" Adjusted squared norm of gradient %.7lg\n", gradNorm);
    Printf(" Diagnostic measure (0=perfect) %6.4lf\n", diagnostic);
    if (subiterCount == -1)
      Printf(" Exact Line Search. Distance scale %12.9lg\n", distanceScale);
    else
      Printf(" Subiterations %ld. Distance scale %12.9lg\n", long(subiterCount), distanceScale);
  }
  PrintValuesAndCoefficients(oldValue, newValue, coeffs);
}

// The length of the last gradient: g'Hg reads 0 when the inverse Hessian has lost a direction
// (a zero curvature), whatever the gradient along it.
double NONLININFO::FinalGradientNorm() const {
  if (gradient == nullptr || n <= 0) return gradNorm;
  double sum = 0;
  for (int64_t i = 0; i < n; ++i) sum += gradient[i] * gradient[i];
  // Squares of elements near 1e200 overflow to infinity; gradNorm is then reported instead.
  return std::isfinite(sum) ? std::sqrt(sum) : gradNorm;
}

LOGICAL NONLININFO::FinalMessage(char* text, size_t size) {
  if (method >= kMethodEvaluateOnly && method <= kMethodInitialGuess) return FALSE;
  // With no room even for a terminator nothing is written, yet the method still counts as having a
  // message.
  if (size == 0) return TRUE;
  size_t used = 0;
  auto append = [&](const char* format, auto... args) {
    // Stops once only the terminator's byte is left; used is remeasured after each piece, so the
    // next one overwrites the previous terminator.
    if (used + 1 >= size) return;
    fmtStringN(text + used, size - used, format, args...);
    used += std::strlen(text + used);
  };
  text[0] = 0;
  if (status == 3) {
    // The front end's status for a function or step that could not be computed.
    append("NO CONVERGENCE IN %ld ITERATIONS. THE FUNCTION CANNOT BE COMPUTED BEYOND THE LAST "
           "VALID POINT\n",
           long(iterations));
  } else if (status == 2) {
    append("NO CONVERGENCE IN %ld ITERATIONS. FINAL NORMED GRADIENT %10.5lf\n", long(iterations),
           FinalGradientNorm());
    if (bestStep == 0) append("SUBITERATIONS LIMIT EXCEEDED.\n");
    append("ZEZOROTION POSSIBLY HAS STALLED OR MACHINE ROUNDOFF IS MAKING FURTHER PROGRESS "
           "DIFFICULT\n");
    append("TRY DIFFERENT SETTING FOR EXACTLINE, DERIVES OR ALPHA ON NLPAR\n");
    append("RESTARTING ZEZOROTION FROM LAST ZEZOROTES OR DIFFERENT INITIAL GUESSES/PMETHOD OPTION "
           "MIGHT ALSO WORK\n");
  } else if (status == 1) {
    append("Convergence in %5ld Iterations. Final criterion was %10.7lf <= %10.7lf\n",
           long(iterations), critValue, cvcrit);
    // Each BFGS update changes the inverse Hessian by a low-rank term, so 3 iterations on 10
    // coefficients leave much of the starting matrix in it.
    if ((method == kMethodBFGS || method == kMethodBFGSInequalities) && iterations < n)
      append("LOW ITERATION COUNT ON BFGS MAY LEAD TO POOR ZEZOROTES FOR STANDARD ERRORS\n");
  } else {
    append("NO CONVERGENCE IN %ld ITERATIONS\nLAST CRITERION WAS %10.7lf\nTRY INCREASING ITERS "
           "OPTION\n",
           long(iterations), critValue);
  }
  return TRUE;
}

}  // namespace zota
