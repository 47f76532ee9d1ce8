#!/usr/bin/env python3
"""Independent reference for the random stream tests: MRG32k3a (L'Ecuyer 1999), Brent's
normal generator with its table derived from the inverse normal distribution, and the draw
rules as documented, written from the description alone. Prints the values the C++ tests
compare against (random_test.cpp)."""
import math
from statistics import NormalDist

M1, M2, NORM = 4294967087.0, 4294944443.0, 2.328306549295728e-10
S = [12345.0] * 6


def uniform():
    p1 = 1403580.0 * S[1] - 810728.0 * S[0]
    p1 -= math.trunc(p1 / M1) * M1
    if p1 < 0:
        p1 += M1
    p2 = 527612.0 * S[5] - 1370589.0 * S[3]
    p2 -= math.trunc(p2 / M2) * M2
    if p2 < 0:
        p2 += M2
    S[0], S[1], S[2] = S[1], S[2], p1
    S[3], S[4], S[5] = S[4], S[5], p2
    return (p1 - p2) * NORM if p1 > p2 else (p1 - p2 + M1) * NORM


def seed(s):
    def md(v, m):
        return v - math.trunc(v / m) * m
    S[0] = md(s * 810728.0, M1)
    S[1] = md(S[0] * 1403580.0, M1)
    S[2] = md(S[1] * 810728.0, M1)
    S[3] = md(s * 1370589.0, M2)
    S[4] = md(S[3] * 527612.0, M2)
    S[5] = md(S[4] * 1370589.0, M2)


_N = NormalDist()
_a = [0.0] + [-_N.inv_cdf(2.0 ** -(i + 1)) for i in range(1, 61)]
D = [round(_a[i] - _a[i - 1], 9) for i in range(1, 61)]
assert (D[0], D[2], D[59]) == (0.67448975, 0.383771164, 0.077681899)


def normals(n):
    out = []
    u = uniform()
    for _ in range(n):
        a, i = 0.0, 0
        while 2 * u >= 1:
            u = 2 * u - 1
            i += 1
            a -= D[i - 1]
        u = 2 * u
        while True:
            w = D[i] * u
            v = w * (w / 2 - a)
            accepted = False
            while True:
                u1 = uniform()
                if v <= u1:
                    accepted = True
                    break
                v = uniform()
                if u1 > v:
                    continue
                break
            if accepted:
                break
            u = (v - u1) / (1 - u1)
        u = 2 * (u1 - v) / (1 - v)
        if u >= 1:
            u -= 1
            out.append(w - a)
        else:
            out.append(a - w)
    return out


def gammas(n, a):
    out = []
    for _ in range(n):
        if a > 1:
            b = a - 1
            s = math.sqrt(2 * b + 1)
            while True:
                v1 = 2 * uniform() - 1
                v2 = 2 * uniform() - 1
                if v1 * v1 + v2 * v2 > 1 or v1 == 0:
                    continue
                y = v2 / v1
                x = s * y + b
                if x <= 0:
                    continue
                q = math.exp(b * math.log(x / b) - s * y)
                if uniform() <= q * (1 + y * y):
                    break
        else:
            e = 2.718281828459045
            c = e / (a + e)
            while True:
                u1, u2 = uniform(), uniform()
                if u1 <= c:
                    x = (u1 / c) ** (1 / a)
                    if u2 <= math.exp(-x):
                        break
                else:
                    x = 1 - math.log((1 - u1) / (1 - c))
                    if u2 <= x ** (a - 1):
                        break
        out.append(x)
    return out


def truncate(n, mu, sigma, lo, hi):
    s = 0.648
    h = lambda z: -z * z / 2 + z / s + 2 * math.log1p(math.exp(-z / s))
    F = lambda z: 1 / (1 + math.exp(-z / s))
    zlo, zhi = (lo - mu) / sigma, (hi - mu) / sigma
    flo, fhi = F(zlo), F(zhi)
    r = max(abs(zlo), abs(zhi)) if (-1 < zlo and zhi < 1) else zlo if zlo > 1 else -zhi if zhi < -1 else 1
    out = []
    for _ in range(n):
        while True:
            v = flo + uniform() * (fhi - flo)
            z = s * math.log(v / (1 - v))
            if math.log(uniform()) <= h(z) - h(r):
                break
        out.append(mu + sigma * z)
    return out


def fmt(xs):
    return ", ".join(repr(x) for x in xs)


S[:] = [12345.0] * 6
print("a_60:", repr(_a[60]))
print("uniforms(12345):", fmt([uniform() for _ in range(3)]))
seed(20240531)
print("seed 20240531 state:", fmt(S))
print("uniforms:", fmt([uniform() for _ in range(2)]))
seed(20240531)
print("normals:", fmt(normals(8)))
print("next uniform after normals:", repr(uniform()))
seed(-7)
print("seed -7 uniforms:", fmt([uniform() for _ in range(2)]))
seed(99)
print("gammas(2.5):", fmt(gammas(4, 2.5)))
print("gammas(0.5):", fmt(gammas(4, 0.5)))
seed(5)
print("truncate(0,1,[0.5,2]):", fmt(truncate(4, 0.0, 1.0, 0.5, 2.0)))
seed(11)
b = 10 - 3 + 1
work = list(range(3, 11))
for i in range(4):
    j = i + math.trunc(uniform() * (b - i))
    work[i], work[j] = work[j], work[i]
print("integers 3..10 without replacement, 4:", work[:4])
