#!/bin/sh
# LINREG on 10^6 observations of a constant and nine uniform regressors, beside gretl's ols
# and R's lm.fit and .lm.fit on data of the same shape, in one run. zota and gretl run their
# programs with and without three fits; a fit's time is a third of the difference, so data
# generation is not counted, and it includes each side's report. R's fits are timed inside
# R (no report). Best of five runs each, as the machine may be shared; the load is printed
# before and after. Then the pieces of a LINREG inside zota (bench/least_squares.cpp): the
# Householder fit, the residual pass, one pass over the data and the X'X cross product.
# Needs gretl and r-base-core (Debian packages) for this comparison only. Not part of the
# tests.
set -e
cd "$(dirname "$0")/.."
cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOTA_TESTS=OFF -DZOTA_BENCH=ON \
  >/dev/null
cmake --build build-rel --target zotapro bench_least_squares -j4 >/dev/null
export OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 MKL_NUM_THREADS=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "load before: $(uptime)"

regs="X1 X2 X3 X4 X5 X6 X7 X8 X9"
{
  echo "ALLOCATE 0 1000000"
  for x in $regs; do echo "SET $x = %UNIFORM(0,1)"; done
  echo "SET Y = 0.1*X1+0.2*X2+0.3*X3+0.4*X4+0.5*X5+0.6*X6+0.7*X7+0.8*X8+0.9*X9+%UNIFORM(0,1)"
} >"$work/data.zpf"
cp "$work/data.zpf" "$work/fit.zpf"
for i in 1 2 3; do printf 'LINREG(NOPRINT) Y\n# CONSTANT %s\n' "$regs" >>"$work/fit.zpf"; done

{
  echo "nulldata 1000000 --preserve"
  echo "set seed 12345"
  for x in $regs; do echo "series $x = uniform()"; done
  echo "series Y = 0.1*X1+0.2*X2+0.3*X3+0.4*X4+0.5*X5+0.6*X6+0.7*X7+0.8*X8+0.9*X9+uniform()"
} >"$work/data.inp"
cp "$work/data.inp" "$work/fit.inp"
for i in 1 2 3; do echo "ols Y const $regs --quiet" >>"$work/fit.inp"; done

# Seconds for the best of five runs of a command.
best() {
  b=""
  for i in 1 2 3 4 5; do
    s=$(date +%s.%N); "$@" >/dev/null 2>&1; e=$(date +%s.%N)
    b=$(echo "$s $e $b" | awk '{ t = $2 - $1; if ($3 == "" || t < $3) t = t; else t = $3; print t }')
  done
  echo "$b"
}

root=$PWD
cd "$work"
z0=$(best "$root/build-rel/bin/zotapro" RUN data.zpf)
z1=$(best "$root/build-rel/bin/zotapro" RUN fit.zpf)
g0=$(best gretlcli -b data.inp)
g1=$(best gretlcli -b fit.inp)
awk -v z0="$z0" -v z1="$z1" -v g0="$g0" -v g1="$g1" 'BEGIN {
  printf "zota LINREG:  %.3f s with three fits, %.3f s without: %.1f ms a fit\n", z1, z0, 1000 * (z1 - z0) / 3
  printf "gretl ols:    %.3f s with three fits, %.3f s without: %.1f ms a fit\n", g1, g0, 1000 * (g1 - g0) / 3
  if (z1 - z0 > 0) printf "ratio (gretl fit / zota fit): %.2f\n", (g1 - g0) / (z1 - z0)
}'

Rscript -e '
set.seed(12345); n <- 1e6; k <- 10
X <- cbind(1, matrix(runif(n * (k - 1)), n)); y <- drop(X %*% (0.1 * (0:(k - 1)))) + runif(n)
best <- function(f) { t <- replicate(5, system.time(f())[["elapsed"]]); 1000 * min(t) }
cat(sprintf("R lm.fit:     %.1f ms a fit (best of 5)\n", best(function() lm.fit(X, y))))
cat(sprintf("R .lm.fit:    %.1f ms a fit (best of 5)\n", best(function() .lm.fit(X, y))))
'

cd "$root"
echo "zota pieces (ms, median of 5):"
./build-rel/bench/bench_least_squares --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true 2>/dev/null | awk '/_median/ { print "  " $1, $2 }'
echo "load after: $(uptime)"
