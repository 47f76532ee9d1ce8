#!/bin/bash
# 500 x 500 matrix products and inverses written in the language and run by "zotapro RUN",
# side by side with the same work in R (r-base-core, for this comparison only). Each side
# runs with and without the work, RUNS times interleaved, so that start-up and the random
# fill cancel out; the figures are medians of wall time. Both sides run on the machine's
# BLAS with the same fixed thread count (ZOTA_THREADS, OPENBLAS_NUM_THREADS): on a busy
# machine more threads than free cores make either side many times slower.
# Builds zotapro in Release first. Not part of the tests.
# Usage: bench/matrix_vs_r.sh [runs [threads]]
set -e
cd "$(dirname "$0")/.."
RUNS=${1:-5}
THREADS=${2:-1}
REPS=10
export ZOTA_THREADS=$THREADS OPENBLAS_NUM_THREADS=$THREADS
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOTA_TESTS=OFF \
  -DZOTA_BENCH=OFF >/dev/null
cmake --build build-release --target zotapro -j4 >/dev/null
ZOTAPRO=$PWD/build-release/bin/zotapro
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
command -v Rscript >/dev/null 2>&1 || { echo "Rscript not found (apt-get install r-base-core)"; exit 1; }

program() {  # $1: 1 with the work, 0 without
  echo "declare rectangular a b c"
  echo "dimension a(500,500) b(500,500)"
  echo "compute a = %ran(1.0)"
  echo "compute b = %ran(1.0)"
  if [ "$1" = 1 ]; then
    i=0
    while [ $i -lt $REPS ]; do
      echo "compute c = a*b"
      echo "compute c = inv(a)"
      i=$((i + 1))
    done
  fi
}
rprogram() {
  echo "a <- matrix(rnorm(250000), 500); b <- matrix(rnorm(250000), 500)"
  if [ "$1" = 1 ]; then
    echo "for (i in 1:$REPS) { c <- a %*% b; c <- solve(a) }"
  fi
}
program 1 > "$work/with.zpf"; program 0 > "$work/without.zpf"
rprogram 1 > "$work/with.R"; rprogram 0 > "$work/without.R"

seconds() {  # wall time of a command in seconds; fails when the command does
  local start end
  start=$(date +%s%N)
  "$@" > /dev/null 2>&1 || { echo "failed: $*" >&2; return 1; }
  end=$(date +%s%N)
  echo "scale=6; ($end - $start) / 1000000000" | bc
}
median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

zw=""; z0=""; rw=""; r0=""
for run in $(seq "$RUNS"); do
  zw+="$(seconds "$ZOTAPRO" RUN "$work/with.zpf") "
  rw+="$(seconds Rscript "$work/with.R") "
  z0+="$(seconds "$ZOTAPRO" RUN "$work/without.zpf") "
  r0+="$(seconds Rscript "$work/without.R") "
done
grep -qi "error" "$work/with.lst" && { echo "zotapro reported an error:"; cat "$work/with.lst"; exit 1; }
z=$(echo "$(echo "$zw" | median) - $(echo "$z0" | median)" | bc -l)
r=$(echo "$(echo "$rw" | median) - $(echo "$r0" | median)" | bc -l)
printf "%d products and %d inverses of 500 x 500 matrices, %d BLAS threads, medians of %d interleaved runs:\n" \
  $REPS $REPS "$THREADS" "$RUNS"
printf "  zotapro %.3f s   R %.3f s   R/zotapro %.2f\n" "$z" "$r" "$(echo "$r / $z" | bc -l)"
