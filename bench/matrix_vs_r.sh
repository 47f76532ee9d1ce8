#!/bin/bash
# Matrix products and inverses of 100 x 100, 500 x 500 and 2000 x 2000 matrices written in the
# language and run by "zotapro RUN", side by side with the same loops in R (r-base-core, for
# this comparison only), per operation as timed inside each program over a loop. R times its
# loop itself (system.time). The language has no clock finer than a second, so each zotapro
# loop runs with REPS passes and with none, and (with - without) / REPS is the operation with
# start-up and the random fill cancelled out. Medians of RUNS interleaved runs. Both sides run
# on the machine's OpenBLAS. THREADS is a count fixed on both sides (ZOTA_THREADS,
# OPENBLAS_NUM_THREADS) or "default" for each side's own choice. Prints the load with the
# figures. Builds zotapro in Release first. Not part of the tests.
# Usage: [PASSES100=n] bench/matrix_vs_r.sh [runs [threads]]  (passes of the 100 x 100 loops)
set -e
cd "$(dirname "$0")/.."
RUNS=${1:-5}
THREADS=${2:-1}
if [ "$THREADS" = default ]; then
  unset ZOTA_THREADS OPENBLAS_NUM_THREADS
else
  export ZOTA_THREADS=$THREADS OPENBLAS_NUM_THREADS=$THREADS
fi
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOTA_TESTS=OFF \
  -DZOTA_BENCH=OFF >/dev/null
cmake --build build-release --target zotapro -j4 >/dev/null
ZOTAPRO=$PWD/build-release/bin/zotapro
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
command -v Rscript >/dev/null 2>&1 || { echo "Rscript not found (apt-get install r-base-core)"; exit 1; }

program() {  # $1: order, $2: passes, $3: the operation
  echo "declare rectangular a b c"
  echo "dimension a($1,$1) b($1,$1)"
  echo "compute a = %ran(1.0)"
  echo "compute b = %ran(1.0)"
  [ "$2" -gt 0 ] || return 0
  echo "{"
  echo "do i=1,$2"
  echo "  compute c = $3"
  echo "end"
  echo "}"
}
rprogram() {  # prints one operation's milliseconds
  echo "a <- matrix(rnorm($1 * $1), $1); b <- matrix(rnorm($1 * $1), $1)"
  echo "t <- system.time(for (i in 1:$2) c <- $3)[['elapsed']]"
  echo "cat(1000 * t / $2, '\\n')"
}

seconds() {  # wall time of a command in seconds; fails when the command does
  local start end
  start=$(date +%s%N)
  "$@" > /dev/null 2>&1 || { echo "failed: $*" >&2; return 1; }
  end=$(date +%s%N)
  echo "scale=6; ($end - $start) / 1000000000" | bc
}
median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One operation per line: its name, the language's expression, R's, and the passes per order.
measure() {  # $1 name, $2 order, $3 passes, $4 zotapro expression, $5 R expression
  program "$2" "$3" "$4" > "$work/with.zpf"; program "$2" 0 "$4" > "$work/without.zpf"
  rprogram "$2" "$3" "$5" > "$work/loop.R"
  local zw="" z0="" rt="" z r
  for run in $(seq "$RUNS"); do
    zw+="$(seconds "$ZOTAPRO" RUN "$work/with.zpf") "
    rt+="$(Rscript "$work/loop.R" 2>/dev/null) "
    z0+="$(seconds "$ZOTAPRO" RUN "$work/without.zpf") "
  done
  if grep -qi "error" "$work/with.lst" 2>/dev/null; then
    echo "zotapro reported an error:"; cat "$work/with.lst"; exit 1
  fi
  z=$(echo "($(echo "$zw" | median) - $(echo "$z0" | median)) * 1000 / $3" | bc -l)
  r=$(echo "$rt" | median)
  printf "  %-8s %5d x %-5d %6d passes   zotapro %9.3f ms   R %9.3f ms   R/zotapro %5.2f\n" \
    "$1" "$2" "$2" "$3" "$z" "$r" "$(echo "$r / $z" | bc -l)"
}

printf "Per operation, medians of %d interleaved runs, threads: %s; load before: %s\n" \
  "$RUNS" "$THREADS" "$(cut -d' ' -f1-3 /proc/loadavg)"
for size_passes in "100 ${PASSES100:-10000}" "500 40" "2000 3"; do
  set -- $size_passes
  measure product "$1" "$2" "a*b" "a %*% b"
  measure inverse "$1" "$2" "inv(a)" "solve(a)"
done
printf "load after: %s\n" "$(cut -d' ' -f1-3 /proc/loadavg)"
