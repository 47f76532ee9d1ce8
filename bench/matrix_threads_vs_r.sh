#!/bin/bash
# The default thread count against one thread on a loaded machine, side by side with R
# (r-base-core, for this comparison only): 10 inverses and 10 products of 500 x 500 matrices
# written in the language and run by "zotapro RUN", with the default count and with
# ZOTA_THREADS=1, and the same loop in R with its default and with OPENBLAS_NUM_THREADS=1.
# The load is LOAD (0.5 for half) x the machine's cores of busy loops started here and stopped by their
# process ids at the end (LOAD=0: an idle machine, as far as others leave it idle). Each
# figure is (median with the work - median without) of RUNS interleaved runs, so start-up
# cancels out. Builds zotapro in Release first. Not part of the tests.
# Usage: bench/matrix_threads_vs_r.sh [runs [load]]
set -e
cd "$(dirname "$0")/.."
RUNS=${1:-3}
LOAD=${2:-2}
REPS=10
ORDER=500
. bench/support/zotapro_timing.sh
zota_build zotapro
ZOTAPRO=$PWD/build-rel/bin/zotapro
command -v Rscript >/dev/null 2>&1 || { echo "Rscript not found (apt-get install r-base-core)"; exit 1; }
work="$(mktemp -d)"
busy=()
stop_load() {
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap stop_load EXIT

program() {  # $1: passes
  echo "declare rectangular a b c"
  echo "dimension a($ORDER,$ORDER) b($ORDER,$ORDER)"
  echo "compute a = %ran(1.0)"
  echo "compute b = %ran(1.0)"
  [ "$1" -gt 0 ] || return 0
  echo "{"
  echo "do i=1,$1"
  echo "  compute c = inv(a)"
  echo "  compute c = a*b"
  echo "end"
  echo "}"
}
rprogram() {
  echo "a <- matrix(rnorm($ORDER * $ORDER), $ORDER); b <- matrix(rnorm($ORDER * $ORDER), $ORDER)"
  if [ "$1" -gt 0 ]; then echo "for (i in 1:$1) { c <- solve(a); c <- a %*% b }"; fi
}
program $REPS > "$work/with.zpf"; program 0 > "$work/without.zpf"
rprogram $REPS > "$work/with.R"; rprogram 0 > "$work/without.R"

seconds() {  # wall time of a command in seconds; fails when the command does
  local start end
  start=$(date +%s%N)
  "$@" > /dev/null 2>&1 || { echo "failed: $*" >&2; return 1; }
  end=$(date +%s%N)
  echo "scale=6; ($end - $start) / 1000000000" | bc
}
median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The cores this process may use; nproc alone would follow OMP_NUM_THREADS.
cores=$(env -u OMP_NUM_THREADS -u OMP_THREAD_LIMIT nproc)
loops=$(awk -v l="$LOAD" -v c="$cores" 'BEGIN { printf "%d", l * c + 0.5 }')
for i in $(seq "$loops"); do
  yes > /dev/null &
  busy+=($!)
done
sleep 2

# Each configuration: a label and the environment it runs under.
declare -A zw z0 rw r0
configs="default one"
for run in $(seq "$RUNS"); do
  for c in $configs; do
    if [ "$c" = one ]; then e="ZOTA_THREADS=1 OPENBLAS_NUM_THREADS=1"; else e=""; fi
    zw[$c]+="$(seconds env $e "$ZOTAPRO" RUN "$work/with.zpf") "
    rw[$c]+="$(seconds env $e Rscript "$work/with.R") "
    z0[$c]+="$(seconds env $e "$ZOTAPRO" RUN "$work/without.zpf") "
    r0[$c]+="$(seconds env $e Rscript "$work/without.R") "
  done
done
if grep -qi "error" "$work/with.lst" 2>/dev/null; then
  echo "zotapro reported an error:"; cat "$work/with.lst"; exit 1
fi
printf "%d inverses and %d products of %d x %d, %d busy loops on %d cores, medians of %d runs;" \
  $REPS $REPS $ORDER $ORDER "$loops" "$cores" "$RUNS"
printf " load: %s\n" "$(cut -d' ' -f1-3 /proc/loadavg)"
for c in $configs; do
  z=$(echo "$(echo "${zw[$c]}" | median) - $(echo "${z0[$c]}" | median)" | bc -l)
  r=$(echo "$(echo "${rw[$c]}" | median) - $(echo "${r0[$c]}" | median)" | bc -l)
  label=$([ "$c" = one ] && echo "one thread" || echo "default")
  printf "  %-11s zotapro %8.3f s   R %8.3f s\n" "$label" "$z" "$r"
done
