#!/bin/sh
# GARCH(1,1) with a constant mean on 10^5 simulated returns, run by "zotapro RUN" (with and
# without analytic derivatives) beside gretl's garch and R's tseries::garch (and fGarch's
# garchFit when installed), in one run. Times are of the fit alone (the data read excluded),
# median of 3. Builds zotapro in Release first. Needs gretl and r-base-core with
# r-cran-tseries (Debian); not part of the tests.
set -e
cd "$(dirname "$0")/.."
cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOTA_TESTS=OFF -DZOTA_BENCH=OFF >/dev/null
cmake --build build-rel --target zotapro -j3 >/dev/null
zotapro="$(pwd)/build-rel/bin/zotapro"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
python3 - sim.csv <<'PY'
import math, random, sys
random.seed(12345)
h, u = 1.0, 0.0
with open(sys.argv[1], "w") as f:
    f.write('"y"\n')
    for _ in range(100000):
        h = 0.05 + 0.1 * u * u + 0.85 * h
        u = math.sqrt(h) * random.gauss(0, 1)
        f.write("%.10g\n" % (0.1 + u))
PY
cat > fit.zpf <<'ZPF'
OPEN DATA sim.csv
DATA(FORMAT=CSV,ORG=COL)
COMPUTE START=%CPUTIME()
GARCH(NOPRINT) / Y
DISPLAY "FIT" 1000*(%CPUTIME()-START) %BETA
COMPUTE START=%CPUTIME()
GARCH(NOPRINT,ANA) / Y
DISPLAY "ANA" 1000*(%CPUTIME()-START) %BETA
ZPF
cat > fit.inp <<'INP'
open sim.csv --quiet
set stopwatch
garch 1 1 ; y --quiet
printf "FIT %.1f %.8g %.8g %.8g %.8g\n", 1000 * $stopwatch, $coeff[1], $coeff[2], $coeff[3], $coeff[4]
INP
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
echo "zotapro GARCH, numerical derivatives (ms, median of 3):"
for k in 1 2 3; do "$zotapro" RUN fit.zpf >/dev/null; grep '^FIT' fit.lst | awk '{print $2}'; done | median
echo "zotapro GARCH, ANA (ms, median of 3):"
for k in 1 2 3; do "$zotapro" RUN fit.zpf >/dev/null; grep '^ANA' fit.lst | awk '{print $2}'; done | median
grep '^FIT\|^ANA' fit.lst
if command -v gretlcli >/dev/null 2>&1; then
  echo "gretl garch (ms, median of 3):"
  for k in 1 2 3; do gretlcli -b fit.inp 2>/dev/null | grep '^FIT' | awk '{print $2}'; done | median
fi
if command -v Rscript >/dev/null 2>&1; then
  echo "R tseries::garch, zero mean on demeaned data (ms, median of 3):"
  Rscript -e 'y <- read.csv("sim.csv")$y; y <- y - mean(y);
    t <- replicate(3, system.time(tseries::garch(y, order = c(1, 1), trace = FALSE))[["elapsed"]]);
    cat(1000 * median(t), "\n")' || true
  echo "R fGarch::garchFit (ms, median of 3):"
  Rscript -e 'if (requireNamespace("fGarch", quietly = TRUE)) { y <- read.csv("sim.csv")$y;
    t <- replicate(3, system.time(fGarch::garchFit(~garch(1, 1), data = y, trace = FALSE))[["elapsed"]]);
    cat(1000 * median(t), "\n") } else cat("not installed\n")' || true
fi
