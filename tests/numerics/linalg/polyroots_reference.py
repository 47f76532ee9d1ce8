#!/usr/bin/python3
# Writes polyroots_reference.txt: sparse seasonal polynomials of high degree (products of
# 1 + phi x^s) and their roots by numpy.roots (the eigenvalues of the companion matrix).
# One case a line: the number of coefficients, the coefficients (that of x^i i-th), then
# the real and imaginary parts of each root.
import numpy as np

def product(factors):
    p = np.array([1.0])
    for phi, s in factors:
        f = np.zeros(s + 1)
        f[0], f[s] = 1.0, phi
        p = np.convolve(p, f)
    return p

cases = [
    [(-0.5569351, 12)],                        # the airline model's seasonal MA
    [(-0.4018228, 1), (-0.5569351, 12)],       # and with its regular MA
    [(0.5569351, 12)],
    [(-0.05, 12)],                             # roots far outside the unit circle
    [(0.05, 12)],
    [(-0.9, 1), (0.3, 4), (-0.7, 24)],
    [(0.6487113, 24), (0.1167561, 24)],       # two close rings of 24 roots
    [(0.5, 2), (-0.02, 24), (0.8, 24)],
]
rng = np.random.default_rng(11)
for _ in range(24):
    factors = []
    for _ in range(rng.integers(1, 4)):
        phi = rng.uniform(-0.98, 0.98)
        if rng.uniform() < 0.25:
            phi = np.sign(phi) * rng.uniform(0.001, 0.1)
        factors.append((float(phi), int(rng.choice([1, 2, 4, 12, 24]))))
    cases.append(factors)

with open("polyroots_reference.txt", "w") as out:
    for factors in cases:
        p = product(factors)
        if len(p) < 3:
            continue
        roots = np.roots(p[::-1])  # numpy takes the highest power first
        fields = [str(len(p))] + [repr(float(c)) for c in p]
        for z in roots:
            fields += [repr(float(z.real)), repr(float(z.imag))]
        out.write(" ".join(fields) + "\n")
