#!/bin/sh
# Reading and writing the same CSV of 10^6 rows by 10 columns (about 99 MB) side by side,
# at one thread and at all the machine's threads: our CSV reader into series
# (bench_csv_read), DATA and COPY run by "zotapro RUN" (net of the run's start-up), R's
# data.table::fread and fwrite, and gretl's open. COPY puts its file on disk before it
# returns, so fwrite is also timed with the file synced after it. The machine's load is
# printed with the figures. Builds in Release first. Needs r-cran-data.table and gretl
# (Debian); not part of the tests.
set -e
cd "$(dirname "$0")/.."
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
printf 'OPEN DATA data.csv\nDATA(FORMAT=CSV,ORG=COL)\n' > read.zpf
printf 'OPEN DATA data.csv\nDATA(FORMAT=CSV,ORG=COL)\nOPEN COPY out.csv\nCOPY(FORMAT=CSV,ORG=COL)\nCLOSE COPY\n' > copy.zpf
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
for threads in 1 "$all"; do
  echo "load: $(uptime | sed 's/.*load average: //')"
  export ZOTA_THREADS=$threads
  ZOTA_CSV_FILE="$work/data.csv" "$bench" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "median" |
    awk -v t="$threads" '{print "zota CSV reader into series (" t " threads, median of 5): " $2 " ms"}'
  start_ms=$(median "$zotapro" RUN start.zpf)
  read_ms=$(median "$zotapro" RUN read.zpf)
  copy_ms=$(median "$zotapro" RUN copy.zpf)
  echo "zotapro ($threads threads, median of 5): DATA $((read_ms - start_ms)) ms," \
    "COPY $((copy_ms - read_ms)) ms (start-up $start_ms ms taken off)"
  unset ZOTA_THREADS
  if command -v Rscript >/dev/null 2>&1; then
    echo "load: $(uptime | sed 's/.*load average: //')"
    # data.table takes at most OMP_NUM_THREADS threads whatever setDTthreads asks, so the
    # row of all threads runs without it and the one-thread row with it at 1.
    if [ "$threads" = 1 ]; then r_env="OMP_NUM_THREADS=1"; else r_env="-u OMP_NUM_THREADS -u OMP_THREAD_LIMIT"; fi
    # shellcheck disable=SC2086
    env $r_env Rscript -e 'suppressMessages(library(data.table)); n <- as.integer(commandArgs(TRUE)[1])
      setDTthreads(n)
      r <- replicate(5, system.time(fread("data.csv", showProgress = FALSE))[["elapsed"]])
      d <- fread("data.csv", showProgress = FALSE)
      w <- replicate(5, system.time(fwrite(d, "out_r.csv", showProgress = FALSE))[["elapsed"]])
      s <- replicate(5, system.time({fwrite(d, "out_r.csv", showProgress = FALSE)
                                     system2("sync", "out_r.csv")})[["elapsed"]])
      cat(sprintf("R data.table (%d threads, median of 5): fread %.0f ms, fwrite %.0f ms, fwrite then sync %.0f ms\n",
                  getDTthreads(), 1000 * median(r), 1000 * median(w), 1000 * median(s)))' "$threads"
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
