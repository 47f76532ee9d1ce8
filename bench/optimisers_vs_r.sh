#!/bin/sh
# The optimiser benchmark beside R's optim (same method) and nlminb on the same
# More-Garbow-Hillstrom problems: evaluations, final value and time per run. Needs Google
# Benchmark and r-base-core (for this comparison only). Not part of the tests.
set -e
cd "$(dirname "$0")/.."
. bench/support/zotapro_timing.sh
zota_build bench_optimisers
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
./build-rel/bench/bench_optimisers --benchmark_format=csv 2>/dev/null |
  awk -F, 'NR == 1 { for (i = 1; i <= NF; ++i) { gsub(/"/, "", $i); col[$i] = i } next }
    { gsub(/"/, "", $1); split($1, n, "/");
      print n[1], n[2], int($col["fcalls"]), $col["value"], $col["cpu_time"] }' > "$work/zota"
Rscript bench/optimisers_vs_r.R > "$work/r"
printf "%-8s %-18s %8s %16s %10s | %8s %16s %10s | %8s %16s %10s\n" method problem \
  calls f us R-calls R-f R-us nlminb nlminb-f nlminb-us
awk 'FNR == NR { r[$1 " " $2] = $3 " " $4 " " $5; next }
     { split(r[$1 " " $2], a, " "); split(r["nlminb " $2], b, " ");
       printf "%-8s %-18s %8d %16.10g %10.1f | %8d %16.10g %10.1f | %8d %16.10g %10.1f\n",
         $1, $2, $3, $4, $5, a[1], a[2], a[3], b[1], b[2], b[3] }' "$work/r" "$work/zota"
