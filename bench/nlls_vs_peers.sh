#!/bin/sh
# NLLS of y = b1 (1 - exp(-b2 x)) + b3 x on 10^6 simulated entries, run by "zotapro RUN"
# beside gretl's nls and R's nls (when Rscript is installed), from the same start. Times are
# of the fit alone (the data read excluded), median of 3. Builds zotapro in Release first.
# Needs gretl (Debian) and optionally r-base-core; not part of the tests.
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
with open(sys.argv[1], "w") as f:
    f.write('"x","y"\n')
    for _ in range(1000000):
        x = random.uniform(0, 10)
        f.write("%.10g,%.10g\n" % (x, 3 * (1 - math.exp(-0.7 * x)) + 0.2 * x + random.gauss(0, 0.1)))
PY
cat > fit.zpf <<'ZPF'
OPEN DATA sim.csv
DATA(FORMAT=CSV,ORG=COL)
NONLIN B1 B2 B3
FRML F Y = B1*(1-EXP(-B2*X))+B3*X
COMPUTE B1=1.0, B2=1.0, B3=0.0
COMPUTE START=%CPUTIME()
NLLS(FRML=F,NOPRINT) Y
DISPLAY "FIT" 1000*(%CPUTIME()-START) B1 B2 B3
ZPF
cat > fit.inp <<'INP'
open sim.csv --quiet
scalar b1 = 1
scalar b2 = 1
scalar b3 = 0
set stopwatch
nls y = b1*(1-exp(-b2*x)) + b3*x
  params b1 b2 b3
end nls --quiet
printf "FIT %.1f %.8g %.8g %.8g\n", 1000 * $stopwatch, $coeff[1], $coeff[2], $coeff[3]
INP
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
echo "zotapro NLLS (ms, median of 3):"
for k in 1 2 3; do "$zotapro" RUN fit.zpf >/dev/null; grep '^FIT' fit.lst | awk '{print $2}'; done | median
grep '^FIT' fit.lst
if command -v gretlcli >/dev/null 2>&1; then
  echo "gretl nls (ms, median of 3):"
  for k in 1 2 3; do gretlcli -b fit.inp 2>/dev/null | grep '^FIT' | awk '{print $2}'; done | median
fi
if command -v Rscript >/dev/null 2>&1; then
  echo "R nls (ms, median of 3):"
  # R's nls gives up from this start (its step factor falls below minFactor): say so.
  Rscript -e 'd <- read.csv("sim.csv");
    fit <- function() nls(y ~ b1 * (1 - exp(-b2 * x)) + b3 * x, data = d,
      start = list(b1 = 1, b2 = 1, b3 = 0));
    ok <- tryCatch({ fit(); TRUE }, error = function(e) {
      cat("failed:", conditionMessage(e), "\n"); FALSE });
    if (ok) { t <- replicate(3, system.time(fit())[["elapsed"]]); cat(1000 * median(t), "\n") }'
fi
