#!/bin/sh
# DLM's maximum-likelihood estimation side by side with the peers on one simulated local
# linear trend of 10^4 entries (three variances: measurement 100, level 10, slope 0.1):
# our DLM (Release zotapro, exact diffuse start, BFGS from the true values times 2), statsmodels'
# UnobservedComponents("lltrend", use_exact_diffuse=True).fit() and R's
# StructTS(type = "trend"). Each is timed as the median of 3 wall-clock runs of the fit
# alone (our run less a run that only reads the data). Needs python3-statsmodels and
# r-base-core (Debian); not part of the tests.
set -e
cd "$(dirname "$0")/.."
. bench/support/zotapro_timing.sh
zota_build zotapro
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 - "$work/trend.csv" <<'PY'
import random, sys, math
random.seed(2024)
level, slope = 0.0, 0.0
with open(sys.argv[1], "w") as f:
    f.write('"Y"\n')
    for _ in range(10000):
        slope += random.gauss(0, math.sqrt(0.1))
        level += slope + random.gauss(0, math.sqrt(10.0))
        f.write("%r\n" % (level + random.gauss(0, math.sqrt(100.0))))
PY
cat > "$work/read.zpf" <<ZPF
ALLOCATE 10000
OPEN DATA $work/trend.csv
DATA(FORMAT=CSV,ORG=COL) 1 10000
ZPF
cat "$work/read.zpf" > "$work/fit.zpf"
cat >> "$work/fit.zpf" <<'ZPF'
NONLIN SV S1 S2
COMPUTE SV=200.0, S1=20.0, S2=0.2
DLM(A=||1.0,1.0|0.0,1.0||,C=||1.0|0.0||,SV=SV,SW=||S1,0.0|0.0,S2||,Y=Y,EXACT,METHOD=BFGS,NOPRINT) 1 10000
DISPLAY "zota" %LOGL SV S1 S2 %ITERS %CONVERGED
ZPF
median_ms() {
  for i in 1 2 3; do
    s=$(date +%s%N); "$@" >/dev/null 2>&1; e=$(date +%s%N); echo $(( (e - s) / 1000000 ))
  done | sort -n | sed -n 2p
}
echo "machine load: $(cut -d' ' -f1-3 /proc/loadavg)"
zota="$(pwd)/build-rel/bin/zotapro"
cd "$work"
read_ms=$(median_ms "$zota" RUN read.zpf)
fit_ms=$(median_ms "$zota" RUN fit.zpf)
grep '^zota' fit.lst | sed 's/^/  /'
echo "  DLM BFGS fit: $((fit_ms - read_ms)) ms (run $fit_ms ms, reading alone $read_ms ms)"
/usr/bin/python3 - trend.csv <<'PY' 2>/dev/null
import sys, time, warnings
import numpy as np
import statsmodels.api as sm
warnings.simplefilter("ignore")
y = np.loadtxt(sys.argv[1], skiprows=1)
t = []
for _ in range(3):
    s = time.perf_counter()
    r = sm.tsa.UnobservedComponents(y, "lltrend", use_exact_diffuse=True).fit(disp=False)
    t.append(1000 * (time.perf_counter() - s))
print("  statsmodels", r.llf + 0.5 * np.log(2 * np.pi), *r.params)
print("  statsmodels fit: %.0f ms" % sorted(t)[1])
PY
Rscript -e '
y <- read.csv("trend.csv")$Y
t <- sapply(1:3, function(i) system.time(f <- StructTS(y, type = "trend"))[["elapsed"]])
f <- StructTS(y, type = "trend")
cat("  R StructTS", f$loglik, f$coef, "\n")
cat(sprintf("  R StructTS fit: %.0f ms\n", 1000 * sort(t)[2]))'
