#!/usr/bin/env python3
"""Reference numbers of the estimate programs (estimates_reference.txt) from scipy and
statsmodels (Debian's python3-scipy and python3-statsmodels), followed by those that
estimates_reference.R and estimates_reference.inp print (this script runs both):
- GARCH(1,1) with normal errors on R's fGarch dem2gbp, without and with a mean: the
  likelihood written out (the presample variance c + (a + b) times the mean square), its
  maximum, and standard errors from the inverse of its Hessian by central differences
  extrapolated from a step and its half;
- the local level model on R's Nile flows: statsmodels' maximum likelihood variances and
  their standard errors from its numerical Hessian (cov_type approx; its default here is the
  outer product);
- NIST StRD MGH17 from its first start: the certified values and scipy's Levenberg-Marquardt,
  which reaches them;
- Hall's consumption model by iterated GMM with HC0 weights, iterated to a fixed point."""
import os

import numpy as np
import statsmodels.api as sm
from scipy.optimize import least_squares, minimize

here = os.path.dirname(os.path.abspath(__file__))
data = os.path.join(here, "..", "data")
out = []


def hessian(f, b):
    b = np.asarray(b, float)
    n = len(b)

    def second(h):
        H = np.zeros((n, n))
        for i in range(n):
            for j in range(n):
                ei = np.zeros(n)
                ej = np.zeros(n)
                ei[i] = h[i]
                ej[j] = h[j]
                H[i, j] = (f(b + ei + ej) - f(b + ei - ej) - f(b - ei + ej) + f(b - ei - ej)) / (4 * h[i] * h[j])
        return H

    h = 1e-3 * np.maximum(np.abs(b), 1e-2)
    return (4 * second(h / 2) - second(h)) / 3


y = np.loadtxt(os.path.join(data, "dem2gbp.csv"), skiprows=1)


def garch(b, mean):
    mu = b[0] if mean else 0.0
    c, a, g = b[-3:]
    u = y - mu
    h = np.empty(len(u))
    h[0] = c + (a + g) * np.mean(u * u)
    for t in range(1, len(u)):
        h[t] = c + a * u[t - 1] ** 2 + g * h[t - 1]
    if np.any(h <= 0):
        return np.inf
    return 0.5 * np.sum(np.log(2 * np.pi) + np.log(h) + u * u / h)


for name, mean, start in (("garch_nomean", False, [0.01, 0.15, 0.8]), ("garch_mean", True, [0.0, 0.01, 0.15, 0.8])):
    f = lambda b: garch(b, mean)
    r = minimize(f, start, method="Nelder-Mead", options={"xatol": 1e-12, "fatol": 1e-12, "maxiter": 40000})
    r = minimize(f, r.x, method="BFGS", options={"gtol": 1e-10})
    se = np.sqrt(np.diag(np.linalg.inv(hessian(f, r.x))))
    out += [(name + "_logl", -r.fun)]
    out += [("%s_b%d" % (name, i), v) for i, v in enumerate(r.x)]
    out += [("%s_se%d" % (name, i), v) for i, v in enumerate(se)]

nile = np.loadtxt(os.path.join(here, "..", "..", "..", "instructions", "statespace", "nile.csv"), skiprows=1)
m = sm.tsa.UnobservedComponents(nile, "llevel", use_exact_diffuse=True)
fit = m.fit(disp=False, method="bfgs", gtol=1e-10, maxiter=1000, cov_type="approx")
out += [("nile_sv", fit.params[0]), ("nile_sw", fit.params[1]), ("nile_sv_se", fit.bse[0]), ("nile_sw_se", fit.bse[1])]

mgh = np.loadtxt(os.path.join(data, "mgh17.csv"), delimiter=",", skiprows=1)
my, mx = mgh[:, 0], mgh[:, 1]
r = least_squares(lambda b: b[0] + b[1] * np.exp(-mx * b[3]) + b[2] * np.exp(-mx * b[4]) - my,
                  [50, 150, -100, 1, 2], method="lm", xtol=1e-15, ftol=1e-15, gtol=1e-15, max_nfev=100000)
out += [("mgh17_lm_b%d" % (i + 1), v) for i, v in enumerate(r.x)]
out += [("mgh17_lm_rss", np.sum(r.fun ** 2))]

hall = np.loadtxt(os.path.join(data, "hall.csv"), delimiter=",", skiprows=1)
cr, ewr = hall[:, 0], hall[:, 1]
Z = np.column_stack([np.ones(len(cr) - 2), cr[1:-1], cr[:-2], ewr[1:-1], ewr[:-2]])
c2, e2 = cr[2:], ewr[2:]


def moments(b):
    return Z * (b[1] * e2 * c2 ** (b[0] - 1) - 1)[:, None]


b = np.array([0.5, 0.5])
W = np.eye(5)
for _ in range(200):
    q = lambda p: moments(p).sum(0) @ W @ moments(p).sum(0)
    new = minimize(q, b, method="BFGS", options={"gtol": 1e-12}).x
    g = moments(new)
    W = np.linalg.inv(g.T @ g)
    if np.max(np.abs(new - b)) < 1e-13:
        b = new
        break
    b = new
gsum = moments(b).sum(0)
out += [("hall_alpha", b[0]), ("hall_delta", b[1]), ("hall_j", gsum @ W @ gsum)]

# The R and gretl numbers, their scripts run from this folder, after these.
import re
import subprocess

lines = ["%s %r" % (name, float(value)) for name, value in out]
for command in (["Rscript", "estimates_reference.R"], ["gretlcli", "-b", "estimates_reference.inp"]):
    text = subprocess.run(command, cwd=here, capture_output=True, text=True, check=True).stdout
    lines += [line for line in text.splitlines() if re.fullmatch(r"[a-z0-9_]+ [-+0-9.e]+", line)]
with open(os.path.join(here, "estimates_reference.txt"), "w") as f:
    f.write("\n".join(lines) + "\n")
