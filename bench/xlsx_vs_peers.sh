#!/bin/sh
# Reading the same workbook of 10^5 rows by 20 numeric columns side by side: our XLSX
# reader into series (bench_xlsx_read) and R's readxl::read_excel (else Python's openpyxl).
# Builds the benchmark in Release first. Not part of the tests.
set -e
cd "$(dirname "$0")/.."
. bench/support/zotapro_timing.sh
zota_build bench_xlsx_read
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
book="$work/data.xlsx"
echo "zota XLSX reader (median of 5):"
ZOTA_XLSX_FILE="$book" ./build-rel/bench/bench_xlsx_read --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "median"
ls -l "$book" | awk '{printf "file: %.1f MB\n", $5 / 1e6}'
if Rscript -e 'quit(status = !requireNamespace("readxl", quietly = TRUE))' 2>/dev/null; then
  echo "R readxl::read_excel (median of 5):"
  Rscript -e 'f <- commandArgs(TRUE)[1];
    t <- replicate(5, system.time(readxl::read_excel(f))[["elapsed"]]);
    cat(sprintf("  %.0f ms\n", 1000 * median(t)))' "$book"
elif python3 -c 'import openpyxl' 2>/dev/null; then
  echo "Python openpyxl, read-only mode (one run):"
  python3 - "$book" <<'PY'
import sys, time, openpyxl
t = time.perf_counter()
rows = list(openpyxl.load_workbook(sys.argv[1], read_only=True).active.values)
print("  %.0f ms" % (1000 * (time.perf_counter() - t)))
PY
fi
