// The presample state of a run: its mean, finite variance and diffuse part by presample mode (1
// ergodic, 2 X0, 3 X0 for the first period, 4 diffuse, 5 reduced by G). The diffuse part is
// initialised as in Durbin and Koopman (2012, chapter 5).
#include <algorithm>
#include <cstring>

#include "estimators/state_space/dynamic_info.h"
#include "estimators/work_arrays.h"
#include "numerics/linalg/symalg.h"

namespace zota {

namespace {

void Diffuse(DYNAMICInfo* d) {
  const long n = d->nState;
  std::fill(d->x, d->x + n, 0.0);
  std::fill(d->P, d->P + d->nStatePacked, 0.0);
  std::fill(d->PInf, d->PInf + d->nStatePacked, 0.0);
  for (long i = 0; i < n; ++i) d->PInf[PackedIndex(i, i)] = 1.0;
  d->nDiffuse = n;
}

// The shock loadings for the presample solver: F(t), or null for the identity. A null
// F(t) while F is given counts as absent; with k != n that leaves no shock loading, and
// *noShocks is set.
const double* Loadings(const DYNAMICInfo* d, long t, bool* noShocks) {
  *noShocks = false;
  if (!d->F.Given()) return nullptr;
  const double* f = d->F.At(t);
  if (f == nullptr && d->nShock != d->nState) *noShocks = true;
  return f;
}

// Presample mode 5: the stationary combinations G x solved as an ergodic model of r states,
// the directions G does not see made diffuse. One function on purpose: every product after
// the first uses M = (GG')^-1 G, and the steps take the record's work arrays in turn.
bool ReduceByG(DYNAMICInfo* d, long t, const double* Gm) {
  const long n = d->nState, r = d->nGRows, k = d->nShock;
  d->nDiffuse = n - r;
  double* H = d->stateSq3;  // (GG')^-1, packed r
  for (long i = 0; i < r; ++i)
    for (long j = 0; j <= i; ++j) {
      double s = 0;
      for (long l = 0; l < n; ++l) s += Gm[i + l * r] * Gm[j + l * r];
      H[PackedIndex(i, j)] = s;
    }
  symalg(H, r, SYMALG_INVERSE, nullptr, nullptr);
  double* M = d->stateSq2;  // H G, r x n
  for (long l = 0; l < n; ++l)
    for (long i = 0; i < r; ++i) {
      double s = 0;
      for (long j = 0; j < r; ++j) s += H[PackedIndex(i, j)] * Gm[j + l * r];
      M[i + l * r] = s;
    }
  for (long i = 0; i < n; ++i)  // PInf = I - G'HG = I - G'M
    for (long j = 0; j <= i; ++j) {
      double s = i == j ? 1.0 : 0.0;
      for (long o = 0; o < r; ++o) s -= Gm[o + i * r] * M[o + j * r];
      d->PInf[PackedIndex(i, j)] = s;
    }
  const double* Am = d->A.At(t);
  double* At = d->stateSq1;  // M A G', r x r
  for (long j = 0; j < r; ++j)
    for (long i = 0; i < r; ++i) {
      double s = 0;
      for (long l = 0; l < n; ++l) {
        double ag = 0;  // (A G')(l, j)
        if (Am == nullptr) ag = Gm[j + l * r];
        else
          for (long c = 0; c < n; ++c) ag += Am[l + c * n] * Gm[j + c * r];
        s += M[i + l * r] * ag;
      }
      At[i + j * r] = s;
    }
  bool noShocks = false;
  const double* Fm = Loadings(d, t, &noShocks);
  const long kk = Fm != nullptr ? k : n;
  double* Ft = d->shockWork2;  // M F (r x k), or M (r x n)
  for (long a = 0; a < kk; ++a)
    for (long i = 0; i < r; ++i) {
      double s = 0;
      if (Fm == nullptr) s = M[i + a * r];
      else
        for (long l = 0; l < n; ++l) s += M[i + l * r] * Fm[l + a * n];
      Ft[i + a * r] = s;
    }
  const double* Zm = d->Z.At(t);
  double* zt = d->stateVecWide;
  if (Zm != nullptr)
    for (long i = 0; i < r; ++i) {
      double s = 0;
      for (long l = 0; l < n; ++l) s += M[i + l * r] * Zm[l];
      zt[i] = s;
    }
  double* V = d->statePack1;
  double* D = d->statePack2;
  double* m = d->stateVec2;
  const double* SWm = noShocks ? nullptr : d->SW.At(t);
  const long got = PSDInitSchur(At, SWm, Ft, Zm != nullptr ? zt : nullptr, r, kk, V, D, m, &d->transform);
  if (got < 0) return false;
  for (long i = 0; i < n; ++i)  // P = G' V G
    for (long j = 0; j <= i; ++j) {
      double s = 0;
      for (long a = 0; a < r; ++a)
        for (long b = 0; b < r; ++b) s += Gm[a + i * r] * V[PackedIndex(a, b)] * Gm[b + j * r];
      d->P[PackedIndex(i, j)] = s;
    }
  for (long i = 0; i < n; ++i) {
    double s = 0;
    if (Zm != nullptr)
      for (long a = 0; a < r; ++a) s += Gm[a + i * r] * m[a];
    d->x[i] = s;
  }
  return true;
}

}  // namespace

// Returns through presampleFailed (a field the filter reads) whether the presample solver
// failed; the results are then missing.
void DYNAMICInfo::InitialState(long t) {
  const long n = nState;
  presampleFailed = false;
  if (presampleMode == 4) return Diffuse(this);
  if (presampleMode == 1) {
    const double* Am = A.At(t);
    if (Am == nullptr) return Diffuse(this);
    bool noShocks = false;
    const double* Fm = Loadings(this, t, &noShocks);
    const double* SWm = noShocks ? nullptr : SW.At(t);
    const long kk = Fm != nullptr ? nShock : n;
    nDiffuse = PSDInitSchur(Am, SWm, Fm, Z.At(t), n, kk, P, PInf, x, &transform);
    if (nDiffuse < 0) {
      nDiffuse = 0;
      presampleFailed = true;
    }
    return;
  }
  const double* x0 = X0.At(t);
  const double* sx0 = SX0.At(t);
  if (x0 != nullptr) std::memcpy(x, x0, sizeof(double) * size_t(n));
  else std::fill(x, x + n, 0.0);
  if (sx0 != nullptr) std::memcpy(P, sx0, sizeof(double) * size_t(nStatePacked));
  else std::fill(P, P + nStatePacked, 0.0);
  const double* Gm = G.At(t);
  if (Gm != nullptr && nGRows >= 1 && nGRows <= n) {
    if (!ReduceByG(this, t, Gm)) {
      nDiffuse = 0;
      presampleFailed = true;
    }
    return;
  }
  const double* sh0 = SH0.At(t);
  if (sh0 != nullptr) {
    std::memcpy(PInf, sh0, sizeof(double) * size_t(nStatePacked));
    double* scratch = statePack1;
    std::memcpy(scratch, sh0, sizeof(double) * size_t(nStatePacked));
    auto* flags = reinterpret_cast<long*>(stateVecWide);  // 2n doubles hold n longs
    nDiffuse = PSDDiagonalize(scratch, n, stateSq1, PInf, flags);
    return;
  }
  nDiffuse = 0;
}

}  // namespace zota
