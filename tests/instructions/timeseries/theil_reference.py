#!/usr/bin/python3
# Reference numbers for THEIL's test: the VAR(2) of data/macro_growth.csv (entries 1..202)
# fitted by statsmodels over entries 3..202, then, with those coefficients fixed, dynamic
# forecasts from each origin 180..202 for up to 4 steps not past entry 202; per equation
# and step the mean error, mean absolute error, RMS error, Theil's U against the no-change
# forecast and the count. Writes theil_reference.txt ("name value" lines): stat<e><s><k>
# with e the equation (1..3), s the step (1..4), k the statistic (1..5).
import os

import numpy as np
from statsmodels.tsa.api import VAR

here = os.path.dirname(os.path.abspath(__file__))
y = np.loadtxt(os.path.join(here, "data", "macro_growth.csv"), delimiter=",", skiprows=1)
res = VAR(y).fit(2, trend="c")
c, a1, a2 = res.intercept, res.coefs[0], res.coefs[1]


def entry(t):  # data of entry t (entries from 1)
    return y[t - 1]


steps, last = 4, 202
sums = np.zeros((3, steps, 5))
for o in range(180, 203):
    path = {o - 1: entry(o - 1), o - 2: entry(o - 2)}
    base = entry(o - 1)
    for k in range(steps):
        t = o + k
        if t > last:
            break
        path[t] = c + a1 @ path[t - 1] + a2 @ path[t - 2]
        e = entry(t) - path[t]
        sums[:, k, 0] += e
        sums[:, k, 1] += np.abs(e)
        sums[:, k, 2] += e * e
        sums[:, k, 3] += (entry(t) - base) ** 2
        sums[:, k, 4] += 1
with open(os.path.join(here, "theil_reference.txt"), "w") as f:
    for e in range(3):
        for k in range(steps):
            s = sums[e, k]
            n = s[4]
            stats = [s[0] / n, s[1] / n, np.sqrt(s[2] / n), np.sqrt(s[2] / s[3]), n]
            for j, v in enumerate(stats):
                f.write("stat%d%d%d %.17g\n" % (e + 1, k + 1, j + 1, v))
