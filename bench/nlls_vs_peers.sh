#!/bin/sh
# NLLS of y = b1 (1 - exp(-b2 x)) + b3 x on 10^6 simulated entries, run by "zotapro RUN"
# beside gretl's nls and R's nls (when Rscript is installed), from the same start. Whole
# processes are timed in pairs by bench/support/paired.py, each side once with the fit and
# once reading the data alone, so a figure is the fit net of start-up and reading (%CPUTIME
# counts whole seconds, too coarse for it). gretl runs pinned to one core (it starts extra
# threads even when told to use one). RUNS pairs (default 5). Builds zotapro in Release
# first. Needs gretl (Debian) and optionally r-base-core; not part of the tests.
set -e
cd "$(dirname "$0")/.."
. bench/support/zotapro_timing.sh
zota_build zotapro
zotapro="$(pwd)/build-rel/bin/zotapro"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$(pwd)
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
cat > read.zpf <<'ZPF'
OPEN DATA sim.csv
DATA(FORMAT=CSV,ORG=COL)
ZPF
{ cat read.zpf; cat <<'ZPF'
NONLIN B1 B2 B3
FRML F Y = B1*(1-EXP(-B2*X))+B3*X
COMPUTE B1=1.0, B2=1.0, B3=0.0
NLLS(FRML=F,NOPRINT) Y
DISPLAY "FIT" %ITERS B1 B2 B3
ZPF
} > fit.zpf
cat > read.inp <<'INP'
open sim.csv --quiet
INP
{ cat read.inp; cat <<'INP'
scalar b1 = 1
scalar b2 = 1
scalar b3 = 0
nls y = b1*(1-exp(-b2*x)) + b3*x
  params b1 b2 b3
end nls --quiet
printf "FIT %.8g %.8g %.8g\n", $coeff[1], $coeff[2], $coeff[3]
INP
} > fit.inp
echo "same-number check (iterations and coefficients):"
"$zotapro" RUN fit.zpf >/dev/null
grep '^ *FIT' fit.lst
gretl_cpu=$(taskset -pc $$ | sed 's/.*: //; s/[,-].*//')
cases="zotapro NLLS|$zotapro RUN $work/fit.zpf|$zotapro RUN $work/read.zpf"
if command -v gretlcli >/dev/null 2>&1; then
  gretlcli -b fit.inp 2>/dev/null | grep '^FIT'
  OMP_NUM_THREADS=1 python3 "$root/bench/support/paired.py" "${RUNS:-5}" "$cases" \
    "gretl nls (1 core)|taskset -c $gretl_cpu gretlcli -b $work/fit.inp|taskset -c $gretl_cpu gretlcli -b $work/read.inp"
else
  OMP_NUM_THREADS=1 python3 "$root/bench/support/paired.py" "${RUNS:-5}" "$cases"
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
