# Reference numbers of the DLM program tests (dlm_reference.txt), from statsmodels
# (Debian's python3-statsmodels) on R's Nile flows (datasets::Nile, 1871-1970, the first
# column of nile.csv): the local level model with an exact diffuse start, its likelihood
# at fixed variances, its maximum-likelihood variances and smoothed level; and a scalar
# linear-quadratic control problem by the Riccati recursion written out.
import os
import numpy as np
import statsmodels.api as sm

here = os.path.dirname(os.path.abspath(__file__))
y = np.loadtxt(os.path.join(here, "nile.csv"), skiprows=1)
out = []

m = sm.tsa.UnobservedComponents(y, "llevel", use_exact_diffuse=True)
fixed = m.smooth([15099.0, 1469.1])
out += [("nile_logl_fixed", fixed.llf),
        ("nile_level1", fixed.smoothed_state[0][0]),
        ("nile_level50", fixed.smoothed_state[0][49]),
        ("nile_level100", fixed.smoothed_state[0][99])]
fit = m.fit(disp=False, method="bfgs", gtol=1e-10, maxiter=1000)
sv, sw = fit.params
out += [("nile_sv", sv), ("nile_sw", sw), ("nile_logl", fit.llf), ("nile_ratio", sw / sv)]

# x(t) = a x(t-1) + b u(t), cost sum over t of q x(t)^2 + r u(t)^2, t = 1..T: the value
# P of the start state x(0) by the backward recursion.
a, b, q, r, T = 0.9, 0.5, 1.0, 2.0, 10
P = 0.0
for _ in range(T):
    P += q
    P = a * a * (P - (P * b) ** 2 / (b * b * P + r))
out += [("lq_value", P), ("lq_cost", P * 3.0 ** 2)]

with open(os.path.join(here, "dlm_reference.txt"), "w") as f:
    for name, value in out:
        f.write("%s %r\n" % (name, float(value)))
