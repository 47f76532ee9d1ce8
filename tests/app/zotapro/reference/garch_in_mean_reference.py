# GARCH(1,1)-in-mean, the variance at lag 0 in the mean, evaluated directly at given
# coefficients: h(t) = c + a u(t-1)^2 + b h(t-1), u(t) = y(t) - mu - d h(t), with h and u^2
# before the sample both equal to the presample value; prints the Gaussian log likelihood.
# Usage: python3 garch_in_mean_reference.py ../data/dem2gbp.csv mu d c a b presample (the
# presample from the first variance: (h(1) - c) / (a + b))
import sys
import numpy as np

y = np.loadtxt(sys.argv[1], skiprows=1)
mu, d, c, a, b, h0 = map(float, sys.argv[2:8])
h_prev, uu_prev, total = h0, h0, 0.0
for v in y:
    h = c + a * uu_prev + b * h_prev
    u = v - mu - d * h
    total += -0.5 * (np.log(2 * np.pi) + np.log(h) + u * u / h)
    h_prev, uu_prev = h, u * u
print(repr(total))
