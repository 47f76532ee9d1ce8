# A transcription of the simulated-annealing and differential-evolution searches over the
# shared generator (MRG32k3a seeded as SEED does), in plain Python floats, for the tests of
# test_global_searches.cpp: the same draws in the same order must give the same run bit for
# bit. Run: python3 tests/numerics/optimisers/global_searches_reference.py
import math

M1, M2, NORM = 4294967087.0, 4294944443.0, 2.328306549295728e-10


class Stream:
    def __init__(self, seed):
        s = float(seed)
        keep = lambda v, m: v - math.trunc(v / m) * m
        a0 = keep(s * 810728.0, M1); a1 = keep(a0 * 1403580.0, M1); a2 = keep(a1 * 810728.0, M1)
        b0 = keep(s * 1370589.0, M2); b1 = keep(b0 * 527612.0, M2); b2 = keep(b1 * 1370589.0, M2)
        self.a, self.b = [a0, a1, a2], [b0, b1, b2]

    def next(self):
        a0, a1, a2 = self.a
        b0, b1, b2 = self.b
        p1 = 1403580.0 * a1 - 810728.0 * a0
        p1 -= float(int(p1 / M1)) * M1
        if p1 < 0:
            p1 += M1
        p2 = 527612.0 * b2 - 1370589.0 * b0
        p2 -= float(int(p2 / M2)) * M2
        if p2 < 0:
            p2 += M2
        self.a, self.b = [a1, a2, p1], [b1, b2, p2]
        return (p1 - p2) * NORM if p1 > p2 else (p1 - p2 + M1) * NORM


def rosenbrock(x):
    r0 = 10 * (x[1] - x[0] * x[0])
    r1 = 1 - x[0]
    f = 0.0
    f += r0 * r0
    f += r1 * r1
    return f


def valid(v):
    return math.isfinite(v)


def divide(a, b):
    if b != 0:
        return a / b
    if a == 0 or math.isnan(a):
        return math.nan
    return math.copysign(math.inf, a) * math.copysign(1.0, b)


def annealing(rng, start, stages, sweeps):
    n = len(start)
    point = list(start)
    steps = [0.01 if v == 0 else 0.1 * abs(v) for v in start]
    best, best_steps = list(point), list(steps)
    st = {"value": rosenbrock(point), "calls": 1}
    st["best"] = st["value"]
    temperature = max(5.0, math.sqrt(n))
    cycles, adjust, cooling = max(25, int(n * 3.0)), 2.0, 0.85

    def test(x):
        nonlocal best, best_steps
        f = rosenbrock(x)
        st["calls"] += 1
        if not valid(f):
            return 0
        if f < st["value"] or not valid(st["value"]):
            res = 2
        else:
            res = 1 if rng.next() < math.exp((st["value"] - f) / temperature) else 0
        if res == 0:
            return 0
        if f < st["best"] or not valid(st["best"]):
            best, best_steps, st["best"] = list(x), list(steps), f
        st["value"] = f
        return res

    down = [0.0] * n
    for stage in range(stages):
        if stage > 0:
            for _ in range(sweeps):
                u = rng.next()
                saved = list(point)
                for j in range(n):
                    point[j] += u * down[j]
                if test(point) == 0:
                    point = saved
        for _ in range(cycles):
            accepts, down, other = [0.0] * n, [0.0] * n, [0.0] * n
            for _ in range(sweeps):
                for j in range(n):
                    z = (2 * rng.next() - 1) * steps[j]
                    saved = point[j]
                    point[j] += z
                    res = test(point)
                    if res != 0:
                        accepts[j] += 1
                        if res == 2:
                            down[j] += z
                        else:
                            other[j] += z
                    else:
                        point[j] = saved
                        other[j] += z
            for j in range(n):
                r = accepts[j] / sweeps
                if r > 0.6:
                    steps[j] *= 1 + adjust * (r - 0.6) / 0.4
                elif r < 0.4:
                    steps[j] /= 1 + adjust * (0.4 - r) / 0.4
                steps[j] = min(steps[j], 10000.0)
                down[j] = (down[j] - other[j]) / sweeps
        temperature *= cooling
        point = list(best)
        steps = [math.sqrt(steps[j] * best_steps[j]) for j in range(n)]
        st["value"] = st["best"]
    return best, st["best"], st["calls"]


def better(f, than):
    return valid(f) and (not valid(than) or f < than)


def evolution(rng, start, generations, cvcrit=1e-5):
    n = len(start)
    np_ = max(20, n * 6)
    F, CR = 0.7, 0.5
    pop, fit = [None] * np_, [None] * np_
    calls = 0
    d = 2.0
    best_value, best_point = None, None
    for m in range(np_):
        for _ in range(25):
            if m == 0:
                x = list(start)
            else:
                x = []
                for j in range(n):
                    lo = -d if start[j] == 0 else start[j] * (1 - d)
                    hi = d if start[j] == 0 else start[j] * (1 + d)
                    x.append(lo + rng.next() * (hi - lo))
            f = rosenbrock(x)
            calls += 1
            if valid(f):
                break
            d *= 0.75
        pop[m], fit[m] = x, f
        if m == 0 or better(f, best_value):
            best_value, best_point = f, list(x)
            d *= 2
    gen_best = list(best_point)

    def pick(count, excluded):
        r = int(rng.next() * count)
        for e in excluded:
            if r >= e:
                r += 1
        return r

    crit, g = 0.0, 0
    for g in range(1, generations + 1):
        nxt = [None] * np_
        for i in range(np_):
            a = pick(np_ - 1, [i])
            b = pick(np_ - 2, sorted([i, a]))
            c = pick(np_ - 3, sorted([i, a, b]))
            xi, xa, xb = pop[i], pop[a], pop[b]
            trial = list(xi)
            j = int(n * rng.next())
            mut = lambda k: trial[k] + F * (gen_best[k] - trial[k] + xa[k] - xb[k])
            trial[j] = mut(j)
            for k in range(1, n):
                jj = (j + k) % n
                if rng.next() < CR:
                    trial[jj] = mut(jj)
            f = rosenbrock(trial)
            calls += 1
            old = fit[i]
            if not valid(f):
                accept = False
            elif better(f, old):
                accept = True
            else:
                accept = math.exp(divide(old - f, 0.0)) > rng.next()
            if accept:
                fit[i] = f
                nxt[i] = list(trial)
                if better(f, best_value):
                    best_value, best_point = f, list(trial)
            else:
                nxt[i] = list(xi)
        gen_best = list(best_point)
        pop = nxt
        crit = 0.0
        for m in range(np_):
            for k in range(n):
                gap = abs(pop[m][k] - best_point[k])
                dd = gap / abs(best_point[k]) if abs(best_point[k]) >= 1 else gap
                if not (dd <= crit):
                    crit = dd
        if crit <= cvcrit:
            break
    return best_point, best_value, calls, g, crit


def show(name, point, value, calls, rng, extra=()):
    print(name, [v.hex() for v in point], value.hex(), calls, *[(v.hex() if isinstance(v, float)
          else v) for v in extra], "state", [v.hex() for v in rng.a + rng.b])


rng = Stream(1)
show("annealing", *annealing(rng, [-1.2, 1.0], 2, 5), rng)
rng = Stream(1)
p, v, c, g, crit = evolution(rng, [-1.2, 1.0], 5)
show("evolution", p, v, c, rng, (g, crit))
