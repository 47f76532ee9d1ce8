#!/bin/sh
# LINREG on 10^6 observations of a constant and nine uniform regressors, beside gretl's ols
# and R's lm.fit and .lm.fit on data of the same shape, in one run. zota and gretl run their
# programs with and without fifty fits; a fit's time is a fiftieth of the difference, so data
# generation is not counted, and it includes each side's report. R's fits are timed inside
# R (no report; elapsed and CPU time). Best of five runs each, wall and CPU time, as the
# machine may be shared; the load is printed before and after. Then the pieces of a LINREG inside zota (bench/least_squares.cpp): the
# Householder fit, the residual pass, one pass over the data and the X'X cross product.
# Last, a fit's wall time against the machine's floor measured in the same run: one pass
# over the data (zota's OnePass) plus R's crossprod(X), which is one BLAS dsyrk.
# Needs gretl and r-base-core (Debian packages) for this comparison only. Not part of the
# tests.
set -e
cd "$(dirname "$0")/.."
. bench/support/zotapro_timing.sh
zota_build zotapro bench_least_squares
export OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 MKL_NUM_THREADS=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "load before: $(uptime)"

# Fifty fits a run: the runs' start-up and data generation swing by a few tenths of a
# second on a shared machine, which ten fits of some 40 ms did not stand out of.
fits=50
regs="X1 X2 X3 X4 X5 X6 X7 X8 X9"
{
  echo "ALLOCATE 0 1000000"
  for x in $regs; do echo "SET $x = %UNIFORM(0,1)"; done
  echo "SET Y = 0.1*X1+0.2*X2+0.3*X3+0.4*X4+0.5*X5+0.6*X6+0.7*X7+0.8*X8+0.9*X9+%UNIFORM(0,1)"
} >"$work/data.zpf"
cp "$work/data.zpf" "$work/fit.zpf"
for i in $(seq $fits); do printf 'LINREG(NOPRINT) Y\n# CONSTANT %s\n' "$regs" >>"$work/fit.zpf"; done

{
  echo "nulldata 1000000 --preserve"
  echo "set seed 12345"
  for x in $regs; do echo "series $x = uniform()"; done
  echo "series Y = 0.1*X1+0.2*X2+0.3*X3+0.4*X4+0.5*X5+0.6*X6+0.7*X7+0.8*X8+0.9*X9+uniform()"
} >"$work/data.inp"
cp "$work/data.inp" "$work/fit.inp"
for i in $(seq $fits); do echo "ols Y const $regs --quiet" >>"$work/fit.inp"; done

# The best of five runs of a command: "wall cpu" seconds, cpu being user + system time. On a
# shared machine the wall time of a run swings with the load; its CPU time much less.
best() {
  for i in 1 2 3 4 5; do
    /usr/bin/time -f "%e %U %S" -o "$work/time" "$@" >/dev/null 2>&1
    cat "$work/time"
  done | awk '{ c = $2 + $3; if (NR == 1 || $1 < w) w = $1; if (NR == 1 || c < b) b = c }
              END { print w, b }'
}

root=$PWD
cd "$work"
z0=$(best "$root/build-rel/bin/zotapro" RUN data.zpf)
z1=$(best "$root/build-rel/bin/zotapro" RUN fit.zpf)
g0=$(best gretlcli -b data.inp)
g1=$(best gretlcli -b fit.inp)
echo "$z0 $z1" >"$work/zota_fit"
awk -v n="$fits" -v z0="$z0" -v z1="$z1" -v g0="$g0" -v g1="$g1" 'BEGIN {
  split(z0, a); split(z1, b); split(g0, c); split(g1, d)
  printf "a fit, ms (best of 5 of whole runs with %d fits less runs without, / %d):\n", n, n
  printf "  zota LINREG:  wall %7.1f   cpu %7.1f\n", 1000 * (b[1] - a[1]) / n, 1000 * (b[2] - a[2]) / n
  printf "  gretl ols:    wall %7.1f   cpu %7.1f\n", 1000 * (d[1] - c[1]) / n, 1000 * (d[2] - c[2]) / n
  if (b[2] - a[2] > 0) printf "  cpu ratio (gretl / zota): %.2f\n", (d[2] - c[2]) / (b[2] - a[2])
}'

Rscript -e '
set.seed(12345); n <- 1e6; k <- 10
X <- cbind(1, matrix(runif(n * (k - 1)), n)); y <- drop(X %*% (0.1 * (0:(k - 1)))) + runif(n)
best <- function(f) {
  t <- replicate(5, { s <- system.time(f()); c(s[["elapsed"]], s[["user.self"]] + s[["sys.self"]]) })
  1000 * c(min(t[1, ]), min(t[2, ]))
}
for (f in c("lm.fit", ".lm.fit")) {
  b <- best(function() get(f)(X, y))
  cat(sprintf("  R %-8s     wall %7.1f   cpu %7.1f   (a fit alone, timed in R)\n", f, b[1], b[2]))
}
b <- best(function() crossprod(X))
cat(sprintf("  R crossprod   wall %7.1f   cpu %7.1f   (X\x27X by dsyrk)\n", b[1], b[2]))
' | tee "$work/r_times"

cd "$root"
echo "zota pieces, ms (median of 5):"
./build-rel/bench/bench_least_squares --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true 2>/dev/null |
  awk '/_median/ { printf "  %-32s wall %7.1f   cpu %7.1f\n", $1, $2, $4 }' |
  tee "$work/pieces"
awk -v n="$fits" -v fit="$(cat "$work/zota_fit")" '
  FILENAME ~ /r_times/ && $2 == "crossprod" { xx = $4 }
  FILENAME ~ /pieces/ && $1 == "OnePass_median" { pass = $3 }
  END {
    split(fit, f); zota = 1000 * (f[3] - f[1]) / n
    if (xx + pass > 0)
      printf "a fit against one pass + dsyrk: %.1f / (%.1f + %.1f) = %.2f\n", zota, pass, xx,
             zota / (pass + xx)
  }' "$work/r_times" "$work/pieces"
echo "load after: $(uptime)"
