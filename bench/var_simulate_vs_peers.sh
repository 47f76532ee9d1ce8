#!/bin/sh
# A six-variable VAR(4) with a constant, fitted equation by equation on 600 generated
# observations, side by side: 1,000 simulated paths of 200 steps, and the orthogonalised
# impulse responses and variance decomposition at 48 steps (1,000 times each), for zotapro
# (Release), statsmodels (simulate_var, irf, fevd) and gretl (varsimul, the irf function
# for each of the 36 response pairs, the $fevd accessor). Times are wall-clock medians of
# three runs in milliseconds, the fitting and start-up subtracted.
# Needs python3-statsmodels and gretl (Debian); not part of the tests.
set -e
cd "$(dirname "$0")/.."
. bench/support/zotapro_timing.sh
zota_build zotapro
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 - "$work/var6.csv" <<'PY'
import random, sys
random.seed(2024)
n, k, p, T = 6, 6, 4, 600
A = [[[0.0] * k for _ in range(k)] for _ in range(p)]
for i in range(k):
    A[0][i][i] = 0.4
    A[1][i][(i + 1) % k] = 0.15
    A[3][i][i] = 0.1
y = [[0.0] * k for _ in range(p)]
for t in range(T + 50):
    row = [0.2 + random.gauss(0, 1) for _ in range(k)]
    for l in range(p):
        for i in range(k):
            row[i] += sum(A[l][i][j] * y[-1 - l][j] for j in range(k))
    y.append(row)
with open(sys.argv[1], "w") as f:
    f.write(",".join('"Y%d"' % (i + 1) for i in range(k)) + "\n")
    for row in y[-T:]:
        f.write(",".join("%.17g" % v for v in row) + "\n")
PY
regressors="CONSTANT Y1{1 to 4} Y2{1 to 4} Y3{1 to 4} Y4{1 to 4} Y5{1 to 4} Y6{1 to 4}"
{
  echo "OPEN DATA $work/var6.csv"
  echo "DATA(FORMAT=CDF,ORG=COLUMNS) 1 600 Y1 Y2 Y3 Y4 Y5 Y6"
  for i in 1 2 3 4 5 6; do
    echo "LINREG(DEF=E$i,NOPRINT) Y$i 5 600 R$i"
    echo "# $regressors"
  done
  echo "VCV(NOPRINT,MAT=S) 5 600"
  echo "# R1 R2 R3 R4 R5 R6"
  echo "GROUP(CV=S) VM E1 E2 E3 E4 E5 E6"
  echo "SEED 1"
} > "$work/setup.prg"
{ cat "$work/setup.prg"; echo "DO I=1,1000"; echo "SIMULATE(MODEL=VM,FROM=601,STEPS=200)"; echo "END DO"; } > "$work/sim.prg"
{ cat "$work/setup.prg"; echo "DO I=1,1000"; echo "IMPULSE(MODEL=VM,STEPS=48,NOPRINT,FLA=FL)"; echo "END DO"; } > "$work/irf.prg"
{ cat "$work/setup.prg"; echo "DO I=1,1000"; echo "ERRORS(MODEL=VM,STEPS=48,NOPRINT,SAV=SV)"; echo "END DO"; } > "$work/fevd.prg"
ms() {  # median of three runs of a program, in ms
  for r in 1 2 3; do
    s=$(date +%s%N); ./build-rel/bin/zotapro RUN "$1" >/dev/null; e=$(date +%s%N)
    echo $(( (e - s) / 1000000 ))
  done | sort -n | sed -n 2p
}
echo "machine load: $(cut -d' ' -f1-3 /proc/loadavg)"
base=$(ms "$work/setup.prg")
echo "zotapro (ms):"
echo "  simulate 1000 x 200   $(( $(ms "$work/sim.prg") - base ))"
echo "  irf 48 steps x 1000   $(( $(ms "$work/irf.prg") - base ))"
echo "  fevd 48 steps x 1000  $(( $(ms "$work/fevd.prg") - base ))"
echo "statsmodels (ms):"
/usr/bin/python3 - "$work/var6.csv" <<'PY' 2>/dev/null
import sys, time
import numpy as np
from statsmodels.tsa.api import VAR
y = np.loadtxt(sys.argv[1], delimiter=",", skiprows=1)
res = VAR(y).fit(4, trend="c")
def ms(f, reps):
    t = []
    for _ in range(3):
        s = time.perf_counter()
        for _ in range(reps): f()
        t.append(1000 * (time.perf_counter() - s))
    return sorted(t)[1]
print("  simulate 1000 x 200   %.0f" % ms(lambda: res.simulate_var(steps=200), 1000))
# 100 repetitions, times 10: a thousand would take most of an hour.
print("  irf 48 steps x 1000   %.0f" % (10 * ms(lambda: res.irf(48).orth_irfs, 100)))
print("  fevd 48 steps x 1000  %.0f" % (10 * ms(lambda: res.fevd(48).decomp, 100)))
PY
echo "gretl (ms):"
cat > "$work/bench.inp" <<GRETL
open $work/var6.csv --quiet
var 4 Y1 Y2 Y3 Y4 Y5 Y6 --silent
matrix B = \$coeff
matrix E = \$uhat
# varsimul reads A as the lag blocks side by side; the order of the columns does not
# change the work, so the coefficients are taken as they come.
matrix A = B[2:25,]'
matrix C = cholesky(\$sigma)'
matrix Y0 = {Y1, Y2, Y3, Y4, Y5, Y6}[597:600,]
set stopwatch
# Each path draws its own shocks, as SIMULATE and simulate_var do.
loop 1000 --quiet
  matrix U = mnormal(200, 6) * C + ones(200, 1) * B[1,]
  matrix S = varsimul(A, U, Y0)
endloop
printf "  simulate 1000 x 200   %.0f\n", 1000 * \$stopwatch
set stopwatch
set horizon 48
loop 1000 --quiet
  loop j = 1..6 --quiet
    loop i = 1..6 --quiet
      matrix R = irf(i, j, 0.0)
    endloop
  endloop
endloop
printf "  irf 48 steps x 1000   %.0f (36 response pairs each)\n", 1000 * \$stopwatch
set stopwatch
loop 1000 --quiet
  matrix F = \$fevd
endloop
printf "  fevd 48 steps x 1000  %.0f\n", 1000 * \$stopwatch
GRETL
gretlcli -b "$work/bench.inp" 2>/dev/null | grep "^  "
