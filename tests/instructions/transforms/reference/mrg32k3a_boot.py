#!/usr/bin/env python3
"""Reference draws for the BOOT tests: L'Ecuyer's MRG32k3a as published (Operations Research
47, 1999), in exact integer arithmetic, started from the state SEED 1 sets, and the entries
BOOT B 1 10 1 100 draws from it (lo + floor(u * (hi - lo + 1)))."""
M1, M2 = 4294967087, 4294944443
NORM = 2.328306549295728e-10
state = [810728, 4050295272, 763681775, 1370589, 1588537044, 3801997812]


def uniform():
    s10, s11, s12, s20, s21, s22 = state
    p1 = (1403580 * s11 - 810728 * s10) % M1
    p2 = (527612 * s22 - 1370589 * s20) % M2
    state[:] = [s11, s12, p1, s21, s22, p2]
    return (p1 - p2) * NORM if p1 > p2 else (p1 - p2 + M1) * NORM


print("BOOT B 1 10 1 100:", [1 + int(uniform() * 100) for _ in range(10)])
