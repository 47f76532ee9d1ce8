// Test problems for unconstrained minimisation from J. J. More, B. S. Garbow and
// K. E. Hillstrom, "Testing unconstrained optimization software", ACM TOMS 7 (1981): each a
// sum of squared residuals with its Jacobian, standard start and known minimum. Shared by the
// optimiser tests and the benchmark.
#pragma once

#include <cmath>
#include <numbers>
#include <vector>

namespace zota::mgh {

// Gives each test problem as a pair of plain functions, one filling m residuals and one filling
// the m by n Jacobian, and gathers them with their starts and known minima in one table. Value and
// Gradient turn such a pair into the scalar objective and its slope, so a caller needs only a
// Problem and a point. The functions keep no state and write straight into the caller's arrays.
// Both helpers work in fixed buffers, so a problem added to the table may have at most 16
// residuals and 64 Jacobian entries.
struct Problem {
  const char* name;
  int n, m;
  void (*residuals)(const double* x, double* r);
  void (*jacobian)(const double* x, double* J);  // m x n, row after row
  std::vector<double> start;
  double fstar;                  // the minimum gradient methods are expected to reach
  std::vector<double> xstar;     // empty when the minimiser is not unique
  double fglobal;                // the global minimum where fstar is a local one
};

inline void RosenbrockR(const double* x, double* r) {
  r[0] = 10 * (x[1] - x[0] * x[0]);
  r[1] = 1 - x[0];
}
inline void RosenbrockJ(const double* x, double* J) {
  J[0] = -20 * x[0], J[1] = 10;
  J[2] = -1, J[3] = 0;
}

inline void FreudensteinRothR(const double* x, double* r) {
  // Nested form of 5y^2 - y^3 - 2y, and below of y^3 + y^2 - 14y, with y = x[1]. At (5, 4) the
  // residuals are -8 + 8 and -24 + 24, both 0.
  r[0] = -13 + x[0] + ((5 - x[1]) * x[1] - 2) * x[1];
  r[1] = -29 + x[0] + ((x[1] + 1) * x[1] - 14) * x[1];
}
inline void FreudensteinRothJ(const double* x, double* J) {
  J[0] = 1, J[1] = 10 * x[1] - 3 * x[1] * x[1] - 2;
  J[2] = 1, J[3] = 3 * x[1] * x[1] + 2 * x[1] - 14;
}

inline void PowellBadlyScaledR(const double* x, double* r) {
  r[0] = 1e4 * x[0] * x[1] - 1;
  r[1] = std::exp(-x[0]) + std::exp(-x[1]) - 1.0001;
}
inline void PowellBadlyScaledJ(const double* x, double* J) {
  J[0] = 1e4 * x[1], J[1] = 1e4 * x[0];
  J[2] = -std::exp(-x[0]), J[3] = -std::exp(-x[1]);
}

inline void BrownBadlyScaledR(const double* x, double* r) {
  r[0] = x[0] - 1e6;
  r[1] = x[1] - 2e-6;
  // Zero together with the two above, since 1e6 times 2e-6 is 2. Its partial derivatives there are
  // 2e-6 and 1e6, which is what makes the scaling hard.
  r[2] = x[0] * x[1] - 2;
}
inline void BrownBadlyScaledJ(const double* x, double* J) {
  J[0] = 1, J[1] = 0;
  J[2] = 0, J[3] = 1;
  J[4] = x[1], J[5] = x[0];
}

inline void BealeR(const double* x, double* r) {
  const double y[3] = {1.5, 2.25, 2.625};
  // At (3, 0.5) the products are 3 x 0.5, 3 x 0.75 and 3 x 0.875, which equal the three constants.
  for (int i = 0; i < 3; ++i) r[i] = y[i] - x[0] * (1 - std::pow(x[1], i + 1));
}
inline void BealeJ(const double* x, double* J) {
  for (int i = 0; i < 3; ++i) {
    J[2 * i] = -(1 - std::pow(x[1], i + 1));
    J[2 * i + 1] = x[0] * (i + 1) * std::pow(x[1], i);
  }
}

inline void HelicalValleyR(const double* x, double* r) {
  // The angle as a fraction of a full turn. The arctangent of a ratio covers only half a turn, so
  // 0.5 is added on the left side: the start (-1, 0, 0) gets theta 0.5 and r[0] = -50. With x[0] =
  // 0 the ratio is infinite and theta is a quarter turn either way, but 0/0 at the axis gives NaN.
  const double theta =
      std::atan(x[1] / x[0]) / (2 * std::numbers::pi) + (x[0] < 0 ? 0.5 : 0.0);
  r[0] = 10 * (x[2] - 10 * theta);
  r[1] = 10 * (std::sqrt(x[0] * x[0] + x[1] * x[1]) - 1);
  r[2] = x[2];
}
inline void HelicalValleyJ(const double* x, double* J) {
  const double r2 = x[0] * x[0] + x[1] * x[1], rr = std::sqrt(r2);
  const double tp = 2 * std::numbers::pi * r2;
  // The half turn added to theta is constant and drops out of these derivatives.
  J[0] = 100 * x[1] / tp, J[1] = -100 * x[0] / tp, J[2] = 10;
  J[3] = 10 * x[0] / rr, J[4] = 10 * x[1] / rr, J[5] = 0;
  J[6] = 0, J[7] = 0, J[8] = 1;
}

inline void BardR(const double* x, double* r) {
  const double y[15] = {0.14, 0.18, 0.22, 0.25, 0.29, 0.32, 0.35, 0.39,
                        0.37, 0.58, 0.73, 0.96, 1.34, 2.10, 4.39};
  for (int i = 0; i < 15; ++i) {
    // u rises from 1 to 15 while v falls from 15 to 1, and w is the smaller: (1, 15, 1) first, (8,
    // 8, 8) in the middle. They are doubles, so u / (...) is no integer division.
    const double u = i + 1, v = 15 - i, w = u < v ? u : v;
    r[i] = y[i] - (x[0] + u / (v * x[1] + w * x[2]));
  }
}
inline void BardJ(const double* x, double* J) {
  for (int i = 0; i < 15; ++i) {
    const double u = i + 1, v = 15 - i, w = u < v ? u : v;
    const double d = v * x[1] + w * x[2];
    J[3 * i] = -1, J[3 * i + 1] = u * v / (d * d), J[3 * i + 2] = u * w / (d * d);
  }
}

inline void Box3DR(const double* x, double* r) {
  for (int i = 0; i < 10; ++i) {
    const double t = 0.1 * (i + 1);
    // All ten vanish at (1, 10, 1), at (10, 1, -1) and wherever x[0] = x[1] with x[2] = 0, so the
    // table lists no single minimiser.
    r[i] = std::exp(-t * x[0]) - std::exp(-t * x[1]) - x[2] * (std::exp(-t) - std::exp(-10 * t));
  }
}
inline void Box3DJ(const double* x, double* J) {
  for (int i = 0; i < 10; ++i) {
    const double t = 0.1 * (i + 1);
    J[3 * i] = -t * std::exp(-t * x[0]);
    J[3 * i + 1] = t * std::exp(-t * x[1]);
    J[3 * i + 2] = -(std::exp(-t) - std::exp(-10 * t));
  }
}

inline void PowellSingularR(const double* x, double* r) {
  r[0] = x[0] + 10 * x[1];
  r[1] = std::sqrt(5.0) * (x[2] - x[3]);
  r[2] = (x[1] - 2 * x[2]) * (x[1] - 2 * x[2]);
  r[3] = std::sqrt(10.0) * (x[0] - x[3]) * (x[0] - x[3]);
}
inline void PowellSingularJ(const double* x, double* J) {
  // The last two residuals are squares, so their Jacobian rows carry the factors a and b. Both are
  // 0 at the solution, where the matrix is therefore singular.
  const double a = x[1] - 2 * x[2], b = x[0] - x[3], s5 = std::sqrt(5.0), s10 = std::sqrt(10.0);
  const double rows[16] = {1, 10, 0, 0, 0, 0, s5, -s5, 0, 2 * a, -4 * a, 0,
                           2 * s10 * b, 0, 0, -2 * s10 * b};
  for (int k = 0; k < 16; ++k) J[k] = rows[k];
}

inline void WoodR(const double* x, double* r) {
  r[0] = 10 * (x[1] - x[0] * x[0]);
  r[1] = 1 - x[0];
  r[2] = std::sqrt(90.0) * (x[3] - x[2] * x[2]);
  r[3] = 1 - x[2];
  r[4] = std::sqrt(10.0) * (x[1] + x[3] - 2);
  r[5] = (x[1] - x[3]) / std::sqrt(10.0);
}
inline void WoodJ(const double* x, double* J) {
  const double s90 = std::sqrt(90.0), s10 = std::sqrt(10.0);
  // Four values per residual, in the order WoodR fills them.
  const double rows[24] = {-20 * x[0], 10, 0, 0, -1, 0, 0, 0, 0, 0, -2 * s90 * x[2], s90,
                           0, 0, -1, 0, 0, s10, 0, s10, 0, 1 / s10, 0, -1 / s10};
  for (int k = 0; k < 24; ++k) J[k] = rows[k];
}

// The table. Freudenstein-Roth's gradient methods stop at its local minimum; its global
// minimum 0 at (5, 4) is for the global searches.
inline const std::vector<Problem>& Problems() {
  // Built on the first call and alive until the program ends, so references and pointers to its
  // rows stay valid. The values follow the field order of Problem.
  static const std::vector<Problem> table = {
      {"Rosenbrock", 2, 2, RosenbrockR, RosenbrockJ, {-1.2, 1}, 0, {1, 1}, 0},
      {"FreudensteinRoth", 2, 2, FreudensteinRothR, FreudensteinRothJ, {0.5, -2},
       48.98425367924, {11.412779, -0.896805}, 0},
      {"PowellBadlyScaled", 2, 2, PowellBadlyScaledR, PowellBadlyScaledJ, {0, 1}, 0,
       {1.0981593e-5, 9.1061467}, 0},
      {"BrownBadlyScaled", 2, 3, BrownBadlyScaledR, BrownBadlyScaledJ, {1, 1}, 0, {1e6, 2e-6}, 0},
      {"Beale", 2, 3, BealeR, BealeJ, {1, 1}, 0, {3, 0.5}, 0},
      {"HelicalValley", 3, 3, HelicalValleyR, HelicalValleyJ, {-1, 0, 0}, 0, {1, 0, 0}, 0},
      {"Bard", 3, 15, BardR, BardJ, {1, 1, 1}, 8.214877306579e-3, {}, 8.214877306579e-3},
      {"Box3D", 3, 10, Box3DR, Box3DJ, {0, 10, 20}, 0, {}, 0},
      {"PowellSingular", 4, 4, PowellSingularR, PowellSingularJ, {3, -1, 0, 1}, 0,
       {0, 0, 0, 0}, 0},
      {"Wood", 4, 6, WoodR, WoodJ, {-3, -1, -3, -1}, 0, {1, 1, 1, 1}, 0},
  };
  return table;
}

// Sum of squares at x.
inline double Value(const Problem& p, const double* x) {
  double r[16];
  p.residuals(x, r);
  double f = 0;
  // Rosenbrock's start gives residuals -4.4 and 2.2, so 19.36 + 4.84 = 24.2. A NaN residual makes
  // the sum NaN.
  for (int i = 0; i < p.m; ++i) f += r[i] * r[i];
  return f;
}

// Gradient 2 J'r.
inline void Gradient(const Problem& p, const double* x, double* g) {
  double r[16], J[64];
  p.residuals(x, r);
  p.jacobian(x, J);
  // Column j of the Jacobian times the residuals. At Rosenbrock's start the first column is (24,
  // -1), so g[0] = 2 (24 x -4.4 - 2.2) = -215.6.
  for (int j = 0; j < p.n; ++j) {
    g[j] = 0;
    for (int i = 0; i < p.m; ++i) g[j] += 2 * J[i * p.n + j] * r[i];
  }
}

}  // namespace zota::mgh
