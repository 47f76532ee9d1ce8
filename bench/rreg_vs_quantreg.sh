#!/bin/sh
# Median (LAD) regression on 10^4 and 10^5 observations of a constant and four uniform
# regressors with uniform noise, beside quantreg's rq(method = "br") on data of the same
# shape, in one run:
#   per fit:    bench_quantile_regression (the exchange-algorithm fit alone, median of 5)
#               against system.time around rq.fit(X, y, method = "br") (median of 5);
#   whole runs: "zotapro RUN" of a program with three RREG fits less the same program
#               without them, against Rscript of a program with three rq fits less the
#               same program without them (best of 5 each, a third of the difference).
# Builds in Release (build-rel) first. Needs R with quantreg (Debian: r-cran-quantreg) for
# the comparison only. Not part of the tests. The machine may be shared: the load is shown
# with the figures.
set -e
cd "$(dirname "$0")/.."
. bench/support/zotapro_timing.sh
zota_build zotapro bench_quantile_regression
export OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
regs="X1 X2 X3 X4"

echo "load: $(uptime)"
echo "zota, per fit (ms, median of 5):"
./build-rel/bench/bench_quantile_regression --benchmark_filter='MedianFit' --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true 2>/dev/null | awk '/_median/ { print "  " $1, $2 }'

echo "quantreg rq(br), per fit (ms, median of 5):"
Rscript -e '
suppressMessages(library(quantreg))
set.seed(12345)
for (n in c(1e4, 1e5)) {
  X <- cbind(1, matrix(runif(4 * n), n))
  y <- drop(X %*% c(1, 0.5, 1, 1.5, 2)) + runif(n) - 0.5
  t <- replicate(5, system.time(rq.fit(X, y, tau = 0.5, method = "br"))[["elapsed"]])
  cat(sprintf("  rq.fit(br)/%d %.1f\n", n, 1000 * median(t)))
}'

# Seconds for the best of five runs of a command.
best() {
  b=""
  for i in 1 2 3 4 5; do
    s=$(date +%s.%N); "$@" >/dev/null 2>&1; e=$(date +%s.%N)
    b=$(echo "$s $e $b" | awk '{ t = $2 - $1; if ($3 == "" || t < $3) print t; else print $3 }')
  done
  echo "$b"
}
# A third of the difference between the runs with and without the fits, in ms.
third_ms() { echo "$1 $2" | awk '{ printf "%.1f", 1000 * ($2 - $1) / 3 }'; }

for n in 10000 100000; do
  {
    echo "ALLOCATE 1 $n"
    for x in $regs; do echo "SET $x = %UNIFORM(0,1)"; done
    echo "SET Y = 1+0.5*X1+X2+1.5*X3+2*X4+%UNIFORM(0,1)-0.5"
  } >"$work/data.zpf"
  cp "$work/data.zpf" "$work/fit.zpf"
  for i in 1 2 3; do printf 'RREG(NOPRINT) Y\n# CONSTANT %s\n' "$regs" >>"$work/fit.zpf"; done
  {
    echo "suppressMessages(library(quantreg)); set.seed(12345); n <- $n"
    echo "X <- cbind(1, matrix(runif(4 * n), n)); y <- drop(X %*% c(1, 0.5, 1, 1.5, 2)) + runif(n) - 0.5"
  } >"$work/data.R"
  cp "$work/data.R" "$work/fit.R"
  for i in 1 2 3; do echo 'f <- rq.fit(X, y, tau = 0.5, method = "br")' >>"$work/fit.R"; done

  zbase=$(cd "$work" && best "$OLDPWD/build-rel/bin/zotapro" RUN data.zpf)
  zfit=$(cd "$work" && best "$OLDPWD/build-rel/bin/zotapro" RUN fit.zpf)
  rbase=$(best Rscript "$work/data.R")
  rfit=$(best Rscript "$work/fit.R")
  echo "whole runs, n = $n (ms per fit, best of 5): zota RREG $(third_ms "$zbase" "$zfit")," \
    "quantreg rq(br) $(third_ms "$rbase" "$rfit")"
done
echo "load: $(uptime)"
