// QZ: A = Q S Z', B = Q T Z' (B the identity when left out), the generalised eigenvalues
// and an optional reordering of a chosen block to the top. Everything is computed before
// anything is written: a failed decomposition is an error and leaves the outputs alone.
#include "instructions/statistics/qz_instruction.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "base/messages.h"
#include "instructions/statistics/matrix_arguments.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series_generate.h"
#include "numerics/linalg/qz.h"

namespace zota {

namespace {

// The choices of BLO in table order.
constexpr QzOrder kBlockOrders[] = {QzOrder::kNone, QzOrder::kInside, QzOrder::kOutside,
                                    QzOrder::kReal, QzOrder::kComplex};

double Cutoff() {
  if (!OptionGiven(kQzOptCut)) return 1;
  auto* code = OptionObject<int64_t>(kQzOptCut);
  double value = missing;
  if (code != nullptr && FormulaPrepare(code)) {
    EvalTimeScope keep;
    FormulaValueAt(code, evaltime, &value);
  }
  return IsMissing(value) || !std::isfinite(value) ? 1 : value;
}

void WriteSquare(int slot, const std::vector<double>& values, long n) {
  if (double* out = OutputMatrix(OptionObject<MATRIX>(slot), n, n))
    std::memcpy(out, values.data(), values.size() * sizeof(double));
}

}  // namespace

void QZDecomp() {
  long n = 0;
  MATRIX* a = SquareParameter(1, "QZ", "A matrix", "NxN", &n);
  std::vector<double> b;
  if (ParamGiven(2)) {
    MATRIX* bm = SquareMatching(ParamObject<MATRIX>(2), n, "QZ", "NxN matching A");
    b = FullElements(bm, n);
  }
  const std::vector<double> full = FullElements(a, n);
  const int64_t choice = OptionInteger(kQzOptBlo);
  const QzOrder order = choice >= 1 && choice <= 4 ? kBlockOrders[choice] : QzOrder::kNone;
  const double cutoff = order != QzOrder::kNone ? Cutoff() : 1;

  const size_t nn = size_t(n) * size_t(n);
  std::vector<double> q(nn), z(nn), s(nn), t(nn), ar(static_cast<size_t>(n)), ai(static_cast<size_t>(n)), beta(static_cast<size_t>(n));
  QzOutput out{q.data(), z.data(), s.data(), t.data(), ar.data(), ai.data(), beta.data()};
  const int status = QzDecompose(n, full.data(), b.empty() ? nullptr : b.data(), order, cutoff, out);
  if (status != 0) error(msg::kSolutionFailed);

  WriteSquare(kQzOptQ, q, n);
  WriteSquare(kQzOptZ, z, n);
  WriteSquare(kQzOptLam, s, n);
  WriteSquare(kQzOptOme, t, n);
  // An eigenvalue at infinity (beta = 0) is missing.
  if (auto* cva = OptionObject<MATRIX>(kQzOptCva)) {
    auto* c = static_cast<COMPLEX*>(MATRIX::Check(cva)->Write(n, 1));
    for (long j = 0; j < n; ++j) {
      c[j] = beta[size_t(j)] == 0 ? COMPLEX{missing, missing}
                                  : COMPLEX{ar[size_t(j)] / beta[size_t(j)],
                                            ai[size_t(j)] / beta[size_t(j)]};
    }
  }
  if (double* eva = OutputMatrix(OptionObject<MATRIX>(kQzOptEva), n, 1)) {
    for (long j = 0; j < n; ++j)
      eva[j] = beta[size_t(j)] == 0 ? missing : ar[size_t(j)] / beta[size_t(j)];
  }
  if (order != QzOrder::kNone) {
    if (auto* size = OptionObject<int64_t>(kQzOptSiz)) *size = out.leading;
  }
}

}  // namespace zota
