#!/usr/bin/env python3
"""Reference values of the X11 program tests: the classical X-11 steps written out in plain
Python (no libraries), for the test series of test_x11_instruction.cpp, multiplicative and
additive, without regression. Prints D10, D11 and D12 at a few entries.
Run: python3 x11_reference.py"""
import math

N = 12


def series(count):
    y = []
    for t in range(1, count + 1):
        trend = 100 + 0.3 * t + 5 * math.sin(t / 7)
        seas = 1 + 0.1 * math.sin(2 * math.pi * t / 12) + 0.05 * math.cos(2 * math.pi * t / 4)
        irr = 1 + 0.02 * math.sin(t * t * 0.37)
        y.append(trend * seas * irr)
    return y


def centred(x):
    n, h, m = N, N // 2, len(x)
    out = [0.0] * m
    for t in range(h, m - h):
        out[t] = (x[t - h] + x[t + h] + 2 * sum(x[t - h + 1:t + h])) / (2 * n)
    for t in range(h):
        out[t] = out[h]
    for t in range(m - h, m):
        out[t] = out[m - h - 1]
    return out


def apply_table(v, rows, length):
    """rows: end rows (from the end inwards) then the central row."""
    m, e = len(v), len(rows) - 1
    out = [0.0] * m
    for k in range(e):
        out[k] = sum(rows[k][j] * v[j] for j in range(min(len(rows[k]), m)))
        out[m - 1 - k] = sum(rows[k][j] * v[m - 1 - j] for j in range(min(len(rows[k]), m)))
    c = rows[e]
    for i in range(0, m - length + 1):
        out[length // 2 + i] = sum(c[j] * v[i + j] for j in range(length))
    return out


W3X3 = [[11 / 27, 11 / 27, 5 / 27], [7 / 27, 10 / 27, 7 / 27, 3 / 27],
        [1 / 9, 2 / 9, 3 / 9, 2 / 9, 1 / 9]]
W3X5 = [[17 / 60, 17 / 60, 17 / 60, 9 / 60], [15 / 60, 15 / 60, 15 / 60, 11 / 60, 4 / 60],
        [9 / 60, 13 / 60, 13 / 60, 13 / 60, 8 / 60, 4 / 60],
        [1 / 15, 2 / 15, 3 / 15, 3 / 15, 3 / 15, 2 / 15, 1 / 15]]


def seasonal_factors(si, stage, mult):
    m = len(si)
    out = [0.0] * m
    for k in range(N):
        v = si[k::N]
        if m < 5 * N:
            s = [sum(v) / len(v)] * len(v)
        elif stage == 1:
            s = apply_table(v, W3X3, 5)
        else:
            s = apply_table(v, W3X5, 7)
        out[k::N] = s
    c = centred(out)
    return [out[t] / c[t] if mult else out[t] - c[t] for t in range(m)]


def locate_extremes(irr, mult, p0=0, lower=1.5, upper=2.5):
    """p0: month (0-11) of the first value; windows follow calendar years."""
    m = len(irr)
    c = 1.0 if mult else 0.0
    w = [1.0] * m
    y0 = -p0
    last = m - 1
    p_last = (last + p0) % N + 1
    cs = last - (p_last - 1) - 4 * N
    if cs < y0:
        return w
    windows = []
    for e in range(y0, cs + 1, N):
        if y0 == cs:
            windows.append((0, last, 0, last))
        elif e == y0:
            windows.append((0, 5 * N - 1 if p0 == 0 else y0 + 6 * N - 1, 0, y0 + 3 * N - 1))
        elif e < cs:
            windows.append((e, e + 5 * N - 1, e + 2 * N, e + 3 * N - 1))
        else:
            windows.append((last - 5 * N - (p_last % N) + 1, last, cs + 2 * N, last))
    windows = [(max(a, 0), min(b, last), max(c_, 0), min(d, last)) for a, b, c_, d in windows]
    for sf, sl, af, al in windows:
        sig = math.sqrt(sum((irr[t] - c) ** 2 for t in range(sf, sl + 1)) / (sl - sf + 1))
        for t in range(af, al + 1):
            if abs(irr[t] - c) / sig > upper:
                w[t] = 0.0
    for sf, sl, af, al in windows:
        kept = [t for t in range(sf, sl + 1) if w[t] != 0]
        sig = math.sqrt(sum((irr[t] - c) ** 2 for t in kept) / len(kept))
        for t in range(af, al + 1):
            z = abs(irr[t] - c) / sig
            if lower <= z <= upper:
                w[t] = (upper - z) / (upper - lower)
            elif z > upper and w[t] > 0:
                w[t] = -1.0
    return [max(v, 0.0) for v in w]


def replace(si, w):
    si = list(si)
    m = len(si)
    for k in range(N):
        idx = list(range(k, m, N))
        mean = sum(si[i] for i in idx) / len(idx)
        orig = list(si)
        for pos, t in enumerate(idx):
            if w[t] == 1:
                continue
            before = [orig[u] for u in reversed(idx[:pos]) if w[u] == 1][:4]
            after = [orig[u] for u in idx[pos + 1:] if w[u] == 1]
            # two on each side where possible, else more from the side that has them
            nb = min(len(before), max(2, 4 - len(after)))
            na = 4 - nb
            if len(before) + len(after) >= 4 and na <= len(after):
                si[t] = (w[t] * orig[t] + sum(before[:nb]) + sum(after[:na])) / (w[t] + 4)
            else:
                si[t] = mean
    return si


def henderson(length):
    c = length // 2
    h = (length + 3) // 2
    def w(j):
        return (315 * ((h - 1) ** 2 - j * j) * (h * h - j * j) * ((h + 1) ** 2 - j * j)
                * (3 * h * h - 16 - 11 * j * j)
                / (8 * h * (h * h - 1) * (4 * h * h - 1) * (4 * h * h - 9) * (4 * h * h - 25)))
    return [w(j) for j in range(-c, c + 1)]


def henderson_rows(length, x):
    c = length // 2
    w = henderson(length)
    if length == 7:
        five, c5, rows = henderson(5), 2, []
        rows = musgrave(five, 2, 2, 0.001)
        rows.append(five[::-1])
        rows.append(w)
        return rows
    rows = musgrave(w, c, c, x)
    rows.append(w)
    return rows


def musgrave(w, c, count, x):
    d = 4 / (math.pi * x * x)
    rows = []
    for l in range(count):
        m = c + l + 1
        centre = (l - c) / 2
        miss = [j for j in range(l + 1, c + 1)]
        tsum = sum(w[j + c] for j in miss)
        s = sum((j - centre) * w[j + c] for j in miss)
        f = 1 + d * m * (m * m - 1) / 12
        row = [0.0] * (c + l + 1)
        for j in range(-c, l + 1):
            row[l - j] = w[j + c] + tsum / m + (j - centre) * (d / f) * s
        rows.append(row)
    return rows


def variable_trend(adj, pas, mult):
    m, h = len(adj), N // 2
    w13 = henderson(N + 1)
    tr = [0.0] * m
    for t in range(h, m - h):
        tr[t] = sum(w13[j + h] * adj[t + j] for j in range(-h, h + 1))
    lo, hi = h, m - 1 - h
    work = {t: adj[t] / tr[t] if mult else adj[t] - tr[t] for t in range(lo, hi + 1)}
    if mult:
        dc = sum(abs(tr[t + 1] - tr[t]) / tr[t] for t in range(lo, hi))
        di = sum(abs(work[t + 1] - work[t]) / work[t] for t in range(lo, hi))
    else:
        dc = sum(abs(tr[t + 1] - tr[t]) for t in range(lo, hi))
        di = sum(abs(work[t + 1] - work[t]) for t in range(lo, hi))
    a = 12 * (di / dc) / N
    if N == 4:
        length, x = (7, 4.5) if a >= 3.5 and pas != 1 else (5, 0.001)
    elif a < 1:
        length, x = 9, 1.0
    elif a < 3.5 or pas == 1:
        length, x = 13, 3.5
    else:
        length, x = 23, 4.5
    return apply_table(adj, henderson_rows(length, x), length)


def x11(y, mult):
    n, h, m = N, N // 2, len(y)
    div = (lambda a, b: a / b) if mult else (lambda a, b: a - b)
    work = list(y)
    first_si = None
    for pas in (1, 2, 3):
        tc = centred(work)
        si = [div(work[t], tc[t]) for t in range(m)]
        inner = si[h:m - h]
        if first_si is None:
            first_si = list(inner)
        if pas == 1:
            f = seasonal_factors(inner, 1, mult)
            irr = [div(inner[t], f[t]) for t in range(len(inner))]
            inner = replace(inner, locate_extremes(irr, mult, h))
        sf = seasonal_factors(inner, 1, mult)
        seas = [0.0] * m
        seas[h:m - h] = sf
        for t in range(h - 1, -1, -1):
            seas[t] = seas[t + n]
        for t in range(m - h, m):
            seas[t] = seas[t - n]
        adj = [div(work[t], seas[t]) for t in range(m)]
        tc = variable_trend(adj, pas, mult)
        if pas == 3:
            break
        si = [div(work[t], tc[t]) for t in range(m)]
        if pas == 1:
            f = seasonal_factors(si, 2, mult)
            irr = [div(si[t], f[t]) for t in range(m)]
            si = replace(si, locate_extremes(irr, mult))
        seas = seasonal_factors(si, 2, mult)
        adj = [div(y[t], seas[t]) for t in range(m)]
        irr = [div(adj[t], tc[t]) for t in range(m)]
        w = locate_extremes(irr, mult)
        work = list(y)
        for t in range(m):
            if mult:
                work[t] = w[t] * work[t] + (1 - w[t]) * work[t] / irr[t]
            else:
                work[t] = w[t] * work[t] + (1 - w[t]) * (work[t] - irr[t])
    final_si = [div(y[t], tc[t]) for t in range(m)]
    si = [div(work[t], tc[t]) for t in range(m)]
    seas = seasonal_factors(si, 2, mult)
    adj = [div(work[t], seas[t]) for t in range(m)]
    tc = variable_trend(adj, 3, mult)
    adj = [div(y[t], seas[t]) for t in range(m)]
    tests = {"stableB": oneway_f(first_si), "stableD": oneway_f(final_si),
             "kw": kruskal_wallis(final_si), "moving": moving_f(final_si, 1.0 if mult else 0.0),
             "residual": oneway_f([adj[t] - adj[t - 3] for t in range(3, m)])}
    return seas, adj, tc, tests


def oneway_f(v):
    """One-way analysis of variance by month; v[0] is the first month of its group."""
    groups = [v[k::N] for k in range(N)]
    grand = sum(v) / len(v)
    ssb = sum(len(g) * (sum(g) / len(g) - grand) ** 2 for g in groups)
    ssw = sum(sum((x - sum(g) / len(g)) ** 2 for x in g) for g in groups)
    return (ssb / (N - 1)) / (ssw / (len(v) - N))


def kruskal_wallis(v):
    order = sorted(range(len(v)), key=lambda i: v[i])
    rank = [0.0] * len(v)
    for r, i in enumerate(order):
        rank[i] = r + 1.0
    n = len(v)
    h = 0.0
    for k in range(N):
        g = rank[k::N]
        h += len(g) * (sum(g) / len(g) - (n + 1) / 2) ** 2
    return 12 / (n * (n + 1)) * h


def moving_f(v, c):
    """Two-way analysis of variance of |SI - c|, years by months, complete years."""
    a = [abs(x - c) for x in v]
    k = len(a) // N
    grand = sum(a) / len(a)
    years = [sum(a[y * N:(y + 1) * N]) / N for y in range(k)]
    ss_years = N * sum((m - grand) ** 2 for m in years)
    months = [sum(a[p::N]) / k for p in range(N)]
    ss_months = k * sum((m - grand) ** 2 for m in months)
    ss_total = sum((x - grand) ** 2 for x in a)
    ss_error = ss_total - ss_years - ss_months
    return (ss_years / (k - 1)) / (ss_error / ((k - 1) * (N - 1)))


if __name__ == "__main__":
    y = series(120)
    runs = [("mult", True), ("add", False)]
    for name, mult in runs:
        seas, adj, tc, tests = x11(y, mult)
        for t in (1, 7, 60, 114, 120):
            print(f"{name} {t} D10 {seas[t - 1]:.15g} D11 {adj[t - 1]:.15g} D12 {tc[t - 1]:.15g}")
        print(name, " ".join(f"{k} {v:.10g}" for k, v in tests.items()))
    # An additive outlier: February 1995 raised by 60 per cent.
    z = list(y)
    z[61] *= 1.6
    seas, adj, tc, tests = x11(z, True)
    for t in (50, 62, 63, 74):
        print(f"spike {t} D10 {seas[t - 1]:.15g} D11 {adj[t - 1]:.15g} D12 {tc[t - 1]:.15g}")
    # Quarterly: ten years of quarters of the same kind of series.
    N = 4
    q = [(100 + 0.9 * t + 5 * math.sin(t / 3)) * (1 + 0.1 * math.sin(2 * math.pi * t / 4))
         * (1 + 0.02 * math.sin(t * t * 0.37)) for t in range(1, 41)]
    seas, adj, tc, tests = x11(q, True)
    for t in (1, 3, 20, 38, 40):
        print(f"quarterly {t} D10 {seas[t - 1]:.15g} D11 {adj[t - 1]:.15g} D12 {tc[t - 1]:.15g}")
