#!/usr/bin/env python3
"""Reference values for fractional differencing with PAD=0: the binomial weights of
(1 - L)^d, folded with the transform's period N (the sum of w_j over j = k mod N), applied
circularly to the series padded with zeros to N. The folded sums run explicitly to about
2e6 terms; the rest is the Euler-Maclaurin sum of the weights' asymptotic form
w_j ~ j^(-1-d) (1 + d(d+1)/(2j)) / Gamma(-d). Standard library only."""
import math

X = [1.0, 3.0, 2.0, 5.0, 4.0, 4.5, 7.0, 6.0]


def folded_weights(d, size, terms=2 ** 17):
    folded = [0.0] * size
    w = 1.0
    limit = size * terms
    for j in range(limit):
        folded[j % size] += w
        w *= (j - d) / (j + 1)
    c = 1.0 / math.gamma(-d)
    a = d * (d + 1) / 2
    for k in range(size):
        j = k + limit
        f = c * j ** (-1 - d) * (1 + a / j)
        integral = c / (size * d) * j ** (-d) + c * a / (size * (1 + d)) * j ** (-1 - d)
        slope = -c * (1 + d) * size * j ** (-2 - d)
        folded[k] += integral + f / 2 - slope / 12
    return folded


def difference(x, d):
    n = len(x)
    m = 1
    while m < n:
        m *= 2
    size = 2 * m
    w = folded_weights(d, size)
    padded = x + [0.0] * (size - n)
    return [sum(w[k] * padded[(t - k) % size] for k in range(size)) for t in range(n)]


for d in (0.2, 0.4, 0.9):
    print(d, ", ".join("%.15g" % v for v in difference(X, d)))
y = difference(X, 0.7)
s, acc = 0.0, []
for v in y:
    s += v
    acc.append(s)
print(-0.3, ", ".join("%.15g" % v for v in acc))
