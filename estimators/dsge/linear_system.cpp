// The state layout of the three forms. Lags and leads beyond what a form carries in G1 and
// G2 become positions of their own, each with an identity row: a lag position holds the
// variable's earlier value, a lead position (SIM) its expected later value, which the
// position's row ties to the realised one through an expectational error.
#include "estimators/dsge/linear_system.h"

#include <algorithm>
#include <cstring>

namespace zota {

void DsgeSystem::Size(int64_t states, int64_t errors, int64_t shocks, bool withGamma2) {
  n = states;
  eta = errors;
  eps = shocks;
  const size_t nn = size_t(states) * size_t(states);
  gamma0.assign(nn, 0.0);
  gamma1.assign(nn, 0.0);
  gamma2.assign(withGamma2 ? nn : 0, 0.0);
  pi.assign(size_t(states) * size_t(errors), 0.0);
  psi.assign(size_t(states) * size_t(shocks), 0.0);
  c.assign(size_t(states), 0.0);
}

namespace {

int64_t LagPositions(DsgeForm form, int64_t m) {
  if (form == DsgeForm::kFir) return m;
  return m >= 1 ? m - 1 : 0;
}

int64_t LeadPositions(DsgeForm form, int64_t lead) {
  if (form == DsgeForm::kSim) return lead;
  return lead >= 1 ? lead - 1 : 0;
}

void Set(std::vector<double>& m, int64_t n, int64_t row, int64_t column, double value) {
  m[size_t(row + column * n)] = value;
}

}  // namespace

int64_t DsgeStateSize(DsgeForm form, const std::vector<DsgeReach>& reach) {
  int64_t states = int64_t(reach.size());
  for (const DsgeReach& r : reach) states += LagPositions(form, r.maxLag) + LeadPositions(form, r.maxLead);
  return states;
}

DsgeLayout DsgeBuildLayout(DsgeForm form, const std::vector<DsgeReach>& reach, int64_t atEnd,
                           int64_t shocks, DsgeSystem& system) {
  const int64_t n = int64_t(reach.size());
  const int64_t states = DsgeStateSize(form, reach);
  int64_t errors = 0;
  if (form == DsgeForm::kSim)
    for (const DsgeReach& r : reach) errors += r.maxLead;
  system.Size(states, errors, shocks, form != DsgeForm::kSim);

  DsgeLayout layout;
  layout.records.resize(size_t(states));
  layout.stateIndex.resize(size_t(n));
  const int64_t front = n - atEnd;
  for (int64_t k = 0; k < n; ++k) layout.stateIndex[size_t(k)] = k < front ? k : k + states - n;

  int64_t next = front;  // the next free extra position
  int64_t error = 0;     // the next expectational-error column
  std::vector<double>& g0 = system.gamma0;
  std::vector<double>& g1 = system.gamma1;
  std::vector<double>& g2 = system.gamma2;
  for (int64_t k = 0; k < n; ++k) {
    const int64_t s = layout.stateIndex[size_t(k)];
    const int64_t m = reach[size_t(k)].maxLag, lead = reach[size_t(k)].maxLead;
    layout.records[size_t(s)] = {k, 0, kDsgeGamma0, s};

    int64_t prev = s;
    if (form == DsgeForm::kFir) {
      // The next value of a lag position is the current value of the one before it.
      for (int64_t j = 1; j <= m; ++j) {
        const int64_t p = next++;
        layout.records[size_t(p)] = {k, j, kDsgeGamma0, p};
        Set(g0, states, p, prev, 1.0);
        Set(g2, states, p, p, 1.0);
        prev = p;
      }
    } else {
      for (int64_t j = 1; j < m; ++j) {
        const int64_t p = next++;
        layout.records[size_t(p)] = {k, j, kDsgeGamma0, p};
        Set(g0, states, p, p, 1.0);
        Set(g1, states, p, prev, 1.0);
        prev = p;
      }
      if (m >= 1) layout.records.push_back({k, m, kDsgeGamma1, prev});
    }

    prev = s;
    if (form == DsgeForm::kSim) {
      // prev at t is the position at t-1 plus a forecast error.
      for (int64_t j = 1; j <= lead; ++j) {
        const int64_t q = next++;
        layout.records[size_t(q)] = {k, -j, kDsgeGamma0, q};
        Set(g0, states, q, prev, 1.0);
        Set(g1, states, q, q, 1.0);
        system.pi[size_t(q + error * states)] = 1.0;
        ++error;
        prev = q;
      }
    } else {
      for (int64_t j = 1; j < lead; ++j) {
        const int64_t q = next++;
        layout.records[size_t(q)] = {k, -j, kDsgeGamma0, q};
        Set(g0, states, q, q, 1.0);
        Set(g2, states, q, prev, 1.0);
        prev = q;
      }
      if (lead >= 1) layout.records.push_back({k, -lead, kDsgeGamma2, prev});
    }
  }
  return layout;
}

void DsgeSimFromSecondOrder(int64_t n, const double* a0, const double* a1, const double* a2,
                            const double* psi, int64_t eps, const double* c, DsgeSystem& out) {
  const int64_t states = 2 * n;
  out.Size(states, n, eps, false);
  for (int64_t j = 0; j < n; ++j) {
    for (int64_t i = 0; i < n; ++i) {
      Set(out.gamma0, states, i, j, a0[i + j * n]);
      Set(out.gamma0, states, i, j + n, -a2[i + j * n]);
      if (a1 != nullptr) Set(out.gamma1, states, i, j, a1[i + j * n]);
    }
    // y(t) is what E(t-1) y(t) said, plus an expectational error.
    Set(out.gamma0, states, j + n, j, 1.0);
    Set(out.gamma1, states, j + n, j + n, 1.0);
    out.pi[size_t(j + n + j * states)] = 1.0;
  }
  for (int64_t e = 0; e < eps; ++e)
    for (int64_t i = 0; i < n; ++i) out.psi[size_t(i + e * states)] = psi[i + e * n];
  std::copy(c, c + n, out.c.begin());
}

}  // namespace zota
