// The solution of Sims (2002). With Q' G0 W = T and Q' G1 W = S reordered so that the m
// stable roots lead, w = W'y splits into a stable block w1 and an unstable block w2. The
// unstable block must stay at its constant, which pins down the expectational errors'
// effect on it; Phi carries that effect over to the stable block:
//   [T11, T12 - Phi T22; 0, I] w(t) = [S11, S12 - Phi S22; 0, 0] w(t-1)
//       + [Q1 - Phi Q2; (T22 - S22)^-1 Q2] C + [Q1 - Phi Q2; 0] PSI e(t).
// Phi is computed from the singular values of Q2 PI that are not negligible, so a rank
// deficient Q2 PI never divides by zero.
#include "estimators/dsge/rational_expectations.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/types.h"
#include "numerics/linalg/blas.h"
#include "numerics/linalg/gauss_jordan.h"
#include "numerics/linalg/qz.h"
#include "numerics/linalg/svd.h"

namespace zota {

namespace {

constexpr double kCutTolerance = 1e-7;      // a root of modulus exactly CUT is stable
constexpr double kUniqueTolerance = 1e-12;  // rows of Q1 PI off the row space of Q2 PI
constexpr double kRankTolerance = 1e-9;     // singular values below this share of the largest

// A dense column-major matrix.
struct Dense {
  int64_t rows = 0, cols = 0;
  std::vector<double> v;
  Dense() = default;
  Dense(int64_t r, int64_t c) : rows(r), cols(c), v(size_t(r) * size_t(c), 0.0) {}
  double& operator()(int64_t i, int64_t j) { return v[size_t(i + j * rows)]; }
  double operator()(int64_t i, int64_t j) const { return v[size_t(i + j * rows)]; }
};

// op(a) op(b).
Dense Multiply(const Dense& a, const Dense& b, bool transA = false, bool transB = false) {
  const int64_t m = transA ? a.cols : a.rows;
  const int64_t k = transA ? a.rows : a.cols;
  const int64_t n = transB ? b.rows : b.cols;
  Dense c(m, n);
  if (m == 0 || n == 0 || k == 0) return c;
  blas::Gemm(transA, transB, m, n, k, a.v.data(), std::max<int64_t>(a.rows, 1), b.v.data(),
             std::max<int64_t>(b.rows, 1), c.v.data(), std::max<int64_t>(m, 1));
  return c;
}

Dense Block(const Dense& a, int64_t row, int64_t col, int64_t rows, int64_t cols) {
  Dense b(rows, cols);
  for (int64_t j = 0; j < cols; ++j)
    for (int64_t i = 0; i < rows; ++i) b(i, j) = a(row + i, col + j);
  return b;
}

void Place(Dense& into, const Dense& block, int64_t row, int64_t col, double sign = 1.0) {
  for (int64_t j = 0; j < block.cols; ++j)
    for (int64_t i = 0; i < block.rows; ++i) into(row + i, col + j) = sign * block(i, j);
}

Dense Transpose(const Dense& a) {
  Dense t(a.cols, a.rows);
  for (int64_t j = 0; j < a.cols; ++j)
    for (int64_t i = 0; i < a.rows; ++i) t(j, i) = a(i, j);
  return t;
}

Dense Subtract(const Dense& a, const Dense& b) {
  Dense c = a;
  for (size_t k = 0; k < c.v.size(); ++k) c.v[k] -= b.v[k];
  return c;
}

// The generalised inverse: a singular block is inverted on the part that is not.
Dense Inverse(const Dense& a) {
  Dense inv = a;
  if (a.rows == 0) return inv;
  std::vector<long> order(static_cast<size_t>(a.rows));
  std::vector<double> work(static_cast<size_t>(2 * a.rows));
  ginvGeneralized(inv.v.data(), long(a.rows), order.data(), work.data(), nullptr);
  return inv;
}

Dense FromVector(const std::vector<double>& v, int64_t rows, int64_t cols) {
  Dense d(rows, cols);
  std::copy(v.begin(), v.begin() + std::ptrdiff_t(rows * cols), d.v.begin());
  return d;
}

struct Decomposition {
  Dense q, w, s, t;
  std::vector<double> alphaRe, alphaIm, beta;
  int64_t leading = 0;
  explicit Decomposition(int64_t n)
      : q(n, n), w(n, n), s(n, n), t(n, n), alphaRe(static_cast<size_t>(n)),
        alphaIm(static_cast<size_t>(n)), beta(static_cast<size_t>(n)) {}
  int Run(const DsgeSystem& sys, QzOrder order, double cutoff) {
    QzOutput out{q.v.data(), w.v.data(), s.v.data(), t.v.data(),
                 alphaRe.data(), alphaIm.data(), beta.data()};
    const int status = QzDecompose(long(sys.n), sys.gamma1.data(), sys.gamma0.data(), order, cutoff, out);
    leading = out.leading;
    return status;
  }
};

// Phi = Q1 PI V D^-1 U' from the SVD of Q2 PI (nu x eta) over its non-negligible singular
// values; rank receives their number. False when the rows of Q1 PI leave the row space of
// Q2 PI: the expectational errors are then not determined.
bool ExpectationalLoading(const Dense& q1pi, const Dense& q2pi, Dense& phi, int64_t* rank) {
  const int64_t m = q1pi.rows, nu = q2pi.rows, eta = q2pi.cols;
  phi = Dense(m, nu);
  *rank = 0;
  if (eta == 0 || nu == 0) return true;
  // Decompose the factor with more rows: U (nu x r) and V (eta x r), r = min(nu, eta).
  const bool tall = nu >= eta;
  const int64_t rows = tall ? nu : eta, cols = tall ? eta : nu;
  std::vector<double> a(size_t(rows) * size_t(std::max(rows, cols)), 0.0);
  for (int64_t j = 0; j < cols; ++j)
    for (int64_t i = 0; i < rows; ++i) a[size_t(i + j * rows)] = tall ? q2pi(i, j) : q2pi(j, i);
  std::vector<double> sv(static_cast<size_t>(cols)), vv(static_cast<size_t>(cols * cols)),
      work(static_cast<size_t>(cols));
  SVDecomp(a.data(), long(rows), long(cols), sv.data(), vv.data(), work.data());
  const int64_t r = cols;
  Dense u(nu, r), v(eta, r);
  for (int64_t k = 0; k < r; ++k) {
    for (int64_t i = 0; i < rows; ++i) (tall ? u : v)(i, k) = a[size_t(i + k * rows)];
    for (int64_t i = 0; i < cols; ++i) (tall ? v : u)(i, k) = vv[size_t(i + k * cols)];
  }
  double largest = 0;
  for (double x : sv) largest = std::max(largest, x);
  std::vector<int64_t> kept;
  for (int64_t k = 0; k < r; ++k)
    if (sv[size_t(k)] > kRankTolerance * largest && sv[size_t(k)] > 0) kept.push_back(k);
  *rank = int64_t(kept.size());

  // Uniqueness: Q1 PI - Q1 PI V V' vanishes.
  Dense vk(eta, *rank), uk(nu, *rank);
  for (size_t c = 0; c < kept.size(); ++c) {
    for (int64_t i = 0; i < eta; ++i) vk(i, int64_t(c)) = v(i, kept[c]);
    for (int64_t i = 0; i < nu; ++i) uk(i, int64_t(c)) = u(i, kept[c]) / sv[size_t(kept[c])];
  }
  const Dense q1piv = Multiply(q1pi, vk);
  const Dense loose = Subtract(q1pi, Multiply(q1piv, vk, false, true));
  double worst = 0;
  for (double x : loose.v) worst = std::max(worst, std::fabs(x));
  if (m * eta != 0 && !(worst < kUniqueTolerance)) return false;
  phi = Multiply(q1piv, uk, false, true);
  return true;
}

}  // namespace

int SolveRationalExpectations(const DsgeSystem& sys, double cut, bool expectedShocks,
                              ReSolution& out) {
  const int64_t n = sys.n;
  out = ReSolution{};
  out.n = n;
  out.a.assign(size_t(n * n), 0.0);
  out.f.assign(size_t(n * sys.eps), 0.0);
  out.z.assign(size_t(n), 0.0);
  out.roots.assign(size_t(n), missing);
  out.alphaModulus.assign(size_t(n), 0.0);
  out.beta.assign(size_t(n), 0.0);
  if (n == 0) return kReSolved;

  // The roots in the order the decomposition gives them, before any reordering.
  Decomposition plain(n);
  if ((out.info = plain.Run(sys, QzOrder::kNone, 1.0)) != 0) return kReDecompositionFailed;
  for (int64_t k = 0; k < n; ++k) {
    const double modulus = std::hypot(plain.alphaRe[size_t(k)], plain.alphaIm[size_t(k)]);
    const double beta = plain.beta[size_t(k)];
    out.alphaModulus[size_t(k)] = modulus;
    out.beta[size_t(k)] = beta;
    out.roots[size_t(k)] = beta == 0 ? missing : modulus / beta;
  }

  const bool allStable = sys.eta == 0 && (IsMissing(cut) || !std::isfinite(cut));
  Decomposition ordered(n);
  int64_t m = n;
  if (!allStable) {
    if ((out.info = ordered.Run(sys, QzOrder::kInside, cut + kCutTolerance)) != 0)
      return kReDecompositionFailed;
    m = ordered.leading;
  }
  const Decomposition& d = allStable ? plain : ordered;
  const Dense psi = FromVector(sys.psi, n, sys.eps);
  const Dense c = FromVector(sys.c, n, 1);

  if (m == n) {
    // Every root stable: nothing pins the expectational errors down (Q2 PI is empty, so
    // the rows of Q1 PI = Q' PI lie in its row space only when PI is zero).
    for (double x : sys.pi)
      if (!(std::fabs(x) < kUniqueTolerance)) return kReUndetermined;
    // y(t) = G0^-1 (G1 y(t-1) + C + PSI e(t)).
    const Dense tinv = Inverse(d.t);
    const Dense wt = Multiply(d.w, tinv);
    out.a = Multiply(Multiply(wt, d.s), d.w, false, true).v;
    const Dense g = Multiply(wt, d.q, false, true);
    out.f = Multiply(g, psi).v;
    out.z = Multiply(g, c).v;
    return kReSolved;
  }

  const int64_t nu = n - m;
  out.unstable = nu;
  // Q1 and Q2: the leading m and trailing nu rows of Q'.
  const Dense q1 = Block(d.q, 0, 0, n, m);
  const Dense q2 = Block(d.q, 0, m, n, nu);
  const Dense piM = FromVector(sys.pi, n, sys.eta);
  const Dense q1pi = Multiply(q1, piM, true);
  const Dense q2pi = Multiply(q2, piM, true);
  Dense phi;
  if (!ExpectationalLoading(q1pi, q2pi, phi, &out.rank)) return kReUndetermined;

  const Dense t11 = Block(d.t, 0, 0, m, m), t12 = Block(d.t, 0, m, m, nu), t22 = Block(d.t, m, m, nu, nu);
  const Dense s11 = Block(d.s, 0, 0, m, m), s12 = Block(d.s, 0, m, m, nu), s22 = Block(d.s, m, m, nu, nu);
  const Dense t11inv = Inverse(t11);

  Dense g(n, n);
  Place(g, t11inv, 0, 0);
  Place(g, Multiply(t11inv, Subtract(t12, Multiply(phi, t22))), 0, m, -1.0);
  for (int64_t i = m; i < n; ++i) g(i, i) = 1.0;
  const Dense wg = Multiply(d.w, g);

  Dense lagged(n, n);
  Place(lagged, s11, 0, 0);
  Place(lagged, Subtract(s12, Multiply(phi, s22)), 0, m);
  out.a = Multiply(Multiply(wg, lagged), d.w, false, true).v;

  // The rows [Q1 - Phi Q2; 0] that carry the shocks, and [Q1 - Phi Q2; (T22 - S22)^-1 Q2]
  // that carry the constant.
  const Dense stableRows = Transpose(Subtract(q1, Multiply(q2, phi, false, true)));
  Dense shockRows(n, n), constantRows(n, n);
  Place(shockRows, stableRows, 0, 0);
  Place(constantRows, stableRows, 0, 0);
  Place(constantRows, Multiply(Inverse(Subtract(t22, s22)), q2, false, true), m, 0);
  out.z = Multiply(wg, Multiply(constantRows, c)).v;
  out.f = Multiply(wg, Multiply(shockRows, psi)).v;

  if (expectedShocks) {
    const Dense s22inv = Inverse(s22);
    Dense e1 = Block(wg, 0, m, n, nu);
    for (double& x : e1.v) x = -x;
    out.e1 = e1.v;
    out.e2 = Multiply(s22inv, t22).v;
    out.e3 = Multiply(s22inv, Multiply(q2, psi, true)).v;
  }
  return kReSolved;
}

}  // namespace zota
