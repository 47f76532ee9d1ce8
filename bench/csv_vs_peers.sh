#!/bin/sh
# Reading and writing the same CSV of 10^6 rows by 10 columns side by side, at one thread and
# at all the machine's threads, for two files: values written "%.6f" (about 99 MB) and "%.10g"
# (10 significant digits, about a fifth with an exponent, about 140 MB). The reading rows are
# whole processes timed in pairs by bench/support/paired.py (RUNS pairs, default 7), each net
# of its program's start-up: "zotapro RUN" with DATA against the same run without it, and
# Rscript with data.table's fread against the same script that only loads data.table; at one
# thread both are pinned to one core (taskset). Then fread's own clock (the median of its
# elapsed times within one R process) beside our reader's own (bench_csv_read into series),
# both pinned. Both sides print the sum of X1 and the last row's X10, so they are seen to read
# the same numbers. Then our CSV reader alone (bench_csv_read: into series from the file, and
# the scan of bytes already in memory), COPY against fwrite, and gretl's open. COPY puts its
# file on disk before it returns, so fwrite is also timed with the file synced after it.
# Builds in Release first. Needs r-cran-data.table and gretl (Debian); not part of the tests.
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
python3 - data10.csv <<'PY'
import random, sys
random.seed(12345)
with open(sys.argv[1], "w") as f:
    f.write(",".join("X%d" % k for k in range(1, 11)) + "\n")
    for _ in range(1000000):
        f.write(",".join("%.10g" % (random.random() * 10 ** random.randint(-5, 3)) for _ in range(10)) + "\n")
PY
ls -l data.csv data10.csv | awk '{printf "file %s: %.1f MB\n", $9, $5 / 1e6}'
pin=$(zota_pin)
printf 'DISPLAY "x"\n' > start.zpf
check='SSTATS / X1>>S1\nDISPLAY "zotapro: sum of X1" *.#### S1 "last X10" *.############## X10(1000000)\n'
for file in data data10; do
  printf "OPEN DATA $file.csv\nDATA(FORMAT=CSV,ORG=COL)\n$check" > "read_$file.zpf"
done
printf 'OPEN DATA data.csv\nDATA(FORMAT=CSV,ORG=COL)\n' > data.zpf
printf 'OPEN DATA data.csv\nDATA(FORMAT=CSV,ORG=COL)\nOPEN COPY out.csv\nCOPY(FORMAT=CSV,ORG=COL)\nCLOSE COPY\n' > copy.zpf
cat > start.R <<'EOF'
suppressMessages(library(data.table))
setDTthreads(as.integer(commandArgs(TRUE)[1]))
EOF
cat > fread.R <<'EOF'
suppressMessages(library(data.table))
setDTthreads(as.integer(commandArgs(TRUE)[1]))
file <- commandArgs(TRUE)[2]
d <- fread(file, showProgress = FALSE)
cat(sprintf("R fread (%d threads): sum of X1 %.4f last X10 %.14f\n", getDTthreads(), sum(d$X1), d$X10[nrow(d)]))
EOF
# fread's own clock: the median of seven reads within one process.
cat > fread_clock.R <<'EOF'
suppressMessages(library(data.table))
setDTthreads(1L)
file <- commandArgs(TRUE)[1]
t <- replicate(7, system.time(fread(file, showProgress = FALSE))[["elapsed"]])
cat(sprintf("%.0f\n", 1000 * median(t)))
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
for file in data data10; do
  echo "== $file.csv"
  echo "the same numbers:"
  ZOTA_THREADS=1 "$zotapro" RUN "read_$file.zpf" >/dev/null && grep "^zotapro:" "read_$file.lst"
  if $have_r; then $(r_env 1) Rscript fread.R 1 "$file.csv"; fi
  for threads in 1 "$all"; do
    # One thread: both sides on one core.
    on=""
    if [ "$threads" = 1 ]; then on="$pin "; fi
    echo "reading, $threads thread(s), whole processes net of start-up:"
    zota_case="zotapro DATA|${on}env ZOTA_THREADS=$threads $zotapro RUN $work/read_$file.zpf|${on}env ZOTA_THREADS=$threads $zotapro RUN $work/start.zpf"
    if $have_r; then
      python3 "$root/bench/support/paired.py" "${RUNS:-7}" "$zota_case" \
        "R fread|${on}$(r_env "$threads") Rscript $work/fread.R $threads $work/$file.csv|${on}$(r_env "$threads") Rscript $work/start.R $threads"
    else
      python3 "$root/bench/support/paired.py" "${RUNS:-7}" "$zota_case"
    fi
  done
  if $have_r; then
    echo "load: $(uptime | sed 's/.*load average: //')"
    ours=$(ZOTA_THREADS=1 ZOTA_CSV_FILE="$work/$file.csv" $pin "$bench" --benchmark_filter=IntoSeries \
      --benchmark_repetitions=7 --benchmark_report_aggregates_only=true 2>/dev/null | awk '/median/ {print $2}')
    theirs=$(env OMP_NUM_THREADS=1 $pin Rscript fread_clock.R "$file.csv")
    echo "own clocks, 1 thread, one core (median of 7): zota CSV reader into series $ours ms, R fread $theirs ms" \
      "(fread / zota $(awk -v a="$theirs" -v b="$ours" 'BEGIN {printf "%.2f", a / b}'))"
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
