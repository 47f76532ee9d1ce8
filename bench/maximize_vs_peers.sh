#!/bin/sh
# MAXIMIZE of a hand-written probit log likelihood, 10 regressors (a constant and nine
# normal draws) on 10^5 simulated entries, BFGS from zero with numerical derivatives, run by
# "zotapro RUN" beside gretl's mle and R's optim(method = "BFGS") in one run. Each prints its
# iterations (or function/gradient counts), log likelihood and the milliseconds of the fit
# alone (the data read excluded), median of 3. Builds zotapro in Release first. Needs gretl
# and r-base-core (Debian) when they are to be compared; not part of the tests.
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
random.seed(20261218)
beta = [0.2, 0.5, -0.4, 0.3, -0.2, 0.1, 0.25, -0.15, 0.05, 0.35]
with open(sys.argv[1], "w") as f:
    f.write(",".join('"x%d"' % i for i in range(1, 10)) + ',"y"\n')
    for _ in range(100000):
        x = [random.gauss(0, 1) for _ in range(9)]
        z = beta[0] + sum(b * v for b, v in zip(beta[1:], x)) + random.gauss(0, 1)
        f.write(",".join("%.8g" % v for v in x) + ",%d\n" % (z > 0))
PY
XB="B0+B1*X1+B2*X2+B3*X3+B4*X4+B5*X5+B6*X6+B7*X7+B8*X8+B9*X9"
cat > fit.zpf <<ZPF
OPEN DATA sim.csv
DATA(FORMAT=CSV,ORG=COL)
NONLIN B0 B1 B2 B3 B4 B5 B6 B7 B8 B9
FRML P = LOG(%CDF((2*Y-1)*($XB)))
COMPUTE B0=0.0,B1=0.0,B2=0.0,B3=0.0,B4=0.0,B5=0.0,B6=0.0,B7=0.0,B8=0.0,B9=0.0
MAXIMIZE(METHOD=BFGS,NOPRINT) P
DISPLAY "FIT" %ITERS %FUNCVAL
ZPF
# The same read and one evaluation: its time is taken off the fit's (%CPUTIME counts whole
# seconds, too coarse here).
sed 's/METHOD=BFGS/METHOD=EVA/' fit.zpf > read.zpf
ms() { start=$(date +%s%N); "$@" >/dev/null; echo $(( ($(date +%s%N) - start) / 1000000 )); }
cat > fit.inp <<'INP'
open sim.csv --quiet
list X = const x1 x2 x3 x4 x5 x6 x7 x8 x9
matrix b = zeros(10, 1)
set stopwatch
mle ll = y*log(cnorm(xb)) + (1-y)*log(cnorm(-xb))
  series xb = lincomb(X, b)
  params b
end mle --quiet
printf "FIT %.1f %.10g\n", 1000 * $stopwatch, $lnl
INP
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
echo "machine load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "zotapro MAXIMIZE (ms, median of 3; then iterations, log likelihood):"
for k in 1 2 3; do echo $(( $(ms "$zotapro" RUN fit.zpf) - $(ms "$zotapro" RUN read.zpf) )); done | median
grep '^FIT' fit.lst
if command -v gretlcli >/dev/null 2>&1; then
  echo "gretl mle (ms, median of 3; then ms, log likelihood):"
  for k in 1 2 3; do gretlcli -b fit.inp 2>/dev/null | grep '^FIT' | awk '{print $2}'; done | median
  gretlcli -b fit.inp 2>/dev/null | grep '^FIT'
fi
if command -v Rscript >/dev/null 2>&1; then
  echo "R optim BFGS (ms, median of 3; counts; log likelihood):"
  Rscript -e 'd <- read.csv("sim.csv"); X <- cbind(1, as.matrix(d[, 1:9])); s <- 2 * d$y - 1;
    f <- function(b) -sum(pnorm(s * (X %*% b), log.p = TRUE));
    t <- replicate(3, system.time(o <<- optim(rep(0, 10), f, method = "BFGS",
      control = list(maxit = 1000)))[["elapsed"]]);
    cat(1000 * median(t), "\n"); print(o$counts); cat(-o$value, "\n")'
fi
