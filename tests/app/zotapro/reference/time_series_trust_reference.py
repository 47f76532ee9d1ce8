#!/usr/bin/python3
# Reference values of program tests on degenerate time-series input: the long transforms of
# test_spectral_programs.cpp, the recursive least squares step of
# test_forecast_family_programs.cpp and the short Hodrick-Prescott trends of
# test_filter_programs.cpp.
# Run: /usr/bin/python3 time_series_trust_reference.py > time_series_trust_reference.out
import os

import numpy as np
import pandas as pd
import statsmodels.api as sm

here = os.path.dirname(os.path.abspath(__file__))

# FFT of y(t) = mod(7919 (t - 1) + 13, 1009) / 1009 - 0.5, t = 1..n, in numpy: the largest
# |Y| and Y at entries 2 and n/3 + 1 (0-based bins 1 and n/3).
for n in (7, 2**16, 65537, 10**6 + 3):
    j = np.arange(n, dtype=np.int64)
    y = ((j * 7919 + 13) % 1009).astype(float) / 1009.0 - 0.5
    Y = np.fft.fft(y)
    back = np.fft.ifft(Y).real
    print("fft %d peak %.17g trip %.3e" % (n, np.max(np.abs(Y)), np.max(np.abs(back - y)) / np.max(np.abs(y))))
    for k in (1, n // 3):
        print("fft %d bin %d %.17g %.17g" % (n, k + 1, Y[k].real, Y[k].imag))

# The VAR(2) of DG and DC with a constant over entries 3..101 of macro_growth.csv, by least
# squares: the coefficients recursive least squares reaches from the fit over 3..100.
data = pd.read_csv(os.path.join(here, "..", "..", "..", "instructions", "timeseries", "data", "macro_growth.csv"))
dg, dc = data["DG"].values, data["DC"].values
rows = range(2, 101)  # entries 3..101, 0-based
X = np.array([[dg[t - 1], dg[t - 2], dc[t - 1], dc[t - 2], 1.0] for t in rows])
b = np.linalg.lstsq(X, dg[list(rows)], rcond=None)[0]
print("rls dg " + " ".join("%.17g" % v for v in b))

# The HP trend solves (I + lambda D'D) trend = y, D the second differences: of one or two
# values there are none and the trend is the values (statsmodels' hpfilter needs three).
for x in ([9.0], [9.0, 16.0], [9.0, 16.0, 25.0, 36.0, 47.0]):
    n = len(x)
    D = np.zeros((max(n - 2, 0), n))
    for r in range(n - 2):
        D[r, r:r + 3] = [1.0, -2.0, 1.0]
    trend = np.linalg.solve(np.eye(n) + 1600 * D.T @ D, np.array(x))
    if n >= 3:
        assert np.allclose(trend, sm.tsa.filters.hpfilter(np.array(x), 1600)[1])
    print("hp %s" % " ".join("%.17g" % v for v in trend))
