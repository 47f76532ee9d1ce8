#!/usr/bin/env python3
"""Reference values for the MAXIMIZE tests, in plain Python (no numpy): the closed-form
normal likelihood of R's women$weight, and probit (Spector and Mazzeo's grades) and Poisson
(R's warpbreaks) fits by Newton's method with analytic derivatives, with the BHHH standard
errors (outer product of the scores at the estimates). The fits match R's glm, whose values
the issue quotes: GPA 1.62581004212, log likelihood -12.8188040689; wool B -0.205988442639,
-242.527983209."""
import csv, math, os

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data")


def solve(A, b):
    n = len(b)
    M = [row[:] + [b[i]] for i, row in enumerate(A)]
    for c in range(n):
        p = max(range(c, n), key=lambda r: abs(M[r][c]))
        M[c], M[p] = M[p], M[c]
        for r in range(n):
            if r != c:
                f = M[r][c] / M[c][c]
                for k in range(c, n + 1):
                    M[r][k] -= f * M[c][k]
    return [M[i][n] / M[i][i] for i in range(n)]


def inverse(A):
    n = len(A)
    cols = [solve(A, [1.0 if i == j else 0.0 for i in range(n)]) for j in range(n)]
    return [[cols[j][i] for j in range(n)] for i in range(n)]


def newton(X, y, loglik, score_weight, hess_weight):
    k = len(X[0])
    b = [0.0] * k
    for _ in range(100):
        g = [0.0] * k
        H = [[0.0] * k for _ in range(k)]
        for x, yi in zip(X, y):
            eta = sum(bj * xj for bj, xj in zip(b, x))
            s, h = score_weight(eta, yi), hess_weight(eta, yi)
            for i in range(k):
                g[i] += s * x[i]
                for j in range(k):
                    H[i][j] += h * x[i] * x[j]
        step = solve(H, g)
        b = [bi + si for bi, si in zip(b, step)]
        if max(abs(s) for s in step) < 1e-14:
            break
    ll = sum(loglik(sum(bj * xj for bj, xj in zip(b, x)), yi) for x, yi in zip(X, y))
    opg = [[0.0] * k for _ in range(k)]
    for x, yi in zip(X, y):
        s = score_weight(sum(bj * xj for bj, xj in zip(b, x)), yi)
        for i in range(k):
            for j in range(k):
                opg[i][j] += s * s * x[i] * x[j]
    se = [math.sqrt(v[i]) for i, v in enumerate(inverse(opg))]
    # The sandwich H^-1 OPG H^-1 with the analytic Hessian: the robust errors.
    H = [[0.0] * k for _ in range(k)]
    for x, yi in zip(X, y):
        h = hess_weight(sum(bj * xj for bj, xj in zip(b, x)), yi)
        for i in range(k):
            for j in range(k):
                H[i][j] += h * x[i] * x[j]
    Hi = inverse(H)
    rob = [math.sqrt(sum(Hi[i][a] * opg[a][c] * Hi[c][i] for a in range(k) for c in range(k)))
           for i in range(k)]
    return b, ll, se, rob


def read(name):
    with open(os.path.join(HERE, name)) as f:
        return list(csv.DictReader(f))  # the quoted header reads as plain names


Phi = lambda z: 0.5 * math.erfc(-z / math.sqrt(2))
phi = lambda z: math.exp(-z * z / 2) / math.sqrt(2 * math.pi)


def probit():
    rows = read("spector.csv")
    X = [[1.0, float(r["GPA"]), float(r["TUCE"]), float(r["PSI"])] for r in rows]
    y = [float(r["GRADE"]) for r in rows]
    ll = lambda e, yi: math.log(Phi(e) if yi else Phi(-e))
    def lam(e, yi):
        return phi(e) / Phi(e) if yi else -phi(e) / Phi(-e)
    def hw(e, yi):
        l = lam(e, yi)
        return l * (l + e)
    return newton(X, y, ll, lam, hw)


def poisson():
    rows = read("warpbreaks.csv")
    X = [[1.0, float(r["WOOLB"]), float(r["TENSIONM"]), float(r["TENSIONH"])] for r in rows]
    y = [float(r["BREAKS"]) for r in rows]
    ll = lambda e, yi: yi * e - math.exp(e) - math.lgamma(yi + 1)
    return newton(X, y, ll, lambda e, yi: yi - math.exp(e), lambda e, yi: math.exp(e))


if __name__ == "__main__":
    w = [115, 117, 120, 123, 126, 129, 132, 135, 139, 142, 146, 150, 154, 159, 164]
    m = sum(w) / len(w)
    v = sum((x - m) ** 2 for x in w) / len(w)
    print("women_mean %.12g" % m)
    print("women_variance %.12g" % v)
    print("women_logl %.12g" % (-len(w) / 2 * (math.log(2 * math.pi * v) + 1)))
    for name, fit in (("probit", probit), ("poisson", poisson)):
        b, ll, se, rob = fit()
        for i, bi in enumerate(b):
            print("%s_b%d %.12g" % (name, i, bi))
        print("%s_logl %.12g" % (name, ll))
        for i, s in enumerate(se):
            print("%s_bhhh_se%d %.12g" % (name, i, s))
        for i, s in enumerate(rob):
            print("%s_robust_se%d %.12g" % (name, i, s))
