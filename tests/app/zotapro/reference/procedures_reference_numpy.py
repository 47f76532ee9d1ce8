# Reference values of the shipped break tests and cointegrating regressions, computed with
# numpy alone from the papers' regressions, on statsmodels' macrodata
# (tests/data/procedures/macrodata.csv). Run from this folder with /usr/bin/python3; its
# output is the "numpy" part of procedures_reference.out.
#
# Entries are numbered from 1 as in the programs: 1959:1 is entry 1, 1985:1 entry 105 and
# 2000:1 entry 165. A
# break B is the last entry of the old regime; the breaks tried run from first+trim to
# last-trim with trim = floor(0.15 n), two breaks at least two entries apart.
import math
import os

os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")  # small problems: threads only cost
import numpy as np  # noqa: E402
from scipy.stats import norm  # noqa: E402

d = np.genfromtxt("../../../data/procedures/macrodata.csv", delimiter=",", names=True)
NOBS = len(d)
# Index 0 unused, so that series[t] is entry t.
def series(values):
    return np.concatenate(([np.nan], values))


lgdp = series(np.log(d["realgdp"]))
lc = series(np.log(d["realcons"]))
ly = series(np.log(d["realdpi"]))
li = series(np.log(d["realinv"]))
ENTRY = np.arange(NOBS + 1, dtype=float)


def show(name, *values):
    print(name, " ".join(repr(float(v)) for v in values))


def ols(y, x):
    b, *_ = np.linalg.lstsq(x, y, rcond=None)
    e = y - x @ b
    n, k = x.shape
    s2 = e @ e / (n - k)
    xx = np.linalg.inv(x.T @ x)
    return b, e, np.sqrt(s2 * np.diag(xx)), xx


def adf(y, first, last, det, maxlag, method="fixed", signif=0.1):
    """Augmented Dickey-Fuller t-statistic of y[t-1] in the regression of y[t]-y[t-1] on
    y[t-1], the deterministic columns det(t) and lagged differences, the lags chosen on the
    common sample of maxlag lags and refitted on every usable observation. dep(t) may
    replace the difference as the dependent variable (the LM test's)."""
    return adf_dep(lambda t: y[t] - y[t - 1], y, first, last, det, maxlag, method, signif)


def adf_dep(dep, y, first, last, det, maxlag, method, signif):
    def fit(p, start):
        t = np.arange(start, last + 1)
        cols = [y[t - 1]] + [c for c in det(t)] + [y[t - j] - y[t - j - 1] for j in range(1, p + 1)]
        x = np.column_stack(cols)
        b, e, se, _ = ols(dep(t), x)
        return b / se, e @ e, x.shape[1], len(t)

    p = maxlag
    if method != "fixed" and maxlag > 0:
        start = first + maxlag + 1
        nuse = last - start + 1
        if method == "gtos":
            cut = norm.ppf(1 - signif / 2)
            p = 0
            for q in range(maxlag, 0, -1):
                if abs(fit(q, start)[0][-1]) >= cut:
                    p = q
                    break
        else:
            pen = {"aic": 2.0, "bic": math.log(nuse), "hq": 2.0 * math.log(math.log(nuse))}[method]
            best = None
            for q in range(0, maxlag + 1):
                _, rss, k, _ = fit(q, start)
                crit = nuse * math.log(rss / nuse) + pen * k
                if best is None or crit < best:
                    best, p = crit, q
    tstats, _, _, n = fit(p, first + p + 1)
    return tstats[0], p, n


def phillips(u, first, last, window):
    """Phillips' Z(alpha) and Z(t) of u: rho* = rho - n lambda / sum u[t-1]^2, lambda the
    Bartlett-weighted sum of the autocovariances of the first-order residuals."""
    t = np.arange(first + 1, last + 1)
    n = len(t)
    rho = (u[t] @ u[t - 1]) / (u[t - 1] @ u[t - 1])
    v = u[t] - rho * u[t - 1]
    lam = sum((1 - s / (window + 1)) * (v[s:] @ v[:-s]) / n for s in range(1, window + 1))
    sigma2 = v @ v / n + 2 * lam
    ssu = u[t - 1] @ u[t - 1]
    rstar = rho - n * lam / ssu
    return n * (rstar - 1), (rstar - 1) / math.sqrt(sigma2 / ssu)


def grid(first, last):
    n = last - first + 1
    trim = int(0.15 * n)
    return range(first + trim, last - trim + 1)


def pairs(first, last):
    g = grid(first, last)
    return [(a, b) for a in g for b in g if b >= a + 2]


# Gregory-Hansen: for each break the cointegrating regression with the level shift (and,
# for "all", the shifts of the trend and slopes); ADF* (lags chosen at each break), Z(alpha)*
# and Z(t)* with a Bartlett window of the lags given.
def gregory_hansen(y, xs, first, last, shift_all, trend, lags, method):
    t = np.arange(first, last + 1)
    best = {"adf": (np.inf,), "za": (np.inf,), "zt": (np.inf,)}
    for b in grid(first, last):
        du = (t > b).astype(float)
        cols = [np.ones(len(t)), du]
        if trend:
            cols.append(t.astype(float))
            if shift_all:
                cols.append(np.where(t > b, t - b, 0.0))
        for x in xs:
            cols.append(x[t])
            if shift_all:
                cols.append(x[t] * du)
        _, e, _, _ = ols(y[t], np.column_stack(cols))
        u = np.full(NOBS + 1, np.nan)
        u[t] = e
        tau, p, _ = adf(u, first, last, lambda s: [], lags, method)
        za, zt = phillips(u, first, last, lags)
        for key, value, extra in (("adf", tau, p), ("za", za, None), ("zt", zt, None)):
            if value < best[key][0]:
                best[key] = (value, b, extra)
    return best


FULL = (1, NOBS)
gh = gregory_hansen(lc, [ly], 105, NOBS, False, False, 4, "aic")
# ADF*, its lags and break, Z(alpha)*, Z(t)*, their breaks
show("gh_c4aic", gh["adf"][0], gh["adf"][2], gh["adf"][1], gh["za"][0], gh["zt"][0], gh["za"][1], gh["zt"][1])
gh = gregory_hansen(lc, [ly, li], 105, NOBS, True, True, 2, "fixed")
show("gh_all_t2", gh["adf"][0], gh["adf"][2], gh["adf"][1], gh["za"][0], gh["zt"][0], gh["za"][1], gh["zt"][1])


# Lee-Strazicich: Z = (1, t, D_j, DT_j); delta from the differences, S = y - psi - Z delta
# with psi = y[first] - Z[first] delta, and the LM regression of the differences of y on the
# differenced Z, S[t-1] and lagged differences of S.
def lee_strazicich(y, first, last, breaks, crash, lags, method):
    t = np.arange(first, last + 1)

    def fit(bs):
        cols = [t.astype(float)]
        for b in bs:
            cols.append((t > b).astype(float))
            if not crash:
                cols.append(np.where(t > b, t - b, 0.0))
        z = np.column_stack(cols)
        dz = np.diff(z, axis=0)
        delta, *_ = np.linalg.lstsq(dz, np.diff(y[t]), rcond=None)
        psi = y[first] - z[0] @ delta
        s = np.full(NOBS + 1, np.nan)
        s[t] = y[t] - psi - z @ delta
        dzs = np.full((NOBS + 1, dz.shape[1]), np.nan)
        dzs[t[1:]] = dz
        tau, p, n = adf_dep(lambda r: y[r] - y[r - 1], s, first, last, lambda r: list(dzs[r].T), lags, method, 0.1)
        return tau, p, n

    if breaks == 0:
        sets = [()]
    elif breaks == 1:
        sets = [(b,) for b in grid(first, last)]
    else:
        sets = pairs(first, last)
    return min((fit(bs) + (bs,) for bs in sets), key=lambda r: r[0])


def show_breaks(name, r):
    show(name, r[0], r[1], r[2], *r[3])


show_breaks("ls_b1_break_4aic", lee_strazicich(lgdp, 105, NOBS, 1, False, 4, "aic"))
show_breaks("ls_b0", lee_strazicich(lgdp, *FULL, 0, False, 0, "fixed"))
show_breaks("ls_b2_crash_2", lee_strazicich(lgdp, 165, NOBS, 2, True, 2, "fixed"))
show_breaks("ls_b2_break_3gtos", lee_strazicich(lgdp, 165, NOBS, 2, False, 3, "gtos"))


# Lumsdaine-Papell: the ADF regression with a constant, a trend and the shifts of both breaks.
def lumsdaine_papell(y, first, last, kind, lags, method):
    def det(b1, b2):
        def columns(r):
            cols = [np.ones(len(r)), r.astype(float)]
            for b in (b1, b2):
                if kind != "trend":
                    cols.append((r > b).astype(float))
                if kind != "intercept":
                    cols.append(np.where(r > b, r - b, 0.0))
            return cols
        return columns

    return min((adf(y, first, last, det(b1, b2), lags, method) + ((b1, b2),)
                for b1, b2 in pairs(first, last)), key=lambda r: r[0])


show_breaks("lp_intercept_3aic", lumsdaine_papell(lgdp, 165, NOBS, "intercept", 3, "aic"))
show_breaks("lp_trend_2", lumsdaine_papell(lgdp, 165, NOBS, "trend", 2, "fixed"))
show_breaks("lp_both_1", lumsdaine_papell(lgdp, 165, NOBS, "both", 1, "fixed"))


def bartlett(w, lags):
    """Omega (two-sided) and Delta (one-sided, sum over s >= 0 of E w[t-s] w[t]')."""
    n = len(w)
    omega = w.T @ w / n
    delta = omega.copy()
    for s in range(1, lags + 1):
        g = w[s:].T @ w[:-s] / n  # sum of w[t] w[t-s]'
        k = 1 - s / (lags + 1)
        omega += k * (g + g.T)
        delta += k * g.T
    return omega, delta


# Phillips-Hansen fully modified least squares over entries 2 to the last: v the differences
# of the regressors, less their mean when the regression has a trend.
def fmols(y, xs, det, lags):
    t = np.arange(2, NOBS + 1)
    cols = ([np.ones(len(t))] if det >= 1 else []) + ([t.astype(float)] if det == 2 else [])
    ndet = len(cols)
    x = np.column_stack(cols + [v[t] for v in xs])
    _, u, _, _ = ols(y[t], x)
    v = np.column_stack([xv[t] - xv[t - 1] for xv in xs])
    if det == 2:
        v = v - v.mean(axis=0)
    omega, delta = bartlett(np.column_stack([u, v]), lags)
    c = np.linalg.solve(omega[1:, 1:], omega[1:, 0])
    yplus = y[t] - v @ c
    dplus = delta[1:, 0] - delta[1:, 1:] @ c
    corr = np.concatenate((np.zeros(ndet), len(t) * dplus))
    xx = np.linalg.inv(x.T @ x)
    b = xx @ (x.T @ yplus - corr)
    o112 = omega[0, 0] - omega[0, 1:] @ c
    return b, np.sqrt(o112 * np.diag(xx))


for name, xs, det, lags in (("fm_c4", [ly], 1, 4), ("fm_t3", [ly, li], 2, 3), ("fm_n0", [ly], 0, 0)):
    b, se = fmols(lc, xs, det, lags)
    show(name, *b, *se)


# Stock-Watson dynamic least squares: y on the deterministic terms, the levels and the leads
# and lags of their differences over the entries all of them reach; the long-run coefficients'
# covariance is the least-squares (X'X)^-1 block times the Bartlett long-run variance of the
# residuals with trunc(4 (n/100)^(2/9)) lags.
def dols(y, xs, trend, leads):
    t = np.arange(1 + leads + 1, NOBS - leads + 1)
    cols = [np.ones(len(t))] + ([t.astype(float)] if trend else []) + [v[t] for v in xs]
    m = len(cols)
    for v in xs:
        for j in range(-leads, leads + 1):
            cols.append(v[t - j] - v[t - j - 1])
    x = np.column_stack(cols)
    b, e, _, xx = ols(y[t], x)
    n = len(t)
    window = int(4 * (n / 100) ** (2 / 9))
    omega, _ = bartlett(e[:, None], window)
    return b[:m], np.sqrt(omega[0, 0] * np.diag(xx)[:m])


b, se = dols(lc, [ly], False, 2)
show("dols_c2", *b, *se)
# rank 2: lc and li each on ly
b1, se1 = dols(lc, [ly], True, 1)
b2, se2 = dols(li, [ly], True, 1)
show("dols_t1_rank2", *b1, *b2, *se1, *se2)
