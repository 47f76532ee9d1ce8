#!/bin/bash
# Loops written in the language and run by "zotapro RUN", side by side with the same loops in
# R (r-base-core) and, for the plain loop, gretl (gretlcli): 10^7 passes of X = X + I*0.5,
# 10^6 of a call to a user function, and 10^7 of a series indexed by the pass. Every program runs
# RUNS times, the peers interleaved, and each side's empty program as often, so that start-up
# cancels out; the figures are medians of wall time. Builds zotapro in Release first.
# Not part of the tests. Usage: bench/loop_vs_r.sh [runs]
set -e
cd "$(dirname "$0")/.."
RUNS=${1:-5}
N=10000000
NF=1000000  # a user function call costs far more than a pass of the plain loop
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOTA_TESTS=OFF \
  -DZOTA_BENCH=OFF >/dev/null
cmake --build build-release --target zotapro -j4 >/dev/null
ZOTAPRO=$PWD/build-release/bin/zotapro
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
have_r=0; command -v Rscript >/dev/null 2>&1 && have_r=1
have_gretl=0; command -v gretlcli >/dev/null 2>&1 && have_gretl=1

# The programs: <name>.zpf, <name>.R and, for the plain loop, <name>.inp.
cp bench/loop_vs_r.zpf "$work/plain.zpf"
cp bench/loop_vs_r.R "$work/plain.R"
cat > "$work/plain.inp" <<EOF
scalar x = 0
loop i=1..$N --quiet
  x = x + i*0.5
endloop
printf "%.15g\n", x
EOF
cat > "$work/function.zpf" <<EOF
FUNCTION HALF V
TYPE REAL V
COMPUTE HALF = V*0.5
END
{
COMPUTE X = 0.0
DO I=1,$NF
  COMPUTE X = X + HALF(I)
END
DISPLAY X
}
EOF
cat > "$work/function.R" <<EOF
half <- function(v) v * 0.5
x <- 0
for (i in 1:$NF) x <- x + half(i)
print(x, digits = 15)
EOF
cat > "$work/series.zpf" <<EOF
ALLOCATE $N
SET S = T*0.5
{
COMPUTE X = 0.0
DO I=1,$N
  COMPUTE X = X + S(I)
END
DISPLAY X
}
EOF
cat > "$work/series.R" <<EOF
s <- (1:$N) * 0.5
x <- 0
for (i in 1:$N) x <- x + s[i]
print(x, digits = 15)
EOF
# The empty programs: the same set-up without the loop.
echo "COMPUTE X = 0.0" > "$work/empty.zpf"
echo "x <- 0" > "$work/empty.R"
echo "scalar x = 0" > "$work/empty.inp"
cat > "$work/series_empty.zpf" <<EOF
ALLOCATE $N
SET S = T*0.5
EOF
echo "s <- (1:$N) * 0.5" > "$work/series_empty.R"

seconds() {  # wall time of a command in seconds (a failed run is caught by its listing)
  local start end
  start=$(date +%s%N)
  "$@" > /dev/null 2>&1 || true
  end=$(date +%s%N)
  echo "scale=6; ($end - $start) / 1000000000" | bc
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One sample per run for each side and program, interleaved.
declare -A samples
measure() {  # key command...
  local key=$1; shift
  samples[$key]+="$(seconds "$@") "
}
for run in $(seq "$RUNS"); do
  for p in plain function series; do
    base=empty; [ "$p" = series ] && base=series_empty
    measure "z.$p" "$ZOTAPRO" RUN "$work/$p.zpf"
    measure "z.$p.0" "$ZOTAPRO" RUN "$work/$base.zpf"
    if [ $have_r = 1 ]; then
      measure "r.$p" Rscript "$work/$p.R"
      measure "r.$p.0" Rscript "$work/$base.R"
    fi
  done
  if [ $have_gretl = 1 ]; then
    measure "g.plain" gretlcli -b "$work/plain.inp"
    measure "g.plain.0" gretlcli -b "$work/empty.inp"
  fi
done
grep -q "2.50000e+13" "$work/plain.lst" || { echo "zotapro gave a wrong sum:"; tail -n 3 "$work/plain.lst"; }

net() {  # median of the program less median of its empty twin
  local a b
  a=$(echo "${samples[$1]}" | tr ' ' '\n' | grep . | median)
  b=$(echo "${samples[$1.0]}" | tr ' ' '\n' | grep . | median)
  echo "$a - $b" | bc -l
}
printf "Loops, medians of %d interleaved runs, start-up taken off:\n" "$RUNS"
for p in plain function series; do
  passes=$N; [ "$p" = function ] && passes=$NF
  if grep -q "^##" "$work/$p.lst" 2>/dev/null; then
    printf "  %-9s zotapro cannot run it yet: %s\n" "$p" "$(grep -m1 "^##" "$work/$p.lst")"
    continue
  fi
  z=$(net "z.$p")
  printf "  %-9s %8d passes  zotapro %7.3f s (%6.1f ns a pass)" "$p" "$passes" "$z" \
    "$(echo "$z * 1000000000 / $passes" | bc -l)"
  if [ $have_r = 1 ]; then
    r=$(net "r.$p")
    printf "   R %7.3f s   R/zotapro %5.2f" "$r" "$(echo "$r / $z" | bc -l)"
  fi
  if [ "$p" = plain ] && [ $have_gretl = 1 ]; then
    g=$(net "g.plain")
    printf "   gretl %7.3f s   gretl/zotapro %5.2f" "$g" "$(echo "$g / $z" | bc -l)"
  fi
  echo
done
[ $have_r = 1 ] || echo "Rscript not found (apt-get install r-base-core)"
[ $have_gretl = 1 ] || echo "gretlcli not found (apt-get install gretl)"
