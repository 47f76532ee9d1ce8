#!/bin/bash
# SET of a 20-term formula over lags 0 to 3 of four series, 10^7 entries, run by
# "zotapro RUN" beside the same vectorised arithmetic in R (r-base-core). Each program runs
# RUNS times, interleaved with its empty twin (the same data made, no formula), so that
# start-up and data creation cancel out; the figures are medians of wall time. Builds zotapro
# in Release first. Not part of the tests. Usage: bench/set_formula_vs_r.sh [runs]
set -e
cd "$(dirname "$0")/.."
RUNS=${1:-5}
N=10000000
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOTA_TESTS=OFF \
  -DZOTA_BENCH=OFF >/dev/null
cmake --build build-release --target zotapro -j3 >/dev/null
ZOTAPRO=$PWD/build-release/bin/zotapro
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v Rscript >/dev/null 2>&1 || { echo "Rscript not found (apt-get install r-base-core)"; exit 1; }

# The data: four series of N entries, the same in both languages.
data_zpf="ALLOCATE $N
SET A = T*1.0E-7
SET B = 1.0-T*1.0E-7
SET C = %MOD(T,7)*0.5
SET D = %MOD(T,5)-2.0"
data_r="n <- $N; t <- 1:n
a <- t*1e-7; b <- 1-t*1e-7; c <- (t %% 7)*0.5; d <- (t %% 5)-2"
# Twenty terms: each series at lags 0 to 3, and four products of the current values.
{
  echo "$data_zpf"
  echo "SET Y 4 $N = 0.1*A+0.2*A{1}+0.3*A{2}+0.4*A{3}+0.5*B+0.6*B{1}+0.7*B{2}+0.8*B{3}+\$"
  echo "  0.9*C+1.1*C{1}+1.2*C{2}+1.3*C{3}+1.4*D+1.5*D{1}+1.6*D{2}+1.7*D{3}+\$"
  echo "  A*B+C*D+A*C+B*D"
  echo "DISPLAY Y(4) Y($N)"
} > "$work/formula.zpf"
{
  echo "$data_r"
  echo 'l <- function(x, k) x[(4 - k):(n - k)]'
  echo 'y <- 0.1*l(a,0)+0.2*l(a,1)+0.3*l(a,2)+0.4*l(a,3)+0.5*l(b,0)+0.6*l(b,1)+0.7*l(b,2)+0.8*l(b,3)+'
  echo '  0.9*l(c,0)+1.1*l(c,1)+1.2*l(c,2)+1.3*l(c,3)+1.4*l(d,0)+1.5*l(d,1)+1.6*l(d,2)+1.7*l(d,3)+'
  echo '  l(a,0)*l(b,0)+l(c,0)*l(d,0)+l(a,0)*l(c,0)+l(b,0)*l(d,0)'
  echo 'print(c(y[1], y[length(y)]), digits = 15)'
} > "$work/formula.R"
echo "$data_zpf" > "$work/empty.zpf"
echo "$data_r" > "$work/empty.R"

seconds() {  # wall time of a command in seconds
  local start end
  start=$(date +%s%N)
  "$@" > /dev/null 2>&1 || true
  end=$(date +%s%N)
  echo "scale=6; ($end - $start) / 1000000000" | bc
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
declare -A samples
measure() { local key=$1; shift; samples[$key]+="$(seconds "$@") "; }
for run in $(seq "$RUNS"); do
  measure z "$ZOTAPRO" RUN "$work/formula.zpf"
  measure z0 "$ZOTAPRO" RUN "$work/empty.zpf"
  measure r Rscript "$work/formula.R"
  measure r0 Rscript "$work/empty.R"
done
if grep -q "^##" "$work/formula.lst"; then
  echo "zotapro refused the program: $(grep -m1 "^##" "$work/formula.lst")"
  exit 1
fi
m() { echo "${samples[$1]}" | tr ' ' '\n' | grep . | median; }
z=$(echo "$(m z) - $(m z0)" | bc -l)
r=$(echo "$(m r) - $(m r0)" | bc -l)
echo "zotapro: $(grep -A1 '^DISPLAY' "$work/formula.lst" | tail -n 1)"
echo "R:       $(Rscript "$work/formula.R" 2>/dev/null)"
printf "SET, 20 terms over lags 0-3 of four series, %d entries, medians of %d runs, data making taken off:\n" "$N" "$RUNS"
printf "  zotapro %7.3f s (%5.1f ns an entry)   R %7.3f s   R/zotapro %5.2f\n" "$z" \
  "$(echo "$z * 1000000000 / $N" | bc -l)" "$r" "$(echo "$r / $z" | bc -l)"
