#!/bin/bash
# Loops written in the language and run by "zotapro RUN", side by side with the same loops in
# R (r-base-core) and, for the plain loop, gretl (gretlcli): 10^7 passes of X = X + I*0.5,
# 10^6 of a call to a user function, and 10^7 of a series indexed by the pass. Every program runs
# RUNS times, the peers interleaved, and each side's empty program as often, so that start-up
# cancels out; the figures are medians of paired wall-time differences. Builds zotapro in
# Release first.
# Not part of the tests. Usage: bench/loop_vs_r.sh [runs]
set -e
cd "$(dirname "$0")/.."
RUNS=${1:-7}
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

# Each program is paired with its side's empty twin in every run, and the runs interleave the
# sides (bench/support/paired.py): a figure is the median of the paired differences, and one
# within the noise of zero is reported as such. gretl is pinned to one core (it starts extra
# threads even when told to use one); BENCH_CPUS (taskset's list) pins the others too.
pin=""; [ -n "$BENCH_CPUS" ] && pin="taskset -c $BENCH_CPUS "
gretl_cpu=$(taskset -pc $$ | sed 's/.*: //; s/[,-].*//')
export OMP_NUM_THREADS=1 ZOTA_THREADS=1
for p in plain function series; do
  base=empty; [ "$p" = series ] && base=series_empty
  passes=$N; [ "$p" = function ] && passes=$NF
  "$ZOTAPRO" RUN "$work/$p.zpf" >/dev/null 2>&1 || true
  if grep -q "^##" "$work/$p.lst" 2>/dev/null; then
    printf "%s: zotapro cannot run it yet: %s\n" "$p" "$(grep -m1 "^##" "$work/$p.lst")"
    continue
  fi
  set -- "zotapro $p|$pin$ZOTAPRO RUN $work/$p.zpf|$pin$ZOTAPRO RUN $work/$base.zpf"
  [ $have_r = 1 ] && set -- "$@" "R $p|${pin}Rscript $work/$p.R|${pin}Rscript $work/$base.R"
  [ "$p" = plain ] && [ $have_gretl = 1 ] &&
    set -- "$@" "gretl $p (core $gretl_cpu)|taskset -c $gretl_cpu gretlcli -b $work/plain.inp|taskset -c $gretl_cpu gretlcli -b $work/empty.inp"
  echo "== $p: $passes passes"
  python3 bench/support/paired.py "$RUNS" "$@"
done
grep -q "2.50000e+13" "$work/plain.lst" || { echo "zotapro gave a wrong sum:"; tail -n 3 "$work/plain.lst"; }
[ $have_r = 1 ] || echo "Rscript not found (apt-get install r-base-core)"
[ $have_gretl = 1 ] || echo "gretlcli not found (apt-get install gretl)"
