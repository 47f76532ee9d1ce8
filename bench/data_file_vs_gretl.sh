#!/bin/sh
# Storing and reopening 1,000 series of 1,000 values side by side: our native data file
# (bench_data_file_edit: store, save with the flush, reopen, read every series) and gretl
# storing the same amount as .gdtb and opening it again. Builds the benchmark in Release
# first. Needs gretl (Debian) for the second half; not part of the tests.
set -e
cd "$(dirname "$0")/.."
. bench/support/zotapro_timing.sh
zota_build bench_data_file_edit
echo "zota native data file (median of 5):"
./build-rel/bench/bench_data_file_edit --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "median"
if command -v gretlcli >/dev/null 2>&1; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cat > "$work/gdtb.inp" <<INP
nulldata 1000 --preserve
set seed 1
loop i=1..1000 --quiet
  series S\$i = normal()
endloop
set stopwatch
store "$work/bench.gdtb"
printf "STORE %.1f\n", 1000 * \$stopwatch
open "$work/bench.gdtb" --quiet
printf "OPEN %.1f\n", 1000 * \$stopwatch
INP
  echo "gretl .gdtb (median of 3):"
  for k in 1 2 3; do gretlcli -b "$work/gdtb.inp" 2>/dev/null | grep -E "^(STORE|OPEN)"; done |
    sort -k1,1 -k2n | awk '{v[$1]=v[$1]" "$2} END {for (k in v) {split(v[k],a," "); print "  " k " " a[2] " ms"}}'
fi
