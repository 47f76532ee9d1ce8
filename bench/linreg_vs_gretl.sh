#!/bin/sh
# LINREG on 10^6 observations of a constant and nine uniform regressors, beside gretl's ols
# on data of the same shape. Each side runs its program with and without three fits; the
# fit's time is a third of the difference, so data generation is not counted. Best of five
# runs each, as the machine may be shared. Needs gretl (Debian
# package gretl) for this comparison only. Not part of the tests.
set -e
cd "$(dirname "$0")/.."
cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-rel --target zotapro -j3 >/dev/null
export OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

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

cd "$work"
z0=$(best "$OLDPWD/build-rel/bin/zotapro" RUN data.zpf)
z1=$(best "$OLDPWD/build-rel/bin/zotapro" RUN fit.zpf)
g0=$(best gretlcli -b data.inp)
g1=$(best gretlcli -b fit.inp)
awk -v z0="$z0" -v z1="$z1" -v g0="$g0" -v g1="$g1" 'BEGIN {
  printf "zota LINREG:  %.3f s with three fits, %.3f s without: %.3f s a fit\n", z1, z0, (z1 - z0) / 3
  printf "gretl ols:    %.3f s with three fits, %.3f s without: %.3f s a fit\n", g1, g0, (g1 - g0) / 3
  if (z1 - z0 > 0) printf "ratio (gretl fit / zota fit): %.2f\n", (g1 - g0) / (z1 - z0)
}'
