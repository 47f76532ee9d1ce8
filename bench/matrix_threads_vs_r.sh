#!/bin/bash
# The default thread count against one thread on a loaded machine, side by side with R
# (r-base-core, for this comparison only): 20 products of 500 x 500 matrices written in the
# language and run by "zotapro RUN", with the default count and with ZOTA_THREADS=1, and the
# same loop in R with its default and with OPENBLAS_NUM_THREADS=1. For each load in LOADS
# (fractions of the machine's cores; default "1 0.5": full and half load) that many busy
# loops run beside the programs; each loop ends by itself after LIMIT seconds (default 600)
# should this script be stopped before it stops them. Each figure is paired
# (bench/support/paired.py: RUNS runs of the program with the work and without it, the order
# alternating), so start-up cancels out; its CPU time over wall time shows the threads a run
# kept busy. The machine's load before and after each set is printed: other programs' load
# comes on top of the loops. Builds zotapro in Release first. Not part of the tests.
# Usage: bench/matrix_threads_vs_r.sh [runs [loads]]
set -e
cd "$(dirname "$0")/.."
RUNS=${1:-7}
LOADS=${2:-"1 0.5"}
LIMIT=${LIMIT:-600}
REPS=20
ORDER=500
. bench/support/zotapro_timing.sh
zota_build zotapro
ZOTAPRO=$PWD/build-rel/bin/zotapro
paired=$PWD/bench/support/paired.py
command -v Rscript >/dev/null 2>&1 || { echo "Rscript not found (apt-get install r-base-core)"; exit 1; }
work="$(mktemp -d)"
busy=()
stop_load() {
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  busy=()
}
trap 'stop_load; rm -rf "$work"' EXIT

program() {  # $1: passes
  echo "declare rectangular a b c"
  echo "dimension a($ORDER,$ORDER) b($ORDER,$ORDER)"
  echo "compute a = %ran(1.0)"
  echo "compute b = %ran(1.0)"
  [ "$1" -gt 0 ] || return 0
  echo "{"
  echo "do i=1,$1"
  echo "  compute c = a*b"
  echo "end"
  echo "}"
}
rprogram() {
  echo "a <- matrix(rnorm($ORDER * $ORDER), $ORDER); b <- matrix(rnorm($ORDER * $ORDER), $ORDER)"
  if [ "$1" -gt 0 ]; then echo "for (i in 1:$1) { c <- a %*% b }"; fi
}
program $REPS > "$work/with.zpf"; program 0 > "$work/without.zpf"
rprogram $REPS > "$work/with.R"; rprogram 0 > "$work/without.R"
"$ZOTAPRO" RUN "$work/with.zpf" >/dev/null 2>&1 || { echo "zotapro failed:"; cat "$work/with.lst"; exit 1; }

# The cores this process may use; nproc alone would follow OMP_NUM_THREADS.
cores=$(env -u OMP_NUM_THREADS -u OMP_THREAD_LIMIT nproc)
one="ZOTA_THREADS=1 OPENBLAS_NUM_THREADS=1"
for load in $LOADS; do
  loops=$(awk -v l="$load" -v c="$cores" 'BEGIN { printf "%d", l * c + 0.5 }')
  for i in $(seq "$loops"); do
    timeout "$LIMIT" sh -c 'while :; do :; done' &
    busy+=($!)
  done
  sleep 2
  echo "$REPS products of $ORDER x $ORDER, $loops busy loops on $cores cores:"
  (cd "$work" && python3 "$paired" "$RUNS" \
    "zotapro default|$ZOTAPRO RUN with.zpf|$ZOTAPRO RUN without.zpf" \
    "zotapro one thread|env $one $ZOTAPRO RUN with.zpf|env $one $ZOTAPRO RUN without.zpf" \
    "R default|Rscript with.R|Rscript without.R" \
    "R one thread|env $one Rscript with.R|env $one Rscript without.R")
  stop_load
done
