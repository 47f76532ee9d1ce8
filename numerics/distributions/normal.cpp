// The normal distribution function, its inverse and the bivariate normal distribution.
// erf comes from piecewise rational approximations on z^2 < 4 and z^2 >= 4 (|x| <= 5), the
// tail below 5 from Cody's rational Chebyshev approximation of exp(z^2) erfc(z) (Cody 1969,
// Math. Comp. 23, 631-637) and beyond 5 from the continued fraction of Mills' ratio. The bivariate function is Genz's method (Genz 2004, Statistics
// and Computing 14, 251-260, after Drezner and Wesolowsky 1990).
#include "numerics/distributions/normal.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "base/types.h"
#include "numerics/distributions/rootfind.h"

namespace zota {
namespace {

// erf(z) = z P(c)/Q(c) with c = z^2, one row per unit interval of c in [0, 4).
constexpr double kErfSmall[4][9] = {
    {1.128379167095505, 0.1467748274315713, 0.04138931677248204, 0.001524276413866016,
     6.446735060792293e-05, 0.4634091373807411, 0.09115003944230762, 0.009202810998465876,
     0.0004136556475649603},
    {1.12837912669688, 0.1949125962696683, 0.0469980814601723, 0.003082508364992733,
     7.651316154476071e-05, 0.5060698780167828, 0.1103416852437253, 0.01271350476113128,
     0.0006928192331778744},
    {1.128371635082972, 0.2981586595269047, 0.0602876790645683, 0.006914597650101938,
     0.0001387059651150738, 0.5975417132703849, 0.1526621642929055, 0.02100955049706933,
     0.001505108228833368},
    {1.129704595038684, -1.51319489972272, -0.1593923058333961, -0.06401595848661756,
     -0.001273817615960935, -1.004064414692161, -0.581138858096514, -0.1216814234304269,
     -0.01485418261729646},
};

// erf(z) = 1 - (D(z)/N(z))^8 for z^2 >= 4; row 0 below z = 2.6, row 1 above.
constexpr double kErfLarge[2][9] = {
    {1.00084541432073, -0.2843923062891304, 0.1092108192926445, -0.01527772637419641,
     0.002148934244216602, -0.422165311688229, 0.07366383700493244, -0.007019333235639463,
     0.0003288077506867711},
    {1.001359061637748, -0.2494807113671172, 0.09184372393217913, -0.01146786063777893,
     0.001511101856100138, -0.3856472903078299, 0.04915134772845926, -0.001814017076333239,
     -3.473349241860678e-05},
};

// Cody's approximation of exp(z^2) erfc(z) on 0.46875 <= z <= 4: numerator, denominator.
constexpr double kCodyP[8] = {300.4592610201616,  451.9189537118729,   339.3208167343437,
                              152.9892850469404,  43.162227222056735,  7.2117582508830935,
                              0.564195517478974,  -1.368648573827167e-7};
constexpr double kCodyQ[8] = {300.4592609569833,  790.9509253278981,  931.3540948506096,
                              638.9802644656312,  277.58544474398764, 77.00015293522948,
                              12.782727319629423, 1.0};

// Positive nodes and weights of the 6-, 12- and 20-point Gauss-Legendre rules on [-1, 1].
// Derived from their definition: the nodes are the roots of the Legendre polynomial P_n
// (eigenvalues of the Jacobi matrix, Golub and Welsch 1969, then polished by Newton steps
// on the three-term recurrence) and the weights 2/((1 - x^2) P_n'(x)^2); each rule's
// weights sum to 2.
struct GaussRule {
  int count;
  double node[10];
  double weight[10];
};
constexpr GaussRule kGauss6 = {3,
    {0.93246951420315205, 0.66120938646626448, 0.23861918608319693},
    {0.1713244923791705, 0.36076157304813855, 0.46791393457269093}};
constexpr GaussRule kGauss12 = {6,
    {0.98156063424671924, 0.90411725637047491, 0.76990267419430469, 0.58731795428661748,
     0.36783149899818018, 0.12523340851146891},
    {0.047175336386511842, 0.10693932599531833, 0.16007832854334636, 0.20316742672306584,
     0.23349253653835478, 0.24914704581340288}};
constexpr GaussRule kGauss20 = {10,
    {0.99312859918509488, 0.96397192727791381, 0.91223442825132595, 0.83911697182221889,
     0.7463319064601508, 0.63605368072651502, 0.51086700195082713, 0.37370608871541955,
     0.22778585114164507, 0.076526521133497338},
    {0.017614007139152264, 0.04060142980038705, 0.06267204833410904, 0.083276741576704755,
     0.10193011981724048, 0.11819453196151829, 0.1316886384491765, 0.14209610931838215,
     0.14917298647260382, 0.15275338713072598}};

constexpr double kTwoPi = 6.283185307179586;

double Poly4(const double* c, double x) { return c[0] + x * (c[1] + x * (c[2] + x * (c[3] + x * c[4]))); }

double Erf(double z) {
  const double c = z * z;
  if (c < 4) {
    const double* p = kErfSmall[int(c)];
    return z * Poly4(p, c) / (1 + c * (p[5] + c * (p[6] + c * (p[7] + c * p[8]))));
  }
  const double* q = kErfLarge[z < 2.6 ? 0 : 1];
  const double ratio = (1 + z * (q[5] + z * (q[6] + z * (q[7] + z * q[8])))) / Poly4(q, z);
  const double r2 = ratio * ratio, r4 = r2 * r2;
  return 1 - r4 * r4;
}

double CodyErfcScaled(double z) {
  double p = kCodyP[7], q = kCodyQ[7];
  for (int i = 6; i >= 0; --i) {
    p = p * z + kCodyP[i];
    q = q * z + kCodyQ[i];
  }
  return p / q;
}

// Phi(-b) for b > 5 by Laplace's continued fraction for Mills' ratio (Abramowitz and
// Stegun 26.2.14), evaluated backwards from a fixed depth. The asymptotic series is no
// substitute here: it diverges before reaching 1e-12 for b below about 7 (a relative error
// of 3e-6 just above 5). Thirty terms give full double accuracy for every b > 5.
double ContinuedFractionTail(double b) {
  double r = 0;
  for (int k = 30; k >= 1; --k) r = k / (b + r);
  return kInvSqrtTwoPi * std::exp(-b * b / 2) / (b + r);
}

}  // namespace

double cdfn(double x, double* tail) {
  const double b = std::fabs(x);
  if (b > 5) {
    const double t = ContinuedFractionTail(b);
    if (tail) *tail = t;
    return x < 0 ? t : 1 - t;
  }
  const double z = 0.707106781186548 * b;
  const double e = Erf(z);
  if (z <= 0.47) {
    if (tail) *tail = (1 - e) / 2;
    return x >= 0 ? (1 + e) / 2 : (1 - e) / 2;
  }
  // Below zero the value is the tail itself: 1 - erf would keep only its absolute accuracy.
  const double t = 0.5 * std::exp(-z * z) * CodyErfcScaled(z);
  if (tail) *tail = t;
  return x >= 0 ? (1 + e) / 2 : t;
}

double NormalQuantileGuess(double q) {
  const double t = std::sqrt(-2 * std::log(1 - q));
  const double x = t - (2.515517 + t * (0.802853 + t * 0.010328)) /
                           (1 + t * (1.432788 + t * (0.189269 + t * 0.001308)));
  return std::max(0.0, x);
}

double invnormal(double p) {
  if (IsMissing(p) || p <= 1e-16 || p >= 1) return missing;
  // Work on the upper tail Phi(-x) = min(p, 1 - p): both are exact in double, where
  // q = 1 - p would lose the digits of a small p.
  const double q = p >= 0.5 ? p : 1 - p;
  const double target = p >= 0.5 ? 1 - p : p;
  auto upper = [](double x) {
    double t;
    cdfn(x, &t);
    return x >= 0 ? t : 1 - t;
  };
  const double x0 = NormalQuantileGuess(q);
  double lo = -1e-5, hi = 1e-5;
  if (x0 >= 1e-5 && !BracketRoot(upper, x0, target, false, &lo, &hi)) return missing;
  const double x = SafeguardedNewton(
      [&](double x, double* value, double* derivative) {
        *value = upper(x);
        *derivative = -kInvSqrtTwoPi * std::exp(-x * x / 2);
      },
      lo, hi, target);
  if (IsMissing(x)) return missing;
  return p >= 0.5 ? x : -x;
}

namespace {

// |rho| < 0.925: the integral of the bivariate density over the correlation, from 0 to
// asin(rho) in the angle (Drezner and Wesolowsky's form).
double BiNormalModerate(double a, double b, double rho, const GaussRule& rule) {
  const double hk = a * b, hs = (a * a + b * b) / 2, theta = std::asin(rho);
  double sum = 0;
  for (int i = 0; i < rule.count; ++i) {
    for (double sign : {-1.0, 1.0}) {
      const double s = std::sin(theta * (1 + sign * rule.node[i]) / 2);
      sum += rule.weight[i] * std::exp((s * hk - hs) / (1 - s * s));
    }
  }
  return cdfn(a) * cdfn(b) + theta * sum / (2 * kTwoPi);
}

// |rho| >= 0.925: Genz's expansion about |rho| = 1 in the variable sqrt(1 - r^2).
double BiNormalHigh(double a, double b, double rho, const GaussRule& rule) {
  const double h = -a;
  double k = -b, hk = a * b;
  if (rho < 0) {
    k = -k;
    hk = -hk;
  }
  double v = 0;
  if (std::fabs(rho) < 1) {
    const double as = (1 - rho) * (1 + rho), bs = (h - k) * (h - k);
    const double c = (4 - hk) / 8, d = (12 - hk) / 16;
    double aa = std::sqrt(as);
    const double e = -(bs / as + hk) / 2;
    if (e > -100) v = aa * std::exp(e) * (1 - c * (bs - as) * (1 - d * bs / 5) / 3 + c * d * as * as / 5);
    if (hk > -100) {
      const double bb = std::sqrt(bs);
      v -= std::exp(-hk / 2) * std::sqrt(kTwoPi) * cdfn(-bb / aa) * bb * (1 - c * bs * (1 - d * bs / 5) / 3);
    }
    aa /= 2;
    for (int i = 0; i < rule.count; ++i) {
      for (double sign : {-1.0, 1.0}) {
        const double xs = (aa * (sign * rule.node[i] + 1)) * (aa * (sign * rule.node[i] + 1));
        const double rs = std::sqrt(1 - xs), ex = -(bs / xs + hk) / 2;
        if (ex > -100) {
          v += aa * rule.weight[i] * std::exp(ex) *
               (std::exp(-hk * (1 - rs) / (2 * (1 + rs))) / rs - (1 + c * xs * (1 + d * xs)));
        }
      }
    }
    v = -v / kTwoPi;
  }
  if (rho > 0) return v + cdfn(-std::max(h, k));
  return std::max(0.0, cdfn(-h) - cdfn(-k)) - v;
}

}  // namespace

double BiNormalCDF(double a, double b, double rho) {
  if (IsMissing(rho) || std::fabs(rho) > 1) return missing;
  const double r = std::fabs(rho);
  const GaussRule& rule = r < 0.3 ? kGauss6 : r < 0.75 ? kGauss12 : kGauss20;
  const double p = r < 0.925 ? BiNormalModerate(a, b, rho, rule) : BiNormalHigh(a, b, rho, rule);
  return std::clamp(p, 0.0, 1.0);
}

// phi(x)/Phi(x). Far in the lower tail Phi underflows before phi, so there the asymptotic
// series of Mills' ratio is summed while its terms still fall (Abramowitz and Stegun
// 26.2.12): Phi(x)/phi(x) = (1 - 1/x^2 + 3/x^4 - ...)/|x|. The series is divergent: its
// smallest term is 5e-6 at x = -5 and 2e-8 at -6, so it takes over only at -10, where it
// reaches 3e-12; above that the quotient is exact, cdfn's tail being accurate to -37.
double MillsRatioAsymptotic(double x) {
  const double x2 = x * x;
  double sum = 1, term = 1;
  for (int s = 1; s <= 100; s++) {
    const double next = term * (2 * s - 1) / x2;
    if (next < 3e-12 || next > term) break;
    sum += (s % 2 != 0) ? -next : next;
    term = next;
  }
  return std::fabs(x) / sum;
}

double MillsRatio(double x) {
  if (IsMissing(x)) return missing;
  if (x >= -10) return kInvSqrtTwoPi * std::exp(-0.5 * x * x) / cdfn(x);
  return MillsRatioAsymptotic(x);
}

}  // namespace zota
