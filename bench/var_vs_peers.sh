#!/bin/sh
# A VAR(4) with a constant in 6 variables on 100,000 simulated observations, fitted by
# least squares and forecast 100 steps with standard errors, side by side in one run:
# SYSTEM .. ZEZOROTE and FORECAST(STDERRS) (zotapro, Release), statsmodels' VAR
# (fit, forecast, mse) and gretl's var with fcast when gretlcli is installed. Prints the
# seconds of each and the log likelihood each reached. Not part of the tests.
set -e
cd "$(dirname "$0")/.."
root=$(pwd)
cmake -S . -B build-bench-var -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOTA_TESTS=OFF -DZOTA_BENCH=OFF >/dev/null
cmake --build build-bench-var --target zotapro -j3 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
/usr/bin/python3 - <<'PY'
import numpy as np
rng = np.random.default_rng(20261218)
n, k = 100000, 6
a = [0.3 * np.eye(k) + 0.02, 0.15 * np.eye(k), -0.05 * np.eye(k), 0.05 * np.eye(k)]
y = np.zeros((n + 100, k))
e = rng.standard_normal((n + 100, k))
for t in range(4, n + 100):
    y[t] = 0.1 + sum(a[l] @ y[t - l - 1] for l in range(4)) + e[t]
np.savetxt("var.csv", y[100:], delimiter=",", header=",".join("Y%d" % (i + 1) for i in range(k)), comments="")
PY
echo "machine load: $(cut -d' ' -f1-3 /proc/loadavg)"
read_data='ALLOCATE 100100
OPEN DATA var.csv
DATA(FORMAT=CSV,ORG=COLUMNS) 1 100000 Y1 Y2 Y3 Y4 Y5 Y6
'
seconds() { /usr/bin/time -f "%e" "$@" 2>&1 >/dev/null | tail -1; }
printf '%s' "$read_data" > read.zpf
printf '%sSYSTEM(MODEL=VM)\nVARIABLES Y1 Y2 Y3 Y4 Y5 Y6\nLAGS 1 TO 4\nDETERM CONSTANT\nEND(SYSTEM)\nZEZOROTE(NOPRINT) 5 100000\nFORECAST(MODEL=VM,FROM=100001,STEPS=100,RESULTS=F,STDERRS=S)\nDISPLAY %%LOGL\n' "$read_data" > var.zpf
zota="$root/build-bench-var/bin/zotapro"
base=$(seconds "$zota" RUN read.zpf)
t=$(seconds "$zota" RUN var.zpf)
printf 'zotapro ZEZOROTE + FORECAST(STDERRS) %7.2f s (less %s s reading)  logL %s\n' "$(echo "$t - $base" | bc)" "$base" "$(tail -1 var.lst)"
/usr/bin/python3 - <<'PY'
import time, numpy as np
from statsmodels.tsa.api import VAR
y = np.loadtxt("var.csv", delimiter=",", skiprows=1)
s = time.perf_counter()
r = VAR(y).fit(4, trend="c")
f = r.forecast(y[-4:], 100)
m = r.mse(100)
print("statsmodels VAR fit + forecast + mse %7.2f s  logL %.6f" % (time.perf_counter() - s, r.llf))
PY
if command -v gretlcli >/dev/null; then
  cat > g.inp <<'G'
open var.csv --quiet
dataset addobs 100
smpl 1 100000
set stopwatch
var 4 Y1 Y2 Y3 Y4 Y5 Y6 --quiet
smpl full
fcast 100001 100100 --quiet
printf "gretl var + fcast %7.2f s  logL %.6f\n", $stopwatch, $lnl
G
  gretlcli -b g.inp 2>/dev/null | grep "^gretl var" || true
fi
