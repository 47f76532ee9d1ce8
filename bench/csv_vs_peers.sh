#!/bin/sh
# Reading the same CSV of 10^6 rows by 10 columns (about 95 MB) side by side: our CSV
# reader into series (bench_csv_read), R's data.table::fread and gretl's open. Builds the
# benchmark in Release first. Needs r-cran-data.table and gretl (Debian); not part of the
# tests.
set -e
cd "$(dirname "$0")/.."
cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOTA_TESTS=OFF >/dev/null
cmake --build build-rel --target bench_csv_read -j3 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
csv="$work/data.csv"
python3 - "$csv" <<'PY'
import random, sys
random.seed(12345)
with open(sys.argv[1], "w") as f:
    f.write(",".join("X%d" % k for k in range(1, 11)) + "\n")
    for _ in range(1000000):
        f.write(",".join("%.6f" % (random.random() * 100) for _ in range(10)) + "\n")
PY
ls -l "$csv" | awk '{printf "file: %.1f MB\n", $5 / 1e6}'
echo "zota CSV reader (median of 5):"
ZOTA_CSV_FILE="$csv" ./build-rel/bench/bench_csv_read --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "median"
if command -v Rscript >/dev/null 2>&1; then
  echo "R data.table::fread (median of 5, all threads):"
  Rscript -e 'suppressMessages(library(data.table)); f <- commandArgs(TRUE)[1];
    t <- replicate(5, system.time(fread(f, showProgress = FALSE))[["elapsed"]]);
    cat(sprintf("  %.0f ms (threads %d)\n", 1000 * median(t), getDTthreads()))' "$csv"
fi
if command -v gretlcli >/dev/null 2>&1; then
  echo "gretl open (median of 3):"
  printf 'set stopwatch\nopen "%s" --quiet\nscalar t = $stopwatch\nprintf "ELAPSED %%.0f\\n", 1000 * t\n' \
    "$csv" > "$work/open.inp"
  for k in 1 2 3; do
    gretlcli -b "$work/open.inp" 2>/dev/null | sed -n 's/^ELAPSED //p'
  done | sort -n | sed -n 2p | awk '{print "  " $1 " ms"}'
fi
