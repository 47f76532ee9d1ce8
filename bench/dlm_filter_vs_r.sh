#!/bin/sh
# DLM's Kalman filter and smoother of a local level at 10^6 entries (a random walk plus noise
# with the Nile variances, the states and their variances kept as series) side by side with
# R's KalmanRun and KalmanSmooth from the same start (state 0, variance 10^7), whole
# processes timed in pairs by
# bench/support/paired.py, each side once with the filter and once reading the data alone, so
# that the filter's own time is the paired difference. BENCH_CPUS (taskset's list) pins both
# sides; RUNS pairs (default 7). Both print the last state and the mean of the states,
# filtered and smoothed, in a run of their own, which must agree, and each side's peak
# memory (one whole run, /usr/bin/time). Ours is timed also with one state read after the
# filter (COMPUTE of the last state). Needs r-base-core (Debian); not part of the tests.
set -e
cd "$(dirname "$0")/.."
. bench/support/zotapro_timing.sh
zota_build zotapro
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 - "$work" <<'PY'
import random, sys, math
random.seed(12345)
level = 1000.0
with open(sys.argv[1] + "/level.csv", "w") as f, open(sys.argv[1] + "/level.txt", "w") as g:
    f.write('"Y"\n')
    for _ in range(1000000):
        level += random.gauss(0, math.sqrt(1469.1))
        y = "%r\n" % (level + random.gauss(0, math.sqrt(15099.0)))
        f.write(y)
        g.write(y)
PY
cat > "$work/read.zpf" <<ZPF
ALLOCATE 1000000
OPEN DATA $work/level.csv
DATA(FORMAT=CSV,ORG=COL) 1 1000000
ZPF
cat "$work/read.zpf" > "$work/filter.zpf"
cat >> "$work/filter.zpf" <<'ZPF'
DLM(A=1.0,C=1.0,SV=15099.0,SW=1469.1,Y=Y,X0=0.0,SX0=1.0e7,TYPE=FILTER) 1 1000000 XSTATES VSTATES
ZPF
cat "$work/read.zpf" > "$work/smooth.zpf"
cat >> "$work/smooth.zpf" <<'ZPF'
DLM(A=1.0,C=1.0,SV=15099.0,SW=1469.1,Y=Y,X0=0.0,SX0=1.0e7,TYPE=SMOOTH) 1 1000000 XSTATES VSTATES
ZPF
# The same with one state read afterwards, which must cost next to nothing.
for kind in filter smooth; do
  cat "$work/$kind.zpf" > "$work/${kind}_read.zpf"
  echo 'COMPUTE Q = XSTATES(1000000)(1)' >> "$work/${kind}_read.zpf"
done
for kind in filter smooth; do
  cat "$work/$kind.zpf" > "$work/check_$kind.zpf"
  cat >> "$work/check_$kind.zpf" <<ZPF
SET XL 1 1000000 = XSTATES(T)(1)
SSTATS(MEAN) / XL>>MEANSTATE
DISPLAY "zota $kind last state" XSTATES(1000000)(1) "mean state" MEANSTATE
ZPF
done
cat > "$work/read.R" <<R
y <- scan("$work/level.txt", quiet = TRUE)
R
cat "$work/read.R" > "$work/filter.R"
cat >> "$work/filter.R" <<'R'
mod <- list(T = matrix(1), Z = 1, h = 15099, V = matrix(1469.1), a = 0, P = matrix(1e7), Pn = matrix(1e7))
k <- KalmanRun(y, mod)
R
cat "$work/read.R" > "$work/smooth.R"
cat >> "$work/smooth.R" <<'R'
mod <- list(T = matrix(1), Z = 1, h = 15099, V = matrix(1469.1), a = 0, P = matrix(1e7), Pn = matrix(1e7))
k <- KalmanSmooth(y, mod)
R
cat "$work/filter.R" > "$work/check_filter.R"
cat >> "$work/check_filter.R" <<'R'
cat(sprintf("R filter last state %.5f mean state %.5f\n", k$states[length(y)], mean(k$states)))
R
cat "$work/smooth.R" > "$work/check_smooth.R"
cat >> "$work/check_smooth.R" <<'R'
cat(sprintf("R smooth last state %.5f mean state %.5f\n", k$smooth[length(y)], mean(k$smooth)))
R
echo "machine load: $(cut -d' ' -f1-3 /proc/loadavg)"
root=$(pwd)
zota="$root/build-rel/bin/zotapro"
cd "$work"
for kind in filter smooth; do
  "$zota" RUN "check_$kind.zpf" >/dev/null 2>&1
  grep '^zota' "check_$kind.lst"
  Rscript "check_$kind.R"
done
pin=""; [ -n "$BENCH_CPUS" ] && pin="taskset -c $BENCH_CPUS "
echo "peak memory of one whole run (KB):"
for run in "zotapro read|$zota RUN read.zpf" "zotapro filter|$zota RUN filter.zpf" \
  "zotapro smoother|$zota RUN smooth.zpf" "zotapro filter+read|$zota RUN filter_read.zpf" \
  "zotapro smoother+read|$zota RUN smooth_read.zpf" "R read|Rscript read.R" "R KalmanRun|Rscript filter.R" \
  "R KalmanSmooth|Rscript smooth.R"; do
  printf '  %-18s %s\n' "${run%%|*}" "$(OMP_NUM_THREADS=1 ZOTA_THREADS=1 /usr/bin/time -f %M sh -c "${run#*|} >/dev/null 2>&1" 2>&1)"
done
for kind in filter smooth; do
  if [ "$kind" = filter ]; then peer="R KalmanRun"; else peer="R KalmanSmooth"; fi
  echo "$kind, net of reading the data:"
  OMP_NUM_THREADS=1 ZOTA_THREADS=1 python3 "$root/bench/support/paired.py" "${RUNS:-7}" \
    "zotapro DLM $kind|$pin$zota RUN $work/$kind.zpf|$pin$zota RUN $work/read.zpf" \
    "zotapro DLM $kind, a state read|$pin$zota RUN $work/${kind}_read.zpf|$pin$zota RUN $work/read.zpf" \
    "$peer|${pin}Rscript $work/$kind.R|${pin}Rscript $work/read.R"
done
