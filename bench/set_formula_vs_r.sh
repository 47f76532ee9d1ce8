#!/bin/bash
# Series formulas over 5 series of 10^6 entries, each with lags 1 to 3 and SQRT, built REPS
# times by SET in "zotapro RUN", beside R's vectorised code and gretl's genr (when installed).
# Each side runs its program with the formulas and without them (the data made alike), RUNS
# times interleaved; a figure is the median of (with - without) / REPS in wall time, so that
# start-up and the data's making cancel out. Builds zotapro in Release first. With "frml" as
# the third argument zotapro's formulas are FRMLs defined once, each SET reading its FRML
# (SET Y1 = F1), the way a program reuses a formula; the peers' code is the same.
# Not part of the tests. Usage: bench/set_formula_vs_r.sh [runs] [reps] [frml]
set -e
cd "$(dirname "$0")/.."
RUNS=${1:-5}
REPS=${2:-10}
FORM=${3:-set}
N=1000000
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOTA_TESTS=OFF \
  -DZOTA_BENCH=OFF >/dev/null
cmake --build build-release --target zotapro -j3 >/dev/null
ZOTAPRO=${ZOTAPRO:-$PWD/build-release/bin/zotapro}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
have_r=0; command -v Rscript >/dev/null 2>&1 && have_r=1
have_gretl=0; command -v gretlcli >/dev/null 2>&1 && have_gretl=1

# <side>_<reps>.<ext>: the data, then the five formulas reps times (0: the data alone).
for reps in 0 $REPS; do
  {
    echo "ALLOCATE $N"
    for i in 1 2 3 4 5; do echo "SET X$i = %UNIFORM(0.0,1.0)"; done
    if [ "$reps" -gt 0 ]; then
      if [ "$FORM" = frml ]; then
        for i in 1 2 3 4 5; do
          echo "FRML F$i = SQRT(X$i) + 0.5*X$i{1} - 0.25*X$i{2} + 0.125*X$i{3}"
        done
      fi
      echo "{"
      echo "DO IREP=1,$reps"
      for i in 1 2 3 4 5; do
        if [ "$FORM" = frml ]; then
          echo "  SET Y$i = F$i"
        else
          echo "  SET Y$i = SQRT(X$i) + 0.5*X$i{1} - 0.25*X$i{2} + 0.125*X$i{3}"
        fi
      done
      echo "END"
      echo "}"
    fi
    echo "DISPLAY X1(10)"
  } > "$work/z_$reps.zpf"
  {
    echo "set.seed(1); n <- $N"
    for i in 1 2 3 4 5; do echo "x$i <- runif(n)"; done
    echo "lag <- function(x, k) c(rep(NA_real_, k), x[seq_len(length(x) - k)])"
    if [ "$reps" -gt 0 ]; then
      echo "for (r in 1:$reps) {"
      for i in 1 2 3 4 5; do
        echo "  y$i <- sqrt(x$i) + 0.5*lag(x$i,1) - 0.25*lag(x$i,2) + 0.125*lag(x$i,3)"
      done
      echo "}"
    fi
    echo "cat(x1[10], '\n')"
  } > "$work/r_$reps.R"
  {
    echo "nulldata $N --preserve"
    echo "set seed 1"
    for i in 1 2 3 4 5; do echo "series x$i = uniform()"; done
    if [ "$reps" -gt 0 ]; then
      echo "loop r=1..$reps --quiet"
      for i in 1 2 3 4 5; do
        echo "  series y$i = sqrt(x$i) + 0.5*x$i(-1) - 0.25*x$i(-2) + 0.125*x$i(-3)"
      done
      echo "endloop"
    fi
    echo "printf \"%g\\n\", x1[10]"
  } > "$work/g_$reps.inp"
done

seconds() { local s=$(date +%s%N); "$@" >/dev/null 2>&1; echo "$(( $(date +%s%N) - s ))"; }
declare -A per
for run in $(seq "$RUNS"); do
  (cd "$work" && for reps in 0 $REPS; do
    echo "z $reps $(seconds "$ZOTAPRO" RUN "z_$reps.zpf")"
    [ $have_r = 1 ] && echo "r $reps $(seconds Rscript "r_$reps.R")"
    [ $have_gretl = 1 ] && echo "g $reps $(seconds gretlcli -b "g_$reps.inp")"
  done) >> "$work/times"
done
# Pairs each run's with/without times per side: milliseconds per pass of the five formulas.
awk -v reps="$REPS" -v form="$FORM" '
  { n[$1,$2]++; t[$1,$2,n[$1,$2]] = $3 }
  END {
    split("z r g", sides, " ")
    name["z"] = form == "frml" ? "zotapro SET=FRML" : "zotapro SET"; name["r"] = "R vectorised"; name["g"] = "gretl genr"
    for (k = 1; k <= 3; k++) {
      s = sides[k]; m = n[s,reps]; if (m == 0) continue
      for (i = 1; i <= m; i++) d[i] = (t[s,reps,i] - t[s,0,i]) / 1e6 / reps
      for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (d[j] < d[i]) { x = d[i]; d[i] = d[j]; d[j] = x }
      med[s] = d[int((m + 1) / 2)]
      printf "%-14s %8.1f ms per pass of the 5 formulas (median of %d)\n", name[s], med[s], m
    }
    if (med["r"] > 0) printf "ratio R / zotapro:     %.2f\n", med["r"] / med["z"]
    if (med["g"] > 0) printf "ratio gretl / zotapro: %.2f\n", med["g"] / med["z"]
  }' "$work/times"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
