#!/bin/sh
# DATA of a CSV of 10^6 rows by 10 columns (17 significant digits, about 174 MB) into
# series, then COPY of the ten series to a CSV, run by "zotapro RUN" beside R's
# data.table (fread and fwrite, 4 threads) and gretl (open and store). Wall times, median
# of 3. Builds zotapro in Release first. Needs r-cran-data.table and gretl (Debian) for
# the peers; not part of the tests.
set -e
cd "$(dirname "$0")/.."
. bench/support/zotapro_timing.sh
zota_build zotapro
zotapro="$(pwd)/build-rel/bin/zotapro"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
python3 - data.csv <<'PY'
import random, sys
random.seed(12345)
with open(sys.argv[1], "w") as f:
    f.write(",".join("X%d" % k for k in range(1, 11)) + "\n")
    for _ in range(1000000):
        f.write(",".join(repr(random.random() * 100) for _ in range(10)) + "\n")
PY
ls -l data.csv | awk '{printf "file: %.0f MB\n", $5 / 1e6}'
printf 'OPEN DATA data.csv\nDATA(FORMAT=CSV,ORG=COL)\n' > read.zpf
printf 'OPEN DATA data.csv\nDATA(FORMAT=CSV,ORG=COL)\nOPEN COPY out.csv\nCOPY(FORMAT=CSV,ORG=COL)\nCLOSE COPY\n' > copy.zpf
# Median wall time in ms of three runs of a command.
median() {
  python3 - "$@" <<'PY'
import subprocess, sys, time
times = []
for _ in range(3):
    t = time.perf_counter()
    subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    times.append(1000 * (time.perf_counter() - t))
print("%.0f" % sorted(times)[1])
PY
}
read_ms=$(median "$zotapro" RUN read.zpf)
copy_ms=$(median "$zotapro" RUN copy.zpf)
echo "zotapro: DATA $read_ms ms, COPY $((copy_ms - read_ms)) ms (whole run with start-up)"
if command -v Rscript >/dev/null 2>&1; then
  Rscript -e 'suppressMessages(library(data.table)); setDTthreads(4)
    r <- replicate(3, system.time(fread("data.csv", showProgress = FALSE))[["elapsed"]])
    d <- fread("data.csv", showProgress = FALSE)
    w <- replicate(3, system.time(fwrite(d, "out_r.csv"))[["elapsed"]])
    cat(sprintf("R data.table (4 threads): fread %.0f ms, fwrite %.0f ms\n",
                1000 * median(r), 1000 * median(w)))'
fi
if command -v gretlcli >/dev/null 2>&1; then
  printf 'set stopwatch\nopen data.csv --quiet\nscalar r = $stopwatch\nstore out_g.csv\nscalar w = $stopwatch\nprintf "ELAPSED %%.0f %%.0f\\n", 1000 * r, 1000 * w\n' > g.inp
  for k in 1 2 3; do gretlcli -b g.inp 2>/dev/null | sed -n 's/^ELAPSED //p'; done | sort -n | sed -n 2p |
    awk '{print "gretl: open " $1 " ms, store " $2 " ms"}'
fi
