#!/bin/sh
# GARCH(1,1) with a constant mean on 10^5 simulated returns, run by "zotapro RUN" (with and
# without analytic derivatives) beside gretl's garch and R's tseries::garch (and fGarch's
# garchFit when installed), in one run. Times are of the fit alone (the data read excluded),
# median of 3. Builds zotapro in Release first. Needs gretl and r-base-core with
# r-cran-tseries (Debian); not part of the tests.
set -e
cd "$(dirname "$0")/.."
. bench/support/zotapro_timing.sh
zota_build zotapro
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
# The fit's time is the program's wall time less that of the same program without it.
printf 'OPEN DATA sim.csv\nDATA(FORMAT=CSV,ORG=COL)\n' > base.zpf
{ cat base.zpf; printf 'GARCH(NOPRINT) / Y\nDISPLAY "FIT" %%BETA\n'; } > fit.zpf
{ cat base.zpf; printf 'GARCH(NOPRINT,ANA) / Y\nDISPLAY "ANA" %%BETA\n'; } > ana.zpf
wall() { s=$(date +%s.%N); "$zotapro" RUN "$1" >/dev/null; e=$(date +%s.%N); echo "$s $e" | awk '{print 1000*($2-$1)}'; }
cat > fit.inp <<'INP'
open sim.csv --quiet
set stopwatch
garch 1 1 ; y --quiet
printf "FIT %.1f %.8g %.8g %.8g %.8g\n", 1000 * $stopwatch, $coeff[1], $coeff[2], $coeff[3], $coeff[4]
INP
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
base=$(for k in 1 2 3; do wall base.zpf; done | median)
echo "zotapro GARCH, numerical derivatives (ms, median of 3, reading excluded):"
for k in 1 2 3; do wall fit.zpf; done | median | awk -v b="$base" '{print $1 - b}'
grep '^FIT' fit.lst
echo "zotapro GARCH, ANA (ms, median of 3, reading excluded):"
for k in 1 2 3; do wall ana.zpf; done | median | awk -v b="$base" '{print $1 - b}'
grep '^ANA' ana.lst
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
