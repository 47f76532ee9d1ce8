// The linear rational-expectations system a first-order expansion of a model gives:
//   SIM:      G0 y(t) = G1 y(t-1) + C + PSI e(t) + PI eta(t)   (E(t-1) eta(t) = 0)
//   SEC, FIR: G0 y(t) = G1 y(t-1) + G2 E(t) y(t+1) + C + PSI e(t)
// and the layout of its state vector: which position holds which lag or lead of which
// variable, and the identity rows that tie the extra positions to the variables. Plain
// column-major arrays; no interpreter state.
#pragma once

#include <cstdint>
#include <vector>

namespace zota {

// The forms, numbered as the instruction's FOR choice.
enum class DsgeForm : int { kSim = 1, kSec = 2, kFir = 3 };

// Which coefficient matrix a position's derivative goes to.
enum DsgeTarget : int { kDsgeGamma0 = 0, kDsgeGamma1 = 1, kDsgeGamma2 = 2 };

struct DsgeSystem {
  int64_t n = 0;    // states N
  int64_t eta = 0;  // expectational errors (SIM form only)
  int64_t eps = 0;  // shocks
  std::vector<double> gamma0, gamma1, gamma2;  // N x N each; gamma2 empty in the SIM form
  std::vector<double> pi;                      // N x eta
  std::vector<double> psi;                     // N x eps
  std::vector<double> c;                       // N

  // Zeroed arrays for the sizes.
  void Size(int64_t states, int64_t errors, int64_t shocks, bool withGamma2);
  std::vector<double>& Of(int target) {
    return target == kDsgeGamma0 ? gamma0 : target == kDsgeGamma1 ? gamma1 : gamma2;
  }
};

// How far back and forward a variable is read (both at least 0).
struct DsgeReach {
  int64_t maxLag = 0;
  int64_t maxLead = 0;
};

// One derivative position: the variable (its place in the list) at a lag (negative for a
// lead), and the matrix and column its derivative is stored in.
struct DsgePosition {
  int64_t variable = 0;
  int64_t lag = 0;
  int target = kDsgeGamma0;
  int64_t column = 0;
};

struct DsgeLayout {
  // Record p (p < N) stands for state position p; the records of farthest lags and leads
  // that feed G1 or G2 without a position of their own follow.
  std::vector<DsgePosition> records;
  std::vector<int64_t> stateIndex;  // each variable's own position
};

// The state size of the form for the variables' reaches.
int64_t DsgeStateSize(DsgeForm form, const std::vector<DsgeReach>& reach);

// Lays out the state for the variables' reaches, the last atEnd of them placed at the end
// of the state vector; sizes the system (shocks columns of PSI) and writes the identity
// rows of the extra positions into it.
DsgeLayout DsgeBuildLayout(DsgeForm form, const std::vector<DsgeReach>& reach, int64_t atEnd,
                           int64_t shocks, DsgeSystem& system);

// The SIM system of the second-order form A0 y(t) = A1 y(t-1) + A2 E(t) y(t+1) + C + PSI e(t)
// for n variables: the state (y(t), E(t) y(t+1)) of size 2n with n expectational errors.
// a1 null stands for zero.
void DsgeSimFromSecondOrder(int64_t n, const double* a0, const double* a1, const double* a2,
                            const double* psi, int64_t eps, const double* c, DsgeSystem& out);

}  // namespace zota
