#!/bin/sh
# Reading and writing the same CSV of 10^6 rows by 10 columns (about 99 MB) side by side,
# at one thread and at all the machine's threads. The reading rows are whole processes timed
# in pairs by bench/support/paired.py (RUNS pairs, default 7), each net of its program's
# start-up: "zotapro RUN" with DATA against the same run without it, and Rscript with
# data.table's fread against the same script that only loads data.table. Both sides print
# the sum of X1 and the last row's X10, so they are seen to read the same numbers. Then our
# CSV reader alone (bench_csv_read: into series from the file, and the scan of bytes already
# in memory), COPY against fwrite, and gretl's open. COPY puts its file on disk before it
# returns, so fwrite is also timed with the file synced after it. Builds in Release first.
# Needs r-cran-data.table and gretl (Debian); not part of the tests.
set -e
cd "$(dirname "$0")/.."
root=$(pwd)
. bench/support/zotapro_timing.sh
zota_build bench_csv_read zotapro
zotapro="$(pwd)/build-rel/bin/zotapro"
bench="$(pwd)/build-rel/bench/bench_csv_read"
# The cores this process may use; nproc alone would follow OMP_NUM_THREADS.
all=$(env -u OMP_NUM_THREADS -u OMP_THREAD_LIMIT nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
python3 - data.csv <<'PY'
import random, sys
random.seed(12345)
with open(sys.argv[1], "w") as f:
    f.write(",".join("X%d" % k for k in range(1, 11)) + "\n")
    for _ in range(1000000):
        f.write(",".join("%.6f" % (random.random() * 100) for _ in range(10)) + "\n")
PY
ls -l data.csv | awk '{printf "file: %.1f MB\n", $5 / 1e6}'
printf 'DISPLAY "x"\n' > start.zpf
check='SSTATS / X1>>S1\nDISPLAY "zotapro: sum of X1" *.#### S1 "last X10" *.###### X10(1000000)\n'
printf "OPEN DATA data.csv\nDATA(FORMAT=CSV,ORG=COL)\n$check" > read.zpf
printf 'OPEN DATA data.csv\nDATA(FORMAT=CSV,ORG=COL)\n' > data.zpf
printf 'OPEN DATA data.csv\nDATA(FORMAT=CSV,ORG=COL)\nOPEN COPY out.csv\nCOPY(FORMAT=CSV,ORG=COL)\nCLOSE COPY\n' > copy.zpf
cat > start.R <<'EOF'
suppressMessages(library(data.table))
setDTthreads(as.integer(commandArgs(TRUE)[1]))
EOF
cat > fread.R <<'EOF'
suppressMessages(library(data.table))
setDTthreads(as.integer(commandArgs(TRUE)[1]))
d <- fread("data.csv", showProgress = FALSE)
cat(sprintf("R fread (%d threads): sum of X1 %.4f last X10 %.6f\n", getDTthreads(), sum(d$X1), d$X10[nrow(d)]))
EOF
# data.table takes at most OMP_NUM_THREADS threads whatever setDTthreads asks, so the rows
# of all threads run without it and the one-thread rows with it at 1.
r_env() { if [ "$1" = 1 ]; then echo "env OMP_NUM_THREADS=1"; else echo "env -u OMP_NUM_THREADS -u OMP_THREAD_LIMIT"; fi; }
# Median wall time in ms of five runs of a command.
median() {
  python3 - "$@" <<'PY'
import subprocess, sys, time
times = []
for _ in range(5):
    t = time.perf_counter()
    subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    times.append(1000 * (time.perf_counter() - t))
print("%.0f" % sorted(times)[2])
PY
}
have_r=false
if command -v Rscript >/dev/null 2>&1 && Rscript -e 'library(data.table)' >/dev/null 2>&1; then have_r=true; fi
echo "the same numbers:"
ZOTA_THREADS=1 "$zotapro" RUN read.zpf >/dev/null && grep "^zotapro:" read.lst
if $have_r; then $(r_env 1) Rscript fread.R 1; fi
for threads in 1 "$all"; do
  echo "reading, $threads thread(s), whole processes net of start-up:"
  zota_case="zotapro DATA|env ZOTA_THREADS=$threads $zotapro RUN $work/read.zpf|env ZOTA_THREADS=$threads $zotapro RUN $work/start.zpf"
  if $have_r; then
    python3 "$root/bench/support/paired.py" "${RUNS:-7}" "$zota_case" \
      "R fread|$(r_env "$threads") Rscript $work/fread.R $threads|$(r_env "$threads") Rscript $work/start.R $threads"
  else
    python3 "$root/bench/support/paired.py" "${RUNS:-7}" "$zota_case"
  fi
done
for threads in 1 "$all"; do
  echo "load: $(uptime | sed 's/.*load average: //')"
  export ZOTA_THREADS=$threads
  ZOTA_CSV_FILE="$work/data.csv" "$bench" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "median" |
    awk -v t="$threads" '/IntoSeries/ {print "zota CSV reader into series (" t " threads, median of 5): " $2 " ms"}
      /InMemory/ {print "zota CSV scan of the bytes in memory (" t " threads, median of 5): " $2 " ms"}'
  start_ms=$(median "$zotapro" RUN start.zpf)
  read_ms=$(median "$zotapro" RUN data.zpf)
  copy_ms=$(median "$zotapro" RUN copy.zpf)
  echo "zotapro ($threads threads, median of 5): COPY $((copy_ms - read_ms)) ms (DATA taken off)"
  unset ZOTA_THREADS
  if $have_r; then
    echo "load: $(uptime | sed 's/.*load average: //')"
    # shellcheck disable=SC2046
    $(r_env "$threads") Rscript -e 'suppressMessages(library(data.table)); n <- as.integer(commandArgs(TRUE)[1])
      setDTthreads(n)
      d <- fread("data.csv", showProgress = FALSE)
      w <- replicate(5, system.time(fwrite(d, "out_r.csv", showProgress = FALSE))[["elapsed"]])
      s <- replicate(5, system.time({fwrite(d, "out_r.csv", showProgress = FALSE)
                                     system2("sync", "out_r.csv")})[["elapsed"]])
      cat(sprintf("R data.table (%d threads, median of 5): fwrite %.0f ms, fwrite then sync %.0f ms\n",
                  getDTthreads(), 1000 * median(w), 1000 * median(s)))' "$threads"
  fi
done
if command -v gretlcli >/dev/null 2>&1; then
  echo "load: $(uptime | sed 's/.*load average: //')"
  printf 'set stopwatch\nopen "%s" --quiet\nscalar t = $stopwatch\nprintf "ELAPSED %%.0f\\n", 1000 * t\n' \
    "$work/data.csv" > open.inp
  for k in 1 2 3; do
    gretlcli -b open.inp 2>/dev/null | sed -n 's/^ELAPSED //p'
  done | sort -n | sed -n 2p | awk '{print "gretl open (median of 3): " $1 " ms"}'
fi
